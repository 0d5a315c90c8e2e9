// The design editor on a 20-page design with 50 graphics a page: zooming to a
// new factor, zooming again to the same one (the canvases are skipped), and
// laying the pages out after a frame change. Then inserting a page into a
// 50-page newsletter whose flow runs through 100 boxes, and correcting a
// selection to field boundaries in a text of 100,000 characters with 5,000
// merge fields.
#include "bench/BenchmarkMain.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/canvas/RBTextView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace {

// Drives the design editor without the application's own window. Host stands in for the window
// controller: it hands the editor a document, a zoom factor and a plain widget, and ignores the
// slider and drawer calls. Scene and NewsletterScene build a document, connect an editor to a Host
// and lay the pages out, all before the timed loop starts. The selection benchmark needs no editor
// and sets up a text storage, layout manager, container and view of its own.
class Host : public RBEditorHost {
public:
    explicit Host(RBDocument* document)
        : _document(document)
    {
        windowWidget.resize(1000, 800);
    }
    RBDocument* document() const override { return _document; }
    double zoomFactor() const override { return zoom; }
    QWidget* window() const override { return &windowWidget; }
    void setZoomSliderValue(double) override { }
    void zoomToActualSize() override { }
    QWidget* drawerSuperview() const override { return nullptr; }
    void openDesignDrawer(bool) override { }
    void updateDrawerWidth(qint64) override { }

    // The editor can read this through zoomFactor(), so the benchmarks set it before they call
    // setZoomFactor() with the same value.
    double zoom = 1.0;
    // Mutable because window() is const but has to return a pointer to a widget that can be
    // changed.
    mutable QWidget windowWidget;

private:
    RBDocument* _document;
};

void setUpDocument(RBDocument& document)
{
    // 612 × 792 points is a Letter page. Both scenes set this before they add pages.
    document.dimensionInfo()[QStringLiteral("documentType")] = 0;
    document.dimensionInfo()[QStringLiteral("pageWidth")] = 612.0;
    document.dimensionInfo()[QStringLiteral("pageHeight")] = 792.0;
}

struct Scene {
    Scene()
    {
        setUpDocument(document);
        for (qint64 page = 0; page < 20; ++page) {
            if (page > 0)
                document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
            for (int i = 0; i < 50; ++i) {
                auto shape = std::make_shared<RBRectangle>();
                // Ten columns and five rows of 50-point squares. The last, i = 49, sits at x = 505
                // and y = 250, so all stay on the page.
                shape->setBoundsNoOtherChanges(QRectF(10 + (i % 10) * 55, 10 + (i / 10) * 60, 50, 50));
                document.insertGraphic(shape, 0, 1, page);
            }
        }
        // The host comes first, because it is the editor's source for the document and the zoom
        // factor.
        editor.setWindowController(&host);
        editor.showPageInView(&host.windowWidget, QRectF(0, 0, 1000, 800));
        editor.setupForMultitextDocument();
        editor.updateView();
    }
    // The order of these members matters: they are destroyed in reverse, so the editor goes before
    // the host it was given, and the host before the document it points to.
    RBDocument document;
    Host host { &document };
    RBEditController editor;
};

void BM_ZoomToANewFactor(benchmark::State& state)
{
    Scene scene;
    bool twice = false;
    for (auto _ : state) {
        // Alternates 2.0 and 1.0. The scene starts at 1.0, so the first pass is already a change
        // and no pass repeats the factor before it.
        twice = !twice;
        scene.host.zoom = twice ? 2.0 : 1.0;
        scene.editor.setZoomFactor(scene.host.zoom);
    }
}
BENCHMARK(BM_ZoomToANewFactor)->Unit(benchmark::kMillisecond);

void BM_ZoomToTheSameFactor(benchmark::State& state)
{
    Scene scene;
    scene.host.zoom = 2.0;
    // This untimed call takes the real change, so each timed call finds 2.0 already set.
    scene.editor.setZoomFactor(2.0);
    for (auto _ : state)
        scene.editor.setZoomFactor(2.0);
}
BENCHMARK(BM_ZoomToTheSameFactor)->Unit(benchmark::kMillisecond);

void BM_LayOutTwentyPages(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.editor.scrollerFrameChanged();
}
BENCHMARK(BM_LayOutTwentyPages)->Unit(benchmark::kMicrosecond);

// 50 matching pages of two flow columns each.
struct NewsletterScene {
    NewsletterScene()
    {
        setUpDocument(document);
        // The shared storage is created before any box is given its place in the flow.
        document.createMultitextStorage();
        for (qint64 page = 0; page < 50; ++page) {
            if (page > 0)
                document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
            document.setParentPageNum(0, page);
            for (qint64 column = 0; column < 2; ++column) {
                auto box = std::make_shared<RBTextArea>();
                // The columns span x = 20 to 290 and 310 to 580 on the 612-point page.
                box->setBoundsNoOtherChanges(QRectF(20 + column * 290, 20, 270, 740));
                document.insertGraphic(box, column, 1, page);
                // Numbers the boxes in reading order, left column before right: page 25 holds 50
                // and 51, and page 49 ends the flow with 98 and 99.
                box->setMultitextContainerIndex(page * 2 + column, true);
            }
        }
        editor.setWindowController(&host);
        editor.showPageInView(&host.windowWidget, QRectF(0, 0, 1000, 800));
        editor.setupForMultitextDocument();
        editor.updateView();
        // The benchmark inserts and removes pages over and over, and with registration on, the
        // undo records would pile up from pass to pass.
        document.undoManager()->disableUndoRegistration();
    }
    RBDocument document;
    Host host { &document };
    RBEditController editor;
};

void BM_InsertPageIntoFlowOfHundredBoxes(benchmark::State& state)
{
    NewsletterScene scene;
    for (auto _ : state) {
        scene.editor.multitextInsertPageAtIndex(25, false);
        state.PauseTiming();
        // Takes the new page out again off the clock, so each insertion meets the same 50 pages.
        scene.editor.multitextRemovePageAtIndex(25);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertPageIntoFlowOfHundredBoxes)->Unit(benchmark::kMillisecond);

// Every 20 characters a field of 10.
void BM_AdjustSelectionAmongFiveThousandFields(benchmark::State& state)
{
    QString text;
    // Padding the number to three digits and cutting to 20 characters keep all pieces equally
    // long, so field i starts at i * 20 + 10. Field 1 covers characters 30 to 39.
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("plain text «Field%1»").arg(i % 1000, 3, 10, QLatin1Char('0')).left(20);
    auto storage = std::make_shared<platform::TextStorage>(text);
    for (int i = 0; i < 5000; ++i)
        storage->addAttribute(ABSFieldAttributeName,
            QVariantMap { { QStringLiteral("RBFieldTimeStamp"), QString::number(i) } }, { i * 20 + 10, 10 });
    auto layoutManager = std::make_shared<platform::LayoutManager>();
    auto container = std::make_shared<platform::TextContainer>(QSizeF(400, 1000000));
    storage->addLayoutManager(layoutManager);
    layoutManager->addTextContainer(container);
    RBTextView view(QRectF(0, 0, 400, 400), container);
    qint64 location = 0;
    for (auto _ : state) {
        // The location stays below 99,000, so a selection of 1,000 ends inside the 100,000
        // characters. 7919 shares no factor with 99,000, so the starts spread over the whole text
        // before one repeats: the 13th step wraps from 102,947 to 3,947.
        location = (location + 7919) % 99000;
        benchmark::DoNotOptimize(
            view.adjustRangeToFieldBoundaries({ location, 1000 }, { location, 0 }));
    }
}
BENCHMARK(BM_AdjustSelectionAmongFiveThousandFields)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
