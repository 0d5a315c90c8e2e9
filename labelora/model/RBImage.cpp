// RBImage: its defaults, copy, archive keys and the drawing of its picture,
// faded outside the crop frame while it is being cropped.
#include "labelora/model/RBImage.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBDrawingSupport.h"
#include "labelora/model/RBValueForms.h"

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateGuard.h"

#include <QPainter>

using platform::AffineTransform;
using platform::BezierPath;
using platform::GraphicsContext;

namespace {

const QString ImageTypeKey = QStringLiteral("ImageType");
const QString LazyImagePathKey = QStringLiteral("LazyImagePathKey");

// The crop frame's outline, turned and mirrored about the centre of frame as the frame graphic is.
BezierPath cropOutline(const RBGraphic& crop, const QRectF& frame)
{
    std::optional<BezierPath> path = crop.bezierPath();
    if (!path)
        return BezierPath::bezierPathWithRect(frame);
    const bool h = crop.flippedHorizontally(), v = crop.flippedVertically();
    if (crop.rotation() == 0 && !h && !v)
        return *path;
    // The operation appended last acts first on a point.
    const QPointF c = frame.center();
    AffineTransform transform;
    if (v) {
        transform.scaleXBy(1, -1);
        transform.translateXBy(0, -2 * c.y());
    }
    if (h) {
        transform.scaleXBy(-1, 1);
        transform.translateXBy(-2 * c.x(), 0);
    }
    if (crop.rotation() != 0) {
        transform.translateXBy(c.x(), c.y());
        transform.rotateByDegrees(h == v ? crop.rotation() : -crop.rotation());
        transform.translateXBy(-c.x(), -c.y());
    }
    path->transformUsingAffineTransform(transform);
    return *path;
}

} // namespace

RBImage::RBImage()
{
    setImage({}, 0);
    clearCachedImage();
    setDrawsStrokeField(false);
    setConstrainProportions(true);
}

std::shared_ptr<RBGraphic> RBImage::newInstance() const
{
    return std::make_shared<RBImage>();
}

std::shared_ptr<RBGraphic> RBImage::copy() const
{
    const std::shared_ptr<RBGraphic> g = RBGraphic::copy();
    auto* image = static_cast<RBImage*>(g.get());
    const UnannouncedChanges unannounced(*image);
    image->setSpecialImageType(_specialImageType);
    image->setScaledForPrinting(_scaledForPrinting);
    return g;
}

QVariantMap RBImage::propertyListRepresentation() const
{
    QVariantMap d = RBGraphic::propertyListRepresentation();
    d.insert(ImageTypeKey, QString::number(_specialImageType));
    if (!_lazyImagePath.isNull())
        d.insert(LazyImagePathKey, _lazyImagePath);
    return d;
}

void RBImage::loadPropertyListRepresentation(const QVariantMap& dictionary)
{
    RBGraphic::loadPropertyListRepresentation(dictionary);
    if (const std::optional<QString> path = rbvalues::readString(dictionary, QStringLiteral("ImageFilePath")))
        setImageFilePathField(*path, 0);
    if (const std::optional<QString> path = rbvalues::readString(dictionary, QStringLiteral("ImageMaskPath")))
        setImageFilePathField(*path, 2);
    if (const std::optional<QImage> picture = rbvalues::readPicture(dictionary, QStringLiteral("Image")))
        setImage(*picture, 0);
    if (const std::optional<QImage> mask
        = rbvalues::readPicture(dictionary, QStringLiteral("ExternalImageMask")))
        setImage(*mask, 2);
    if (const std::optional<qint64> type = rbvalues::readInteger(dictionary, ImageTypeKey))
        setSpecialImageType(*type);
    if (const std::optional<QString> path = rbvalues::readString(dictionary, LazyImagePathKey))
        setLazyImagePath(*path);
    clearCachedImage();
}

void RBImage::makeNaturalSize()
{
    const platform::ImageRef p = picture();
    const QSizeF size = p ? p->size() : QSizeF(10, 10);
    setBounds(QRectF(bounds().topLeft(), size));
    setFlippedHorizontally(false);
    setFlippedVertically(false);
}

void RBImage::setZoomFactor(double zoom)
{
    RBGraphic::setZoomFactor(zoom);
    clearCachedImage();
}

void RBImage::recacheImage(bool aboutToPrint)
{
    const QImage picture = imageOfType(0);
    if (picture.isNull()) {
        clearCachedImage();
        return;
    }
    if (!cachedImageOfType(0).isNull())
        return;
    applyEffectsToImage(picture, isImageCrop(), bounds().size() * zoomFactor(), aboutToPrint);
}

bool RBImage::shouldCreateHiResImageWhenPrinting() const
{
    const platform::ImageRef p = picture();
    const auto first = p ? p->firstRepresentation() : nullptr;
    if (!first || first->kind() == platform::ImageRep::Kind::Bitmap)
        return false;
    const bool adjusted = brightness() != 0 || contrast() != 0 || hue() != 0 || saturation() != 0
        || sharpness() != 0 || exposure() != 0;
    return adjusted || !effects().isEmpty() || graphicAlpha() < 1 || shadowType() == 1;
}

void RBImage::setScaledForPrinting(bool scaled)
{
    clearCachedImage();
    _scaledForPrinting = scaled;
}

void RBImage::setTemporaryCropGraphic(RBGraphic* graphic)
{
    registerUndo([old = _temporaryCropGraphic](
                     RBGraphic& g) { static_cast<RBImage&>(g).setTemporaryCropGraphic(old); });
    _temporaryCropGraphic = graphic;
}

platform::ImageRef RBImage::picture() const
{
    return pictureOfType(0);
}

void RBImage::drawInView(RBGraphicView* view, bool isSelected)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!_temporaryCropGraphic || !context) {
        ourDrawInView(view, isSelected);
        return;
    }
    // The whole picture at a third of its opacity, then the cropped part at full opacity.
    const QRectF frame = roundRectToIntegerBoundaries(_temporaryCropGraphic->bounds());
    const double alpha = graphicAlpha();
    setGraphicAlphaField(alpha / 3);
    ourDrawInView(view, isSelected);
    const BezierPath outline = cropOutline(*_temporaryCropGraphic, frame);
    platform::GraphicsStateGuard guard(context);
    context->clipToPath(outline);
    setGraphicAlphaField(alpha);
    ourDrawInView(view, isSelected);
}

void RBImage::ourDrawInView(RBGraphicView* view, bool isSelected)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context)
        return;

    // 1. The frame, on whole points unless turned.
    const bool turned = rotation() != 0 || groupRotation() != 0;
    QRectF r = bounds();
    if (!turned)
        r = roundRectToIntegerBoundaries(r);

    // 2. The picture as processed; without one only the base drawing (a placeholder) shows.
    const bool toScreen = context->isDrawingToScreen();
    const QImage processed = transformedImage(false);
    const QImage q = cachedCIBitmap();
    platform::ImageRef n = picture();
    if (n && !processed.isNull() && processed.cacheKey() != imageOfType(0).cacheKey())
        n = platform::Image::imageWithBitmap(processed);
    if (n && !cachedImageSize().isEmpty()) {
        n = n->copy();
        n->setSize(cachedImageSize());
    }
    if (n) {
        // 3. A picture made at print resolution draws scaled down in output.
        const bool scaledOutput = !toScreen && _scaledForPrinting;
        const double f = scaledOutput ? 72.0 / RBDocument::printQuality() : 1;

        // 4. Turned and mirrored about the centre as the outline of other graphics is;
        // pictures draw upright on the top-down page, so no flip means no mirror.
        GraphicsContext* transformed
            = applyTransformForBounds(QRectF(r.x(), r.y(), r.width() * f, r.height() * f),
                flippedVertically(), flippedHorizontally(), rotation() + groupRotation());

        // 5. The frame line, first with the shadow.
        const double w = drawsStroke() ? strokeLineWidth() : 0;
        std::optional<BezierPath> line;
        if (w > 0) {
            line = BezierPath::bezierPathWithRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
            line->setLineWidth(w);
            if (lineDashCount() != 0)
                applyLineDashForDrawing(*line);
        }
        startShadow();
        if (line)
            rbdrawing::strokePath(*line, strokeColor());

        // 6-7. The picture's size, and an opacity that never vanishes.
        const double sw = q.isNull() ? n->size().width() : q.width();
        const double sh = q.isNull() ? n->size().height() : q.height();
        const double p = graphicAlpha() == 0 ? 0.01 : graphicAlpha();

        QRectF d, s;
        if (!scaledOutput) {
            // 8. Grown by the drop shadow's reach, inside the frame line.
            double m = 0;
            if (shadowType() == 1) {
                qint64 height = 0, radius = 0;
                shadowInfo(&height, &radius, nullptr, nullptr, nullptr);
                m = zoomFactor() * static_cast<double>(radius / 2 + height);
            }
            const double z = zoomFactor();
            s = QRectF(-m, -m, sw + 2 * m, sh + 2 * m);
            d = QRectF(r.x() - m / z, r.y() - m / z, (sw + 2 * m) / z, (sh + 2 * m) / z);
            if (!q.isNull())
                d.translate(perspectiveDrawingOffset() / z);
            if (w != 0)
                d = d.adjusted(w, w, -w, -w);
            if (!turned)
                d = roundRectToIntegerBoundaries(d);
        } else {
            // 9. At the print size, without margin or inset.
            d = roundRectToIntegerBoundaries(QRectF(r.x(), r.y(), f * sw, f * sh));
            s = QRectF(0, 0, sw, sh);
        }
        // The filter image's pixels; else the picture, whose PDF prints as vectors at full opacity.
        if (!q.isNull())
            context->drawImage(q, d, s, platform::CompositingOperation::SourceOver, p);
        else
            n->drawInRect(*context->painter(), d, s, p, toScreen);

        // The frame line again, over the picture and without shadow.
        stopShadow();
        if (line)
            rbdrawing::strokePath(*line, strokeColor());
        if (transformed)
            transformed->restoreGraphicsState();
    }

    // 10. The base drawing: only a placeholder adds anything.
    RBGraphic::drawInView(view, isSelected);
}
