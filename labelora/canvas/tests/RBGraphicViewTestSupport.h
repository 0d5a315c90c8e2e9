// What the canvas tests share: a shape outlined by its bounds, a window
// controller that gives the canvas its document and zoom, and a canvas that
// shows page 0 of a document with layer 0 selected.
#pragma once

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/model/RBPlainShapes.h"

#include "platform/foundation/UndoManager.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

#include <gtest/gtest.h>

#include <memory>

namespace canvas_test {

// A picture of one colour.
inline QImage solidPicture(int width, int height, QColor color = Qt::red)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

// Rectangles equal within the tolerance (a hundredth of a point unless given).
inline void expectRect(const QRectF& actual, const QRectF& expected, double tolerance = 0.01)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << "height";
}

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

// A rectangle in front of layer 0 of page 0, belonging to the document.
inline std::shared_ptr<RBRectangle> addRectangle(RBDocument& document, const QRectF& bounds)
{
    auto shape = std::make_shared<RBRectangle>();
    shape->setBounds(bounds);
    document.insertGraphic(shape, 0, 0, 0);
    shape->setDocument(&document);
    return shape;
}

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

// The canvas shows one subpage of pageSize at the widget's top-left corner.
template <class WindowController = Controller, class View = RBGraphicView> struct CanvasScene {
    explicit CanvasScene(double widgetSize = 400, double pageSize = 0)
    {
        document.setSelectedLayerIndex(0);
        view.setWindowController(&controller);
        view.resize(int(widgetSize), int(widgetSize));
        view.setNumSubpages(1, 1);
        const double page = pageSize > 0 ? pageSize : widgetSize;
        view.setVisiblePageRect(QRectF(0, 0, page, page));
    }

    platform::UndoManager& undo() { return *document.undoManager(); }
    // Closes the open undo group and forgets the history so far.
    void startFresh()
    {
        undo().closeAutomaticGroup();
        undo().removeAllActions();
    }

    RBDocument document;
    WindowController controller { &document };
    View view;
};

} // namespace canvas_test
