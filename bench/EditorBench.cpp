// The design editor on a 20-page design with 50 graphics a page: zooming to a
// new factor, zooming again to the same one (the canvases are skipped), and
// laying the pages out after a frame change.
#include "bench/BenchmarkMain.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBPlainShapes.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace {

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

    double zoom = 1.0;
    mutable QWidget windowWidget;

private:
    RBDocument* _document;
};

struct Scene {
    Scene()
    {
        document.dimensionInfo()[QStringLiteral("documentType")] = 0;
        document.dimensionInfo()[QStringLiteral("pageWidth")] = 612.0;
        document.dimensionInfo()[QStringLiteral("pageHeight")] = 792.0;
        for (qint64 page = 0; page < 20; ++page) {
            if (page > 0)
                document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
            for (int i = 0; i < 50; ++i) {
                auto shape = std::make_shared<RBRectangle>();
                shape->setBoundsNoOtherChanges(QRectF(10 + (i % 10) * 55, 10 + (i / 10) * 60, 50, 50));
                document.insertGraphic(shape, 0, 1, page);
            }
        }
        editor.setWindowController(&host);
        editor.showPageInView(&host.windowWidget, QRectF(0, 0, 1000, 800));
        editor.setupForMultitextDocument();
        editor.updateView();
    }
    RBDocument document;
    Host host { &document };
    RBEditController editor;
};

void BM_ZoomToANewFactor(benchmark::State& state)
{
    Scene scene;
    bool twice = false;
    for (auto _ : state) {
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

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
