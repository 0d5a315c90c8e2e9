// Grid changes of events and tasks on a real library file: undo and redo,
// the recurring-change answers, task completion and dropped events.
#include "Organizer/Source/calendar/LWActivityGridChanger.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWModifyRecurringRecordSheetController.h"
#include "Organizer/Source/calendar/tests/ActivityLibraryTest.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Applies changes to stored events and tasks through one changer and checks the records, the undo
// stack, the reload count and the sync count. A change to a single record is saved at once, while
// a change to an occurrence of a series first opens a sheet on the window and takes effect when
// answerSheet picks a row. The fixture ties the window, the undo manager and the changer together,
// and its base class supplies the library and the counters for syncs and alerts. The last two
// groups of tests call static functions and need none of this.
const QTimeZone gridZone("Europe/Berlin");

QDateTime gridTime(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), gridZone);
}

class GridChanges : public ActivityLibraryTest {
protected:
    void SetUp() override
    {
        ActivityLibraryTest::SetUp();
        calendar = std::make_shared<QKDMCalendar>();
        library->addRecord(calendar);
        window.show();
    }

    // The class name is compared at run time with a plain if, so both branches are compiled for
    // every T: a type used here needs setDueDate as well as setEndDate. The record joins the
    // calendar before it is added to the library and saved.
    template <typename T>
    std::shared_ptr<T> add(const QDateTime& start, const QDateTime& end, const QString& rule = {})
    {
        auto record = std::make_shared<T>();
        record->setSummary("Planning");
        record->setStartDate(start);
        if (record->className() == QLatin1String("QKDMCalendarTask"))
            record->setDueDate(end);
        else
            record->setEndDate(end);
        if (!rule.isEmpty())
            record->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(rule));
        calendar->addChild(record);
        EXPECT_TRUE(library->addRecordAndChildren(record));
        EXPECT_TRUE(library->save());
        return record;
    }

    // Answers the open recurring-change sheet with the row, or cancels it.
    void answerSheet(int row)
    {
        // Finds the sheet through the window it is attached to, so a change that asks must have
        // been made before this is called. A failed ASSERT leaves just this helper, not the
        // calling test.
        auto* sheet
            = qobject_cast<LWModifyRecurringRecordSheetController*>(platform::Sheet::attachedSheet(&window));
        ASSERT_TRUE(sheet);
        // In these tests row 0 changes only this occurrence and row 2 changes all of them; a
        // negative row cancels.
        if (row < 0) {
            sheet->cancelClicked();
        } else {
            sheet->selectRow(row);
            sheet->okClicked();
        }
        // Lets pending events run, so that work the sheet has put off is done before the test goes
        // on to its checks.
        QApplication::processEvents();
    }

    QKDMCalendarRef calendar;
    QWidget window;
    platform::UndoManager undo;
    // The changer is given the addresses of the window and the undo manager, so both are declared
    // before it and outlive it.
    LWActivityGridChanger changer { &window, &undo };
    int reloads = 0;
    // Counts how often the grid is told to show its records afresh, which also happens when a
    // change is refused or cancelled.
    std::function<void()> reload = [this] { ++reloads; };
};

TEST_F(GridChanges, AMovedEventIsSavedAndUndoneAndRedoneAsADateChange)
{
    const auto event = add<QKDMCalendarEvent>(gridTime(5, 6, 9), gridTime(5, 6, 10));
    // The first field, the occurrence's start before the change, stays empty because this event
    // does not repeat. No sheet opens, and the call returns true once the change is made.
    ASSERT_TRUE(changer.modifyEvent(
        event, { {}, gridTime(5, 7, 14), gridTime(5, 7, 16), QString("Moved"), {} }, reload));
    EXPECT_EQ(event->startDate(), gridTime(5, 7, 14));
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(undo.undoActionName(), "Date Change");
    ASSERT_TRUE(undo.undo());
    // One undo step takes back the start, the end and the summary together, although its name
    // mentions the date alone.
    EXPECT_EQ(event->startDate(), gridTime(5, 6, 9));
    EXPECT_EQ(event->endDate(), gridTime(5, 6, 10));
    EXPECT_EQ(event->summary(), "Planning");
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(event->endDate(), gridTime(5, 7, 16));
    EXPECT_EQ(event->summary(), "Moved");
    // The change, its undo and its redo each ask for one sync.
    EXPECT_EQ(syncs, 3);
}

TEST_F(GridChanges, ATaskMarkedDoneIsDatedByTheTabsDayOnlyWithoutACompletionDate)
{
    const auto task = add<QKDMCalendarTask>(gridTime(5, 6, 0), gridTime(5, 6, 0));
    const QDateTime tabDay = gridTime(5, 9, 15, 30);
    // Status 3 on a task without a completion date takes the day of the tab and drops its time: 9
    // May 15:30 becomes 9 May 0:00.
    ASSERT_TRUE(changer.modifyTask(task, { {}, {}, {}, {}, 3 }, tabDay, reload));
    EXPECT_EQ(task->completionDate(), gridTime(5, 9, 0));
    EXPECT_EQ(undo.undoActionName(), "Task Change");
    // The task already has a completion date, so the later tab day of 20 May is ignored.
    ASSERT_TRUE(changer.modifyTask(task, { {}, {}, {}, {}, 4 }, gridTime(5, 20, 8), reload));
    EXPECT_EQ(task->completionDate(), gridTime(5, 9, 0));
    // Status 1 clears the completion date, so a later completion would be dated anew.
    ASSERT_TRUE(changer.modifyTask(task, { {}, {}, {}, {}, 1 }, tabDay, reload));
    EXPECT_FALSE(task->completionDate().isValid());
    // Closing the undo group by hand must leave the last status as it is.
    undo.closeAutomaticGroup();
    EXPECT_EQ(task->status(), 1);
}

TEST_F(GridChanges, ASummaryChangeOfTheThirdOccurrenceForAllKeepsTheFirstStart)
{
    // The series crosses the change to summer time on 31 March. The end, 8:00 UTC on 10 April, is
    // 10:00 in Berlin by then, exactly the start of that day's occurrence.
    const auto series = add<QKDMCalendarEvent>(
        gridTime(3, 25, 10), gridTime(3, 25, 11), "FREQ=DAILY;UNTIL=20240410T080000Z");
    const auto third = qkRecordCast<QKCalendarActivity>(
        series->occurrencesBetween(gridTime(3, 27, 0), gridTime(3, 28, 0)).first());
    // The result is false because nothing has been changed yet; the sheet is open and the answer
    // decides.
    EXPECT_FALSE(changer.modifyEvent(third, { gridTime(3, 27, 10), {}, {}, QString("Retro"), {} }, reload));
    EXPECT_TRUE(changer.isAskingAboutRecurrence());
    answerSheet(2);
    EXPECT_EQ(series->summary(), "Retro");
    // The change came from the occurrence of 27 March, but it holds no new times. Taking over that
    // occurrence's start would have lost the first two days of the series.
    EXPECT_EQ(series->startDate(), gridTime(3, 25, 10));
    EXPECT_EQ(series->endDate(), gridTime(3, 25, 11));
    EXPECT_EQ(syncs, 1);
}

TEST_F(GridChanges, MovingAnOccurrenceForAllOccurrencesShiftsTheSeriesByAsMuch)
{
    const auto series = add<QKDMCalendarEvent>(gridTime(6, 3, 10), gridTime(6, 3, 11), "FREQ=DAILY;COUNT=5");
    const auto third = qkRecordCast<QKCalendarActivity>(
        series->occurrencesBetween(gridTime(6, 5, 0), gridTime(6, 6, 0)).first());
    // The occurrence goes from 10:00-11:00 to 12:00-14:00, so its start moves by two hours and its
    // end by three.
    changer.modifyEvent(
        third, { gridTime(6, 5, 10), gridTime(6, 5, 12), gridTime(6, 5, 14), {}, {} }, reload);
    answerSheet(2);
    // The same shifts are applied to the first day and not the date of the occurrence: 3 June
    // becomes 12:00 to 14:00, and the series still begins on 3 June.
    EXPECT_EQ(series->startDate(), gridTime(6, 3, 12));
    EXPECT_EQ(series->endDate(), gridTime(6, 3, 14));
}

TEST_F(GridChanges, OnlyThisOccurrenceSpinsOffAndReloadsACancelChangesNothing)
{
    const auto series = add<QKDMCalendarEvent>(gridTime(6, 3, 10), gridTime(6, 3, 11), "FREQ=DAILY;COUNT=5");
    // Takes the first hit without a check, so the day must have an occurrence left in the series.
    auto occurrenceOn = [&](int day) {
        return qkRecordCast<QKCalendarActivity>(
            series->occurrencesBetween(gridTime(6, day, 0), gridTime(6, day + 1, 0)).first());
    };
    changer.modifyEvent(
        occurrenceOn(4), { gridTime(6, 4, 10), gridTime(6, 4, 15), gridTime(6, 4, 16), {}, {} }, reload);
    // A second change while the question is open is refused and shown as it was.
    EXPECT_FALSE(
        changer.modifyEvent(occurrenceOn(5), { gridTime(6, 5, 10), gridTime(6, 5, 8), {}, {}, {} }, reload));
    // This reload comes from the refused second change; the first one is still waiting for its
    // answer.
    EXPECT_EQ(reloads, 1);
    answerSheet(0);
    // The answer reloads once more, since the occurrence of 4 June is now a detached record at
    // 15:00 in place of a calculated one.
    EXPECT_EQ(reloads, 2);
    ASSERT_EQ(series->detachedOccurrences().size(), 1);
    EXPECT_EQ(series->detachedOccurrences().first()->startDate(), gridTime(6, 4, 15));
    EXPECT_EQ(undo.undoActionName(), "Date Change");

    changer.modifyEvent(occurrenceOn(5), { gridTime(6, 5, 10), gridTime(6, 5, 8), {}, {}, {} }, reload);
    answerSheet(-1);
    // Cancelling reloads as well, so the grid drops the time it was showing. The one detached
    // occurrence is still that of 4 June.
    EXPECT_EQ(reloads, 3);
    EXPECT_EQ(series->detachedOccurrences().size(), 1);
    EXPECT_EQ(series->startDate(), gridTime(6, 3, 10));
}

TEST_F(GridChanges, AFailedSaveShowsTheErrorAndAsksForNoSync)
{
    const auto event = add<QKDMCalendarEvent>(gridTime(5, 6, 9), gridTime(5, 6, 10));
    // The event was saved while the library was connected; from here on a save fails. The failure
    // must give one alert and no sync request.
    library->disconnect();
    EXPECT_FALSE(changer.modifyEvent(event, { {}, gridTime(5, 7, 14), gridTime(5, 7, 15), {}, {} }, reload));
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(syncs, 0);
}

// One drop: the event as it was, where it lands and whether that place is all-day. The start is
// expected to equal the drop, so just the end has a field of its own; the name tells the cases
// apart in a failure message.
struct DropCase {
    const char* name;
    bool wasAllDay;
    QDateTime start;
    QDateTime end;
    QDateTime drop;
    bool allDay;
    QDateTime expectedEnd;
};

class DroppedEvents : public ::testing::TestWithParam<DropCase> { };

TEST_P(DroppedEvents, KeepOrChangeTheirLength)
{
    const DropCase& c = GetParam();
    QKDMCalendarEvent event;
    event.setAllDay(c.wasAllDay);
    event.setStartDate(c.start);
    event.setEndDate(c.end);
    // Changes the event in place, which is why a plain local event without a library is enough.
    LWActivityGridChanger::placeDroppedEvent(event, c.drop, c.allDay);
    EXPECT_EQ(event.isAllDay(), c.allDay) << c.name;
    EXPECT_EQ(event.startDate(), c.drop) << c.name;
    EXPECT_EQ(event.endDate(), c.expectedEnd) << c.name;
}

// Changing kind resets the length: three hours become one whole day, and three days become one
// hour. Keeping the kind keeps the length, two and a half hours in the third case. All-day lengths
// count in days, not hours: 30 March to 1 April lasts 47 hours because of summer time, and adding
// 48 hours would end at 1:00.
INSTANTIATE_TEST_SUITE_P(Drops, DroppedEvents,
    ::testing::Values(DropCase { "timed to all day", false, gridTime(3, 20, 9), gridTime(3, 20, 12),
                          gridTime(3, 31, 0), true, gridTime(4, 1, 0) },
        DropCase { "all day to timed", true, gridTime(3, 20, 0), gridTime(3, 23, 0), gridTime(3, 31, 9),
            false, gridTime(3, 31, 10) },
        DropCase { "timed keeps its length", false, gridTime(3, 20, 9), gridTime(3, 20, 11, 30),
            gridTime(3, 22, 8), false, gridTime(3, 22, 10, 30) },
        DropCase { "all day keeps its days over summer time", true, gridTime(3, 20, 0), gridTime(3, 22, 0),
            gridTime(3, 30, 0), true, gridTime(4, 1, 0) }));

// No name gives the plain title, two names are joined by "and", and with three the first stands
// for the rest. The order of the list therefore decides who is named.
TEST(MeetingSummaries, NameTheContactsInPasteboardOrder)
{
    EXPECT_EQ(LWActivityGridChanger::meetingSummary({}), "New Event");
    EXPECT_EQ(LWActivityGridChanger::meetingSummary({ "Ada Lovelace" }), "Meeting with Ada Lovelace");
    EXPECT_EQ(LWActivityGridChanger::meetingSummary({ "Ada", "Bob" }), "Meeting with Ada and Bob");
    EXPECT_EQ(LWActivityGridChanger::meetingSummary({ "Ada", "Bob", "Cy" }), "Meeting with Ada et al.");
}

} // namespace
