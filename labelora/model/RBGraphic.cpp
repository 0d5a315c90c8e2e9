// RBGraphic: defaults, copying, the undoable accessors and the change notice.
#include "labelora/model/RBGraphic.h"

#include "labelora/model/LabeloraNotifications.h"
#include "labelora/model/RBGradientFill.h"
#include "labelora/model/RBGraphicOwner.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/Shadow.h"

#include <algorithm>
#include <cmath>

using platform::Color;
using platform::ColorRef;

namespace {

// The colour with its alpha multiplied by the graphic's opacity.
ColorRef withOpacity(const ColorRef& color, double opacity)
{
    // A null colour stays null, which means nothing is painted. An alpha of 0.5 under an opacity
    // of 0.5 gives 0.25.
    return color ? color->colorWithAlphaComponent(color->alphaComponent() * opacity) : nullptr;
}

} // namespace

// The colours are set directly and not through the setters, so building a graphic registers no
// undo and posts no notice.
RBGraphic::RBGraphic()
    : _fillColor(Color::blackColor())
    , _fillColor1(Color::whiteColor())
    , _strokeColor(Color::blackColor())
    , _shadowColor(Color::blackColor())
    , _placeholderStyle { .color = Color::whiteColor(), .labelColor = Color::darkGrayColor() }
{
}

RBGraphic::~RBGraphic() = default;

std::shared_ptr<RBGraphic> RBGraphic::newInstance() const
{
    // Made as a shared object because registerUndo refers to the graphic through weak_from_this.
    return std::make_shared<RBGraphic>();
}

QString RBGraphic::graphicType() const
{
    return QStringLiteral("RBGraphic");
}

std::shared_ptr<RBGraphic> RBGraphic::copy() const
{
    const std::shared_ptr<RBGraphic> g = newInstance();
    // Has to outlive the setters below, many of which end in didChange().
    const UnannouncedChanges unannounced(*g);
    g->setBounds(_bounds);
    // The stored colours are copied, not those of fillColor(), which already contain the opacity.
    // With an opacity of 0.5 the copy would otherwise be drawn at 0.25.
    g->setFillColor(_fillColor);
    g->setFillColor1(_fillColor1);
    g->setFillType(fillType());
    g->setStrokeColor(_strokeColor);
    // Comes after the stroke colour, because setStrokeColor switches the stroke on for any colour.
    // In the other order a graphic with its stroke off would get a copy with the stroke on.
    g->setDrawsStroke(drawsStroke());
    g->setStrokeLineWidth(_lineWidth);
    g->setGraphicAlpha(_graphicAlpha);
    g->setLineDash(_lineDashPattern, _lineDashCount);
    g->setRotation(_rotationDegrees);
    g->setGroupRotation(_groupRotationDegrees);
    g->setShadowInfo(_shadowType, _shadowHeight, _shadowRadius, _shadowAzimuth, _shadowAlpha, _shadowColor);
    // The flips come before the picture and its crop frames: flipping a
    // graphic that has a picture mirrors the picture's crop frame.
    g->setFlippedHorizontally(_flippedHorizontally);
    g->setFlippedVertically(_flippedVertically);
    g->setCropImageBounds(_origCropImageBounds, _origCropGraphicBounds);
    // The pictures as they are: the masks are multiplied into the fill picture already.
    if (_imageFilePath.isEmpty()) {
        g->_image = _image;
        g->_picture = _picture;
        // The key travels with the picture. A copied QImage shares its data and cache key, so
        // pictureOfType still accepts the picture in the copy.
        g->_pictureRasterKey = _pictureRasterKey;
        g->_origImage = _origImage;
    }
    if (_objectMaskFilePath.isEmpty())
        g->_objectMask = _objectMask;
    if (_externalMaskFilePath.isEmpty())
        g->_externalMask = _externalMask;
    g->setFillImageScaling(_fillImageScaling);
    g->setFillImageTransparency(_fillImageTransparency);
    g->setFillImageRotation(_fillImageRotation, _fillImageFlippedHorizontally, _fillImageFlippedVertically);
    g->setOrigShapeRotation(_origShapeRotation, _origShapeFlippedHorizontally, _origShapeFlippedVertically);
    g->setGradientAngle(_gradientAngle);
    g->setGradientCenter(_gradientCenter);
    g->setGradientCenterSize(_gradientCenterSize);
    g->setLocked(_locked);
    g->setIsGrouped(_isGrouped);
    g->setGroupedChildrenCount(_groupedChildrenCount);
    g->setGroupBounds(_groupBounds);
    g->setConstrainProportions(_constrainProportions);
    g->setIsPlaceholder(_isPlaceholder);
    g->setDrawPlaceholderText(_drawPlaceholderText);
    // Must follow setIsPlaceholder, which may overwrite the ratio with one worked out from the
    // bounds.
    g->setPlaceholderSizeRatio(_placeholderSizeRatio);
    g->setPlaceholderLabelIsVertical(_placeholderStyle.labelIsVertical);
    g->setPlaceholderLabel(_placeholderStyle.label);
    g->setPlaceholderLabelPosition(_placeholderStyle.labelPosition);
    g->setPlaceholderTypeString(_placeholderTypeString);
    g->setHidePlaceholderOutline(_hidePlaceholderOutline);
    g->setPlaceholderColor(_placeholderStyle.color);
    g->setPlaceholderPatternIndex(_placeholderStyle.patternIndex);
    g->setPlaceholderLabelColor(_placeholderStyle.labelColor);
    g->setZoomFactor(_zoomFactor);
    g->setBrightness(_brightness);
    g->setContrast(_contrast);
    g->setHue(_hue);
    g->setSaturation(_saturation);
    g->setSharpness(_sharpness);
    g->setExposure(_exposure);
    g->setMaskImage(_maskImage);
    g->copyImageEffectsFromGraphic(*this);
    g->setColorMaskType(_colorMaskType, _colorMaskSize, _colorMaskSoftness, _colorMaskOpacity,
        _colorMaskOffset, _colorMaskAngle);
    return g;
}

platform::UndoManager* RBGraphic::undoManager() const
{
    // A graphic outside a document has no undo manager, and registerUndo then does nothing, so the
    // setters work there without undo.
    return _document ? _document->undoManager() : nullptr;
}

bool RBGraphic::registersUndo() const
{
    const platform::UndoManager* manager = undoManager();
    return manager && manager->isUndoRegistrationEnabled();
}

void RBGraphic::registerUndo(std::function<void(RBGraphic&)> inverse)
{
    platform::UndoManager* manager = undoManager();
    if (!manager)
        return;
    // The undo record holds the graphic weakly: it does not keep a removed graphic alive, and it
    // does nothing once the graphic is gone. The inverse usually calls the same setter with the
    // old value, which registers the opposite change in turn.
    manager->registerUndo(this, [weak = weak_from_this(), inverse = std::move(inverse)] {
        if (const std::shared_ptr<RBGraphic> self = weak.lock())
            inverse(*self);
    });
}

void RBGraphic::invalidateInDocument() const
{
    if (_document)
        _document->invalidateGraphic(this);
}

void RBGraphic::didChange()
{
    // While changes are held back, neither the redraw nor the notice happens, and nothing is
    // queued for later.
    if (_unannouncedChanges > 0)
        return;
    invalidateInDocument();
    platform::NotificationCenter::defaultCenter().postNotification(RBGraphicDidChange, this);
}

// Redraws without posting RBGraphicDidChange, for cases where the picture on screen is stale but
// the graphic itself has not changed.
void RBGraphic::refreshGraphic(bool clearCache)
{
    if (clearCache)
        clearCachedImage();
    invalidateInDocument();
}

// Fill and stroke.

void RBGraphic::setFillType(qint64 type)
{
    // Keeps the low three bits, so 9 becomes 1. This comes before the comparison, so that a value
    // which reduces to the current type registers no undo.
    type &= 7;
    if (type == fillType())
        return;
    const qint64 old = fillType();
    registerUndo([old](RBGraphic& g) { g.setFillType(old); });
    _gFlags.fillType = static_cast<quint64>(type);
    // The gradient renderer keeps its own copy of the type, so it is told before the redraw that
    // didChange() asks for.
    updateGradientFillSettings();
    didChange();
}

ColorRef RBGraphic::fillColor() const
{
    return withOpacity(_fillColor, _graphicAlpha);
}

ColorRef RBGraphic::fillColor1() const
{
    return withOpacity(_fillColor1, _graphicAlpha);
}

ColorRef RBGraphic::strokeColor() const
{
    return withOpacity(_strokeColor, _graphicAlpha);
}

void RBGraphic::setFillColor(const ColorRef& color)
{
    if (Color::isSameObject(color, _fillColor))
        return;
    storeUndoably(_fillColor, color, &RBGraphic::setFillColor);
    updateGradientFillColors();
    // The colour mask is renewed with the fill colour while one is in use.
    if (_colorMaskType != 0)
        updateColorMask();
    didChange();
}

void RBGraphic::setFillColor1(const ColorRef& color)
{
    if (Color::isSameObject(color, _fillColor1))
        return;
    storeUndoably(_fillColor1, color, &RBGraphic::setFillColor1);
    updateGradientFillColors();
    didChange();
}

void RBGraphic::setDrawsStroke(bool draws)
{
    if (draws == drawsStroke())
        return;
    const bool old = drawsStroke();
    registerUndo([old](RBGraphic& g) { g.setDrawsStroke(old); });
    _gFlags.drawsStroke = draws;
    didChange();
}

void RBGraphic::setStrokeColor(const ColorRef& color)
{
    if (!Color::isSameObject(color, _strokeColor)) {
        storeUndoably(_strokeColor, color, &RBGraphic::setStrokeColor);
        didChange();
    }
    // Stands outside the test so that setting the same colour again still switches a hidden stroke
    // on. A null colour switches it off.
    setDrawsStroke(color != nullptr);
}

void RBGraphic::setStrokeLineWidth(double width)
{
    if (width == _lineWidth)
        return;
    const double old = _lineWidth;
    registerUndo([old](RBGraphic& g) { g.setStrokeLineWidth(old); });
    // A narrower stroke leaves the area of the wider one to be cleared.
    if (width < old)
        invalidateInDocument();
    // Written as a negation so that a not-a-number is caught along with negative widths. Both end
    // as width 0 with the stroke off, while a plain 0 leaves the stroke flag alone.
    if (!(width >= 0)) {
        setDrawsStroke(false);
        width = 0;
    }
    _lineWidth = width;
    didChange();
}

std::array<double, 4> RBGraphic::getLineDashPatternForDrawing() const
{
    // Dash lengths are stored as multiples of the line width, so the dashes grow with the stroke:
    // a stored 3 and 1 at width 2 are drawn as 6 and 2.
    std::array<double, 4> pattern = _lineDashPattern;
    for (double& length : pattern)
        length *= _lineWidth;
    return pattern;
}

void RBGraphic::setLineDash(const std::array<double, 4>& pattern, qint64 count)
{
    if (count == _lineDashCount && pattern == _lineDashPattern)
        return;
    const std::array<double, 4> oldPattern = _lineDashPattern;
    const qint64 oldCount = _lineDashCount;
    // Pattern and count go into one undo step, since either is meaningless without the other.
    registerUndo([oldPattern, oldCount](RBGraphic& g) { g.setLineDash(oldPattern, oldCount); });
    _lineDashPattern = pattern;
    _lineDashCount = count;
    didChange();
}

void RBGraphic::applyLineDashForDrawing(platform::BezierPath& path) const
{
    // The count comes from files too; only the four stored lengths exist.
    const std::array<double, 4> pattern = getLineDashPatternForDrawing();
    // The clamp keeps the end iterator inside the array: 9 becomes 4, and -1 becomes 0, which
    // passes an empty pattern.
    const qint64 count = std::clamp<qint64>(_lineDashCount, 0, 4);
    path.setLineDash(std::vector<double>(pattern.begin(), pattern.begin() + count), 0);
}

void RBGraphic::setGraphicAlpha(double alpha)
{
    // There is no test for an unchanged value, so each call goes on to update the gradient colours
    // and announce a change.
    storeUndoably(_graphicAlpha, alpha, &RBGraphic::setGraphicAlpha);
    updateGradientFillColors();
    didChange();
}

// Gradients.

double RBGraphic::gradientCenterSize() const
{
    // The floor is applied on reading as well, so the renderer gets at least 0.01 even if the
    // field was filled without the setter.
    return std::max(_gradientCenterSize, 0.01);
}

void RBGraphic::setGradientAngle(double degrees)
{
    if (degrees == _gradientAngle)
        return;
    storeUndoably(_gradientAngle, degrees, &RBGraphic::setGradientAngle);
    updateGradientFillSettings();
    didChange();
}

void RBGraphic::setGradientCenter(double center)
{
    if (center == _gradientCenter)
        return;
    storeUndoably(_gradientCenter, center, &RBGraphic::setGradientCenter);
    updateGradientFillSettings();
    didChange();
}

void RBGraphic::setGradientCenterSize(double size)
{
    // The value is limited before it is compared, so asking for 0 when 0.01 is stored changes
    // nothing. The negated test also turns a not-a-number into 0.01.
    if (!(size >= 0.01))
        size = 0.01;
    if (size == _gradientCenterSize)
        return;
    storeUndoably(_gradientCenterSize, size, &RBGraphic::setGradientCenterSize);
    updateGradientFillSettings();
    didChange();
}

void RBGraphic::updateGradientFillSettings()
{
    // The four settings are handed over together. Without a renderer nothing is done and the
    // fields alone hold the values.
    if (_gradientFill)
        _gradientFill->setGradientType(fillType(), _gradientCenter, gradientCenterSize(), _gradientAngle);
}

// The renderer paints with the colours as drawn, opacity included, so it
// follows the opacity as well as the colours.
void RBGraphic::updateGradientFillColors()
{
    if (_gradientFill)
        _gradientFill->setStartColor(fillColor(), fillColor1());
}

// Lock, groups and proportions.

void RBGraphic::setLocked(bool locked)
{
    if (locked == _locked)
        return;
    // The lock can be undone, but this setter neither asks for a redraw nor announces the change.
    storeUndoably(_locked, locked, &RBGraphic::setLocked);
}

void RBGraphic::setIsGrouped(bool grouped)
{
    if (grouped == _isGrouped)
        return;
    storeUndoably(_isGrouped, grouped, &RBGraphic::setIsGrouped);
    if (!grouped) {
        // On leaving a group the group's turn becomes the graphic's own, so it keeps its angle: 30
        // and 45 degrees become 75 and 0. The sum has to be taken before the group rotation is
        // cleared.
        setRotation(_rotationDegrees + _groupRotationDegrees);
        setGroupRotation(0);
    }
}

void RBGraphic::setGroupedChildrenCount(qint64 count)
{
    storeUndoably(_groupedChildrenCount, count, &RBGraphic::setGroupedChildrenCount);
}

void RBGraphic::setConstrainProportions(bool constrain)
{
    if (constrain == _constrainProportions)
        return;
    storeUndoably(_constrainProportions, constrain, &RBGraphic::setConstrainProportions);
    didChange();
}

// Placeholders.

void RBGraphic::setIsPlaceholder(bool placeholder)
{
    if (placeholder == _isPlaceholder)
        return;
    storeUndoably(_isPlaceholder, placeholder, &RBGraphic::setIsPlaceholder);
    // The ratio is taken from the current bounds, 2 for 200 by 100, and is taken again when the
    // graphic stops being a placeholder. Set the bounds first.
    setPlaceholderSizeRatio(_bounds.width() / _bounds.height());
    didChange();
}

void RBGraphic::setDrawPlaceholderText(bool draws)
{
    storeUndoably(_drawPlaceholderText, draws, &RBGraphic::setDrawPlaceholderText);
}

void RBGraphic::setPlaceholderLabel(const QString& label)
{
    if (_placeholderStyle.hasLabel(label))
        return;
    // The style record is given registerUndo and this setter, so an undo comes back through this
    // method and clears the cached picture again.
    _placeholderStyle.setUndoably(
        *this, &RBGraphic::registerUndo, &RBPlaceholderStyle::label, label, &RBGraphic::setPlaceholderLabel);
    clearCachedImage();
    didChange();
}

// Unlike setPlaceholderLabel, this and the other style setters below do not clear the cached
// picture or call didChange(). A caller that needs a redraw has to ask for it, for example with
// refreshGraphic.
void RBGraphic::setPlaceholderLabelPosition(qint64 position)
{
    _placeholderStyle.setUndoably(*this, &RBGraphic::registerUndo, &RBPlaceholderStyle::labelPosition,
        position, &RBGraphic::setPlaceholderLabelPosition);
}

void RBGraphic::setPlaceholderLabelIsVertical(bool vertical)
{
    _placeholderStyle.setUndoably(*this, &RBGraphic::registerUndo, &RBPlaceholderStyle::labelIsVertical,
        vertical, &RBGraphic::setPlaceholderLabelIsVertical);
}

void RBGraphic::setPlaceholderTypeString(const QString& type)
{
    storeUndoably(_placeholderTypeString, type, &RBGraphic::setPlaceholderTypeString);
}

void RBGraphic::setHidePlaceholderOutline(bool hide)
{
    storeUndoably(_hidePlaceholderOutline, hide, &RBGraphic::setHidePlaceholderOutline);
}

void RBGraphic::setPlaceholderColor(const ColorRef& color)
{
    _placeholderStyle.setUndoably(
        *this, &RBGraphic::registerUndo, &RBPlaceholderStyle::color, color, &RBGraphic::setPlaceholderColor);
}

void RBGraphic::setPlaceholderPatternIndex(qint64 index)
{
    _placeholderStyle.setUndoably(*this, &RBGraphic::registerUndo, &RBPlaceholderStyle::patternIndex, index,
        &RBGraphic::setPlaceholderPatternIndex);
}

void RBGraphic::setPlaceholderLabelColor(const ColorRef& color)
{
    _placeholderStyle.setUndoably(*this, &RBGraphic::registerUndo, &RBPlaceholderStyle::labelColor, color,
        &RBGraphic::setPlaceholderLabelColor);
}

// Zoom and shadow.

void RBGraphic::setZoomFactor(double zoom)
{
    const double old = _zoomFactor;
    _zoomFactor = zoom;
    if (_shadow) {
        // An existing shadow is scaled by the change in zoom: going from 1 to 2 turns a blur
        // radius of 5 into 10, the same value applyShadowSettings would work out. The old zoom
        // must not be 0.
        const double factor = zoom / old;
        _shadow->setShadowOffset(_shadow->shadowOffset() * factor);
        _shadow->setShadowBlurRadius(_shadow->shadowBlurRadius() * factor);
    }
    clearCachedImage();
}

// Each output may be null when the caller does not need it. The type is the return value.
qint64 RBGraphic::shadowInfo(
    qint64* height, qint64* radius, qint64* azimuth, double* alpha, ColorRef* color) const
{
    if (height)
        *height = _shadowHeight;
    if (radius)
        *radius = _shadowRadius;
    if (azimuth)
        *azimuth = _shadowAzimuth;
    if (alpha)
        *alpha = _shadowAlpha;
    if (color)
        *color = _shadowColor;
    return _shadowType;
}

void RBGraphic::setShadowInfo(
    qint64 type, qint64 height, qint64 radius, qint64 azimuth, double alpha, const ColorRef& color)
{
    // 1. The processed pictures carry the old shadow.
    clearCachedImage();

    // 2. The inverse restores all six values.
    registerUndo([type = _shadowType, height = _shadowHeight, radius = _shadowRadius,
                     azimuth = _shadowAzimuth, alpha = _shadowAlpha, color = _shadowColor](
                     RBGraphic& g) { g.setShadowInfo(type, height, radius, azimuth, alpha, color); });

    // 3. -1 and a null colour keep the current value.
    if (type != -1)
        _shadowType = type;
    if (height != -1)
        _shadowHeight = height;
    if (radius != -1)
        _shadowRadius = radius;
    // One full turn is taken off, so 360 becomes 0 and 400 becomes 40.
    if (azimuth != -1)
        _shadowAzimuth = azimuth >= 360 ? azimuth - 360 : azimuth;
    if (alpha != -1)
        _shadowAlpha = alpha;
    if (color)
        _shadowColor = color;

    // 4. The shadow object follows only while there is a shadow.
    if (_shadowType > 0)
        applyShadowSettings();

    // 5. Redrawn and announced.
    didChange();
}

void RBGraphic::applyShadowSettings()
{
    // Created with the first shadow. setShadowInfo does not drop it when the type returns to 0, so
    // its existence does not mean that a shadow is on; _shadowType tells that.
    if (!_shadow)
        _shadow = std::make_unique<platform::Shadow>();
    const double phi = 2 * (static_cast<double>(_shadowAzimuth) / 360 * 3.14159);
    const double distance = static_cast<double>(_shadowHeight) * _zoomFactor;
    // The offset points away from the azimuth: with height 4 and zoom 1, azimuth 0 gives (-4, 0)
    // and azimuth 90 gives about (0, -4).
    _shadow->setShadowOffset(QSizeF(-std::cos(phi) * distance, -std::sin(phi) * distance));
    _shadow->setShadowBlurRadius(static_cast<double>(_shadowRadius) * _zoomFactor);
    // The stored shadow alpha is a transparency, so 0.25 paints the colour at 0.75. This replaces
    // the colour's own alpha.
    const ColorRef color = _shadowColor ? _shadowColor->colorWithAlphaComponent(1 - _shadowAlpha) : nullptr;
    _shadow->setShadowColor(color ? color->toQColor() : QColor(Qt::transparent));
}

// Knob settings.

void RBGraphic::setEffectLocationKnobType(qint64 type, qint64 effectIndex)
{
    const qint64 oldType = _effectLocationKnobType;
    const qint64 oldIndex = _effectIndexForEffectKnob;
    // Type and index are restored together, because the index says which effect the knob belongs
    // to.
    registerUndo([oldType, oldIndex](RBGraphic& g) { g.setEffectLocationKnobType(oldType, oldIndex); });
    _effectLocationKnobType = type;
    _effectIndexForEffectKnob = effectIndex;
}

// Editing.

bool RBGraphic::isEditable() const
{
    // Needs a picture in a shape or text box, and a scaling mode other than 1.
    return (isShape() || isTextBox()) && isImageCrop() && _fillImageScaling != 1;
}

// Picture settings.

QImage RBGraphic::imageOfType(int type) const
{
    // The type numbers are shared with the file paths below: 0 is the picture, 1 the object mask
    // and 2 the external mask. Any other number gives a null image.
    switch (type) {
    case 0:
        return _image;
    case 1:
        return _objectMask;
    case 2:
        return _externalMask;
    default:
        return {};
    }
}

platform::ImageRef RBGraphic::pictureOfType(int type) const
{
    // The kept picture is used only while it still belongs to the current bitmap. A QImage gets a
    // new cache key when its pixels change, so after an edit the key differs and a fresh picture
    // is made from the bitmap.
    if (type == 0 && _picture && !_image.isNull() && _image.cacheKey() == _pictureRasterKey)
        return _picture;
    const QImage bitmap = imageOfType(type);
    return bitmap.isNull() ? nullptr : platform::Image::imageWithBitmap(bitmap);
}

QString RBGraphic::imageFilePathOfType(int type) const
{
    switch (type) {
    case 0:
        return _imageFilePath;
    case 1:
        return _objectMaskFilePath;
    case 2:
        return _externalMaskFilePath;
    default:
        return {};
    }
}

// Writes the field alone: no undo, no loading and no redraw. An unknown type is ignored.
void RBGraphic::setImageFilePathField(const QString& path, int type)
{
    switch (type) {
    case 0:
        _imageFilePath = path;
        break;
    case 1:
        _objectMaskFilePath = path;
        break;
    case 2:
        _externalMaskFilePath = path;
        break;
    default:
        break;
    }
}

bool RBGraphic::isImageCrop() const
{
    // A path is enough, so a graphic whose picture has not been loaded counts as having one.
    return !_image.isNull() || !_imageFilePath.isEmpty();
}

// The cached forms and their size are dropped together, so none can be matched with a newer one.
// Asking for the redraw is left to the caller.
void RBGraphic::clearCachedImage()
{
    _cachedImage = QImage();
    _cachedImageSize = QSizeF();
    _cachedCIImage = {};
    _cachedCIBitmap = QImage();
}

void RBGraphic::setCropImageBounds(const QRectF& imageBounds, const QRectF& shapeBounds)
{
    // Sets both frames without undo, notice or clearing of the cache, so a caller that changes
    // them on a visible graphic must see to these.
    _origCropImageBounds = imageBounds;
    _origCropGraphicBounds = shapeBounds;
}

void RBGraphic::getFillImageRotation(
    double* rotation, bool* flippedHorizontally, bool* flippedVertically) const
{
    if (rotation)
        *rotation = _fillImageRotation;
    if (flippedHorizontally)
        *flippedHorizontally = _fillImageFlippedHorizontally;
    if (flippedVertically)
        *flippedVertically = _fillImageFlippedVertically;
}

void RBGraphic::setFillImageRotation(double rotation, bool flippedHorizontally, bool flippedVertically)
{
    // One undo step restores the angle and both flips. It is registered before the fields change,
    // because the capture reads the old values.
    registerUndo([r = _fillImageRotation, h = _fillImageFlippedHorizontally, v = _fillImageFlippedVertically](
                     RBGraphic& g) { g.setFillImageRotation(r, h, v); });
    _fillImageRotation = rotation;
    _fillImageFlippedHorizontally = flippedHorizontally;
    _fillImageFlippedVertically = flippedVertically;
    clearCachedImage();
    didChange();
}

void RBGraphic::setFillImageScaling(qint64 scaling)
{
    if (scaling == _fillImageScaling)
        return;
    storeUndoably(_fillImageScaling, scaling, &RBGraphic::setFillImageScaling);
    // The cached picture was made with the old scaling, so it goes before didChange() asks for the
    // redraw.
    clearCachedImage();
    didChange();
}

void RBGraphic::setFillImageTransparency(double transparency)
{
    if (transparency == _fillImageTransparency)
        return;
    storeUndoably(_fillImageTransparency, transparency, &RBGraphic::setFillImageTransparency);
    clearCachedImage();
    didChange();
}

void RBGraphic::getOrigShapeRotation(
    double* rotation, bool* flippedHorizontally, bool* flippedVertically) const
{
    if (rotation)
        *rotation = _origShapeRotation;
    if (flippedHorizontally)
        *flippedHorizontally = _origShapeFlippedHorizontally;
    if (flippedVertically)
        *flippedVertically = _origShapeFlippedVertically;
}

void RBGraphic::setOrigShapeRotation(double rotation, bool flippedHorizontally, bool flippedVertically)
{
    // Plain storage, unlike setFillImageRotation: nothing is registered for undo, cleared or
    // announced.
    _origShapeRotation = rotation;
    _origShapeFlippedHorizontally = flippedHorizontally;
    _origShapeFlippedVertically = flippedVertically;
}
