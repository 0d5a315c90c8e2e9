// Messages for the system log: each goes to syslog (under the program's name)
// and to standard error, exactly as the caller wrote it.
#pragma once

#include <QString>

#include <functional>

namespace platform {

enum class LogLevel { Notice, Warning, Error };

// Writes the text as given. The level only picks the syslog priority.
void log(LogLevel level, const QString& text);

// Write "Warning: <text>" and "Error: <text>"; a text that already begins
// with that word is written as it is.
void logWarning(const QString& text);
void logError(const QString& text);

// Sends every message to the handler instead of syslog and standard error
// (an empty handler restores them); returns the previous handler.
using LogHandler = std::function<void(LogLevel, const QString&)>;
LogHandler setLogHandler(LogHandler handler);

} // namespace platform
