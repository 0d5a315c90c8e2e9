// The design canvas redrawing a page of 2,000 graphics: the whole page, and
// the part that a move of one graphic marks dirty.
#include "bench/BenchmarkMain.h"
#include "bench/CanvasBenchPage.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using canvas_bench::CanvasPage;
using canvas_bench::kLetterPoints;

CanvasPage& page()
{
    static CanvasPage page(2000);
    return page;
}

void BM_CanvasFullRedraw(benchmark::State& state)
{
    CanvasPage& p = page();
    const QRectF all(QPointF(0, 0), kLetterPoints);
    for (auto _ : state)
        p.redraw({ all });
}
BENCHMARK(BM_CanvasFullRedraw)->Unit(benchmark::kMillisecond);

// One graphic moves by (37, 12) and back in turn; only what the move marks
// dirty (its old and new place) is painted again.
void BM_CanvasRedrawAfterOneGraphicMove(benchmark::State& state)
{
    CanvasPage& p = page();
    const RBLayer& layer = p.document.graphicsOnPage(0)->at(0);
    qint64 i = 0;
    for (auto _ : state) {
        const RBGraphicRef& g = layer[(i / 2) % layer.size()];
        const QPointF delta = i % 2 == 0 ? QPointF(37, 12) : QPointF(-37, -12);
        ++i;
        const QRectF before = p.invalidationRect(*g);
        g->moveBy(delta);
        p.redraw({ before, p.invalidationRect(*g) });
    }
}
BENCHMARK(BM_CanvasRedrawAfterOneGraphicMove)->Unit(benchmark::kMicrosecond);

// A dynamic guide along the top of the page and a graphic moved near its
// bottom: two far-apart dirty areas, painted as the two rectangles they are.
void BM_CanvasRedrawGuideAndMovedGraphic(benchmark::State& state)
{
    CanvasPage& p = page();
    const QRectF guide(0, 19, kLetterPoints.width(), 3);
    const QRectF moved(500, 700, 80, 60);
    for (auto _ : state)
        p.redraw({ guide, moved });
}
BENCHMARK(BM_CanvasRedrawGuideAndMovedGraphic)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
