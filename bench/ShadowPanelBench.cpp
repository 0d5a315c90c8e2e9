// The inspector's shadow panel over a large selection: "Shadow On" for 1,000
// selected shapes (the check box's action with its refresh), and its undo.
#include "bench/BenchmarkMain.h"
#include "bench/CanvasBenchPage.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDShadowPanel.h"
#include "labelora/inspector/HUDWindowController.h"

#include "platform/graphics/ImageResources.h"

#include <QApplication>

namespace {

// Both benchmarks build one page outside the timed loop and pair each switch-on with an undo, so
// an iteration starts from the state the last undo restored. The half that isn't measured runs
// while the timer is paused. The page selects its shapes before the inspector reads the view, and
// the click then goes through the panel's own check box.
constexpr int selectedShapes = 1000;

struct SelectedPage : canvas_bench::CanvasPage {
    SelectedPage()
        : CanvasPage(selectedShapes)
    {
        for (const RBGraphicRef& graphic : view.graphics()->first())
            view.selectGraphic(graphic);
        // The loops depend on registration being on: undo() has to find the step that shadowOn()
        // made.
        undo().enableUndoRegistration();
        inspector.setStandaloneToolTag(HUDWindowController::ShadowToolTag, QPointF(100, 100));
        inspector.updateFromGraphicView(&view);
    }
    platform::UndoManager& undo() { return *document.undoManager(); }
    // Switches every shadow on as a click on the check box does, as one step.
    void shadowOn()
    {
        HUDCheckbox* box = inspector.shadowPanel()->shadowCheckbox();
        // click() flips the box, so it has to start unchecked; a box still checked from the round
        // before would switch the shadows off.
        box->setCheckState(Qt::Unchecked);
        box->click();
        // Closing the group here ends the step, so the single undo() that follows takes back one
        // click.
        undo().closeAutomaticGroup();
    }
    HUDWindowController inspector { HUDWindowController::StandaloneMode };
};

void BM_ShadowOn(benchmark::State& state)
{
    SelectedPage page;
    for (auto _ : state) {
        page.shadowOn();
        state.PauseTiming();
        page.undo().undo();
        state.ResumeTiming();
    }
    state.counters["selected"] = double(page.inspector.selectedGraphics().size());
}
BENCHMARK(BM_ShadowOn)->Unit(benchmark::kMillisecond);

void BM_ShadowOnUndo(benchmark::State& state)
{
    SelectedPage page;
    for (auto _ : state) {
        state.PauseTiming();
        page.shadowOn();
        state.ResumeTiming();
        page.undo().undo();
    }
    // Read after the last undo, so it shows the first shape's restored state.
    state.counters["shadows"] = double(page.view.graphics()->first().first()->shadowType());
}
BENCHMARK(BM_ShadowOnUndo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        platform::ImageResources::sharedResources().setResourceFolder(QStringLiteral(LABELORA_RESOURCES));
    });
}
