// Filter images: construction, the common derived images and rendering.
#include "platform/imaging/FilterImage.h"

#include "platform/imaging/BasicNodes.h"
#include "platform/imaging/Parallel.h"

#include <algorithm>
#include <cmath>

namespace platform {

FilterImage FilterImage::imageWithImage(const QImage& image)
{
    if (image.isNull())
        return {};
    return FilterImage(std::make_shared<ImageSourceNode>(image));
}

FilterImage FilterImage::imageWithColor(const FilterColor& color)
{
    return FilterImage(std::make_shared<ConstantColorNode>(color));
}

QRectF FilterImage::infiniteRect()
{
    constexpr double half = 1e15;
    return QRectF(-half, -half, 2 * half, 2 * half);
}

QRectF FilterImage::extent() const
{
    return _node ? _node->extent() : QRectF();
}

bool FilterImage::isInfiniteRect(const QRectF& rect)
{
    // One infinite direction is enough. The threshold is half the full size, 1e15 of 2e15, so an
    // infinite extent that has been trimmed or scaled down a little still counts as infinite.
    return rect.width() >= infiniteRect().width() / 2 || rect.height() >= infiniteRect().height() / 2;
}

bool FilterImage::isInfinite() const
{
    return isInfiniteRect(extent());
}

FilterImage FilterImage::imageByCroppingToRect(const QRectF& rect) const
{
    if (!_node)
        return {};
    return FilterImage(std::make_shared<CropNode>(*this, rect));
}

FilterImage FilterImage::imageByApplyingTransform(const AffineTransform& transform) const
{
    if (!_node)
        return {};
    return FilterImage(std::make_shared<TransformNode>(*this, transform));
}

FilterImage FilterImage::imageByClampingToExtent() const
{
    if (!_node)
        return {};
    return FilterImage(std::make_shared<ClampNode>(*this));
}

FilterImage FilterImage::imageByCompositingOverImage(const FilterImage& background) const
{
    // A missing image on either side gives the other one unchanged, so the result is null only
    // when both are.
    if (!_node)
        return background;
    if (background.isNull())
        return *this;
    return FilterImage(std::make_shared<CompositeNode>(*this, background, Composition::SourceOver));
}

PixelBuffer FilterImage::renderPixels(const QRect& rect, OutsideMode outside) const
{
    PixelBuffer out(rect, outside);
    if (_node && !out.isEmpty())
        _node->render(out);
    return out;
}

namespace {
uchar toByte(float value, float limit)
{
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The limit is
    // the pixel's alpha for colours, which keeps them valid as premultiplied values.
    return static_cast<uchar>(std::clamp(value, 0.0f, limit) * 255.0f + 0.5f);
}
} // namespace

QImage FilterImage::render(const QRect& rect) const
{
    QImage image(rect.size(), QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return image;
    const PixelBuffer pixels = renderPixels(rect);
    parallelRows(0, rect.height(), [&](int row) {
        // Picture rows run from the top down while y runs up. For a rectangle at y 10 with height
        // 5, row 0 reads y 14 and row 4 reads y 10.
        const int y = rect.y() + rect.height() - 1 - row;
        uchar* line = image.scanLine(row);
        const Pixel* source = pixels.row(y);
        for (int x = 0; x < rect.width(); ++x, line += 4) {
            const Pixel& p = source[x];
            const float a = std::clamp(p.a, 0.0f, 1.0f);
            line[0] = toByte(p.r, a);
            line[1] = toByte(p.g, a);
            line[2] = toByte(p.b, a);
            line[3] = toByte(a, 1.0f);
        }
    });
    return image;
}

QImage FilterImage::renderExtent() const
{
    // An infinite extent has no usable pixel size, so the result is a null picture.
    if (isInfinite())
        return {};
    return render(alignedRect(extent()));
}

PixelBuffer renderInput(const FilterImage& input, const QRectF& region)
{
    if (input.isNull())
        return {};
    // Nothing lies beyond a finite extent, so a region far larger than the input costs no more
    // than the input.
    if (!input.isInfinite())
        return input.renderPixels(alignedRect(region & input.extent()));
    if (const std::optional<QRectF> box = input.node()->clampBox()) {
        // Beyond the box the image repeats its edge, so the part of the box nearest the
        // region is all there is to read, however far away the region lies.
        const QRect inside = alignedRect(*box);
        if (region.isEmpty() || inside.isEmpty())
            return {};
        // With a box of columns 0 to 99, a region from -500 to 700 reads columns 0 to 99, and one
        // from 300 to 400 reads column 99 alone. The clamp is done in double because a region may
        // reach values that do not fit an int.
        const auto nearest = [](double v, int low, int count) {
            return static_cast<int>(std::clamp(std::floor(v), double(low), double(low + count - 1)));
        };
        const int left = nearest(region.left(), inside.x(), inside.width());
        const int right = nearest(region.right(), inside.x(), inside.width());
        // QRectF::top() is the smallest y, which is the bottom edge here because y runs up.
        const int bottom = nearest(region.top(), inside.y(), inside.height());
        const int top = nearest(region.bottom(), inside.y(), inside.height());
        const QRect part(left, bottom, right - left + 1, top - bottom + 1);
        return input.renderPixels(part, OutsideMode::ClampToEdge);
    }
    // Without a clamp box nothing limits the read but the region, so the caller must pass one of a
    // size that can be allocated.
    return input.renderPixels(alignedRect(region));
}

} // namespace platform
