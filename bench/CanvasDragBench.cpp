// Dragging one graphic across a page of 2,000 graphics with the mouse: the
// mouse events the canvas handles per second (painting not included), with
// dynamic guides off and on.
#include "bench/BenchmarkMain.h"
#include "bench/CanvasBenchPage.h"

#include "platform/foundation/UserDefaults.h"
#include "testing/MouseGestures.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using canvas_bench::CanvasPage;

constexpr int kMovesPerDrag = 200;

// The page's graphics on layer 0; the dragged graphic alone on layer 1, the
// selected layer, above them.
struct DragPage {
    CanvasPage page { 2000 };
    RBGraphicRef dragged = std::make_shared<RBRectangle>();

    DragPage()
    {
        page.document.insertLayerWithName(QStringLiteral("Top"), 1);
        dragged->setBounds(QRectF(20, 20, 60, 40));
        dragged->setFillType(RBGraphic::SolidFill);
        page.document.insertGraphic(dragged, 0, 1, 0);
        page.document.setSelectedLayerIndex(1);
        page.document.undoManager()->enableUndoRegistration();
        page.view.selectGraphic(dragged);
        page.document.undoManager()->closeAutomaticGroup();
        page.document.undoManager()->removeAllActions();
    }
};

DragPage& dragPage()
{
    static DragPage page;
    return page;
}

void BM_CanvasDragOneGraphic(benchmark::State& state)
{
    platform::UserDefaults::standardUserDefaults().registerDefaults(
        { { QStringLiteral("Draw Dynamic Guides"), state.range(0) != 0 } });
    DragPage& p = dragPage();
    RBGraphicView& view = p.page.view;
    platform::UndoManager& undo = *p.page.document.undoManager();
    for (auto _ : state) {
        // From the graphic's middle at the top left to the bottom right of the page.
        const QPointF start = p.dragged->bounds().center();
        const QPointF step = QPointF(500, 700) / kMovesPerDrag;
        std::vector<QPointF> points { start };
        for (int i = 1; i <= kMovesPerDrag; ++i)
            points.push_back(start + step * i);
        for (size_t i = 2; i < points.size(); ++i)
            testing_support::postMouse(
                &view, QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        testing_support::postMouse(
            &view, QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        testing_support::sendMouse(
            &view, QEvent::MouseButtonPress, points[0], Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        testing_support::sendMouse(
            &view, QEvent::MouseMove, points[1], Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::processEvents();

        state.PauseTiming();
        undo.closeAutomaticGroup();
        // Undoing the move puts the graphic back for the next drag.
        if (undo.undoActionName() != QStringLiteral("Move") || !undo.undo())
            state.SkipWithError("the drag did not move the graphic");
        undo.removeAllActions();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMovesPerDrag);
}
BENCHMARK(BM_CanvasDragOneGraphic)->ArgName("guides")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
