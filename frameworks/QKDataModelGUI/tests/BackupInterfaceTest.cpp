// The backup interface over the local library: backups into the chosen
// folder, refused restores, the scheduler's intervals and copies, the wait
// on another program's backup, and the server accounts.
#include "frameworks/QKDataModel/QKDAVLibrary.h"
#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModelGUI/QKDBBackupGUIFacilitator.h"
#include "frameworks/QKDataModelGUI/QKDBBackupGUIScheduler.h"
#include "frameworks/QKDataModelGUI/QKDBBackupProcessWatch.h"
#include "frameworks/QKDataModelGUI/QKSynchronizeConnectedServers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Exercises backup, restore, the backup scheduler, the watch on another process and the connecting
// of server accounts against the real shared objects. A private session bus is up before the first
// test and goes down after the last, so notices stay off the user's own bus. The fixture points
// the backup folder setting at a temporary directory, collects alerts in a list instead of showing
// them, and clears the settings afterwards. Tests that wait on signals turn the event loop
// themselves, since nothing is delivered otherwise.
class SessionBusEnvironment : public ::testing::Environment {
public:
    void SetUp() override { _bus.emplace(); }
    void TearDown() override { _bus.reset(); }

private:
    std::optional<platform::PrivateSessionBus> _bus;
};

// GoogleTest takes ownership of the environment and deletes it. The variable exists only to make
// the registration run during static initialization, ahead of the tests.
[[maybe_unused]] ::testing::Environment* const sessionBus
    = ::testing::AddGlobalTestEnvironment(new SessionBusEnvironment);

bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    // The condition is checked before the deadline, so one that already holds succeeds even with a
    // wait of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BackupInterface : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backups.isValid());
        setSetting(QKDBBackupFolderKey, backups.path());
        // The library belongs to the shared manager, not to the fixture, so tests compare numbers
        // of people instead of expecting a fixed one.
        local = QKLibraryManager::sharedManager().localLibrary();
        ASSERT_TRUE(local->connectWithError(nullptr));
        auto person = std::make_shared<QKPerson>();
        ASSERT_TRUE(local->addRecord(person));
        ASSERT_TRUE(local->save());
        QKDBBackupGUIFacilitator::sharedInstance().setAlertSinkForTesting(
            [this](const QString& title, const QString& message) {
                alerts.append(title + QLatin1Char('|') + message);
            });
    }
    void TearDown() override
    {
        // The sink captures the fixture; left in place, it would append to a list that no longer
        // exists.
        QKDBBackupGUIFacilitator::sharedInstance().setAlertSinkForTesting({});
        for (const QString& key : { QKDBBackupFolderKey, QKDBBackupIntervalDaysKey, QKDBBackupCopiesKeptKey,
                 QKDBBackupLastDateKey })
            setSetting(key, QVariant());
    }

    static void setSetting(const QString& key, const QVariant& value)
    {
        platform::UserDefaults settings(QKDBBackupSettingsDomain);
        settings.setObject(value, key);
        settings.synchronize();
    }

    QStringList backupFiles() const
    {
        // Hidden files count too, so a leftover temporary file would show up. Sorting by name lets
        // the result be compared with a fixed list.
        return QDir(backups.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir backups;
    QKLibrary* local = nullptr;
    QStringList alerts;
};

} // namespace

TEST_F(BackupInterface, ABackupGoesIntoTheChosenFolderAndRestoresFromThere)
{
    // Taken before the backup. One more person is saved after it, so the restore has to bring the
    // count from n + 1 back to n.
    const qsizetype people = local->people().size();
    ASSERT_TRUE(QKDBBackupGUIFacilitator::sharedInstance().backup());
    ASSERT_EQ(backupFiles().size(), 1);
    const QString backup = QDir(backups.path()).filePath(backupFiles().first());
    EXPECT_TRUE(backup.endsWith(QStringLiteral(".dbbackup2")));
    EXPECT_TRUE(QKDBBackup::checkBackupAtPath(backup));

    ASSERT_TRUE(local->addRecord(std::make_shared<QKPerson>()));
    ASSERT_TRUE(local->save());
    EXPECT_TRUE(QKDBBackupGUIFacilitator::sharedInstance().restoreBackupAtPath(backup));
    // The restore replaces the database under an open library, which has to be connected again
    // afterwards.
    EXPECT_TRUE(local->isConnected());
    EXPECT_EQ(local->people().size(), people);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(BackupInterface, ARefusedFileShowsWhyAndChangesNothing)
{
    const QString bad = QDir(backups.path()).filePath(QStringLiteral("bad.dbbackup2u"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a backup");
    // Closing flushes the text, so the restore sees the complete bad file.
    file.close();
    const QByteArray before = contents(QKLibraryManager::localLibraryPath());
    EXPECT_FALSE(QKDBBackupGUIFacilitator::sharedInstance().restoreBackupAtPath(bad));
    ASSERT_EQ(alerts.size(), 1);
    // The sink joins title and message with a bar, so this checks the whole title.
    EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("Restore Failed|")));
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("bad.dbbackup2u")));
    // Compared as a plain bool, so a failure does not print the whole database.
    EXPECT_TRUE(contents(QKLibraryManager::localLibraryPath()) == before);
    EXPECT_TRUE(local->isConnected());
}

TEST_F(BackupInterface, TheSchedulerBacksUpWhenDueAndKeepsTheNewestCopies)
{
    // Nothing stored means 7 days; 1, 7 and 30 are taken as they are; another number or a text
    // gives 0, which turns the scheduler off.
    const struct {
        QVariant stored;
        int days;
    } intervals[] = { { QVariant(), 7 }, { 1, 1 }, { 7, 7 }, { 30, 30 }, { 3, 0 }, { 0, 0 }, { "x", 0 } };
    for (const auto& c : intervals) {
        setSetting(QKDBBackupIntervalDaysKey, c.stored);
        EXPECT_EQ(QKDBBackupGUIScheduler::intervalDays(), c.days) << c.stored.toString().toStdString();
    }

    setSetting(QKDBBackupIntervalDaysKey, 1);
    setSetting(QKDBBackupCopiesKeptKey, 2);
    QKDBBackupGUIScheduler& scheduler = QKDBBackupGUIScheduler::sharedScheduler();
    // The scheduler's first look happens on its own; begin after it.
    QCoreApplication::processEvents();
    // That first look may have made a backup. Its files and the stored date both have to go, or
    // the first backup below would not be due.
    for (const QString& name : backupFiles())
        QFile::remove(QDir(backups.path()).filePath(name));
    setSetting(QKDBBackupLastDateKey, QVariant());

    // The time is passed in, so the test does not depend on the clock, and the file names below
    // can be foretold.
    const QDateTime start = QDateTime(QDate(2030, 1, 1), QTime(9, 0), Qt::UTC);
    ASSERT_TRUE(scheduler.backupIfDue(start));
    EXPECT_EQ(scheduler.nextBackupDate(), start.addDays(1));
    // 23 hours is an hour short of the one-day interval.
    EXPECT_FALSE(scheduler.backupIfDue(start.addSecs(23 * 3600)));
    // A file of the user's own is never pruned.
    QFile own(QDir(backups.path()).filePath(QStringLiteral("Mine.dbbackup2")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    ASSERT_TRUE(scheduler.backupIfDue(start.addDays(1)));
    ASSERT_TRUE(scheduler.backupIfDue(start.addDays(2)));
    // Backups were made on 1, 2 and 3 January and two copies are kept, so the one of 1 January is
    // gone. The user's file stays, though it has the same extension, and is not counted among the
    // two.
    EXPECT_EQ(backupFiles(),
        (QStringList { QStringLiteral("Automatic Backup 2030-01-02 09.00.00.dbbackup2"),
            QStringLiteral("Automatic Backup 2030-01-03 09.00.00.dbbackup2"),
            QStringLiteral("Mine.dbbackup2") }));

    // With the interval at 0 there is no next date, and even 100 days later nothing is due.
    setSetting(QKDBBackupIntervalDaysKey, 0);
    EXPECT_FALSE(scheduler.nextBackupDate().isValid());
    EXPECT_FALSE(scheduler.backupIfDue(start.addDays(100)));
}

TEST(BackupProcessWatch, TheWaitEndsWhenTheBackingUpProcessIsGone)
{
    // Only a living process with an id to watch; it makes no backup.
    QProcess sleeper;
    sleeper.start(QStringLiteral("/bin/sleep"), { QStringLiteral("60") });
    ASSERT_TRUE(sleeper.waitForStarted());
    QKDBBackupProcessWatch watch(sleeper.processId());
    int ended = 0;
    QObject::connect(&watch, &QKDBBackupProcessWatch::ended, [&] { ++ended; });

    // A notice of another process's backup does not end it.
    platform::DistributedNotificationCenter::defaultCenter().postNotification(
        QKDBBackupLocalDatabaseDidBackupNotification, QString(),
        { { QKDBBackupProcessIdentifierKey, qint64(1) } });
    // That nothing happens can only be shown by waiting: the loop runs for 1.5 seconds so that the
    // foreign notice has time to arrive.
    QDeadlineTimer settle(1500);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ended, 0);

    sleeper.kill();
    // A killed child keeps its process id until its parent has collected it, so the watch could
    // still find it before this call.
    sleeper.waitForFinished();
    ASSERT_TRUE(waitFor([&] { return ended > 0; }));
    // Waits on after the end, to show that the signal is not sent a second time.
    QDeadlineTimer after(1500);
    while (!after.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(watch.hasEnded());
}

TEST(BackupProcessWatch, TheWaitEndsWithTheProcesssDidBackupNotice)
{
    // Without the bus the notice could not arrive, and the test would fail only after the long
    // wait.
    ASSERT_TRUE(platform::DistributedNotificationCenter::defaultCenter().isAvailable());
    QProcess sleeper;
    sleeper.start(QStringLiteral("/bin/sleep"), { QStringLiteral("60") });
    ASSERT_TRUE(sleeper.waitForStarted());
    QKDBBackupProcessWatch watch(sleeper.processId());
    // The failure notice ends the wait just as a finished backup would. The process sleeps for 60
    // seconds and waitFor gives up after 30, so its exit cannot be what ends the watch.
    platform::DistributedNotificationCenter::defaultCenter().postNotification(
        QKDBBackupDidFailWithErrorNotification, QString(),
        { { QKDBBackupProcessIdentifierKey, sleeper.processId() } });
    EXPECT_TRUE(waitFor([&] { return watch.hasEnded(); }));
    sleeper.kill();
    sleeper.waitForFinished();
}

TEST(ConnectedServers, AnAccountThatCannotConnectSaysWhy)
{
    auto server
        = std::make_unique<QKDAVLibrary>(QStringLiteral("https://dav.example.org/"), QStringLiteral("Work"));
    // Ownership moves to the manager below; this pointer is good until removeLibrary.
    QKDAVLibrary* account = server.get();
    QList<bool> goingOnline;
    QObject::connect(
        account, &QKLibrary::isGoingOnlineChanged, [&] { goingOnline.append(account->isGoingOnline()); });
    QKLibraryManager::sharedManager().addLibrary(std::move(server));

    // The mask holds notes alone, which this account does not support, so goOnline is not called.
    QKSynchronizeConnectedServers(false, false, true);
    EXPECT_TRUE(goingOnline.isEmpty()) << "a calendar and contacts account is not asked for notes";
    QKSynchronizeConnectedServers(true, true, true);
    // Compared without turning the event loop: the attempt starts and fails within the call above,
    // giving one change to true and one back to false.
    EXPECT_EQ(goingOnline, (QList<bool> { true, false }));
    EXPECT_EQ(account->offlineReason(), QKOfflineReasonConnectionError);
    EXPECT_FALSE(account->lastOnlineError().isEmpty());
    // The manager is shared, so an account left behind would be asked again by later tests.
    QKLibraryManager::sharedManager().removeLibrary(account);
}
