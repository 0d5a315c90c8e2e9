// The activity window's block stack on its own: which blocks an activity
// gets, what a library that forbids inviting allows, and how a stored
// alarm's change of kind reaches the trash list.
#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewActivity.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAlarms.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAttendees.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewTask.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderViewCalendarController.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A server library that lets the user write but not invite.
class NoInvitationsLibrary : public QKLibrary {
public:
    using QKLibrary::QKLibrary;
    // Gives the right to write and nothing beyond it, which is what makes the attendees block
    // refuse. No calendar means no rights at all.
    int userAccessLevelForCalendar(const QKRecordRef& calendar) const override
    {
        return calendar ? QKAccessMayWrite : 0;
    }
};

class CalendarBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = std::make_unique<NoInvitationsLibrary>(folder.filePath("Library.qkdb"), "Test", 7);
        platform::Error error;
        // The library has to be connected before the calendar can be added and saved.
        ASSERT_TRUE(library->connectWithError(&error));
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle("Team");
        library->addRecord(calendar);
        ASSERT_TRUE(library->save());
        stack = std::make_unique<LWBlockHolderView>(nullptr, true);
        stack->resize(360, 600);
        controller = new LWBlockHolderViewCalendarController(stack.get());
        // The only calendar on offer, so the first test can expect "Team" in the pop-up.
        controller->setWritableCalendars({ calendar });
    }

    void show(const QKRecordRef& record)
    {
        // The order matters: the controller is handed only the library and picks the blocks to
        // suit the record already set on the stack; the values are loaded once those blocks exist.
        stack->setRecord(record);
        controller->setupBlockViewsWithLibrary(library.get());
        stack->loadRecordIntoViews();
    }

    QList<int> blockIDs() const
    {
        QList<int> ids;
        for (LWBlockView* block : stack->blockViewArray())
            ids.append(block->blockID());
        return ids;
    }

    std::shared_ptr<QKDMCalendarEvent> storedEvent()
    {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setStartDate(QDateTime(QDate(2024, 6, 10), QTime(9, 0), QTimeZone("Europe/Berlin")));
        event->setEndDate(event->startDate().addSecs(3600));
        auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
        // The alarm test expects this same value on the alarm that replaces this one.
        alarm->setTriggerInterval(-300);
        event->addAlarm(alarm);
        calendar->addEvent(event);
        // EXPECT instead of ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(library->addRecordAndChildren(event));
        EXPECT_TRUE(library->save());
        return event;
    }

    // Members are destroyed from the bottom up: the views go before the library they show, and the
    // library before the folder that holds its file.
    QTemporaryDir folder;
    std::unique_ptr<NoInvitationsLibrary> library;
    QKDMCalendarRef calendar;
    std::unique_ptr<LWBlockHolderView> stack;
    LWBlockHolderViewCalendarController* controller = nullptr;
};

TEST_F(CalendarBlocks, AnEventOrATaskGetsItsOwnFirstBlockAndEveryOtherBlockInOrder)
{
    using namespace LWCalendarBlockID;
    // The order counts as well as the contents, as the lists are compared element by element.
    const QList<int> all { Activity, Alarms, Attendees, Recurrence, Attachments, Notes };
    show(std::make_shared<QKDMCalendarEvent>());
    EXPECT_EQ(blockIDs(), all);
    // Both kinds of activity block answer to the same block ID, so the ID list cannot tell an
    // event from a task; this cast can.
    EXPECT_FALSE(qobject_cast<LWBlockContentViewTask*>(controller->activityBlock()));
    ASSERT_TRUE(controller->activityBlock());
    EXPECT_EQ(controller->activityBlock()->calendarPopUp()->currentText(), "Team");

    show(std::make_shared<QKDMCalendarTask>());
    EXPECT_EQ(blockIDs(), all);
    EXPECT_TRUE(qobject_cast<LWBlockContentViewTask*>(controller->activityBlock()));
}

TEST_F(CalendarBlocks, AttendeesAreNotAddedWhereTheLibraryForbidsInviting)
{
    // The event is stored first, so that its calendar belongs to the library that forbids
    // inviting.
    show(storedEvent());
    auto* attendees = qobject_cast<LWBlockContentViewCalendarAttendees*>(
        stack->blockViewsWithBlockID(LWCalendarBlockID::Attendees).first()->contentViewController());
    ASSERT_TRUE(attendees);
    EXPECT_FALSE(attendees->mayAddAttendees());
    EXPECT_TRUE(attendees->addressField()->isReadOnly());
    // The field is read-only, but text can also come in through this call, which has to refuse by
    // itself and leave the list of attendees empty.
    EXPECT_FALSE(attendees->addAttendeesFromText("bob@example.org"));
    EXPECT_TRUE(controller->activityBlock()->attendees().isEmpty());
}

TEST_F(CalendarBlocks, AnotherKindOfAStoredAlarmTrashesItAndAddsANewOne)
{
    const auto event = storedEvent();
    // Noted before the change, to recognize the old alarm in the trash list.
    const QString storedAlarm = event->alarms().first()->uniqueId();
    // The sheet works on a copy. The copied alarm keeps its unique ID, which is how the trash
    // entry can be matched with the stored one.
    show(event->copy());
    auto* alarms = qobject_cast<LWBlockContentViewCalendarAlarms*>(
        stack->blockViewsWithBlockID(LWCalendarBlockID::Alarms).first()->contentViewController());
    ASSERT_TRUE(alarms);
    // Alarm kinds are separate record classes, so a change of kind cannot alter the stored record:
    // it is listed for the trash and a new one takes its row.
    alarms->setKindAtRow(0, LWBlockContentViewCalendarAlarms::Sound);
    LWBlockContentViewActivity* activity = controller->activityBlock();
    ASSERT_EQ(activity->attributesToTrash().size(), 1);
    EXPECT_EQ(activity->attributesToTrash().first()->uniqueId(), storedAlarm);
    ASSERT_EQ(activity->alarms().size(), 1);
    const auto replacement = qkRecordCast<QKCalendarAlarm>(activity->alarms().first());
    EXPECT_EQ(replacement->className(), "QKCalendarAudioAlarm");
    // The trigger carries over; only the class is different.
    EXPECT_EQ(replacement->triggerDuration(), -300);
    // No library yet: the replacement is not added while the activity is being edited.
    EXPECT_FALSE(replacement->library());
    // A new alarm removed again never reaches the trash.
    alarms->addAlarm();
    // Row 0 holds the replacement, so the alarm just added is in row 1. It was never stored, so
    // there is nothing to trash and both counts stay at 1.
    alarms->removeAlarmAtRow(1);
    EXPECT_EQ(activity->attributesToTrash().size(), 1);
    EXPECT_EQ(activity->alarms().size(), 1);
}

TEST_F(CalendarBlocks, EditedTimesKeepTheKindOfTimeTheStartHas)
{
    struct Case {
        const char* name;
        QDateTime start;
    };
    const QList<Case> cases {
        { "a zone", QDateTime(QDate(2024, 6, 10), QTime(9, 0), QTimeZone("America/New_York")) },
        { "floating", QDateTime(QDate(2024, 6, 10), QTime(9, 0)) },
        { "UTC", QDateTime(QDate(2024, 6, 10), QTime(9, 0), Qt::UTC) },
    };
    // The cases share one stack, so each show also has to replace the blocks of the case before.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setStartDate(test.start);
        event->setEndDate(test.start.addSecs(3600));
        show(event);
        // The field is given a bare date and time. The event has to take 14:00 as the clock time
        // in its own kind of time, so the first case starts at 14:00 in New York wherever the test
        // runs.
        controller->activityBlock()->startField()->setDateTime(QDateTime(QDate(2024, 6, 11), QTime(14, 0)));
        // The zone alone is not enough: on a machine set to New York time a floating start reports
        // that same zone and differs only in its time spec.
        EXPECT_EQ(event->startDate().timeSpec(), test.start.timeSpec());
        EXPECT_EQ(event->startDate().timeZone(), test.start.timeZone());
        EXPECT_EQ(event->startDate().time(), QTime(14, 0));
        // The end moves with the start and the length stays: 9:00 to 10:00 becomes 14:00 to 15:00
        // on the next day.
        EXPECT_EQ(event->endDate(), event->startDate().addSecs(3600));
    }
}

} // namespace
