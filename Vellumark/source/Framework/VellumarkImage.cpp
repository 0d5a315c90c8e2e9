/*
 * Converts picture records to and from image dictionaries, copies records and builds the texts and
 * colour swatches that present them. The type value steers much of this: it decides whether a
 * subtype, a paper type or a number of pictures is read, demanded, written and shown, so the type
 * has to be set before those fields are handled. Reading accepts incomplete dictionaries, while
 * writing refuses a record that lacks a required value. The display side passes values through one
 * conversion to readable words, and colours become rich text with small painted images. Pictures,
 * change marks and the original path travel between records but stay out of the dictionary.
 */
#include "Vellumark/source/Framework/VellumarkImage.h"

#include "Vellumark/source/Framework/VellumarkBundle.h"
#include "Vellumark/source/Framework/VellumarkConstants.h"
#include "Vellumark/source/Framework/VellumarkValues.h"

#include "frameworks/RUDazizodazi/ColorExtensions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListValues.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// An em dash, placed between the type and its detail in typeAsString.
const QChar Joiner(0x2014);

// Tests for null, not for empty: a string that was never set leaves its key out, while a set but
// empty string is still written.
void insertWhenSet(QVariantMap& dictionary, const QString& key, const QString& value)
{
    if (!value.isNull())
        dictionary.insert(key, value);
}

// Averages each pixel with its eight neighbours: a blur of radius 1.
QImage blurred(const QImage& source)
{
    // Every pixel of the result is set below, so the uninitialised memory of the new image never
    // shows.
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            int sum[4] = { 0, 0, 0, 0 };
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    // Neighbours outside the image add nothing, yet the sums are still divided by
                    // 9, so they count as transparent. A corner pixel has only 4 neighbourhood
                    // pixels inside: with alpha 90 in all four it becomes 360 / 9 = 40, and the
                    // blur fades out at the border.
                    if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height())
                        continue;
                    const QRgb pixel = source.pixel(sx, sy);
                    sum[0] += qRed(pixel);
                    sum[1] += qGreen(pixel);
                    sum[2] += qBlue(pixel);
                    sum[3] += qAlpha(pixel);
                }
            }
            result.setPixel(x, y, qRgba(sum[0] / 9, sum[1] / 9, sum[2] / 9, sum[3] / 9));
        }
    }
    return result;
}

} // namespace

VellumarkImage::VellumarkImage()
    : _type(VKAlbumTemplate)
    , _primaryColorName(VKBlack)
    , _primaryColor(platform::Color::blackColor())
{
}

// Delegates to the default constructor first, then overwrites its album template type and black
// colour with what the dictionary gives. An incomplete dictionary therefore yields a record that
// properties() may refuse to write.
VellumarkImage::VellumarkImage(const QVariantMap& dictionary)
    : VellumarkImage()
{
    using namespace VellumarkValues;
    _name = string(dictionary, VKName);
    _tags = strings(dictionary, VKTags);
    _type = string(dictionary, VKType);
    // The type has just been read, which this test needs. A subtype in the dictionary of any other
    // kind of picture is ignored.
    if (isEmbellishment())
        _subtype = string(dictionary, VKSubType);
    _filename = string(dictionary, VKFilename);
    _primaryColorName = string(dictionary, VKPrimaryColor);
    _primaryColor = colorWithVarimelStringRepresentation(string(dictionary, VKPrimaryColorActual));
    const QVariant secondary = dictionary.value(VKSecondaryColors);
    // A missing key gives an invalid variant, which is no list, so the record simply has no
    // secondary colours. Entries that are not dictionaries are skipped one by one without giving
    // up the rest.
    if (platform::isList(secondary)) {
        for (const QVariant& entry : secondary.toList()) {
            if (!platform::isMap(entry))
                continue;
            const QVariantMap colors = entry.toMap();
            _secondaryColors.append({ string(colors, VKName),
                colorWithVarimelStringRepresentation(string(colors, VKColorActual)) });
        }
    }
    _orientation = string(dictionary, VKOrientation);
    if (isPaper())
        _paperType = string(dictionary, VKPaperType);
    if (isQuickPage())
        _numberOfPictures = integer(dictionary, VKNumberOfPictures);
    _thumbnailFilename = string(dictionary, VKThumbnailFilename);
    if (dictionary.contains(VKDetailThumbnailFilename))
        _detailThumbnailFilename = string(dictionary, VKDetailThumbnailFilename);
}

// QObject cannot be copied, so a fresh record is filled instead. It takes over no signal
// connections, and the signals emitted while it is filled reach nobody.
std::shared_ptr<VellumarkImage> VellumarkImage::copy() const
{
    auto result = std::make_shared<VellumarkImage>();
    result->takeValuesFrom(*this);
    return result;
}

void VellumarkImage::takeValuesFrom(const VellumarkImage& other)
{
    _name = other._name;
    _tags = other._tags;
    _type = other._type;
    _subtype = other._subtype;
    emit typeAsStringChanged();
    _filename = other._filename;
    // QImage shares its pixel data implicitly, so this is cheap even for a large picture; the data
    // is duplicated only when one side is modified.
    _image = other._image;
    _primaryColorName = other._primaryColorName;
    _primaryColor = other._primaryColor;
    emit primaryColorAsStringChanged();
    _secondaryColors = other._secondaryColors;
    emit secondaryColorsAsStringChanged();
    _orientation = other._orientation;
    emit orientationAsStringChanged();
    _paperType = other._paperType;
    _numberOfPictures = other._numberOfPictures;
    _thumbnailFilename = other._thumbnailFilename;
    _thumbnail = other._thumbnail;
    _detailThumbnailFilename = other._detailThumbnailFilename;
    _detailThumbnail = other._detailThumbnail;
    // The marks are copied with the pictures, so a copy of a record with unsaved pictures still
    // counts as unsaved.
    _imageChanged = other._imageChanged;
    _detailThumbnailChanged = other._detailThumbnailChanged;
    _originalPath = other._originalPath;
}

// Works in two passes: it first collects every missing key so that one log line names them all,
// and only then builds the dictionary. A default-constructed record fails here until it has a
// name, file names and an orientation.
std::optional<QVariantMap> VellumarkImage::properties() const
{
    QStringList missing;
    const auto require = [&missing](bool present, const QString& key) {
        if (!present)
            missing.append(key);
    };
    require(!_name.isNull(), VKName);
    require(!_type.isNull(), VKType);
    require(!_filename.isNull(), VKFilename);
    require(!_primaryColorName.isNull(), VKPrimaryColor);
    require(_primaryColor != nullptr, VKPrimaryColorActual);
    require(!_orientation.isNull(), VKOrientation);
    require(!_thumbnailFilename.isNull(), VKThumbnailFilename);
    // These demands depend on the type. A subtype is not demanded of an embellishment; it is just
    // left out when unset.
    if (isPaper())
        require(!_paperType.isNull(), VKPaperType);
    if (isQuickPage())
        require(_numberOfPictures.has_value(), VKNumberOfPictures);
    if (!missing.isEmpty()) {
        platform::logError(QStringLiteral("VellumarkImage: \"%1\" cannot be written without %2")
                               .arg(_name, missing.join(QStringLiteral(", "))));
        return std::nullopt;
    }

    QVariantMap properties;
    properties.insert(VKName, _name);
    properties.insert(VKTags, _tags);
    properties.insert(VKType, _type);
    if (isEmbellishment())
        insertWhenSet(properties, VKSubType, _subtype);
    properties.insert(VKFilename, _filename);
    properties.insert(VKPrimaryColor, _primaryColorName);
    properties.insert(VKPrimaryColorActual, varimelStringRepresentation(_primaryColor));
    if (!_secondaryColors.isEmpty()) {
        QVariantList secondary;
        // An entry is appended even when its name or colour is missing, so the number and order of
        // the secondary colours are kept.
        for (const VellumarkColorEntry& entry : _secondaryColors) {
            QVariantMap written;
            insertWhenSet(written, VKName, entry.name);
            if (entry.color)
                written.insert(VKColorActual, varimelStringRepresentation(entry.color));
            secondary.append(written);
        }
        properties.insert(VKSecondaryColors, secondary);
    }
    properties.insert(VKOrientation, _orientation);
    if (isPaper())
        properties.insert(VKPaperType, _paperType);
    // The dereference relies on the check above, which has already returned for a quick page
    // without a number.
    if (isQuickPage())
        properties.insert(VKNumberOfPictures, *_numberOfPictures);
    properties.insert(VKThumbnailFilename, _thumbnailFilename);
    insertWhenSet(properties, VKDetailThumbnailFilename, _detailThumbnailFilename);
    return properties;
}

// Compares the current type on each call. Changing the type leaves a former subtype, paper type or
// number of pictures in its field, but such a leftover is neither written nor displayed.
bool VellumarkImage::isEmbellishment() const
{
    return _type == VKEmbellishment;
}

bool VellumarkImage::isPaper() const
{
    return _type == VKPaper;
}

bool VellumarkImage::isQuickPage() const
{
    return _type == VKQuickPage;
}

QString VellumarkImage::convertValueStringToDisplayString(const QString& value)
{
    if (value.isNull())
        return VellumarkBundle::localizedString(QStringLiteral("None"));
    // Drops the prefix without checking it, so a value without one would lose its first two
    // characters.
    QString display = value.mid(2);
    qsizetype start = 0;
    for (;;) {
        qsizetype found = -1;
        for (qsizetype i = start; i < display.size(); ++i) {
            if (display.at(i).isUpper()) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return display;
        if (found == 0) {
            start = 1;
        } else {
            display.insert(found, QLatin1Char(' '));
            // The blank moved the capital to found + 1, so the search resumes just after it;
            // resuming earlier would find the same capital forever. "VKQuickPage" becomes
            // "QuickPage", the Q at 0 gets no blank, the P at 5 does, and the search goes on at 7
            // in "Quick Page".
            start = found + 2;
        }
    }
}

// An unset subtype or paper type shows as the localized "None" after the dash, whereas a quick
// page without a number shows its type alone. With 3 pictures the text ends in "3 pictures".
QString VellumarkImage::typeAsString() const
{
    const QString type = convertValueStringToDisplayString(_type);
    if (isEmbellishment())
        return type + Joiner + convertValueStringToDisplayString(_subtype);
    if (isPaper())
        return type + Joiner + convertValueStringToDisplayString(_paperType);
    if (isQuickPage() && _numberOfPictures)
        return QStringLiteral("%1%2%3 pictures").arg(type, Joiner, QString::number(*_numberOfPictures));
    return type;
}

QString VellumarkImage::orientationAsString() const
{
    return convertValueStringToDisplayString(_orientation);
}

std::unique_ptr<QTextDocument> VellumarkImage::primaryColorAsString() const
{
    return colorsAsString({ { _primaryColorName, _primaryColor } });
}

std::unique_ptr<QTextDocument> VellumarkImage::secondaryColorsAsString() const
{
    return colorsAsString(_secondaryColors);
}

// Builds the document from left to right through one cursor, with a comma before each entry but
// the first. An empty list gives an empty document.
std::unique_ptr<QTextDocument> VellumarkImage::colorsAsString(const QList<VellumarkColorEntry>& colors)
{
    auto text = std::make_unique<QTextDocument>();
    QTextCursor cursor(text.get());
    bool empty = true;
    for (const VellumarkColorEntry& entry : colors) {
        if (!empty)
            cursor.insertText(QStringLiteral(", "));
        cursor.insertText(convertValueStringToDisplayString(entry.name) + QLatin1Char(' '));
        cursor.insertImage(createColorSwatch(entry.color));
        empty = false;
    }
    return text;
}

QImage VellumarkImage::createColorSwatch(const platform::ColorRef& color)
{
    QImage swatch(20, 11, QImage::Format_ARGB32_Premultiplied);
    swatch.fill(Qt::transparent);
    // An unset colour still gives a transparent picture of full size, so it takes up the same room
    // in the text.
    if (!color)
        return swatch;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(1, 1, 18, 9), 4.5, 4.5);

    QImage shadow(swatch.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        // The inner block ends this painter before the shadow is read by blurred(). Because the
        // shadow is pure black, only its alpha varies and the averaging merely softens the edge.
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0, 1.5); // the shadow falls below the swatch
        painter.fillPath(shape, QColor(0, 0, 0, 85));
    }
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow goes in first so that the coloured shape covers it and only the part below
    // remains visible.
    painter.drawImage(0, 0, blurred(shadow));
    painter.fillPath(shape, color->toQColor());
    return swatch;
}
