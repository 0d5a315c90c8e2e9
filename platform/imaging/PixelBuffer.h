// A rectangle of premultiplied RGBA float pixels in image coordinates (y up),
// and what reading outside it gives: transparency or the nearest edge pixel.
#pragma once

#include <QRect>
#include <QRectF>

#include <memory>

namespace platform {

struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;

    Pixel operator+(const Pixel& o) const { return { r + o.r, g + o.g, b + o.b, a + o.a }; }
    Pixel operator*(float k) const { return { r * k, g * k, b * k, a * k }; }
    Pixel& operator+=(const Pixel& o)
    {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
};

// The Rec. 709 luma of a pixel's premultiplied colour.
inline float luma(const Pixel& p)
{
    return 0.2125f * p.r + 0.7154f * p.g + 0.0721f * p.b;
}

enum class OutsideMode { Transparent, ClampToEdge };

// Frees pixel memory: mapped memory of that many bytes, or the heap's when 0.
struct PixelMemoryFree {
    size_t mappedBytes = 0;
    void operator()(Pixel* pixels) const;
};

class PixelBuffer {
public:
    PixelBuffer() = default;
    // Transparent pixels covering rect (an empty rectangle holds none).
    explicit PixelBuffer(const QRect& rect, OutsideMode outside = OutsideMode::Transparent);
    PixelBuffer(PixelBuffer&&) = default;
    PixelBuffer& operator=(PixelBuffer&&) = default;

    const QRect& rect() const { return _rect; }
    OutsideMode outsideMode() const { return _outside; }
    bool isEmpty() const { return _rect.isEmpty(); }

    // Row y (image coordinates) from the rectangle's left edge; y must lie inside.
    Pixel* row(int y) { return _pixels.get() + static_cast<size_t>(y - _rect.y()) * _rect.width(); }
    const Pixel* row(int y) const
    {
        return _pixels.get() + static_cast<size_t>(y - _rect.y()) * _rect.width();
    }
    Pixel& at(int x, int y) { return row(y)[x - _rect.x()]; }

    // Any pixel: inside, or by the outside mode.
    Pixel pixel(int x, int y) const;
    // Bilinear sample at a point (pixel centres lie at half coordinates).
    Pixel sample(double x, double y) const;

private:
    QRect _rect;
    OutsideMode _outside = OutsideMode::Transparent;
    std::unique_ptr<Pixel[], PixelMemoryFree> _pixels;
};

// The smallest whole-pixel rectangle holding rect, limited to what an int can address.
QRect alignedRect(const QRectF& rect);

} // namespace platform
