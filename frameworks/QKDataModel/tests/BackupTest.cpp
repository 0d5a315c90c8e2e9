// Backups and restores of a library: snapshots while others write, refused
// files that change nothing, another program's restore seen from here, the
// backup lock and the watchdog.
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKCDLibraryWatchdog.h"
#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKErrors.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSchema.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <optional>

#include <sqlite3.h>
#include <zlib.h>

namespace {

// The bus starts before any test, so that the notification centre, made at
// its first use, finds it.
class SessionBusEnvironment : public ::testing::Environment {
public:
    // The optional delays the bus until the test run starts; building it as a plain member would
    // start it during static initialisation.
    void SetUp() override { _bus.emplace(); }
    void TearDown() override { _bus.reset(); }
    QString address() const { return _bus ? _bus->address() : QString(); }

private:
    std::optional<platform::PrivateSessionBus> _bus;
};

// Registered during static initialisation, before the tests run. GoogleTest owns the environment
// and deletes it, so nothing here may delete this pointer.
SessionBusEnvironment* const sessionBus
    = static_cast<SessionBusEnvironment*>(::testing::AddGlobalTestEnvironment(new SessionBusEnvironment));

const SessionBusEnvironment& bus()
{
    return *sessionBus;
}

// Turns the event loop until the condition holds, so queued notifications and process state
// changes can arrive while a test waits. The condition is tried before the deadline, so one that
// already holds succeeds at once, without handling any events.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 60000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A file that can't be opened gives the same empty array as an empty file, so comparing two
// results doesn't tell those cases apart.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. The ASSERT needs a void function and leaves only this helper
// when it fails; the calling test goes on.
void write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Compresses in one call, which works only if the buffer holds the whole result: compressBound is
// reckoned for zlib's own wrapper, and the extra 64 bytes leave room for the larger gzip one.
QByteArray gzip(const QByteArray& data)
{
    QByteArray out(int(compressBound(uLong(data.size()))) + 64, '\0');
    z_stream stream {};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer in place of
    // its own.
    deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Goes straight to SQLite, past the library's own database class. sqlite3_open creates a missing
// file, which is how the foreign database below comes to exist.
void runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Observers of the distributed centre, removed however the test ends.
class DistributedObservers {
public:
    // The handlers capture test locals by reference. Declare this object after those locals: it is
    // then destroyed first, and no handler outlives what it refers to.
    ~DistributedObservers()
    {
        for (int token : std::as_const(_tokens))
            platform::DistributedNotificationCenter::defaultCenter().removeObserver(token);
    }
    void add(const QString& name, platform::DistributedNotificationCenter::Handler handler)
    {
        _tokens.append(platform::DistributedNotificationCenter::defaultCenter().addObserver(name, std::move(handler)));
    }

private:
    QList<int> _tokens;
};

class Backup : public LibraryFixture {
protected:
    void addPeople(int count)
    {
        // Numbering starts at 0 on each call, so repeated calls make people with the same names.
        // The tests count records and don't rely on distinct names.
        for (int i = 0; i < count; ++i)
            added<QKPerson>(*library)->setValue(QStringLiteral("Person %1").arg(i), QKFirstNameProperty);
        ASSERT_TRUE(library->save());
    }

    // Counts rows through the given connection, so the same check serves the library, a separate
    // reader and an opened backup. Records not yet saved aren't counted.
    qint64 storedPeople(QKDatabase& database) const
    {
        return database.scalar(QStringLiteral("SELECT count(*) FROM qk_records WHERE class='QKPerson'")).toLongLong();
    }

    QString backupPath(const QString& name) const { return folder.filePath(name); }

    // A good plain backup of one person.
    QString goodPlainBackup()
    {
        // The person stays in the library too, so later counts include it: after this and
        // addPeople(3), the library holds 4 people and the backup 1.
        addPeople(1);
        const QString path = backupPath(QStringLiteral("good.dbbackup2u"));
        platform::Error error;
        EXPECT_TRUE(QKDBBackup::backupLibraryAtPath(this->path(), path, false, &error))
            << error.localizedDescription().toStdString();
        return path;
    }
};

} // namespace

// In each pass the backup holds 2 people, addPeople(3) raises the library to 5, and the restore
// must bring it back to 2. The second format therefore starts from the same state as the first.
TEST_F(Backup, RoundTripsInBothFormatsAndLeavesOnlyTheBackup)
{
    addPeople(2);
    for (const QString& extension : { QKDBBackupPlainExtension, QKDBBackupCompressedExtension }) {
        QDir backups(folder.filePath(extension));
        ASSERT_TRUE(backups.mkpath(QStringLiteral(".")));
        const QString backup = backups.filePath(QStringLiteral("Copy.") + extension);
        platform::Error error;
        ASSERT_TRUE(QKDBBackup::backupLibraryAtPath(path(), backup, false, &error))
            << error.localizedDescription().toStdString();
        // Each format has a folder of its own, so any other entry is something the backup left
        // behind. QDir::Hidden makes leftovers with a leading dot show up as well.
        EXPECT_EQ(backups.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList { QStringLiteral("Copy.") + extension });
        // The first bytes show the real format whatever the extension says. SQLite's header ends
        // in a NUL, so the expected array is given its length of 16; without it, the array would
        // stop before that byte.
        const QByteArray head = contents(backup).left(16);
        if (extension == QKDBBackupCompressedExtension)
            EXPECT_TRUE(head.startsWith("\x1f\x8b"));
        else
            EXPECT_EQ(head, QByteArray("SQLite format 3\0", 16));

        const qint64 before = library->people().size();
        addPeople(3);
        ASSERT_TRUE(QKDBBackup::restoreLibrary(*library, backup, &error)) << error.localizedDescription().toStdString();
        EXPECT_TRUE(library->isConnected());
        EXPECT_EQ(storedPeople(library->database()), before) << extension.toStdString();
        EXPECT_FALSE(QKDBBackup::backupLock().isLocked());
    }
}

TEST_F(Backup, AConnectionThatStayedOpenTakesInTheRestoredRecords)
{
    auto person = added<QKPerson>(*library);
    person->setValue(QStringLiteral("Before"), QKFirstNameProperty);
    ASSERT_TRUE(library->save());
    const QString backup = backupPath(QStringLiteral("before.dbbackup2"));
    ASSERT_TRUE(QKDBBackup::backupLibraryAtPath(path(), backup, false));
    // The backup holds "Before", while the live database moves on by five saves, ending at "After
    // 4".
    for (int i = 0; i < 5; ++i) {
        person->setValue(QStringLiteral("After %1").arg(i), QKFirstNameProperty);
        ASSERT_TRUE(library->updateRecord(person));
        ASSERT_TRUE(library->save());
    }
    auto other = open();
    // Read before the restore, so this object already holds "After 4". The check after
    // refreshLocal then proves that an existing record was updated, not that a new one was loaded.
    const QKRecordRef seen = other->recordWithUniqueId(person->uniqueId());
    ASSERT_EQ(seen->valueForProperty(QKFirstNameProperty).toString(), QStringLiteral("After 4"));

    ASSERT_TRUE(QKDBBackup::restoreLibrary(*library, backup));
    other->refreshLocal();
    EXPECT_EQ(seen->valueForProperty(QKFirstNameProperty).toString(), QStringLiteral("Before"));
    // Saves after the restore reach it too.
    const QKRecordRef restored = library->recordWithUniqueId(person->uniqueId());
    restored->setValue(QStringLiteral("Later"), QKFirstNameProperty);
    ASSERT_TRUE(library->updateRecord(restored));
    ASSERT_TRUE(library->save());
    // The same object is refreshed a second time, which shows that the connection still follows
    // new saves after its database was replaced.
    other->refreshLocal();
    EXPECT_EQ(seen->valueForProperty(QKFirstNameProperty).toString(), QStringLiteral("Later"));
}

TEST_F(Backup, ADamagedDatabaseIsKeptAsideAndReplacedByTheBackup)
{
    const QString backup = goodPlainBackup();
    // The connection is closed before its file is overwritten. The new content has no SQLite
    // header, so connecting must fail, and the restore has to start from a library that is not
    // connected.
    library->disconnect();
    write(path(), QByteArray(8192, 'x'));
    EXPECT_FALSE(library->connectWithError(nullptr));

    platform::Error error;
    ASSERT_TRUE(QKDBBackup::restoreLibrary(*library, backup, &error)) << error.localizedDescription().toStdString();
    EXPECT_TRUE(library->isConnected());
    EXPECT_EQ(storedPeople(library->database()), 1);
    // The damaged file is moved aside with its bytes intact, not deleted, so its content stays
    // available after the restore.
    EXPECT_EQ(contents(path() + QStringLiteral(" (damaged)")), QByteArray(8192, 'x'));
}

TEST_F(Backup, ASnapshotIsTakenWhileAnotherConnectionWritesAndHoldsOnlyWhatWasCommitted)
{
    addPeople(2);
    QKDatabase writer;
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and the insert stays uncommitted during
    // the backup. The backup must neither wait for the writer nor include its row.
    ASSERT_TRUE(writer.open(path(), false, nullptr));
    ASSERT_TRUE(writer.execute(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO qk_records(uid, class) "
                                              "VALUES ('uncommitted-QKPerson', 'QKPerson')"),
        nullptr));

    const QString backup = backupPath(QStringLiteral("during.dbbackup2u"));
    platform::Error error;
    ASSERT_TRUE(QKDBBackup::backupLibraryAtPath(path(), backup, false, &error)) << error.localizedDescription().toStdString();
    // The commit must still succeed, so the backup has not disturbed the open transaction. The
    // live database then holds 3 people, the copy 2.
    ASSERT_TRUE(writer.execute(QStringLiteral("COMMIT"), nullptr));

    QKDatabase copy;
    ASSERT_TRUE(copy.open(backup, false, nullptr));
    EXPECT_EQ(storedPeople(copy), 2);
    // SQLite answers with the single row "ok" only when it finds no damage.
    EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_TRUE(QKDBBackup::checkBackupAtPath(backup, &error));
}

TEST_F(Backup, ARefusedFileLeavesTheDatabaseByteForByte)
{
    const QString good = goodPlainBackup();
    const QByteArray goodBytes = contents(good);
    // The library now holds 3 people and the backup 1, so a restore that wrongly went through
    // would change the database.
    addPeople(2);

    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 code;
    };
    QByteArray overwritten = goodBytes;
    // Replaces bytes 4096 to 8191 and leaves the header whole, so the file still begins like a
    // database and the damage has to be found further in.
    overwritten.replace(4096, 4096, QByteArray(4096, '\xff'));
    const QString newer = backupPath(QStringLiteral("newer.dbbackup2u"));
    QFile::copy(good, newer);
    // This copy differs from the good backup only in its version, one above the current model, so
    // the version alone must get it refused.
    runSql(newer, QStringLiteral("PRAGMA user_version=%1").arg(qkCurrentModelVersion() + 1).toUtf8().constData());
    const QString foreign = backupPath(QStringLiteral("foreign.dbbackup2u"));
    // A sound SQLite database without the library's tables: readable, but not a backup.
    runSql(foreign, "CREATE TABLE notes(text); INSERT INTO notes VALUES ('hello')");

    const std::vector<Case> cases {
        { "text.dbbackup2u", "not a database at all\n", QKDBBackupNotABackupError },
        { "empty.dbbackup2", {}, QKDBBackupDamagedError },
        { "truncated.dbbackup2", gzip(goodBytes).left(300), QKDBBackupDamagedError },
        { "overwritten.dbbackup2u", overwritten, QKDBBackupDamagedError },
        { "overwritten.dbbackup2", gzip(overwritten), QKDBBackupDamagedError },
        { "newer.dbbackup2u", contents(newer), QKDBBackupNewerModelError },
        { "foreign.dbbackup2u", contents(foreign), QKDBBackupNotABackupError },
    };
    // Both files are recorded after the last save. With a write-ahead log, SQLite puts new commits
    // in the "-wal" file first, so the main file alone could look unchanged after a write.
    const QByteArray database = contents(path());
    const QByteArray log = contents(path() + QStringLiteral("-wal"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = backupPath(QString::fromLatin1(c.name));
        write(file, c.bytes);
        platform::Error error;
        EXPECT_FALSE(QKDBBackup::checkBackupAtPath(file, &error));
        EXPECT_FALSE(QKDBBackup::restoreLibrary(*library, file, &error));
        EXPECT_EQ(error.domain(), QKDBBackupErrorDomain);
        // A damaged file may also be reported as not a backup, depending on where reading it
        // fails. The reverse is not accepted: newer, foreign and text files must give exactly
        // their own code.
        EXPECT_TRUE(error.code() == c.code || (c.code == QKDBBackupDamagedError && error.code() == QKDBBackupNotABackupError))
            << error.code() << " " << error.localizedDescription().toStdString();
        EXPECT_TRUE(library->isConnected());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files in full on a
        // failure.
        EXPECT_TRUE(contents(path()) == database);
        EXPECT_TRUE(contents(path() + QStringLiteral("-wal")) == log);
        // The refused file must keep its bytes too.
        EXPECT_EQ(contents(file), c.bytes);
    }
    EXPECT_FALSE(QKDBBackup::restoreLibrary(*library, backupPath(QStringLiteral("missing.dbbackup2")), nullptr));
    EXPECT_TRUE(contents(path()) == database);
}

TEST_F(Backup, AnotherProgramsRestoreIsAnnouncedAndOtherConnectionsReadTheRestoredData)
{
    // Checked first because without a bus no notice from the other process could arrive.
    ASSERT_FALSE(bus().address().isEmpty());
    const QString backup = goodPlainBackup();
    addPeople(3);

    ASSERT_TRUE(platform::DistributedNotificationCenter::defaultCenter().isAvailable());
    // A reader that stays connected throughout.
    QKDatabase reader;
    ASSERT_TRUE(reader.open(path(), false, nullptr));
    // One person from the backup helper and three added since. This connection takes no part in
    // the notices, yet must read 1 after the restore.
    ASSERT_EQ(storedPeople(reader), 4);

    QProcess restorer;
    // The handlers capture this by reference and see the real id once the process has started.
    // Until then -1 matches no notice; one without the key reads as 0 and is ignored too.
    qint64 restorerPid = -1;
    QStringList heard;
    QVariantMap willInfo;
    DistributedObservers observers;
    observers.add(QKDBBackupLocalDatabaseWillRestoreNotification,
        [&](const QString& name, const QString&, const QVariantMap& info) {
            if (info.value(QKDBBackupProcessIdentifierKey).toLongLong() != restorerPid)
                return;
            heard.append(name);
            willInfo = info;
            // This process closes its library when the restore is announced and reconnects on the
            // second notice, while the reader above stays open throughout.
            library->disconnect();
        });
    observers.add(QKDBBackupLocalDatabaseDidRestoreNotification,
        [&](const QString& name, const QString&, const QVariantMap& info) {
            if (info.value(QKDBBackupProcessIdentifierKey).toLongLong() != restorerPid)
                return;
            heard.append(name);
            library->connectWithError(nullptr);
        });
    restorer.start(QStringLiteral(QKDM_BACKUP), { QStringLiteral("restore"), path(), backup });
    ASSERT_TRUE(restorer.waitForStarted());
    restorerPid = restorer.processId();
    // The exit of the process and its notices reach this program separately and in either order,
    // so the wait asks for both.
    ASSERT_TRUE(waitFor([&] { return restorer.state() == QProcess::NotRunning && heard.size() == 2; }))
        << heard.join(QLatin1Char(' ')).toStdString() << restorer.readAllStandardError().toStdString();
    EXPECT_EQ(restorer.exitCode(), 0) << restorer.readAllStandardError().toStdString();

    EXPECT_EQ(heard, (QStringList { QKDBBackupLocalDatabaseWillRestoreNotification, QKDBBackupLocalDatabaseDidRestoreNotification }));
    EXPECT_EQ(willInfo.value(QKDBBackupProcessIdentifierKey).toLongLong(), restorerPid);
    // Checks that the flag is present and is still a boolean after crossing the bus; a missing key
    // would give an invalid type.
    EXPECT_EQ(willInfo.value(QKIsAutomaticKey).typeId(), QMetaType::Bool);
    EXPECT_EQ(storedPeople(reader), 1);
    ASSERT_TRUE(library->isConnected());
    EXPECT_EQ(storedPeople(library->database()), 1);
    EXPECT_EQ(library->database().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(Backup, AnotherProgramsAutomaticBackupIsAnnouncedWithItsProcess)
{
    ASSERT_FALSE(bus().address().isEmpty());
    addPeople(1);
    QList<QVariantMap> notices;
    QStringList names;
    QProcess backer;
    qint64 backerPid = -1;
    DistributedObservers observers;
    // One handler serves both names and records which it heard, so names keeps the order of
    // arrival and notices the matching details.
    for (const QString& name : { QKDBBackupLocalDatabaseWillBackupNotification, QKDBBackupLocalDatabaseDidBackupNotification }) {
        observers.add(name, [&](const QString& heard, const QString&, const QVariantMap& info) {
            if (info.value(QKDBBackupProcessIdentifierKey).toLongLong() != backerPid)
                return;
            names.append(heard);
            notices.append(info);
        });
    }
    // The last argument marks the backup as automatic; both notices must then carry true under
    // QKIsAutomaticKey.
    backer.start(QStringLiteral(QKDM_BACKUP),
        { QStringLiteral("backup"), path(), backupPath(QStringLiteral("auto.dbbackup2")), QStringLiteral("automatic") });
    ASSERT_TRUE(backer.waitForStarted());
    backerPid = backer.processId();
    ASSERT_TRUE(waitFor([&] { return backer.state() == QProcess::NotRunning && names.size() == 2; }));
    EXPECT_EQ(names, (QStringList { QKDBBackupLocalDatabaseWillBackupNotification, QKDBBackupLocalDatabaseDidBackupNotification }));
    for (const QVariantMap& info : notices) {
        EXPECT_EQ(info.value(QKDBBackupProcessIdentifierKey).toLongLong(), backerPid);
        EXPECT_EQ(info.value(QKIsAutomaticKey), QVariant(true));
    }
    EXPECT_TRUE(QKDBBackup::checkBackupAtPath(backupPath(QStringLiteral("auto.dbbackup2"))));
}

TEST_F(Backup, ALockLeftByAProcessThatDiedRefusesToConnectUntilBroken)
{
    // Closed first, so that each connectWithError below is a fresh attempt that meets the lock.
    library->disconnect();
    QProcess holder;
    holder.start(QStringLiteral(QKDM_BACKUP), { QStringLiteral("hold-lock"), path() });
    // The child's output is the sign that it holds the lock; waiting only for it to start could
    // look too early.
    ASSERT_TRUE(holder.waitForReadyRead(60000));
    QKDBBackupLock lock(QKDBBackup::lockPathForLibrary(path()));
    EXPECT_TRUE(lock.isLocked());
    EXPECT_FALSE(lock.isStale());
    EXPECT_EQ(lock.holderProcessIdentifier(), holder.processId());
    platform::Error error;
    EXPECT_FALSE(lock.tryLock(&error));
    EXPECT_EQ(error.code(), QKDBBackupBusyError);
    // Breaking has no effect while the holder lives, so the lock must still be there afterwards.
    lock.breakLock();
    EXPECT_TRUE(lock.isLocked());
    // A live backup does not keep others from the database.
    EXPECT_TRUE(library->connectWithError(nullptr));
    // Disconnected again, so that the next attempt is tested against the stale lock and not
    // against a connection already open.
    library->disconnect();

    holder.kill();
    // kill() only asks for the end of the process. The lock counts as stale once its holder is
    // gone, so the test waits for that before looking.
    holder.waitForFinished();
    EXPECT_TRUE(lock.isStale());
    // The dead holder's lock blocks connecting, while the live one above did not. The library
    // reports it in its own error domain, not the backup's.
    EXPECT_FALSE(library->connectWithError(&error));
    EXPECT_EQ(error.domain(), QKCDLibraryErrorDomain);
    EXPECT_EQ(error.code(), QKCDLibraryBackupLockedError);

    lock.breakLock();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
    // Once broken, the lock can be taken again, and the holder recorded is now this process. It is
    // released at the end so that nothing stays locked.
    EXPECT_TRUE(lock.tryLock(&error));
    EXPECT_EQ(lock.holderProcessIdentifier(), QCoreApplication::applicationPid());
    lock.unlock();
    EXPECT_FALSE(lock.isLocked());
}

// Works on the shared manager's local library rather than a fixture's, because that is the one the
// watchdog looks after.
TEST(LibraryWatchdog, ReconnectsTheLocalLibraryUnlessABackupHoldsIt)
{
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    ASSERT_TRUE(local->connectWithError(nullptr));
    local->disconnect();

    QKDBBackupLock& lock = QKDBBackup::backupLock();
    ASSERT_TRUE(lock.tryLock());
    // A direct check while this process holds the backup lock must leave the library disconnected.
    QKCDLibraryWatchdog::sharedWatchdog().check();
    EXPECT_FALSE(local->isConnected());
    // Must come before the watchdog starts: while the lock is held the library stays disconnected,
    // and the wait below would time out.
    lock.unlock();

    QKCDLibraryWatchdog::startWatchdog();
    EXPECT_TRUE(QKCDLibraryWatchdog::isRunning());
    EXPECT_TRUE(waitFor([&] { return local->isConnected(); }));
    // Connected, it does not wake; a dropped connection starts it again.
    EXPECT_FALSE(QKCDLibraryWatchdog::isWaitingToReconnect());
    local->disconnect();
    EXPECT_TRUE(QKCDLibraryWatchdog::isWaitingToReconnect());
    EXPECT_TRUE(waitFor([&] { return local->isConnected(); }));
    // The watchdog is shared by the whole process, so it is stopped here and can't reconnect the
    // library behind a later test.
    QKCDLibraryWatchdog::stopWatchdog();
    EXPECT_FALSE(QKCDLibraryWatchdog::isRunning());
}

TEST_F(Backup, AFailedBackupIsAnnouncedWithItsReasonAndLeavesNothing)
{
    addPeople(1);
    QStringList reasons;
    DistributedObservers observers;
    observers.add(QKDBBackupDidFailWithErrorNotification, [&](const QString&, const QString&, const QVariantMap& info) {
        if (info.value(QKDBBackupProcessIdentifierKey).toLongLong() == QCoreApplication::applicationPid())
            reasons.append(info.value(QKDBBackupErrorStringKey).toString());
    });
    // The parent folder doesn't exist, so the backup has nowhere to be written and must fail.
    const QString missing = folder.filePath(QStringLiteral("no such folder/Copy.dbbackup2"));
    platform::Error error;
    EXPECT_FALSE(QKDBBackup::backupLibraryAtPath(path(), missing, true, &error));
    EXPECT_FALSE(error.isNull());
    // The failed call has already returned, but its notice comes back through the event loop, so
    // the test has to wait for it.
    ASSERT_TRUE(waitFor([&] { return !reasons.isEmpty(); }));
    // Observers get the same text as the caller, so the reason can be shown without the error
    // object.
    EXPECT_EQ(reasons.first(), error.localizedDescription());
    EXPECT_FALSE(QKDBBackup::backupLock().isLocked());
    // A failure must release the lock and must not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("no such folder"))));
}
