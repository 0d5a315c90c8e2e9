// RBGraphic picture fill: the processed picture's cache and the fill picture
// laid into the outline at natural size, tiled, or placed by the crop frame.
#include "labelora/model/RBGraphic.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBOutlineSupport.h"
#include "labelora/model/RBPictureData.h"

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateGuard.h"

#include <QPainter>

#include <cmath>

using platform::GraphicsContext;

namespace {

// The composed picture of a crop stays within the pictures the suite reads.
constexpr double MaximumFillPixels = 100e6;
// The most tiles of a vector picture drawn as vectors.
constexpr double MaximumVectorTiles = 1024;

bool hasArea(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0;
}

QRectF roundedUnlessTurned(const QRectF& r, bool turned)
{
    return turned ? r : RBGraphic::roundRectToIntegerBoundaries(r);
}

} // namespace

void RBGraphic::resetCropUnlessValid(const QSizeF& pictureSize)
{
    if (hasArea(_origCropImageBounds) && hasArea(_origCropGraphicBounds))
        return;
    const QRectF whole(QPointF(), pictureSize);
    _origCropImageBounds = whole;
    _origCropGraphicBounds = whole;
}

QSizeF RBGraphic::croppedImageSizeForZoomFactor(double zoom) const
{
    if (!hasArea(_origCropImageBounds) || !hasArea(_origCropGraphicBounds))
        return _bounds.size() * zoom;
    return QSizeF(_bounds.width() / _origCropGraphicBounds.width() * _origCropImageBounds.width() * zoom,
        _bounds.height() / _origCropGraphicBounds.height() * _origCropImageBounds.height() * zoom);
}

void RBGraphic::recacheImage(bool aboutToPrint)
{
    // 1. Without a picture nothing is cached.
    if (_image.isNull()) {
        clearCachedImage();
        return;
    }
    // 2. A valid cache stays.
    if (!_cachedImage.isNull())
        return;
    // 3. Nothing to show in an empty frame.
    if (rotatedBounds().isEmpty())
        return;
    // 4. No crop yet: the whole picture on the whole graphic.
    resetCropUnlessValid(_image.size());
    // 5. The size the whole picture shows at.
    const double z = _zoomFactor;
    const QSizeF finalSize = _fillImageScaling != 0 && _fillImageScaling != 1
        ? croppedImageSizeForZoomFactor(z)
        : QSizeF(_image.size()) * z;
    // 6. Adjustments, effects and scaling.
    applyEffectsToImage(_image, isImageCrop(), finalSize, aboutToPrint);
}

void RBGraphic::downsampleFillImage(bool resample)
{
    // 1.-2. Only a bitmap fill picture from a file, shown at a size.
    if (!_downsampleFillImage || _imageFilePath.isEmpty() || (_picture && pictureOfType(0) == _picture))
        return;
    const QSizeF d
        = isImageCrop() && _origCropImageBounds.width() > 0 ? _origCropImageBounds.size() : _bounds.size();
    if (!(d.width() > 1 && d.height() > 1))
        return;
    // 3. The full picture read again.
    bool read = false;
    if (resample || _downSampledImageBoundsWereChanged) {
        const QImage full = rbpictures::pictureFromFile(_imageFilePath);
        if (!full.isNull()) {
            _image = full;
            read = true;
        }
        _downSampledImageWasResampled = true;
        _downSampledImageBoundsWereChanged = false;
    }
    // 4.-5. The copy at the current resolution.
    const QImage smaller = RBDocument::downsampleImage(_image, d);
    clearCachedImage();
    if (!smaller.isNull() && smaller.cacheKey() != _image.cacheKey()) {
        _image = smaller;
        _imageWasDownsampled = true;
    } else if (!read) {
        return;
    }
    // 6. The new picture does not carry the object mask.
    if (!_objectMask.isNull())
        applyMask(_objectMask, true);
}

QImage RBGraphic::transformedImage(bool aboutToPrint)
{
    recacheImage(aboutToPrint);
    return _cachedImage;
}

void RBGraphic::layFillPicture(GraphicsContext& context, const QRectF& b, const QRectF& r, double w, double h,
    double z, const std::function<void(const QRectF&)>& place)
{
    const bool turned = _rotationDegrees != 0 || _groupRotationDegrees != 0;
    platform::GraphicsStateGuard clip(&context);
    if (const std::optional<platform::BezierPath> outline = bezierPath())
        context.clipToPath(*outline);
    const QPointF offset = _perspectiveDrawingOffset / z;

    if (_fillImageScaling == 1) {
        // 6. Tiles overlapping by one pixel; a picture of one pixel tiles without overlap.
        GraphicsContext* flipped
            = applyTransformForBounds(b, _fillImageFlippedVertically, _fillImageFlippedHorizontally, 0);
        const double stepW = w > 1 ? w - 1 : w, stepH = h > 1 ? h - 1 : h;
        const double sx = stepW / z, sy = stepH / z;
        const int rows = static_cast<int>(z * r.height() / stepH + 1);
        const int columns = static_cast<int>(z * r.width() / stepW + 1);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                const QRectF tile(j * sx + offset.x(), r.y() + i * sy + offset.y(), w / z, h / z);
                place(roundedUnlessTurned(tile, turned));
            }
        }
        if (flipped)
            flipped->restoreGraphicsState();
    } else if (_fillImageScaling == 0) {
        // 7. Natural size, centred, turned and mirrored by the picture's own settings.
        QRectF natural(0, 0, w / z, h / z);
        natural.moveCenter(r.center());
        GraphicsContext* moved
            = applyTransformForBounds(natural, _origShapeFlippedVertically != _fillImageFlippedVertically,
                _fillImageFlippedHorizontally != _origShapeFlippedHorizontally,
                _fillImageRotation - _origShapeRotation);
        place(roundedUnlessTurned(natural.translated(offset), turned));
        if (moved)
            moved->restoreGraphicsState();
    } else {
        // 8. Placed by the crop frame, which scales with the graphic.
        const QRectF& icb = _origCropImageBounds;
        const QRectF& gcb = _origCropGraphicBounds;
        const double kx = b.width() / gcb.width(), ky = b.height() / gcb.height();
        QRectF p(-(gcb.x() - icb.x()) * kx, -(gcb.y() - icb.y()) * ky, icb.width() * kx, icb.height() * ky);
        const double total = _rotationDegrees + _groupRotationDegrees;
        GraphicsContext* shape = applyTransformForBounds(b, _flippedVertically, _flippedHorizontally, -total);
        if (_origShapeRotation != total) {
            const platform::AffineTransform turn
                = rboutline::turnAbout(p.center(), total - _origShapeRotation);
            const QPointF c = b.center();
            p.translate(c - turn.transformPoint(c));
        }
        GraphicsContext* own = applyTransformForBounds(p, _fillImageFlippedVertically,
            _fillImageFlippedHorizontally, total + _fillImageRotation - _origShapeRotation);
        place(roundedUnlessTurned(p, turned));
        if (own)
            own->restoreGraphicsState();
        if (shape)
            shape->restoreGraphicsState();
    }
}

bool RBGraphic::drawsFillPictureAsVectors() const
{
    const platform::ImageRef picture = pictureOfType(0);
    if (!picture || !picture->isVector() || hasAdjustments() || !_effects.isEmpty())
        return false;
    // Each tile would repeat the whole vector picture in the output; many go as one bitmap.
    if (_fillImageScaling == 1) {
        const double columns = _bounds.width() / std::max(1, _image.width() - 1) + 1;
        const double rows = _bounds.height() / std::max(1, _image.height() - 1) + 1;
        return columns * rows <= MaximumVectorTiles;
    }
    return true;
}

void RBGraphic::drawFillPictureAsVectors(const QRectF& frame)
{
    GraphicsContext* context = GraphicsContext::current();
    const platform::ImageRef picture = pictureOfType(0);
    if (!context || !picture || _image.isNull() || frame.isEmpty())
        return;
    // Laid out as fillImage composes it, at origin, and mapped onto the frame.
    const QRectF b0 = _bounds;
    const bool turned = _rotationDegrees != 0 || _groupRotationDegrees != 0;
    resetCropUnlessValid(_image.size());
    setBoundsNoOtherChanges(QRectF(QPointF(), b0.size()));
    const QRectF b = roundedUnlessTurned(QRectF(QPointF(), b0.size()), turned);
    const QImage q = transformedImage(false);
    const QSizeF size = _cachedImageSize.isEmpty() ? QSizeF(q.size()) : _cachedImageSize;
    const double z = size.width() / _image.width();
    const QRectF r = roundedUnlessTurned(rotatedBounds(), turned);
    const double t = _fillImageTransparency == 0 ? 0.01 : _fillImageTransparency;
    if (!b.isEmpty() && z > 0 && size.height() > 0) {
        platform::GraphicsStateGuard guard(context);
        platform::AffineTransform onFrame;
        onFrame.translateXBy(frame.x(), frame.y());
        onFrame.scaleXBy(frame.width() / b.width(), frame.height() / b.height());
        context->concatTransform(onFrame);
        layFillPicture(*context, b, r, size.width(), size.height(), z,
            [&](const QRectF& place) { picture->drawInRect(*context->painter(), place, {}, t, false); });
    }
    setBoundsNoOtherChanges(b0);
}

QImage RBGraphic::fillImage()
{
    if (_image.isNull())
        return {};
    const QRectF b0 = _bounds;
    const bool turned = _rotationDegrees != 0 || _groupRotationDegrees != 0;
    resetCropUnlessValid(_image.size());

    // A crop whose effects ran on the composed picture: that result stands until a change clears it.
    if (_fillImageScaling == 2 && !_cachedImage.isNull() && !_cachedCIImage.isNull())
        return cachedCIBitmap();

    // 1-2. The frame at origin; in crop mode at the picture's own resolution.
    QRectF b(QPointF(), b0.size());
    if (_fillImageScaling == 2) {
        _skipImageEffects = true;
        const double r = dpiOfImage(_image, croppedImageSizeForZoomFactor(1));
        double f = std::floor(std::max(r, 72.0)) / 72;
        const double pixels = b.width() * f * b.height() * f;
        if (pixels > MaximumFillPixels)
            f *= std::sqrt(MaximumFillPixels / pixels);
        b.setSize(b.size() * f);
    }

    // 3. The graphic laid at origin while it is composed.
    setBoundsNoOtherChanges(b);
    b = roundedUnlessTurned(b, turned);

    // 4. The processed picture and the frame it is laid into.
    QImage q = transformedImage(false);
    const QSizeF processedSize = _cachedImageSize.isEmpty() ? QSizeF(q.size()) : _cachedImageSize;
    if (const QImage qc = _fillImageScaling == 2 ? QImage() : cachedCIBitmap(); !qc.isNull())
        q = qc;
    _skipImageEffects = false;
    if (q.isNull() || b.isEmpty() || !(b.width() * b.height() <= MaximumFillPixels)) {
        setBoundsNoOtherChanges(b0);
        return {};
    }
    const bool processed = !_cachedCIImage.isNull();
    const double w = processed ? q.width() : processedSize.width();
    const double h = processed ? q.height() : processedSize.height();
    // The scale the processed picture was made at, which is the zoom once it is scaled.
    const double z = w / _image.width();
    const QRectF r = roundedUnlessTurned(rotatedBounds(), turned);
    const double t = _fillImageTransparency == 0 ? 0.01 : _fillImageTransparency;

    // 5. The picture composed in an image of the frame's size.
    QImage out(std::max(1, int(std::ceil(b.width()))), std::max(1, int(std::ceil(b.height()))),
        QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) {
        setBoundsNoOtherChanges(b0);
        return {};
    }
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    {
        GraphicsContext context(painter, GraphicsContext::Destination::Output);
        layFillPicture(context, b, r, w, h, z, [&](const QRectF& place) {
            context.drawImage(q, place, {}, platform::CompositingOperation::SourceOver, t);
        });
    }
    painter.end();

    // 9. In crop mode the effects run on the composed picture.
    if (_fillImageScaling == 2 && (hasAdjustments() || !_effects.isEmpty())) {
        const QImage kept = _cachedImage;
        const QSizeF keptSize = _cachedImageSize;
        applyEffectsToImage(out, false, out.size(), false);
        _cachedImage = kept;
        _cachedImageSize = keptSize;
        if (const QImage processedOut = cachedCIBitmap(); !processedOut.isNull())
            out = processedOut;
    }

    // 10. The graphic back in place.
    setBoundsNoOtherChanges(b0);
    return out;
}
