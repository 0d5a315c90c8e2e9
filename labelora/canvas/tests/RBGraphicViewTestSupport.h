// What the canvas tests share: a shape outlined by its bounds and a window
// controller that gives the canvas its document and zoom.
#pragma once

#include "labelora/canvas/RBGraphicView.h"

#include <QList>
#include <QRectF>

#include <memory>

namespace canvas_test {

// A shape outlined by its bounds' rectangle.
class Box : public RBGraphic {
public:
    QString graphicType() const override { return QStringLiteral("Box"); }
    bool isShape() const override { return true; }
    std::optional<platform::BezierPath> bezierPath() const override
    {
        return platform::BezierPath::bezierPathWithRect(bounds());
    }
    std::optional<platform::BezierPath> shapeBezierPath() const override { return bezierPath(); }

protected:
    std::shared_ptr<RBGraphic> newInstance() const override { return std::make_shared<Box>(); }
};

// Records the pages whose underlay the canvas asks for.
class Controller : public RBGraphicView::WindowController {
public:
    explicit Controller(RBDocument* document)
        : _document(document)
    {
    }
    RBDocument* document() const override { return _document; }
    double zoomFactor() const override { return zoom; }
    void drawUnderlay(const QRectF&, const QRectF& page) override { underlayPages.append(page); }
    double zoom = 1.0;
    QList<QRectF> underlayPages;

private:
    RBDocument* _document;
};

} // namespace canvas_test
