// The dialing lines' texts.
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"

#include "platform/foundation/StringTable.h"

// Looks a key up in the dialing lines' string table and only then fills in the arguments.
QString phoneCallString(const QString& key, const QStringList& arguments)
{
    return platform::fillPlaceholders(platform::localizedString(key, QStringLiteral("LWPhoneCallStrings")), arguments);
}

QString raisingFirstCharacter(const QString& text)
{
    if (text.isEmpty())
        return text;
    // "modem line" becomes "Modem line"; the rest keeps its case.
    return text.left(1).toUpper() + text.mid(1);
}
