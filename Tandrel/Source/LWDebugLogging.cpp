// Tandrel's log lines go to the platform log, whose standard error start-up
// points at the log file.
#include "Tandrel/Source/LWDebugLogging.h"

#include "platform/foundation/Log.h"

namespace {

bool debugLogging = false;

} // namespace

void setDebugLogging(bool enabled)
{
    debugLogging = enabled;
}

bool isDebugLogging()
{
    return debugLogging;
}

void logIfDebugging(const QString& message)
{
    if (debugLogging)
        platform::log(platform::LogLevel::Notice, message);
}

void logUnconditionally(const QString& message)
{
    platform::log(message.startsWith(QLatin1String("Warning:")) ? platform::LogLevel::Warning
                                                                : platform::LogLevel::Notice,
        message);
}
