// One step of a filter graph: what it covers and how it computes a rectangle.
// A node computes exactly the rectangle asked and asks its inputs only for the
// part of them that rectangle depends on.
#pragma once

#include "platform/imaging/PixelBuffer.h"

#include <QRectF>

#include <optional>

namespace platform {

class FilterNode {
public:
    virtual ~FilterNode() = default;

    // Where the image may be non-transparent, in pixels, y up.
    virtual QRectF extent() const = 0;
    // For an infinite image that repeats the edge of a finite box outward
    // (clamps, constant colours): that box.
    virtual std::optional<QRectF> clampBox() const { return std::nullopt; }
    // Fills every pixel of out's rectangle.
    virtual void render(PixelBuffer& out) const = 0;
};

} // namespace platform
