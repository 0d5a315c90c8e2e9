#include "labelora/model/RBGradientFill.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Shading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The point mirrored through the centre of the frame.
QPointF mirroredThroughCenter(const QPointF& p, const QRectF& r)
{
    return { 2 * r.x() + r.width() - p.x(), 2 * r.y() + r.height() - p.y() };
}

platform::ShadingComponents rgba(const platform::ColorRef& color)
{
    const platform::ColorRef rgb
        = color ? color->colorUsingColorSpaceName(platform::CalibratedRGBColorSpace) : nullptr;
    if (!rgb)
        return { 0, 0, 0, 0 };
    return { rgb->redComponent(), rgb->greenComponent(), rgb->blueComponent(), rgb->alphaComponent() };
}

} // namespace

void RBGradientFill::setGradientType(qint64 type, double center, double centerSize, double angle)
{
    _gradientType = type;
    _gradientCenter = center;
    _gradientCenterSize = centerSize;
    _gradientAngle = angle;
}

void RBGradientFill::setStartColor(const platform::ColorRef& start, const platform::ColorRef& end)
{
    // Colours are immutable: keeping them is keeping a copy.
    _startColor = start;
    _endColor = end;
}

void RBGradientFill::calculateGradientStartPoint(
    QPointF* start, QPointF* centerPoint, double* radius, double center, const QRectF& rect) const
{
    // Angle normalisation: a signed working angle g, and for the angles that
    // run against the axis the centre position reversed.
    const double a = _gradientAngle;
    double g;
    double c = center;
    if (a <= 0) {
        g = a;
    } else if (a < 90) {
        g = -a;
    } else if (a == 90) {
        g = -89.95;
    } else if (a < 270) {
        g = 180 - a;
        c = 1 - center;
    } else if (a == 270) {
        g = 89.95;
    } else {
        g = 360 - a;
    }
    const double theta = std::abs(g) * std::numbers::pi / 180;
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const double sinT = std::sin(theta), cosT = std::cos(theta);

    // 1. The axis direction; theta = 0 runs from the top edge to the bottom edge.
    const QPointF d(sinT, cosT);
    // 2. S: foot of the perpendicular from the frame's centre onto the line
    // through the corner (x, y) perpendicular to d.
    const double k = w / 2 - (h / 2) * std::tan(theta);
    QPointF s(x + k * cosT * cosT, y - k * cosT * sinT);
    // 3. D: the frame's extent along d.
    const double extent = w * sinT + h * cosT;
    QPointF e = s + c * extent * d;
    // 4. A radial shading of type 3 reaches out according to how far the centre lies off the middle.
    if (_gradientType == 3 && radius)
        *radius = std::min(w, h) * (0.5 + std::abs(c - 0.5) / 2);
    // 5. Negative working angles lean the other way.
    if (g < 0) {
        s.setX(2 * x + w - s.x());
        e.setX(2 * x + w - e.x());
    }
    if (start)
        *start = s;
    if (centerPoint)
        *centerPoint = e;
}

void RBGradientFill::drawGradientInRect(const QRectF& rect) const
{
    const double c = _gradientCenter;
    const double s = _gradientCenterSize;
    QPointF start, centerPoint;
    double radius = 0;

    // 1. No centre: linear gradients end at the far edge, radial ones centre at 0.5.
    double linearCenter = c;
    if (c == -1) {
        if (_gradientType == 3) {
            calculateGradientStartPoint(&start, &centerPoint, &radius, 0.5, rect);
            drawGradientFromStartPoint(start, centerPoint, radius);
            return;
        }
        if (_gradientType != 2)
            return;
        linearCenter = 1;
    }

    if (_gradientType == 2) {
        // 2. The shading from the start edge up to the band around the centre.
        const double c1 = s > 0 ? std::max(0.0, linearCenter - s / 2) : linearCenter;
        calculateGradientStartPoint(&start, &centerPoint, &radius, c1, rect);
        if (linearCenter >= 0)
            drawGradientFromStartPoint(start, centerPoint, radius);

        // 3. The mirrored shading from the far edge.
        if (linearCenter <= 1) {
            if (linearCenter != 0.5) {
                const double c2 = s > 0 ? std::min(1.0, (1 - linearCenter) - s / 2) : 1 - linearCenter;
                calculateGradientStartPoint(&start, &centerPoint, &radius, c2, rect);
            }
            drawGradientFromStartPoint(
                mirroredThroughCenter(start, rect), mirroredThroughCenter(centerPoint, rect), radius);
        }
        return;
    }

    // 4. Radial.
    if (_gradientType == 3) {
        calculateGradientStartPoint(&start, &centerPoint, &radius, c, rect);
        if (c >= 0)
            drawGradientFromStartPoint(start, centerPoint, radius);
    }
}

void RBGradientFill::drawGradientFromStartPoint(
    const QPointF& start, const QPointF& centerPoint, double radius) const
{
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context)
        return;

    // 1. Both colours in RGB with alpha.
    const platform::ShadingComponents from = rgba(_startColor);
    const platform::ShadingComponents to = rgba(_endColor);

    // 2. Each component mixed linearly. Axial shadings paint only between
    // their points; radial ones carry their end colours on outside the outer
    // and inside the inner circle.
    const platform::Shading shading = _gradientType == 2
        ? platform::Shading::axialBlend(start, centerPoint, from, to, false, false)
        : platform::Shading::radialBlend(
            centerPoint, radius, radius * _gradientCenterSize, from, to, true, true);

    // 3. The shading fills the current clip.
    shading.draw(*context->painter());
}
