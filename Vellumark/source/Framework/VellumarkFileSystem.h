// File operations of the kit package writer that the platform lacks: trees
// mirrored with hard links, and a whole package put in place of another.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace VellumarkFileSystem {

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
// Removes a file, a link or an empty folder.
bool remove(const QString& path, platform::Error* error);
// Puts the folder at from in the place of the one at to, then removes the
// one that was there; on failure both stay as they were.
bool replace(const QString& from, const QString& to, platform::Error* error);

} // namespace VellumarkFileSystem
