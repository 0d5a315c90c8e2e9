// The design canvas redrawing a page of 2,000 graphics: the whole page, and
// the part that a move of one graphic marks dirty.
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/model/RBPlainShapes.h"

#include "platform/foundation/Color.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

const QSizeF kLetterPoints(612, 792);

class Controller : public RBGraphicView::WindowController {
public:
    explicit Controller(RBDocument* document)
        : _document(document)
    {
    }
    RBDocument* document() const override { return _document; }

private:
    RBDocument* _document;
};

// A canvas showing a Letter page of scattered rectangles and ovals, filled
// and stroked, two thirds of them turned.
struct CanvasPage {
    RBDocument document;
    Controller controller { &document };
    RBGraphicView view;
    QImage image;

    explicit CanvasPage(int count)
        : image(kLetterPoints.toSize(), QImage::Format_ARGB32_Premultiplied)
    {
        document.setSelectedLayerIndex(0);
        view.setWindowController(&controller);
        view.resize(kLetterPoints.toSize());
        view.setNumSubpages(1, 1);
        view.setVisiblePageRect(QRectF(QPointF(0, 0), kLetterPoints));
        std::mt19937 random(7);
        std::uniform_real_distribution<double> x(0, kLetterPoints.width() - 80);
        std::uniform_real_distribution<double> y(0, kLetterPoints.height() - 60);
        std::uniform_real_distribution<double> size(20, 80);
        std::uniform_real_distribution<double> angle(0, 360);
        std::uniform_real_distribution<double> channel(0, 1);
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<RBGraphic> g;
            if (i % 2 == 0)
                g = std::make_shared<RBRectangle>();
            else
                g = std::make_shared<RBCircle>();
            g->setBounds(QRectF(x(random), y(random), size(random), size(random) * 0.75));
            if (i % 3 != 0)
                g->setRotation(angle(random));
            g->setFillColor(platform::Color::colorWithCalibratedRed(
                channel(random), channel(random), channel(random), 1));
            g->setFillType(RBGraphic::SolidFill);
            g->setDrawsStroke(true);
            document.insertGraphic(g, 0, 0, 0);
        }
        // The moves of the benchmark need no undo history.
        document.undoManager()->disableUndoRegistration();
    }

    // The area the canvas marks for display around a graphic.
    QRectF invalidationRect(const RBGraphic& g) const
    {
        return g.shadowDrawingBoundsWithHandles(true).adjusted(-16, -16, 16, 16);
    }

    void redraw(const QRectF& dirty)
    {
        QPainter painter(&image);
        painter.setClipRect(dirty);
        view.drawRect(painter, dirty);
    }
};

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
        p.redraw(all);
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
        p.redraw(before.united(p.invalidationRect(*g)));
    }
}
BENCHMARK(BM_CanvasRedrawAfterOneGraphicMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
