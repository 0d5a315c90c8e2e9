// The dialing lines' texts.
#include "Organizer/Source/telephony/LWPhoneCallStrings.h"

#include "platform/foundation/StringTable.h"

QString phoneCallString(const QString& key, const QStringList& arguments)
{
    return fillPlaceholders(platform::localizedString(key, QStringLiteral("LWPhoneCallStrings")), arguments);
}

QString fillPlaceholders(const QString& format, const QStringList& arguments)
{
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size() && format[i + 1] == QLatin1Char('@')) {
            result += arguments.value(next++);
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

QString raisingFirstCharacter(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}
