// Pictures, colours, crops, transforms, clamps and compositions.
#include "platform/imaging/BasicNodes.h"

#include "platform/imaging/Parallel.h"

#include <QRgba64>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Pictures of more than 8 bits a component keep 16; the rest are read as 8-bit premultiplied
// ARGB. Qt converts in place of nothing when the picture already is in that form.
QImage workingImage(const QImage& image)
{
    // Both results hold premultiplied components, so render() has just two memory layouts to read.
    if (image.depth() > 32)
        return image.convertToFormat(QImage::Format_RGBA64_Premultiplied);
    // RGB32 has the same 32-bit layout as ARGB32, so it can stay as it is and skip a conversion.
    if (image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

ImageSourceNode::ImageSourceNode(const QImage& image)
    : _image(workingImage(image))
{
}

QRectF ImageSourceNode::extent() const
{
    return QRectF(0, 0, _image.width(), _image.height());
}

void ImageSourceNode::render(PixelBuffer& out) const
{
    // Pixels of out beyond the picture are not written and keep what the buffer already holds.
    const QRect area = out.rect() & QRect(0, 0, _image.width(), _image.height());
    if (area.isEmpty())
        return;
    const bool deep = _image.format() == QImage::Format_RGBA64_Premultiplied;
    parallelRows(area.y(), area.height(), [&](int y) {
        // QImage stores its top row first while y grows upwards here, so rows are read in reverse:
        // in a picture 100 high, y = 0 reads row 99. constScanLine() does not detach the shared
        // image, which matters with rows running in parallel.
        const uchar* line = _image.constScanLine(_image.height() - 1 - y);
        Pixel* target = &out.at(area.x(), y);
        if (deep) {
            const auto* source = reinterpret_cast<const QRgba64*>(line);
            for (int x = area.x(); x < area.x() + area.width(); ++x, ++target) {
                const QRgba64 p = source[x];
                *target = { p.red() / 65535.f, p.green() / 65535.f, p.blue() / 65535.f, p.alpha() / 65535.f };
            }
            // Leaves the lambda for this row; the other rows still run.
            return;
        }
        const auto* source = reinterpret_cast<const QRgb*>(line);
        for (int x = area.x(); x < area.x() + area.width(); ++x, ++target) {
            const QRgb p = source[x];
            // Format_RGB32 carries 0xFF in its unused byte.
            *target = { qRed(p) / 255.f, qGreen(p) / 255.f, qBlue(p) / 255.f, qAlpha(p) / 255.f };
        }
    });
}

ConstantColorNode::ConstantColorNode(const FilterColor& color)
{
    // Alpha is limited to 0..1 and then multiplied into the components, as pixels are
    // premultiplied: red 1 at alpha 0.5 is stored as 0.5. The components themselves are not
    // limited.
    const auto a = static_cast<float>(std::clamp(color.alpha, 0.0, 1.0));
    _pixel = { static_cast<float>(color.red) * a, static_cast<float>(color.green) * a,
        static_cast<float>(color.blue) * a, a };
}

void ConstantColorNode::render(PixelBuffer& out) const
{
    for (int y = out.rect().y(); y < out.rect().y() + out.rect().height(); ++y)
        std::fill(out.row(y), out.row(y) + out.rect().width(), _pixel);
}

// _extent reads the member _input, since the parameter has been moved from by then. This relies on
// _input being declared before _extent.
CropNode::CropNode(FilterImage input, const QRectF& rect)
    : _input(std::move(input))
    , _extent(_input.extent() & rect)
{
}

void CropNode::render(PixelBuffer& out) const
{
    // Asks the input for no more than the part of the crop that this buffer covers.
    const PixelBuffer source = renderInput(_input, _extent & QRectF(out.rect()));
    const QRectF extent = _extent;
    // A pixel is copied whole or left alone, so a fractional crop edge gives no partial coverage:
    // with a left edge at 0.4 column 0 is kept, at 0.6 it is dropped.
    for (int y = out.rect().y(); y < out.rect().y() + out.rect().height(); ++y) {
        for (int x = out.rect().x(); x < out.rect().x() + out.rect().width(); ++x) {
            // A pixel counts as inside when its centre is.
            if (extent.contains(x + 0.5, y + 0.5))
                out.at(x, y) = source.pixel(x, y);
        }
    }
}

QRectF mappedRect(const AffineTransform& transform, const QRectF& rect)
{
    if (FilterImage::isInfiniteRect(rect))
        return FilterImage::infiniteRect();
    const QPointF corners[] = { rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight() };
    // Starting from inverted infinities lets the first corner set all four bounds. A quarter turn
    // taking (x, y) to (-y, x) maps a 4 x 2 rectangle at the origin to x -2..0 and y 0..4.
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const QPointF& corner : corners) {
        const QPointF p = transform.transformPoint(corner);
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        bottom = std::min(bottom, p.y());
        top = std::max(top, p.y());
    }
    // The smallest y goes in as QRectF's top, because y grows upwards.
    return QRectF(left, bottom, right - left, top - bottom);
}

TransformNode::TransformNode(FilterImage input, const AffineTransform& transform)
    : _input(std::move(input))
    , _transform(transform)
    , _inverse(transform)
{
    // A transform without an inverse gets a default one as a placeholder; extent() and render()
    // test _transform before going further.
    if (!_inverse.invert())
        _inverse = AffineTransform();
}

QRectF TransformNode::extent() const
{
    if (!_transform.isInvertible())
        return {};
    return mappedRect(_transform, _input.extent());
}

void TransformNode::render(PixelBuffer& out) const
{
    if (!_transform.isInvertible())
        return;
    // Works backwards from the output to find the input area it draws on, with a margin of one
    // pixel around the outermost sample points.
    const QRectF needed = mappedRect(_inverse, QRectF(out.rect())).adjusted(-1, -1, 1, 1);
    const PixelBuffer source = renderInput(_input, needed);
    const QRect rect = out.rect();
    parallelRows(rect.y(), rect.height(), [&](int y) {
        for (int x = rect.x(); x < rect.x() + rect.width(); ++x) {
            // Going from output to input gives each output pixel a value, even when enlarging. At
            // a scale of 2 the pixel at x = 5 has its centre at 5.5 and samples the input at 2.75.
            const QPointF p = _inverse.transformPoint(QPointF(x + 0.5, y + 0.5));
            out.at(x, y) = source.sample(p.x(), p.y());
        }
    });
}

ClampNode::ClampNode(FilterImage input)
    : _input(std::move(input))
{
}

void ClampNode::render(PixelBuffer& out) const
{
    const QRect box = alignedRect(_input.extent());
    // std::clamp below needs its low bound no greater than its high one, which an empty box would
    // break.
    if (box.isEmpty())
        return;
    const QRect rect = out.rect();
    // The first and last pixels of out, each moved to the nearest pixel of the box, span the input
    // needed. With a box of x 0..99, an output of -20..29 needs 0..29, and one of 150..159 needs
    // column 99 alone.
    const QRect needed(std::clamp(rect.x(), box.x(), box.x() + box.width() - 1),
        std::clamp(rect.y(), box.y(), box.y() + box.height() - 1), 1, 1);
    const QRect far(std::clamp(rect.x() + rect.width() - 1, box.x(), box.x() + box.width() - 1),
        std::clamp(rect.y() + rect.height() - 1, box.y(), box.y() + box.height() - 1), 1, 1);
    // Where out reaches past the box, the rendered area ends at the box's own edge, so clamping to
    // the buffer's edge repeats the picture's edge pixels.
    const PixelBuffer clamped = _input.renderPixels(needed | far, OutsideMode::ClampToEdge);
    for (int y = rect.y(); y < rect.y() + rect.height(); ++y)
        for (int x = rect.x(); x < rect.x() + rect.width(); ++x)
            out.at(x, y) = clamped.pixel(x, y);
}

CompositeNode::CompositeNode(FilterImage image, FilterImage background, Composition composition)
    : _image(std::move(image))
    , _background(std::move(background))
    , _composition(composition)
{
}

QRectF CompositeNode::extent() const
{
    // Atop leaves the background's alpha unchanged, so nothing shows where the background is
    // absent. Source-over can show either picture, hence the union below.
    if (_composition == Composition::SourceAtop)
        return _background.extent();
    return _image.extent() | _background.extent();
}

void CompositeNode::render(PixelBuffer& out) const
{
    const QRectF region(out.rect());
    const PixelBuffer image = renderInput(_image, region);
    const PixelBuffer background = renderInput(_background, region);
    const QRect rect = out.rect();
    const bool atop = _composition == Composition::SourceAtop;
    parallelRows(rect.y(), rect.height(), [&](int y) {
        for (int x = rect.x(); x < rect.x() + rect.width(); ++x) {
            const Pixel s = image.pixel(x, y), d = background.pixel(x, y);
            // Both formulas expect premultiplied pixels. An opaque s on a d of alpha 0.4 gives
            // alpha 1 with source-over, but 1 * 0.4 + 0.4 * 0 = 0.4 atop.
            out.at(x, y) = atop ? s * d.a + d * (1 - s.a) : s + d * (1 - s.a);
        }
    });
}

} // namespace platform
