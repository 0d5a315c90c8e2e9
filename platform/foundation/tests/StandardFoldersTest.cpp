#include "platform/foundation/StandardFolders.h"

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

mode_t modeOf(const QString& path)
{
    struct stat info { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Points XDG_RUNTIME_DIR at a fresh folder for one test and silences the log.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_runtime.isValid());
        _savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(_runtime.path()));
        _savedHandler = setLogHandler([this](LogLevel, const QString& text) { logged.append(text); });
    }
    void TearDown() override
    {
        setLogHandler(_savedHandler);
        qputenv("XDG_RUNTIME_DIR", _savedRuntime);
    }
    QString runtime() const { return _runtime.path(); }
    QString expected() const { return _runtime.path() + QStringLiteral("/varimel"); }

    QStringList logged;

private:
    QTemporaryDir _runtime;
    QByteArray _savedRuntime;
    LogHandler _savedHandler;
};

TEST_F(TemporaryFolder, IsCreatedPrivateAndNarrowedWhenWider)
{
    EXPECT_EQ(temporaryFolder(), expected());
    EXPECT_EQ(modeOf(expected()), 0700u);

    ::chmod(QFile::encodeName(expected()).constData(), 0755);
    EXPECT_EQ(temporaryFolder(), expected());
    EXPECT_EQ(modeOf(expected()), 0700u);
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(TemporaryFolder, FallsBackToTheSystemFolderPerUser)
{
    qunsetenv("XDG_RUNTIME_DIR");
    const QString folder = temporaryFolder();
    EXPECT_EQ(folder, QDir::tempPath() + QStringLiteral("/varimel-%1").arg(::geteuid()));
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(TemporaryFolder, RefusesALinkOrAFile)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), expected()));
    Error error;
    EXPECT_TRUE(temporaryFolder(&error).isEmpty());
    EXPECT_EQ(error.domain(), POSIXErrorDomain);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("Error: ")));

    ASSERT_TRUE(QFile::remove(expected()));
    QFile file(expected());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(temporaryFolder().isEmpty());
}

TEST_F(TemporaryFolder, RefusesAFolderOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder away";
    ASSERT_EQ(::mkdir(QFile::encodeName(expected()).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(expected()).constData(), 65534, 65534), 0);
    Error error;
    EXPECT_TRUE(temporaryFolder(&error).isEmpty());
    EXPECT_EQ(error.code(), EPERM);
}

TEST(EnsureFolder, CreatesParentsAndReportsFailure)
{
    QTemporaryDir folder;
    const QString nested = folder.filePath(QStringLiteral("a/b/c"));
    EXPECT_TRUE(ensureFolder(nested));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_TRUE(ensureFolder(nested));

    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    Error error;
    EXPECT_FALSE(ensureFolder(folder.filePath(QStringLiteral("file/sub")), &error));
    EXPECT_FALSE(error.isNull());
}

TEST(StandardFolders, FollowTheBaseDirectories)
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    EXPECT_EQ(applicationSupportFolder(QStringLiteral("Labelora")), data + QStringLiteral("/Labelora"));
    EXPECT_EQ(cachesFolder(QStringLiteral("Labelora")),
        qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Labelora"));
    EXPECT_EQ(logsFolder(QStringLiteral("Tandrel")),
        qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/Tandrel"));
    EXPECT_EQ(userDefaultsFolder(), qEnvironmentVariable("XDG_CONFIG_HOME"));
}

} // namespace
} // namespace platform
