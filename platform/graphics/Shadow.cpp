/*
 * Derives from a shadow's values what drawing needs, the Gaussian's deviation and whether anything
 * can show, and hands the shadow to the current graphics context.
 */
#include "platform/graphics/Shadow.h"

#include "platform/graphics/GraphicsContext.h"

#include <cmath>

namespace platform {

Shadow::Shadow()
    : _color(QColor::fromRgbF(0, 0, 0, 1.0f / 3.0f))
{
}

Shadow::Shadow(const QSizeF& offset, double blurRadius, const QColor& color)
    : _offset(offset)
    , _blurRadius(blurRadius)
    , _color(color)
{
}

double Shadow::blurSigma() const
{
    // Half the radius, so 6 gives 3; zero, negative and non-finite radii mean no blur.
    return std::isfinite(_blurRadius) && _blurRadius > 0.0 ? _blurRadius / 2.0 : 0.0;
}

bool Shadow::isVisible() const
{
    return _color.isValid() && _color.alpha() > 0 && std::isfinite(_offset.width())
        && std::isfinite(_offset.height()) && std::isfinite(_blurRadius);
}

void Shadow::set(const QRectF& drawingBounds) const
{
    if (GraphicsContext* context = GraphicsContext::current())
        context->setShadow(*this, drawingBounds);
}

} // namespace platform
