#include "Organizer/Source/calendar/LWActivityStrings.h"

#include "platform/foundation/StringTable.h"

QString activityString(const QString& key, const QStringList& arguments)
{
    return platform::fillPlaceholders(platform::localizedString(key, QString()), arguments);
}
