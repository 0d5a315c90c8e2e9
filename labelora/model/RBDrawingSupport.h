// Filling and stroking outlines with a colour in the current graphics context.
// Both go to the context's painter of the moment: while a shadow is set that
// is the shadow's layer.
#pragma once

#include "platform/foundation/Color.h"
#include "platform/graphics/BezierPath.h"
#include "platform/graphics/GraphicsContext.h"

namespace rbdrawing {

inline void fillPath(const platform::BezierPath& path, const platform::ColorRef& color)
{
    if (platform::GraphicsContext* context = platform::GraphicsContext::current(); context && color)
        path.fill(*context->painter(), color->toQColor());
}

inline void strokePath(const platform::BezierPath& path, const platform::ColorRef& color)
{
    if (platform::GraphicsContext* context = platform::GraphicsContext::current(); context && color)
        path.stroke(*context->painter(), color->toQColor());
}

} // namespace rbdrawing
