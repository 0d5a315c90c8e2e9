// Phone-number characters.
#include "Organizer/Source/telephony/LWPhoneNumberCharacters.h"

namespace {

// Filters a number by a list of allowed characters, keeping order and repeats: "+1 (55) 20" gives
// "+15520" as dialable and "15520" as digits. The international test looks only at the leading
// character.
QString keep(const QString& number, const QString& allowed)
{
    QString result;
    for (const QChar c : number) {
        if (allowed.contains(c))
            result.append(c);
    }
    return result;
}

} // namespace

QString dialableCharactersOfPhoneNumber(const QString& number)
{
    return keep(number, QStringLiteral("0123456789,+"));
}

QString digitsOfPhoneNumber(const QString& number)
{
    return keep(number, QStringLiteral("0123456789"));
}

bool isInternationalPhoneNumber(const QString& number)
{
    return number.trimmed().startsWith(QLatin1Char('+'));
}
