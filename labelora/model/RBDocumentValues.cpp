/*
 * Turns the loosely typed values of a property list into C++ numbers and booleans. Text goes
 * through leadingNumber, which cuts out a numeric prefix, and std::from_chars, which ignores the
 * user's locale, converts it. integerValue and floatValue build on realValue and then fit the
 * result to their own range, while boolValue and flagValue look at the text themselves. Nothing
 * here keeps state.
 */
#include "labelora/model/RBDocumentValues.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace rbdocument_values {

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The longest prefix of the text, after blanks, that forms a decimal number.
std::string leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    std::string number;
    const auto take = [&](auto accept) {
        while (i < text.size() && accept(text[i].unicode()))
            number += static_cast<char>(text[i++].unicode());
    };
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            number += '-';
        // A plus sign is skipped but not copied, because std::from_chars rejects a leading plus.
        ++i;
    }
    take(digit);
    if (i < text.size() && text[i] == u'.') {
        number += '.';
        ++i;
        take(digit);
    }
    if (i + 1 < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        // An e counts as an exponent when a digit follows it, with or without a sign. "2e3x" gives
        // "2e3", but for "3em" the position goes back to the e and the result is "3".
        const qsizetype mark = i;
        std::string exponent = "e";
        ++i;
        if (text[i] == u'-' || text[i] == u'+')
            exponent += static_cast<char>(text[i++].unicode());
        if (i < text.size() && digit(text[i].unicode())) {
            number += exponent;
            take(digit);
        } else {
            i = mark;
        }
    }
    return number;
}

} // namespace

double realValue(const QVariant& value)
{
    if (isNumber(value))
        return value.toDouble();
    if (value.typeId() != QMetaType::QString)
        return 0;
    const std::string number = leadingNumber(value.toString());
    double result = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
    // Text without digits, such as "-", fails to parse and reads as 0, as does a number too large
    // for a double.
    return error == std::errc() && std::isfinite(result) ? result : 0;
}

qint64 integerValue(const QVariant& value)
{
    // Signed integers skip the detour through double, which would round values beyond 2 to the
    // power 53.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    const double real = realValue(value);
    // Casting a double outside the qint64 range is undefined, so both ends are caught before the
    // cast. Inside the range the cast drops the fraction: "-2.7" gives -2.
    if (real >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (real <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(real);
}

double floatValue(const QVariant& value)
{
    const double real = realValue(value);
    if (std::fabs(real) > std::numeric_limits<float>::max())
        return 0;
    // The round trip leaves the rounding of a float in the result, so 0.1 comes back as about
    // 0.100000001.
    return static_cast<double>(static_cast<float>(real));
}

bool boolValue(const QVariant& value)
{
    if (isNumber(value))
        return value.toDouble() != 0;
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // After the zeros one character decides: "-007" is true by its 7, while "000" runs out of text
    // and "0.5" stops at the point, so both are false.
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const char16_t c = text[i].unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

bool flagValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && value.toString() == QLatin1String("YES");
}

QString flagString(bool flag)
{
    return flag ? QStringLiteral("YES") : QStringLiteral("NO");
}

} // namespace rbdocument_values
