// The meaning of the text of XML value elements.
#include "platform/foundation/PropertyListXMLText.h"

#include "platform/foundation/PropertyListInternal.h"

#include <QRegularExpression>

#include <algorithm>

#include <cmath>
#include <limits>

namespace platform::plist {

namespace {

// yyyy-MM-ddTHH:mm:ss, optional fraction, Z or an offset.
QDateTime xmlDateFromText(const QString& text)
{
    // Compiled once and kept by the static. A zone is required, so a text without Z or an offset
    // gives no date, while the colon inside an offset may be left out.
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(?:(Z)|([+-])(\d{2}):?(\d{2}))$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    const auto number = [&m](int group) { return m.capturedView(group).toInt(); };
    // Padding before the cut makes the fraction milliseconds whatever its length: ".5" becomes
    // "500" and ".1239" becomes "123", cut off rather than rounded.
    const int msecs
        = m.capturedView(7).isEmpty() ? 0 : (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6), msecs);
    // The pattern checks only digit counts; this refuses values such as month 13, 30 February or
    // second 60.
    if (!date.isValid() || !time.isValid())
        return {};
    int offset = 0;
    if (m.capturedView(8).isEmpty()) {
        if (number(10) > 23 || number(11) > 59)
            return {};
        // The offset is how far the written time is ahead of UTC, so it is subtracted below:
        // 12:00:00+05:30 gives 19800 seconds and 06:30:00 UTC.
        offset = (number(10) * 3600 + number(11) * 60) * (m.capturedView(9) == u"-" ? -1 : 1);
    }
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-offset);
    // Tested after the shift, because an offset can carry a date at either end of the range across
    // it.
    return isDateInTextRange(utc) ? utc : QDateTime();
}

// Expects trimmed text. On failure *value may still have been written, so callers must go by the
// result.
bool xmlRealFromText(const QString& text, double* value)
{
    const QString lower = text.toLower();
    if (lower == u"inf" || lower == u"+inf" || lower == u"infinity" || lower == u"+infinity") {
        *value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (lower == u"-inf" || lower == u"-infinity") {
        *value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (lower == u"nan") {
        *value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    bool ok = false;
    *value = text.toDouble(&ok);
    // Infinities and NaN are accepted only through the spellings above; a number too large for a
    // double is refused.
    return ok && std::isfinite(*value);
}

QVariant xmlBoolValue(const QString& text, bool value)
{
    // The element's name carries the value, so anything but whitespace inside it is malformed.
    return text.trimmed().isEmpty() ? QVariant(value) : QVariant();
}

// Integers beyond qint64 up to 2^64 - 1 are read as quint64, as other writers make them.
QVariant xmlIntegerValue(const QString& text)
{
    const QString digits = text.trimmed();
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 10);
    if (ok)
        return value;
    // A negative text leaves ok false from the first attempt, so -9223372036854775809 is refused,
    // while 9223372036854775808 becomes a quint64.
    const quint64 large = digits.startsWith(u'-') ? 0 : digits.toULongLong(&ok, 10);
    return ok ? QVariant(large) : QVariant();
}

} // namespace

QVariant xmlDataValue(QByteArrayView ascii)
{
    const auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    // Declared out here because base64 may view its bytes until the decoding is done.
    QByteArray packed;
    QByteArrayView base64 = ascii;
    // Text without blanks is decoded from the caller's bytes, with no packed copy.
    if (std::any_of(ascii.begin(), ascii.end(), isBlank)) {
        packed.reserve(ascii.size());
        for (const char c : ascii) {
            if (!isBlank(c))
                packed.append(c);
        }
        base64 = packed;
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromRawData(base64.data(), base64.size()), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QVariant(decoded.decoded) : QVariant();
}

QVariant xmlScalarValue(XmlScalar scalar, const QString& text)
{
    switch (scalar) {
    case XmlScalar::String:
        // Strings keep their surrounding whitespace; the other kinds ignore it.
        return text;
    case XmlScalar::Integer:
        return xmlIntegerValue(text);
    case XmlScalar::Real: {
        double value = 0;
        return xmlRealFromText(text.trimmed(), &value) ? QVariant(value) : QVariant();
    }
    case XmlScalar::True:
        return xmlBoolValue(text, true);
    case XmlScalar::False:
        return xmlBoolValue(text, false);
    case XmlScalar::Date: {
        const QDateTime date = xmlDateFromText(text.trimmed());
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case XmlScalar::Data:
        break;
    }
    QString base64 = text;
    // This drops every blank xmlDataValue looks for, so it makes no second copy.
    base64.removeIf([](QChar c) { return c.isSpace(); });
    return xmlDataValue(base64.toLatin1());
}

bool isXmlText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        // A surrogate pair counts as one character and its second half is stepped over; a
        // surrogate on its own is refused.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            return false;
    }
    return true;
}

QString xmlDateText(const QDateTime& date)
{
    const QDateTime utc = date.toUTC();
    // Both forms are ones xmlDateFromText reads back; half a second is written as ".500".
    const QString format = utc.time().msec() ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")
                                             : QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'");
    return utc.toString(format);
}

} // namespace platform::plist
