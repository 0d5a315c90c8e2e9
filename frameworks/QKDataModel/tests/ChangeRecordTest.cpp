/*
 * Checks how a library condenses inserts, updates and deletes across several saves into sync
 * change entries, read back as separate add, modify and delete lists. Tests that need a clean
 * baseline save their setup and then call removeAllSyncChanges, so that later entries come only
 * from the steps under test. An edited record is passed to updateRecord and then saved before the
 * lists are read. The lists are compared as text made by ids(), which joins the entity name and
 * the unique id.
 */
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSyncChangeLog.h"

namespace {

using ChangeRecords = LibraryFixture;

// Keeps the order of the entries, so comparisons against the result are order-sensitive unless
// both sides are sorted first. A missing key gives an empty half instead of a failure.
QStringList ids(const QVariantList& entries)
{
    QStringList result;
    for (const QVariant& entry : entries)
        result.append(entry.toMap().value(QKSyncEntityNameKey).toString() + QLatin1Char(':')
            + entry.toMap().value(QKSyncEntityUniqueIDKey).toString());
    return result;
}

} // namespace

TEST_F(ChangeRecords, ChangesFoldIntoOneEntryPerRecord)
{
    auto kept = added<QKPerson>(*library);
    auto dropped = added<QKPerson>(*library);
    auto modified = added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    // From here the three saved people count as synced. Otherwise the later removal of modified
    // would cancel against its own add and leave no entry.
    library->removeAllSyncChanges();
    auto fresh = added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    // The add of fresh was recorded by the save before, so the folding has to work across saves
    // and not just within one.
    fresh->setValue("Renamed", QKFirstNameProperty);
    library->updateRecord(fresh);
    modified->setValue("Changed", QKFirstNameProperty);
    library->updateRecord(modified);
    ASSERT_TRUE(library->save());
    auto gone = added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    library->removeRecord(gone);
    library->removeRecord(dropped);
    ASSERT_TRUE(library->save());
    library->removeRecord(modified);
    ASSERT_TRUE(library->save());

    EXPECT_EQ(ids(library->addChangesSinceLastSync()), QStringList { "Contact:" + fresh->uniqueId() })
        << "add + modify = add";
    EXPECT_TRUE(library->modifyChangesSinceLastSync().isEmpty());
    EXPECT_EQ(ids(library->deleteChangesSinceLastSync()),
        QStringList({ "Contact:" + dropped->uniqueId(), "Contact:" + modified->uniqueId() }))
        << "add + delete = none, modify + delete = delete";
    // One add for fresh and two deletes, for dropped and modified; gone was added and removed
    // since the baseline and counts as nothing.
    EXPECT_EQ(library->numberOfChangesSinceLastSync(), 3);
}

TEST_F(ChangeRecords, MultiValueEntriesHaveEntriesOfTheirOwn)
{
    auto person = added<QKPerson>(*library);
    QKMultiValue phones;
    const QString first = phones.addValue("1", QKLabelWork);
    const QString second = phones.addValue("2", QKLabelHome);
    person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    ASSERT_TRUE(library->save());
    library->removeAllSyncChanges();
    // Replacing a value keeps its identifier, so this is a modification of first. The removal at
    // index 1 hits second, and the value appended afterwards gets an identifier of its own, third.
    phones.replaceValueAtIndex(0, "1b");
    phones.removeValueAndLabelAtIndex(1);
    const QString third = phones.addValue("3", QKLabelOther);
    person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    library->updateRecord(person);
    ASSERT_TRUE(library->save());
    EXPECT_EQ(ids(library->addChangesSinceLastSync()), QStringList { "Phone:" + third });
    QStringList modified = ids(library->modifyChangesSinceLastSync());
    // Sorted on both sides because the order between the contact entry and the phone entry is not
    // part of the expectation.
    modified.sort();
    QStringList expected { "Contact:" + person->uniqueId(), "Phone:" + first };
    expected.sort();
    EXPECT_EQ(modified, expected);
    EXPECT_EQ(ids(library->deleteChangesSinceLastSync()), QStringList { "Phone:" + second });
}

TEST_F(ChangeRecords, ARecurrenceRuleHasEntriesOfItsOwn)
{
    auto event = added<QKDMCalendarEvent>(*library);
    event->setSummary("Standup");
    event->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=DAILY"));
    ASSERT_TRUE(library->save());
    // The rule's id is built from the event's id, so a replaced rule keeps the same id and its
    // changes can fold together.
    const QString rule = "RecurrenceRule:" + event->uniqueId() + "-QKCalendarRecurrenceRule";
    EXPECT_EQ(ids(library->addChangesSinceLastSync()), QStringList({ "Event:" + event->uniqueId(), rule }));

    // Each later change of the rule folds into the one entry, as the other kinds do.
    library->removeAllSyncChanges();
    event->setSummary("Daily standup");
    library->updateRecord(event);
    ASSERT_TRUE(library->save());
    EXPECT_EQ(ids(library->modifyChangesSinceLastSync()), QStringList { "Event:" + event->uniqueId() })
        << "no rule entry while the rule stays";
    event->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=WEEKLY"));
    library->updateRecord(event);
    ASSERT_TRUE(library->save());
    EXPECT_TRUE(ids(library->modifyChangesSinceLastSync()).contains(rule));
    // An empty rule removes the stored one. The baseline was not reset after the weekly change, so
    // the pending modify entry has to turn into a delete.
    event->setRecurrenceRule({});
    library->updateRecord(event);
    ASSERT_TRUE(library->save());
    EXPECT_EQ(ids(library->deleteChangesSinceLastSync()), QStringList { rule }) << "modify + delete = delete";

    library->removeAllSyncChanges();
    // The previous rule was deleted before the reset, so this one counts as an add. Removing the
    // event takes the rule with it, and only the event's delete remains.
    event->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=MONTHLY"));
    library->updateRecord(event);
    ASSERT_TRUE(library->save());
    library->removeRecord(event);
    ASSERT_TRUE(library->save());
    EXPECT_EQ(ids(library->deleteChangesSinceLastSync()), QStringList { "Event:" + event->uniqueId() })
        << "add + delete of the rule = none";
}

TEST_F(ChangeRecords, RemovingConsumedChangesKeepsOnesMadeDuringTheSync)
{
    auto a = added<QKPerson>(*library);
    auto b = added<QKPerson>(*library);
    ASSERT_TRUE(library->save());
    const QVariantList read = library->addChangesSinceLastSync();
    ASSERT_EQ(read.size(), 2);
    b->setValue("During the sync", QKFirstNameProperty);
    library->updateRecord(b);
    ASSERT_TRUE(library->save());
    // The list read earlier names both people, but b changed after it was read. Only a's entry may
    // go; b's stays, and stays an add, because add and modify fold to add.
    ASSERT_TRUE(library->removeSyncChanges(read));
    EXPECT_EQ(ids(library->addChangesSinceLastSync()), QStringList { "Contact:" + b->uniqueId() });
}

TEST_F(ChangeRecords, PausedPostingRecordsNothingAndNotesLoadContentsOnlyWhenAsked)
{
    library->disablePostingISyncChangeRecords();
    auto note = added<QKNote>(*library);
    note->setContents(QByteArray(5000, 'x'));
    ASSERT_TRUE(library->save());
    EXPECT_EQ(library->numberOfChangesSinceLastSync(), 0);
    library->enablePostingISyncChangeRecords();

    // A second library reads the note from storage, apart from the instance that was just saved.
    // The contents are asked for last: the first check needs them still unloaded, while the size
    // is already known without them.
    auto other = open();
    auto read = qkRecordCast<QKNote>(other->recordWithUniqueId(note->uniqueId()));
    EXPECT_FALSE(read->valueForProperty(QKNoteContentsProperty).isValid());
    EXPECT_EQ(read->contentsSize(), 5000);
    EXPECT_EQ(read->contents(), QByteArray(5000, 'x'));
}
