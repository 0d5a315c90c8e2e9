/*
 * Exercises the settings store through its public calls and through the property-list file behind
 * it. The fixture derives a domain and a file path from the running test's name and collects log
 * text, so a test can compare a live object, a second object on the same domain and the raw file.
 * Values go in through setters, sit in memory, and reach the file through synchronize(),
 * destruction or the event loop. A check of the file therefore has to follow one of those, as a
 * set alone writes nothing at once.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StandardFolders.h"

#include "testing/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QTimeZone>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

using testing_support::readBytes;
using testing_support::writeBytes;

// A domain of its own for each test, and the log kept for inspection.
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // For ValuesPersistAcrossObjects this gives com.example.ValuesPersistAcrossObjects, so the
        // tests that use this member have separate files. It must be set before path, which is
        // built from it.
        domain
            = QStringLiteral("com.example.%1")
                  .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        path = userDefaultsFolder() + QLatin1Char('/') + domain + QStringLiteral(".plist");
        // The lambda captures this and appends to a member, so it must not outlive the fixture;
        // the handler it replaces is kept for TearDown() to put back.
        _savedHandler = setLogHandler([this](LogLevel, const QString& text) { logged.append(text); });
    }
    void TearDown() override { setLogHandler(_savedHandler); }

    // Reads the file without going through UserDefaults, so a comparison shows what was saved and
    // not what an object holds in memory. Contents that are not a dictionary come out of toMap()
    // as an empty map.
    QVariantMap fileContents() const { return propertyListFromFile(path).toMap(); }

    QString domain;
    QString path;
    // Message texts in the order they were logged. The level is dropped, so tests recognise it by
    // the start of the text, such as "Error: ".
    QStringList logged;

private:
    LogHandler _savedHandler;
};

// Values of several kinds go in through one object and come out of another. The inner scope ends
// the first object before the second is made, which leaves the second with nothing but the file to
// read.
TEST_F(UserDefaultsTest, ValuesPersistAcrossObjects)
{
    // Whole seconds in UTC, so that the equality check below depends neither on the machine's time
    // zone nor on fractions of a second.
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone::utc());
    {
        UserDefaults defaults(domain);
        EXPECT_EQ(defaults.filePath(), path);
        defaults.setBool(true, QStringLiteral("Show Grid"));
        defaults.setInteger(300, QStringLiteral("Print Quality"));
        defaults.setDouble(9.5, QStringLiteral("Grid Spacing"));
        defaults.setObject(QStringLiteral("Caf\u00e9"), QStringLiteral("Name"));
        defaults.setObject(QStringList { QStringLiteral("a"), QStringLiteral("b") }, QStringLiteral("List"));
        defaults.setObject(QVariantMap { { QStringLiteral("x"), 1 } }, QStringLiteral("Map"));
        // The length is needed because the first byte is zero: without it the constructor would
        // stop there and hold no bytes.
        defaults.setObject(QByteArray("\x00\x01", 2), QStringLiteral("Logo"));
        defaults.setObject(when, QStringLiteral("When"));
        ASSERT_TRUE(defaults.synchronize());
    }
    const UserDefaults fresh(domain);
    EXPECT_TRUE(fresh.boolForKey(QStringLiteral("Show Grid")));
    EXPECT_EQ(fresh.integerForKey(QStringLiteral("Print Quality")), 300);
    EXPECT_EQ(fresh.doubleForKey(QStringLiteral("Grid Spacing")), 9.5);
    EXPECT_EQ(fresh.stringForKey(QStringLiteral("Name")), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(fresh.arrayForKey(QStringLiteral("List")),
        (QVariantList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(fresh.dictionaryForKey(QStringLiteral("Map")).value(QStringLiteral("x")).toLongLong(), 1);
    EXPECT_EQ(fresh.dataForKey(QStringLiteral("Logo")), QByteArray("\x00\x01", 2));
    EXPECT_EQ(fresh.objectForKey(QStringLiteral("When")).toDateTime(), when);
    // Masks the permissions down to the read bits of group and others; a result of 0 means that
    // neither may read the settings.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

// A lookup tries the set values first and the registered ones second: Units Type reads 2, then 5
// once it is set, then 2 again once it is removed.
TEST_F(UserDefaultsTest, RegisteredValuesAreFallbacksThatStayInMemory)
{
    UserDefaults defaults(domain);
    defaults.registerDefaults(
        { { QStringLiteral("Units Type"), 2 }, { QStringLiteral("Snap To Grid"), true } });
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("Units Type")), 2);

    defaults.setInteger(5, QStringLiteral("Units Type"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("Units Type")), 5);
    ASSERT_TRUE(defaults.synchronize());
    // Snap To Grid was registered but not set, so it must be missing here.
    EXPECT_EQ(fileContents(), (QVariantMap { { QStringLiteral("Units Type"), qint64(5) } }));

    defaults.removeObjectForKey(QStringLiteral("Units Type"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("Units Type")), 2);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("Snap To Grid")));
    ASSERT_TRUE(defaults.synchronize());
    // With its one set value removed the domain saves an empty dictionary, while Units Type still
    // answers 2 from memory.
    EXPECT_TRUE(fileContents().isEmpty());
}

TEST_F(UserDefaultsTest, AbsentKeysReadEmpty)
{
    const UserDefaults defaults(domain);
    const QString key = QStringLiteral("Absent");
    EXPECT_FALSE(defaults.objectForKey(key).isValid());
    EXPECT_FALSE(defaults.boolForKey(key));
    EXPECT_EQ(defaults.integerForKey(key), 0);
    EXPECT_EQ(defaults.doubleForKey(key), 0.0);
    // isNull() is stricter than isEmpty(), which a string that is present but has no characters
    // would pass too.
    EXPECT_TRUE(defaults.stringForKey(key).isNull());
    EXPECT_TRUE(defaults.arrayForKey(key).isEmpty());
    EXPECT_TRUE(defaults.dictionaryForKey(key).isEmpty());
    EXPECT_TRUE(defaults.dataForKey(key).isEmpty());
    // Reading absent keys must not create the file.
    EXPECT_FALSE(QFileInfo::exists(path));
}

// One stored value with the answer expected from each of the four typed getters.
struct ConversionCase {
    QVariant stored;
    bool asBool;
    qint64 asInteger;
    double asDouble;
    const char* asString;
};

// The getters convert independently of each other, so one stored value can look inconsistent:
// "YES" is true but 0 as an integer, and "3.75" is true, 3 with the fraction dropped, and 3.75. A
// string comes back with its text untouched, so " +007" keeps its space and zeros although it
// counts as 7. A list reads as false and 0.
TEST_F(UserDefaultsTest, TypedGettersConvertLikeThePlatform)
{
    const ConversionCase cases[] = {
        { QStringLiteral("YES"), true, 0, 0.0, "YES" },
        { QStringLiteral("true"), true, 0, 0.0, "true" },
        { QStringLiteral("1"), true, 1, 1.0, "1" },
        { QStringLiteral(" +007"), true, 7, 7.0, " +007" },
        { QStringLiteral("NO"), false, 0, 0.0, "NO" },
        { QStringLiteral("0"), false, 0, 0.0, "0" },
        { QStringLiteral("3.75"), true, 3, 3.75, "3.75" },
        { QStringLiteral("-2"), true, -2, -2.0, "-2" },
        { qint64(12), true, 12, 12.0, "12" },
        { 2.5, true, 2, 2.5, "2.5" },
        { false, false, 0, 0.0, "0" },
        { true, true, 1, 1.0, "1" },
        { QVariantList { 1 }, false, 0, 0.0, "" },
    };
    UserDefaults defaults(domain);
    const QString key = QStringLiteral("Value");
    for (const ConversionCase& c : cases) {
        // Labels a failure with the stored value, since the same four checks run for every row.
        SCOPED_TRACE(c.stored.toString().toStdString());
        defaults.setObject(c.stored, key);
        EXPECT_EQ(defaults.boolForKey(key), c.asBool);
        EXPECT_EQ(defaults.integerForKey(key), c.asInteger);
        EXPECT_EQ(defaults.doubleForKey(key), c.asDouble);
        EXPECT_EQ(defaults.stringForKey(key), QString::fromLatin1(c.asString));
    }
}

// A QPoint has no property-list form. One inside a list spoils the whole list, so the valid "ok"
// beside it is not kept either, and each of the two refused calls logs one message.
TEST_F(UserDefaultsTest, ValuesAPropertyListCannotHoldAreRefused)
{
    UserDefaults defaults(domain);
    defaults.setObject(QPoint(1, 2), QStringLiteral("Point"));
    defaults.setObject(QVariantList { QStringLiteral("ok"), QPoint(1, 2) }, QStringLiteral("List"));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("Point")).isValid());
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("List")).isValid());
    // Must stop the test on a mismatch, because the next line indexes the list.
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("Error: ")));
}

TEST_F(UserDefaultsTest, AnotherApplicationsDomainByItsIdentifier)
{
    const QString chimewell = QStringLiteral("com.varimel.Chimewell");
    {
        // There is no synchronize() in this scope: the save has to happen when the object is
        // destroyed, as the file is looked for straight afterwards.
        UserDefaults written(chimewell);
        written.setObject(QStringLiteral("1.0"), QStringLiteral("LWChimewellVersion"));
    }
    EXPECT_TRUE(QFileInfo::exists(userDefaultsFolder() + QStringLiteral("/com.varimel.Chimewell.plist")));
    const UserDefaults read(chimewell);
    EXPECT_EQ(read.stringForKey(QStringLiteral("LWChimewellVersion")), QStringLiteral("1.0"));
}

// A domain such as "a/b" holds a path separator and ".hidden" starts with a dot. Such an object
// gets no file path and its synchronize() fails with an error, yet a value set on it can still be
// read back from memory.
TEST_F(UserDefaultsTest, DomainsThatWouldLeaveTheFolderAreRefused)
{
    for (const char* bad : { "../escape", "a/b", ".hidden", "" }) {
        SCOPED_TRACE(bad);
        UserDefaults defaults(QString::fromLatin1(bad));
        defaults.setBool(true, QStringLiteral("Key"));
        EXPECT_TRUE(defaults.boolForKey(QStringLiteral("Key")));
        Error error;
        EXPECT_FALSE(defaults.synchronize(&error));
        EXPECT_EQ(error.domain(), UserDefaultsErrorDomain);
        EXPECT_TRUE(defaults.filePath().isEmpty());
    }
    // The folder joined with "../escape" names a file beside the folder, so that is where a stray
    // write would show.
    EXPECT_FALSE(QFileInfo::exists(userDefaultsFolder() + QStringLiteral("/../escape.plist")));
}

TEST_F(UserDefaultsTest, ApplicationDomainCanBeSet)
{
    UserDefaults::setApplicationDomain(QStringLiteral("com.varimel.Chimewell"));
    EXPECT_EQ(UserDefaults::applicationDomain(), QStringLiteral("com.varimel.Chimewell"));
    // A null string drops the domain set above and brings back the application's name. The setting
    // is static, so this also keeps it from leaking into tests that run later in the same process.
    UserDefaults::setApplicationDomain(QString());
    EXPECT_EQ(UserDefaults::applicationDomain(), QCoreApplication::applicationName());
}

// Two objects on one domain stand for two writers, both made before anything is saved.
// synchronize() has to merge key by key in both directions: the object's own changes go into the
// file, and changes found in the file come into the object.
TEST_F(UserDefaultsTest, SynchronizeMergesChangesOfOtherWriters)
{
    UserDefaults first(domain);
    UserDefaults second(domain);
    first.setInteger(1, QStringLiteral("Shared"));
    first.setInteger(1, QStringLiteral("First"));
    ASSERT_TRUE(first.synchronize());
    // second was made before First existed. Its save must add Second beside First, not replace the
    // file with its own view, and must pick up First on the way.
    second.setInteger(2, QStringLiteral("Second"));
    ASSERT_TRUE(second.synchronize());
    EXPECT_EQ(second.integerForKey(QStringLiteral("First")), 1);

    // A removal has to travel like a set. second still holds Shared from its last save and must
    // drop it when it synchronizes, not write it back.
    first.removeObjectForKey(QStringLiteral("Shared"));
    ASSERT_TRUE(first.synchronize());
    EXPECT_EQ(first.integerForKey(QStringLiteral("Second")), 2);
    ASSERT_TRUE(second.synchronize());
    EXPECT_FALSE(second.objectForKey(QStringLiteral("Shared")).isValid());
    EXPECT_EQ(fileContents(),
        (QVariantMap { { QStringLiteral("First"), qint64(1) }, { QStringLiteral("Second"), qint64(2) } }));
}

// Each child writes its own key 50 times, synchronizing every time.
TEST_F(UserDefaultsTest, ConcurrentProcessesKeepEveryKey)
{
    // Both children repeatedly update the same file at the same time, so a save that worked from a
    // stale copy would drop the other child's key. At the end both keys must stand at 50.
    constexpr int rounds = 50;
    const QStringList keys = { QStringLiteral("Writer A"), QStringLiteral("Writer B") };
    std::vector<pid_t> children;
    for (const QString& key : keys) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UserDefaults defaults(domain);
            // The outcome leaves through the exit status, because expectations recorded in the
            // child would not reach the parent's results. Leaving by _exit() skips the exit
            // handlers and static destructors the child inherited from the test process.
            bool ok = true;
            for (int i = 1; i <= rounds; ++i) {
                defaults.setInteger(i, key);
                // synchronize() stands left of && so that it runs in every round, even after an
                // earlier one failed.
                ok = defaults.synchronize() && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WEXITSTATUS() has a meaning only after a normal exit, so WIFEXITED() is asked first; a
        // child ended by a signal fails here too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Error error;
    const QVariant contents = propertyListFromFile(path, nullptr, &error);
    // Checked before toMap(), which would turn unreadable contents into an empty map and hide the
    // reason held in error.
    ASSERT_EQ(contents.typeId(), QMetaType::QVariantMap) << error.localizedDescription().toStdString();
    EXPECT_EQ(contents.toMap(), (QVariantMap { { keys[0], qint64(rounds) }, { keys[1], qint64(rounds) } }));
    // Once both writers are done, no lock file may be left behind.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
}

TEST_F(UserDefaultsTest, DamagedFileIsReportedAndKeptUntilASet)
{
    // The text breaks off after the key A, before any value or closing tag, so it does not parse.
    const QByteArray damaged = "<?xml version=\"1.0\"?><plist><dict><key>A</key>";
    // No UserDefaults has saved in this test yet, so the folder may not exist for the raw write.
    ASSERT_TRUE(ensureFolder(userDefaultsFolder()));
    writeBytes(path, damaged);

    UserDefaults defaults(domain);
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("A")).isValid());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("Warning: "))) << logged[0].toStdString();
    // Nothing was set, so there is nothing to save: the call succeeds and the damaged bytes stay
    // as they are.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(readBytes(path), damaged);

    defaults.setBool(true, QStringLiteral("B"));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(fileContents(), (QVariantMap { { QStringLiteral("B"), true } }));
    // The first save that carries a change moves the old bytes aside, and the second log message
    // names where they went.
    EXPECT_EQ(readBytes(path + QStringLiteral(".corrupt")), damaged);
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[1].contains(path + QStringLiteral(".corrupt"))) << logged[1].toStdString();
}

// A pipe, a device or a huge file as the settings file neither blocks nor
// fills the memory: the registered values stand, and the item is moved
// aside, unread and untouched, when the settings are saved.
TEST_F(UserDefaultsTest, HostileItemsAsTheFileAreReportedAndMovedAside)
{
    ASSERT_TRUE(ensureFolder(userDefaultsFolder()));
    const QString sparse = path + QStringLiteral(".sparse");
    {
        QFile huge(sparse);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // This is 3 GiB, computed as qint64 because it does not fit a 32-bit int. Extending a file
        // this way writes no data, so on a file system with sparse files it takes hardly any
        // space.
        ASSERT_TRUE(huge.resize(qint64(3) << 30));
    }
    // Each maker puts one item at path and tells whether that worked: a pipe, whose opening for
    // reading waits for a writer, a link to a device that never runs out of bytes, and the huge
    // file. The last one renames the file made above, so it can run once only.
    const std::function<bool()> makers[] = {
        [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
        [&] { return QFile::link(QStringLiteral("/dev/zero"), path); },
        [&] { return QFile::rename(sparse, path); },
    };
    for (const auto& make : makers) {
        // Frees both names from the previous round: mkfifo(), link() and rename() fail when path
        // is taken.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".corrupt"));
        logged.clear();
        ASSERT_TRUE(make());
        // The answers are stored before UserDefaults touches the item, as QFileInfo may look at
        // the disk only when asked. isSymLink() describes the link itself, while isFile() and
        // size() follow it.
        const QFileInfo before(path);
        const bool wasLink = before.isSymLink();
        const bool wasFile = before.isFile();
        const qint64 size = before.size();
        UserDefaults defaults(domain);
        defaults.registerDefaults({ { QStringLiteral("A"), qint64(1) } });
        EXPECT_EQ(defaults.integerForKey(QStringLiteral("A")), 1);
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].contains(path)) << logged[0].toStdString();

        defaults.setInteger(2, QStringLiteral("B"));
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_EQ(fileContents(), (QVariantMap { { QStringLiteral("B"), qint64(2) } }));
        const QFileInfo aside(path + QStringLiteral(".corrupt"));
        EXPECT_EQ(aside.isSymLink(), wasLink);
        EXPECT_EQ(aside.isFile(), wasFile);
        EXPECT_EQ(aside.size(), size);
    }
}

TEST_F(UserDefaultsTest, ValuesReadBeforeTheFileWasDamagedAreNotLost)
{
    {
        UserDefaults writer(domain);
        writer.setInteger(1, QStringLiteral("Kept"));
    }
    // This object has to take in Kept on construction, since the file is already garbage by the
    // next call. The later merge must treat the unreadable file as telling nothing, not as a
    // removal of its keys.
    UserDefaults defaults(domain);
    writeBytes(path, "garbage");
    defaults.setInteger(2, QStringLiteral("New"));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(fileContents(),
        (QVariantMap { { QStringLiteral("Kept"), qint64(1) }, { QStringLiteral("New"), qint64(2) } }));
}

// A notification stands for a change in what the object answers: setting an equal value posts
// none, nor does saving its own changes, but a synchronize() that brings in another writer's value
// posts one.
TEST_F(UserDefaultsTest, ChangesPostTheNotification)
{
    UserDefaults defaults(domain);
    int posted = 0;
    // Declared after the counter and the observed object, so it is destroyed before both and its
    // callback cannot reach them too late.
    ScopedObserver observer;
    observer.observe(UserDefaultsDidChangeNotification, &defaults, [&](const Notification&) { ++posted; });

    defaults.setBool(true, QStringLiteral("Key"));
    EXPECT_EQ(posted, 1);
    defaults.setBool(true, QStringLiteral("Key"));
    EXPECT_EQ(posted, 1);
    defaults.removeObjectForKey(QStringLiteral("Key"));
    EXPECT_EQ(posted, 2);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(posted, 2);

    {
        UserDefaults other(domain);
        other.setInteger(4, QStringLiteral("Elsewhere"));
    }
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("Elsewhere")), 4);
}

TEST_F(UserDefaultsTest, ChangesAreSavedShortlyWithoutSynchronize)
{
    UserDefaults defaults(domain);
    defaults.setInteger(7, QStringLiteral("Deferred"));
    EXPECT_FALSE(QFileInfo::exists(path));
    // Events are processed in slices of up to 50 ms until the file appears. After 10000 ms the
    // loop gives up, so a save that never comes fails the last check and does not hang the test.
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(fileContents().value(QStringLiteral("Deferred")).toLongLong(), 7);
}

} // namespace
} // namespace platform
