// The standard folders of the platform mapped onto the XDG base directories.
#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>

namespace platform {

extern const QString POSIXErrorDomain; // "NSPOSIXErrorDomain", codes are errno values

// $XDG_DATA_HOME/<app>/ (application support).
QString applicationSupportFolder(const QString& appName);
// $XDG_CACHE_HOME/<app>/ (caches and auto-recover copies).
QString cachesFolder(const QString& appName);
// $XDG_STATE_HOME/<app>/ (logs).
QString logsFolder(const QString& appName);
// $XDG_CONFIG_HOME/ (one user-defaults file per domain lives here).
QString userDefaultsFolder();
// The user's documents folder.
QString documentsFolder();
// A private per-user temporary folder (mode 0700) under $XDG_RUNTIME_DIR or the
// system temporary folder; created on first use. A folder that is not ours, or
// not a real folder, is refused: an empty string, an error and a log line.
QString temporaryFolder(Error* error = nullptr);

// Creates the folder and its parents when missing.
bool ensureFolder(const QString& path, Error* error = nullptr);

// Creates a new file exclusively (never an existing file or a link) with mode
// 0600 and returns its descriptor, or -1 with an error.
int createFileExclusively(const QString& path, Error* error = nullptr);

// Creates a new file exclusively and writes the data into it; on any failure
// the file is removed again and false returned with an error.
bool writeNewFile(const QString& path, const QByteArray& data, Error* error = nullptr);

} // namespace platform
