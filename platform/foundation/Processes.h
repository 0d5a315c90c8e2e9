// Running processes, read from /proc.
#pragma once

#include <QString>

#include <sys/types.h>

namespace platform {

// How many running processes of the user (real uid) have the name, matched
// against the command name and the executable's file name; the caller counts.
int numberOfRunningProcessesWithName(const QString& name, uid_t uid);

} // namespace platform
