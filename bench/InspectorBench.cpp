// The Smart Inspector following a large selection: a refresh from the canvas
// with 500 of 2,000 graphics selected, and one repaint of the inspector window.
#include "bench/BenchmarkMain.h"
#include "bench/CanvasBenchPage.h"

#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/HUDWindowController.h"

#include "platform/graphics/ImageResources.h"

#include <QApplication>

namespace {

struct SelectedPage : canvas_bench::CanvasPage {
    SelectedPage()
        : CanvasPage(2000)
    {
        const RBPage* page = view.graphics();
        const RBLayer& layer = page->first();
        // Every fourth graphic is taken, so the selection is spread over the whole layer: i = 499
        // picks index 1996, and the layer must hold at least 1,997 graphics.
        for (int i = 0; i < 500; ++i)
            view.selectGraphic(layer.at(i * 4));
    }
};

void BM_InspectorUpdateFromGraphicView(benchmark::State& state)
{
    SelectedPage page;
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    inspector.setStandaloneToolTag(HUDWindowController::DimensionsToolTag, QPointF(100, 100));
    for (auto _ : state)
        inspector.updateFromGraphicView(&page.view);
    // Read back from the inspector rather than the page, so the counter shows how many graphics
    // the refresh really took in.
    state.counters["selected"] = double(inspector.selectedGraphics().size());
}
BENCHMARK(BM_InspectorUpdateFromGraphicView)->Unit(benchmark::kMicrosecond);

void BM_InspectorRepaint(benchmark::State& state)
{
    SelectedPage page;
    HUDWindowController inspector(HUDWindowController::StandaloneMode);
    inspector.setStandaloneToolTag(HUDWindowController::DimensionsToolTag, QPointF(100, 100));
    // One refresh before the loop gives the inspector its selection, which keeps that cost out of
    // the repaint times.
    inspector.updateFromGraphicView(&page.view);
    HUDWindow* window = inspector.hudWindow();
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Rendering paints over what the image already holds, so without this each pass would
        // blend translucent parts of the window onto the previous one. The clearing is part of the
        // measured time.
        image.fill(Qt::transparent);
        window->render(&image);
    }
}
BENCHMARK(BM_InspectorRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        platform::ImageResources::sharedResources().setResourceFolder(QStringLiteral(LABELORA_RESOURCES));
    });
}
