/*
 * Finds the library's bundle once, from the address of a function inside the library, and looks up
 * localizedString's texts in it.
 */
#include "Vellumark/source/Framework/VellumarkBundle.h"

namespace VellumarkBundle {

const platform::Bundle& bundle()
{
    static const platform::Bundle own = platform::Bundle::forLibraryContaining(
        QStringLiteral("Vellumark"), reinterpret_cast<const void*>(&bundle));
    return own;
}

QString localizedString(const QString& key)
{
    return bundle().localizedStringForKey(key, QString(), QStringLiteral("Vellumark"));
}

} // namespace VellumarkBundle
