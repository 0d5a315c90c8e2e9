// Running processes, read from /proc, and asking one to quit.
#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

namespace platform {

// How many running processes of the user (real uid) have the name, matched
// against the command name and the executable's file name; the caller counts.
int numberOfRunningProcessesWithName(const QString& name, uid_t uid);
// The pids of the user's processes with the name, lowest first.
QList<qint64> processIdentifiersWithName(const QString& name, uid_t uid);
// The lowest pid of the user's processes with the name, or -1.
qint64 processIdentifierOfTaskWithName(const QString& name, uid_t uid);
// Whether a process (not a zombie) has the pid.
bool isProcessWithProcessIdentifierRunning(qint64 pid);
// Asks a process of the current user to quit (SIGTERM); false when there is
// no such process or it belongs to someone else.
bool quitAppWithProcessID(qint64 pid);

} // namespace platform
