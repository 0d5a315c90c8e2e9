/*
 * Settles a resource folder from the place of an executable or shared library, then looks up
 * files, Info.plist values and localized strings in it. The path is fixed at construction, whether
 * or not the folder exists, while the property list waits for the first request. Copies of a
 * bundle share one Data, so they read the list once between them.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <mutex>

namespace platform {

struct Bundle::Data {
    QString resourcePath;
    // Guards info: it is written only inside call_once, so threads may ask at the same time and
    // later reads need no lock.
    std::once_flag infoRead;
    QVariantMap info;
};

namespace {

QString runningExecutable()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QString folderOfObjectHolding(const void* address)
{
    Dl_info info {};
    // An empty result makes the constructor take the running program's folder instead.
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

Bundle& mainBundleStorage()
{
    static Bundle bundle(QFileInfo(runningExecutable()).fileName());
    return bundle;
}

} // namespace

const Bundle& Bundle::mainBundle()
{
    return mainBundleStorage();
}

void Bundle::setMainBundle(const Bundle& bundle)
{
    // Assigns into the static object, so references from mainBundle() see the new bundle while
    // copies taken earlier keep the old one.
    mainBundleStorage() = bundle;
}

Bundle::Bundle()
    : _data(std::make_shared<Data>())
{
}

Bundle::Bundle(const QString& name, const QString& executableFolder)
    : Bundle()
{
    const QString folder
        = executableFolder.isEmpty() ? QFileInfo(runningExecutable()).path() : executableFolder;
    const QString below = QStringLiteral("/share/") + name;
    const QString nearer = QDir::cleanPath(folder + QStringLiteral("/..") + below);
    const QString further = QDir::cleanPath(folder + QStringLiteral("/../..") + below);
    // For /opt/x/bin the nearer folder is /opt/x/share/N; for /opt/x/libexec/D it is
    // /opt/x/libexec/share/N and the further one /opt/x/share/N. The nearer wins when both exist,
    // and also when neither does.
    _data->resourcePath = QFileInfo(nearer).isDir() || !QFileInfo(further).isDir() ? nearer : further;
}

Bundle Bundle::forLibraryContaining(const QString& name, const void* address)
{
    return Bundle(name, folderOfObjectHolding(address));
}

Bundle Bundle::withPath(const QString& resourcePath)
{
    Bundle bundle;
    bundle._data->resourcePath = QDir::cleanPath(resourcePath);
    return bundle;
}

QString Bundle::resourcePath() const
{
    return _data->resourcePath;
}

QString Bundle::pathForResource(const QString& name, const QString& type, const QString& subfolder) const
{
    if (name.isEmpty())
        return {};
    QString path = _data->resourcePath + QLatin1Char('/');
    if (!subfolder.isEmpty())
        path += subfolder + QLatin1Char('/');
    path += name;
    // The type may come with or without its dot: "png" and ".png" give the same path.
    if (!type.isEmpty())
        path += (type.startsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + type;
    return QFileInfo::exists(path) ? path : QString();
}

QVariantMap Bundle::infoDictionary() const
{
    std::call_once(_data->infoRead, [data = _data.get()] {
        const QString path = data->resourcePath + QStringLiteral("/Info.plist");
        if (QFileInfo::exists(path))
            data->info = propertyListFromFile(path).toMap();
    });
    return _data->info;
}

QVariant Bundle::objectForInfoDictionaryKey(const QString& key) const
{
    return infoDictionary().value(key);
}

QString Bundle::bundleIdentifier() const
{
    return objectForInfoDictionaryKey(QStringLiteral("CFBundleIdentifier")).toString();
}

QString Bundle::localizedStringForKey(const QString& key, const QString& value, const QString& table) const
{
    const auto strings
        = StringTable::tableNamed(table.isEmpty() ? QStringLiteral("Localizable") : table, *this);
    // The fallback hangs on whether the table has the key, not on its text being empty.
    if (strings->contains(key))
        return strings->stringForKey(key);
    return value.isEmpty() ? key : value;
}

} // namespace platform
