/*
 * Supplies the stroke width, inset and stroke settings that the shape outlines are built with.
 */
#include "labelora/model/RBShape.h"

std::shared_ptr<RBGraphic> RBShape::newInstance() const
{
    return std::make_shared<RBShape>();
}

std::optional<platform::BezierPath> RBShape::shapeBezierPath() const
{
    return bezierPathForStrokeWidth(drawsStroke() ? strokeLineWidth() : 0);
}

QRectF RBShape::insetBounds(double k) const
{
    const QRectF b = bounds();
    // Bounds 10 wide with k = 6 give a width of -2, passed on as it is.
    return {b.x() + k, b.y() + k, b.width() - 2 * k, b.height() - 2 * k};
}

void RBShape::applyStroke(platform::BezierPath& path) const
{
    path.setLineWidth(strokeLineWidth());
    if (lineDashCount() != 0)
        applyLineDashForDrawing(path);
}
