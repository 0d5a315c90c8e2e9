// Drags and drops of events and tasks: a preview adds nothing; a completed drop adds and saves.
#include "Organizer/Source/calendar/LWActivityDropMaker.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/Pasteboard.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Follows a record from the pasteboard through a preview to a finished drop, in a library kept in
// a temporary folder. Writing a record fills the pasteboard, the preview turns its data into an
// event at the drop time without touching the library, and finalizing adds that event to a
// calendar. Each test replaces the sync requester, which is shared state outside the library, and
// puts the previous one back at its end.
QDateTime dropTime(int day, int hour)
{
    return QDateTime(QDate(2024, 6, day), QTime(hour, 0), QTimeZone("Europe/Berlin"));
}

TEST(ActivityDrops, APreviewAddsNothingAndACompletedDropAddsTheEventOnce)
{
    // Declared before the library so that it is destroyed after it; the folder and the library
    // file in it must outlast the open connection.
    QTemporaryDir folder;
    QKLibrary library(folder.filePath("Library.qkdb"), QStringLiteral("Test"), 7);
    platform::Error error;
    ASSERT_TRUE(library.connectWithError(&error));
    auto calendar = std::make_shared<QKDMCalendar>();
    library.addRecord(calendar);
    ASSERT_TRUE(library.save());
    int syncs = 0;
    // The lambda holds a reference to the local counter, so it must not stay installed once this
    // test is over. The previous requester is kept for that reason.
    const auto previous = LWActivityLibrarySaver::setSyncRequesterForTesting([&](QKLibrary&) { ++syncs; });

    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary("Call the plumber");
    task->setPriority(5);
    platform::Pasteboard pasteboard;
    // This task was never added to the library. Writing it with the flag true is refused; with
    // false it is accepted, and that data feeds the preview.
    EXPECT_FALSE(LWActivityDropMaker::writeRecord(task, true, pasteboard));
    ASSERT_TRUE(LWActivityDropMaker::writeRecord(task, false, pasteboard));
    const std::unique_ptr<QMimeData> data = pasteboard.copyMimeData();

    const QKCalendarDropValidation validation = LWActivityDropMaker::preview(*data, dropTime(12, 14), false);
    ASSERT_TRUE(validation.event);
    EXPECT_TRUE(validation.isNew);
    EXPECT_EQ(validation.operation, platform::DragOperationCopy);
    const auto event = qkRecordCast<QKCalendarActivity>(validation.event);
    EXPECT_EQ(event->summary(), "Call the plumber");
    // The task has no dates of its own, so the event gets one hour from the drop: 14:00 to 15:00.
    EXPECT_EQ(event->endDate(), dropTime(12, 15));
    EXPECT_TRUE(library.calendarEvents().isEmpty());
    EXPECT_FALSE(library.hasStagedChanges());

    // The time given here replaces the one from the preview. The end moves along, so the event
    // keeps its hour: 13 June, 9:00 to 10:00.
    ASSERT_TRUE(LWActivityDropMaker::finalizeNewEvent(event, dropTime(13, 9), calendar, nullptr));
    EXPECT_EQ(library.calendarEvents().size(), 1);
    EXPECT_EQ(event->startDate(), dropTime(13, 9));
    EXPECT_EQ(event->endDate(), dropTime(13, 10));
    EXPECT_EQ(event->calendar(), calendar);
    // Finalizing the same event again is refused, which keeps the sync count at one and the start
    // on 13 June, as checked further down.
    EXPECT_FALSE(LWActivityDropMaker::finalizeNewEvent(event, dropTime(14, 9), calendar, nullptr));
    EXPECT_EQ(syncs, 1);

    // The event dragged last moves: its preview is an unsaved copy at the drop.
    platform::Pasteboard drag;
    ASSERT_TRUE(LWActivityDropMaker::writeRecord(event, true, drag));
    const QKCalendarDropValidation move
        = LWActivityDropMaker::preview(*drag.copyMimeData(), dropTime(20, 0), true);
    ASSERT_TRUE(move.event);
    EXPECT_FALSE(move.isNew);
    EXPECT_EQ(move.operation, platform::DragOperationMove);
    EXPECT_EQ(move.event->uniqueId(), event->uniqueId());
    // The preview shares the unique id with the stored event but is another object, so placing it
    // on 20 June leaves the stored start alone.
    EXPECT_NE(move.event, event);
    EXPECT_EQ(event->startDate(), dropTime(13, 9));
    // Dropped as an all-day event, the one-hour event covers the whole of 20 June and ends at the
    // next midnight.
    EXPECT_EQ(qkRecordCast<QKCalendarActivity>(move.event)->endDate(), dropTime(21, 0));
    EXPECT_FALSE(library.hasStagedChanges());

    QMimeData nothing;
    // Data without a record gives a validation whose event is null, so callers must test the event
    // before using it.
    EXPECT_FALSE(LWActivityDropMaker::preview(nothing, dropTime(12, 14), false).event);
    LWActivityLibrarySaver::setSyncRequesterForTesting(previous);
}

TEST(ActivityDrops, AStoredTaskDroppedBecomesAnEventOfItsOwnCalendar)
{
    QTemporaryDir folder;
    QKLibrary library(folder.filePath("Library.qkdb"), QStringLiteral("Test"), 7);
    ASSERT_TRUE(library.connectWithError(nullptr));
    auto chores = std::make_shared<QKDMCalendar>();
    auto shown = std::make_shared<QKDMCalendar>();
    library.addRecord(chores);
    library.addRecord(shown);
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary("Water the plants");
    // The task joins its calendar before it is saved; the drop later takes the calendar from this
    // link.
    chores->addTask(task);
    library.addRecordAndChildren(task);
    ASSERT_TRUE(library.save());
    const auto previous = LWActivityLibrarySaver::setSyncRequesterForTesting([](QKLibrary&) {});

    platform::Pasteboard pasteboard;
    ASSERT_TRUE(LWActivityDropMaker::writeRecord(task, false, pasteboard));
    // The copied data is a temporary that is freed at the end of this statement, so the event in
    // the validation must not depend on it.
    const QKCalendarDropValidation validation
        = LWActivityDropMaker::preview(*pasteboard.copyMimeData(), dropTime(12, 14), false, shown);
    ASSERT_TRUE(validation.event);
    const auto event = qkRecordCast<QKCalendarActivity>(validation.event);
    // With another calendar selected, the event still joins the task's.
    ASSERT_TRUE(LWActivityDropMaker::finalizeNewEvent(event, dropTime(12, 14), shown, nullptr));
    // The calendar passed to the preview and to the finalizing call gives way to the task's own,
    // and the shown calendar stays empty.
    EXPECT_EQ(event->calendar(), chores);
    EXPECT_TRUE(shown->events().isEmpty());
    LWActivityLibrarySaver::setSyncRequesterForTesting(previous);
}

} // namespace
