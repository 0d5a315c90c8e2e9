// An image of the filter engine: a recipe evaluated on demand, with an extent
// in pixels (y up) that may be infinite. Pixels are premultiplied RGBA in the
// picture's own sRGB values.
#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/imaging/FilterNode.h"
#include "platform/imaging/PixelBuffer.h"

#include <QImage>
#include <QMetaType>
#include <QRectF>

#include <memory>

namespace platform {

// A colour given to a filter: red, green, blue and alpha from 0 to 1, not premultiplied.
struct FilterColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
    bool operator==(const FilterColor&) const = default;
};

class FilterImage {
public:
    FilterImage() = default;
    explicit FilterImage(std::shared_ptr<const FilterNode> node)
        : _node(std::move(node))
    {
    }

    // The picture with its lower-left corner at (0, 0), one pixel per unit.
    static FilterImage imageWithImage(const QImage& image);
    // The colour everywhere.
    static FilterImage imageWithColor(const FilterColor& color);
    // The rectangle infinite extents report.
    static QRectF infiniteRect();
    // Whether a rectangle is as large as infinite extents are taken to be.
    static bool isInfiniteRect(const QRectF& rect);

    bool isNull() const { return !_node; }
    QRectF extent() const;
    bool isInfinite() const;

    FilterImage imageByCroppingToRect(const QRectF& rect) const;
    FilterImage imageByApplyingTransform(const AffineTransform& transform) const;
    FilterImage imageByClampingToExtent() const;
    FilterImage imageByCompositingOverImage(const FilterImage& background) const;

    // The pixels of the rectangle, whatever the extent, read beyond it as outside says.
    PixelBuffer renderPixels(const QRect& rect, OutsideMode outside = OutsideMode::Transparent) const;
    // The rectangle as an 8-bit premultiplied RGBA picture, top row first.
    QImage render(const QRect& rect) const;
    // The whole extent (which must be finite) as render does.
    QImage renderExtent() const;

    const std::shared_ptr<const FilterNode>& node() const { return _node; }

private:
    std::shared_ptr<const FilterNode> _node;
};

// The part of an input that a node needs for the region: limited to the
// input's extent, or to its clamp box (reading clamps beyond), so that no
// radius makes it larger than the input itself or the region.
PixelBuffer renderInput(const FilterImage& input, const QRectF& region);

} // namespace platform

Q_DECLARE_METATYPE(platform::FilterColor)
Q_DECLARE_METATYPE(platform::FilterImage)
Q_DECLARE_METATYPE(platform::AffineTransform)
