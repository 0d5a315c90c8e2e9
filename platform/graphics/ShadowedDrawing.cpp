/*
 * Captures drawing between beginShadow and endShadow and then puts it on the target over its own
 * blurred, tinted coverage. beginShadow gives raster devices a pixel layer and other devices a
 * recording; where neither is made, painter() is the target itself. endShadow finishes the capture
 * through composite or playRecording, which both get their shadow from blurredShadow. _userToLayer
 * links the target's world space to the capture's coordinates in both cases. Layer images and blur
 * buffers are reused within a thread, so the order in which they are filled, read and given back
 * matters.
 */
#include "platform/graphics/ShadowedDrawing.h"

#include "platform/graphics/GaussianBlur.h"
#include "platform/graphics/RecordedDrawing.h"

#include <QDataStream>
#include <QIODevice>

#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Larger blurs are drawn with this deviation, in device pixels.
constexpr double kLargestSigma = 256.0;
// Layers beyond this many pixels are not made; the drawing then casts no shadow.
constexpr qint64 kLargestLayerArea = 16LL * 1024 * 1024;
// Buffers up to this many pixels are kept for the next shadow.
constexpr qint64 kLargestKept = 4LL * 1024 * 1024;
constexpr double kFarthestOffset = 1 << 20;

// Images and pixmaps report their size in physical pixels already, so the ratio applies to the
// other devices. Rounding up keeps a partly covered last pixel: 101 logical pixels at a ratio of
// 1.5 give 152.
QRect devicePixelRect(const QPainter& painter, double pixelRatio)
{
    const QPaintDevice* device = painter.device();
    switch (device->devType()) {
    case QInternal::Image:
        return QRect(QPoint(0, 0), static_cast<const QImage*>(device)->size());
    case QInternal::Pixmap:
        return QRect(QPoint(0, 0), static_cast<const QPixmap*>(device)->size());
    default:
        return QRect(0, 0, static_cast<int>(std::ceil(device->width() * pixelRatio)),
            static_cast<int>(std::ceil(device->height() * pixelRatio)));
    }
}

// Layer images kept for reuse: a page draws many shadows of similar sizes.
std::vector<QImage>& freeLayers()
{
    thread_local std::vector<QImage> layers;
    return layers;
}

// Takes the first kept image that is large enough, or makes a new one with sides rounded up to
// multiples of 64 (100 becomes 128). The result can be larger than asked and its pixels are not
// cleared, so the caller must use a part of it and fill that first. It can be null when allocation
// fails.
QImage acquireLayer(const QSize& size)
{
    auto& free = freeLayers();
    for (auto it = free.begin(); it != free.end(); ++it) {
        if (it->width() >= size.width() && it->height() >= size.height()) {
            QImage image = std::move(*it);
            free.erase(it);
            return image;
        }
    }
    // Rounded up so that slightly larger layers fit next time.
    return QImage(
        (size.width() + 63) / 64 * 64, (size.height() + 63) / 64 * 64, QImage::Format_ARGB32_Premultiplied);
}

// Takes back a layer's image for acquireLayer. Null images, as when no layer was made, and large
// ones are let go; at most four are kept, and a fifth replaces the one kept longest.
void releaseLayer(QImage image)
{
    auto& free = freeLayers();
    if (image.isNull() || static_cast<qint64>(image.width()) * image.height() > kLargestKept)
        return;
    if (free.size() >= 4)
        free.erase(free.begin());
    free.push_back(std::move(image));
}

// The smallest rectangle of pixels that are not fully transparent.
QRect coveredRect(const QImage& image)
{
    // These start values lie outside the image, so the first covered row sets all four; bottom
    // still at -1 means that no pixel was covered.
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(row[first]) == 0)
            ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        // Needs no bound: the pixel at first is known to be covered, so the scan stops there at
        // the latest.
        while (qAlpha(row[last]) == 0)
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Coverage values reused from one shadow to the next to spare allocations; blurredShadow sizes
// them and releaseBlurBuffers frees them when they have grown large.
std::vector<float>& blurCoverage()
{
    thread_local std::vector<float> coverage;
    return coverage;
}

std::vector<QRgb>& blurPixels()
{
    thread_local std::vector<QRgb> pixels;
    return pixels;
}

// Decides between a pixel layer and a recording in beginShadow; a device type that is not listed
// is recorded.
bool isRasterDevice(const QPaintDevice& device)
{
    switch (device.devType()) {
    case QInternal::Image:
    case QInternal::Pixmap:
    case QInternal::Widget:
    case QInternal::OpenGL:
    case QInternal::FramebufferObject:
        return true;
    default:
        return false;
    }
}

// The layer's coverage within covered, blurred and tinted: an image reach
// pixels larger than covered on every side. Its pixels stay the thread's
// until the next call (copy to keep them).
QImage blurredShadow(const QImage& layer, const QRect& covered, double sigma, const QColor& shadowColor)
{
    // The blur spreads this far beyond the shape, so the image needs the margin on every side:
    // with a reach of 6, a covered area of 10 by 4 becomes 22 by 16.
    const int reach = gaussianBlurReach(sigma);
    const int width = covered.width() + 2 * reach;
    const int height = covered.height() + 2 * reach;
    std::vector<float>& coverage = blurCoverage();
    // Zeroes the whole buffer, margin included, because it still holds the previous shadow's
    // values.
    coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f);
    for (int y = 0; y < covered.height(); ++y) {
        const auto* row
            = reinterpret_cast<const QRgb*>(layer.constScanLine(covered.top() + y)) + covered.left();
        float* out = coverage.data() + static_cast<size_t>(y + reach) * width + reach;
        for (int x = 0; x < covered.width(); ++x)
            out[x] = qAlpha(row[x]) / 255.0f;
    }
    gaussianBlur(coverage, width, height, sigma);

    std::vector<QRgb>& shadowPixels = blurPixels();
    shadowPixels.resize(coverage.size());
    // Wraps the vector's memory without copying it, so releaseBlurBuffers may run only once this
    // image has been drawn or copied.
    QImage shadowImage(reinterpret_cast<uchar*>(shadowPixels.data()), width, height,
        static_cast<qsizetype>(width) * 4, QImage::Format_ARGB32_Premultiplied);
    // One premultiplied colour for each of the 256 coverage levels, so the pixel loop only has to
    // look them up. Opaque red at level 51 gives alpha 51 and red 51, not red 255.
    QRgb tint[256];
    const QColor color = shadowColor.toRgb();
    for (int i = 0; i < 256; ++i) {
        const double alpha = color.alphaF() * i / 255.0;
        tint[i] = qRgba(qRound(color.redF() * alpha * 255), qRound(color.greenF() * alpha * 255),
            qRound(color.blueF() * alpha * 255), qRound(alpha * 255));
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadowImage.scanLine(y));
        const float* in = coverage.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            row[x] = tint[std::clamp(static_cast<int>(in[x] * 255.0f + 0.5f), 0, 255)];
    }
    return shadowImage;
}

// Large blur buffers are not kept between shadows.
void releaseBlurBuffers()
{
    // Capacity counts here, not size, because a vector keeps its memory when it shrinks. Swapping
    // with an empty vector gives the memory back, which clear() does not promise.
    if (static_cast<qint64>(blurCoverage().capacity()) > kLargestKept) {
        std::vector<float>().swap(blurCoverage());
        std::vector<QRgb>().swap(blurPixels());
    }
}

// What is drawn under the shadow starts with the target's pen, brush, font,
// hints and the like, in the transform given.
void carryOverState(const QPainter& target, QPainter& layer, const QTransform& transform)
{
    // Clip, opacity and composition mode are left out on purpose: they take effect on the target
    // when the result is drawn there, and would otherwise apply twice.
    layer.setRenderHints(target.renderHints());
    layer.setPen(target.pen());
    layer.setBrush(target.brush());
    layer.setFont(target.font());
    layer.setBackground(target.background());
    layer.setBackgroundMode(target.backgroundMode());
    layer.setLayoutDirection(target.layoutDirection());
    layer.setWorldTransform(transform);
    layer.setBrushOrigin(target.brushOrigin());
}

} // namespace

ShadowedDrawing::ShadowedDrawing(QPainter& target, const Shadow& shadow, double baseScale,
    const QRectF& drawingBounds, double vectorResolution)
{
    beginShadow(target, shadow, baseScale, drawingBounds, vectorResolution);
}

// Ending can draw onto the target, so the target painter must outlive an active ShadowedDrawing.
ShadowedDrawing::~ShadowedDrawing()
{
    endShadow();
}

void ShadowedDrawing::beginShadow(QPainter& target, const Shadow& shadow, double baseScale,
    const QRectF& drawingBounds, double vectorResolution)
{
    // A capture still under way is finished onto its own target before the members it relies on
    // are overwritten.
    endShadow();
    _target = &target;
    _shadow = shadow;
    _baseScale = std::isfinite(baseScale) && baseScale > 0.0 ? baseScale : 1.0;
    _vectorResolution = std::isfinite(vectorResolution) && vectorResolution > 0.0 ? vectorResolution : 0.0;
    // Returning without a layer painter makes painter() give the target, so the drawing still
    // appears, only without a shadow; endShadow then has nothing to draw.
    if (!target.isActive() || !shadow.isVisible() || !target.worldTransform().isInvertible())
        return;
    _pixelRatio = std::max(1.0, target.device()->devicePixelRatio());
    if (!isRasterDevice(*target.device())) {
        beginRecording(drawingBounds);
        return;
    }

    // Shapes just outside the visible area can still cast shadows into it.
    // Rectangles stay in floating point until they are known to be of device size.
    const double unit = _baseScale * _pixelRatio;
    const QPoint offset = pixelOffset();
    // Capped just as in composite, so that the margin fits the blur that will be drawn.
    const double reach = gaussianBlurReach(std::min(shadow.blurSigma() * unit, kLargestSigma));
    const QTransform toDevice = target.combinedTransform();
    QRectF visible = devicePixelRect(target, _pixelRatio);
    if (target.hasClipping())
        visible &= toDevice.mapRect(target.clipBoundingRect());
    // The margin goes on both sides whatever the offset's sign: a reach of 10 and an offset of -4
    // give 14.
    const double reachX = reach + std::abs(offset.x());
    const double reachY = reach + std::abs(offset.y());
    QRectF layerArea = visible.adjusted(-reachX, -reachY, reachX, reachY);
    if (!drawingBounds.isNull() && std::isfinite(drawingBounds.width())
        && std::isfinite(drawingBounds.height()) && std::isfinite(drawingBounds.x())
        && std::isfinite(drawingBounds.y()))
        layerArea &= toDevice.mapRect(drawingBounds).adjusted(-1, -1, 1, 1);
    QRect layerRect = layerArea.toAlignedRect();
    // One pixel keeps the capture going when nothing can show; the drawing goes to that layer and
    // is cut off there.
    if (layerRect.isEmpty())
        layerRect = QRect(visible.toAlignedRect().topLeft(), QSize(1, 1));
    // Multiplied in 64 bits, since sides of 50000 by 50000 would overflow an int.
    if (static_cast<qint64>(layerRect.width()) * layerRect.height() > kLargestLayerArea)
        return;

    _layerStore = acquireLayer(layerRect.size());
    if (_layerStore.isNull())
        return;
    // A view of the store's top-left part, sharing its memory and row stride, so the store must
    // stay alive and unchanged while the layer is in use.
    _layer = QImage(_layerStore.bits(), layerRect.width(), layerRect.height(), _layerStore.bytesPerLine(),
        QImage::Format_ARGB32_Premultiplied);
    _layer.fill(Qt::transparent);
    // Fonts sized in points must come out as on the target.
    _layer.setDotsPerMeterX(qRound(target.device()->logicalDpiX() / 0.0254));
    // An inch is 0.0254 metres, so 96 dots per inch become 3780 per metre.
    _layer.setDotsPerMeterY(qRound(target.device()->logicalDpiY() / 0.0254));
    _layerOrigin = layerRect.topLeft();

    _layerPainter = std::make_unique<QPainter>(&_layer);
    // Qt applies the left factor first. This is the whole way from user space to layer pixels; the
    // next step takes the world transform off its front and leaves the view, the pixel ratio and
    // the layer's origin. At a ratio of 2, with no view transform and the layer at (100, 40), the
    // world point (60, 30) lands on (20, 20).
    _userToLayer = toDevice * QTransform::fromTranslate(-_layerOrigin.x(), -_layerOrigin.y());
    // The target maps its world space to pixels through its view (and pixel ratio).
    _userToLayer = target.worldTransform().inverted() * _userToLayer;
    carryOverState(target, *_layerPainter, target.worldTransform() * _userToLayer);
}

// The reverse of setUserTransform: it takes the layer's part off the right. Without a capture the
// target's own transform is the answer, and an identity when no drawing is active.
QTransform ShadowedDrawing::userTransform() const
{
    if (!_layerPainter)
        return _target ? _target->worldTransform() : QTransform();
    return _layerPainter->worldTransform() * _userToLayer.inverted();
}

void ShadowedDrawing::setUserTransform(const QTransform& transform)
{
    if (_layerPainter)
        _layerPainter->setWorldTransform(transform * _userToLayer);
    else if (_target)
        _target->setWorldTransform(transform);
}

void ShadowedDrawing::endShadow()
{
    // A second call, or the destructor after an explicit endShadow, does nothing.
    if (!_target)
        return;
    if (_layerPainter) {
        // The painter ends first, so that the layer or recording is complete when it is read and
        // no painter is left on a device that is released below.
        _layerPainter->end();
        _layerPainter.reset();
        if (_recording)
            playRecording();
        else
            composite();
    }
    _recording.reset();
    _baseClip.reset();
    // Dropped before the store goes back for reuse, because it points into the store's pixels.
    _layer = QImage();
    releaseLayer(std::move(_layerStore));
    _layerStore = QImage();
    _target = nullptr;
}

QPoint ShadowedDrawing::pixelOffset() const
{
    // Base units have y upwards, device pixels y downwards. Offsets beyond any
    // device are held to a size that cannot overflow.
    const double unit = _baseScale * _pixelRatio;
    auto pixels = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, -kFarthestOffset, kFarthestOffset)));
    };
    // Rounded to whole pixels so that composite can copy without resampling. At a base scale of 1
    // and a ratio of 2, an offset of (3, -4) becomes (6, 8), to the right and down.
    return { pixels(_shadow.shadowOffset().width() * unit), pixels(-_shadow.shadowOffset().height() * unit) };
}

void ShadowedDrawing::composite()
{
    const QRect covered = coveredRect(_layer);
    if (covered.isEmpty())
        return;
    const double sigma = std::min(_shadow.blurSigma() * _baseScale * _pixelRatio, kLargestSigma);
    const int reach = gaussianBlurReach(sigma);
    const QPoint offset = pixelOffset();
    const QImage shadowImage = blurredShadow(_layer, covered, sigma, _shadow.shadowColor());

    // Whole device pixels on both sides: the images are copied, not resampled.
    const QPoint contentOrigin = _layerOrigin + covered.topLeft();
    // The shadow image carries a margin of reach, so its corner starts that much up and left.
    // Content at (100, 50) with a reach of 6 and an offset of (4, 8) puts it at (98, 52).
    const QPoint shadowOrigin = contentOrigin - QPoint(reach, reach) + offset;
    auto logical = [this](const QPoint& origin, const QSize& size) {
        return QRectF(QPointF(origin) / _pixelRatio, QSizeF(size) / _pixelRatio);
    };
    _target->save();
    // Drops the world and view transforms, but the painter still scales by the device's pixel
    // ratio; logical divides by that ratio so that the two cancel out. The clip stays where it
    // lies on the device.
    _target->resetTransform();
    _target->drawImage(logical(shadowOrigin, shadowImage.size()), shadowImage, QRectF(shadowImage.rect()));
    _target->drawImage(logical(contentOrigin, covered.size()), _layer, QRectF(covered));
    _target->restore();
    releaseBlurBuffers();
}

void ShadowedDrawing::beginRecording(const QRectF& drawingBounds)
{
    QPainter& target = *_target;
    const QTransform toDevice = target.combinedTransform();
    // The recording is in device units, its origin where the target's user
    // origin lies: the same drawing at another place records alike.
    _userToLayer = target.worldTransform().inverted() * toDevice
        * QTransform::fromTranslate(-toDevice.dx(), -toDevice.dy());
    // Comes to toDevice without its translation: a user origin at device point (300, 40) becomes
    // (0, 0), while scale and rotation stay.
    const QTransform userToRecording = target.worldTransform() * _userToLayer;
    if (target.hasClipping())
        _baseClip = userToRecording.map(target.clipPath());
    // Left null when the bounds are null or not finite, which recordedShadow takes as no limit
    // beyond the recording's own bounds.
    _recordingArea = QRectF();
    if (!drawingBounds.isNull() && std::isfinite(drawingBounds.width())
        && std::isfinite(drawingBounds.height()) && std::isfinite(drawingBounds.x())
        && std::isfinite(drawingBounds.y()))
        _recordingArea = userToRecording.mapRect(drawingBounds);
    const QPaintDevice& device = *target.device();
    _recording = std::make_unique<RecordedDrawing>(device.logicalDpiX(), device.logicalDpiY());
    _layerPainter = std::make_unique<QPainter>(_recording.get());
    carryOverState(target, *_layerPainter, userToRecording);
}

std::optional<ShadowImage> ShadowedDrawing::recordedShadow() const
{
    QRectF area = _recording->bounds();
    if (!_recordingArea.isNull())
        area &= _recordingArea.adjusted(-1, -1, 1, 1);
    if (area.isEmpty())
        return std::nullopt;
    // Recording units per base unit, and shadow pixels per recording unit:
    // the device's resolution at most.
    const double unit = _baseScale * _pixelRatio;
    // At 300 / 72 units per base unit, a vector resolution of 2 gives a scale of 0.48.
    double scale = _vectorResolution > 0 ? std::min(1.0, _vectorResolution / unit) : 1.0;
    // A large drawing gets a coarser shadow here rather than none: an area of 8192 by 8192 is held
    // to a scale of 0.5. The area is not empty at this point, so the division has a divisor.
    const double largest = std::sqrt(double(kLargestLayerArea) / (area.width() * area.height()));
    scale = std::min(scale, largest);
    const double sigma = std::min(_shadow.blurSigma() * unit * scale, kLargestSigma);
    const QColor color = _shadow.shadowColor().toRgb();

    // The key joins the recording's identity with the values that shape the image. The shadow's
    // offset is left out because it only moves the finished image, so drawings that differ in it
    // alone can share one.
    QByteArray key = _recording->identity();
    {
        QDataStream stream(&key, QIODevice::Append);
        stream << area << color.rgba64().toArgb32() << color.alphaF() << sigma << scale;
    }
    if (auto found = ShadowImageCache::find(key))
        return found;

    const int reach = gaussianBlurReach(sigma);
    const QRect pixels = QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect();
    QImage coverage(pixels.size() + QSize(2 * reach, 2 * reach), QImage::Format_ARGB32_Premultiplied);
    if (coverage.isNull())
        return std::nullopt;
    coverage.fill(Qt::transparent);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        // Puts the corner of pixels at (reach, reach) in the image: a corner of (-5, 12) with a
        // reach of 6 is shifted by (11, -6).
        painter.setWorldTransform(QTransform::fromScale(scale, scale)
            * QTransform::fromTranslate(reach - pixels.x(), reach - pixels.y()));
        _recording->play(painter);
    }
    const QRect covered = coveredRect(coverage);
    if (covered.isEmpty())
        return std::nullopt;
    ShadowImage shadow;
    // The copy is needed because the pixels lie in the thread's blur buffer, which the next line
    // may free and the next shadow overwrites, while the cache keeps this image.
    shadow.image = blurredShadow(coverage, covered, sigma, color).copy();
    releaseBlurBuffers();
    // Two margins come off, the one around coverage and the one blurredShadow adds around covered.
    // With both corners known, say pixels at (20, 20) and covered at (6, 6), a reach of 6 and a
    // scale of 0.5 give (28, 28) in recording units.
    const QPointF origin
        = (QPointF(pixels.topLeft()) + QPointF(covered.topLeft()) - QPointF(2 * reach, 2 * reach)) / scale;
    shadow.rect = QRectF(origin, QSizeF(shadow.image.size()) / scale);
    ShadowImageCache::insert(key, shadow);
    return shadow;
}

void ShadowedDrawing::playRecording()
{
    QPainter& target = *_target;
    // Together with the target's view this comes to a plain shift back to the recording's origin
    // on the device, so that one recording unit is one device unit again.
    const QTransform recordingToUser = _userToLayer.inverted();
    // When no shadow image can be made, the drawing itself is still played below.
    if (const std::optional<ShadowImage> shadow = recordedShadow()) {
        // Base units have y upwards, the recording's units y downwards.
        const double unit = _baseScale * _pixelRatio;
        // Neither rounded nor clamped as in pixelOffset, since the image is drawn scaled and
        // smoothed here; that is why the offset is tested for finite values before use.
        const QPointF offset(_shadow.shadowOffset().width() * unit, -_shadow.shadowOffset().height() * unit);
        if (std::isfinite(offset.x()) && std::isfinite(offset.y())) {
            target.save();
            target.setWorldTransform(recordingToUser);
            target.setRenderHint(QPainter::SmoothPixmapTransform);
            target.drawImage(shadow->rect.translated(offset), shadow->image);
            target.restore();
        }
    }
    target.save();
    target.setWorldTransform(recordingToUser);
    // Played last so that the vectors lie over the shadow, with the clip that was taken from the
    // target when recording began.
    _recording->play(target, _baseClip);
    target.restore();
}

} // namespace platform
