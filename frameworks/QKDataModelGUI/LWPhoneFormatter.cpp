// Phone number formats.
#include "frameworks/QKDataModelGUI/LWPhoneFormatter.h"

LWPhoneFormatter::LWPhoneFormatter(QStringList formats, bool enabled)
    : _formats(std::move(formats))
    , _enabled(enabled)
{
}

int LWPhoneFormatter::numberOfDigits(const QString& text)
{
    int digits = 0;
    for (QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    return digits;
}

int LWPhoneFormatter::numberOfDigitPlaces(const QString& format)
{
    return int(format.count(QLatin1Char('#')));
}

QString LWPhoneFormatter::applyFormat(const QString& format, const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    QString result;
    qsizetype next = 0;
    for (QChar c : format) {
        if (c == QLatin1Char('#'))
            result.append(next < digits.size() ? digits.at(next++) : QChar());
        else
            result.append(c);
    }
    return result;
}

QString LWPhoneFormatter::stringForObjectValue(const QString& typed) const
{
    if (!_enabled || typed.isEmpty())
        return typed;
    // Letters or other words mean the user typed something a format cannot hold.
    for (QChar c : typed) {
        if (c.isLetter())
            return typed;
    }
    // A number in international form carries its own country's grouping,
    // which the national formats would scramble.
    if (typed.trimmed().startsWith(QLatin1Char('+')))
        return typed;
    const int digits = numberOfDigits(typed);
    if (digits == 0)
        return typed;
    for (const QString& format : _formats) {
        if (numberOfDigitPlaces(format) == digits)
            return applyFormat(format, typed);
    }
    return typed;
}
