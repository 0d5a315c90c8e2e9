#include "platform/foundation/Processes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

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

} // namespace
} // namespace platform
