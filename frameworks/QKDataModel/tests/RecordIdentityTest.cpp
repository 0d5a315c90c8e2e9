/*
 * Checks how records are identified and read by name: values by key, ids carried on the
 * pasteboard, folders by type, and the form in which ids are compared. The pasteboard test follows
 * one stored and one loose event from bytes to identities, and from there back to the stored
 * original.
 */
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"

#include <QTimeZone>

class RecordIdentityTest : public LibraryFixture { };

TEST_F(RecordIdentityTest, ReadingByKeyGivesEndOrDueAndTheIdentifier)
{
    const QTimeZone zone("America/New_York");
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setStartDate(QDateTime(QDate(2024, 5, 7), QTime(10, 30), zone));
    event->setEndDate(QDateTime(QDate(2024, 5, 7), QTime(11, 15), zone));
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setDueDate(QDateTime(QDate(2024, 5, 9), QTime(0, 0), zone));
    // The end differs from the due date on purpose, so that the check below shows the due date is
    // what a task answers with.
    task->setEndDate(QDateTime(QDate(2024, 5, 1), QTime(0, 0), zone));

    EXPECT_EQ(event->valueForKey("endDateForRecurrence").toDateTime(), event->endDate());
    EXPECT_EQ(task->valueForKey("endDateForRecurrence").toDateTime(), task->dueDate());
    EXPECT_EQ(event->valueForKey("uniqueId").toString(), event->uniqueId());
    EXPECT_EQ(event->valueForKey("startDate").toDateTime(), event->startDate());
    // A property without a value and a key that does not exist both give an invalid variant.
    EXPECT_FALSE(event->valueForKey("location").isValid());
    EXPECT_FALSE(event->valueForKey("noSuchKey").isValid());
}

TEST_F(RecordIdentityTest, PasteboardLeadsBackToTheStoredOriginal)
{
    auto event = added<QKDMCalendarEvent>(*library);
    event->setSummary(QStringLiteral("Review"));
    ASSERT_TRUE(library->save(nullptr));
    // Never added to a library, so its identity has an empty library id and no original can be
    // found for it; that is why two entries lead to one original below.
    auto loose = std::make_shared<QKDMCalendarEvent>();

    const QByteArray data = qkPasteboardDataWithRecords({ event, loose });
    const auto identities = qkRecordIdentitiesWithPasteboardData(data);
    ASSERT_EQ(identities.size(), 2);
    EXPECT_EQ(identities[0].uniqueId, event->uniqueId());
    EXPECT_EQ(identities[0].persistentLibraryID, library->persistentLibraryID());
    EXPECT_TRUE(identities[1].persistentLibraryID.isEmpty());

    // Gives the library's own record, where qkRecordsWithPasteboardData makes new ones from the
    // same bytes.
    const QKRecordList originals = qkOriginalRecordsWithPasteboardData(data, { library.get() });
    ASSERT_EQ(originals.size(), 1);
    EXPECT_EQ(originals[0]->uniqueId(), event->uniqueId());
    EXPECT_EQ(originals[0]->library(), library.get());
    // The copies stay new records.
    EXPECT_NE(qkRecordsWithPasteboardData(data)[0]->uniqueId(), event->uniqueId());

    // Another library, or a record gone from it, gives nothing.
    EXPECT_TRUE(qkOriginalRecordsWithPasteboardData(data, {}).isEmpty());
    library->removeRecord(event);
    ASSERT_TRUE(library->save(nullptr));
    EXPECT_TRUE(qkOriginalRecordsWithPasteboardData(data, { library.get() }).isEmpty());
    platform::Error error;
    EXPECT_TRUE(qkOriginalRecordsWithPasteboardData("junk", { library.get() }, &error).isEmpty());
    EXPECT_FALSE(error.isNull());
}

TEST_F(RecordIdentityTest, DefaultFoldersIncludeDailyNotesAndJournal)
{
    ASSERT_TRUE(library->addDefaultFoldersWithError(nullptr));
    // Exactly one folder of each type, so neither a missing nor a doubled default passes.
    for (const int type : { 1, 4 })
        EXPECT_EQ(library->foldersWithFolderType(type).size(), 1) << type;
}

TEST(RecordKey, IdsAreUpperCasedAsQtDoesWhateverTheirLetters)
{
    // The ids cover mixed case, all upper case, an empty string and letters beyond ASCII. The
    // upper case of ß is two letters, so "straße-QKNote" becomes "STRASSE-QKNOTE", longer than the
    // id it came from.
    for (const QString& id :
        { QStringLiteral("0A1B-QKDMCalendarEvent"), QStringLiteral("0A1B-QKDMCALENDAREVENT"),
            QStringLiteral(""), QStringLiteral("straße-QKNote"), QStringLiteral("éa-QKPerson") }) {
        EXPECT_EQ(qkRecordKey(id), id.toUpper()) << id.toStdString();
    }
}
