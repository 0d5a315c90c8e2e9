// The preview of a 30-up address sheet merged with 1,000 records (34 pages)
// in a 900 x 900 preview area: toggling "Print Page Numbers" in the options
// until the visible page has been drawn again, and a click on a label of
// page 30 until the drawing pass over the label it marks has opened its editor.
#include "bench/BenchmarkMain.h"
#include "bench/MergeWindow.h"

#include "labelora/inspector/RBPageView.h"
#include "labelora/output/RBCreateController.h"
#include "labelora/output/RBFieldLists.h"

#include "platform/foundation/Bundle.h"

#include <QApplication>
#include <QScrollBar>

namespace {

// A document window as the preview sees it.
class PreviewWindow : public RBContactServer, public RBCreateController::WindowController {
public:
    using RBContactServer::RBContactServer;
    RBDocument* document() const override { return rbDocument(); }
    double zoomFactor() const override { return 1.0; }
    void setZoomSliderValue(double) override { }
    bool textIsLocked() const override { return false; }
};

struct Preview {
    bench::BasicMerge<PreviewWindow> merge;
    QWidget area;
    RBCreateController controller;

    Preview()
    {
        bench::addressSheet(merge);
        merge.selectRecords(1000);
        area.resize(900, 934);
        controller.setWindowController(&merge.server);
        controller.showPageInView(&area, QRectF(0, 0, 900, 900));
        area.show();
    }
    // The page sheet's part inside the scroll view.
    QRect visibleRect() const
    {
        const QScrollArea* scroll = controller.scrollView();
        return QRect(QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()),
            scroll->viewport()->size());
    }
    // A drawing pass over the rectangle, as the window's display makes it.
    void draw(const QRect& rect) { controller.pageView()->grab(rect); }
};

void BM_PreviewTogglePageNumbers(benchmark::State& state)
{
    Preview preview;
    for (auto _ : state) {
        preview.controller.optionsAction(4);
        preview.draw(preview.visibleRect());
    }
    state.counters["pages"] = double(preview.controller.numberOfPages());
}
BENCHMARK(BM_PreviewTogglePageNumbers)->Unit(benchmark::kMillisecond);

void BM_PreviewClickOpensEditorOnPage30(benchmark::State& state)
{
    Preview preview;
    const QRectF page = preview.controller.pageView()->pageRectForPageNum(29, 7);
    preview.controller.scrollView()->verticalScrollBar()->setValue(int(page.top()));
    // Inside the preformatted block of the label at row 2, column 2.
    const QPointF click = page.topLeft() + QPointF(13.5 + 189 + 9 + 40, 36 + 72 + 30);
    // The click marks the box for redrawing; the editor opens as that pass draws it.
    const auto hit = preview.controller.labelHitAtPoint(click, false);
    const QRect marked = hit ? hit->rect.toAlignedRect() : QRect();
    for (auto _ : state) {
        preview.controller.mouseDownInPageView(click);
        preview.draw(marked);
        if (!preview.controller.textEditor()) {
            state.SkipWithError("no editor opened");
            break;
        }
        state.PauseTiming();
        preview.controller.closeTextEditor();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreviewClickOpensEditorOnPage30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        bench::cardFolder();
        RBLoadFieldLists(
            platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES_DIR)), bench::workFolder().path());
    });
}
