// A node whose every pixel is a function of its input: it asks the input for
// the region the rectangle needs and computes the pixels row by row.
#pragma once

#include "platform/imaging/FilterImage.h"

#include <functional>
#include <vector>

namespace platform {

class KernelNode : public FilterNode {
public:
    // The input region an output rectangle reads.
    using Region = std::function<QRectF(const QRectF& rect)>;
    // One output pixel (x, y) from the input region.
    using Kernel = std::function<Pixel(const PixelBuffer& input, int x, int y)>;

    KernelNode(FilterImage input, const QRectF& extent, Region region, Kernel kernel);
    QRectF extent() const override { return _extent; }
    void render(PixelBuffer& out) const override;

private:
    FilterImage _input;
    QRectF _extent;
    Region _region;
    Kernel _kernel;
};

// A per-pixel colour change on unpremultiplied values; transparent stays transparent.
FilterImage colorKernel(
    const FilterImage& input, std::function<void(float& r, float& g, float& b, float& a)> change);

// A geometric change: each output point shows the input at source(point).
// The region read is the bounding box of the sources of the rectangle's pixels.
FilterImage warpKernel(
    const FilterImage& input, const QRectF& extent, std::function<QPointF(const QPointF& point)> source);

// Pixels made from the pixels at the same place in several images (missing
// images read as transparent).
FilterImage combineKernel(const std::vector<FilterImage>& inputs, const QRectF& extent,
    std::function<Pixel(const Pixel* pixels)> combine);

// A rectangle grown by d on every side.
QRectF grown(const QRectF& rect, double d);

// The point moved to the nearest pixel centre of the extent when it lies outside it, for
// warps that show an opaque picture's edge instead of nothing; an infinite extent keeps it.
QPointF clampedInto(const QPointF& point, const QRectF& extent);

// A vector turned by the angle (radians, counter-clockwise with y up), for warps.
QPointF turned(const QPointF& v, double angle);

} // namespace platform
