// Pasting 1,000 copied graphics onto a canvas: reading the graphics data off
// the clipboard, making the graphics and inserting and selecting them.
#include "bench/BenchmarkMain.h"
#include "bench/CanvasBenchPage.h"

#include "platform/appkit/Pasteboard.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using canvas_bench::CanvasPage;

void BM_CanvasPaste1000Graphics(benchmark::State& state)
{
    CanvasPage source(1000);
    source.view.selectAll();
    source.view.copy();
    for (auto _ : state) {
        state.PauseTiming();
        CanvasPage target(0);
        state.ResumeTiming();
        target.view.paste();
        benchmark::DoNotOptimize(target.view.selectedGraphics(false).size());
        state.PauseTiming();
        target.view.clearSelection();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CanvasPaste1000Graphics)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
