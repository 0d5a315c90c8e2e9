/*
 * Moves files and folders into the user's Trash as pairs: the item in files/ and a note of its
 * origin in info/. recycle() handles the paths one by one through recycleOne(), and a failure does
 * not stop the rest. The info file is written before the item is moved and removed again if the
 * move fails, which keeps the pairs matched.
 */
#include "platform/workspace/Workspace.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StandardFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace platform {

namespace {

QString trashInfo(const QString& path)
{
    // Slashes stay as they are and other special bytes are percent-encoded, so "/home/a b" is
    // stored as "/home/a%20b". Both values go into one arg() call, because a second call could
    // take a "%20" from the path for a place marker.
    const QByteArray encoded = QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/");
    return QStringLiteral("[Trash Info]\nPath=%1\nDeletionDate=%2\n")
        .arg(QString::fromLatin1(encoded),
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
}

} // namespace

Workspace& Workspace::sharedWorkspace()
{
    static Workspace workspace;
    return workspace;
}

QString Workspace::trashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

QStringList Workspace::recycle(const QStringList& paths, Error* error)
{
    QStringList failed;
    for (const QString& path : paths) {
        Error reason;
        if (!recycleOne(path, &reason)) {
            failed.append(path);
            // With several failures the Error ends up describing the last one; the returned list
            // names them all.
            setError(error, reason);
        }
    }
    return failed;
}

bool Workspace::recycleOne(const QString& path, Error* error)
{
    const QByteArray source = QFile::encodeName(path);
    struct stat status { };
    // lstat() looks at a symbolic link itself, so a link with a missing target can still be
    // recycled.
    if (::lstat(source.constData(), &status) != 0) {
        setError(error, posixError(errno, path));
        return false;
    }
    const QString files = trashFolder() + QStringLiteral("/files");
    const QString info = trashFolder() + QStringLiteral("/info");
    if (!ensureFolder(files, error) || !ensureFolder(info, error))
        return false;
    // The info file is made exclusively first: its name reserves the name in files/.
    const QString base = QFileInfo(path).fileName();
    const QByteArray entry = trashInfo(path).toUtf8();
    // Tries the plain name first and then numbered ones: "notes.txt", "notes.txt.2", "notes.txt.3"
    // and so on up to 9999. Only a name that is taken leads to another attempt; other errors end
    // the call.
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString name = attempt == 1 ? base : QStringLiteral("%1.%2").arg(base).arg(attempt);
        const QString infoPath = info + QLatin1Char('/') + name + QStringLiteral(".trashinfo");
        Error reason;
        if (!writeNewFile(infoPath, entry, &reason)) {
            if (reason.domain() == POSIXErrorDomain && reason.code() == EEXIST)
                continue;
            setError(error, reason);
            return false;
        }
        if (moveItemNoReplace(path, files + QLatin1Char('/') + name, &reason))
            return true;
        // Gives the reserved name back, so that no info entry is left pointing at an item that was
        // not moved.
        QFile::remove(infoPath);
        // A file left in files/ without its info entry keeps its name.
        if (reason.domain() == POSIXErrorDomain && reason.code() == EEXIST)
            continue;
        setError(error, posixError(reason.code(), path));
        return false;
    }
    setError(error, posixError(EEXIST, path));
    return false;
}

} // namespace platform
