// The activity window on a real library file: one window per record, the
// title, saving new and changed records, a failed save and a recurring save,
// and the edits of each block reaching the saved record.
#include "Organizer/Source/calendar/LWActivityWindowController.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWModifyRecurringRecordSheetController.h"

#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewActivity.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAlarms.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAttachments.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAttendees.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarRecurrence.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewTask.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWRaisedTextView.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A zone with summer time, named explicitly so that the expected moments do not depend on the
// machine's own zone.
const QTimeZone windowZone("Europe/Berlin");

// A full hour in June 2024: windowTime(10, 9) is 10 June, 09:00 in Berlin.
QDateTime windowTime(int day, int hour)
{
    return QDateTime(QDate(2024, 6, day), QTime(hour, 0), windowZone);
}

// Takes the first block with this ID and casts its content controller. Null means either that the
// window has no such block or that its controller has another type; some tests use the null to
// show that a block is absent.
template <typename T> T* windowBlock(LWActivityWindowController* window, int blockID)
{
    const QList<LWBlockView*> blocks = window->blockHolderView()->blockViewsWithBlockID(blockID);
    return blocks.isEmpty() ? nullptr : qobject_cast<T*>(blocks.first()->contentViewController());
}

// Gives each test its own library file with one writable calendar, and puts recorders in place of
// the sync request and the alert. Tests can then count syncs and read alert texts without a dialog
// waiting for an answer.
class ActivityWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = std::make_unique<QKLibrary>(folder.filePath("Library.qkdb"), QStringLiteral("Test"), 7);
        platform::Error error;
        ASSERT_TRUE(library->connectWithError(&error));
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle("Home");
        library->addRecord(calendar);
        // The calendar is saved before a test begins, so later saves contain just what the test
        // itself stages.
        ASSERT_TRUE(library->save());
        // The hook is shared by the process and the lambda captures this fixture. TearDown has to
        // put the previous one back, or a later sync request would reach a destroyed object.
        previousRequester
            = LWActivityLibrarySaver::setSyncRequesterForTesting([this](QKLibrary&) { ++syncs; });
        // Keeps the text of each alert and answers with the first button, so code that waits for a
        // choice continues at once.
        previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText());
            return qint64(platform::AlertFirstButtonReturn);
        });
    }

    void TearDown() override
    {
        // Closes windows a test left open, without saving. topLevelWidgets returns a separate
        // list, so closing does not disturb the loop, and the cast skips widgets of other types.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<LWActivityWindowController*>(widget))
                window->closeWithoutAsking();
        }
        // Lets the closing finish while the hooks and the library are still in place.
        QApplication::processEvents();
        LWActivityLibrarySaver::setSyncRequesterForTesting(previousRequester);
        platform::Alert::setResponderForTesting(previousResponder);
    }

    // Stores a one-hour event named Dentist, by default on 10 June at 09:00, and makes it a series
    // when a rule is given. It uses EXPECT because googletest's ASSERT macros cannot stand in a
    // function that returns a value.
    QKDMCalendarEventRef storedEvent(const QString& rule = {}, const QDateTime& start = windowTime(10, 9))
    {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary("Dentist");
        event->setStartDate(start);
        event->setEndDate(start.addSecs(3600));
        if (!rule.isEmpty())
            event->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(rule));
        calendar->addEvent(event);
        EXPECT_TRUE(library->addRecordAndChildren(event));
        EXPECT_TRUE(library->save());
        return event;
    }

    // Opens a record that is already stored, without a person. Tests for new records call
    // activityWindowWithRecord themselves with true as the third argument.
    LWActivityWindowController* open(const QKRecordRef& record)
    {
        return LWActivityWindowController::activityWindowWithRecord(record, nullptr, false, QRect(), nullptr);
    }

    // The record as a fresh connection reads it from the file.
    QKCalendarActivityRef reread(const QKRecordRef& record)
    {
        // The connection is kept in a member so that it stays open while a test examines the
        // record, and so that the test can look at the rest of the file through it. The next call
        // replaces it, so an earlier result should not be used with a later one.
        reopened = std::make_unique<QKLibrary>(folder.filePath("Library.qkdb"), QStringLiteral("Test"), 7);
        platform::Error error;
        EXPECT_TRUE(reopened->connectWithError(&error));
        return qkRecordCast<QKCalendarActivity>(reopened->recordWithUniqueId(record->uniqueId()));
    }

    // Declared first and therefore destroyed last: the folder with the database file outlives both
    // library connections.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    std::unique_ptr<QKLibrary> reopened;
    QKDMCalendarRef calendar;
    int syncs = 0;
    QStringList alerts;
    LWActivityLibrarySaver::SyncRequester previousRequester;
    platform::Alert::Responder previousResponder;
};

TEST_F(ActivityWindows, OneWindowPerRecordTitledByItsSummaryAtTheDefaultSize)
{
    const auto event = storedEvent();
    auto* window
        = LWActivityWindowController::activityWindowWithRecord(event, nullptr, false, QRect(), nullptr);
    ASSERT_TRUE(window);
    // Asking again for the same record returns the window that is already open, not a second one.
    EXPECT_EQ(LWActivityWindowController::activityWindowWithRecord(event, nullptr, false, QRect(), nullptr),
        window);
    // [*] is Qt's placeholder for the modified mark. windowTitle() returns it unreplaced, so it
    // belongs to the expected text.
    EXPECT_EQ(window->windowTitle(), "Dentist[*]");
    EXPECT_EQ(window->size(), QSize(360, 420));
    EXPECT_FALSE(window->isWindowModified());
    window->summaryField()->setText("");
    // setText does not send textEdited, which Qt reserves for typing, so the tests emit it by hand
    // to act as the user.
    emit window->summaryField()->textEdited("");
    EXPECT_EQ(window->windowTitle(), "Untitled[*]");
    EXPECT_TRUE(window->isWindowModified());

    // The calendar becomes read-only after the first window was built. That window has to be
    // closed before the next request, or the request would return it again instead of a new one.
    calendar->setReadOnly(true);
    library->updateRecord(calendar);
    ASSERT_TRUE(library->save());
    window->closeWithoutAsking();
    QApplication::processEvents();
    auto* readOnly
        = LWActivityWindowController::activityWindowWithRecord(event, nullptr, false, QRect(), nullptr);
    EXPECT_EQ(readOnly->windowTitle(), "Dentist (Read-Only)[*]");
    // The save is refused with false, even though nothing was edited.
    EXPECT_FALSE(readOnly->saveDocument());
}

TEST_F(ActivityWindows, InsertDateNamesTheDayInTheRecordsCalendarSystem)
{
    ASSERT_TRUE(calendar->setNSCalendar(QStringLiteral("persian")));
    library->updateRecord(calendar);
    ASSERT_TRUE(library->save());
    // Holds the current time still for this scope, so the inserted day is known in advance.
    const platform::ScopedClock clock(QDateTime(QDate(2024, 5, 15), QTime(9, 30), windowZone));
    auto* window = open(storedEvent());
    ASSERT_TRUE(window);
    QAction item;
    platform::ValidatedItem::setAction(&item, QStringLiteral("insertDate:"));
    platform::ValidatedItem validated(&item);
    // Whether the command is available depends on the focused widget, so the test moves the focus
    // from a line field to the notes and asks again.
    window->summaryField()->setFocus();
    EXPECT_FALSE(window->validateUserInterfaceItem(validated)) << "a line field is no text view";
    window->notesView()->setFocus();
    ASSERT_EQ(window->focusWidget(), window->notesView());
    EXPECT_TRUE(window->validateUserInterfaceItem(validated));
    // The action is sent by name, as a menu would send it, and writes into the focused notes.
    EXPECT_TRUE(window->performAction(QStringLiteral("insertDate:"), nullptr));
    // 15 May 2024 is 26 Ordibehesht 1403.
    const QString notes = window->notesView()->toPlainText();
    EXPECT_TRUE(notes.contains(QLatin1String("1403"))) << notes.toStdString();
    // The year tells the two systems apart: 1403 has to appear, and 2024 would mean that the
    // Gregorian form was inserted.
    EXPECT_FALSE(notes.contains(QLatin1String("2024"))) << notes.toStdString();
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(ActivityWindows, TheWindowOpensOnItsWholeSummarySoTypingReplacesIt)
{
    auto* window = LWActivityWindowController::activityWindowWithRecord(
        storedEvent(), nullptr, false, QRect(), nullptr);
    ASSERT_TRUE(window);
    // Focus and selection are checked after the pending events have run, as they may be set while
    // the window is being shown.
    QApplication::processEvents();
    EXPECT_EQ(window->focusWidget(), window->summaryField());
    // With the whole text selected, the first key typed replaces it.
    EXPECT_EQ(window->summaryField()->selectedText(), "Dentist");
    window->closeWithoutAsking();
}

TEST_F(ActivityWindows, ANewEventWithTwoAlarmsAndAnAttendeeIsSavedOnceWithOneSync)
{
    auto person = std::make_shared<QKPerson>();
    library->addRecord(person);
    ASSERT_TRUE(library->save());
    // The event is put neither into a calendar nor into the library here. The window has to find a
    // calendar, name the event and make an attendee from the person passed to it.
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setStartDate(windowTime(12, 14));
    event->setEndDate(windowTime(12, 15));
    event->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
    event->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
    auto* window
        = LWActivityWindowController::activityWindowWithRecord(event, person, true, QRect(), nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->record()->summary(), "New Event");
    // A new record counts as edited from the start, since nothing of it is in the file yet.
    EXPECT_TRUE(window->isWindowModified());
    ASSERT_TRUE(window->saveDocument());
    // The event, its two alarms and the attendee go out together: one sync request for the whole
    // save, not one for each record.
    EXPECT_EQ(syncs, 1);
    EXPECT_FALSE(window->isWindowModified());

    // A second connection to the same file, which hides the fixture's member of the same name. It
    // sees what was really written, not what the first connection holds in memory.
    QKLibrary reopened(folder.filePath("Library.qkdb"), QStringLiteral("Test"), 7);
    platform::Error error;
    ASSERT_TRUE(reopened.connectWithError(&error));
    ASSERT_EQ(reopened.calendarEvents().size(), 1);
    const auto stored = qkRecordCast<QKCalendarActivity>(reopened.calendarEvents().first());
    EXPECT_EQ(stored->alarms().size(), 2);
    EXPECT_EQ(stored->attendees().size(), 1);
    // Compared by ID, since the two connections hold separate objects for the same calendar.
    EXPECT_EQ(stored->calendar()->uniqueId(), calendar->uniqueId());
}

TEST_F(ActivityWindows, AFailedSaveKeepsTheWindowEditedShowsTheErrorAndAsksForNoSync)
{
    const auto event = storedEvent();
    auto* window
        = LWActivityWindowController::activityWindowWithRecord(event, nullptr, false, QRect(), nullptr);
    window->summaryField()->setText("Dentist, again");
    emit window->summaryField()->textEdited("Dentist, again");
    // Without a connection the save must fail. The edit has to survive in the window, one alert
    // reports the error, and no sync is requested for data that was not written.
    library->disconnect();
    EXPECT_FALSE(window->saveDocument());
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(syncs, 0);
}

TEST_F(ActivityWindows, ANewRecordWithoutAWritableCalendarOpensNoWindow)
{
    // The fixture's one calendar becomes read-only, which leaves no place for a new record.
    calendar->setReadOnly(true);
    library->updateRecord(calendar);
    ASSERT_TRUE(library->save());
    auto person = std::make_shared<QKPerson>();
    library->addRecord(person);
    ASSERT_TRUE(library->save());
    // The result is null, and the reason reaches the user as an alert.
    EXPECT_FALSE(LWActivityWindowController::activityWindowWithRecord(
        std::make_shared<QKDMCalendarEvent>(), person, true, QRect(), nullptr));
    EXPECT_EQ(alerts, QStringList({ "You must first create a calendar." }));
}

TEST_F(ActivityWindows, ASummaryChangeOfAnOccurrenceForAllOccurrencesKeepsTheSeriesStart)
{
    const auto series = storedEvent("FREQ=DAILY;COUNT=5");
    // The series runs from 10 to 14 June. The range from midnight on 12 June to the next midnight
    // holds just the third occurrence.
    const auto third = series->occurrencesBetween(windowTime(12, 0), windowTime(13, 0)).first();
    auto* window
        = LWActivityWindowController::activityWindowWithRecord(third, nullptr, false, QRect(), nullptr);
    ASSERT_TRUE(window);
    EXPECT_NE(LWActivityWindowController::openWindowForRecord(third), nullptr);
    // Windows are told apart by occurrence: the third has one open, while the fourth, of the same
    // series, has none.
    EXPECT_EQ(LWActivityWindowController::openWindowForRecord(
                  series->occurrencesBetween(windowTime(13, 0), windowTime(14, 0)).first()),
        nullptr);
    window->summaryField()->setText("Check-up");
    emit window->summaryField()->textEdited("Check-up");
    // False here means not yet saved. For an occurrence the window first attaches a sheet that
    // asks how far the change reaches, and the save goes on when OK is clicked.
    EXPECT_FALSE(window->saveDocument());
    auto* sheet
        = qobject_cast<LWModifyRecurringRecordSheetController*>(platform::Sheet::attachedSheet(window));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(window->hasPendingSheet());
    // The rows are 0 for this occurrence, 1 for this and the future ones, and 2 for the whole
    // series.
    sheet->selectRow(2);
    sheet->okClicked();
    QApplication::processEvents();
    EXPECT_EQ(series->summary(), "Check-up");
    // The edited occurrence starts on 12 June. Copying its start into the series along with the
    // new summary would move the whole series by two days.
    EXPECT_EQ(series->startDate(), windowTime(10, 9));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(syncs, 1);
}

TEST_F(ActivityWindows, AnEditInEachBlockReachesTheSavedRecord)
{
    // A second writable calendar, the target for the case that moves the event.
    auto work = std::make_shared<QKDMCalendar>();
    work->setTitle("Work");
    library->addRecord(work);
    auto ada = std::make_shared<QKPerson>();
    ada->setValue("Ada", QKFirstNameProperty);
    ada->setValue("Lovelace", QKLastNameProperty);
    // The contact's address lets the attendee case turn a typed name into a full attendee.
    QKMultiValue emails;
    emails.addValue("ada@example.org", QKLabelWork);
    ada->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
    library->addRecord(ada);
    ASSERT_TRUE(library->save());

    // edit works on the open window; check receives the record as read again from the file, so an
    // edit that stays in memory does not pass.
    struct Case {
        const char* name;
        std::function<void(LWActivityWindowController*)> edit;
        std::function<void(const QKCalendarActivity&)> check;
    };
    const QList<Case> cases {
        { "location",
            [](auto* window) {
                window->locationField()->setText("Room 4");
                emit window->locationField()->textEdited("Room 4");
            },
            [](const auto& stored) {
                EXPECT_EQ(stored.valueForProperty(QKCalendarLocationProperty).toString(), "Room 4");
            } },
        { "start moves the end along, in the event's zone",
            [](auto* window) {
                // The event lasts from 09:00 to 10:00 on 10 June. A start at 14:30 on 11 June
                // keeps the length of one hour, so the end becomes 15:30. The value carries no
                // Berlin zone, and its clock time has to be read in the event's zone.
                window->startField()->setDateTime(QDateTime(QDate(2024, 6, 11), QTime(14, 30)));
            },
            [](const auto& stored) {
                EXPECT_EQ(stored.startDate(), QDateTime(QDate(2024, 6, 11), QTime(14, 30), windowZone));
                EXPECT_EQ(stored.endDate(), QDateTime(QDate(2024, 6, 11), QTime(15, 30), windowZone));
            } },
        { "an end before the start is the start",
            [](auto* window) { window->endField()->setDateTime(QDateTime(QDate(2024, 6, 9), QTime(8, 0))); },
            [](const auto& stored) { EXPECT_EQ(stored.endDate(), windowTime(10, 9)); } },
        { "all-day lasts the day", [](auto* window) { window->allDayBox()->setChecked(true); },
            [](const auto& stored) {
                EXPECT_TRUE(stored.isAllDay());
                // The hours are dropped: 09:00 to 10:00 on 10 June becomes midnight to the next
                // midnight, with 11 June as the exclusive end.
                EXPECT_EQ(stored.startDate(), windowTime(10, 0));
                EXPECT_EQ(stored.endDate(), windowTime(11, 0));
            } },
        { "status and priority",
            [](auto* window) {
                // The position in the pop-up is the stored status number, so index 2 gives status
                // 2.
                window->activityBlock()->statusPopUp()->setCurrentIndex(2);
                window->activityBlock()->priorityField()->setValue(5);
            },
            [](const auto& stored) {
                EXPECT_EQ(stored.status(), 2);
                EXPECT_EQ(stored.priority(), 5);
            } },
        { "another calendar",
            [](auto* window) {
                window->calendarPopUp()->setCurrentIndex(window->calendarPopUp()->findText("Work"));
            },
            [&work](const auto& stored) {
                ASSERT_TRUE(stored.calendar());
                EXPECT_EQ(stored.calendar()->uniqueId(), work->uniqueId());
            } },
        { "a sound alarm an hour before",
            [](auto* window) {
                auto* alarms
                    = windowBlock<LWBlockContentViewCalendarAlarms>(window, LWCalendarBlockID::Alarms);
                // Clicks the real button, which shows that it is connected; the other alarm cases
                // call addAlarm directly.
                alarms->addButton()->click();
                alarms->setKindAtRow(0, LWBlockContentViewCalendarAlarms::Sound);
                // The last argument chooses the side: true counts before the event, so one hour is
                // stored as -3600 seconds.
                alarms->setTriggerAtRow(0, 1, LWBlockContentViewCalendarAlarms::Hours, true);
                alarms->setDetailAtRow(0, "Glass");
            },
            [](const auto& stored) {
                ASSERT_EQ(stored.alarms().size(), 1);
                const auto alarm = qkRecordCast<QKCalendarAlarm>(stored.alarms().first());
                // The kind chosen in the row decides the class of the stored alarm, so changing it
                // swaps the record type.
                EXPECT_EQ(alarm->className(), "QKCalendarAudioAlarm");
                EXPECT_EQ(alarm->triggerDuration(), -3600);
                EXPECT_EQ(alarm->soundName(), "Glass");
            } },
        { "an e-mail alarm two days after",
            [](auto* window) {
                auto* alarms
                    = windowBlock<LWBlockContentViewCalendarAlarms>(window, LWCalendarBlockID::Alarms);
                alarms->addAlarm();
                alarms->setKindAtRow(0, LWBlockContentViewCalendarAlarms::Email);
                // False puts the alarm after the event, with a positive offset: 2 x 86400 = 172800
                // seconds.
                alarms->setTriggerAtRow(0, 2, LWBlockContentViewCalendarAlarms::Days, false);
                // One text field holds several recipients. It is split at the comma and the blank
                // after it is removed.
                alarms->setDetailAtRow(0, "a@example.org, b@example.org");
            },
            [](const auto& stored) {
                ASSERT_EQ(stored.alarms().size(), 1);
                const auto alarm = qkRecordCast<QKCalendarAlarm>(stored.alarms().first());
                EXPECT_EQ(alarm->className(), "QKCalendarMailAlarm");
                EXPECT_EQ(alarm->triggerDuration(), 2 * 86400);
                EXPECT_EQ(alarm->recipients(), QStringList({ "a@example.org", "b@example.org" }));
            } },
        { "an alarm ten minutes before the end",
            [](auto* window) {
                auto* alarms
                    = windowBlock<LWBlockContentViewCalendarAlarms>(window, LWCalendarBlockID::Alarms);
                alarms->addAlarm();
                // The extra true ties the alarm to the end instead of the start; the offset keeps
                // its sign, -600 for ten minutes before.
                alarms->setTriggerAtRow(0, 10, LWBlockContentViewCalendarAlarms::Minutes, true, true);
            },
            [](const auto& stored) {
                ASSERT_EQ(stored.alarms().size(), 1);
                const auto alarm = qkRecordCast<QKCalendarAlarm>(stored.alarms().first());
                EXPECT_EQ(alarm->triggerDuration(), -600);
                EXPECT_TRUE(alarm->valueForProperty(QKCalendarAlarmRelatedToEndProperty).toBool());
            } },
        { "a file alarm",
            [](auto* window) {
                auto* alarms
                    = windowBlock<LWBlockContentViewCalendarAlarms>(window, LWCalendarBlockID::Alarms);
                alarms->addAlarm();
                alarms->setKindAtRow(0, LWBlockContentViewCalendarAlarms::OpenFile);
                alarms->setDetailAtRow(0, "/home/me/agenda.txt");
            },
            [](const auto& stored) {
                ASSERT_EQ(stored.alarms().size(), 1);
                const auto alarm = qkRecordCast<QKCalendarAlarm>(stored.alarms().first());
                EXPECT_EQ(alarm->className(), "QKCalendarExecuteAlarm");
                EXPECT_EQ(alarm->file(), QUrl::fromLocalFile("/home/me/agenda.txt"));
                // This case sets no trigger, so the new alarm keeps its default of fifteen minutes
                // before: -900 seconds.
                EXPECT_EQ(alarm->triggerDuration(), -15 * 60);
            } },
        { "an alarm at a fixed moment",
            [](auto* window) {
                auto* alarms
                    = windowBlock<LWBlockContentViewCalendarAlarms>(window, LWCalendarBlockID::Alarms);
                alarms->addAlarm();
                // A fixed moment instead of an offset. The value has no Berlin zone either, so
                // 18:00 must come back as 18:00 in Berlin.
                alarms->setTriggerDateAtRow(0, QDateTime(QDate(2024, 6, 9), QTime(18, 0)));
            },
            [](const auto& stored) {
                ASSERT_EQ(stored.alarms().size(), 1);
                const auto alarm = qkRecordCast<QKCalendarAlarm>(stored.alarms().first());
                EXPECT_EQ(alarm->relativity(), 0);
                EXPECT_EQ(alarm->triggerDate(), windowTime(9, 18));
            } },
        { "attendees typed and from a contact",
            [](auto* window) {
                auto* attendees
                    = windowBlock<LWBlockContentViewCalendarAttendees>(window, LWCalendarBlockID::Attendees);
                // Text that is neither an address nor a known contact adds no row and brings up
                // the error label.
                EXPECT_FALSE(attendees->addAttendeesFromText("nobody in particular"));
                // isVisibleTo asks whether the label would show if the window did, so the check
                // does not depend on the window being on screen.
                EXPECT_TRUE(attendees->errorLabel()->isVisibleTo(window));
                EXPECT_EQ(attendees->rowCount(), 0);
                // The comma separates two entries: a name with an address, and a contact's name in
                // small letters that still has to match Ada Lovelace.
                EXPECT_TRUE(attendees->addAttendeesFromText("Bob <bob@example.org>, ada lovelace"));
                EXPECT_EQ(attendees->rowCount(), 2);
            },
            [&ada](const auto& stored) {
                ASSERT_EQ(stored.attendees().size(), 2);
                QStringList addresses;
                // The addresses are collected and sorted, because the order in which attendees are
                // read back is not part of the check.
                for (const QKRecordRef& record : stored.attendees()) {
                    const auto attendee = qkRecordCast<QKCalendarAttendee>(record);
                    addresses.append(attendee->emailAddress());
                    // An attendee found through a contact stays linked to that person and takes
                    // the name from there, not the small letters that were typed.
                    if (attendee->emailAddress() == "ada@example.org") {
                        ASSERT_TRUE(attendee->localRecord());
                        EXPECT_EQ(attendee->localRecord()->uniqueId(), ada->uniqueId());
                        EXPECT_EQ(attendee->commonName(), "Ada Lovelace");
                    }
                }
                addresses.sort();
                EXPECT_EQ(addresses, QStringList({ "ada@example.org", "bob@example.org" }));
            } },
        { "URL and an attachment",
            [](auto* window) {
                auto* attachments = windowBlock<LWBlockContentViewCalendarAttachments>(
                    window, LWCalendarBlockID::Attachments);
                EXPECT_FALSE(attachments->setURLText("http://"));
                EXPECT_TRUE(attachments->setURLText("example.org/agenda"));
                EXPECT_TRUE(attachments->addAttachmentWithURL(QUrl::fromLocalFile("/home/me/slides.pdf")));
            },
            [](const auto& stored) {
                EXPECT_EQ(
                    stored.valueForProperty(QKCalendarURLProperty).toString(), "http://example.org/agenda");
                ASSERT_EQ(stored.attachments().size(), 1);
                EXPECT_EQ(stored.attachments()
                              .first()
                              ->valueForProperty(QKCalendarAttachmentURLProperty)
                              .toString(),
                    "file:///home/me/slides.pdf");
            } },
        { "notes", [](auto* window) { window->notesView()->setPlainText("Bring the X-rays"); },
            [](const auto& stored) {
                EXPECT_EQ(stored.valueForProperty(QKCalendarEventDescriptionProperty).toString(),
                    "Bring the X-rays");
            } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets a fresh event, so an edit from one case cannot make another pass.
        const auto event = storedEvent();
        auto* window = open(event);
        ASSERT_TRUE(window);
        test.edit(window);
        // The edit alone must mark the window as changed, and the save must clear the mark again.
        EXPECT_TRUE(window->isWindowModified());
        ASSERT_TRUE(window->saveDocument());
        EXPECT_FALSE(window->isWindowModified());
        const auto stored = reread(event);
        ASSERT_TRUE(stored);
        test.check(*stored);
        window->closeWithoutAsking();
        QApplication::processEvents();
    }
}

TEST_F(ActivityWindows, ATasksDueDateIsADayOrAMomentAndItsCompletionSetsItsStatus)
{
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary("Taxes");
    task->setStartDate(windowTime(10, 0));
    calendar->addTask(task);
    library->addRecord(task);
    ASSERT_TRUE(library->save());
    auto* window = open(task);
    ASSERT_TRUE(window);
    // For a task the activity block is the task's own type, with due date and completion added;
    // the cast fails on an event's block.
    auto* block = qobject_cast<LWBlockContentViewTask*>(window->activityBlock());
    ASSERT_TRUE(block);
    EXPECT_FALSE(window->allDayBox());
    // The task has no due date yet, so the field stays off until the box beside it is ticked.
    EXPECT_FALSE(block->dueField()->isEnabled());

    block->dueBox()->setChecked(true);
    block->dueField()->setDate(QDate(2024, 6, 20));
    ASSERT_TRUE(window->saveDocument());
    auto stored = qkRecordCast<QKDMCalendarTask>(reread(task));
    // Without a time the due date means the whole day. It is stored as midnight of 20 June, and
    // the flag tells it from a task really due at midnight.
    EXPECT_TRUE(stored->dueDateIsDateOnly());
    EXPECT_EQ(stored->dueDate(), windowTime(20, 0));

    // Ticking the time box turns the day into a moment: 20 June at 17:00, with the flag cleared.
    block->dueTimeBox()->setChecked(true);
    block->dueField()->setTime(QTime(17, 0));
    block->completedBox()->setChecked(true);
    // Ticking completion moves the status pop-up to 3 at once, before the save.
    EXPECT_EQ(block->statusPopUp()->currentIndex(), 3);
    ASSERT_TRUE(window->saveDocument());
    stored = qkRecordCast<QKDMCalendarTask>(reread(task));
    EXPECT_FALSE(stored->dueDateIsDateOnly());
    EXPECT_EQ(stored->dueDate(), windowTime(20, 17));
    EXPECT_TRUE(stored->completionDate().isValid());
    EXPECT_EQ(stored->status(), 3);

    // Clearing both boxes removes the dates from the stored task and takes the status back from 3
    // to 0.
    block->completedBox()->setChecked(false);
    block->dueBox()->setChecked(false);
    ASSERT_TRUE(window->saveDocument());
    stored = qkRecordCast<QKDMCalendarTask>(reread(task));
    EXPECT_FALSE(stored->completionDate().isValid());
    EXPECT_FALSE(stored->dueDate().isValid());
    EXPECT_EQ(stored->status(), 0);
}

TEST_F(ActivityWindows, EachRecurrenceChoiceRepeatsTheSavedSeriesAsChosen)
{
    using R = LWBlockContentViewCalendarRecurrence;
    // Shorthand for 09:00 in Berlin on a given day. The hour is the series' own, so a repeat must
    // keep its clock time.
    const auto day = [](int month, int date, int year = 2024) {
        return QDateTime(QDate(year, month, date), QTime(9, 0), windowZone);
    };
    // choose sets the controls as a user would; expected lists the starts that the saved rule must
    // give.
    struct Case {
        const char* name;
        QDateTime start;
        std::function<void(R*)> choose;
        QList<QDateTime> expected;
    };
    // Ends the series after a number of times, where the first event counts: four times with an
    // interval of 2 days gives 10, 12, 14 and 16 June.
    const auto after = [](R* block, int times) {
        block->endPopUp()->setCurrentIndex(QKCalendarRecurrenceRule::AfterNumberOfTimes);
        block->countField()->setValue(times);
    };
    // 10 June 2024 is the second Monday of its month; 24 June the last.
    const QList<Case> cases {
        { "every second day, four times", day(6, 10),
            [&](R* block) {
                block->repeatPopUp()->setCurrentIndex(R::Daily);
                block->intervalField()->setValue(2);
                after(block, 4);
            },
            { day(6, 10), day(6, 12), day(6, 14), day(6, 16) } },
        { "daily until a day", day(6, 10),
            [](R* block) {
                block->repeatPopUp()->setCurrentIndex(R::Daily);
                block->endPopUp()->setCurrentIndex(QKCalendarRecurrenceRule::OnDate);
                // The last day is included: the occurrence at 09:00 on 13 June still takes place.
                block->untilField()->setDate(QDate(2024, 6, 13));
            },
            { day(6, 10), day(6, 11), day(6, 12), day(6, 13) } },
        { "weekly on Monday and Wednesday", day(6, 10),
            [&](R* block) {
                block->repeatPopUp()->setCurrentIndex(R::Weekly);
                // Monday is already chosen, because the series starts on one. Box 4 adds
                // Wednesday, and four times then gives 10, 12, 17 and 19 June.
                block->weekdayBox(4)->setChecked(true);
                after(block, 4);
            },
            { day(6, 10), day(6, 12), day(6, 17), day(6, 19) } },
        { "every other week until a day", day(6, 10),
            [](R* block) {
                block->repeatPopUp()->setCurrentIndex(R::Weekly);
                block->intervalField()->setValue(2);
                block->endPopUp()->setCurrentIndex(QKCalendarRecurrenceRule::OnDate);
                // 8 July is itself a step of two weeks after 24 June, so this case also shows that
                // the end day counts.
                block->untilField()->setDate(QDate(2024, 7, 8));
            },
            { day(6, 10), day(6, 24), day(7, 8) } },
        { "every other month on the 10th", day(6, 10),
            [&](R* block) {
                block->repeatPopUp()->setCurrentIndex(R::Monthly);
                block->intervalField()->setValue(2);
                // Keeps the day of the month and not the weekday: 10 August is a Saturday, though
                // the series starts on a Monday.
                block->monthDayButton()->setChecked(true);
                after(block, 3);
            },
            { day(6, 10), day(8, 10), day(10, 10) } },
        { "monthly on the second Monday", day(6, 10),
            [&](R* block) {
                block->repeatPopUp()->setCurrentIndex(R::Monthly);
                // Position and weekday come from the start date, here the second Monday, so July
                // gives the 8th and August the 12th.
                block->nthWeekdayButton()->setChecked(true);
                after(block, 3);
            },
            { day(6, 10), day(7, 8), day(8, 12) } },
        { "monthly on the last Monday", day(6, 24),
            [&](R* block) {
                block->repeatPopUp()->setCurrentIndex(R::Monthly);
                block->nthWeekdayButton()->setChecked(true);
                // 24 June is both the fourth and the last Monday, so the position has to be
                // chosen. Index 5 means the last one: 29 July is a fifth Monday and 26 August a
                // fourth.
                block->ordinalPopUp()->setCurrentIndex(5);
                after(block, 3);
            },
            { day(6, 24), day(7, 29), day(8, 26) } },
        { "yearly in June and December", day(6, 10),
            [&](R* block) {
                block->repeatPopUp()->setCurrentIndex(R::Yearly);
                // June comes from the start date and December is added, which gives 10 June, 10
                // December and 10 June 2025. The December start stays at 09:00 although summer
                // time has ended by then.
                block->monthBox(12)->setChecked(true);
                after(block, 3);
            },
            { day(6, 10), day(12, 10), day(6, 10, 2025) } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto event = storedEvent({}, test.start);
        auto* window = open(event);
        ASSERT_TRUE(window);
        auto* block = windowBlock<R>(window, LWCalendarBlockID::Recurrence);
        ASSERT_TRUE(block);
        test.choose(block);
        ASSERT_TRUE(window->saveDocument());
        const auto stored = reread(event);
        ASSERT_TRUE(stored->recurrenceRule().isValid());
        // The range reaches to the start of 2026, far enough for the yearly case and for an
        // occurrence too many to show up.
        EXPECT_EQ(stored->occurrenceStartsBetween(day(6, 1), day(1, 1, 2026)), test.expected)
            << stored->recurrenceRule().text().toStdString();
        window->closeWithoutAsking();
        QApplication::processEvents();
        // Takes the event out of the calendar and the library, so the next case starts without the
        // earlier series.
        calendar->removeEvent(event);
        library->removeRecord(event);
        ASSERT_TRUE(library->save());
    }
}

TEST_F(ActivityWindows, RepeatNoneRemovesTheRuleAndNeverKeepsRepeating)
{
    const auto series = storedEvent("FREQ=WEEKLY;COUNT=3");
    auto* window = open(series);
    auto* block = windowBlock<LWBlockContentViewCalendarRecurrence>(window, LWCalendarBlockID::Recurrence);
    ASSERT_TRUE(block);
    // The block opens with the stored rule in its controls, weekly and three times, and not with
    // defaults.
    EXPECT_EQ(block->repeatPopUp()->currentIndex(), LWBlockContentViewCalendarRecurrence::Weekly);
    EXPECT_EQ(block->countField()->value(), 3);
    block->endPopUp()->setCurrentIndex(QKCalendarRecurrenceRule::Never);
    // The choice reaches the window's record at once; no save is needed to see it.
    EXPECT_EQ(window->record()->recurrenceRule().end(), QKCalendarRecurrenceRule::Never);
    // Choosing no repetition removes the whole rule, so the record holds no valid one rather than
    // a rule without occurrences.
    block->repeatPopUp()->setCurrentIndex(LWBlockContentViewCalendarRecurrence::None);
    EXPECT_FALSE(window->record()->recurrenceRule().isValid());
}

TEST_F(ActivityWindows, ARemovedAlarmIsGoneAfterTheSaveAndAnEditedOneIsKept)
{
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary("Dentist");
    event->setStartDate(windowTime(10, 9));
    event->setEndDate(windowTime(10, 10));
    auto first = std::make_shared<QKCalendarDisplayAlarm>();
    // The two alarms differ in type and offset, ten and twenty minutes before, so they cannot be
    // mixed up.
    first->setTriggerInterval(-600);
    auto second = std::make_shared<QKCalendarAudioAlarm>();
    second->setTriggerInterval(-1200);
    event->addAlarm(first);
    event->addAlarm(second);
    calendar->addEvent(event);
    ASSERT_TRUE(library->addRecordAndChildren(event));
    ASSERT_TRUE(library->save());

    auto* window = open(event);
    auto* alarms = windowBlock<LWBlockContentViewCalendarAlarms>(window, LWCalendarBlockID::Alarms);
    ASSERT_EQ(alarms->rowCount(), 2);
    // The order of the rows is not assumed: with two alarms, the first one is in row 0 if its ID
    // is there, otherwise in row 1.
    const int firstRow = window->activityBlock()->alarms().first()->uniqueId() == first->uniqueId() ? 0 : 1;
    alarms->removeAlarmAtRow(firstRow);
    // After the removal the other alarm has moved up to row 0, so this edits the second one.
    alarms->setTriggerAtRow(0, 30, LWBlockContentViewCalendarAlarms::Minutes, true);
    // The removed alarm is set aside here until the save, which deletes it and empties the list.
    EXPECT_EQ(window->activityBlock()->attributesToTrash().size(), 1);
    // The stored alarm is untouched until the save.
    EXPECT_EQ(second->triggerDuration(), -1200);
    ASSERT_TRUE(window->saveDocument());
    EXPECT_TRUE(window->activityBlock()->attributesToTrash().isEmpty());

    const auto stored = reread(event);
    ASSERT_EQ(stored->alarms().size(), 1);
    // The same ID as before: an edited alarm is updated in place and not replaced by a new record.
    EXPECT_EQ(stored->alarms().first()->uniqueId(), second->uniqueId());
    EXPECT_EQ(qkRecordCast<QKCalendarAlarm>(stored->alarms().first())->triggerDuration(), -1800);
    // Counts the alarms in the whole file, which shows that the removed one was deleted and not
    // merely detached from its event.
    EXPECT_EQ(reopened->calendarAlarms().size(), 1);
}

TEST_F(ActivityWindows, ASpinOffShowsNoRecurrenceBlock)
{
    const auto series = storedEvent("FREQ=DAILY;COUNT=5");
    auto* seriesWindow = open(series);
    EXPECT_TRUE(
        windowBlock<LWBlockContentViewCalendarRecurrence>(seriesWindow, LWCalendarBlockID::Recurrence));
    seriesWindow->closeWithoutAsking();
    QApplication::processEvents();

    auto spinOff = std::make_shared<QKDMCalendarEvent>();
    spinOff->setSummary("Dentist, moved");
    // The original date marks the event as a changed occurrence: it stands for the one at 09:00 on
    // 12 June and now takes place at 11:00.
    spinOff->setOriginalDate(windowTime(12, 9));
    spinOff->setStartDate(windowTime(12, 11));
    spinOff->setEndDate(windowTime(12, 12));
    calendar->addEvent(spinOff);
    ASSERT_TRUE(library->addRecord(spinOff));
    ASSERT_TRUE(library->save());
    auto* window = open(spinOff);
    ASSERT_TRUE(window);
    // A single changed occurrence cannot repeat by itself, so its window has no recurrence block.
    // The alarm block is still found, which shows that the missing one is no failure of the
    // lookup.
    EXPECT_FALSE(windowBlock<LWBlockContentViewCalendarRecurrence>(window, LWCalendarBlockID::Recurrence));
    EXPECT_TRUE(windowBlock<LWBlockContentViewCalendarAlarms>(window, LWCalendarBlockID::Alarms));
    // The calendar cannot be chosen either, which keeps a changed occurrence from being moved away
    // by itself.
    EXPECT_FALSE(window->calendarPopUp()->isEnabled());
}

TEST_F(ActivityWindows, AReadOnlyRecordsBlocksDoNotEdit)
{
    const auto event = storedEvent("FREQ=DAILY;COUNT=5");
    calendar->setReadOnly(true);
    library->updateRecord(calendar);
    ASSERT_TRUE(library->save());
    auto* window = open(event);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->locationField()->isReadOnly());
    EXPECT_FALSE(window->startField()->isEnabled());
    auto* alarms = windowBlock<LWBlockContentViewCalendarAlarms>(window, LWCalendarBlockID::Alarms);
    EXPECT_FALSE(alarms->addButton()->isEnabled());
    // Goes past the disabled button and calls the method directly: the block itself has to refuse,
    // not just its controls.
    alarms->addAlarm();
    EXPECT_EQ(alarms->rowCount(), 0);
    auto* recurrence
        = windowBlock<LWBlockContentViewCalendarRecurrence>(window, LWCalendarBlockID::Recurrence);
    EXPECT_FALSE(recurrence->repeatPopUp()->isEnabled());
    // Qt lets code change the index of a disabled combo box, so this reaches the block's handler,
    // and the rule has to survive it.
    recurrence->repeatPopUp()->setCurrentIndex(LWBlockContentViewCalendarRecurrence::None);
    EXPECT_TRUE(window->record()->recurrenceRule().isValid());
    auto* attendees = windowBlock<LWBlockContentViewCalendarAttendees>(window, LWCalendarBlockID::Attendees);
    EXPECT_FALSE(attendees->addAttendeesFromText("bob@example.org"));
    // setPlainText works on a read-only view too. The text may change on screen, but it must not
    // reach the record or mark the window as edited.
    window->notesView()->setPlainText("scribble");
    EXPECT_FALSE(window->record()->valueForProperty(QKCalendarEventDescriptionProperty).isValid());
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(ActivityWindows, AnAlarmAddedToAnOccurrenceForAllOccurrencesReachesTheSeries)
{
    const auto series = storedEvent("FREQ=DAILY;COUNT=5");
    const auto third = series->occurrencesBetween(windowTime(12, 0), windowTime(13, 0)).first();
    auto* window = open(third);
    ASSERT_TRUE(window);
    // A new alarm made without further settings, so the default of fifteen minutes before is what
    // must arrive in the series.
    windowBlock<LWBlockContentViewCalendarAlarms>(window, LWCalendarBlockID::Alarms)->addAlarm();
    EXPECT_TRUE(window->isWindowModified());
    // Changing a sub-record of an occurrence raises the same question as changing a field, so the
    // first call returns false with the sheet attached.
    EXPECT_FALSE(window->saveDocument());
    auto* sheet
        = qobject_cast<LWModifyRecurringRecordSheetController*>(platform::Sheet::attachedSheet(window));
    ASSERT_TRUE(sheet);
    sheet->selectRow(2);
    sheet->okClicked();
    QApplication::processEvents();
    const auto stored = reread(series);
    ASSERT_EQ(stored->alarms().size(), 1);
    EXPECT_EQ(qkRecordCast<QKCalendarAlarm>(stored->alarms().first())->triggerDuration(), -15 * 60);
    // The alarm goes to the series, but the start of the third day does not: the first occurrence
    // remains on 10 June.
    EXPECT_EQ(stored->startDate(), windowTime(10, 9));
}

TEST_F(ActivityWindows, AnAttendeesRoleAndReplyChangedInTheWindowAreSaved)
{
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary("Review");
    event->setStartDate(windowTime(10, 9));
    event->setEndDate(windowTime(10, 10));
    // The attendee has an address but neither role nor reply, so the window has to fill in what it
    // shows for them.
    auto bob = std::make_shared<QKCalendarAttendee>();
    bob->setEmailAddress("bob@example.org");
    event->addAttendee(bob);
    calendar->addEvent(event);
    ASSERT_TRUE(library->addRecordAndChildren(event));
    ASSERT_TRUE(library->save());

    auto* window = open(event);
    auto* attendees = windowBlock<LWBlockContentViewCalendarAttendees>(window, LWCalendarBlockID::Attendees);
    ASSERT_EQ(attendees->rowCount(), 1);
    EXPECT_EQ(attendees->rolePopUpAtRow(0)->currentIndex(), 1) << "no role of its own: required";
    EXPECT_EQ(attendees->statusPopUpAtRow(0)->count(), 5) << "an event's attendee is never done";
    // Changed through the row's pop-ups, whose positions are the stored numbers: role 2 and status
    // 1.
    attendees->rolePopUpAtRow(0)->setCurrentIndex(2);
    attendees->statusPopUpAtRow(0)->setCurrentIndex(1);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_FALSE(bob->valueForProperty(QKCalendarAttendeeRoleProperty).isValid())
        << "untouched until the save";
    ASSERT_TRUE(window->saveDocument());

    const auto stored = reread(event);
    ASSERT_EQ(stored->attendees().size(), 1);
    const auto saved = qkRecordCast<QKCalendarAttendee>(stored->attendees().first());
    // The stored attendee is the one from before with new values, not a second record in its
    // place.
    EXPECT_EQ(saved->uniqueId(), bob->uniqueId());
    EXPECT_EQ(saved->role(), 2);
    EXPECT_EQ(saved->status(), 1);
    EXPECT_EQ(syncs, 1);
}

TEST_F(ActivityWindows, TheCloseBoxSavesAnEditedWindowAndClosesIt)
{
    const auto event = storedEvent();
    // A QPointer turns null when its object is deleted, which lets the test see that the window is
    // really gone and not just hidden.
    QPointer<LWActivityWindowController> window = open(event);
    ASSERT_TRUE(window);
    // The name appears in the question below, which tells the user whose record is about to be
    // saved.
    window->setPersonsName("Ada Lovelace");
    EXPECT_EQ(window->localizedSaveChangesConfirmationString(),
        "Do you want to save changes to \u201CDentist\u201D which is attached to Ada Lovelace?");
    window->summaryField()->setText("Dentist, early");
    emit window->summaryField()->textEdited("Dentist, early");
    ASSERT_TRUE(window->isWindowModified());
    // Closing an edited window saves it without a question, so the new summary must be in the file
    // afterwards.
    window->close();
    QApplication::processEvents();
    EXPECT_FALSE(window) << "closed and gone";
    EXPECT_TRUE(alerts.isEmpty()) << "nothing asked";
    EXPECT_EQ(reread(event)->summary(), "Dentist, early");
    EXPECT_EQ(syncs, 1);
}

TEST_F(ActivityWindows, SubRecordEditsOfAnOccurrenceGoWithWhatSplitsOffAndLeaveTheSeriesAlone)
{
    // The two answers that split the series. Both must leave its own alarms and attendees as they
    // were.
    const struct {
        const char* name;
        int row; // only this occurrence, this and all future ones
    } cases[] = { { "only this", 0 }, { "this and the future", 1 } };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto series = std::make_shared<QKDMCalendarEvent>();
        series->setSummary("Standup");
        series->setStartDate(windowTime(10, 9));
        series->setEndDate(windowTime(10, 10));
        series->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=DAILY;COUNT=5"));
        auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
        // The series starts with an alarm at -600, so a change to -1800 tells clearly which record
        // received the edit.
        alarm->setTriggerInterval(-600);
        series->addAlarm(alarm);
        calendar->addEvent(series);
        ASSERT_TRUE(library->addRecordAndChildren(series));
        ASSERT_TRUE(library->save());

        const auto third = series->occurrencesBetween(windowTime(12, 0), windowTime(13, 0)).first();
        auto* window = open(third);
        ASSERT_TRUE(window);
        // Two kinds of edit on one occurrence: an existing alarm is changed to 30 minutes before,
        // and an attendee is added.
        windowBlock<LWBlockContentViewCalendarAlarms>(window, LWCalendarBlockID::Alarms)
            ->setTriggerAtRow(0, 30, LWBlockContentViewCalendarAlarms::Minutes, true);
        ASSERT_TRUE(windowBlock<LWBlockContentViewCalendarAttendees>(window, LWCalendarBlockID::Attendees)
                        ->addAttendeesFromText("bob@example.org"));
        EXPECT_FALSE(window->saveDocument());
        auto* sheet
            = qobject_cast<LWModifyRecurringRecordSheetController*>(platform::Sheet::attachedSheet(window));
        ASSERT_TRUE(sheet);
        sheet->selectRow(test.row);
        sheet->okClicked();
        QApplication::processEvents();

        const auto stored = reread(series);
        ASSERT_EQ(stored->alarms().size(), 1);
        // The series keeps its alarm of ten minutes and gains no attendee, whichever row was
        // chosen.
        EXPECT_EQ(qkRecordCast<QKCalendarAlarm>(stored->alarms().first())->triggerDuration(), -600);
        EXPECT_TRUE(stored->attendees().isEmpty());
        // The split-off record: the only other event of the calendar besides earlier cases' records.
        QKCalendarActivityRef split;
        for (const QKRecordRef& record : reopened->calendarEvents()) {
            // The split-off record has a new ID that the test cannot know. It is found by its
            // summary, its start at 09:00 on 12 June and the fact that it has an alarm.
            const auto event = qkRecordCast<QKCalendarActivity>(record);
            if (event->uniqueId() != series->uniqueId() && event->summary() == "Standup"
                && event->startDate() == windowTime(12, 9) && !event->alarms().isEmpty())
                split = event;
        }
        ASSERT_TRUE(split);
        ASSERT_EQ(split->alarms().size(), 1);
        // The split-off record needs an alarm of its own. With a shared one, changing it to 30
        // minutes would change the series as well.
        EXPECT_NE(split->alarms().first()->uniqueId(), alarm->uniqueId());
        EXPECT_EQ(qkRecordCast<QKCalendarAlarm>(split->alarms().first())->triggerDuration(), -1800);
        ASSERT_EQ(split->attendees().size(), 1);
        EXPECT_EQ(
            qkRecordCast<QKCalendarAttendee>(split->attendees().first())->emailAddress(), "bob@example.org");
        if (window)
            window->closeWithoutAsking();
        QApplication::processEvents();
        // Removes both records so that the search in the next case cannot pick up this one.
        library->removeRecord(series);
        // split belongs to the reopened connection, so its counterpart in the fixture's library is
        // looked up by ID before it is removed there.
        if (const QKRecordRef own = library->recordWithUniqueId(split->uniqueId()))
            library->removeRecord(own);
        ASSERT_TRUE(library->save());
    }
}

} // namespace
