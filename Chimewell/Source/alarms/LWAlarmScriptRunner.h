// Runs the script of an execute alarm: only a regular executable file of the
// user's own that nobody else may write, started directly (no shell, no
// arguments) and not waited for. "Couldn't load script: %@" goes to the log
// when it is refused or does not start, "Script result: %@" when it fails.
#pragma once

#include <QString>

class LWAlarmScriptRunner {
public:
    // Empty when the file may run, else why not.
    static QString refusalForScript(const QString& path);
    // Answers whether it started.
    static bool runScript(const QString& path);
};
