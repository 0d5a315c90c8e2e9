// Tandrel's two kinds of log lines: debug messages, written only while the
// debug switch is on, and unconditional ones, always written.
#pragma once

#include <QString>

// The process-wide debug switch; off until start-up sets it from the settings.
void setDebugLogging(bool enabled);
bool isDebugLogging();
void logIfDebugging(const QString& message);
// A message written whatever the switch says.
void logUnconditionally(const QString& message);
