/*
 * Checks a library's contract on real files: records are staged on one connection, saved, then
 * read through a second connection that has its own objects and its own view of the file. Two
 * connections also stand for rival processes, where edits that overlap must conflict and edits
 * that don't must merge. Other tests open a file directly as a database to change its version, its
 * tables or its log, and then compare bytes to show that a refused file was left alone. Changes
 * reach another connection when it reads, when it is told to refresh, or through the event loop.
 */
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKDatabase.h"
#include "frameworks/QKDataModel/QKErrors.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSchema.h"
#include "testing/TestFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

#include <thread>

namespace {

using Library = LibraryFixture;

// The entries share one label, so a test tells them apart by index, by value or by the identifier
// the multi-value gives them.
QKMultiValue phones(const QStringList& numbers)
{
    QKMultiValue multi;
    for (const QString& number : numbers)
        multi.addValue(number, QKLabelWork);
    return multi;
}

} // namespace

TEST_F(Library, UniqueIdsAreUpperCaseUuidsWithTheClassAndMatchInAnyCase)
{
    auto person = added<QKPerson>(*library);
    // Groups of 8, 4, 4, 4 and 12 hexadecimal digits, then the class name as a suffix. The suffix
    // is part of the id and keeps its mixed case.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}-QKPerson$"))
                    .match(person->uniqueId())
                    .hasMatch());
    ASSERT_TRUE(library->save());
    // Lowering the whole id also lowers the class suffix, so the lookup must ignore case in both
    // parts. Comparing shared pointers asks for the very same object, not an equal one.
    EXPECT_EQ(library->recordWithUniqueId(person->uniqueId().toLower()), person);
    EXPECT_EQ(library->recordWithUniqueId(QStringLiteral("nothing-QKPerson")), nullptr);
}

TEST_F(Library, IdsOfAnyCharactersAskedTogetherFindOnlyTheRecordsThatHaveThem)
{
    auto person = added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    auto reopened = open();
    // These ids hold characters that could break a query or a list built as text: quotes, a
    // backslash, control characters, and a sequence that would end a JSON string and its array.
    // The sharp s becomes two letters in upper case, so folding case can change a length. The one
    // real id comes last and must still be found.
    const QKRecordList found = reopened->recordsWithUniqueIDs({ QStringLiteral("quote\"-QKPerson"),
        QStringLiteral("back\\slash-QKPerson"), QStringLiteral("line\nfeed\u0001-QKPerson"),
        QStringLiteral("straße-QKPerson"), QStringLiteral("\",\"]-QKPerson"), person->uniqueId().toLower() });
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first()->uniqueId(), person->uniqueId());
}

TEST_F(Library, SavedValuesReadBackInANewProcessAndNullRemovesAValue)
{
    auto person = added<QKPerson>(*library);
    person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    person->setValue(QStringLiteral("Lovelace"), QKLastNameProperty);
    person->setValue(QVariant::fromValue(phones({ "555 1234" })), QKPhoneNumbersProperty);
    // The name is not a property of the class, so the value lives on this object and is left out
    // of the file. The save must neither fail over it nor drop it from memory.
    person->setValue(QStringLiteral("kept in memory"), QStringLiteral("notAProperty"));
    ASSERT_TRUE(library->save());
    // An invalid QVariant removes the value. The first save stored the last name, so the second
    // has to clear it in the file, which leaves "Ada" as the full name.
    person->setValue(QVariant(), QKLastNameProperty);
    ASSERT_TRUE(library->updateRecord(person));
    ASSERT_TRUE(library->save());
    EXPECT_EQ(person->valueForProperty(QStringLiteral("notAProperty")).toString(), "kept in memory");

    // A second connection builds its own objects, so what follows is read from the file and not
    // from the person still in memory.
    auto other = open();
    auto read = qkRecordCast<QKPerson>(other->recordWithUniqueId(person->uniqueId()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fullName(), "Ada");
    EXPECT_FALSE(read->valueForProperty(QKLastNameProperty).isValid());
    EXPECT_FALSE(read->valueForProperty(QStringLiteral("notAProperty")).isValid());
    const QKMultiValue multi = read->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    ASSERT_EQ(multi.count(), 1);
    EXPECT_EQ(multi.valueAtIndex(0).toString(), "555 1234");
    EXPECT_EQ(multi.labelAtIndex(0), QKLabelWork);
    // Identifiers are stored with the entries: if they were made anew on reading, nothing could
    // refer to one phone number across processes.
    EXPECT_EQ(multi.identifierAtIndex(0),
        person->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>().identifierAtIndex(0));
}

TEST_F(Library, ChangesWaitForSaveAndAFailedSaveKeepsThem)
{
    auto person = added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    auto other = open();
    // Read before either side saves, so both edits start from the same stored state and the later
    // save is the stale one.
    auto theirs = other->recordWithUniqueId(person->uniqueId());

    person->setValue(QStringLiteral("Mine"), QKFirstNameProperty);
    ASSERT_TRUE(library->updateRecord(person));
    theirs->setValue(QStringLiteral("Theirs"), QKFirstNameProperty);
    ASSERT_TRUE(other->updateRecord(theirs));
    // The other connection wins by saving first. Both changed the first name, so there is no way
    // to keep both values.
    ASSERT_TRUE(other->save());

    platform::Error error;
    EXPECT_FALSE(library->save(&error));
    EXPECT_EQ(error.domain(), QKCocoaErrorDomain);
    EXPECT_EQ(error.code(), qkOptimisticLockingError);
    // The staged edit survives the failure, so the caller can still decide what to do with it.
    // Nothing was written halfway either: a new connection below reads "Theirs".
    EXPECT_TRUE(library->hasStagedChanges());
    EXPECT_FALSE(library->lastSaveError().isEmpty());
    // Asked of a new connection because the first library still holds its own unsaved "Mine".
    EXPECT_EQ(
        open()->recordWithUniqueId(person->uniqueId())->valueForProperty(QKFirstNameProperty).toString(),
        "Theirs");
}

// Conflicts are judged by property and by member, not by whole record: the same person and the
// same group are changed on both sides, yet both saves must succeed.
TEST_F(Library, SavesOfDifferentPropertiesAndMembersByTwoProcessesAllSurvive)
{
    auto person = added<QKPerson>(*library);
    auto group = added<QKGroup>(*library);
    ASSERT_TRUE(library->save());
    auto other = open();
    // Both records are loaded here, ahead of the edits, so this connection works from a state that
    // the first save will make out of date.
    auto theirPerson = other->recordWithUniqueId(person->uniqueId());
    auto theirGroup = qkRecordCast<QKGroup>(other->recordWithUniqueId(group->uniqueId()));

    // Each side stages a new person of its own and adds it to its own object for the one shared
    // group.
    auto mine = added<QKPerson>(*library);
    auto theirs = added<QKPerson>(*other);
    person->setValue(QStringLiteral("First"), QKFirstNameProperty);
    group->addMember(mine);
    library->updateRecord(person);
    library->updateRecord(group);
    theirPerson->setValue(QStringLiteral("Last"), QKLastNameProperty);
    theirGroup->addMember(theirs);
    other->updateRecord(theirPerson);
    other->updateRecord(theirGroup);
    ASSERT_TRUE(library->save());
    // This save starts from stale records. It passes because the last name and the second member
    // do not overlap with what the first save wrote.
    ASSERT_TRUE(other->save());

    auto third = open();
    auto read = qkRecordCast<QKPerson>(third->recordWithUniqueId(person->uniqueId()));
    EXPECT_EQ(read->fullName(), "First Last");
    // One member came from each side. A save that wrote the whole list would leave 1 here.
    EXPECT_EQ(qkRecordCast<QKGroup>(third->recordWithUniqueId(group->uniqueId()))->members().size(), 2);
}

TEST_F(Library, OtherProcessesHearOfASaveWithRefreshedRecordsAndKeepUnsavedEdits)
{
    auto person = added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    auto other = open();
    auto theirs = other->recordWithUniqueId(person->uniqueId());
    // Set on the object without updateRecord(), so this is an edit in memory that has not even
    // been staged.
    theirs->setValue(QStringLiteral("Unsaved"), QKNicknameProperty);
    // The probes start after the first save, so their counts cover just the save under test.
    NotificationProbe external(QKLibraryRecordsDidChangeExternallyNotification, other.get());
    NotificationProbe local(QKLibraryRecordsDidChangeNotification, library.get());

    person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    // The nickname is changed on both sides and the first name on one, which lets a single refresh
    // show both outcomes.
    person->setValue(QStringLiteral("Saved"), QKNicknameProperty);
    library->updateRecord(person);
    auto added2 = added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    EXPECT_EQ(local.count, 1);
    // The lists hold shared pointers, so equality means that the notification hands over the
    // objects the caller already has.
    EXPECT_EQ(local.records(QKLibraryModifiedRecordsKey), QKRecordList { person });
    EXPECT_EQ(local.records(QKLibraryAddedRecordsKey), QKRecordList { added2 });

    ASSERT_TRUE(other->refreshLocal());
    EXPECT_EQ(external.count, 1);
    // The refresh updates the object this connection already holds and announces that one, so
    // views that keep a pointer to it stay right.
    EXPECT_EQ(external.records(QKLibraryModifiedRecordsKey), QKRecordList { theirs });
    EXPECT_EQ(external.records(QKLibraryAddedRecordsKey).size(), 1);
    EXPECT_EQ(theirs->valueForProperty(QKFirstNameProperty).toString(), "Ada");
    // The file now says "Saved", but a value edited here and not yet saved wins over the refreshed
    // one. The first name had no local edit and takes "Ada".
    EXPECT_EQ(theirs->valueForProperty(QKNicknameProperty).toString(), "Unsaved");
    // Nothing was saved in between, so a second refresh must stay silent.
    ASSERT_TRUE(other->refreshLocal());
    EXPECT_EQ(external.count, 1) << "an entry is taken in once";
}

// Records read again after their objects went come from what the library kept
// of the file: that must follow other connections' saves and this one's removals.
TEST_F(Library, RecordsReadAgainShowWhatTheFileHoldsNow)
{
    QString groupId, keptId, goneId;
    {
        // The objects live in this block alone. After it the test holds ids and no records, so
        // later lookups have to build the objects again.
        auto kept = added<QKPerson>(*library);
        auto gone = added<QKPerson>(*library);
        auto group = added<QKGroup>(*library);
        kept->setValue(QStringLiteral("Before"), QKFirstNameProperty);
        group->addMemberId(QKGroup::membersRelation(), kept->uniqueId());
        group->addMemberId(QKGroup::membersRelation(), gone->uniqueId());
        ASSERT_TRUE(library->save());
        groupId = group->uniqueId();
        keptId = kept->uniqueId();
        goneId = gone->uniqueId();
    }
    // The returned list is dropped at once: the call makes the library read all three, and then
    // their objects go again.
    ASSERT_EQ(library->recordsWithUniqueIDs({ groupId, keptId, goneId }).size(), 3);

    auto other = open();
    {
        const QKRecordRef theirs = other->recordWithUniqueId(keptId);
        theirs->setValue(QStringLiteral("After"), QKFirstNameProperty);
        other->updateRecord(theirs);
        ASSERT_TRUE(other->save());
    }
    // No refresh is asked for before this read, so the lookup itself has to notice that the other
    // connection saved.
    const QKRecordList again = library->recordsWithUniqueIDs({ keptId });
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first()->valueForProperty(QKFirstNameProperty).toString(), "After");

    ASSERT_EQ(
        library->recordsWithUniqueIDs({ groupId }).first()->memberIds(QKGroup::membersRelation()).size(), 2);
    // Removing a person must also take it out of the groups that name it. The group goes from two
    // members to one although it was never updated here.
    ASSERT_TRUE(library->removeRecord(library->recordWithUniqueId(goneId)));
    ASSERT_TRUE(library->save());
    {
        // The removed id is asked for along with the group, and the single result shows that it is
        // skipped instead of being returned as an empty record.
        const QKRecordList group = library->recordsWithUniqueIDs({ groupId, goneId });
        ASSERT_EQ(group.size(), 1);
        EXPECT_EQ(group.first()->memberIds(QKGroup::membersRelation()), QStringList { keptId });
    }

    // So does another connection's removal.
    ASSERT_TRUE(other->removeRecord(other->recordWithUniqueId(keptId)));
    // The removal comes from the other connection this time, and again the first one is not told
    // to refresh. The group's last member goes, from one to none.
    ASSERT_TRUE(other->save());
    const QKRecordList emptied = library->recordsWithUniqueIDs({ groupId });
    ASSERT_EQ(emptied.size(), 1);
    EXPECT_TRUE(emptied.first()->memberIds(QKGroup::membersRelation()).isEmpty());
}

TEST_F(Library, OneObjectPerIdCopiesAndDuplicates)
{
    auto person = added<QKPerson>(*library);
    person->setValue(QVariant::fromValue(phones({ "1", "2" })), QKPhoneNumbersProperty);
    person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    ASSERT_TRUE(library->save());
    EXPECT_EQ(library->recordWithUniqueId(person->uniqueId()), person);

    auto copy = person->copy();
    // A copy is a separate object under the same id: edits to it stay apart from the original
    // until it is handed to the library.
    EXPECT_NE(copy, person);
    EXPECT_EQ(copy->uniqueId(), person->uniqueId());
    EXPECT_EQ(copy->valueForProperty(QKFirstNameProperty), person->valueForProperty(QKFirstNameProperty));
    copy->setValue(QStringLiteral("Grace"), QKFirstNameProperty);
    EXPECT_EQ(person->valueForProperty(QKFirstNameProperty).toString(), "Ada");
    // Staging the copy stands for staging the record with that id. Once it is saved, the object
    // the library knows shows "Grace", so there are not two truths for one id.
    ASSERT_TRUE(library->updateRecord(copy));
    ASSERT_TRUE(library->save());
    EXPECT_EQ(person->valueForProperty(QKFirstNameProperty).toString(), "Grace");

    // A duplicate is a new record: it has its own id, belongs to no library until it is added, and
    // takes the values along.
    auto duplicate = person->newDuplicate();
    EXPECT_NE(duplicate->uniqueId(), person->uniqueId());
    EXPECT_EQ(duplicate->library(), nullptr);
    const QKMultiValue a = person->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    const QKMultiValue b = duplicate->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    ASSERT_EQ(b.count(), 2);
    EXPECT_EQ(b.valueAtIndex(1), a.valueAtIndex(1));
    // Values are carried over but identifiers are made anew, because an entry of the duplicate is
    // a different entry.
    EXPECT_NE(b.identifierAtIndex(0), a.identifierAtIndex(0));
}

TEST_F(Library, PersistentIdStaysWithTheFile)
{
    const QString id = library->persistentLibraryID();
    EXPECT_FALSE(id.isEmpty());
    // Closed before the file is opened again, so the id has to come from the file and not from a
    // live connection.
    library->disconnect();
    EXPECT_EQ(open()->persistentLibraryID(), id);
}

TEST_F(Library, ANewerModelVersionIsRefusedAndTheFileLeftUntouched)
{
    library->disconnect();
    {
        // The block closes this connection before the bytes are read, so the snapshot already
        // holds the changed version and no later close can alter the file.
        QKDatabase database;
        ASSERT_TRUE(database.open(path(), false, nullptr));
        // One above the current version is the nearest value that must be refused, which catches a
        // check that is off by one.
        ASSERT_TRUE(database.execute(
            QStringLiteral("PRAGMA user_version=%1").arg(qkCurrentModelVersion() + 1), nullptr));
    }
    const QByteArray before = testing_support::readBytes(path());
    QKLibrary newer(path(), QStringLiteral("Newer"), 7);
    platform::Error error;
    EXPECT_FALSE(newer.connectWithError(&error));
    EXPECT_EQ(error.domain(), QKCocoaErrorDomain);
    EXPECT_EQ(error.code(), qkPersistentStoreIncompatibleVersionError);
    // Comparing all bytes shows that the refusal came before any write, including a change to the
    // schema or the version.
    EXPECT_EQ(testing_support::readBytes(path()), before);
}

TEST_F(Library, FilesNotOursAreErrorsAndNeverOverwritten)
{
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    // The first kind of foreign file is no database at all, so it fails when its content is read.
    testing_support::writeBytes(text, "just some text that is not a database at all, long enough to be read");
    const QString foreign = folder.filePath(QStringLiteral("foreign.sqlite"));
    {
        QKDatabase database;
        ASSERT_TRUE(database.open(foreign, true, nullptr));
        // The second kind is a valid database with someone else's table. It opens without trouble,
        // so the library has to look at the tables before it creates its own.
        ASSERT_TRUE(database.execute(QStringLiteral("CREATE TABLE t(x); INSERT INTO t VALUES (1)"), nullptr));
    }
    for (const QString& file : { text, foreign }) {
        const QByteArray before = testing_support::readBytes(file);
        QKLibrary notOurs(file, QStringLiteral("Foreign"), 7);
        platform::Error error;
        EXPECT_FALSE(notOurs.connectWithError(&error)) << file.toStdString();
        // The two files can fail at different stages, so just the presence of an error is asked
        // for, not one code.
        EXPECT_FALSE(error.isNull());
        EXPECT_EQ(testing_support::readBytes(file), before);
    }
}

// Another database's write-ahead log beside the library shows its tables, so
// the library is refused; closing must not fold that log into the file.
TEST_F(Library, AStrayLogBesideTheFileIsNeverFoldedIntoIt)
{
    auto person = added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    // Closing first leaves the records in the main file, so nothing of the library's own is lost
    // when a foreign log takes the place beside it.
    library->disconnect();
    const QString foreign = folder.filePath(QStringLiteral("foreign.sqlite"));
    QByteArray strayLog;
    {
        QKDatabase database;
        ASSERT_TRUE(database.open(foreign, true, nullptr));
        // Automatic checkpoints are off so that the new table stays in the log and is not moved
        // into the main file.
        ASSERT_TRUE(database.execute(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                                                    "CREATE TABLE t(x); INSERT INTO t VALUES (1)"),
            nullptr));
        // Read while the database is still open: closing the last connection would fold the log
        // into its file and delete it.
        strayLog = testing_support::readBytes(foreign + QStringLiteral("-wal"));
    }
    ASSERT_FALSE(strayLog.isEmpty());
    // SQLite looks for the log under the database's name plus "-wal", so this is enough to make it
    // read the foreign pages with the library's file.
    testing_support::writeBytes(path() + QStringLiteral("-wal"), strayLog);
    const QByteArray before = testing_support::readBytes(path());

    QKLibrary refused(path(), QStringLiteral("Refused"), 7);
    platform::Error error;
    EXPECT_FALSE(refused.connectWithError(&error));
    EXPECT_EQ(error.code(), qkPersistentStoreNotOursError);
    EXPECT_EQ(testing_support::readBytes(path()), before);
    // The log belongs to someone else, so it must survive as well as the file.
    EXPECT_EQ(testing_support::readBytes(path() + QStringLiteral("-wal")), strayLog);

    ASSERT_TRUE(QFile::remove(path() + QStringLiteral("-wal")));
    // Not asserted, since this index file may not exist. It has to go with the log it describes
    // before the library is opened again.
    QFile::remove(path() + QStringLiteral("-shm"));
    // With the log gone the record is still there, which shows that the refusal did the library's
    // own data no harm.
    EXPECT_TRUE(open()->recordWithUniqueId(person->uniqueId()));
}

TEST_F(Library, AFileOfANegativeVersionIsAClearError)
{
    library->disconnect();
    {
        QKDatabase database;
        ASSERT_TRUE(database.open(path(), false, nullptr));
        // SQLite keeps user_version as a signed number, so a file can really carry a value below
        // zero.
        ASSERT_TRUE(database.execute(QStringLiteral("PRAGMA user_version=-1"), nullptr));
    }
    const QByteArray before = testing_support::readBytes(path());
    QKLibrary negative(path(), QStringLiteral("Negative"), 7);
    platform::Error error;
    EXPECT_FALSE(negative.connectWithError(&error));
    EXPECT_EQ(error.code(), qkPersistentStoreIncompatibleVersionError);
    // The message names the version that was found, so the user can tell this file from one that
    // is merely too new.
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("-1")));
    EXPECT_EQ(testing_support::readBytes(path()), before);

    QKDatabase database;
    ASSERT_TRUE(database.open(path(), false, nullptr));
    // The migration is called directly, past the library's own check on connecting: it must refuse
    // a negative start by itself and not run its steps from there.
    EXPECT_FALSE(qkMigrateSchema(database, -1, qkCurrentModelVersion(), &error));
    EXPECT_EQ(error.code(), qkPersistentStoreIncompatibleVersionError);
}

TEST_F(Library, AnOlderFileMigratesAndKeepsItsRecords)
{
    library->disconnect();
    const QString older = folder.filePath(QStringLiteral("Older.qkdb"));
    {
        QKDatabase database;
        ASSERT_TRUE(database.open(older, true, nullptr));
        // Going from 0 to 1 builds the oldest schema in an empty file, so the test needs no stored
        // sample of an old library.
        ASSERT_TRUE(qkMigrateSchema(database, 0, 1, nullptr));
        // Written with plain SQL because the library would bring the file to the current version
        // first. The row gives just an id and a class, and the remaining columns must cope with
        // that.
        ASSERT_TRUE(
            database.execute(QStringLiteral("INSERT INTO qk_records(uid, class) VALUES "
                                            "('11111111-2222-3333-4444-555555555555-QKPerson', 'QKPerson')"),
                nullptr));
    }
    QKLibrary migrated(older, QStringLiteral("Older"), 7);
    ASSERT_TRUE(migrated.connectWithError(nullptr));
    EXPECT_EQ(
        migrated.database().scalar(QStringLiteral("PRAGMA user_version")).toInt(), qkCurrentModelVersion());
    EXPECT_TRUE(migrated.recordWithUniqueId(QStringLiteral("11111111-2222-3333-4444-555555555555-QKPerson")));
    // Records carried over by a migration are not edits, so they must not be queued for the next
    // sync.
    EXPECT_EQ(migrated.numberOfChangesSinceLastSync(), 0);
}

TEST_F(Library, LocalLibraryIsPrivateToTheUser)
{
    // This library belongs to the shared manager and lies outside the fixture's folder, so the
    // test uses the path the manager chose.
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    ASSERT_TRUE(local->connectWithError(nullptr));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(local->path()).constData(), &info), 0);
    // The mask drops the file type bits that st_mode also holds. What is left must be read and
    // write for the owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(local->path()).absolutePath()).constData(), &info), 0);
    // The folder needs the execute bit to be entered, hence 0700, and still gives others no
    // access.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(local->path().contains(QStringLiteral("/Varimel/")));
    EXPECT_EQ(
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask).first(), local);
    // The manager outlives this test, so the connection is closed here by hand.
    local->disconnect();
}

TEST_F(Library, ABackgroundThreadReadsStoredRecordsOnItsOwnConnection)
{
    auto person = added<QKPerson>(*library);
    person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    ASSERT_TRUE(library->save());
    const QString id = person->uniqueId();
    // Drops the test's own reference, so the thread has to look the record up by id and cannot
    // lean on an object kept alive here.
    person.reset();
    QKRecordRef fromThread;
    std::thread reader([&] { fromThread = library->recordWithUniqueId(id); });
    // The join comes before fromThread is read: it makes the thread's write visible here and rules
    // out a race on the pointer.
    reader.join();
    ASSERT_TRUE(fromThread);
    EXPECT_EQ(fromThread->valueForProperty(QKFirstNameProperty).toString(), "Ada");
    // Two connections are at work but they share one table of objects, so the main thread gets the
    // instance the other thread made.
    EXPECT_EQ(library->recordWithUniqueId(id), fromThread) << "still one object per id";
}

TEST_F(Library, AnotherConnectionHearsOfASaveWithinTwoSecondsWithoutBeingAsked)
{
    auto other = open();
    // Registered before the save, so the notification cannot slip by unseen.
    NotificationProbe external(QKLibraryRecordsDidChangeExternallyNotification, other.get());
    added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    QElapsedTimer timer;
    timer.start();
    // The news arrives through this thread's event loop, so the loop must run while waiting; a
    // plain sleep would hear nothing. The limit is 3000 ms to leave some slack above the promised
    // two seconds.
    while (external.count == 0 && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(external.count, 1);
    EXPECT_EQ(external.records(QKLibraryAddedRecordsKey).size(), 1);
}

TEST_F(Library, AProcessBehindTheTrimmedJournalRefreshesWhatItHolds)
{
    auto person = added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    auto other = open();
    // Loaded before the late save and then held, so this object is out of date when the refresh
    // begins.
    auto theirs = other->recordWithUniqueId(person->uniqueId());
    person->setValue(QStringLiteral("Late"), QKFirstNameProperty);
    library->updateRecord(person);
    ASSERT_TRUE(library->save());
    // Stand in for many saves: the journal lost the entries the other has not read.
    ASSERT_TRUE(library->database().execute(QStringLiteral("DELETE FROM qk_journal"), nullptr));
    // Leaves a gap after the last entry the other connection took in: if that was 3, the journal
    // now starts at 8 and entries 4 to 7 cannot be read. The new entry names no records, so
    // following the journal alone would change nothing.
    ASSERT_TRUE(library->database().execute(
        QStringLiteral(
            "INSERT INTO qk_journal(seq, process, added, modified, deleted) VALUES (%1, 'x', '', '', '')")
            .arg(other->lastSequence() + 5),
        nullptr));
    NotificationProbe external(QKLibraryRecordsDidChangeExternallyNotification, other.get());
    ASSERT_TRUE(other->refreshLocal());
    // Having seen the gap, the refresh has to read again the records it holds, and it reports them
    // as modified although no entry named them.
    EXPECT_EQ(theirs->valueForProperty(QKFirstNameProperty).toString(), "Late");
    EXPECT_TRUE(external.records(QKLibraryModifiedRecordsKey).contains(theirs));
}
