/*
 * Converts loosely typed property-list values into numbers, flags, text, geometry, colours and
 * pictures. The readers that take a key first test the kind of the stored value and then pass it
 * to a converter, so an absent key stays distinct from a value that merely reads as zero. Numbers
 * held as text are cut down to their numeric prefix by hand before conversion, which tolerates
 * trailing text and does not depend on the locale. Nothing is carried from one call to the next,
 * so the functions can be called in any order.
 */
#include "labelora/model/RBValueForms.h"

#include "labelora/model/RBDesignPackage.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/PropertyListValues.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace rbvalues {

namespace {

// Only ASCII digits pass, which the casts to char and the subtraction of '0' below rely on;
// QChar::isDigit would also take digits of other scripts.
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype skipSpaces(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

// The longest prefix of the text, after blanks, that forms a decimal number.
std::string leadingNumber(QStringView text)
{
    qsizetype i = skipSpaces(text);
    std::string number;
    const auto takeDigits = [&] {
        while (i < text.size() && isDigit(text[i].unicode()))
            number += static_cast<char>(text[i++].unicode());
    };
    // A plus sign is skipped but not copied, because std::from_chars does not accept one in front
    // of a number.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            number += '-';
        ++i;
    }
    takeDigits();
    if (i < text.size() && text[i] == u'.') {
        number += '.';
        ++i;
        takeDigits();
    }
    // The exponent counts only when a digit follows: "2.5e3 pt" gives "2.5e3", while "3em" and
    // "3e+" give "3". The test of i + 1 keeps the character after the mark in range.
    if (i + 1 < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        const qsizetype mark = i;
        std::string exponent = "e";
        ++i;
        if (text[i] == u'-' || text[i] == u'+')
            exponent += static_cast<char>(text[i++].unicode());
        if (i < text.size() && isDigit(text[i].unicode())) {
            number += exponent;
            takeDigits();
        } else {
            i = mark;
        }
    }
    return number;
}

qint64 leadingInteger(QStringView text)
{
    qsizetype i = skipSpaces(text);
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && isDigit(text[i].unicode()); ++i) {
        const int digit = text[i].unicode() - u'0';
        // The test runs before the multiplication, so the value cannot overflow. At
        // 922337203685477580 a following 7 still fits and gives the maximum, while an 8 gives the
        // limit on the side of the sign.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

qint64 saturatedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    // Casting a double outside the 64-bit range is undefined, so the limits come first. The
    // constant is 2 to the 63rd, since the largest qint64 has no exact double. Fractions are cut
    // towards zero: -2.9 gives -2.
    if (value >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace

bool isNumber(const QVariant& value)
{
    return platform::isNumber(value) || platform::isBoolean(value);
}

double realValue(const QVariant& value)
{
    if (isNumber(value))
        return value.toDouble();
    if (value.typeId() != QMetaType::QString)
        return 0;
    const std::string number = leadingNumber(value.toString());
    double result = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
    // Text without digits and text such as "1e999" both make from_chars report an error and so
    // read as 0.
    return error == std::errc() && std::isfinite(result) ? result : 0;
}

qint64 integerValue(const QVariant& value)
{
    // Whole numbers bypass double, which would round them beyond 2 to the 53rd: 9007199254740993
    // would lose its last unit.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    if (value.typeId() == QMetaType::QString)
        return leadingInteger(value.toString());
    return isNumber(value) ? saturatedInteger(value.toDouble()) : 0;
}

double floatValue(const QVariant& value)
{
    const double real = realValue(value);
    // The range is tested before narrowing, since converting a double that no float can hold is
    // undefined. A value of 0.1 comes back as about 0.100000001.
    if (std::fabs(real) > std::numeric_limits<float>::max())
        return 0;
    return static_cast<double>(static_cast<float>(real));
}

bool boolValue(const QVariant& value)
{
    if (isNumber(value))
        return value.toDouble() != 0;
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    qsizetype i = skipSpaces(text);
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Zeros are skipped before the deciding character: "007" is true through its 7, "0" runs out
    // and is false, and "0.5" is false because it stops at the point.
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const char16_t c = text[i].unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

bool flagValue(const QVariant& value)
{
    // This is stricter than boolValue: "yes", "1" and a real boolean all read as NO.
    return value.typeId() == QMetaType::QString && value.toString() == QLatin1String("YES");
}

QString flagString(bool flag)
{
    return flag ? QStringLiteral("YES") : QStringLiteral("NO");
}

QImage rasterPicture(const QByteArray& data)
{
    static const QSet<QByteArray> rasterFormats { "png", "jpeg", "jpg", "tiff", "tif", "gif", "bmp" };
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is detected from the content and tested before read(), so data in another format
    // is not decoded.
    return rasterFormats.contains(reader.format()) ? reader.read() : QImage();
}

QImage rasterPictureFile(const QString& path)
{
    const std::optional<QByteArray> data = platform::readRegularFile(path, RBDesignPackage::MaxPictureSize);
    return data ? rasterPicture(*data) : QImage();
}

std::optional<bool> readFlag(const QVariantMap& d, const QString& key)
{
    const auto found = d.constFind(key);
    if (found == d.constEnd())
        return std::nullopt;
    return flagValue(*found);
}

std::optional<qint64> readInteger(const QVariantMap& d, const QString& key)
{
    // An absent key gives an invalid variant, which fails the same test as a wrong kind. Text
    // without a number passes it and reads as 0, not as nullopt.
    const QVariant value = d.value(key);
    if (value.typeId() != QMetaType::QString && !isNumber(value))
        return std::nullopt;
    return integerValue(value);
}

std::optional<double> readReal(const QVariantMap& d, const QString& key)
{
    const QVariant value = d.value(key);
    if (value.typeId() != QMetaType::QString && !isNumber(value))
        return std::nullopt;
    return floatValue(value);
}

std::optional<QString> readString(const QVariantMap& d, const QString& key)
{
    const QVariant value = d.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

std::optional<QRectF> readRect(const QVariantMap& d, const QString& key)
{
    const std::optional<QString> text = readString(d, key);
    return text ? std::optional(platform::rectFromString(*text)) : std::nullopt;
}

std::optional<QPointF> readPoint(const QVariantMap& d, const QString& key)
{
    const std::optional<QString> text = readString(d, key);
    return text ? std::optional(platform::pointFromString(*text)) : std::nullopt;
}

std::optional<QByteArray> readData(const QVariantMap& d, const QString& key)
{
    const QVariant value = d.value(key);
    return value.typeId() == QMetaType::QByteArray ? std::optional(value.toByteArray()) : std::nullopt;
}

std::optional<platform::ColorRef> readColor(
    const QVariantMap& d, const QString& key, platform::ArchiveKind kind)
{
    const std::optional<QByteArray> data = readData(d, key);
    return data ? std::optional(platform::unarchiveColor(*data, kind)) : std::nullopt;
}

std::optional<QImage> readPicture(const QVariantMap& d, const QString& key)
{
    const std::optional<QByteArray> data = readData(d, key);
    return data ? std::optional(rasterPicture(*data)) : std::nullopt;
}

} // namespace rbvalues
