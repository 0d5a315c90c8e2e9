/*
 * Copies a folder tree by working on open descriptors instead of path names. copyPackage opens the
 * source, creates the target folder and passes both descriptors to a Copier, whose copyFolder and
 * copySubfolder call each other once per level while copyFile moves the bytes. The steps share one
 * error pointer: whichever fails first fills it and returns false, and that false ends the walk on
 * all levels. copyPackage then removes the partial copy.
 */
#include "vellumark-gui/YTPackageCopy.h"

#include "vellumark-gui/YTBundle.h"

#include "platform/foundation/FileOperations.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace YTPackageCopy {

const QString YTImportErrorDomain = QStringLiteral("YTImportErrorDomain");

namespace {

// Depth counts from 0 at the package folder and is tested with a greater-than sign, so folders 64
// levels down are still copied and one at level 65 fails with ELOOP. Each open level holds
// descriptors, so the bound limits those as well as the recursion.
constexpr int MaximumDepth = 64;

// Closes its descriptor at the end of the scope, so the many early returns below need no close of
// their own. It cannot be copied, because two owners would close the same number twice. A negative
// value stands for a failed open, which the caller tests through get().
class Descriptor {
public:
    explicit Descriptor(int fd)
        : _fd(fd)
    {
    }
    ~Descriptor()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return _fd; }

private:
    int _fd;
};

struct Copier {
    QString kitName;
    platform::Error* error;

    bool fail(YTImportErrorCode code, const QString& description)
    {
        platform::setError(error, platform::Error::withDescription(YTImportErrorDomain, code, description));
        return false;
    }

    // Both texts go into one arg call, which fills the places together, so a "%1" inside a file
    // name is not taken for a place of its own.
    bool failSystem(int code, const QString& relative)
    {
        return fail(YTCopyError,
            YTBundle::dialogString(QStringLiteral("The kit \u201C%1\u201D could not be copied: %2"))
                .arg(kitName,
                    QStringLiteral("%1: %2").arg(relative, QString::fromLocal8Bit(std::strerror(code)))));
    }

    bool unsupported(const QString& relative)
    {
        return fail(YTUnsupportedItemError,
            YTBundle::dialogString(
                QStringLiteral(
                    "The kit \u201C%1\u201D holds \u201C%2\u201D, which is neither a file nor a folder."))
                .arg(kitName, relative));
    }

    bool copyFile(int from, int to, const char* name, const QString& relative)
    {
        // copyFolder looked at the item by name a moment earlier and it may have changed since, so
        // the type is tested again here on what was really opened. O_NOFOLLOW turns a link into
        // ELOOP, and O_NONBLOCK lets the open of a FIFO return at once.
        Descriptor source(::openat(from, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (source.get() < 0)
            return errno == ELOOP ? unsupported(relative) : failSystem(errno, relative);
        struct stat status { };
        if (::fstat(source.get(), &status) != 0)
            return failSystem(errno, relative);
        if (!S_ISREG(status.st_mode))
            return unsupported(relative);
        // O_EXCL refuses a name that is already there, so no file of the copy is written over. The
        // mode is fixed, so the source's permission bits are not carried along.
        Descriptor target(::openat(to, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (target.get() < 0)
            return failSystem(errno, relative);
        char buffer[1 << 16];
        for (;;) {
            const ssize_t count = ::read(source.get(), buffer, sizeof buffer);
            if (count < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (count < 0)
                return failSystem(errno, relative);
            if (count == 0)
                break;
            // A write may take fewer bytes than it was given. Of 65536 bytes read, a first write
            // of 40000 leaves 25536, and the next one starts at buffer + 40000.
            for (ssize_t done = 0; done < count;) {
                const ssize_t written
                    = ::write(target.get(), buffer + done, static_cast<size_t>(count - done));
                if (written < 0 && errno == EINTR)
                    continue;
                // A write that returns 0 sets no errno, so EIO is reported in its place. Without
                // this case the loop would make no progress and never end.
                if (written <= 0)
                    return failSystem(written < 0 ? errno : EIO, relative);
                done += written;
            }
        }
        return true;
    }

    bool copyFolder(int from, int to, const QString& relative, int depth)
    {
        if (depth > MaximumDepth)
            return failSystem(ELOOP, relative);
        // closedir also closes the descriptor that fdopendir was given, while from still belongs
        // to the caller. The listing therefore works on a duplicate, which must be closed by hand
        // if fdopendir fails.
        const int listing = ::dup(from);
        if (listing < 0)
            return failSystem(errno, relative);
        DIR* folder = ::fdopendir(listing);
        if (!folder) {
            ::close(listing);
            return failSystem(errno, relative);
        }
        bool ok = true;
        while (ok) {
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart. It is cleared in each round because the copying in between may have set it.
            errno = 0;
            const dirent* entry = ::readdir(folder);
            if (!entry) {
                if (errno != 0)
                    ok = failSystem(errno, relative);
                break;
            }
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            // The path from the package folder, "a" and then "a/b", serves messages only. Files
            // are opened by the raw bytes of name.
            const QString child
                = (relative.isEmpty() ? QString() : relative + QLatin1Char('/')) + QFile::decodeName(name);
            struct stat status { };
            if (::fstatat(from, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                ok = failSystem(errno, child);
            } else if (S_ISREG(status.st_mode)) {
                ok = copyFile(from, to, name, child);
            } else if (S_ISDIR(status.st_mode)) {
                ok = copySubfolder(from, to, name, child, depth);
            } else {
                ok = unsupported(child);
            }
        }
        ::closedir(folder);
        return ok;
    }

    bool copySubfolder(int from, int to, const char* name, const QString& relative, int depth)
    {
        // An item that has turned into a link or a file since the listing gives ELOOP or ENOTDIR,
        // and both are reported as an unsupported item.
        Descriptor source(::openat(from, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (source.get() < 0)
            return errno == ELOOP || errno == ENOTDIR ? unsupported(relative) : failSystem(errno, relative);
        if (::mkdirat(to, name, 0755) != 0)
            return failSystem(errno, relative);
        Descriptor target(::openat(to, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (target.get() < 0)
            return failSystem(errno, relative);
        return copyFolder(source.get(), target.get(), relative, depth + 1);
    }
};

} // namespace

bool copyPackage(const QString& from, const QString& to, platform::Error* error)
{
    Copier copier { QFileInfo(from).fileName(), error };
    Descriptor source(::open(QFile::encodeName(from).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (source.get() < 0)
        return copier.failSystem(errno, QFileInfo(from).fileName());
    const QByteArray target = QFile::encodeName(to);
    // An existing item at the target path makes mkdir fail. This return comes before the cleanup
    // below, so that item is left alone.
    if (::mkdir(target.constData(), 0755) != 0)
        return copier.failSystem(errno, QFileInfo(to).fileName());
    // The inner scope closes the new folder before it may be removed.
    bool ok = false;
    {
        Descriptor made(::open(target.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        ok = made.get() >= 0 ? copier.copyFolder(source.get(), made.get(), QString(), 0)
                             : copier.failSystem(errno, QFileInfo(to).fileName());
    }
    if (!ok)
        platform::removeItemAtPath(to);
    return ok;
}

} // namespace YTPackageCopy
