// File operations of the package writer: plain file names, paths that must
// stay inside a package, trees mirrored with hard links, and renames that
// swap or place a whole package at once.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

#include <system_error>

namespace VellumarkFileSystem {

// A file system error of the POSIX domain naming the path.
platform::Error error(const std::error_code& code, const QString& path);
platform::Error error(int code, const QString& path);

// A single path component: not empty, not "." or "..", no "/" and no NUL.
bool isPlainFileName(const QString& name);

enum class Location { Missing, Inside, Outside };
// Where root/relative leads once every link is followed: nowhere, to an
// entry inside root, or out of it.
Location locate(const QString& root, const QString& relative, QString* resolved = nullptr);

// Something (a link included) is at the path.
bool exists(const QString& path);
// A folder, not a link to one.
bool isRealFolder(const QString& path);
// A regular file once links are followed.
bool isRegularFile(const QString& path);

// Makes to/ hold the entries of from/: folders are made anew, every other
// entry is hard-linked (copied where links cannot be made); links themselves
// are linked, never followed. The top-level entry named skip is left out.
bool mirror(const QString& from, const QString& to, platform::Error* error, const QString& skip = {});
// A hard link to the file at to, or a copy when no link can be made.
bool linkOrCopy(const QString& from, const QString& to, platform::Error* error);
// Removes the entry; a folder with everything in it, links not followed.
bool removeTree(const QString& path, platform::Error* error = nullptr);
bool remove(const QString& path, platform::Error* error);
// Renames from to to, failing when something is at to.
bool moveNoReplace(const QString& from, const QString& to, platform::Error* error);
// Puts the folder at from in the place of the one at to, then removes the
// one that was there; on failure both stay as they were.
bool replace(const QString& from, const QString& to, platform::Error* error);
// A hidden, unused path in the folder of path, for the given purpose.
QString siblingPath(const QString& path, const QString& purpose);

} // namespace VellumarkFileSystem
