#include "vellumark-gui/YTBundle.h"

namespace YTBundle {

const platform::Bundle& bundle()
{
    static const platform::Bundle own = platform::Bundle::forLibraryContaining(
        QStringLiteral("VellumarkGUI"), reinterpret_cast<const void*>(&bundle));
    return own;
}

QString dialogString(const QString& key)
{
    return bundle().localizedStringForKey(key, QString(), QStringLiteral("DialogStrings"));
}

QString viewString(const QString& key)
{
    return bundle().localizedStringForKey(key, QString(), QStringLiteral("Vellumark View"));
}

} // namespace YTBundle
