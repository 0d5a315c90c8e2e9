// Pixel rectangles with bilinear sampling.
#include "platform/imaging/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace platform {

namespace {

// Large buffers are mapped in huge pages: a filter graph fills several buffers of
// a whole picture, and faulting them in by small pages costs more than computing
// them. Mapped memory comes zeroed, so transparent.
constexpr size_t hugePage = size_t(2) << 20;

} // namespace

void PixelMemoryFree::operator()(Pixel* pixels) const
{
    // munmap needs the length of the mapping, so the constructor stores the rounded size here, not
    // the size of the pixels.
    if (mappedBytes)
        munmap(pixels, mappedBytes);
    else
        std::free(pixels);
}

PixelBuffer::PixelBuffer(const QRect& rect, OutsideMode outside)
    : _rect(rect.isEmpty() ? QRect() : rect)
    , _outside(outside)
{
    // An empty buffer holds no memory, so row and at must not be used on it; pixel and sample
    // still work.
    if (_rect.isEmpty())
        return;
    const size_t bytes
        = static_cast<size_t>(_rect.width()) * static_cast<size_t>(_rect.height()) * sizeof(Pixel);
    // At 16 bytes a pixel, 512 by 512 is exactly 4 MiB and is the first square size to be mapped.
    if (bytes >= 2 * hugePage) {
        // Rounds up to whole huge pages: 5 MiB becomes 6 MiB.
        const size_t mapped = (bytes + hugePage - 1) / hugePage * hugePage;
        void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        // This is only a hint; if it fails, the mapping still works with ordinary pages.
        madvise(memory, mapped, MADV_HUGEPAGE);
        _pixels = std::unique_ptr<Pixel[], PixelMemoryFree>(
            static_cast<Pixel*>(memory), PixelMemoryFree { mapped });
        return;
    }
    // calloc zeroes the memory, so small buffers start transparent just as mapped ones do.
    void* memory = std::calloc(bytes, 1);
    if (!memory)
        throw std::bad_alloc();
    _pixels = std::unique_ptr<Pixel[], PixelMemoryFree>(static_cast<Pixel*>(memory), PixelMemoryFree {});
}

Pixel PixelBuffer::pixel(int x, int y) const
{
    if (_rect.isEmpty())
        return {};
    const int left = _rect.x(), bottom = _rect.y();
    const int right = left + _rect.width() - 1, top = bottom + _rect.height() - 1;
    if (x < left || x > right || y < bottom || y > top) {
        if (_outside == OutsideMode::Transparent)
            return {};
        x = std::clamp(x, left, right);
        // Each axis is clamped by itself, so a point beyond a corner reads the corner pixel.
        y = std::clamp(y, bottom, top);
    }
    return row(y)[x - left];
}

Pixel PixelBuffer::sample(double x, double y) const
{
    const double fx = x - 0.5, fy = y - 0.5;
    const double x0 = std::floor(fx), y0 = std::floor(fy);
    // Checked before the casts below, since converting such values to int would be undefined. In
    // clamp mode a far index on the same side reaches the edge pixel.
    if (!std::isfinite(x0) || !std::isfinite(y0) || std::abs(x0) > 1e9 || std::abs(y0) > 1e9)
        return _outside == OutsideMode::Transparent
            ? Pixel {}
            : pixel(fx < 0 ? INT32_MIN / 2 : INT32_MAX / 2, fy < 0 ? INT32_MIN / 2 : INT32_MAX / 2);
    // For x = 3.75, fx is 3.25, so pixel 3 weighs 0.75 and pixel 4 weighs 0.25.
    const auto tx = static_cast<float>(fx - x0), ty = static_cast<float>(fy - y0);
    const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    const Pixel p00 = pixel(ix, iy), p10 = pixel(ix + 1, iy);
    const Pixel p01 = pixel(ix, iy + 1), p11 = pixel(ix + 1, iy + 1);
    if (tx == 0 && ty == 0)
        return p00;
    return (p00 * (1 - tx) + p10 * tx) * (1 - ty) + (p01 * (1 - tx) + p11 * tx) * ty;
}

QRect alignedRect(const QRectF& rect)
{
    if (rect.isEmpty())
        return {};
    // Sides within 2^29 of zero keep the width at 2^30 or less, which fits an int.
    constexpr double limit = 1 << 29;
    const double left = std::clamp(std::floor(rect.left()), -limit, limit);
    // QRectF's top is its smallest y, which is the bottom here. A span from -0.5 to 2.2 becomes -1
    // to 3.
    const double bottom = std::clamp(std::floor(rect.top()), -limit, limit);
    const double right = std::clamp(std::ceil(rect.right()), -limit, limit);
    const double top = std::clamp(std::ceil(rect.bottom()), -limit, limit);
    // A rectangle wholly beyond the limit collapses to zero size and counts as empty.
    if (right <= left || top <= bottom)
        return {};
    return QRect(static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
        static_cast<int>(top - bottom));
}

} // namespace platform
