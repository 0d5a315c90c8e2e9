// Shared pieces of the graphic tests: an outlined test shape, a document with
// a counted redraw hook, and small renders through a graphics context.
#pragma once

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageResources.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

namespace graphic_test {

// A shape outlined by its bounds' rectangle or oval, inset for the stroke.
class TestShape : public RBGraphic {
public:
    enum class Outline { Rectangle, Oval };
    explicit TestShape(Outline outline = Outline::Rectangle) : _outline(outline) {}

    QString graphicType() const override { return QStringLiteral("TestShape"); }
    bool isShape() const override { return true; }
    std::optional<platform::BezierPath> bezierPath() const override
    {
        return bezierPathForStrokeWidth(drawsStroke() ? strokeLineWidth() : 0);
    }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override
    {
        const QRectF r = bounds().adjusted(width / 2, width / 2, -width / 2, -width / 2);
        platform::BezierPath path = _outline == Outline::Oval ? platform::BezierPath::bezierPathWithOvalInRect(r)
                                                              : platform::BezierPath::bezierPathWithRect(r);
        path.setLineWidth(width);
        applyLineDashForDrawing(path);
        return path;
    }
    std::optional<platform::BezierPath> shapeBezierPath() const override { return bezierPath(); }

protected:
    std::shared_ptr<RBGraphic> newInstance() const override { return std::make_shared<TestShape>(_outline); }

private:
    Outline _outline;
};

// A filled square of that colour without an outline.
inline std::shared_ptr<TestShape> filledSquare(const QRectF& bounds, const platform::ColorRef& color)
{
    auto square = std::make_shared<TestShape>();
    square->setFillType(RBGraphic::SolidFill);
    square->setFillColor(color);
    square->setDrawsStroke(false);
    square->setBounds(bounds);
    return square;
}

// A document that counts the redraws its graphics ask for.
struct CountingDocument {
    RBDocument document;
    int redraws = 0;
    CountingDocument()
    {
        document.setInvalidateGraphicHandler([this](const RBGraphic*) { ++redraws; });
    }
};

// The folder of the application's named images, beside the model.
inline QString resourceFolder()
{
    return QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources"));
}

// An image of the given size in points (pixels) filled with the background,
// drawn into by draw() through a current graphics context.
inline QImage render(QSize size, const std::function<void()>& draw, QColor background = Qt::white,
                     double scale = 1.0,
                     platform::GraphicsContext::Destination destination = platform::GraphicsContext::Destination::Output)
{
    platform::ImageResources::sharedResources().setResourceFolder(resourceFolder());
    QImage image(QSize(qRound(size.width() * scale), qRound(size.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    {
        platform::GraphicsContext context(painter, destination, scale);
        draw();
    }
    painter.end();
    return image;
}

// Components 0-255 of a pixel.
inline QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

}  // namespace graphic_test
