#include "vellumark-gui/YTBundle.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace YTBundle {

namespace {

// The folder of the shared object that holds this code.
QString libraryFolder()
{
    Dl_info info {};
    if (::dladdr(reinterpret_cast<const void*>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace

const platform::Bundle& bundle()
{
    static const platform::Bundle own(QStringLiteral("VellumarkGUI"), libraryFolder());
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
