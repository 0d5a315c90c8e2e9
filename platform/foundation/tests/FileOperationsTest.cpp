/*
 * Runs the file operations against real temporary folders and checks both the results and what is
 * left behind. Moves, exchanges and replacements run twice through a parameterised fixture, which
 * switches the rename flags on or off before each test and restores them afterwards. The remaining
 * tests cover removal, exclusive creation, capped reading, name lookup inside a folder and
 * flushing to disk. Failing calls are checked for their POSIX code and, in many cases, for
 * untouched files as well, since a refused operation must not lose data.
 */
#include "platform/foundation/FileOperations.h"

#include "testing/TestFiles.h"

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

using testing_support::readBytes;
using testing_support::writeBytes;

// Answers the permission bits alone, as the mask 07777 strips the file type. lstat looks at a link
// itself, not its target. The struct starts zeroed, so a path that cannot be examined gives 0.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Runs every test of a suite once with the rename flags and once without.
class RenameTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_folder.isValid());
        // The switch is set through a free function and outlives the fixture, so TearDown must put
        // it back or later tests would run without the flags too.
        setRenameFlagsUnsupportedForTesting(GetParam());
    }
    void TearDown() override { setRenameFlagsUnsupportedForTesting(false); }

    QString path(const QString& name) const { return _folder.filePath(name); }
    QStringList entries() const
    {
        // Hidden brings up leftover temporary files whose names start with a dot, and System
        // brings up dangling links, which QDir otherwise leaves out. Comparing the list therefore
        // also proves that nothing stray remains.
        return QDir(_folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    void makeFolder(const QString& name, const QByteArray& content)
    {
        ASSERT_TRUE(QDir().mkdir(path(name)));
        writeBytes(path(name + "/file"), content);
    }

private:
    QTemporaryDir _folder;
};

// The parameter tells whether the flags are treated as unsupported: false gives the instance named
// Flags, true the one named Fallback.
INSTANTIATE_TEST_SUITE_P(Flags, RenameTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fallback" : "Flags"; });

TEST(PosixError, NamesTheReasonAndThePath)
{
    // The path itself contains %1. It must come out unchanged, which fails if the path is inserted
    // first and the reason is then filled into the combined text.
    const Error error = posixError(ENOSPC, QStringLiteral("The file %2 could not be replaced: %1"), "/a/%1b");
    EXPECT_EQ(error.domain(), POSIXErrorDomain);
    EXPECT_EQ(error.code(), ENOSPC);
    EXPECT_EQ(error.localizedDescription(), "The file /a/%1b could not be replaced: No space left on device");
    EXPECT_EQ(error.userInfo().value(FilePathErrorKey).toString(), "/a/%1b");
    // Without a message of its own, the error text is the path, a colon and the system's reason.
    EXPECT_EQ(posixError(ENOENT, "/x").localizedDescription(), "/x: No such file or directory");
}

TEST_P(RenameTest, MoveWithoutReplacingPlacesFilesFoldersAndLinks)
{
    writeBytes(path("file"), "f");
    makeFolder("folder", "inside");
    // The link's target does not exist, so the move has to work on the link itself and cannot rely
    // on following it.
    ASSERT_TRUE(QFile::link(path("nowhere"), path("link")));

    ASSERT_TRUE(moveItemNoReplace(path("file"), path("file2")));
    ASSERT_TRUE(moveItemNoReplace(path("folder"), path("folder2")));
    ASSERT_TRUE(moveItemNoReplace(path("link"), path("link2")));
    EXPECT_EQ(readBytes(path("file2")), "f");
    EXPECT_EQ(readBytes(path("folder2/file")), "inside");
    EXPECT_EQ(QFileInfo(path("link2")).symLinkTarget(), path("nowhere"));
    // The old names must be gone as well, so exactly three entries remain.
    EXPECT_EQ(entries(), (QStringList { "file2", "folder2", "link2" }));
}

TEST_P(RenameTest, MoveWithoutReplacingLeavesWhatIsThere)
{
    writeBytes(path("file"), "new");
    makeFolder("folder", "new");
    writeBytes(path("taken"), "old");
    makeFolder("taken-folder", "old");
    ASSERT_TRUE(QDir().mkdir(path("empty")));
    ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling")));

    // Two sources against four occupied names make eight refusals. The empty folder matters
    // because a plain POSIX rename of a folder silently replaces an empty one. The dangling link
    // matters because an existence check that follows links would take that name for free.
    for (const QString& from : { QStringLiteral("file"), QStringLiteral("folder") }) {
        for (const QString& to : { QStringLiteral("taken"), QStringLiteral("taken-folder"),
                 QStringLiteral("empty"), QStringLiteral("dangling") }) {
            SCOPED_TRACE((from + " over " + to).toStdString());
            Error error;
            EXPECT_FALSE(moveItemNoReplace(path(from), path(to), &error));
            EXPECT_EQ(error.code(), EEXIST);
            EXPECT_TRUE(error.localizedDescription().contains(path(to)));
        }
    }
    // After the refusals both the sources and the occupants must hold their old content.
    EXPECT_EQ(readBytes(path("file")), "new");
    EXPECT_EQ(readBytes(path("folder/file")), "new");
    EXPECT_EQ(readBytes(path("taken")), "old");
    EXPECT_EQ(readBytes(path("taken-folder/file")), "old");
    EXPECT_TRUE(QDir(path("empty")).isEmpty());
    EXPECT_TRUE(QFileInfo(path("dangling")).isSymLink());
    // Had a move written through the dangling link, its target would now exist.
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
    // The six are file, folder, taken, taken-folder, empty and dangling; a seventh would be a
    // leftover of a failed attempt.
    EXPECT_EQ(entries().size(), 6);
}

TEST_P(RenameTest, MoveToAUniqueNameTakesTheFirstFreeOne)
{
    writeBytes(path("recorded.mov"), "take");
    ASSERT_TRUE(QDir().mkdir(path("Movies")));
    writeBytes(path("Movies/Recording.mov"), "old");
    // The dangling link occupies the second candidate. Numbering goes from the bare name to 2 and
    // then 3, so the take must land in "Recording 3.mov".
    ASSERT_TRUE(QFile::link(path("nowhere"), path("Movies/Recording 2.mov")));
    Error error;
    const std::optional<QString> moved
        = moveFileToUniqueName(path("recorded.mov"), path("Movies"), "Recording", "mov", &error);
    ASSERT_TRUE(moved) << error.localizedDescription().toStdString();
    EXPECT_EQ(*moved, path("Movies/Recording 3.mov"));
    EXPECT_EQ(readBytes(*moved), "take");
    EXPECT_EQ(readBytes(path("Movies/Recording.mov")), "old");
    EXPECT_TRUE(QFileInfo(path("Movies/Recording 2.mov")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("recorded.mov")));
}

TEST(MoveFileToUniqueName, CopiesAcrossFileSystems)
{
    QTemporaryDir home;
    // On Linux /dev/shm is normally a memory file system apart from the one holding the default
    // temporary folder. A rename cannot cross that border, so the content has to be copied and the
    // source removed afterwards.
    QTemporaryDir other(QStringLiteral("/dev/shm/move-test-XXXXXX"));
    // Where the folder cannot be made there, the test is skipped rather than failed.
    if (!other.isValid())
        GTEST_SKIP() << "no second file system here";
    writeBytes(other.filePath("recorded.m4a"), "sound");
    Error error;
    const std::optional<QString> moved
        = moveFileToUniqueName(other.filePath("recorded.m4a"), home.path(), "Recording", "m4a", &error);
    ASSERT_TRUE(moved) << error.localizedDescription().toStdString();
    EXPECT_EQ(readBytes(*moved), "sound");
    EXPECT_FALSE(QFileInfo::exists(other.filePath("recorded.m4a")));
}

TEST_P(RenameTest, ExchangeSwapsTwoItems)
{
    makeFolder("a", "first");
    writeBytes(path("b"), "second");
    // A folder trades places with a file, which no single plain rename can do because the two
    // kinds cannot replace each other.
    ASSERT_TRUE(exchangeItems(path("a"), path("b")));
    EXPECT_EQ(readBytes(path("a")), "second");
    EXPECT_EQ(readBytes(path("b/file")), "first");
    EXPECT_EQ(entries(), (QStringList { "a", "b" }));

    Error error;
    EXPECT_FALSE(exchangeItems(path("a"), path("missing"), &error));
    EXPECT_EQ(error.code(), ENOENT);
    EXPECT_EQ(readBytes(path("a")), "second");
    // A failed exchange must put everything back under its own name, with no intermediate name
    // left over.
    EXPECT_EQ(entries(), (QStringList { "a", "b" }));
}

TEST_P(RenameTest, ReplaceAnswersWhereTheOldItemLies)
{
    makeFolder("fresh", "new");
    // The answer has three forms: no value for a failure, an empty string when nothing stood at
    // the target, and otherwise the path where the replaced item now lies.
    const std::optional<QString> none = replaceItem(path("fresh"), path("target"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(readBytes(path("target/file")), "new");

    makeFolder("fresher", "newer");
    const std::optional<QString> old = replaceItem(path("fresher"), path("target"));
    ASSERT_TRUE(old);
    EXPECT_EQ(readBytes(path("target/file")), "newer");
    EXPECT_EQ(readBytes(*old + "/file"), "new");
    // The replaced item is kept on disk until the caller removes it. Once that is done, the target
    // is the sole entry.
    EXPECT_TRUE(removeItemAtPath(*old));
    EXPECT_EQ(entries(), QStringList { "target" });

    Error error;
    // With no new item to put in place, the existing target must stay as it was.
    EXPECT_FALSE(replaceItem(path("missing"), path("target"), &error));
    EXPECT_EQ(readBytes(path("target/file")), "newer");
}

TEST(RemoveItem, RemovesTreesAndLinksNotWhatTheyLeadTo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("kept")));
    writeBytes(folder.filePath("kept/file"), "x");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("tree/sub/.hidden")));
    writeBytes(folder.filePath("tree/sub/file"), "y");
    // One link lies deep inside the tree and another stands alone, both leading to the kept
    // folder. Removing either must delete the link and not descend into its target.
    ASSERT_TRUE(QFile::link(folder.filePath("kept"), folder.filePath("tree/sub/link")));
    ASSERT_TRUE(QFile::link(folder.filePath("kept"), folder.filePath("link")));

    EXPECT_TRUE(removeItemAtPath(folder.filePath("link")));
    EXPECT_TRUE(removeItemAtPath(folder.filePath("tree")));
    // A path with nothing there counts as removed, so callers need no check beforehand.
    EXPECT_TRUE(removeItemAtPath(folder.filePath("missing")));
    EXPECT_FALSE(itemExists(folder.filePath("tree")));
    EXPECT_FALSE(itemExists(folder.filePath("link")));
    EXPECT_EQ(readBytes(folder.filePath("kept/file")), "x");
}

TEST(SiblingTemporaryPath, IsHiddenBesideThePathAndUnused)
{
    QTemporaryDir folder;
    // The name is built from a dot, the file name, another dot, the given word and a dash,
    // followed by a varying part. Staying in the same folder lets a finished file be renamed over
    // the original within one file system.
    const QString path = siblingTemporaryPath(folder.filePath("Design.quomd"), "saving");
    EXPECT_EQ(QFileInfo(path).absolutePath(), folder.path());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(".Design.quomd.saving-"));
    EXPECT_FALSE(itemExists(path));
    // Neither name has been created on disk, so the difference must come from the varying part and
    // not from finding the first name taken.
    EXPECT_NE(path, siblingTemporaryPath(folder.filePath("Design.quomd"), "saving"));
}

TEST(CreateFileExclusively, MakesANewFileOfTheAskedAccess)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("order.work"));
    // The caller receives an open descriptor and has to close it; -1 stands for failure.
    const int fd = createFileExclusively(path);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    // Without a request for shared access the owner alone may read and write.
    EXPECT_EQ(modeOf(path), 0600u);

    // The umask belongs to the whole process and shapes the mode of new files. A known value of
    // 022 makes the expected 0644 independent of the environment, and the old value is restored
    // right after the write.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(writeNewFile(folder.filePath("shared"), "s", nullptr, FileAccess::Shared));
    ::umask(mask);
    EXPECT_EQ(modeOf(folder.filePath("shared")), 0644u);
}

TEST(CreateFileExclusively, RefusesWhatAlreadyExists)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("file"));
    writeBytes(file, "kept");
    // Links are included because exclusive creation must judge the name itself. A link to an
    // existing file and a link to nothing both count as taken.
    ASSERT_TRUE(QFile::link(file, folder.filePath(QStringLiteral("link"))));
    ASSERT_TRUE(
        QFile::link(folder.filePath(QStringLiteral("nowhere")), folder.filePath(QStringLiteral("dangling"))));

    for (const char* name : { "file", "link", "dangling" }) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QString::fromLatin1(name));
        Error error;
        EXPECT_EQ(createFileExclusively(path, &error), -1);
        EXPECT_EQ(error.code(), EEXIST);
        EXPECT_EQ(error.userInfo().value(FilePathErrorKey).toString(), path);
        EXPECT_TRUE(error.localizedDescription().contains(path));
        // The convenience writer must refuse in the same way, and must not write "second" through
        // the good link into the kept file.
        EXPECT_FALSE(writeNewFile(path, "second", &error));
        EXPECT_EQ(error.code(), EEXIST);
    }
    // The dangling link would have led to this path, so its absence shows that no file was created
    // through the link.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("nowhere"))));
    EXPECT_EQ(readBytes(file), "kept");
}

TEST(WriteNewFile, WritesTheDataPrivately)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    // At 300000 bytes, comparing the whole content would reveal a write that stopped partway.
    const QByteArray data(300000, 'p');
    ASSERT_TRUE(writeNewFile(path, data));
    EXPECT_EQ(readBytes(path), data);
    EXPECT_EQ(modeOf(path), 0600u);

    Error error;
    // The parent folder is not created on demand; its absence is reported as ENOENT.
    EXPECT_FALSE(writeNewFile(folder.filePath("missing/file"), "x", &error));
    EXPECT_EQ(error.code(), ENOENT);
}

TEST(ReadRegularFile, ReadsUpToTheCapAndRefusesTheRest)
{
    QTemporaryDir folder;
    writeBytes(folder.filePath("ten"), "0123456789");
    writeBytes(folder.filePath("empty"), "");
    ASSERT_TRUE(QDir().mkdir(folder.filePath("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder.filePath("ten"), folder.filePath("link")));

    // One row of the table: a failure has no expected value and a POSIX code, a success has the
    // bytes and code 0.
    struct Case {
        const char* what;
        QString path;
        qint64 cap;
        FollowLinks links;
        std::optional<QByteArray> expected;
        int code;
    };
    // The cap is inclusive: ten bytes pass with a cap of 11 or 10 and fail with 9. An oversized
    // file yields an error, never a shortened result. An empty file is a success even with a cap
    // of 0, distinct from the missing value of a failure. The pipe and the device must be refused
    // promptly, since one could block and the other never ends.
    const Case cases[] = {
        { "under the cap", folder.filePath("ten"), 11, FollowLinks::Yes, "0123456789", 0 },
        { "at the cap", folder.filePath("ten"), 10, FollowLinks::Yes, "0123456789", 0 },
        { "over the cap", folder.filePath("ten"), 9, FollowLinks::Yes, std::nullopt, EFBIG },
        { "empty", folder.filePath("empty"), 0, FollowLinks::Yes, "", 0 },
        { "missing", folder.filePath("missing"), 10, FollowLinks::Yes, std::nullopt, ENOENT },
        { "folder", folder.filePath("folder"), 10, FollowLinks::Yes, std::nullopt, EISDIR },
        { "pipe without a writer", folder.filePath("pipe"), 10, FollowLinks::Yes, std::nullopt, EINVAL },
        { "device", "/dev/zero", 10, FollowLinks::Yes, std::nullopt, EINVAL },
        { "link followed", folder.filePath("link"), 10, FollowLinks::Yes, "0123456789", 0 },
        { "link refused", folder.filePath("link"), 10, FollowLinks::No, std::nullopt, ELOOP },
        // Files of /proc have no size until read: the cap still holds.
        { "growing past its size", "/proc/self/status", 16, FollowLinks::Yes, std::nullopt, EFBIG },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Error error;
        EXPECT_EQ(readRegularFile(c.path, c.cap, &error, c.links), c.expected);
        EXPECT_EQ(error.code(), c.code);
        if (c.code != 0)
            EXPECT_TRUE(error.localizedDescription().contains(c.path));
    }
    // With a cap of 1 << 20, which is 1048576 bytes, the same file reads well, so the refusal
    // above came from the small cap and not from the kind of file.
    EXPECT_TRUE(readRegularFile("/proc/self/status", 1 << 20).value_or(QByteArray()).startsWith("Name:"));
}

TEST(LocateNameInFolder, KeepsNamesInsideTheirFolder)
{
    QTemporaryDir root;
    const QString folder = root.filePath("package");
    ASSERT_TRUE(QDir().mkpath(folder + "/Pictures"));
    writeBytes(folder + "/picture.png", "p");
    writeBytes(root.filePath("secret"), "s");
    // Two links stay inside the folder, one absolute and one relative. The next three lead out of
    // it: by absolute path, by a relative climb, and to a system folder.
    ASSERT_TRUE(QFile::link(folder + "/picture.png", folder + "/alias.png"));
    ASSERT_TRUE(QFile::link("picture.png", folder + "/relative.png"));
    ASSERT_TRUE(QFile::link(root.filePath("secret"), folder + "/out"));
    ASSERT_TRUE(QFile::link("../secret", folder + "/up"));
    ASSERT_TRUE(QFile::link("/etc", folder + "/system"));
    ASSERT_TRUE(QFile::link(folder + "/gone", folder + "/dangling"));
    ASSERT_TRUE(QFile::link(folder, root.filePath("linked-package")));
    // The temporary folder may itself be reached through links, so expected paths are built on the
    // canonical form.
    const QString canonical = QFileInfo(folder).canonicalFilePath();

    struct Case {
        QString folder;
        QString name;
        NameLocation location;
        QString resolved;
        int code;
    };
    // Names are judged in two stages. Anything empty, dotted, containing a slash or a null
    // character is not plain, even "Pictures/../picture.png", which would end up inside. Plain
    // names are then resolved through links: the result must lie within the canonical folder, and
    // a link to nothing counts as missing. The folder argument may itself be a link.
    const Case cases[] = {
        { folder, "picture.png", NameLocation::Inside, canonical + "/picture.png", 0 },
        { folder, "Pictures", NameLocation::Inside, canonical + "/Pictures", 0 },
        { folder, "alias.png", NameLocation::Inside, canonical + "/picture.png", 0 },
        { folder, "relative.png", NameLocation::Inside, canonical + "/picture.png", 0 },
        { root.filePath("linked-package"), "picture.png", NameLocation::Inside, canonical + "/picture.png",
            0 },
        { folder, "missing.png", NameLocation::Missing, {}, ENOENT },
        { folder, "dangling", NameLocation::Missing, {}, ENOENT },
        { folder, "out", NameLocation::Outside, {}, EACCES },
        { folder, "up", NameLocation::Outside, {}, EACCES },
        { folder, "system", NameLocation::Outside, {}, EACCES },
        { folder, "", NameLocation::NotPlain, {}, EINVAL },
        { folder, ".", NameLocation::NotPlain, {}, EINVAL },
        { folder, "..", NameLocation::NotPlain, {}, EINVAL },
        { folder, "../secret", NameLocation::NotPlain, {}, EINVAL },
        { folder, "Pictures/../picture.png", NameLocation::NotPlain, {}, EINVAL },
        { folder, root.filePath("secret"), NameLocation::NotPlain, {}, EINVAL },
        { folder, QString("a") + QChar(0) + "b", NameLocation::NotPlain, {}, EINVAL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Starting with a leftover value shows that the output is emptied on failure and not
        // merely left alone.
        QString resolved = "stale";
        Error error;
        EXPECT_EQ(locateNameInFolder(c.folder, c.name, &resolved, &error), c.location);
        EXPECT_EQ(resolved, c.resolved);
        EXPECT_EQ(error.code(), c.code);
        // The shorter form gives a path for the Inside result and folds the other outcomes into no
        // value.
        EXPECT_EQ(resolveNameInFolder(c.folder, c.name),
            c.location == NameLocation::Inside ? std::optional<QString>(c.resolved) : std::nullopt);
    }
}

TEST(SyncItem, FlushesTreesAndSkipsLinksAndPipes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("tree/sub")));
    writeBytes(folder.filePath("tree/sub/file"), "x");
    ASSERT_TRUE(QFile::link("/dev/null", folder.filePath("tree/link")));
    // A pipe without a writer would hold a blocking open for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("tree/sub/pipe")).constData(), 0600), 0);
    // The walk has to pass the device link and the pipe without opening them in a blocking way,
    // and still report success.
    EXPECT_TRUE(syncItem(folder.filePath("tree")));
    EXPECT_TRUE(syncFolder(folder.filePath("tree")));
    // An item that is not there counts as flushed, whereas flushing a regular file as a folder
    // fails.
    EXPECT_TRUE(syncItem(folder.filePath("missing")));
    EXPECT_FALSE(syncFolder(folder.filePath("tree/sub/file")));
}

} // namespace
} // namespace platform
