// Events and tasks in a real calendar tab over the local library: contacts
// dropped on a slot make a meeting with them as attendees, on an event or
// task they join it once, and a read-only calendar refuses them; a double
// click opens an activity window, and the Edit item follows the selection.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWActivityWindowController.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/Responder.h"
#include "platform/foundation/ProcessTimeZone.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QAction>
#include <QApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for every test, but the library, time zone, alert responder and
// sync requester are shared by the whole process. SetUp therefore keeps each old setting and adds
// its own records, and TearDown puts the settings back and removes those records.
class CalendarTabActivities : public ::testing::Test {
protected:
    // A function-local static, so one bus is made before the first test and stays until the
    // process ends.
    static void SetUpTestSuite() { static platform::PrivateSessionBus bus; }
    void SetUp() override
    {
        _oldZone = platform::processTimeZone();
        // The process runs in the same zone as at(), so the slots of the grid and the expected
        // times agree.
        platform::setProcessTimeZone(QTimeZone("Europe/Berlin"));
        local = QKLibraryManager::sharedManager().localLibrary();
        // An earlier test may have left the shared library connected, so it connects only when
        // needed.
        ASSERT_TRUE(local->isConnected() || local->connectWithError(nullptr));
        // Answers each alert with its first button, so no test waits on a dialog, and keeps the
        // text so that a test can check that none appeared.
        _previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText());
            return qint64(platform::AlertFirstButtonReturn);
        });
        // Requests are counted here. The lambda captures this fixture, so TearDown must put the
        // old requester back before the fixture is gone.
        _previousRequester
            = LWActivityLibrarySaver::setSyncRequesterForTesting([this](QKLibrary&) { ++syncs; });
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Meetings"));
        ASSERT_TRUE(local->addRecord(calendar));
        ada = person(QStringLiteral("Ada"), QStringLiteral("Lovelace"));
        grace = person(QStringLiteral("Grace"), QStringLiteral("Hopper"));
        // One save covers the calendar and both people. Nothing may stay staged here, or the later
        // checks of hasStagedChanges would say nothing about the drop under test.
        ASSERT_TRUE(local->save());
        controller = std::make_unique<LWCalendarViewController>();
        controller->view();
        // 11 September 2024 is a Wednesday, so the week shown also holds the 12th and 13th, the
        // days used for drops and events.
        controller->setCurrentDate(at(11, 12));
        controller->setViewType(LWCalendarWeekViewType);
    }
    void TearDown() override
    {
        // The controller goes first, while its records still exist and the test's responder and
        // requester still answer whatever it does on the way out.
        controller.reset();
        LWActivityLibrarySaver::setSyncRequesterForTesting(_previousRequester);
        platform::Alert::setResponderForTesting(_previousResponder);
        // Each record is looked up first, so one that is no longer in the library is passed over.
        // The save after the loop makes the removals last.
        for (const QKRecordRef& record : { QKRecordRef(calendar), QKRecordRef(ada), QKRecordRef(grace) })
            if (local->recordWithUniqueId(record->uniqueId()))
                local->removeRecord(record);
        local->save();
        platform::setProcessTimeZone(_oldZone);
    }

    // Adds the person without saving, which SetUp does once for both. It uses EXPECT_TRUE because
    // the ASSERT macros need a function that returns void.
    std::shared_ptr<QKPerson> person(const QString& first, const QString& last)
    {
        auto person = std::make_shared<QKPerson>();
        person->setValue(first, QKFirstNameProperty);
        person->setValue(last, QKLastNameProperty);
        EXPECT_TRUE(local->addRecord(person));
        return person;
    }

    // Names the zone itself and so does not depend on the process setting: at(12, 15) is 15:00 on
    // 12 September 2024 in Berlin, which is 13:00 UTC in summer time.
    static QDateTime at(int day, int hour)
    {
        return QDateTime(QDate(2024, 9, day), QTime(hour, 0), QTimeZone("Europe/Berlin"));
    }

    // Sends the people through the pasteboard encoding, so the controller must decode them as it
    // would for a drag. The caller owns the result, as the pasteboard itself ends with this call.
    static std::unique_ptr<QMimeData> contactsData(const QKRecordList& people)
    {
        platform::Pasteboard pasteboard;
        pasteboard.declareTypes({ QKPersonPboardType });
        pasteboard.setData(qkPasteboardDataWithRecords(people), QKPersonPboardType);
        return pasteboard.copyMimeData();
    }

    // Puts an event from 15:00 to 16:00 on the 12th into the calendar and saves it. The calendar
    // link is made before the event is added to the library, and the event loop runs at the end so
    // that work queued by the save is done before the test goes on.
    std::shared_ptr<QKDMCalendarEvent> storedEvent(const QString& summary)
    {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(summary);
        // Well inside the scrolled time area.
        event->setStartDate(at(12, 15));
        event->setEndDate(at(12, 16));
        calendar->addEvent(event);
        EXPECT_TRUE(local->addRecordAndChildren(event));
        EXPECT_TRUE(local->save());
        QApplication::processEvents();
        return event;
    }

    // The contacts the activity's stored attendees stand for.
    QStringList attendingIds(const QKRecordRef& activity)
    {
        // Reads the activity back by its id, so the answer is what the library holds and not just
        // what the passed object says. An activity that is not found gives an empty list.
        const auto stored = qkRecordCast<QKCalendarActivity>(local->recordWithUniqueId(activity->uniqueId()));
        QStringList ids;
        for (const QKRecordRef& attendee : stored ? stored->attendees() : QKRecordList())
            ids.append(attendee->valueForProperty(QKCalendarAttendeeLocalRecordProperty).toString());
        return ids;
    }

    // What the week grid does with contacts dropped on a shown event.
    bool dropOnShownRecord(const QMimeData& data, const QKRecordRef& record)
    {
        // Calls the grid's callback directly, without a mouse drag. The tests below expect true
        // when somebody joined and false when the drop changed nothing or was refused.
        return controller->multidayViewWritePasteboardToEvent(controller->weekMultidayView(), data, record);
    }

    // Belongs to the shared library manager, so the fixture never deletes it.
    QKLibrary* local = nullptr;
    std::shared_ptr<QKDMCalendar> calendar;
    std::shared_ptr<QKPerson> ada;
    std::shared_ptr<QKPerson> grace;
    std::unique_ptr<LWCalendarViewController> controller;
    QStringList alerts;
    // Starts at zero for each test, because each test has its own fixture object.
    int syncs = 0;

private:
    // The process-wide settings found by SetUp, held only for TearDown to restore.
    QTimeZone _oldZone;
    platform::Alert::Responder _previousResponder;
    LWActivityLibrarySaver::SyncRequester _previousRequester;
};

TEST_F(CalendarTabActivities, AContactOnAWeekSlotMakesOneMeetingWithItAsAttendeeSavedOnce)
{
    controller->selectCalendar(calendar);
    const auto data = contactsData({ ada });
    QKMultidayView* grid = controller->weekMultidayView();
    // The last argument tells the timed area (false) from the all-day area (true). Validation
    // hands back a proposed event, and the same object must go to the finalizing call, which is
    // what puts it in the calendar.
    const QKCalendarDropValidation validation
        = controller->multidayViewPreValidateDrop(grid, *data, at(12, 15), false);
    ASSERT_TRUE(validation.event);
    EXPECT_TRUE(validation.isNew);
    EXPECT_EQ(validation.operation, platform::DragOperationCopy);
    EXPECT_TRUE(calendar->events().isEmpty()) << "a preview adds nothing";

    ASSERT_TRUE(controller->multidayViewFinalizeDropOfEvent(grid, validation.event, at(12, 15), true));
    ASSERT_EQ(calendar->events().size(), 1);
    const auto meeting = qkRecordCast<QKCalendarActivity>(calendar->events().first());
    EXPECT_EQ(meeting->summary(), QStringLiteral("Meeting with Ada Lovelace"));
    EXPECT_EQ(meeting->startDate(), at(12, 15));
    // A drop gives only a start, so the meeting gets one hour: 15:00 becomes 15:00 to 16:00.
    EXPECT_EQ(meeting->endDate(), at(12, 16));
    EXPECT_EQ(attendingIds(meeting), QStringList { ada->uniqueId() });
    // Nothing staged means that the drop saved its own work. The single sync request covers the
    // meeting and its attendee together.
    EXPECT_FALSE(local->hasStagedChanges());
    EXPECT_EQ(syncs, 1);

    // Two contacts in the all-day area: a day-long meeting from midnight, named after both.
    const auto both = contactsData({ ada, grace });
    // Validated but never finalized, so this meeting stays a proposal.
    const QKCalendarDropValidation allDay
        = controller->multidayViewPreValidateDrop(grid, *both, at(13, 0), true);
    ASSERT_TRUE(allDay.event);
    const auto event = qkRecordCast<QKCalendarActivity>(allDay.event);
    EXPECT_EQ(event->summary(), QStringLiteral("Meeting with Ada Lovelace and Grace Hopper"));
    EXPECT_TRUE(event->isAllDay());
    // The end is exclusive: a meeting on the 13th ends at midnight on the 14th.
    EXPECT_EQ(event->endDate(), event->startDate().addDays(1));
}

TEST_F(CalendarTabActivities, AContactDropIsRefusedWithoutAWritableEventCalendarSelected)
{
    const auto data = contactsData({ ada });
    QKMultidayView* grid = controller->weekMultidayView();
    EXPECT_FALSE(controller->multidayViewPreValidateDrop(grid, *data, at(12, 15), false).event)
        << "no calendar selected";
    // The flag is set before the calendar is selected, so the second refusal comes from the
    // read-only state and the first from the missing selection.
    calendar->setReadOnly(true);
    controller->selectCalendar(calendar);
    const QKCalendarDropValidation refused
        = controller->multidayViewPreValidateDrop(grid, *data, at(12, 15), false);
    EXPECT_FALSE(refused.event);
    EXPECT_EQ(refused.operation, platform::DragOperationNone);
    EXPECT_TRUE(calendar->events().isEmpty());
}

TEST_F(CalendarTabActivities, ContactsDroppedOnAShownEventAttendItOnceWithoutASyncRequest)
{
    const auto event = storedEvent(QStringLiteral("Review"));
    EXPECT_TRUE(dropOnShownRecord(*contactsData({ ada }), event));
    EXPECT_EQ(attendingIds(event), QStringList { ada->uniqueId() });
    // The drop saves by itself, without a save call from the test.
    EXPECT_FALSE(local->hasStagedChanges());

    // Ada again with Grace: only Grace joins.
    EXPECT_TRUE(dropOnShownRecord(*contactsData({ ada, grace }), event));
    // The order counts too: Ada stays first and Grace is appended. The extra parentheses keep the
    // comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(attendingIds(event), (QStringList { ada->uniqueId(), grace->uniqueId() }));
    // Only Ada again: nothing to add, nothing saved.
    EXPECT_FALSE(dropOnShownRecord(*contactsData({ ada }), event));
    EXPECT_EQ(attendingIds(event).size(), 2);
    // Two of the three drops changed the event, yet none asked for a sync, unlike a drop that
    // makes a new meeting.
    EXPECT_EQ(syncs, 0);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(CalendarTabActivities, ContactsDroppedOnATaskAttendIt)
{
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary(QStringLiteral("Report"));
    calendar->addTask(task);
    ASSERT_TRUE(local->addRecordAndChildren(task));
    ASSERT_TRUE(local->save());
    // The month view is passed as null, so the handler has to work from the data and the task
    // alone.
    EXPECT_TRUE(controller->monthViewWritePasteboardToTask(nullptr, *contactsData({ grace }), task));
    EXPECT_EQ(attendingIds(task), QStringList { grace->uniqueId() });
}

TEST_F(CalendarTabActivities, AnEventOfAReadOnlyCalendarRefusesContacts)
{
    const auto event = storedEvent(QStringLiteral("Board"));
    // The event is stored while the calendar can still be written. The flag is then saved as well,
    // so the library's calendar is read-only and not just this object.
    calendar->setReadOnly(true);
    ASSERT_TRUE(local->updateRecord(calendar));
    ASSERT_TRUE(local->save());
    EXPECT_FALSE(dropOnShownRecord(*contactsData({ ada }), event));
    EXPECT_TRUE(attendingIds(event).isEmpty());
    EXPECT_FALSE(local->hasStagedChanges());
}

TEST_F(CalendarTabActivities, ADoubleClickOpensTheEventsWindowWhichTheEditItemThenEnds)
{
    const auto event = storedEvent(QStringLiteral("Review"));
    controller->view()->show();
    QKMultidayView* grid = controller->weekMultidayView();
    // The event was stored after the controller was set up, so the grid reloads before the event
    // is selected in it.
    grid->reloadData();
    QAction action;
    // The item carries its action as a string, which tells validateMenuItem what to check.
    // Validation also sets the title that the test reads back.
    platform::ValidatedItem::setAction(&action, QStringLiteral("edit:"));
    platform::ValidatedItem item(&action);

    // The window is made active and the grid focused first, so that the refusal below is down to
    // the empty selection.
    QApplication::setActiveWindow(controller->view()->window());
    grid->setFocus();
    EXPECT_FALSE(controller->validateMenuItem(item)) << "nothing selected";
    grid->selectEvents({ event }, { event->startDate() }, false);
    ASSERT_EQ(grid->selectedEvents().size(), 1);
    EXPECT_TRUE(controller->validateMenuItem(item));
    EXPECT_EQ(item.title(), QStringLiteral("Edit Event\u2026"));

    // The last argument is the click count: with 1 the event is only selected, with 2 its window
    // opens.
    controller->multidayViewEventsWereSelected(grid, grid->selectedEvents(), 1);
    EXPECT_FALSE(LWActivityWindowController::openWindowForRecord(event)) << "a single click opens nothing";
    controller->multidayViewEventsWereSelected(grid, grid->selectedEvents(), 2);
    // The grid's other reports of the same click pass first.
    controller->multidayViewTasksWereSelected(grid, {}, 2);
    QApplication::processEvents();
    // A QPointer turns null when its window is deleted, so the later check holds whether the
    // window is hidden or already gone.
    QPointer<LWActivityWindowController> window = LWActivityWindowController::openWindowForRecord(event);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->record()->summary(), QStringLiteral("Review"));
    EXPECT_TRUE(controller->validateMenuItem(item));
    EXPECT_EQ(item.title(), QStringLiteral("Done Editing Event"));

    // Ending editing closes the windows not kept open; an edited one is saved first.
    window->summaryField()->setText(QStringLiteral("Review, moved"));
    // QLineEdit emits textEdited only for typing, not for setText, so the test emits it to make
    // the window count as edited.
    emit window->summaryField()->textEdited(QStringLiteral("Review, moved"));
    // With the window open the same command ends the editing, matching the title "Done Editing
    // Event" checked above.
    controller->edit();
    QApplication::processEvents();
    EXPECT_FALSE(window && window->isVisible());
    const auto stored = qkRecordCast<QKCalendarActivity>(local->recordWithUniqueId(event->uniqueId()));
    EXPECT_EQ(stored->summary(), QStringLiteral("Review, moved"));

    controller->multidayViewEventsWereSelected(grid, grid->selectedEvents(), 2);
    QApplication::processEvents();
    QPointer<LWActivityWindowController> kept = LWActivityWindowController::openWindowForRecord(event);
    ASSERT_TRUE(kept);
    // A window marked like this must outlast the call that closes the others.
    kept->setKeepWindowOpen(true);
    controller->closeAllOccurrableRecordWindows();
    QApplication::processEvents();
    EXPECT_TRUE(kept && kept->isVisible());
    // Closed by hand at the end, so the kept window does not stay open into the next test.
    kept->closeWithoutAsking();
}

TEST_F(CalendarTabActivities, TheTasksItemIsOnlyForTheDayWeekAndMonthViews)
{
    QAction action;
    platform::ValidatedItem::setAction(&action, QStringLiteral("showOrHideTaskView:"));
    platform::ValidatedItem item(&action);
    EXPECT_TRUE(controller->validateMenuItem(item));
    // The expected title follows the current state, so the test passes whether the tasks start out
    // shown or hidden.
    EXPECT_EQ(item.title(),
        controller->isTaskViewHidden() ? QStringLiteral("Show Tasks") : QStringLiteral("Hide Tasks"));
    controller->setViewType(LWCalendarListViewType);
    EXPECT_FALSE(controller->validateMenuItem(item));
}

} // namespace
