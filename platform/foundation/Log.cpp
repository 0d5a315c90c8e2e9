/*
 * Sends each message to the installed handler or, when there is none, to syslog and standard
 * error. The warning and error helpers put their prefix on first and then go through the same
 * call, so a handler receives the prefixed text. The handler is shared between threads under a
 * mutex that is held only to copy or swap it.
 */
#include "platform/foundation/Log.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <mutex>

#include <syslog.h>

namespace platform {
namespace {

std::mutex g_mutex;
LogHandler g_handler;

QByteArray programName()
{
    // Qt knows the application's path only once the application object exists; before that the C
    // library's short name serves.
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit();
    return QByteArray(program_invocation_short_name);
}

void writeToSystem(LogLevel level, const QString& text)
{
    // openlog keeps the pointer, so the name must outlive every later call.
    static const QByteArray ident = programName();
    static std::once_flag opened;
    std::call_once(opened, [] { ::openlog(ident.constData(), LOG_PID, LOG_USER); });

    const int priority = level == LogLevel::Error ? LOG_ERR
        : level == LogLevel::Warning              ? LOG_WARNING
                                                  : LOG_NOTICE;
    const QByteArray bytes = text.toUtf8();
    ::syslog(priority, "%s", bytes.constData());
    // Text and newline go out in one fwrite, so lines from different threads do not mix.
    const QByteArray line = bytes + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void logWithPrefix(LogLevel level, const QString& prefix, const QString& text)
{
    log(level, text.startsWith(prefix) ? text : prefix + QLatin1Char(' ') + text);
}

} // namespace

void log(LogLevel level, const QString& text)
{
    LogHandler handler;
    {
        std::lock_guard lock(g_mutex);
        // Calling a copy outside the lock lets a handler log or replace the handler itself without
        // deadlocking.
        handler = g_handler;
    }
    if (handler)
        handler(level, text);
    else
        writeToSystem(level, text);
}

void logWarning(const QString& text)
{
    logWithPrefix(LogLevel::Warning, QStringLiteral("Warning:"), text);
}

void logError(const QString& text)
{
    logWithPrefix(LogLevel::Error, QStringLiteral("Error:"), text);
}

LogHandler setLogHandler(LogHandler handler)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_handler, handler);
    return handler;
}

} // namespace platform
