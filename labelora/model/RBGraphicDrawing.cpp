// RBGraphic drawing: fill, gradient, stroke and drop shadow of the outline,
// the placeholder look with its label, and rendering a graphic into an image.
#include "labelora/model/RBDrawingSupport.h"
#include "labelora/model/RBGraphic.h"

#include "labelora/model/RBGradientFill.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateGuard.h"
#include "platform/graphics/ImageResources.h"
#include "platform/graphics/Shadow.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using platform::BezierPath;
using platform::ColorRef;
using platform::GraphicsContext;

namespace {

using rbdrawing::fillPath;
using rbdrawing::strokePath;

// A named picture rendered fine enough to fill the frame on the device,
// in steps of powers of two so that few renderings are kept.
QImage imageForFrame(const QString& name, const QRectF& frame)
{
    GraphicsContext* context = GraphicsContext::current();
    const QImage natural = platform::imageNamed(name);
    if (!context || natural.isNull())
        return natural;
    const QRectF onDevice = context->painter()->combinedTransform().mapRect(frame);
    const QSizeF size = natural.deviceIndependentSize();
    const double needed = std::max(onDevice.width() / size.width(), onDevice.height() / size.height())
        * context->painter()->device()->devicePixelRatioF();
    double ratio = 1;
    while (ratio < needed && ratio < 16)
        ratio *= 2;
    return platform::imageNamed(name, ratio);
}

// Horizontal alignment and vertical place of each placeholder label position.
enum class Place { Middle, Top, Bottom };
struct LabelPosition {
    Qt::Alignment alignment;
    Place place;
};

LabelPosition labelPosition(qint64 position)
{
    switch (position) {
    case 1:
        return { Qt::AlignHCenter, Place::Top };
    case 2:
        return { Qt::AlignHCenter, Place::Bottom };
    case 3:
        return { Qt::AlignLeft, Place::Middle };
    case 4:
        return { Qt::AlignRight, Place::Middle };
    case 5:
        return { Qt::AlignLeft, Place::Top };
    case 6:
        return { Qt::AlignRight, Place::Top };
    case 7:
        return { Qt::AlignLeft, Place::Bottom };
    case 8:
        return { Qt::AlignRight, Place::Bottom };
    default:
        return { Qt::AlignHCenter, Place::Middle };
    }
}

QFont placeholderFont(int size)
{
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    font.setPixelSize(size); // page units are points
    return font;
}

} // namespace

QRectF RBGraphic::placeholderSilhouetteRect(const QRectF& frame)
{
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    const double a = 0.84 * w;
    const double b = h - 0.06 * w;
    if (a > b)
        return QRectF(x + (w - b) / 2, y + 0.03 * w, b, b);
    return QRectF(x + 0.08 * w, y + (h - a) / 2, a, a);
}

void RBGraphic::startShadow(const QRectF& drawingArea) const
{
    GraphicsContext* context = GraphicsContext::current();
    if (_shadowType <= 0 || !_shadow || !context)
        return;
    context->saveGraphicsState();
    context->setShadow(*_shadow, drawingArea);
}

void RBGraphic::stopShadow() const
{
    GraphicsContext* context = GraphicsContext::current();
    if (_shadowType <= 0 || !_shadow || !context)
        return;
    context->restoreGraphicsState();
}

void RBGraphic::drawInView(RBGraphicView* view, bool isSelected)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context)
        return;

    // 1. A shape that carries text shows the text along its outline instead.
    if (isShapeWithText())
        return;

    // 2. The outline and the frame it fills.
    std::optional<BezierPath> path = bezierPath();
    QRectF frame = bounds();
    if (_rotationDegrees == 0 && _groupRotationDegrees == 0)
        frame = roundRectToIntegerBoundaries(frame);

    // 3. Without an outline only a placeholder draws: its frame inside the stroke.
    if (!path) {
        if (!_isPlaceholder)
            return;
        const double inset = drawsStroke() ? _lineWidth / 2 : 0;
        path = BezierPath::bezierPathWithRect(frame.adjusted(inset, inset, -inset, -inset));
        path->setLineWidth(_lineWidth);
        if (_lineDashCount != 0)
            applyLineDashForDrawing(*path);
    }

    // 4. Placeholder state.
    const bool look = _isPlaceholder && _drawPlaceholderText;
    const bool decorations = look && view;
    bool stroke = drawsStroke();
    if (!view && look && _hidePlaceholderOutline)
        stroke = false;
    const bool pictureWithoutShadow = look && _placeholderStyle.patternIndex != 0 && view;

    // 5. The fill picture, if any.
    const QImage picture = imageOfType(0);

    // 6. Turned and flipped about the frame's centre.
    GraphicsContext* transformed = applyTransformForBounds(
        frame, _flippedVertically, _flippedHorizontally, _rotationDegrees + _groupRotationDegrees);

    // What is drawn while a shadow is set, in the frame's coordinates: the
    // outline with its stroke, miters included.
    const double reach = path->lineWidth() / 2 * std::max(1.0, path->miterLimit()) + 1;
    const QRectF shadowArea = frame.united(path->controlPointBounds()).adjusted(-reach, -reach, reach, reach);

    // 7. Whether the fill is painted plainly first, to cast the shadow.
    const qint64 fill = fillType();
    const bool solid = look || fill == SolidFill || (_shadowType == 1 && fill != NoFill);

    // 8. The stroke casts its shadow first.
    bool strokeAgain = true;
    if (stroke && _shadowType == 1) {
        startShadow(shadowArea);
        strokePath(*path, strokeColor());
        stopShadow();
        drawArrowsInView(view, true);
        strokeAgain = solid || !picture.isNull() || arrow1Type() != 0 || arrow2Type() != 0;
    }

    // 9. A text box paints its own background.
    if (!isTextBox()) {
        // 10. A gradient or picture with a shadow is first filled plainly, to cast the shadow.
        if (solid) {
            startShadow(shadowArea);
            fillPath(*path, look ? _placeholderStyle.color : fillColor());
            stopShadow();
        }

        // 11. Fills that need the outline as a clip.
        if (fill == LinearGradientFill || fill == RadialGradientFill || !picture.isNull() || look
            || _colorMaskType != 0) {
            // 11.1 The clip is undone before the picture is drawn.
            context->saveGraphicsState();
            // 11.2 The processed fill picture, or the gradient inside the outline.
            QImage processed;
            // Print and PDF output get a PDF or EPS picture as vectors.
            const bool vectors
                = !picture.isNull() && !context->isDrawingToScreen() && drawsFillPictureAsVectors();
            if (!picture.isNull()) {
                if (!vectors)
                    processed = fillImage();
            } else if (fill == LinearGradientFill || fill == RadialGradientFill) {
                context->clipToPath(*path);
                if (!_gradientFill) {
                    _gradientFill = std::make_unique<RBGradientFill>();
                    _gradientFill->setGradientType(
                        fill, _gradientCenter, gradientCenterSize(), _gradientAngle);
                    _gradientFill->setStartColor(fillColor(), fillColor1());
                }
                _gradientFill->drawGradientInRect(frame);
            }
            // 11.3 The colour mask picture.
            const QImage colorMask = _colorMaskType != 0 ? colorMaskImage() : QImage();
            // 11.4 The clip off again.
            context->restoreGraphicsState();

            // 11.5 In output a placeholder's picture is not drawn.
            if ((vectors || !processed.isNull()) && (!look || decorations)) {
                if (!pictureWithoutShadow)
                    startShadow(shadowArea);
                if (vectors)
                    drawFillPictureAsVectors(frame);
                else
                    context->drawImage(
                        processed, frame, {}, platform::CompositingOperation::SourceOver, 1.0);
                if (!pictureWithoutShadow)
                    stopShadow();
            }

            // 11.6 A placeholder's silhouette and highlight on the canvas.
            if (decorations) {
                platform::GraphicsStateGuard guard(context);
                context->clipToPath(*path);
                if (_placeholderTypeString.isNull() || _placeholderTypeString == QLatin1String("Photo")) {
                    const QRectF square = placeholderSilhouetteRect(frame);
                    context->drawImage(imageForFrame(QStringLiteral("PlaceholderSilhouette"), square), square,
                        {}, platform::CompositingOperation::SourceOver, 1.0);
                }
                context->drawImage(imageForFrame(QStringLiteral("PlaceholderHilite"), frame), frame, {},
                    platform::CompositingOperation::SourceOver, 1.0);
            }

            // 11.7 The colour mask on top.
            if (!colorMask.isNull()) {
                startShadow(shadowArea);
                context->drawImage(colorMask, frame, {}, platform::CompositingOperation::SourceOver, 1.0);
                stopShadow();
            }
        }
    }

    // 12. The stroke on top when it must go over the fill.
    if (stroke && strokeAgain) {
        strokePath(*path, strokeColor());
        drawArrowsInView(view, false);
    }

    // 13. The placeholder label.
    if (decorations)
        drawPlaceholderText();

    // 14. The turn undone.
    if (transformed)
        transformed->restoreGraphicsState();
}

void RBGraphic::drawPlaceholderText()
{
    GraphicsContext* context = GraphicsContext::current();
    // 1. Only a placeholder that shows its label.
    if (!context || !_isPlaceholder || !_drawPlaceholderText)
        return;

    // 2. The label text, "Drag Photo Here" unless one is set, and its place.
    const QString text
        = _placeholderStyle.label.isNull() ? QStringLiteral("Drag Photo Here") : _placeholderStyle.label;
    const LabelPosition position = labelPosition(_placeholderStyle.labelPosition);

    // 3. A vertical label lies in the frame turned about its centre.
    const double x = _bounds.x(), y = _bounds.y(), w = _bounds.width(), h = _bounds.height();
    double left, width, top, height;
    if (!_placeholderStyle.labelIsVertical) {
        left = x + 3;
        width = w - 6;
        top = y;
        height = h;
    } else {
        left = x + w / 2 - h / 2 + 3;
        width = h - 6;
        top = y + h / 2 - w / 2;
        height = w;
    }

    // 4. The largest size at which the text fits the width.
    QFont font = placeholderFont(8);
    for (const int size : { 16, 14, 12, 10, 8 }) {
        const QFont candidate = placeholderFont(size);
        if (QFontMetricsF(candidate).size(0, text).width() < width) {
            font = candidate;
            break;
        }
    }

    // 5. The line's top for the label's place.
    const double textHeight = QFontMetricsF(font).size(0, text).height();
    double textTop;
    switch (position.place) {
    case Place::Top:
        textTop = top + 3;
        break;
    case Place::Bottom:
        textTop = top + height - 3 - textHeight;
        break;
    case Place::Middle:
    default:
        textTop = top + (height - textHeight) / 2;
        break;
    }

    // 6. Turned a quarter for a vertical label.
    GraphicsContext* turned
        = _placeholderStyle.labelIsVertical ? applyTransformForBounds(_bounds, false, false, -90) : nullptr;
    QPainter* painter = context->painter();
    painter->save();
    painter->setFont(font);
    painter->setPen(
        _placeholderStyle.labelColor ? _placeholderStyle.labelColor->toQColor() : QColor(Qt::black));
    painter->drawText(
        QRectF(left, textTop, width, height), position.alignment | Qt::AlignTop | Qt::TextWordWrap, text);
    painter->restore();
    if (turned)
        turned->restoreGraphicsState();
}

QImage RBGraphic::copyToImageWithScale(
    double scale, double alphaScaleFactor, bool flipVertically, bool flippedImage)
{
    // 1. The graphic's frame and its drawing bounds with shadow and handles.
    const QRectF b = bounds();
    const QRectF e = shadowDrawingBoundsWithHandles(true);

    // 2. The graphic, scaled, in the middle of its drawing bounds.
    setBoundsNoOtherChanges(QRectF((e.width() - b.width()) * 0.5 * scale,
        (e.height() - b.height()) * 0.5 * scale, b.width() * scale, b.height() * scale));

    // 3. The stroke and the other settings scaled.
    if (drawsStroke())
        setStrokeLineWidth(_lineWidth * scale);
    scaleOtherSettingsByFactor(scale);

    // 4. The shadow scaled.
    setShadowInfo(_shadowType, static_cast<qint64>(static_cast<double>(_shadowHeight) * scale),
        static_cast<qint64>(static_cast<double>(_shadowRadius) * scale), _shadowAzimuth, _shadowAlpha,
        nullptr);

    // 5. The opacity scaled.
    if (alphaScaleFactor != 1) {
        setGraphicAlpha(_graphicAlpha * alphaScaleFactor);
        setFillImageTransparency(_fillImageTransparency * alphaScaleFactor);
    }

    // 6. Turned the other way once mirrored top to bottom.
    if (flipVertically) {
        this->flipVertically();
        if (_rotationDegrees != 0 || _groupRotationDegrees != 0) {
            _rotationDegrees = -_rotationDegrees;
            _groupRotationDegrees = -_groupRotationDegrees;
        }
    }

    // 7. Without flippedImage the image's origin is its bottom-left corner.
    const QSize size(
        static_cast<int>(std::ceil(e.width() * scale)), static_cast<int>(std::ceil(e.height() * scale)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);

    // 8. The graphic drawn for output.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!flippedImage) {
        painter.translate(0, e.height() * scale);
        painter.scale(1, -1);
    }
    {
        GraphicsContext context(painter, GraphicsContext::Destination::Output);
        drawInView(nullptr, false);
    }
    painter.end();

    // 9. The picture.
    return image;
}

double RBGraphic::dpiOfImage(const QImage& image, const QSizeF& drawingSize)
{
    if (image.isNull())
        return 72;
    return 72 * std::min(image.width() / drawingSize.width(), image.height() / drawingSize.height());
}
