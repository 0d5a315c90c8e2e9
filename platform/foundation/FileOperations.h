// File operations that must not be done half: errors naming the path, renames
// that never replace or that swap in one step, exclusive creation, capped
// reads of regular files and names that must stay inside their folder.
#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

extern const QString POSIXErrorDomain; // "NSPOSIXErrorDomain", codes are errno values

// An error of the POSIX domain for the path. In the description "%1" stands
// for the system's reason and "%2" for the path, so both always show:
// posixError(errno, "The file %2 could not be replaced: %1", path).
Error posixError(int code, const QString& description, const QString& path);
// The same with the description "<path>: <reason>".
Error posixError(int code, const QString& path);

// Something, a link included, is at the path.
bool itemExists(const QString& path);

// Renames from to to, failing with EEXIST when anything (a link included) is
// at to. Where the file system lacks RENAME_NOREPLACE a file is linked and
// unlinked and a folder replaces an empty placeholder made exclusively, so
// nothing at to is ever replaced.
bool moveItemNoReplace(const QString& from, const QString& to, Error* error = nullptr);

// Moves the file into the folder as "name.extension", or "name 2.extension"
// and so on when that is taken; nothing there is replaced. Across file systems
// the file is copied into a new file and the original removed. Answers the
// path it took.
std::optional<QString> moveFileToUniqueName(const QString& from, const QString& folder, const QString& name,
    const QString& extension, Error* error = nullptr);

// Swaps the items at the two paths (both must exist) with RENAME_EXCHANGE;
// where the flag is unsupported, with three renames through a hidden path
// beside b, undone on failure so that each path always holds one whole item.
bool exchangeItems(const QString& a, const QString& b, Error* error = nullptr);

// Puts the item at from in the place of to. Answers where the item that was
// at to lies now (an empty string when there was none), for the caller to
// remove, or nullopt with both left as they were.
std::optional<QString> replaceItem(const QString& from, const QString& to, Error* error = nullptr);

// Moves an item that cannot be used out of the way, beside itself to
// "<path><suffix>" (numbered "<path><suffix> 2", ... when taken), so that
// nothing is replaced and its bytes stay for the user. A link is moved, never
// what it leads to. Answers the new path, or nullopt with an error.
std::optional<QString> moveItemAside(const QString& path, const QString& suffix, Error* error = nullptr);

// Removes the item; a folder with everything in it. Links are removed, never
// followed. A missing item is no error.
bool removeItemAtPath(const QString& path, Error* error = nullptr);

// Flushes a file, or a folder and everything in it, to the disk; links,
// pipes and devices are left alone.
bool syncItem(const QString& path, Error* error = nullptr);
// Flushes the entries of a folder (a rename in it), not what they hold.
bool syncFolder(const QString& path, Error* error = nullptr);

// A hidden path beside path that nothing uses yet: ".<name>.<mark>-<random>".
QString siblingTemporaryPath(const QString& path, const QString& mark);

// Who may read a new file: its owner only, or everyone the umask allows.
enum class FileAccess { Private, Shared };

// Creates a new file exclusively (never an existing file or a link) and
// returns its descriptor, or -1 with an error.
int createFileExclusively(
    const QString& path, Error* error = nullptr, FileAccess access = FileAccess::Private);

// Creates a new file exclusively and writes the data into it; on any failure
// the file is removed again and false returned with an error.
bool writeNewFile(const QString& path, const QByteArray& data, Error* error = nullptr,
    FileAccess access = FileAccess::Private);

enum class FollowLinks { Yes, No };

// The contents of the regular file at path, at most maxSize bytes. Folders,
// devices, pipes and sockets are refused without blocking, a link too when
// links are not followed, and a larger file is refused (EFBIG) before it is read.
std::optional<QByteArray> readRegularFile(
    const QString& path, qint64 maxSize, Error* error = nullptr, FollowLinks links = FollowLinks::Yes);
// The size and modification time of a file, as its status gives them.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The same for the file `name` of the folder open as the descriptor `folder`
// (AT_FDCWD for the working folder); errors name `path`. `stamp` receives
// the file's stamp as it was opened.
std::optional<QByteArray> readRegularFileAt(int folder, const QString& name, const QString& path,
    qint64 maxSize, Error* error = nullptr, FollowLinks links = FollowLinks::Yes, FileStamp* stamp = nullptr);

// A single path component: not empty, not "." or "..", no "/" and no NUL.
bool isPlainFileName(const QString& name);

enum class NameLocation {
    Inside, // an existing entry inside the folder once links are followed
    Missing, // nothing there, or a link that leads nowhere
    Outside, // leads out of the folder through a link
    NotPlain, // not a plain file name: empty, ".", "..", absolute or with "/"
};

// Where the plain name inside folder leads; for Inside, resolved receives the
// canonical path. Every answer but Inside fills the error.
NameLocation locateNameInFolder(
    const QString& folder, const QString& name, QString* resolved = nullptr, Error* error = nullptr);

// The canonical path of the plain name inside folder, or nullopt with an
// error when it is missing, not plain or leads outside.
std::optional<QString> resolveNameInFolder(
    const QString& folder, const QString& name, Error* error = nullptr);

// Tests only: makes renames behave as on a file system without
// RENAME_NOREPLACE and RENAME_EXCHANGE, so that the fallbacks run.
void setRenameFlagsUnsupportedForTesting(bool unsupported);

} // namespace platform
