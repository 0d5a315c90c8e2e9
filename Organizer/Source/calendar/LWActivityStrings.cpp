/*
 * Looks up a text by its key and fills in the arguments. The key is unescaped first, because a key
 * spelled with an escape would not match the table's entry that holds the character itself.
 */
#include "Organizer/Source/calendar/LWActivityStrings.h"

#include "platform/foundation/StringTable.h"

#include <algorithm>

namespace {

// The key with each "\UXXXX" turned into its character, as the string tables store their keys.
QString lwActivityStringUnescapedKey(const QString& key)
{
    QString result;
    result.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        // Near the end of the key mid returns fewer than four characters, so the size check also
        // turns down an escape that is cut short; it is then copied as plain text.
        const QString digits = key.mid(i + 2, 4);
        const bool escape = key[i] == QLatin1Char('\\') && i + 1 < key.size()
            && key[i + 1] == QLatin1Char('U') && digits.size() == 4
            && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
                   const char16_t u = c.unicode();
                   return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
               });
        if (escape) {
            result += QChar(char16_t(digits.toUShort(nullptr, 16)));
            // Five here and one from the loop skip the six characters of the escape.
            i += 5;
        } else {
            result += key[i];
        }
    }
    return result;
}

} // namespace

QString activityString(const QString& key, const QStringList& arguments)
{
    return platform::fillPlaceholders(
        platform::localizedString(lwActivityStringUnescapedKey(key), QString()), arguments);
}
