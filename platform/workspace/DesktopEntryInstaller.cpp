/*
 * Copies a staged desktop entry into the user's applications folder unless another applications
 * folder already has a file of the same name. The staged entry is read and parsed first, so that
 * only bytes that form a desktop entry are written, unchanged.
 */
#include "platform/workspace/DesktopEntryInstaller.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/workspace/DesktopEntry.h"

#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

constexpr qint64 maximumStagedEntrySize = 1 << 20;

} // namespace

bool installDesktopEntryIfMissing(const QString& stagedEntryPath, Error* error)
{
    const QFileInfo staged(stagedEntryPath);
    const QString id = staged.fileName();
    const QString stagedFolder = QDir::cleanPath(staged.absolutePath());
    for (const QString& folder : DesktopEntry::applicationFolders()) {
        // The staged entry's own folder may be among those searched and must not count, or the
        // entry would pass as installed already. Both paths are cleaned because they are compared
        // as text.
        if (QDir::cleanPath(folder) != stagedFolder && QFileInfo(QDir(folder).filePath(id)).isFile())
            return true;
    }
    const std::optional<QByteArray> data = readRegularFile(stagedEntryPath, maximumStagedEntrySize, error);
    if (!data)
        return false;
    if (!DesktopEntry::fromData(*data, stagedEntryPath)) {
        setError(error, posixError(EINVAL, QStringLiteral("%2 is not a desktop entry: %1"), stagedEntryPath));
        return false;
    }
    const QString folder = applicationSupportFolder(QStringLiteral("applications"));
    if (!ensureFolder(folder, error))
        return false;
    const QString path = QDir(folder).filePath(id);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no half-written entry.
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) < 0 || !file.commit()) {
        setError(error, posixError(EIO, QStringLiteral("The desktop entry %2 could not be written: %1"), path));
        return false;
    }
    return true;
}

} // namespace platform
