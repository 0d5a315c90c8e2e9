// Test stop points.
#include "Tandrel/Source/LWTestStops.h"

#include <QString>

#include <csignal>

// Suspends the process with SIGSTOP when it reaches the point named in an environment variable,
// and does nothing if that is unset. The variable is read once, on the first call.
void lwStopForTest(LWTestStop point)
{
    static const QString wanted = qEnvironmentVariable("TANDREL_TEST_STOP");
    static int saves = 0;
    if (wanted.isEmpty())
        return;
    bool stop = false;
    switch (point) {
    case LWTestStopAfterPush:
        stop = wanted == QLatin1String("after-push");
        break;
    case LWTestStopBeforeCommit:
        stop = wanted == QLatin1String("before-commit");
        break;
    case LWTestStopAfterSave:
        // Counts saves across the whole process, so "save:2" stops at the second one.
        ++saves;
        stop = wanted == QStringLiteral("save:%1").arg(saves);
        break;
    }
    if (stop)
        std::raise(SIGSTOP);
}
