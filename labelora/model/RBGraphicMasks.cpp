// RBGraphic pictures and masks: replacing a picture with its undo, the object
// and external masks multiplied into the fill picture, the shape mask, and
// the colour mask drawn over the fill.
#include "labelora/model/RBGraphic.h"

#include "labelora/model/RBMaskBitmaps.h"

#include <QFileInfo>
#include <QPainter>

#include <cmath>

using platform::FilterImage;

namespace {

// Sizes are rounded up and kept at 1 or more, so 10.2 becomes 11 and an empty or negative size
// still gives a 1 pixel image. The result is null when the image cannot be allocated, which
// callers have to check.
QImage transparentImage(double width, double height)
{
    QImage image(std::max(1, static_cast<int>(std::ceil(width))),
        std::max(1, static_cast<int>(std::ceil(height))), QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

// Compares identity, not pixels: copies sharing the same data match, while an equal picture loaded
// a second time counts as different. Two null images match.
bool samePicture(const QImage& a, const QImage& b)
{
    return a.isNull() ? b.isNull() : !b.isNull() && a.cacheKey() == b.cacheKey();
}

} // namespace

void RBGraphic::setImage(const QImage& image, int type)
{
    // 1.-2.
    clearCachedImage();
    // The cache is dropped and the change reported before the checks below, so this happens even
    // when the same picture is set again.
    didChange();
    const QImage old = imageOfType(type);
    if (type < 0 || type > 2 || samePicture(old, image))
        return;
    // 4.-5. The fill picture's undo brings back its vector data too.
    if (shouldUndoImageChanges()) {
        // Recorded before the field is overwritten. The inverse calls the setter again, which
        // records its own inverse in turn.
        if (type == 0)
            registerUndo([old = pictureOfType(0)](RBGraphic& g) { g.setPicture(old, 0); });
        else
            registerUndo([old, type](RBGraphic& g) { g.setImage(old, type); });
    }
    switch (type) {
    case 0:
        _image = image;
        _picture = nullptr;
        break;
    case 1:
        _objectMask = image;
        // 6. Multiplied into the fill picture itself.
        if (!image.isNull())
            applyMask(image, true);
        break;
    default:
        _externalMask = image;
        // 7. Multiplied into a copy of the unmasked picture.
        restoreOriginalImage();
        // The order matters: the unmasked picture is restored first, so a new external mask
        // replaces the previous one instead of being multiplied on top of it. A null mask stops
        // after the restore and so removes the masking.
        if (!image.isNull()) {
            saveOriginalImage();
            applyMask(image, false);
            clearCachedImage();
        }
        break;
    }
}

// setImage has to run first, because storing a new fill picture clears _picture. The vector data
// is attached afterwards, and only if the fill picture really is this raster. The key records
// which raster the vector data belongs to, since applyMask may later replace _image.
void RBGraphic::setPicture(const platform::ImageRef& picture, int type)
{
    const QImage raster = picture ? picture->bitmap() : QImage();
    setImage(raster, type);
    if (type == 0 && picture && picture->isVector() && samePicture(_image, raster)) {
        _picture = picture;
        _pictureRasterKey = raster.cacheKey();
    }
}

void RBGraphic::locateMaskForFile(const QString& path)
{
    // The mask is looked for in a Masks folder beside the picture's own folder. For
    // /art/Fills/leaf.v2.tif that is /art/Masks/leaf.v2.png, as completeBaseName cuts off the last
    // suffix only.
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.absolutePath()).absolutePath();
    const QString mask
        = folder + QStringLiteral("/Masks/") + file.completeBaseName() + QStringLiteral(".png");
    if (!QFileInfo(mask).isFile())
        return;
    // Loaded like any object mask from a file, undoably, and applied.
    setImageFilePath(mask, true, false, 1);
}

// Replaces _image with the product and records no undo; that is left to the callers. The caller
// also decides whether the unmasked picture is kept, by calling saveOriginalImage first.
void RBGraphic::applyMask(const QImage& mask, bool isObjectMask)
{
    // 1. Without a fill picture there is nothing to mask.
    if (_image.isNull() || mask.isNull())
        return;
    const int width = _image.width(), height = _image.height();
    QImage k = mask;
    // 2. An external mask on a picture inside a shape covers what the shape shows.
    const QRectF& icb = _origCropImageBounds;
    const QRectF& gcb = _origCropGraphicBounds;
    if (isImageCrop() && !isObjectMask && icb.width() > 0 && icb.height() > 0) {
        // kx and ky are picture pixels per unit of the crop bounds. With a picture 200 wide shown
        // 100 wide, kx is 2, so a shape starting 20 to the right and 50 wide receives the mask at
        // pixel 40 with a width of 100.
        const double kx = width / icb.width(), ky = height / icb.height();
        const double w = gcb.width() * kx, h = gcb.height() * ky;
        const double y1 = (gcb.y() - icb.y()) * ky;
        // The integer division rounds an odd height down to an even one. The top edge used below
        // therefore works out as y1 for even heights and y1 + 1 for odd ones.
        const double yUp = 2 * (height / 2) - y1 - h;
        QImage fitted(width, height, QImage::Format_ARGB32_Premultiplied);
        if (fitted.isNull())
            return;
        fitted.fill(Qt::transparent);
        QPainter painter(&fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF((gcb.x() - icb.x()) * kx, height - yUp - h, w, h), mask);
        painter.end();
        k = fitted;
    }
    // 3.-6. Multiplied in; the result is the picture's only form.
    const QImage masked = rbmasks::maskedPicture(_image, k);
    // If the product cannot be made, the picture stays as it was and no change is reported.
    if (masked.isNull())
        return;
    _image = masked;
    clearCachedImage();
    didChange();
}

void RBGraphic::saveOriginalImage()
{
    // Only the first call stores anything, so a picture that is already masked cannot overwrite
    // the saved original. restoreOriginalImage empties the field, which lets the next call save
    // again.
    if (_origImage.isNull())
        _origImage = _image;
}

void RBGraphic::restoreOriginalImage()
{
    if (_origImage.isNull())
        return;
    _image = _origImage;
    _origImage = QImage();
    clearCachedImage();
}

void RBGraphic::setMaskImage(const QImage& mask)
{
    // Every call is recorded, also one with the same mask. The cached image is left alone and
    // didChange is not called here.
    registerUndo([old = _maskImage](RBGraphic& g) { g.setMaskImage(old); });
    _maskImage = mask;
}

// The colour mask.

void RBGraphic::colorMaskType(
    qint64* type, qint64* size, qint64* softness, qint64* opacity, qint64* offset, qint64* angle) const
{
    // Callers pass null for the values they do not need.
    for (auto [out, field] :
        { std::pair { type, _colorMaskType }, { size, _colorMaskSize }, { softness, _colorMaskSoftness },
            { opacity, _colorMaskOpacity }, { offset, _colorMaskOffset }, { angle, _colorMaskAngle } }) {
        if (out)
            *out = field;
    }
}

void RBGraphic::setColorMaskType(
    qint64 type, qint64 size, qint64 softness, qint64 opacity, qint64 offset, qint64 angle)
{
    // 1. Nothing given that differs.
    const std::pair<qint64*, qint64> values[]
        = { { &_colorMaskType, type }, { &_colorMaskSize, size }, { &_colorMaskSoftness, softness },
              { &_colorMaskOpacity, opacity }, { &_colorMaskOffset, offset }, { &_colorMaskAngle, angle } };
    // A value of -1 means leave this one as it is, so a call with nothing but -1 and current
    // values records no undo.
    if (std::all_of(std::begin(values), std::end(values),
            [](const auto& v) { return v.second == -1 || v.second == *v.first; }))
        return;
    // 2.
    registerUndo([t = _colorMaskType, s = _colorMaskSize, f = _colorMaskSoftness, o = _colorMaskOpacity,
                     d = _colorMaskOffset,
                     a = _colorMaskAngle](RBGraphic& g) { g.setColorMaskType(t, s, f, o, d, a); });
    // 3.-4. A first colour mask starts from the defaults.
    _colorMaskImage = QImage();
    if (type != 0) {
        // Softness counts as well as type, because switching the mask off leaves the other values
        // in place: a mask switched on again normally keeps its earlier settings. The offset has
        // no default here.
        if (_colorMaskType == 0 && _colorMaskSoftness == 0) {
            _colorMaskSize = 90;
            _colorMaskSoftness = 7;
            _colorMaskAngle = 90;
            _colorMaskOpacity = 100;
        }
        if (type != -1)
            _colorMaskType = type;
    } else {
        _colorMaskType = 0;
    }
    // 5. Given values win over the defaults.
    for (std::size_t i = 1; i < std::size(values); ++i) {
        // Entry 0, the type, has been stored above. On a graphic still without a mask, type 1 with
        // softness 3 and -1 for the rest ends with softness 3, size 90, angle 90 and opacity 100.
        if (values[i].second != -1)
            *values[i].first = values[i].second;
    }
    // 6.
    didChange();
}

namespace {

// The fill colour's components as bytes.
std::array<int, 3> colorBytes(const platform::ColorRef& color)
{
    if (!color)
        return { 0, 0, 0 };
    // The product is cut off, not rounded, so 0.5 becomes 127.
    const auto byte = [](double c) { return static_cast<int>(std::clamp(c, 0.0, 1.0) * 255); };
    return { byte(color->redComponent()), byte(color->greenComponent()), byte(color->blueComponent()) };
}

} // namespace

// Builds the mask once and keeps it in _colorMaskImage; setColorMaskType empties that field to
// have it built again. The steps are an outline filled white, moved, blurred, laid over black,
// inverted for type 2 and then coloured.
void RBGraphic::createColorMask()
{
    if (_colorMaskType == 0 || !_colorMaskImage.isNull())
        return;
    // 1.
    const double w = _bounds.width(), h = _bounds.height();
    const double phi = static_cast<double>(_colorMaskAngle) / 360 * 3.14159 * 2;
    // The size is a percentage, but the same amount comes off both sides: 200 by 100 at size 90
    // gives a delta of 10 and an inner outline of 190 by 90. Above 100 delta turns negative and
    // the outline grows, which is why the picture below takes the larger of both sizes.
    const double delta = std::min(w, h) * (1 - static_cast<double>(_colorMaskSize) / 100);
    // 2. The outline at the inner size.
    const double wi = w - delta, hi = h - delta;
    const QRectF b0 = _bounds;
    // bezierPath works from _bounds, so the inner size is set for that one call and the real
    // bounds are put back straight after it.
    setBoundsNoOtherChanges(QRectF(0, 0, wi, hi));
    const std::optional<platform::BezierPath> inner = bezierPath();
    setBoundsNoOtherChanges(b0);
    // 3. Filled white, at the bottom left of a picture with y up.
    QImage picture = transparentImage(std::max(wi, w), std::max(hi, h));
    if (picture.isNull())
        return;
    if (inner && wi > 0 && hi > 0) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // QPainter counts y downwards, so the outline is pushed to the lower edge: 10 down for a
        // height of 90 in a picture of 100.
        painter.translate(0, picture.height() - hi);
        painter.fillPath(inner->toQPainterPath(), Qt::white);
    }
    // 4. Centred, moved by half the offset along the angle, softened, over black.
    const double offset = static_cast<double>(_colorMaskOffset);
    platform::AffineTransform move;
    // Half of delta centres the outline. With delta 10, offset 8 and angle 90 the move is about 5
    // across and 9 up, which is 4 above the centre.
    move.translateXBy(delta / 2 - std::cos(phi) * offset / 2, delta / 2 + std::sin(phi) * offset / 2);
    FilterImage k = FilterImage::imageWithImage(picture).imageByApplyingTransform(move);
    if (_colorMaskSoftness != 0) {
        platform::Filter blur(QStringLiteral("CIGaussianBlur"));
        blur.setValue(QStringLiteral("inputImage"), QVariant::fromValue(k));
        blur.setValue(QStringLiteral("inputRadius"), static_cast<double>(_colorMaskSoftness) * 0.5);
        k = blur.outputImage();
    }
    // Black has to lie underneath before the inversion, so that the surroundings become white for
    // type 2 instead of staying transparent.
    k = k.imageByCompositingOverImage(FilterImage::imageWithColor({ 0, 0, 0, 1 }));
    if (_colorMaskType == 2) {
        platform::Filter invert(QStringLiteral("CIColorInvert"));
        invert.setValue(QStringLiteral("inputImage"), QVariant::fromValue(k));
        k = invert.outputImage();
    }
    // 5.-6. Ten points beyond every edge, coloured with the fill colour.
    const QImage grey
        = k.render(QRect(-10, -10, static_cast<int>(std::ceil(w + 20)), static_cast<int>(std::ceil(h + 20))));
    const std::array<int, 3> c = colorBytes(_fillColor);
    _colorMaskImage = rbmasks::coloredMask(grey, c[0], c[1], c[2]);
}

QImage RBGraphic::colorMaskImage()
{
    // 1.
    createColorMask();
    if (_colorMaskImage.isNull())
        return {};
    // 2. Laid out at origin.
    const QRectF b0 = _bounds;
    // An upright graphic is aligned to whole pixels to keep its edges sharp; a turned one keeps
    // its exact size.
    const bool turned = _rotationDegrees != 0 || _groupRotationDegrees != 0;
    QRectF r(0, 0, b0.width(), b0.height());
    if (!turned)
        r = roundRectToIntegerBoundaries(r);
    // Moves the graphic to the origin so that bezierPath matches the new image. The mask was
    // created before this, as it is measured from the real bounds, and b0 must be restored on
    // every way out.
    setBoundsNoOtherChanges(r);
    // 3. Clipped to the outline at the mask's opacity, faint at opacity 0.
    QImage out = transparentImage(r.width(), r.height());
    if (!out.isNull()) {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (const std::optional<platform::BezierPath> outline = bezierPath())
            painter.setClipPath(outline->toQPainterPath());
        const double alpha = _graphicAlpha == 0 ? 0.01 : _graphicAlpha;
        // Both factors multiply: a graphic alpha of 0.5 with a mask opacity of 80 paints at 0.4.
        painter.setOpacity(alpha * static_cast<double>(_colorMaskOpacity) / 100);
        // The margin of 10 matches the one rendered in createColorMask; changing only one of them
        // would shift and scale the mask.
        QRectF target(-10, -10, r.width() + 20, r.height() + 20);
        if (!turned)
            target = roundRectToIntegerBoundaries(target);
        painter.drawImage(target, _colorMaskImage);
    }
    // 4.
    setBoundsNoOtherChanges(b0);
    return out;
}

void RBGraphic::updateColorMask()
{
    // Needs a mask that has already been built. Without one the type is set to 0, which switches
    // the colour mask off, so createColorMask has to come first after setColorMaskType.
    if (_colorMaskImage.isNull()) {
        _colorMaskType = 0;
        return;
    }
    const std::array<int, 3> c = colorBytes(_fillColor);
    QImage& mask = _colorMaskImage;
    for (int y = 0; y < mask.height(); ++y) {
        uchar* p = mask.scanLine(y);
        for (int x = 0; x < mask.width(); ++x, p += 4) {
            // The fourth byte is the alpha and stays untouched, so the shape and its softness
            // survive without repeating the blur. The colours are stored multiplied by it: 200 at
            // alpha 128 becomes 100.
            const int v = p[3];
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<uchar>(c[i] * v / 255);
        }
    }
}
