// File alias records as small binary property lists.
#include "frameworks/RUDazizodazi/FileAlias.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListValues.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QVariantMap>

#include <sys/stat.h>

namespace {

const QString aliasPathKey = QStringLiteral("Path");
const QString aliasDeviceKey = QStringLiteral("Device");
const QString aliasInodeKey = QStringLiteral("Inode");

// The -1 values mean that no identity could be read.
struct FileAliasIdentity {
    qint64 device = -1;
    qint64 inode = -1;
};

FileAliasIdentity fileAliasIdentity(const QString& path)
{
    struct stat info { };
    // stat follows symbolic links, so a link has the identity of the file it points to.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return { static_cast<qint64>(info.st_dev), static_cast<qint64>(info.st_ino) };
}

} // namespace

QByteArray aliasDataWithFileURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // The path is made absolute so that the record does not depend on the working directory at the
    // time it is resolved.
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    QVariantMap record { { aliasPathKey, path } };
    const FileAliasIdentity identity = fileAliasIdentity(path);
    // Without an identity the record holds the path alone and can later be resolved by that path
    // only.
    if (identity.inode >= 0) {
        record.insert(aliasDeviceKey, identity.device);
        record.insert(aliasInodeKey, identity.inode);
    }
    return platform::dataFromPropertyList(record, platform::PropertyListFormat::Binary);
}

QUrl fileURLByResolvingAliasData(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    const QVariant plist = platform::propertyListFromBinaryData(data);
    if (!platform::isMap(plist))
        return {};
    const QVariantMap record = plist.toMap();
    const QVariant pathValue = record.value(aliasPathKey);
    if (!platform::isString(pathValue) || pathValue.toString().isEmpty())
        return {};
    const QString path = pathValue.toString();
    // The path comes first: when something exists there, it is returned without a look at the
    // stored identity.
    if (QFileInfo::exists(path))
        return QUrl::fromLocalFile(path);
    // Moved within its folder: the same identity under another name.
    const QVariant device = record.value(aliasDeviceKey);
    const QVariant inode = record.value(aliasInodeKey);
    // A record without identity stops here; otherwise the missing values would be read as 0 in the
    // comparison below.
    if (!platform::isNumber(device) || !platform::isNumber(inode))
        return {};
    // Lists the files directly in the folder of the stored path, hidden ones included, without
    // going into subfolders.
    QDirIterator siblings(QFileInfo(path).absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (siblings.hasNext()) {
        const QString candidate = siblings.next();
        const FileAliasIdentity identity = fileAliasIdentity(candidate);
        // Both numbers have to match, since an inode number is unique only within its device. A
        // candidate whose identity cannot be read has inode -1, which aliasDataWithFileURL never
        // stores.
        if (identity.device == device.toLongLong() && identity.inode == inode.toLongLong())
            return QUrl::fromLocalFile(candidate);
    }
    return {};
}
