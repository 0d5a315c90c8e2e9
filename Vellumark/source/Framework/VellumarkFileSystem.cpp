/*
 * Mirrors folder trees with hard links, swaps one package for another and removes single entries,
 * reporting failures through an optional platform error. Paths arrive as QString, become
 * filesystem paths for the standard library's non-throwing calls, and each resulting error code is
 * turned back into a platform error. Mirroring recurses through folders and hands every other
 * entry to the link-or-copy step. Since linked files share their data, writing into a mirrored
 * file in place would also change the source; replace the entry instead.
 */
#include "Vellumark/source/Framework/VellumarkFileSystem.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"

#include <QFile>

#include <filesystem>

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

platform::Error codeError(const std::error_code& code, const QString& path)
{
    return platform::posixError(code.value(), path);
}

// Stops at the first failure and leaves what was already mirrored in the target, so clearing a
// partial tree is up to the caller.
bool mirrorFolder(const fs::path& from, const fs::path& to, platform::Error* failure, const fs::path& skip)
{
    std::error_code code;
    for (fs::directory_iterator entry(from, code), end; !code && entry != end; entry.increment(code)) {
        const fs::path name = entry->path().filename();
        if (!skip.empty() && name == skip)
            continue;
        const fs::path target = to / name;
        // The status of the entry itself, so a link to a folder counts as a non-folder and the
        // walk never descends through it.
        const fs::file_status status = entry->symlink_status(code);
        if (code)
            break;
        if (!fs::is_directory(status)) {
            if (!linkOrCopy(qPath(entry->path()), qPath(target), failure))
                return false;
            continue;
        }
        // An existing folder gives false without an error code; it is turned into file_exists so
        // that nothing is merged into it.
        if (!fs::create_directory(target, code) && !code)
            code = std::make_error_code(std::errc::file_exists);
        if (code)
            break;
        // The empty skip limits the exclusion to the top level: a deeper entry of the same name is
        // still mirrored.
        if (!mirrorFolder(entry->path(), target, failure, {}))
            return false;
    }
    if (code) {
        platform::setError(failure, codeError(code, qPath(from)));
        return false;
    }
    return true;
}

} // namespace

bool isRealFolder(const QString& path)
{
    std::error_code ignored;
    return fs::is_directory(fs::symlink_status(fsPath(path), ignored));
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
        platform::setError(error, codeError(code ? code : std::make_error_code(std::errc::file_exists), to));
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
    // Any link failure leads to a copy attempt, but an existing target makes that fail too, so
    // nothing is overwritten.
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
        platform::setError(error, codeError(code, to));
        return false;
    }
    return true;
}

bool remove(const QString& path, platform::Error* error)
{
    std::error_code code;
    // A path that does not exist sets no error code and so counts as success.
    fs::remove(fsPath(path), code);
    if (code) {
        platform::setError(error, codeError(code, path));
        return false;
    }
    return true;
}

bool replace(const QString& from, const QString& to, platform::Error* error)
{
    const std::optional<QString> old = platform::replaceItem(from, to, error);
    if (!old)
        return false;
    platform::Error leftOver;
    // The new package is already in place here, so a failed cleanup is only logged and the call
    // still succeeds.
    if (!old->isEmpty() && !platform::removeItemAtPath(*old, &leftOver))
        platform::logWarning(
            QStringLiteral("Unable to remove the previous package: %1").arg(leftOver.localizedDescription()));
    return true;
}

} // namespace VellumarkFileSystem
