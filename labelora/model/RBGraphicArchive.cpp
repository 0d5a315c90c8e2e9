// RBGraphic's archive dictionary: the base keys, their value forms, the
// legacy keys of older files and the factory that rebuilds a graphic.
//
// Every value is a string, data, an array or a dictionary, since designs are
// old-style text property lists. Numbers are written and read in the C locale.
// A dictionary comes from outside: a value of the wrong kind counts as absent
// (a flag as NO), text without a number reads as 0, and nothing is made from it
// but registered graphic classes, colours and raster pictures.
#include "labelora/model/RBGraphic.h"

#include "labelora/model/RBGraphicFactory.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/Archive.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QBuffer>
#include <QImageWriter>

#include <array>

using platform::ArchiveKind;
using platform::Color;
using platform::ColorRef;

namespace {

using rbvalues::readColor;
using rbvalues::readData;
using rbvalues::readFlag;
using rbvalues::readInteger;
using rbvalues::readPicture;
using rbvalues::readPoint;
using rbvalues::readReal;
using rbvalues::readRect;
using rbvalues::readString;

// Only four dash lengths are stored.
constexpr qint64 MaximumDashCount = 4;

// Writing.

QString integerString(qint64 value)
{
    return QString::number(value);
}

// Two and six decimals; QString::number ignores the user's locale.
QString real2String(double value)
{
    // A value comes back rounded to the nearest hundredth: 33.3333 is written as "33.33". Widths,
    // angles, opacities and gradient settings go through here, so a saved and reloaded graphic can
    // differ from the original by up to 0.005 in each of them.
    return QString::number(value, 'f', 2);
}

// Used for the colour adjustments and the placeholder size ratio, where two decimals would lose
// small values: 0.0042 is kept as "0.004200" instead of becoming "0.00".
QString real6String(double value)
{
    return QString::number(value, 'f', 6);
}

// A null colour is archived as a null root object, so the result still holds an archive and the
// key can be present without a colour. The kind has to agree with the one passed to readColor for
// the same key.
QByteArray colorData(const ColorRef& color, ArchiveKind kind)
{
    return platform::archivedDataWithRootObject(
        color ? QVariant::fromValue(color) : QVariant::fromValue(nullptr), kind);
}

// Empty when the picture cannot be encoded.
QByteArray pictureData(const QImage& image, const char* format)
{
    // The writer fills this array through the buffer, so the array has to be declared first and
    // outlive both the buffer and the writer.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // For TIFF, compression 1 selects LZW in Qt's handler, which loses nothing. Other formats keep
    // the writer's default setting.
    if (qstrcmp(format, "tiff") == 0)
        writer.setCompression(1);
    // A failed write can leave some bytes behind, so the result of write() decides and not the
    // size of the array. Callers test for an empty array and then leave the key out.
    return writer.write(image) ? data : QByteArray();
}

// Tells whether each pixel has alpha 255, whatever the format claims: a picture with an alpha
// channel that is nowhere used counts as opaque. A null picture has no rows and gives true.
bool isOpaque(const QImage& image)
{
    // The conversion guarantees one 32-bit QRgb per pixel, which the cast of the scan line below
    // relies on. Indexed, 16-bit or premultiplied pictures could not be read that way directly.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The scan stops at the first pixel with an alpha below 255, so only an opaque picture costs a
    // full pass.
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// TIFF with LZW compression where the platform has that codec, else PNG.
// The TIFF reader hands back translucent pixels premultiplied, which loses
// their colour, so a picture with translucent pixels is kept as PNG; an
// opaque one is written without alpha, so a picture read back gives the same bytes.
QByteArray losslessPictureData(const QImage& image)
{
    // The codec list is asked for once, on the first call, and the answer holds for the life of
    // the process.
    static const bool hasTiff = QImageWriter::supportedImageFormats().contains("tiff");
    // The cheap hasAlphaChannel() test comes first, so pixels are scanned only for pictures that
    // could be translucent. One pixel with alpha 128 is enough to send the whole picture to PNG.
    if (!hasTiff || (image.hasAlphaChannel() && !isOpaque(image)))
        return pictureData(image.convertToFormat(QImage::Format_ARGB32), "png");
    // Here any alpha channel is known to be 255 throughout, so changing to RGB32 drops the channel
    // without changing a colour. Pictures without alpha are handed over in the format they have.
    return pictureData(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image, "tiff");
}

// The file path of a picture, or else the picture itself.
void insertPicture(QVariantMap& d, const QString& pathKey, const QString& pictureKey, const QString& path,
    const QImage& picture)
{
    // The path wins: when it is set, the picture is not embedded even if it is loaded. With
    // neither path nor picture, no key is written at all.
    if (!path.isEmpty()) {
        d.insert(pathKey, path);
    } else if (!picture.isNull()) {
        // If encoding fails, the key is left out instead of being stored empty, and the loader
        // then keeps the value the graphic already has.
        if (const QByteArray data = losslessPictureData(picture); !data.isEmpty())
            d.insert(pictureKey, data);
    }
}

// One entry of the effect stack, as the archive gives it.
struct ArchivedEffect {
    // The defaults here are what an entry without the matching keys ends up with. The older tint
    // relies on them too, since it sets only the kind, the first modifier and the colour.
    qint64 kind = 0;
    std::array<qint64, 6> modifiers {};
    // readEffect overwrites a location only when it can read one, so each missing point stays at
    // (0.5, 0.5) by itself, whatever the other three hold.
    std::array<QPointF, 4> locations { QPointF(0.5, 0.5), QPointF(0.5, 0.5), QPointF(0.5, 0.5),
        QPointF(0.5, 0.5) };
    ColorRef color;
};

// Shares its numbering with the "effect" key of an archived entry, since both end up as the kind
// passed to addEffect. Changing it would turn the tint of older files into another effect.
constexpr qint64 TintEffect = 3;

// Turns one dictionary of the effect stack into an ArchivedEffect. No key is required: an empty
// dictionary still gives an effect, of kind 0 with the default locations and no colour.
ArchivedEffect readEffect(const QVariantMap& item)
{
    ArchivedEffect effect;
    effect.kind = readInteger(item, QStringLiteral("effect")).value_or(0);
    // The keys run from "modifier0" to "modifier5", and the number in the key is the index in the
    // array.
    for (int i = 0; i < 6; ++i)
        effect.modifiers[i] = readInteger(item, QStringLiteral("modifier%1").arg(i)).value_or(0);
    for (int i = 0; i < 4; ++i) {
        if (const std::optional<QPointF> location = readPoint(item, QStringLiteral("location%1").arg(i)))
            effect.locations[i] = *location;
    }
    // Effect entries hold their colour as a keyed archive, while the base keys of the graphic use
    // the non-keyed kind. The colour may end up null.
    effect.color = readColor(item, QStringLiteral("colorData"), ArchiveKind::Keyed).value_or(nullptr);
    return effect;
}

// Added as the effect operations add one, so that each effect has its filter.
void addArchivedEffect(RBGraphic& graphic, const ArchivedEffect& e)
{
    // The short names keep the long call readable. Modifiers and locations are passed strictly by
    // index, so their order in the arrays has to stay that of addEffect's parameters.
    const auto& m = e.modifiers;
    const auto& u = e.locations;
    graphic.addEffect(e.kind, m[0], m[1], m[2], m[3], m[4], m[5], u[0], u[1], u[2], u[3], e.color, false);
}

// The shadow settings are given together, and only when any of them is set.
void loadShadow(RBGraphic& graphic, const QVariantMap& d)
{
    // The flag becomes type 1 or 0. The writer stores YES only for type 1, so these are the only
    // two types that pass through a file.
    const qint64 type = readFlag(d, QStringLiteral("ShadowOn")).value_or(false) ? 1 : 0;
    const qint64 height = readInteger(d, QStringLiteral("ShadowHeight")).value_or(0);
    const qint64 radius = readInteger(d, QStringLiteral("ShadowRadius")).value_or(0);
    const qint64 azimuth = readInteger(d, QStringLiteral("ShadowAzimuth")).value_or(0);
    const double alpha = readReal(d, QStringLiteral("ShadowAlpha")).value_or(0);
    // Black is used both when the key is absent and when the archive holds a null colour, so
    // setShadowInfo is not given a null one from here.
    ColorRef color = readColor(d, QStringLiteral("ShadowColor"), ArchiveKind::NonKeyed).value_or(nullptr);
    if (!color)
        color = Color::blackColor();
    // The colour is not part of the test: a dictionary with only "ShadowColor" leaves the
    // graphic's shadow settings alone. A height of 5 with "ShadowOn" at NO does pass, so the
    // settings of a switched-off shadow survive.
    if (type != 0 || height != 0 || radius != 0 || azimuth != 0 || alpha != 0)
        graphic.setShadowInfo(type, height, radius, azimuth, alpha, color);
}

// The remembered shape rotation falls back to the picture's own rotation.
void loadRotationGroups(RBGraphic& graphic, const QVariantMap& d)
{
    // Unlike the keys read through loadValue, absent ones count as 0 and NO here, and both setters
    // run in any case, replacing what the graphic had.
    const double rotation = readReal(d, QStringLiteral("FillImageRotation")).value_or(0);
    const bool flippedH = readFlag(d, QStringLiteral("FillImageFlippedHorizontally")).value_or(false);
    const bool flippedV = readFlag(d, QStringLiteral("FillImageFlippedVertically")).value_or(false);
    graphic.setFillImageRotation(rotation, flippedH, flippedV);
    // Each of the three values falls back separately, and only when its key is absent. With
    // "FillImageRotation" at 90 and no "OrigShapeRotation" both become 90; a stored "0.00" stays
    // 0.
    graphic.setOrigShapeRotation(readReal(d, QStringLiteral("OrigShapeRotation")).value_or(rotation),
        readFlag(d, QStringLiteral("OrigShapeFlippedHorizontally")).value_or(flippedH),
        readFlag(d, QStringLiteral("OrigShapeFlippedVertically")).value_or(flippedV));
}

// Applies the six adjustments through their setters, in the order of the table. A key that is
// absent leaves that adjustment as it is, while a stored 0 is set like any other value.
void loadAdjustments(RBGraphic& graphic, const QVariantMap& d)
{
    const std::pair<const char*, void (RBGraphic::*)(double)> adjustments[] = {
        { "Brightness", &RBGraphic::setBrightness },
        { "Contrast", &RBGraphic::setContrast },
        { "Saturation", &RBGraphic::setSaturation },
        { "Hue", &RBGraphic::setHue },
        { "Sharpness", &RBGraphic::setSharpness },
        { "Exposure", &RBGraphic::setExposure },
    };
    for (const auto& [key, setter] : adjustments) {
        if (const std::optional<double> value = readReal(d, QString::fromLatin1(key)))
            (graphic.*setter)(*value);
    }
}

// Calls setter with the value read, when there is one.
template <typename T, typename Setter>
void loadValue(RBGraphic& graphic, const std::optional<T>& value, Setter setter)
{
    // An absent or unusable value makes no call, so the graphic keeps its current value and none
    // of the setter's side effects occur. std::invoke lets a pointer to a member function be
    // called with the graphic as its object.
    if (value)
        std::invoke(setter, graphic, *value);
}

} // namespace

// Builds the dictionary that loadPropertyListRepresentation reads. The key names, the value forms
// and the archive kind of the colours have to change in both methods together, or a saved graphic
// loses that setting on loading.
QVariantMap RBGraphic::propertyListRepresentation() const
{
    QVariantMap d;
    const auto insertColor = [&d](const QString& key, const ColorRef& color) {
        d.insert(key, colorData(color, ArchiveKind::NonKeyed));
    };
    // graphicWithPropertyListRepresentation looks this name up in the factory, so it has to be one
    // under which the class is registered.
    d.insert(QStringLiteral("Class"), graphicType());
    // The frame is stored relative to the visible page: with the page origin at (20, 30), a
    // graphic at (120, 80) is written at (100, 50). The size is unchanged.
    d.insert(QStringLiteral("Bounds"), platform::stringFromRect(_bounds.translated(-_visiblePageOrigin)));
    d.insert(QStringLiteral("FillType"), integerString(fillType()));
    d.insert(QStringLiteral("DrawsStroke"), rbvalues::flagString(drawsStroke()));
    // The fill and stroke colours are left out when null, and the loader then does not call their
    // setters. The shadow and placeholder colours further down are written in any case, a null one
    // as an archived null.
    if (_fillColor)
        insertColor(QStringLiteral("FillColor"), _fillColor);
    if (_fillColor1)
        insertColor(QStringLiteral("FillColor2"), _fillColor1);
    if (_strokeColor)
        insertColor(QStringLiteral("StrokeColor"), _strokeColor);
    d.insert(QStringLiteral("StrokeLineWidth"), real2String(_lineWidth));
    d.insert(QStringLiteral("Rotation"), real2String(_rotationDegrees));
    d.insert(QStringLiteral("FlippedHorizontally"), rbvalues::flagString(_flippedHorizontally));
    d.insert(QStringLiteral("FlippedVertically"), rbvalues::flagString(_flippedVertically));
    d.insert(QStringLiteral("GroupRotation"), real2String(_groupRotationDegrees));
    d.insert(QStringLiteral("LineDashCount"), integerString(_lineDashCount));
    // The rectangle is only a container for four numbers: dash lengths 4, 2, 1, 3 become x 4, y 2,
    // width 1, height 3. The loader unpacks them in the same order.
    d.insert(QStringLiteral("LineDashPattern"),
        platform::stringFromRect(
            QRectF(_lineDashPattern[0], _lineDashPattern[1], _lineDashPattern[2], _lineDashPattern[3])));
    d.insert(QStringLiteral("ShadowOn"), rbvalues::flagString(_shadowType == 1));
    d.insert(QStringLiteral("ShadowHeight"), integerString(_shadowHeight));
    d.insert(QStringLiteral("ShadowRadius"), integerString(_shadowRadius));
    d.insert(QStringLiteral("ShadowAzimuth"), integerString(_shadowAzimuth));
    d.insert(QStringLiteral("ShadowAlpha"), real2String(_shadowAlpha));
    insertColor(QStringLiteral("ShadowColor"), _shadowColor);
    d.insert(QStringLiteral("GraphicAlpha"), real2String(_graphicAlpha));
    // The unprocessed original is preferred, and the shown picture is stored only when there is no
    // original. Either way the loader puts it in _image.
    insertPicture(d, QStringLiteral("FillImageFilePath"), QStringLiteral("FillImage"), _imageFilePath,
        _origImage.isNull() ? _image : _origImage);
    insertPicture(d, QStringLiteral("ObjectMaskFilePath"), QStringLiteral("ObjectMask"), _objectMaskFilePath,
        _objectMask);
    insertPicture(d, QStringLiteral("ImageMaskFilePath"), QStringLiteral("ImageMask"), _externalMaskFilePath,
        _externalMask);
    // This mask has no path key and is written as PNG on every platform, without the TIFF choice
    // made for the other pictures.
    if (!_maskImage.isNull()) {
        if (const QByteArray data = pictureData(_maskImage, "png"); !data.isEmpty())
            d.insert(QStringLiteral("MaskImage"), data);
    }
    // The two crop frames are stored as they are, without the shift by the page origin that
    // "Bounds" gets.
    d.insert(QStringLiteral("OrigCropImageBounds"), platform::stringFromRect(_origCropImageBounds));
    d.insert(QStringLiteral("OrigCropGraphicBounds"), platform::stringFromRect(_origCropGraphicBounds));
    d.insert(QStringLiteral("FillImageScaling"), integerString(_fillImageScaling));
    d.insert(QStringLiteral("FillImageTransparency"), real2String(_fillImageTransparency));
    d.insert(QStringLiteral("FillImageRotation"), real2String(_fillImageRotation));
    d.insert(
        QStringLiteral("FillImageFlippedHorizontally"), rbvalues::flagString(_fillImageFlippedHorizontally));
    d.insert(QStringLiteral("FillImageFlippedVertically"), rbvalues::flagString(_fillImageFlippedVertically));
    d.insert(QStringLiteral("OrigShapeRotation"), real2String(_origShapeRotation));
    d.insert(
        QStringLiteral("OrigShapeFlippedHorizontally"), rbvalues::flagString(_origShapeFlippedHorizontally));
    d.insert(QStringLiteral("OrigShapeFlippedVertically"), rbvalues::flagString(_origShapeFlippedVertically));
    d.insert(QStringLiteral("GradientAngle"), real2String(_gradientAngle));
    d.insert(QStringLiteral("GradientCenter"), real2String(_gradientCenter));
    d.insert(QStringLiteral("GradientCenterSize"), real2String(gradientCenterSize()));
    d.insert(QStringLiteral("Locked"), rbvalues::flagString(_locked));
    d.insert(QStringLiteral("IsGrouped"), rbvalues::flagString(_isGrouped));
    d.insert(QStringLiteral("GroupedChildrenCount"), integerString(_groupedChildrenCount));
    // Only the frame of a grouped graphic is shifted by the page origin; otherwise the field is
    // written unchanged. The loader hands the stored rectangle to setGroupBounds in both cases.
    d.insert(QStringLiteral("GroupBounds"),
        platform::stringFromRect(_isGrouped ? _groupBounds.translated(-_visiblePageOrigin) : _groupBounds));
    d.insert(QStringLiteral("ConstrainProportions"), rbvalues::flagString(_constrainProportions));
    d.insert(QStringLiteral("IsPlaceholder"), rbvalues::flagString(_isPlaceholder));
    d.insert(QStringLiteral("DrawsPlaceholderText"), rbvalues::flagString(_drawPlaceholderText));
    d.insert(QStringLiteral("PlaceholderSizeRatio"), real6String(_placeholderSizeRatio));
    // The test is for null and not for empty, so a type or label that was set to an empty string
    // is still written.
    if (!_placeholderTypeString.isNull())
        d.insert(QStringLiteral("PlaceholderType"), _placeholderTypeString);
    if (!_placeholderStyle.label.isNull())
        d.insert(QStringLiteral("PlaceholderLabel"), _placeholderStyle.label);
    d.insert(QStringLiteral("PlaceholderLabelPosition"), integerString(_placeholderStyle.labelPosition));
    d.insert(QStringLiteral("PlaceholderLabelIsVertical"),
        rbvalues::flagString(_placeholderStyle.labelIsVertical));
    d.insert(QStringLiteral("HidePlaceholderOutline"), rbvalues::flagString(_hidePlaceholderOutline));
    insertColor(QStringLiteral("PlaceholderColor"), _placeholderStyle.color);
    d.insert(QStringLiteral("PlaceholderPatternIndex"), _placeholderStyle.patternIndex);
    insertColor(QStringLiteral("PlaceholderLabelColor"), _placeholderStyle.labelColor);
    d.insert(QStringLiteral("Brightness"), real6String(_brightness));
    d.insert(QStringLiteral("Contrast"), real6String(_contrast));
    d.insert(QStringLiteral("Hue"), real6String(_hue));
    d.insert(QStringLiteral("Saturation"), real6String(_saturation));
    d.insert(QStringLiteral("Sharpness"), real6String(_sharpness));
    d.insert(QStringLiteral("Exposure"), real6String(_exposure));
    // The stack is stored in the form the graphic holds it, so its entries have to keep the keys
    // that readEffect looks for.
    d.insert(QStringLiteral("EffectsArray"), _effects);
    d.insert(QStringLiteral("RBColorMaskType"), integerString(_colorMaskType));
    d.insert(QStringLiteral("RBColorMaskSize"), integerString(_colorMaskSize));
    d.insert(QStringLiteral("RBColorMaskSoftness"), integerString(_colorMaskSoftness));
    d.insert(QStringLiteral("RBColorMaskOpacity"), integerString(_colorMaskOpacity));
    d.insert(QStringLiteral("RBColorMaskOffset"), integerString(_colorMaskOffset));
    d.insert(QStringLiteral("RBColorMaskAngle"), integerString(_colorMaskAngle));
    return d;
}

// Applies a dictionary to an existing graphic. For most keys a missing or unusable value leaves
// the present setting, so a partial dictionary is allowed; the rotations and flips in step 5 are
// the exception and are reset.
void RBGraphic::loadPropertyListRepresentation(const QVariantMap& d)
{
    const auto key = [](const char* name) { return QString::fromLatin1(name); };
    const auto color = [&d](const QString& name) { return readColor(d, name, ArchiveKind::NonKeyed); };

    // 1. Frame, fill and stroke; the flips come before the pictures so that no crop is mirrored.
    loadValue(*this, readRect(d, key("Bounds")), &RBGraphic::setBounds);
    loadValue(*this, color(key("FillColor")), &RBGraphic::setFillColor);
    loadValue(*this, color(key("FillColor2")), &RBGraphic::setFillColor1);
    loadValue(*this, readInteger(d, key("FillType")), &RBGraphic::setFillType);
    loadValue(*this, color(key("StrokeColor")), &RBGraphic::setStrokeColor);
    loadValue(*this, readReal(d, key("StrokeLineWidth")), &RBGraphic::setStrokeLineWidth);
    loadValue(*this, readFlag(d, key("DrawsStroke")), &RBGraphic::setDrawsStroke);
    loadValue(*this, readReal(d, key("Rotation")), &RBGraphic::setRotation);
    loadValue(*this, readFlag(d, key("FlippedHorizontally")), &RBGraphic::setFlippedHorizontally);
    loadValue(*this, readFlag(d, key("FlippedVertically")), &RBGraphic::setFlippedVertically);
    loadValue(*this, readReal(d, key("GroupRotation")), &RBGraphic::setGroupRotation);
    // A count outside 0 to 4 becomes 0, so 5 or -1 both give no dashes. This has to come before
    // the pattern, because setLineDash is given the count stored here.
    if (const std::optional<qint64> count = readInteger(d, key("LineDashCount")))
        _lineDashCount = *count >= 0 && *count <= MaximumDashCount ? *count : 0;
    if (const std::optional<QRectF> dashes = readRect(d, key("LineDashPattern")))
        setLineDash({ dashes->x(), dashes->y(), dashes->width(), dashes->height() }, _lineDashCount);

    // 2. The shadow.
    loadShadow(*this, d);

    // 3. An opacity of 0 is taken for an unset one.
    if (const std::optional<double> alpha = readReal(d, key("GraphicAlpha")); alpha && *alpha != 0)
        setGraphicAlpha(*alpha);

    // 4. Pictures and crop frames are stored without side effects.
    _imageFilePath = readString(d, key("FillImageFilePath")).value_or(_imageFilePath);
    // The fields are assigned directly and not through setters. A path read here is only
    // remembered; this method does not open the file it names.
    _image = readPicture(d, key("FillImage")).value_or(_image);
    _objectMaskFilePath = readString(d, key("ObjectMaskFilePath")).value_or(_objectMaskFilePath);
    _objectMask = readPicture(d, key("ObjectMask")).value_or(_objectMask);
    _externalMaskFilePath = readString(d, key("ImageMaskFilePath")).value_or(_externalMaskFilePath);
    _externalMask = readPicture(d, key("ImageMask")).value_or(_externalMask);
    _maskImage = readPicture(d, key("MaskImage")).value_or(_maskImage);
    _origCropImageBounds = readRect(d, key("OrigCropImageBounds")).value_or(_origCropImageBounds);
    _origCropGraphicBounds = readRect(d, key("OrigCropGraphicBounds")).value_or(_origCropGraphicBounds);
    // From here on setters are used again, so scaling and transparency are applied when the
    // picture and masks are already in place.
    loadValue(*this, readInteger(d, key("FillImageScaling")), &RBGraphic::setFillImageScaling);
    loadValue(*this, readReal(d, key("FillImageTransparency")), &RBGraphic::setFillImageTransparency);

    // 5. Rotations, flips and the group frame.
    loadRotationGroups(*this, d);

    // 6. Gradient, group and placeholder; the stored size ratio overrides the one setIsPlaceholder makes.
    loadValue(*this, readReal(d, key("GradientAngle")), &RBGraphic::setGradientAngle);
    // The gradient, group and placeholder keys are independent of each other in the dictionary:
    // each setter runs only if its own key could be read.
    loadValue(*this, readReal(d, key("GradientCenter")), &RBGraphic::setGradientCenter);
    loadValue(*this, readReal(d, key("GradientCenterSize")), &RBGraphic::setGradientCenterSize);
    loadValue(*this, readFlag(d, key("Locked")), &RBGraphic::setLocked);
    loadValue(*this, readFlag(d, key("IsGrouped")), &RBGraphic::setIsGrouped);
    loadValue(*this, readInteger(d, key("GroupedChildrenCount")), &RBGraphic::setGroupedChildrenCount);
    loadValue(*this, readRect(d, key("GroupBounds")), &RBGraphic::setGroupBounds);
    loadValue(*this, readFlag(d, key("ConstrainProportions")), &RBGraphic::setConstrainProportions);
    // Has to stay ahead of "PlaceholderSizeRatio" two lines on; the other way round the ratio from
    // the file would be replaced by the computed one.
    loadValue(*this, readFlag(d, key("IsPlaceholder")), &RBGraphic::setIsPlaceholder);
    loadValue(*this, readFlag(d, key("DrawsPlaceholderText")), &RBGraphic::setDrawPlaceholderText);
    loadValue(*this, readReal(d, key("PlaceholderSizeRatio")), &RBGraphic::setPlaceholderSizeRatio);
    loadValue(*this, readString(d, key("PlaceholderLabel")), &RBGraphic::setPlaceholderLabel);
    loadValue(
        *this, readInteger(d, key("PlaceholderLabelPosition")), &RBGraphic::setPlaceholderLabelPosition);
    loadValue(
        *this, readFlag(d, key("PlaceholderLabelIsVertical")), &RBGraphic::setPlaceholderLabelIsVertical);
    loadValue(*this, readString(d, key("PlaceholderType")), &RBGraphic::setPlaceholderTypeString);
    loadValue(*this, readFlag(d, key("HidePlaceholderOutline")), &RBGraphic::setHidePlaceholderOutline);
    loadValue(*this, color(key("PlaceholderColor")), &RBGraphic::setPlaceholderColor);
    loadValue(*this, readInteger(d, key("PlaceholderPatternIndex")), &RBGraphic::setPlaceholderPatternIndex);
    loadValue(*this, color(key("PlaceholderLabelColor")), &RBGraphic::setPlaceholderLabelColor);

    // 7. Older files keep a tint of their own; it comes first in the effect stack.
    if (readFlag(d, key("TintOn")).value_or(false)) {
        // The writer has no tint keys, so this branch serves only dictionaries that still carry
        // "TintOn". It has to run before the effect stack is read, or the tint would be added
        // last.
        ArchivedEffect tint;
        tint.kind = TintEffect;
        // The older saturation is a fraction and the modifier a whole number of hundredths: 0.5
        // becomes 50. An absent saturation gives 0.
        tint.modifiers[0] = rbvalues::integerValue(readReal(d, key("TintSaturation")).value_or(0) * 100);
        // The tint colour is a base key and so is read as a non-keyed archive, unlike the colours
        // inside the effect entries.
        tint.color = color(key("TintColor")).value_or(nullptr);
        addArchivedEffect(*this, tint);
    }

    // 8. Colour adjustments.
    loadAdjustments(*this, d);

    // 9. The effect stack, each effect added with its filter.
    if (const QVariant stack = d.value(key("EffectsArray")); stack.typeId() == QMetaType::QVariantList) {
        // Entries are added in the order of the list. One that is not a dictionary is skipped
        // without stopping the rest, and effects already on the graphic are not removed first.
        for (const QVariant& item : stack.toList()) {
            if (item.typeId() == QMetaType::QVariantMap)
                addArchivedEffect(*this, readEffect(item.toMap()));
        }
    }

    // 10. The colour mask.
    for (auto [name, field] :
        { std::pair { "RBColorMaskType", &_colorMaskType }, { "RBColorMaskSize", &_colorMaskSize },
            { "RBColorMaskSoftness", &_colorMaskSoftness }, { "RBColorMaskOpacity", &_colorMaskOpacity },
            { "RBColorMaskOffset", &_colorMaskOffset }, { "RBColorMaskAngle", &_colorMaskAngle } }) {
        *field = readInteger(d, key(name)).value_or(*field);
    }

    // 11. The processed picture is rebuilt on the next draw.
    clearCachedImage();
}

// Gives the same dictionary as text, for reading by people. Embedded pictures are encoded anew on
// each call, so this is costly for a graphic with large pictures.
QString RBGraphic::description() const
{
    return QString::fromUtf8(
        platform::dataFromPropertyList(propertyListRepresentation(), platform::PropertyListFormat::OpenStep));
}

// Creates the graphic and then fills it, so the keys are applied on top of the defaults of a new
// object. Returns null when no class fits, which callers have to expect for any dictionary.
std::shared_ptr<RBGraphic> RBGraphic::graphicWithPropertyListRepresentation(const QVariantMap& dictionary)
{
    // 1.-3. The class named under "Class", with or without its prefix, among the registered ones.
    const QString name = readString(dictionary, QStringLiteral("Class")).value_or(QString());
    // A missing "Class", or one that is not text, gives an empty name, and the factory is then not
    // asked at all.
    const std::shared_ptr<RBGraphic> graphic = name.isEmpty() ? nullptr : RBGraphicFactory::makeGraphic(name);
    if (!graphic) {
        // An absent class and an unknown one end up here alike; the first shows as an empty name
        // between the quotes.
        platform::logWarning(QStringLiteral("No graphic class \"%1\"; the graphic is left out.").arg(name));
        return nullptr;
    }
    // 4. The class's own keys.
    graphic->loadPropertyListRepresentation(dictionary);
    return graphic;
}
