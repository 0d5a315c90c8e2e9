/*
 * Checks the process queries against real processes: the test program looks itself up by its own
 * executable name and user, then forks children that carry the same name. A child counts while it
 * lives, drops out once it has ended, even before it is reaped, and dies of SIGTERM when asked to
 * quit. The forking tests reap their children so that none is left to disturb a later count.
 */
#include "platform/foundation/Processes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

QString executableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

TEST(Processes, CountsTheCallerAndItsTwin)
{
    const QString name = executableName();
    const int alone = numberOfRunningProcessesWithName(name, ::getuid());
    EXPECT_GE(alone, 1);

    // The child writes a byte here once it runs, and the blocking read below holds the parent back
    // until then. Counting relative to alone allows for copies of the program that were already
    // running.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        (void)::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(numberOfRunningProcessesWithName(name, ::getuid()), alone + 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(Processes, OtherNamesAndUsersAreNotCounted)
{
    EXPECT_EQ(numberOfRunningProcessesWithName(QStringLiteral("no-such-program-here"), ::getuid()), 0);
    EXPECT_EQ(numberOfRunningProcessesWithName(QString(), ::getuid()), 0);
    EXPECT_EQ(numberOfRunningProcessesWithName(executableName(), ::getuid() + 12345), 0);
}

TEST(Processes, PidsByNameAndWhetherAPidRuns)
{
    const QString name = executableName();
    const QList<qint64> pids = processIdentifiersWithName(name, ::getuid());
    EXPECT_TRUE(pids.contains(QCoreApplication::applicationPid()));
    EXPECT_TRUE(std::is_sorted(pids.begin(), pids.end()));
    // The list is ascending, so the single lookup has to give the lowest pid.
    EXPECT_EQ(processIdentifierOfTaskWithName(name, ::getuid()), pids.value(0));
    EXPECT_EQ(processIdentifierOfTaskWithName(QStringLiteral("no-such-program-here"), ::getuid()), -1);

    EXPECT_TRUE(isProcessWithProcessIdentifierRunning(QCoreApplication::applicationPid()));
    // 1 << 40 does not fit a 32-bit pid; cut down to 32 bits it would become 0.
    for (const qint64 pid : { qint64(0), qint64(-1), qint64(1) << 40 })
        EXPECT_FALSE(isProcessWithProcessIdentifierRunning(pid)) << pid;

    // An ended child that was not reaped yet is a zombie: it runs no more.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    // Polls for about ten seconds at most, 1000 times 10 ms. The pid cannot pass to another
    // process meanwhile, because the child is reaped only afterwards.
    for (int i = 0; i < 1000 && isProcessWithProcessIdentifierRunning(child); ++i)
        ::usleep(10000);
    EXPECT_FALSE(isProcessWithProcessIdentifierRunning(child));
    EXPECT_FALSE(processIdentifiersWithName(name, ::getuid()).contains(child));
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(isProcessWithProcessIdentifierRunning(child));
}

TEST(Processes, QuittingSendsTheTerminateSignal)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    EXPECT_TRUE(quitAppWithProcessID(child));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(quitAppWithProcessID(child));
}

} // namespace
} // namespace platform
