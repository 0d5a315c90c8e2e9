/*
 * Moves, swaps, removes, flushes, creates and reads files through system calls, and reports
 * failures as POSIX errors that name a path. Moves and swaps first try renameat2 with a flag and
 * turn to plain link and rename steps when errno says that flags are unsupported, so errno has to
 * survive from the failing call to that check. The numbered moves and replaceItem() build on these
 * two operations. Names are confined to a folder by comparing canonical paths. A process-wide
 * switch can turn the rename flags off.
 */
#include "platform/foundation/FileOperations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

const QString POSIXErrorDomain = QStringLiteral("NSPOSIXErrorDomain");

namespace {

// While true, renameWithFlags() fails with EINVAL before it touches the disk, which sends its
// callers to their fallbacks.
std::atomic<bool> renameFlagsUnsupported = false;

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// Tells a missing flag or call from a real refusal such as EEXIST or EACCES; a fallback starts on
// these codes alone.
bool isUnsupported(int code)
{
    return code == EINVAL || code == ENOSYS || code == ENOTSUP;
}

// renameat2 with flags; a file system without them answers EINVAL.
int renameWithFlags(const QByteArray& from, const QByteArray& to, unsigned flags)
{
    if (renameFlagsUnsupported) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags);
}

// Uses lstat, so a link to a folder is no folder here and moveWithoutFlag() moves the link itself.
bool isFolder(const QByteArray& path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// No-replace without the flag. A file gets a second name that link() makes
// only where nothing is; a folder replaces an empty placeholder of our own.
int moveWithoutFlag(const QByteArray& from, const QByteArray& to)
{
    if (!isFolder(from)) {
        // Fails with EEXIST when the target name is taken, the same code the flag gives, so
        // callers need not know which way was used.
        if (::link(from.constData(), to.constData()) != 0)
            return -1;
        // When the old name cannot be removed, the new one is withdrawn so that the file does not
        // keep both. The code is saved first because the second unlink may overwrite errno.
        if (::unlink(from.constData()) != 0) {
            const int code = errno;
            ::unlink(to.constData());
            errno = code;
            return -1;
        }
        return 0;
    }
    // mkdir() fails with EEXIST if anything is there. The rename() below can replace an empty
    // folder but not a filled one, so entries put into the placeholder meanwhile are not lost.
    if (::mkdir(to.constData(), 0700) != 0)
        return -1;
    if (::rename(from.constData(), to.constData()) != 0) {
        const int code = errno;
        ::rmdir(to.constData());
        errno = code;
        return -1;
    }
    return 0;
}

// Flushes a regular file or a folder; pipes, devices and sockets hold nothing
// to flush, and opening them must not wait for a peer.
bool syncOne(const QString& path, bool folder, Error* error)
{
    const int fd = ::open(nativePath(path).constData(),
        O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) {
        setError(error, posixError(errno, QStringLiteral("The file %2 could not be flushed: %1"), path));
        return false;
    }
    struct stat info;
    // The type is taken from the open descriptor, so it belongs to the item that was opened even
    // if the path has changed since.
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        ::close(fd);
        return true;
    }
    const bool synced = ::fsync(fd) == 0;
    // Copied before close(), which may change errno.
    const int code = errno;
    ::close(fd);
    if (!synced)
        setError(error, posixError(code, QStringLiteral("The file %2 could not be flushed: %1"), path));
    return synced;
}

// The message shows the bare name, while the path entry that posixError() filled with that name is
// overwritten with folder and name joined.
Error nameError(int code, const QString& description, const QString& folder, const QString& name)
{
    Error error = posixError(code, description, name);
    error.userInfo().insert(FilePathErrorKey, folder + QLatin1Char('/') + name);
    return error;
}

} // namespace

Error posixError(int code, const QString& description, const QString& path)
{
    // The reason goes in before the path, so a "%1" inside a path stays as it is.
    QString text = description;
    text.replace(QLatin1String("%1"), QString::fromLocal8Bit(std::strerror(code)));
    text.replace(QLatin1String("%2"), path);
    return Error(POSIXErrorDomain, code, { { LocalizedDescriptionKey, text }, { FilePathErrorKey, path } });
}

Error posixError(int code, const QString& path)
{
    return posixError(code, QStringLiteral("%2: %1"), path);
}

// Looks at the link itself, so a link that leads nowhere exists too. Any lstat failure, not just
// ENOENT, reads as absent.
bool itemExists(const QString& path)
{
    struct stat info;
    return ::lstat(nativePath(path).constData(), &info) == 0;
}

bool moveItemNoReplace(const QString& from, const QString& to, Error* error)
{
    const QByteArray source = nativePath(from);
    const QByteArray target = nativePath(to);
    int result = renameWithFlags(source, target, RENAME_NOREPLACE);
    // The fallback leaves its own errno, so the report below gives the reason of whichever attempt
    // came last.
    if (result != 0 && isUnsupported(errno))
        result = moveWithoutFlag(source, target);
    if (result != 0) {
        setError(error, posixError(errno, QStringLiteral("The file %2 could not be put in place: %1"), to));
        return false;
    }
    return true;
}

std::optional<QString> moveFileToUniqueName(
    const QString& from, const QString& folder, const QString& name, const QString& extension, Error* error)
{
    const QString dot = extension.isEmpty() ? QString() : QStringLiteral(".") + extension;
    // For "report" and "txt" the names tried are "report.txt", "report 2.txt" and so on up to
    // "report 999.txt".
    for (int n = 1; n < 1000; ++n) {
        const QString target
            = QDir(folder).filePath((n == 1 ? name : QStringLiteral("%1 %2").arg(name).arg(n)) + dot);
        Error moveError;
        if (moveItemNoReplace(from, target, &moveError))
            return target;
        if (moveError.code() == EEXIST)
            continue;
        // EXDEV means that a rename cannot reach the target's file system; other codes would come
        // back for the next number as well, so they end the search.
        if (moveError.code() != EXDEV) {
            setError(error, moveError);
            return std::nullopt;
        }
        // Another file system: a copy into a file made exclusively.
        constexpr qint64 largestCopy = qint64(2000) * 1024 * 1024;
        // The whole file is held in memory, so one above 2000 MiB is refused with EFBIG. A link is
        // refused rather than replaced by a copy of what it leads to.
        const std::optional<QByteArray> data = readRegularFile(from, largestCopy, error, FollowLinks::No);
        if (!data)
            return std::nullopt;
        Error writeError;
        // A new file is made, so its permissions come from the umask and not from the original.
        if (writeNewFile(target, *data, &writeError, FileAccess::Shared)) {
            // The original goes after the copy was written and closed without error; a failed copy
            // leaves it in place.
            removeItemAtPath(from);
            return target;
        }
        // Exclusive creation found the name taken. The next number is tried, and the file is read
        // again for it.
        if (writeError.code() == EEXIST)
            continue;
        setError(error, writeError);
        return std::nullopt;
    }
    setError(error, posixError(EEXIST, QStringLiteral("No free name for %2 was found: %1"), from));
    return std::nullopt;
}

std::optional<QString> moveItemAside(const QString& path, const QString& suffix, Error* error)
{
    for (int n = 1; n < 1000; ++n) {
        const QString aside = n == 1 ? path + suffix : QStringLiteral("%1%2 %3").arg(path, suffix).arg(n);
        Error moveError;
        if (moveItemNoReplace(path, aside, &moveError))
            return aside;
        // The error is built anew because the one from the move names the target, while the user
        // knows the item by its old path.
        if (moveError.code() != EEXIST) {
            setError(error,
                posixError(int(moveError.code()), QStringLiteral("%2 could not be moved aside: %1"), path));
            return std::nullopt;
        }
    }
    setError(error, posixError(EEXIST, QStringLiteral("%2 could not be moved aside: %1"), path));
    return std::nullopt;
}

bool exchangeItems(const QString& a, const QString& b, Error* error)
{
    const QByteArray first = nativePath(a);
    const QByteArray second = nativePath(b);
    if (renameWithFlags(first, second, RENAME_EXCHANGE) == 0)
        return true;
    // A real failure is reported as it is; the three renames are tried just where the flag is
    // missing.
    if (!isUnsupported(errno)) {
        setError(error, posixError(errno, QStringLiteral("The file %2 could not be replaced: %1"), b));
        return false;
    }
    // Checked before anything moves, since the first rename would already take b away. The error
    // names the missing item, a first if both are gone.
    if (!itemExists(a) || !itemExists(b)) {
        setError(error,
            posixError(
                ENOENT, QStringLiteral("The file %2 could not be replaced: %1"), itemExists(a) ? b : a));
        return false;
    }
    // Without the flag: b steps aside, a takes its place, b takes a's.
    const QByteArray aside = nativePath(siblingTemporaryPath(b, QStringLiteral("old")));
    // Takes the code as an argument because the undo renames may overwrite errno before the error
    // is built.
    const auto failed = [&](int code) {
        setError(error, posixError(code, QStringLiteral("The file %2 could not be replaced: %1"), b));
        return false;
    };
    if (::rename(second.constData(), aside.constData()) != 0)
        return failed(errno);
    if (::rename(first.constData(), second.constData()) != 0) {
        // The path of b is empty at this point, so its item can go straight back from the hidden
        // path.
        const int code = errno;
        ::rename(aside.constData(), second.constData());
        return failed(code);
    }
    if (::rename(aside.constData(), first.constData()) != 0) {
        // The undo runs backwards: a's item leaves b first, and then b's item returns. In the
        // other order, b's item would replace a's.
        const int code = errno;
        ::rename(second.constData(), first.constData());
        ::rename(aside.constData(), second.constData());
        return failed(code);
    }
    return true;
}

std::optional<QString> replaceItem(const QString& from, const QString& to, Error* error)
{
    // If something appears at the target after this check, the move fails with EEXIST and does not
    // replace it.
    if (!itemExists(to)) {
        if (!moveItemNoReplace(from, to, error))
            return std::nullopt;
        return QString();
    }
    if (!exchangeItems(from, to, error))
        return std::nullopt;
    // After the swap, the old item lies where the new one came from.
    return from;
}

bool removeItemAtPath(const QString& path, Error* error)
{
    const QByteArray name = nativePath(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0) {
        // Gone already counts as removed, here and after unlink() and rmdir() below, so another
        // process removing the same item causes no error.
        if (errno == ENOENT)
            return true;
        setError(error, posixError(errno, QStringLiteral("The file %2 could not be removed: %1"), path));
        return false;
    }
    // Links come this way, even those to folders, because lstat does not follow them.
    if (!S_ISDIR(info.st_mode)) {
        if (::unlink(name.constData()) == 0 || errno == ENOENT)
            return true;
        setError(error, posixError(errno, QStringLiteral("The file %2 could not be removed: %1"), path));
        return false;
    }
    const QDir folder(path);
    // Hidden and System bring in dot files, pipes, sockets and broken links; an entry left off the
    // list would make rmdir() fail because the folder is not empty.
    const QStringList entries
        = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // Contents go before their folder. The first failure stops the walk, and what was removed
        // by then stays removed.
        if (!removeItemAtPath(path + QLatin1Char('/') + entry, error))
            return false;
    }
    if (::rmdir(name.constData()) == 0 || errno == ENOENT)
        return true;
    setError(error, posixError(errno, QStringLiteral("The folder %2 could not be removed: %1"), path));
    return false;
}

bool syncItem(const QString& path, Error* error)
{
    struct stat info;
    // A path whose status cannot be read counts as nothing to flush, and so does a link.
    if (::lstat(nativePath(path).constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return true;
    if (!S_ISDIR(info.st_mode))
        return syncOne(path, false, error);
    // Without the FollowSymlinks flag, the iterator does not descend into linked folders.
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        // syncOne() opens with O_NOFOLLOW, so a link passed to it would be reported as an error.
        if (entry.isSymLink())
            continue;
        if (!syncOne(entries.filePath(), entry.isDir(), error))
            return false;
    }
    // The iterator lists what is inside, so the folder's own entries need this last flush.
    return syncOne(path, true, error);
}

bool syncFolder(const QString& path, Error* error)
{
    return syncOne(path, true, error);
}

QString siblingTemporaryPath(const QString& path, const QString& mark)
{
    const QFileInfo info(path);
    // Staying in the same folder lets a later rename between the two paths remain within one
    // folder.
    const QString folder = info.absolutePath();
    for (;;) {
        // The random number is padded to eight hex digits: "/data/a.txt" with the mark "old" may
        // give "/data/.a.txt.old-0000beef".
        const QString candidate = QStringLiteral("%1/.%2.%3-%4")
                                      .arg(folder, info.fileName(), mark)
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!itemExists(candidate))
            return candidate;
    }
}

// The descriptor belongs to the caller, who has to close it. O_EXCL makes an existing link fail
// with EEXIST even when it leads nowhere.
int createFileExclusively(const QString& path, Error* error, FileAccess access)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
        access == FileAccess::Private ? 0600 : 0666);
    if (fd < 0)
        setError(error, posixError(errno, QStringLiteral("The file %2 could not be created: %1"), path));
    return fd;
}

bool writeNewFile(const QString& path, const QByteArray& data, Error* error, FileAccess access)
{
    const int fd = createFileExclusively(path, error, access);
    if (fd < 0)
        return false;
    const char* next = data.constData();
    qint64 left = data.size();
    int code = 0;
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes becomes EIO, so the loop cannot spin without progress; a
        // partial write just moves next and left on.
        if (written <= 0) {
            code = written < 0 ? errno : EIO;
            break;
        }
        next += written;
        left -= written;
    }
    // close() may be the first to report a failed write. An earlier code is kept, as it is the
    // cause.
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0)
        return true;
    // Creation has succeeded by this point, so the file removed is the one made here and not an
    // older one that made creation fail.
    setError(error, posixError(code, QStringLiteral("The file %2 could not be written: %1"), path));
    ::unlink(nativePath(path).constData());
    return false;
}

std::optional<QByteArray> readRegularFile(
    const QString& path, qint64 maxSize, Error* error, FollowLinks links)
{
    return readRegularFileAt(AT_FDCWD, path, path, maxSize, error, links);
}

std::optional<QByteArray> readRegularFileAt(int folder, const QString& name, const QString& path,
    qint64 maxSize, Error* error, FollowLinks links, FileStamp* stamp)
{
    const QString cannotRead = QStringLiteral("The file %2 could not be read: %1");
    // O_NONBLOCK: opening a pipe or a device must not wait for a writer.
    const int fd = ::openat(folder, nativePath(name).constData(),
        O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == FollowLinks::No ? O_NOFOLLOW : 0));
    if (fd < 0) {
        setError(error, posixError(errno, cannotRead, path));
        return std::nullopt;
    }
    // Closes the descriptor on the error paths. The code is passed by value, so close() cannot
    // change it.
    const auto failed = [&](int code, const QString& description) {
        ::close(fd);
        setError(error, posixError(code, description, path));
        return std::nullopt;
    };
    struct stat info;
    // Asks the descriptor rather than the path, so type, size and stamp describe the file that the
    // reads below use.
    if (::fstat(fd, &info) != 0)
        return failed(errno, cannotRead);
    if (S_ISDIR(info.st_mode))
        return failed(EISDIR, cannotRead);
    if (!S_ISREG(info.st_mode))
        return failed(EINVAL, QStringLiteral("The item %2 is no regular file and is not read: %1"));
    // Seconds and nanoseconds join into one number: 2 s and 5 ns give 2000000005. It is filled
    // before the size check, so a file refused as too large has its stamp too.
    if (stamp)
        *stamp = { qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec };
    const auto tooLarge = [maxSize] {
        return QStringLiteral("The file %2 is larger than %3 bytes and is not read: %1")
            .replace(QLatin1String("%3"), QString::number(maxSize));
    };
    if (info.st_size > maxSize)
        return failed(EFBIG, tooLarge());
    // The file may grow while it is read: one byte more than allowed tells.
    QByteArray data;
    // The spare byte lets one read show the end: a file of 100 bytes gets a buffer of 101, the
    // read returns 100, and the loop stops with room left.
    data.resize(static_cast<qsizetype>(info.st_size) + 1);
    qint64 length = 0;
    for (;;) {
        // Reached when the file holds more than its status said. With a stated size of 0, the
        // one-byte buffer fills and grows to 4098 bytes, or to maxSize + 1 if that is less. Since
        // length is at most maxSize here, the buffer does grow, and read() is not asked for zero
        // bytes, which would look like the end.
        if (length == data.size()) {
            if (length > maxSize)
                return failed(EFBIG, tooLarge());
            data.resize(static_cast<qsizetype>(std::min(maxSize + 1, length * 2 + 4096)));
        }
        const ssize_t count = ::read(fd, data.data() + length, static_cast<size_t>(data.size() - length));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failed(errno, cannotRead);
        if (count == 0)
            break;
        length += count;
        // All the bytes its status gave, and room left: the read stopped at the
        // file's end, and asking again would only answer nothing.
        if (length == info.st_size && length < data.size())
            break;
    }
    ::close(fd);
    if (length > maxSize) {
        setError(error, posixError(EFBIG, tooLarge(), path));
        return std::nullopt;
    }
    // Drops the unused rest of the buffer.
    data.truncate(static_cast<qsizetype>(length));
    return data;
}

// A NUL would end the name early in the system calls, so the file reached would differ from the
// name that was checked.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

NameLocation locateNameInFolder(const QString& folder, const QString& name, QString* resolved, Error* error)
{
    // Cleared first, so an answer other than Inside leaves no path from an earlier call.
    if (resolved)
        resolved->clear();
    if (!isPlainFileName(name)) {
        setError(error,
            nameError(EINVAL, QStringLiteral("The name %2 is not a plain file name: %1"), folder, name));
        return NameLocation::NotPlain;
    }
    const QString path = folder + QLatin1Char('/') + name;
    // Follows links and gives an empty string when nothing exists at the end, which is why a
    // broken link counts as missing.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) {
        setError(
            error, nameError(ENOENT, QStringLiteral("The file %2 could not be found: %1"), folder, name));
        return NameLocation::Missing;
    }
    QString root = QFileInfo(folder).canonicalFilePath();
    // The slash makes the prefix end at a whole component; without it, "/data/box2/x" would pass
    // as inside "/data/box".
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    // An empty folder has no canonical path, and the slash just added would turn it into the root,
    // which every absolute path starts with. Cleared, it leads to Outside; a folder given as "/"
    // keeps its root.
    if (root.size() == 1 && folder.isEmpty())
        root.clear();
    if (root.isEmpty() || !canonical.startsWith(root)) {
        setError(error,
            nameError(EACCES, QStringLiteral("The name %2 leads outside its folder: %1"), folder, name));
        return NameLocation::Outside;
    }
    if (resolved)
        *resolved = canonical;
    return NameLocation::Inside;
}

std::optional<QString> resolveNameInFolder(const QString& folder, const QString& name, Error* error)
{
    QString resolved;
    // The error is already filled by the call, so it is passed on as it is.
    if (locateNameInFolder(folder, name, &resolved, error) != NameLocation::Inside)
        return std::nullopt;
    return resolved;
}

void setRenameFlagsUnsupportedForTesting(bool unsupported)
{
    renameFlagsUnsupported = unsupported;
}

} // namespace platform
