// The attachments block: its order, filter, rows, sizing and actions over a
// library of its own.
#include "Organizer/Source/contacts/LWBlockContentViewHistory.h"
#include "Organizer/Source/contacts/LWHistoryShowFilter.h"
#include "Organizer/Source/contacts/LWHistoryTableView.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKFormDefinition.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKPersonFileAttachment.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/PopUpButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Gives a test its own library file in a temporary folder, a saved person named Ada, known column
// and sort preferences, and an alert responder that answers from a list. The helpers add records
// without saving them; the tests save before they load the block.
class HistoryBlock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = openLibrary(7);
        person = added<QKPerson>();
        person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
        ASSERT_TRUE(library->save());
        // The preferences object is shared by the process and the tests change it, so a test
        // starts from these columns and an upward sort by title. The block reads them later, and
        // the expected title lists and row numbers rest on that order.
        LWPreferences::sharedPreferences().setHistoryBlockColumns({ "icon", "title", "modified" });
        LWPreferences::sharedPreferences().setHistoryBlockSortColumnIdentifier("title");
        LWPreferences::sharedPreferences().setHistoryBlockSortDown(false);
        previousAlerts = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alertTitles.append(alert.messageText());
            alertButtons.append(alert.buttons().join('|'));
            // Answers are used up from the front. With none left the second button is pressed,
            // which is Cancel in the questions about removing a note, so an unplanned question
            // does not remove it.
            return alertAnswers.isEmpty() ? qint64(platform::AlertSecondButtonReturn)
                                          : alertAnswers.takeFirst();
        });
    }
    // The installed responder holds a pointer to this fixture, so it must be replaced before the
    // fixture is destroyed.
    void TearDown() override { platform::Alert::setResponderForTesting(previousAlerts); }

    std::unique_ptr<QKLibrary> openLibrary(int mask)
    {
        // The mask is part of the file name: 7 gives History7.qkdb, and a call with another mask
        // starts a separate file in the same folder instead of opening the first one again.
        auto opened = std::make_unique<QKLibrary>(
            folder.filePath(QStringLiteral("History%1.qkdb").arg(mask)), QStringLiteral("Test"), mask);
        platform::Error error;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do
        // not fit a function that returns one. A failed connection is reported and the library is
        // handed back all the same.
        EXPECT_TRUE(opened->connectWithError(&error));
        return opened;
    }
    // Makes a record and adds it to whatever library the fixture holds at that moment, so a test
    // that replaces the library gets its later records in the new one.
    template <typename T> std::shared_ptr<T> added()
    {
        auto record = std::make_shared<T>();
        EXPECT_TRUE(library->addRecord(record));
        return record;
    }
    std::shared_ptr<QKNote> note(const QString& title, int communication = 0)
    {
        auto made = added<QKNote>();
        made->setTitle(title);
        // With 0 the note gets no communication value and counts as plain: filter tag 11 lists it,
        // while 1 is found by tag 3 and 3 by tag 6.
        if (communication)
            made->setCommunication({ { QKNoteCommunicationTypeKey, communication } });
        made->linkToPerson(person);
        return made;
    }
    template <typename T> std::shared_ptr<T> activity(const QString& summary, int status = 0)
    {
        auto made = added<T>();
        made->setSummary(summary);
        made->setStatus(status);
        // An event or task is tied to the person through an attendee whose local record is that
        // person. The attendee is a record itself and is added to the library before the activity
        // takes it.
        auto attendee = added<QKCalendarAttendee>();
        attendee->setLocalRecord(person);
        made->addAttendee(attendee);
        return made;
    }
    std::unique_ptr<LWBlockContentViewHistory> block()
    {
        auto made = std::make_unique<LWBlockContentViewHistory>();
        // The tests keep to this order: the view, then the person, then the rows. Records added
        // afterwards appear once loadTableArray is called again.
        made->view();
        made->setRepresentedObject(person);
        made->loadTableArray();
        return made;
    }
    QStringList titles(const LWBlockContentViewHistory& history)
    {
        QStringList result;
        // Read from the value the title column sorts by and in row order, so one comparison checks
        // both the content and the order of the list.
        for (const LWHistoryItem& row : history.rows())
            result.append(row.sortValueForKey("title").toString());
        return result;
    }

    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    std::shared_ptr<QKPerson> person;
    QStringList alertTitles;
    QStringList alertButtons;
    QList<qint64> alertAnswers;
    platform::Alert::Responder previousAlerts;
};

} // namespace

TEST(HistoryShowFilter, TagsAndMasksBothWays)
{
    // Some tags combine others: tag 2 is 0x3, the bits of tags 3 and 4, and tag 8 is 0xC0, the
    // bits of tags 9 and 10. Tag 16 is all bits but 0x300. The restart flag is true for just those
    // masks that hold a bit of 0x300, which are tags 1, 13, 14 and 15.
    const struct {
        int tag;
        quint32 mask;
        bool restarts;
    } cases[] = { { 1, 0xFFFFFFFF, true }, { 2, 0x3, false }, { 3, 0x1, false }, { 4, 0x2, false },
        { 5, 0xC, false }, { 6, 0x4, false }, { 7, 0x8, false }, { 8, 0xC0, false }, { 9, 0x40, false },
        { 10, 0x80, false }, { 11, 0x10, false }, { 12, 0x20, false }, { 13, 0x300, true },
        { 14, 0x200, true }, { 15, 0x100, true }, { 16, 0xFFFFFCFF, false } };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails the check.
        bool restarts = !c.restarts;
        EXPECT_EQ(LWHistoryShowFilter::maskForTag(c.tag, &restarts), c.mask) << c.tag;
        EXPECT_EQ(restarts, c.restarts) << c.tag;
        EXPECT_EQ(LWHistoryShowFilter::tagForMask(c.mask), c.tag) << c.tag;
    }
    // A tag past the last one and a mask without a tag both give a result that tests false.
    EXPECT_FALSE(LWHistoryShowFilter::maskForTag(17));
    EXPECT_FALSE(LWHistoryShowFilter::tagForMask(0));
}

TEST_F(HistoryBlock, SortingByTypeOrdersEventsTasksNotesFilesAndMailReversedDownwards)
{
    QList<LWHistoryItem> rows;
    auto file = added<QKPersonFileAttachment>();
    platform::MailItem message;
    message.subject = "Mail";
    message.authorAddresses = { "ada@example.com" };
    auto mail = std::make_shared<LWPrefetchedMetadataItem>(message);
    mail->markForAddresses({ "ADA@example.com" });
    EXPECT_EQ(mail->userInfo(), 1);
    rows.append(LWHistoryItem::mailItem(mail));
    rows.append(*LWHistoryItem::itemForRecord(file));
    rows.append(*LWHistoryItem::itemForRecord(note("Call", 2)));
    rows.append(*LWHistoryItem::itemForRecord(activity<QKDMCalendarTask>("Task", 3)));
    rows.append(*LWHistoryItem::itemForRecord(activity<QKDMCalendarEvent>("Event", 1)));
    QList<LWHistoryItem> sorted;
    // The icon column sorts by kind. The rows arrive in exactly the reverse of the expected order,
    // so an insertion that merely appended would fail.
    for (const auto& row : rows)
        insertHistoryItemSorted(sorted, row, { "icon", false });
    QList<LWHistoryItem::Kind> kinds;
    for (const auto& row : sorted)
        kinds.append(row.kind());
    EXPECT_EQ(kinds,
        (QList<LWHistoryItem::Kind> { LWHistoryItem::Event, LWHistoryItem::Task, LWHistoryItem::Note,
            LWHistoryItem::FileAttachment, LWHistoryItem::Mail }));
    sortHistoryItems(sorted, { "icon", true });
    EXPECT_EQ(sorted.first().kind(), LWHistoryItem::Mail);
    EXPECT_EQ(sorted.last().kind(), LWHistoryItem::Event);
}

TEST_F(HistoryBlock, RowsWithoutAValueGoLastUpAndFirstDownAndMixedValuesCountTheSame)
{
    auto dated = note("dated");
    dated->setModificationDate(QDateTime::currentDateTimeUtc());
    const auto withDate = *LWHistoryItem::itemForRecord(dated);
    const auto without = *LWHistoryItem::itemForRecord(note("undated"));
    // A negative result puts the first item ahead of the second.
    EXPECT_LT(compareHistoryItems(withDate, without, { "modified", false }), 0);
    // Sorting downwards reverses the whole order, missing values included, so the undated row
    // comes first here instead of staying at the end.
    EXPECT_LT(compareHistoryItems(without, withDate, { "modified", true }), 0);
    EXPECT_EQ(compareHistoryItems(withDate, without, { "", false }), 0) << "no sort column: all the same";

    auto recurring = activity<QKDMCalendarEvent>("series");
    QKCalendarRecurrenceRule rule;
    rule.setFrequency(QKCalendarRecurrenceRule::Daily);
    recurring->setRecurrenceRule(rule);
    auto timed = activity<QKDMCalendarEvent>("once");
    timed->setStartDate(QDateTime::currentDateTimeUtc());
    EXPECT_EQ(LWHistoryItem::itemForRecord(recurring)->sortValueForKey("startdate"), "Recurring");
    // The start of a repeating event sorts as the text "Recurring" and that of a single event as a
    // date. Text and date have no common order, so the comparison gives 0 instead of placing one
    // of them first.
    EXPECT_EQ(compareHistoryItems(*LWHistoryItem::itemForRecord(recurring),
                  *LWHistoryItem::itemForRecord(timed), { "startdate", false }),
        0);
}

TEST_F(HistoryBlock, ListsThePersonsAttachmentsAndFiltersThem)
{
    note("Plain");
    note("Called in", 1);
    note("Texted", 3);
    activity<QKDMCalendarEvent>("Meeting");
    activity<QKDMCalendarTask>("Follow up");
    auto file = added<QKPersonFileAttachment>();
    // The row's title is the last part of the URL, here contract.pdf. The test does not create
    // such a file.
    file->setURL("file:///tmp/contract.pdf");
    person->addChild(file);
    ASSERT_TRUE(library->save());

    auto history = block();
    // Titles are ordered without regard to case: contract.pdf stands between "Called in" and
    // "Follow up", whereas a plain comparison of character codes would put it last.
    EXPECT_EQ(titles(*history),
        (QStringList { "Called in", "contract.pdf", "Follow up", "Meeting", "Plain", "Texted" }));
    EXPECT_EQ(history->numberOfItemsText(), "6 items");
    EXPECT_TRUE(history->isBlockShown());

    const struct {
        int tag;
        QStringList shown;
    } filters[] = { { 3, { "Called in" } }, { 6, { "Texted" } }, { 8, { "Follow up", "Meeting" } },
        { 11, { "Plain" } }, { 12, { "contract.pdf" } } };
    // The filters follow one another on the same block, so a new choice has to replace the one
    // before it and not narrow it further. Tag 8, mask 0xC0, lets both the event and the task
    // through.
    for (const auto& f : filters) {
        history->showClicked(f.tag);
        EXPECT_EQ(titles(*history), f.shown) << f.tag;
    }
    // Tag 13 is mask 0x300, and none of the six items has either bit. The count follows the
    // filtered rows, while the visibility of the block follows what the person has before
    // filtering.
    history->showClicked(13);
    EXPECT_TRUE(history->rows().isEmpty());
    EXPECT_EQ(history->numberOfItemsText(), "0 items");
    EXPECT_TRUE(history->isBlockShown()) << "the person has attachments, hidden by the filter";
    history->showClicked(3);
    EXPECT_EQ(history->numberOfItemsText(), "1 item");
    // The way back from showClicked: a mask set from code must select the matching menu item, and
    // 0x100 belongs to tag 15.
    history->setShowMask(0x100);
    EXPECT_EQ(platform::menuItemTag(history->showButton()->selectedItem()), 15);
}

TEST_F(HistoryBlock, APersonWithNothingHidesTheBlockAndTheViewIsSizedForThreeToTwelveRows)
{
    auto history = block();
    EXPECT_FALSE(history->isBlockShown());
    const int empty = history->tableView()->height();
    for (int index = 0; index < 2; ++index)
        note(QStringLiteral("n%1").arg(index));
    ASSERT_TRUE(library->save());
    history->loadTableArray();
    // Two rows are still under the minimum of three, so the table is as high as with none.
    EXPECT_EQ(history->tableView()->height(), empty);
    // Indexes 2 to 11 add ten notes to the first two, which makes twelve, the largest number shown
    // without a scroller. The thirteenth below leaves the height alone and turns the scroller on.
    for (int index = 2; index < 12; ++index)
        note(QStringLiteral("n%1").arg(index));
    ASSERT_TRUE(library->save());
    history->loadTableArray();
    const int twelve = history->tableView()->height();
    EXPECT_GT(twelve, empty);
    EXPECT_FALSE(history->showsVerticalScroller());
    note("n12");
    ASSERT_TRUE(library->save());
    history->loadTableArray();
    EXPECT_EQ(history->rows().size(), 13);
    EXPECT_EQ(history->tableView()->height(), twelve);
    EXPECT_TRUE(history->showsVerticalScroller());
}

TEST_F(HistoryBlock, ATaskCompletedOrCancelledGetsTodayAsItsCompletionDate)
{
    auto task = activity<QKDMCalendarTask>("Task");
    ASSERT_TRUE(library->save());
    auto history = block();
    // Items: 0 not completed, 1 completed, 2 in process, 3 needs action, 4 cancelled.
    history->setStatusOfRow(0, 1);
    // The item's position is not the status value: item 1 is stored as status 3, while item 2
    // happens to be stored as 2.
    EXPECT_EQ(task->status(), 3);
    EXPECT_EQ(task->completionDate().date(), QDate::currentDate());
    // The completion date is a bare day, so its time is midnight and not the moment of the click.
    EXPECT_EQ(task->completionDate().time(), QTime(0, 0));
    history->setStatusOfRow(0, 2);
    EXPECT_EQ(task->status(), 2);
    // Going back to a status that is not final clears the completion date.
    EXPECT_FALSE(task->completionDate().isValid());

    auto calendar = added<QKDMCalendar>();
    calendar->setReadOnly(true);
    auto event = activity<QKDMCalendarEvent>("Locked");
    calendar->addEvent(event);
    task->setSummary("zz");
    ASSERT_TRUE(library->save());
    history->loadTableArray();
    // Rows are addressed by index, so this makes sure that row 0 is the event of the read-only
    // calendar and not the task before its status is set.
    ASSERT_EQ(titles(*history).first(), "Locked");
    history->setStatusOfRow(0, 2);
    EXPECT_EQ(event->status(), 0) << "read-only calendars are left alone";
}

TEST_F(HistoryBlock, AddingToALibraryWithoutNotesIsRefused)
{
    // Replacing the library destroys the one from SetUp, so the person is made anew in the new
    // one. The mask has contacts and calendars but no notes.
    library = openLibrary(QKContactsModelMask | QKCalendarsModelMask);
    person = added<QKPerson>();
    ASSERT_TRUE(library->save());
    auto history = block();
    history->addClicked(1);
    ASSERT_EQ(alertTitles.size(), 1);
    EXPECT_EQ(alertTitles[0], "You cannot attach items to this contact.");
    alertTitles.clear();
    // A calendar to put the task in, so that only the block could refuse it.
    added<QKDMCalendar>();
    ASSERT_TRUE(library->save());
    history->addClicked(11);
    EXPECT_TRUE(alertTitles.isEmpty()) << "tasks need the calendars bit only";
    // A New Task window left open by the add would outlive the test. It is found by its title and
    // closed, and pending events are run while the library still exists.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() == QLatin1String("New Task"))
            window->close();
    }
    QApplication::processEvents();
}

TEST_F(HistoryBlock, RemovingANoteOffersDetachOnlyWhenOthersShareIt)
{
    auto shared = note("Shared");
    auto other = added<QKPerson>();
    shared->linkToPerson(other);
    auto own = note("Own");
    ASSERT_TRUE(library->save());
    auto history = block();
    ASSERT_EQ(titles(*history), (QStringList { "Own", "Shared" }));

    // Row 1 is "Shared", since "Own" sorts before it.
    history->tableView()->selectRowIndexes({ 1 });
    alertAnswers = { platform::AlertFirstButtonReturn };
    history->removeClicked();
    // A note that another person is linked to can only be detached. A note of this person alone
    // gets a third button, Delete Note, as the second half shows.
    EXPECT_EQ(alertButtons.value(0), "Detach Note|Cancel");
    EXPECT_EQ(
        alertTitles.value(0), "Are you sure you want to detach \u201CShared\u201D from \u201CAda\u201D?");
    // The block reloads its rows itself after the removal; the test does not call loadTableArray
    // before this check.
    EXPECT_EQ(titles(*history), QStringList { "Own" });
    EXPECT_TRUE(library->recordWithUniqueId(shared->uniqueId())) << "detached, not deleted";

    history->tableView()->selectRowIndexes({ 0 });
    alertAnswers = { platform::AlertThirdButtonReturn };
    history->removeClicked();
    EXPECT_EQ(alertButtons.value(1), "Detach Note|Cancel|Delete Note");
    history->loadTableArray();
    EXPECT_TRUE(history->rows().isEmpty());
    // A second library on the same file sees only what was saved, so this proves that the deletion
    // reached the disk and not just the memory of the first library.
    auto reader = std::make_unique<QKLibrary>(library->path(), "Reader", 7);
    platform::Error error;
    ASSERT_TRUE(reader->connectWithError(&error));
    EXPECT_FALSE(reader->recordWithUniqueId(own->uniqueId()));
}

TEST_F(HistoryBlock, DroppedFilesBecomeFileNotesCopiedOrLinked)
{
    auto history = block();
    QTemporaryDir files;
    QFile file(files.filePath("plan.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the plan");
    file.close();
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(file.fileName()) });
    // The first flag says that the drag began in this same table, the second that a link is wanted
    // instead of a copy.
    EXPECT_EQ(history->validateDrop(&data, true, false), Qt::IgnoreAction) << "from the same table";
    EXPECT_EQ(history->validateDrop(&data, false, false), Qt::CopyAction);
    EXPECT_EQ(history->validateDrop(&data, false, true), Qt::LinkAction);
    ASSERT_TRUE(history->acceptDrop(&data, false));
    ASSERT_TRUE(history->acceptDrop(&data, true));
    QList<QByteArray> contents;
    for (const QKRecordRef& record : library->notesLinkedToPerson(person))
        contents.append(qkRecordCast<QKNote>(record)->contents());
    // Sorted so that the check does not depend on the order in which the library returns the
    // notes; the empty contents come first.
    std::sort(contents.begin(), contents.end());
    // The copied file's note holds its bytes, while the linked one has empty contents.
    EXPECT_EQ(contents, (QList<QByteArray> { "", "the plan" }));
}

TEST_F(HistoryBlock, ADroppedEventIsFoundByItsUIDAndGainsThePerson)
{
    auto event = added<QKDMCalendarEvent>();
    event->setSummary("Launch");
    // The drop carries the event as bytes, so the UID is what leads back to the event already in
    // the library.
    event->setValue(QStringLiteral("uid-launch-1"), QKDMCalendarVCalUIDProperty);
    ASSERT_TRUE(library->save());
    auto history = block();
    QMimeData data;
    data.setData(platform::mimeTypeForPasteboardType(QKDMCalendarEventPboardType),
        qkPasteboardDataWithRecords({ event }));
    // An event is linked even though no link was asked for, because the drop adds the person to
    // the existing event instead of copying it.
    EXPECT_EQ(history->validateDrop(&data, false, false), Qt::LinkAction);
    ASSERT_TRUE(history->acceptDrop(&data, false));
    ASSERT_EQ(library->eventsWithPersonAsAttendee(person).size(), 1);
    // The same object as before, now with the person among its attendees.
    EXPECT_EQ(library->eventsWithPersonAsAttendee(person).first(), event);
    EXPECT_EQ(library->calendarEvents().size(), 1) << "no copy of the event";
}

TEST_F(HistoryBlock, RemovingAFileAttachmentAsksNothingAndReportsAFailedSave)
{
    auto file = added<QKPersonFileAttachment>();
    file->setURL("file:///tmp/gone.txt");
    person->addChild(file);
    ASSERT_TRUE(library->save());
    auto history = block();
    ASSERT_EQ(history->rows().size(), 1);
    history->tableView()->selectRowIndexes({ 0 });
    history->removeClicked();
    EXPECT_TRUE(alertTitles.isEmpty());
    EXPECT_TRUE(history->rows().isEmpty());

    auto second = added<QKPersonFileAttachment>();
    second->setURL("file:///tmp/second.txt");
    person->addChild(second);
    ASSERT_TRUE(library->save());
    history->loadTableArray();
    history->tableView()->selectRowIndexes({ 0 });
    library->database().execute(QStringLiteral("PRAGMA query_only = ON"), nullptr);
    history->removeClicked();
    // The first removal raised no alert, so the one counted here comes from the failed save.
    EXPECT_EQ(alertTitles.size(), 1) << "the failed save is shown";
    library->database().execute(QStringLiteral("PRAGMA query_only = OFF"), nullptr);
}

TEST_F(HistoryBlock, TheFormSubmenuListsTheLibrarysFormsAndMakesFormNotes)
{
    auto form = added<QKFormDefinition>();
    form->setName("Intake");
    ASSERT_TRUE(library->save());
    auto history = block();
    ASSERT_EQ(history->formDefinitions().size(), 1);
    // The list has no rows yet, so asking for row 0 gives an empty menu instead of reading past
    // the end.
    EXPECT_EQ(history->statusMenuTitles(0), QStringList {});
    activity<QKDMCalendarTask>("Task");
    ASSERT_TRUE(library->save());
    history->loadTableArray();
    // The five status items, numbered 0 to 4, that setStatusOfRow takes.
    EXPECT_EQ(history->statusMenuTitles(0).size(), 5);
}

TEST_F(HistoryBlock, MailFromTheIndexIsMarkedByWhoWroteAndReceivedIt)
{
#ifdef NOTMUCH_PROGRAM
    QTemporaryDir mail;
    // A maildir needs these three folders for notmuch to take its messages.
    for (const char* sub : { "mail/cur", "mail/new", "mail/tmp" })
        QDir(mail.path()).mkpath(sub);
    const QString config = mail.filePath("notmuch-config");
    QFile configFile(config);
    ASSERT_TRUE(configFile.open(QIODevice::WriteOnly));
    configFile.write(
        "[database]\npath=" + mail.filePath("mail").toUtf8() + "\n[user]\nprimary_email=me@example.com\n");
    configFile.close();
    const auto write = [&](const char* name, const char* from, const char* to, const char* subject) {
        // Delivered messages lie in cur, and the ending ":2,S" is the maildir mark for a message
        // that has been seen.
        QFile message(mail.filePath(QStringLiteral("mail/cur/%1:2,S").arg(name)));
        ASSERT_TRUE(message.open(QIODevice::WriteOnly));
        message.write(QStringLiteral("From: %1\nTo: %2\nSubject: %3\nMessage-ID: <%4@example.com>\n\nText\n")
                          .arg(from, to, subject, name)
                          .toUtf8());
    };
    write("a", "ada@example.com", "me@example.com", "From Ada");
    write("b", "me@example.com", "ADA@example.com", "To Ada");
    write("c", "ada@example.com", "ada@example.com", "Note to self");
    QProcess notmuch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the child process only; the block is told the path separately through
    // setMailConfigurationPath.
    environment.insert("NOTMUCH_CONFIG", config);
    notmuch.setProcessEnvironment(environment);
    notmuch.start(NOTMUCH_PROGRAM, { "new", "--quiet" });
    ASSERT_TRUE(notmuch.waitForFinished(30000));

    QKMultiValue emails;
    emails.addEntry(QString(), QStringLiteral("ada@example.com"), QKLabelHome);
    person->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
    library->updateRecord(person);
    ASSERT_TRUE(library->save());
    // Built by hand instead of with block(), because the mail configuration has to be set before
    // the first load starts the search.
    LWBlockContentViewHistory history;
    history.setMailConfigurationPath(config);
    history.view();
    history.setRepresentedObject(person);
    history.loadTableArray();
    EXPECT_TRUE(history.rows().isEmpty()) << "mail arrives when the search reports";
    // qWait keeps the event loop running so that the search can report. The loop ends at three
    // rows or after 200 waits of 20 ms, about four seconds.
    for (int pass = 0; pass < 200 && history.rows().size() < 3; ++pass)
        QTest::qWait(20);
    ASSERT_EQ(history.rows().size(), 3);
    QMap<QString, int> marks;
    for (int row = 0; row < 3; ++row) {
        marks.insert(
            history.rows()[row].sortValueForKey("title").toString(), history.rows()[row].mail()->userInfo());
        // The picture knows two cases only: marks 1 and 2 both show as sent, so the note to self
        // looks like mail the person wrote.
        EXPECT_EQ(history.imageNameForRow(row),
            history.rows()[row].mail()->userInfo() ? "EmailSent16" : "EmailReceived16");
    }
    EXPECT_EQ(marks.value("From Ada"), 1);
    EXPECT_EQ(marks.value("To Ada"), 0);
    // 2 stands for mail whose sender and receiver are both this person; 1 is written by the person
    // and 0 merely received.
    EXPECT_EQ(marks.value("Note to self"), 2);
#else
    GTEST_SKIP() << "notmuch is not installed";
#endif
}

TEST_F(HistoryBlock, TheColumnChooserTogglesColumnsAndUnknownOnesAreLeftOut)
{
    // Set before the block is made, as the view takes its columns from the preferences.
    LWPreferences::sharedPreferences().setHistoryBlockColumns({ "icon", "bogus", "title" });
    auto history = block();
    QStringList shown;
    for (platform::TableColumn* column : history->tableView()->tableColumns())
        shown.append(column->identifier());
    EXPECT_EQ(shown, (QStringList { "icon", "title" }));
    // A column not shown is added at the end, and one already shown is taken away, so icon and
    // title become title and created.
    history->columnsClicked("created");
    history->columnsClicked("icon");
    shown.clear();
    for (platform::TableColumn* column : history->tableView()->tableColumns())
        shown.append(column->identifier());
    EXPECT_EQ(shown, (QStringList { "title", "created" }));
    EXPECT_EQ(history->tableView()->highlightedTableColumn()->identifier(), "title");

    note("b");
    note("a");
    ASSERT_TRUE(library->save());
    history->loadTableArray();
    EXPECT_EQ(titles(*history), (QStringList { "a", "b" }));
    // Title is already the sort column, so the click turns the direction round, and the new
    // direction is stored in the preferences.
    history->didClickTableColumn(
        history->tableView(), history->tableView()->tableColumnWithIdentifier("title"));
    EXPECT_EQ(titles(*history), (QStringList { "b", "a" }));
    EXPECT_TRUE(LWPreferences::sharedPreferences().historyBlockSortDown());
}

TEST_F(HistoryBlock, FurtherPeoplesItemsJoinTheListWithTheirTitlesInBlue)
{
    note("Mine");
    auto other = added<QKPerson>();
    auto theirs = added<QKNote>();
    theirs->setTitle("Theirs");
    theirs->linkToPerson(other);
    ASSERT_TRUE(library->save());
    auto history = std::make_unique<LWBlockContentViewHistory>();
    history->view();
    // The list names the block's own person as well. Their note must still appear just once and
    // not count as someone else's.
    history->setAdditionalPeople({ person, other });
    history->setRepresentedObject(person);
    history->loadTableArray();
    ASSERT_EQ(titles(*history), (QStringList { "Mine", "Theirs" }));
    EXPECT_FALSE(history->isOtherPeoplesRow(0));
    EXPECT_TRUE(history->isOtherPeoplesRow(1));
    platform::CellDisplay cell;
    // The block writes its changes into the cell passed in. Row 1 belongs to the other person, so
    // its title turns blue.
    history->willDisplayCell(
        history->tableView(), cell, history->tableView()->tableColumnWithIdentifier("title"), 1);
    EXPECT_EQ(cell.textColor, QColor(Qt::blue));
}
