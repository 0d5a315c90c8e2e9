// Note window texts.
#include "Organizer/Source/notes/LWNoteStrings.h"

#include "platform/foundation/StringTable.h"

// The key is looked up with its places still in it, and filled afterwards.
QString noteWindowString(const QString& key, const QStringList& arguments, const QString& table)
{
    return platform::fillPlaceholders(platform::localizedString(key, table), arguments);
}
