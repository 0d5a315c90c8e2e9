// The page the canvas benchmarks work on: a canvas showing a Letter page of
// 2,000 scattered rectangles and ovals, filled and stroked, two thirds turned.
#pragma once

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/model/RBPlainShapes.h"

#include "platform/foundation/Color.h"
#include "platform/foundation/UndoManager.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <memory>
#include <random>

namespace canvas_bench {

inline const QSizeF kLetterPoints(612, 792);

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

struct CanvasPage {
    RBDocument document;
    Controller controller { &document };
    RBGraphicView view;
    QImage image;

    explicit CanvasPage(int count)
        : image(kLetterPoints.toSize(), QImage::Format_ARGB32_Premultiplied)
    {
        document.undoManager()->disableUndoRegistration();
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
    }

    // The area the canvas marks for display around a graphic.
    static QRectF invalidationRect(const RBGraphic& g)
    {
        return g.shadowDrawingBoundsWithHandles(true).adjusted(-16, -16, 16, 16);
    }

    // Paints the region the rectangles mark dirty offscreen, as the widget's
    // paint event does: clipped to it, rectangle by rectangle of the region.
    void redraw(const QList<QRectF>& dirty)
    {
        QRegion region;
        for (const QRectF& rect : dirty)
            region += rect.toAlignedRect();
        QList<QRectF> rects;
        for (const QRect& rect : region)
            rects.append(rect);
        QPainter painter(&image);
        painter.setClipRegion(region);
        view.drawRect(painter, rects);
    }
};

} // namespace canvas_bench
