// File wrappers.
#include "frameworks/QKQTKit/QKFileWrapper.h"

#include "frameworks/QKQTKit/QKBrowserView.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/FileOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

namespace {

// Packs a file's name, bytes and date into a keyed archive of a map, and unpacks them again.
// Writing and reading share these four keys, so changing one loses that entry in archives already
// written.
const QString wrapperKindKey = QStringLiteral("QKFileWrapper");
const QString wrapperNameKey = QStringLiteral("preferredFilename");
const QString wrapperContentsKey = QStringLiteral("contents");
const QString wrapperDateKey = QStringLiteral("modificationDate");

} // namespace

std::optional<QKFileWrapper> QKFileWrapper::wrapperWithPath(const QString& path)
{
    std::optional<QByteArray> data = platform::readRegularFile(path, QKBrowserView::maximumFileSize);
    if (!data)
        return std::nullopt;
    return QKFileWrapper { QFileInfo(path).fileName(), *data, QFileInfo(path).lastModified() };
}

QByteArray QKFileWrapper::serializedRepresentation() const
{
    // The date is kept as seconds with a fraction: 1500 milliseconds are stored as 1.5. An invalid
    // date is stored as 0.0.
    const QVariantMap root { { wrapperKindKey, 1 }, { wrapperNameKey, preferredFilename },
        { wrapperContentsKey, contents },
        { wrapperDateKey,
            modificationDate.isValid() ? double(modificationDate.toMSecsSinceEpoch()) / 1000.0 : 0.0 } };
    return platform::archivedDataWithRootObject(root, platform::ArchiveKind::Keyed);
}

std::optional<QKFileWrapper> QKFileWrapper::wrapperWithSerializedRepresentation(const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    const QVariantMap root = platform::unarchiveObjectWithData(data, platform::ArchiveKind::Keyed).toMap();
    // Bytes that do not unarchive to a map leave root empty, and its missing kind reads as 0, so
    // they are rejected. Checking the type of the contents tells an empty file, which is accepted,
    // from a missing entry.
    if (root.value(wrapperKindKey).toInt() != 1
        || root.value(wrapperContentsKey).typeId() != QMetaType::QByteArray)
        return std::nullopt;
    // A stored 0.0 comes back as the start of 1970, a valid date.
    return QKFileWrapper { root.value(wrapperNameKey).toString(),
        root.value(wrapperContentsKey).toByteArray(),
        QDateTime::fromMSecsSinceEpoch(qint64(root.value(wrapperDateKey).toDouble() * 1000.0)) };
}
