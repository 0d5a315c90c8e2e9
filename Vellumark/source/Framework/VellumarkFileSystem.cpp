#include "Vellumark/source/Framework/VellumarkFileSystem.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/Uuid.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>

namespace fs = std::filesystem;

namespace VellumarkFileSystem {

namespace {

fs::path fsPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString qPath(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

fs::file_status linkStatus(const QString& path)
{
    std::error_code ignored;
    return fs::symlink_status(fsPath(path), ignored);
}

bool mirrorFolder(const fs::path& from, const fs::path& to, platform::Error* failure, const fs::path& skip)
{
    std::error_code code;
    for (fs::directory_iterator entry(from, code), end; !code && entry != end; entry.increment(code)) {
        const fs::path name = entry->path().filename();
        if (!skip.empty() && name == skip)
            continue;
        const fs::path target = to / name;
        const fs::file_status status = entry->symlink_status(code);
        if (code)
            break;
        if (!fs::is_directory(status)) {
            if (!linkOrCopy(qPath(entry->path()), qPath(target), failure))
                return false;
            continue;
        }
        if (!fs::create_directory(target, code) && !code)
            code = std::make_error_code(std::errc::file_exists);
        if (code)
            break;
        if (!mirrorFolder(entry->path(), target, failure, {}))
            return false;
    }
    if (code) {
        platform::setError(failure, error(code, qPath(from)));
        return false;
    }
    return true;
}

} // namespace

platform::Error error(const std::error_code& code, const QString& path)
{
    return platform::Error(platform::POSIXErrorDomain, code.value(),
        { { platform::LocalizedDescriptionKey,
              QStringLiteral("%1: %2").arg(path, QString::fromStdString(code.message())) },
            { platform::FilePathErrorKey, path } });
}

platform::Error error(int code, const QString& path)
{
    return error(std::error_code(code, std::generic_category()), path);
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

Location locate(const QString& root, const QString& relative, QString* resolved)
{
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString path = root + QLatin1Char('/') + relative;
    if (!exists(path))
        return Location::Missing;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return Location::Missing; // a dangling link leads nowhere
    if (resolved)
        *resolved = canonical;
    if (canonicalRoot.isEmpty() || !canonical.startsWith(canonicalRoot + QLatin1Char('/')))
        return Location::Outside;
    return Location::Inside;
}

bool exists(const QString& path)
{
    return fs::exists(linkStatus(path));
}

bool isRealFolder(const QString& path)
{
    return fs::is_directory(linkStatus(path));
}

bool isRegularFile(const QString& path)
{
    std::error_code ignored;
    return fs::is_regular_file(fsPath(path), ignored);
}

bool mirror(const QString& from, const QString& to, platform::Error* error, const QString& skip)
{
    std::error_code code;
    if (!fs::create_directory(fsPath(to), code)) {
        platform::setError(error,
            VellumarkFileSystem::error(code ? code : std::make_error_code(std::errc::file_exists), to));
        return false;
    }
    return mirrorFolder(fsPath(from), fsPath(to), error, skip.isEmpty() ? fs::path() : fsPath(skip));
}

bool linkOrCopy(const QString& from, const QString& to, platform::Error* error)
{
    const fs::path source = fsPath(from);
    const fs::path target = fsPath(to);
    std::error_code code;
    fs::create_hard_link(source, target, code);
    if (!code)
        return true;
    code.clear();
    const fs::file_status status = fs::symlink_status(source, code);
    if (!code) {
        if (fs::is_symlink(status))
            fs::copy_symlink(source, target, code);
        else if (fs::is_regular_file(status))
            fs::copy_file(source, target, code);
        else
            code = std::make_error_code(std::errc::operation_not_supported);
    }
    if (code) {
        platform::setError(error, VellumarkFileSystem::error(code, to));
        return false;
    }
    return true;
}

bool removeTree(const QString& path, platform::Error* error)
{
    std::error_code code;
    fs::remove_all(fsPath(path), code);
    if (code) {
        platform::setError(error, VellumarkFileSystem::error(code, path));
        return false;
    }
    return true;
}

bool remove(const QString& path, platform::Error* error)
{
    std::error_code code;
    fs::remove(fsPath(path), code);
    if (code) {
        platform::setError(error, VellumarkFileSystem::error(code, path));
        return false;
    }
    return true;
}

bool moveNoReplace(const QString& from, const QString& to, platform::Error* error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the flag: check, then rename.
        if (exists(to)) {
            platform::setError(error, VellumarkFileSystem::error(EEXIST, to));
            return false;
        }
        if (::rename(source.constData(), target.constData()) == 0)
            return true;
    }
    platform::setError(error, VellumarkFileSystem::error(errno, to));
    return false;
}

bool replace(const QString& from, const QString& to, platform::Error* error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    QByteArray old = source;
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            platform::setError(error, VellumarkFileSystem::error(errno, to));
            return false;
        }
        // A file system without atomic exchange: two renames, undone on failure.
        old = QFile::encodeName(siblingPath(to, QStringLiteral("old")));
        if (::rename(target.constData(), old.constData()) != 0) {
            platform::setError(error, VellumarkFileSystem::error(errno, to));
            return false;
        }
        if (::rename(source.constData(), target.constData()) != 0) {
            const int code = errno;
            ::rename(old.constData(), target.constData());
            platform::setError(error, VellumarkFileSystem::error(code, to));
            return false;
        }
    }
    platform::Error leftOver;
    if (!removeTree(QFile::decodeName(old), &leftOver))
        platform::logWarning(
            QStringLiteral("Unable to remove the previous package: %1").arg(leftOver.localizedDescription()));
    return true;
}

QString siblingPath(const QString& path, const QString& purpose)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + purpose
        + QLatin1Char('-') + platform::uuidString();
}

} // namespace VellumarkFileSystem
