// The standard folders of the platform mapped onto the XDG base directories.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/FileOperations.h"

#include <QString>

namespace platform {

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
// The user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures).
QString picturesFolder();
// A private per-user temporary folder (mode 0700) under $XDG_RUNTIME_DIR or the
// system temporary folder; created on first use. A folder that is not ours, or
// not a real folder, is refused: an empty string, an error and a log line.
QString temporaryFolder(Error* error = nullptr);

// Creates the folder and its parents when missing.
bool ensureFolder(const QString& path, Error* error = nullptr);

} // namespace platform
