/*
 * Works out the user's folders from environment variables and Qt's standard locations, with
 * fallbacks below the home folder. Most functions only build a path, and the caller creates the
 * folder with ensureFolder(). temporaryFolder() instead creates its folder when missing and checks
 * it on each call before handing out the path.
 */
#include "platform/foundation/StandardFolders.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Makes the folder when missing and checks that it is a real folder of this
// user; its mode is set to 0700 when it is anything else.
bool makePrivateFolder(const QString& path, Error* error)
{
    const QByteArray name = QFile::encodeName(path);
    // An existing entry is no failure yet; the checks below decide whether it can be used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, posixError(errno, QStringLiteral("The folder %2 could not be created: %1"), path));
        return false;
    }
    // The flags make the open fail on a symbolic link or anything but a folder. The later checks
    // use the descriptor, so they concern the very folder opened, even if the path is replaced
    // meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        setError(error, posixError(errno, QStringLiteral("The folder %2 could not be opened: %1"), path));
        return false;
    }
    struct stat info { };
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && info.st_uid != ::geteuid()) {
        setError(error, posixError(EPERM, QStringLiteral("The folder %2 belongs to another user: %1"), path));
        ok = false;
    } else if (ok && (info.st_mode & 0777) != 0700 && ::fchmod(fd, 0700) != 0) {
        setError(
            error, posixError(errno, QStringLiteral("The folder %2 could not be made private: %1"), path));
        ok = false;
    }
    ::close(fd);
    return ok;
}

QString xdgFolder(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // A relative value is ignored as if unset. Cleaning turns "/data/" into "/data", so the
    // appended name follows a single slash.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

} // namespace

QString applicationSupportFolder(const QString& appName)
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QLatin1Char('/') + appName;
}

QString cachesFolder(const QString& appName)
{
    return xdgFolder("XDG_CACHE_HOME", QStringLiteral(".cache")) + QLatin1Char('/') + appName;
}

QString logsFolder(const QString& appName)
{
    return xdgFolder("XDG_STATE_HOME", QStringLiteral(".local/state")) + QLatin1Char('/') + appName;
}

QString userDefaultsFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString documentsFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return path.isEmpty() ? QDir::homePath() + QStringLiteral("/Documents") : path;
}

QString picturesFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return path.isEmpty() ? QDir::homePath() + QStringLiteral("/Pictures") : path;
}

QString temporaryFolder(Error* error)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The system temporary folder is shared between users, so the fallback name carries the user
    // id: user 1000 gets a name ending in -1000.
    const QString path = !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists()
        ? QDir::cleanPath(runtime) + QStringLiteral("/varimel")
        : QDir::tempPath() + QStringLiteral("/varimel-%1").arg(::geteuid());
    // A local error lets the failure be logged even when the caller passes no error pointer.
    Error failure;
    if (makePrivateFolder(path, &failure))
        return path;
    logError(failure.localizedDescription());
    setError(error, failure);
    return {};
}

bool ensureFolder(const QString& path, Error* error)
{
    // mkpath() reports only success or failure, so errno is cleared to keep a stale code out of
    // the message; if it stays 0, EIO is reported.
    errno = 0;
    if (QDir().mkpath(path))
        return true;
    setError(error,
        posixError(errno ? errno : EIO, QStringLiteral("The folder %2 could not be created: %1"), path));
    return false;
}

} // namespace platform
