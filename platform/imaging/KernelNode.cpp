// Per-pixel nodes: colour kernels and warps.
#include "platform/imaging/KernelNode.h"

#include "platform/imaging/Parallel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

// Computes output pixels on demand from rendered inputs. KernelNode reads one input over a region
// its Region function chooses, and CombineNode reads several inputs at the same place;
// colorKernel, warpKernel and combineKernel wrap them as images. Both render methods cut the
// output to the node's extent, render the inputs first and then fill rows through parallelRows.
// The stored functions may therefore run on several threads at once and must not change shared
// state without synchronisation. The last functions are point and rectangle helpers for such
// kernels.
KernelNode::KernelNode(FilterImage input, const QRectF& extent, Region region, Kernel kernel)
    : _input(std::move(input))
    , _extent(extent)
    , _region(std::move(region))
    , _kernel(std::move(kernel))
{
}

void KernelNode::render(PixelBuffer& out) const
{
    // Pixels of out beyond the extent are not written, so they keep what the buffer already held.
    const QRect rect = out.rect() & alignedRect(_extent);
    if (rect.isEmpty())
        return;
    // The input is rendered once for the whole rectangle, before the rows start, and is only read
    // after that. Without a region function the kernel gets an empty buffer, which reads as
    // transparent everywhere.
    const PixelBuffer input = _region ? renderInput(_input, _region(QRectF(rect))) : PixelBuffer();
    parallelRows(rect.y(), rect.height(), [&](int y) {
        for (int x = rect.x(); x < rect.x() + rect.width(); ++x)
            out.at(x, y) = _kernel(input, x, y);
    });
}

FilterImage colorKernel(
    const FilterImage& input, std::function<void(float& r, float& g, float& b, float& a)> change)
{
    if (input.isNull())
        return {};
    return FilterImage(std::make_shared<KernelNode>(
        input, input.extent(), [](const QRectF& rect) { return rect; },
        [change = std::move(change)](const PixelBuffer& in, int x, int y) {
            const Pixel p = in.pixel(x, y);
            // Returning early also avoids the division by zero below.
            if (p.a <= 0)
                return Pixel {};
            // A stored red of 0.25 at alpha 0.5 reaches change as 0.5. The result is multiplied by
            // the new alpha, so change may alter opacity without having to correct the colour
            // itself.
            float r = p.r / p.a, g = p.g / p.a, b = p.b / p.a, a = p.a;
            change(r, g, b, a);
            // Only alpha is limited; colour may leave 0 to 1 and is passed on that way.
            a = std::clamp(a, 0.0f, 1.0f);
            return Pixel { r * a, g * a, b * a, a };
        }));
}

FilterImage warpKernel(
    const FilterImage& input, const QRectF& extent, std::function<QPointF(const QPointF& point)> source)
{
    if (input.isNull())
        return {};
    return FilterImage(std::make_shared<KernelNode>(
        input, extent,
        [source](const QRectF& rect) {
            // The bounds start inside out, so the first finite source point sets all four, and
            // left > right afterwards means none was found.
            double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
            const QRect pixels = alignedRect(rect);
            for (int y = pixels.y(); y < pixels.y() + pixels.height(); ++y) {
                for (int x = pixels.x(); x < pixels.x() + pixels.width(); ++x) {
                    // source runs here for each pixel of the rectangle and again in the kernel, so
                    // it must give the same answer both times or the kernel would read outside the
                    // rendered region.
                    const QPointF p = source(QPointF(x + 0.5, y + 0.5));
                    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                        continue;
                    left = std::min(left, p.x());
                    right = std::max(right, p.x());
                    bottom = std::min(bottom, p.y());
                    top = std::max(top, p.y());
                }
            }
            if (left > right)
                return QRectF();
            // The margin covers the neighbours that bilinear sampling reads: a source x of 10.2
            // blends pixels 9 and 10. It also gives a single source point a rectangle that is not
            // empty.
            return QRectF(left - 1, bottom - 1, right - left + 2, top - bottom + 2);
        },
        [source](const PixelBuffer& in, int x, int y) {
            const QPointF p = source(QPointF(x + 0.5, y + 0.5));
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return Pixel {};
            return in.sample(p.x(), p.y());
        }));
}

namespace {

// The extent comes from the caller and may be larger than an input's, so the combine function can
// be given pixels from beyond some of the images.
class CombineNode : public FilterNode {
public:
    CombineNode(
        std::vector<FilterImage> inputs, const QRectF& extent, std::function<Pixel(const Pixel*)> combine)
        : _inputs(std::move(inputs))
        , _extent(extent)
        , _combine(std::move(combine))
    {
    }
    QRectF extent() const override { return _extent; }
    void render(PixelBuffer& out) const override
    {
        const QRect rect = out.rect() & alignedRect(_extent);
        if (rect.isEmpty())
            return;
        std::vector<PixelBuffer> buffers;
        // Buffers keep the order of the inputs, which fixes the index each image has in the
        // combine function's array.
        for (const FilterImage& input : _inputs)
            buffers.push_back(renderInput(input, QRectF(rect)));
        parallelRows(rect.y(), rect.height(), [&](int y) {
            // Each row has its own scratch pixels because rows run on different threads; it is
            // allocated once per row and reused along it.
            std::vector<Pixel> pixels(buffers.size());
            for (int x = rect.x(); x < rect.x() + rect.width(); ++x) {
                for (size_t i = 0; i < buffers.size(); ++i)
                    pixels[i] = buffers[i].pixel(x, y);
                out.at(x, y) = _combine(pixels.data());
            }
        });
    }

private:
    std::vector<FilterImage> _inputs;
    QRectF _extent;
    std::function<Pixel(const Pixel*)> _combine;
};

} // namespace

FilterImage combineKernel(const std::vector<FilterImage>& inputs, const QRectF& extent,
    std::function<Pixel(const Pixel* pixels)> combine)
{
    return FilterImage(std::make_shared<CombineNode>(inputs, extent, std::move(combine)));
}

QRectF grown(const QRectF& rect, double d)
{
    return rect.adjusted(-d, -d, d, d);
}

QPointF clampedInto(const QPointF& point, const QRectF& extent)
{
    // An infinite extent has no edge to move to, and an empty one has no pixel centre.
    if (FilterImage::isInfiniteRect(extent) || extent.isEmpty())
        return point;
    const auto clamp = [](double v, double low, double high) {
        // With an extent from 0 to 10 the limits are 0.5 and 9.5, so 12 becomes 9.5. An extent one
        // pixel wide or narrower gives low >= high, where std::clamp could be undefined, so its
        // middle is used: 0 to 0.6 gives 0.3.
        return low < high ? std::clamp(v, low, high) : (low + high) / 2;
    };
    return { clamp(point.x(), extent.left() + 0.5, extent.right() - 0.5),
        clamp(point.y(), extent.top() + 0.5, extent.bottom() - 0.5) };
}

QPointF turned(const QPointF& v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return { v.x() * c - v.y() * s, v.x() * s + v.y() * c };
}

} // namespace platform
