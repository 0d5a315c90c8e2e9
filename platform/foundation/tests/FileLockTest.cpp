/*
 * Exercises locks built on files, first between two lock objects on one path in the same process,
 * then between processes. For the second part a forked child asks for a named lock and hands its
 * answer back as an exit status. Ownership follows the lock object: unlocking or destroying it
 * frees the lock for the next taker.
 */
#include "platform/foundation/FileLock.h"
#include "platform/foundation/SingleInstanceLock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// Whether a forked child could take the single-instance lock of the name.
bool childGetsInstanceLock(const QString& name)
{
    const pid_t child = ::fork();
    // _exit ends the child without running the exit handlers and buffered output it inherited from
    // the test runner.
    if (child == 0)
        ::_exit(acquireSingleInstanceLock(name) ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that was killed by a signal counts as not having got the lock.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileLock, OneHolderAtATimeUntilReleased)
{
    QTemporaryDir folder;
    FileLock first(folder.path() + "/lock");
    FileLock second(folder.path() + "/lock");
    ASSERT_TRUE(first.tryLock());
    EXPECT_FALSE(second.tryLock());
    // The first lock is still held, so the wait runs out after 50 ms.
    EXPECT_FALSE(second.lockBeforeDate(QDateTime::currentDateTimeUtc().addMSecs(50)));
    first.unlock();
    EXPECT_TRUE(second.lockBeforeDate(QDateTime::currentDateTimeUtc().addSecs(1)));
}

TEST(FileLock, UnopenableFileIsNoLock)
{
    FileLock lock(QStringLiteral("/nonexistent-folder/lock"));
    EXPECT_FALSE(lock.tryLock());
    EXPECT_FALSE(lock.isLocked());
}

TEST(SingleInstanceLock, OtherProcessesWaitUntilTheHolderEnds)
{
    std::unique_ptr<FileLock> held = acquireSingleInstanceLock(QStringLiteral("LockTestProgram"));
    ASSERT_TRUE(held);
    EXPECT_FALSE(childGetsInstanceLock(QStringLiteral("LockTestProgram")));
    EXPECT_TRUE(childGetsInstanceLock(QStringLiteral("OtherProgram")));
    held.reset();
    EXPECT_TRUE(childGetsInstanceLock(QStringLiteral("LockTestProgram")));
}

TEST(SingleInstanceLock, NamesThatAreNotFileNamesAreRefused)
{
    EXPECT_FALSE(acquireSingleInstanceLock(QStringLiteral("../Tandrel")));
    EXPECT_FALSE(acquireSingleInstanceLock(QString()));
}

} // namespace
} // namespace platform
