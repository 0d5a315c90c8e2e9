/*
 * Looks up a text by its key in one of two fixed string tables.
 */
#include "labelora/shell/RBStringTables.h"

#include "platform/foundation/StringTable.h"

QString RBDialogString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("DialogStrings"));
}

QString RBMiscString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("Miscellaneous"));
}
