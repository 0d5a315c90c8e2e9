/*
 * Drives the alarm window's controller against a real library and checks its rows, its snooze
 * choices and what ends up stored. Alarms go in through addAlarm with a firing date, as if they
 * had just gone off, and then a click, a menu action or a direct call to the table's setter acts
 * on a row. The controller reaches the outside through four callbacks, which the fixture answers
 * from its own fields and records there. Snoozing changes a one-time alarm itself, but for a
 * repeating activity it detaches a copy of the occurrence. Windows close in a later pass of the
 * event loop in some cases, so those tests run the loop before they look.
 */
#include "AgendaFixture.h"

#include "Chimewell/Source/ui/LWCalendarAlarmDisplayWindowController.h"
#include "Chimewell/Source/ui/LWStyledText.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "testing/MouseGestures.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// The callbacks capture this and read the fields when they are called, so a test can set
// occurrence after SetUp. The controller is declared last and is therefore destroyed before the
// fields its callbacks refer to.
class AlarmWindow : public AgendaFixture {
protected:
    void SetUp() override
    {
        // The base comes first, so the library is registered before the controller exists.
        AgendaFixture::SetUp();
        controller = std::make_unique<LWCalendarAlarmDisplayWindowController>(LWCalendarAlarmDisplayServices {
            [this](const QKCalendarAlarm&, const QDateTime&) { return timeText; },
            [this](const QKCalendarAlarm&, const QDateTime&) { return occurrence; },
            [this] { ++syncs; },
            [this](const QUrl& address) {
                // Addresses are recorded instead of opened, and true reports success to the
                // controller.
                opened.append(address);
                return true;
            },
        });
    }

    // The owner must already be in the library. The alarm is attached to it before being added and
    // saved, so nothing is left staged when the test starts.
    std::shared_ptr<QKCalendarDisplayAlarm> alarmOn(const std::shared_ptr<QKCalendarActivity>& owner)
    {
        auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
        // Seconds relative to the activity, so an event at 10:00 has its alarm at 9:45. The tests
        // pass 9:45:01 as the firing date, one second after it.
        alarm->setTriggerInterval(-900);
        owner->addAlarm(alarm);
        EXPECT_TRUE(library->addRecordAndChildren(alarm));
        EXPECT_TRUE(library->save());
        return alarm;
    }

    // A zero offset means the middle of the cell, so the exact top left corner cannot be asked
    // for. Other offsets count from that corner; (0, 10) is on the left edge.
    void clickCell(const QString& column, int row, QPointF offset = {})
    {
        LWCalendarAlarmTableView* table = controller->alarmsTable();
        const QRectF cell = table->frameOfCell(column, row);
        testing_support::click(table, offset.isNull() ? cell.center() : cell.topLeft() + offset);
    }

    QString timeText = QStringLiteral("Today 10:00\u202fAM");
    // Invalid unless a test sets it; the tests of repeating activities do so before they snooze.
    QDateTime occurrence;
    int syncs = 0;
    QList<QUrl> opened;
    std::unique_ptr<LWCalendarAlarmDisplayWindowController> controller;
};

TEST_F(AlarmWindow, FiredAlarmsAreListedNewestLastInRowsThatFitTheirText)
{
    auto first = alarmOn(event("Dentist", at(0, 10), at(0, 11)));
    auto second
        = alarmOn(event(QString("A very long summary that certainly needs more than one line ").repeated(4),
            at(0, 10), at(0, 11)));
    controller->addAlarm(first, at(0, 9, 45).addSecs(1));
    controller->showFloatingWindow();
    // Measured with the short text alone, as the base for the comparison after the long one
    // arrives.
    const double shortRows = controller->alarmsTable()->rowHeight();
    EXPECT_GE(shortRows, 32) << "never less than 32";
    controller->addAlarm(second, at(0, 9, 45).addSecs(1));
    ASSERT_EQ(controller->numberOfRowsInTableView(nullptr), 2);
    EXPECT_EQ(controller->alarmOfRow(1), second);
    // The table has a single row height, so one long text raises the short row as well.
    EXPECT_GT(controller->alarmsTable()->rowHeight(), shortRows) << "every row fits the taller text";
    const LWStyledText text = controller->tableViewObjectValue(nullptr, "alarm", 0).value<LWStyledText>();
    // The time text from the callback is the first line and the summary the second.
    EXPECT_EQ(text.string(), "Today 10:00\u202fAM\nDentist");
    EXPECT_TRUE(text.runs.first().font.bold());
    EXPECT_FALSE(controller->window()->isHidden());

    // A missing alarm and an invalid date are each turned away without touching the two rows.
    controller->addAlarm(nullptr, at(0, 9));
    controller->addAlarm(first, QDateTime());
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 2) << "refused";
}

TEST_F(AlarmWindow, SnoozeChoicesMapToIntervals)
{
    // Choices 1 to 8 are fixed intervals in seconds and 9 gives -1, the mark for the custom sheet.
    // Zero and below give 0, and numbers past the menu, such as 10 and 77, fall back to 60.
    const std::pair<qint64, double> cases[]
        = { { -1, 0 }, { 0, 0 }, { 1, 60 }, { 2, 300 }, { 3, 600 }, { 4, 1800 }, { 5, 3600 }, { 6, 6400 },
              { 7, 86400 }, { 8, 604800 }, { 9, -1 }, { 10, 60 }, { 77, 60 } };
    for (const auto& [choice, interval] : cases)
        EXPECT_EQ(LWCalendarAlarmDisplayWindowController::snoozeIntervalForChoice(choice), interval)
            << choice;
    const QList<QAction*> items = controller->snoozeMenu()->actions();
    ASSERT_EQ(items.size(), 9);
    // Each item carries its choice as data, one more than its index, so the action at index 1 is
    // choice 2.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(items[i]->data().toInt(), i + 1);
}

TEST_F(AlarmWindow, SnoozingAOneTimeAlarmMakesItAbsoluteAndClosesTheLastRow)
{
    auto alarm = alarmOn(event("Dentist", at(0, 10), at(0, 11)));
    controller->addAlarm(alarm, at(0, 9, 45).addSecs(1));
    controller->showFloatingWindow();
    // A click on this cell opens the menu; the action triggered below then applies to the clicked
    // row.
    clickCell("repeat", 0);
    ASSERT_TRUE(controller->snoozeMenu()->isVisible()) << "the pull-down";
    // Index 1 is choice 2, or 300 seconds: from the set clock's 8:00 the alarm moves to 8:05.
    controller->snoozeMenu()->actions().at(1)->trigger();
    EXPECT_EQ(alarm->triggerDate(), platform::Clock::now().addSecs(300));
    // The relative interval has to go, or the alarm would have two competing times.
    EXPECT_FALSE(alarm->triggerInterval().isValid()) << "absolute";
    EXPECT_FALSE(library->hasStagedChanges()) << "saved";
    EXPECT_EQ(syncs, 1);
    // With its only row gone the window closes as well.
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 0);
    EXPECT_FALSE(controller->isWindowVisible());
}

TEST_F(AlarmWindow, SnoozingAWeeklyMeetingSnoozesACopyOfThatWeek)
{
    // The series starts on 24 February, so its third occurrence is on 10 March, the set clock's
    // day.
    auto meeting = event("Weekly", at(-14, 10), at(-14, 11));
    meeting->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=WEEKLY")));
    ASSERT_TRUE(library->updateRecord(meeting));
    auto alarm = alarmOn(meeting);
    // Tells the controller which week fired; the alarm itself belongs to the whole series.
    occurrence = at(0, 10);
    controller->addAlarm(alarm, at(0, 9, 45).addSecs(1));
    // Calls the table's setter with a choice, which skips the menu. Choice 6 is 6400 seconds, so
    // from 8:00 the copy's alarm is due at 9:46:40.
    controller->tableViewSetObjectValue(controller->alarmsTable(), 6, "repeat", 0);

    ASSERT_EQ(meeting->detachedOccurrences().size(), 1);
    const auto copy = meeting->detachedOccurrences().first();
    // A copy that kept the rule would start a second series.
    EXPECT_FALSE(copy->recurrenceRule().isValid());
    EXPECT_EQ(copy->startDate(), at(0, 10));
    // The one hour length is carried over to the new day.
    EXPECT_EQ(copy->endDate(), at(0, 11));
    EXPECT_EQ(copy->originalDate(), at(0, 10)) << "it stands for this week's meeting only";
    const QKRecordList thisWeek = qkEventsOccurringBetween(*library, at(0, 0), at(1, 0));
    // One and not two: the detached copy takes the place of the occurrence the rule would yield.
    ASSERT_EQ(thisWeek.size(), 1);
    EXPECT_EQ(qkRecordCast<QKCalendarActivity>(thisWeek.first())->uniqueId(), copy->uniqueId());
    EXPECT_EQ(qkEventsOccurringBetween(*library, at(-14, 0), at(-13, 0)).size(), 1) << "the first week stays";
    ASSERT_EQ(copy->alarms().size(), 1);
    const auto snoozed = qkRecordCast<QKCalendarAlarm>(copy->alarms().first());
    // The copy has an alarm of its own, so changing its time leaves the one on the series alone.
    EXPECT_NE(snoozed->uniqueId(), alarm->uniqueId());
    EXPECT_EQ(snoozed->triggerDate(), platform::Clock::now().addSecs(6400));
    ASSERT_EQ(meeting->alarms().size(), 1);
    EXPECT_EQ(meeting->alarms().first(), alarm);
    EXPECT_EQ(alarm->triggerInterval().toLongLong(), -900) << "the series keeps its alarm";
    EXPECT_TRUE(meeting->recurrenceRule().isValid());
    EXPECT_FALSE(library->hasStagedChanges());
    EXPECT_EQ(syncs, 1);
}

TEST_F(AlarmWindow, ASnoozedWeeklyTaskIsDueAtThatWeeksDueDate)
{
    // Starts at 9:00 and is due at 17:00, eight hours later.
    auto weekly = task("Timesheet", at(-14, 9), at(-14, 17));
    weekly->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=WEEKLY")));
    ASSERT_TRUE(library->updateRecord(weekly));
    auto alarm = alarmOn(weekly);
    occurrence = at(0, 17); // a task's occurrence date is its due date
    controller->addAlarm(alarm, at(0, 16, 45).addSecs(1));
    controller->tableViewSetObjectValue(controller->alarmsTable(), 1, "repeat", 0);
    ASSERT_EQ(weekly->detachedOccurrences().size(), 1);
    const auto copy = weekly->detachedOccurrences().first();
    EXPECT_EQ(copy->dueDate(), at(0, 17));
    // Only the due date was handed in, so the start is worked back from it by the task's own
    // length: 17:00 less 8 hours is 9:00.
    EXPECT_EQ(copy->startDate(), at(0, 9));
    // Although the occurrence was named by its due date, the copy is tied to the series by the
    // start.
    EXPECT_EQ(copy->originalDate(), at(0, 9)) << "the occurrence's start";
    EXPECT_EQ(copy->calendar(), calendar);
    EXPECT_EQ(qkTasksOccurringBetween(*library, at(0, 0), at(1, 0)).size(), 1) << "it replaces that week's";
}

TEST_F(AlarmWindow, AFailedSaveIsLoggedAndTheRowGoesAndASyncIsAskedForAllTheSame)
{
    auto alarm = alarmOn(event("Dentist", at(0, 10), at(0, 11)));
    controller->addAlarm(alarm, at(0, 9, 45).addSecs(1));
    QStringList logged;
    // The handler is global and refers to the local list, so it is put back before the first
    // ASSERT, which could leave the test early.
    const platform::LogHandler previous = platform::setLogHandler(
        [&logged](platform::LogLevel, const QString& text) { logged.append(text); });
    // Disconnected only after the alarm was stored, so that the snooze's save is the one that
    // fails.
    library->disconnect();
    controller->tableViewSetObjectValue(controller->alarmsTable(), 1, "repeat", 0);
    platform::setLogHandler(previous);
    // Just one message for the whole snooze, not one per record.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith("Warning: Couldn't save new repeating alarm: "))
        << logged.first().toStdString();
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 0);
    EXPECT_EQ(syncs, 1);
}

TEST_F(AlarmWindow, ClosingTheWindowDropsEveryRow)
{
    controller->addAlarm(alarmOn(event("Dentist", at(0, 10), at(0, 11))), at(0, 9, 45).addSecs(1));
    controller->addAlarm(alarmOn(event("Gym", at(0, 10), at(0, 11))), at(0, 9, 45).addSecs(1));
    controller->showFloatingWindow();
    // Closing by hand drops both rows without snoozing them, yet the controller and its window
    // stay usable.
    controller->window()->close();
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 0);
    controller->addAlarm(alarmOn(event("Later", at(0, 12), at(0, 13))), at(0, 11, 45).addSecs(1));
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 1) << "the window stays for the next firing";
}

TEST_F(AlarmWindow, TheCustomSheetNeedsAPositiveAmountAndCountsItsUnit)
{
    auto alarm = alarmOn(event("Dentist", at(0, 10), at(0, 11)));
    auto other = alarmOn(event("Gym", at(0, 10), at(0, 11)));
    controller->addAlarm(alarm, at(0, 9, 45).addSecs(1));
    controller->addAlarm(other, at(0, 9, 45).addSecs(1));
    controller->showFloatingWindow();
    // Choice 9 has no interval, so the sheet opens and the row stays until OK is clicked.
    controller->tableViewSetObjectValue(controller->alarmsTable(), 9, "repeat", 0);
    ASSERT_TRUE(controller->customSnoozePanel()->isVisible());
    EXPECT_EQ(controller->snoozeTimeText()->text(), "0");
    // The field starts at 0, which is no valid delay, so OK is disabled from the start.
    EXPECT_FALSE(controller->snoozeOKButton()->isEnabled());
    controller->snoozeTimeText()->setText("2");
    EXPECT_TRUE(controller->snoozeOKButton()->isEnabled());
    // Unit index 1 counts in hours: 2 times 3600 is 7200 seconds, which gives 10:00.
    controller->snoozeTimeUnit()->setCurrentIndex(1);
    controller->snoozeOKButton()->click();
    EXPECT_EQ(alarm->triggerDate(), platform::Clock::now().addSecs(7200));
    EXPECT_FALSE(controller->customSnoozePanel()->isVisible());
    ASSERT_EQ(controller->numberOfRowsInTableView(nullptr), 1);
    // The snooze hit the row the sheet was opened for, and the other one moved up to row 0.
    EXPECT_EQ(controller->alarmOfRow(0), other);

    controller->tableViewSetObjectValue(controller->alarmsTable(), 9, "repeat", 0);
    controller->snoozeTimeText()->setText("-3");
    EXPECT_FALSE(controller->snoozeOKButton()->isEnabled());
    controller->snoozeCancelClicked();
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 1) << "cancelled";
    // Still the one sync from the first snooze; cancelling asks for none.
    EXPECT_EQ(syncs, 1);
}

TEST_F(AlarmWindow, CloseCountsOnlyClicksInsideItsCellAndTheLastRowClosesTheWindow)
{
    auto alarm = alarmOn(event("Dentist", at(0, 10), at(0, 11)));
    controller->addAlarm(alarm, at(0, 9, 45).addSecs(1));
    controller->showFloatingWindow();
    // The x offset of 0 lies on the cell's border, where a press must not close the row.
    clickCell("close", 0, QPointF(0, 10));
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 1) << "on the cell's edge";
    // Sent, not posted: the close waits for the next pass, and an alarm fires before it.
    LWCalendarAlarmTableView* table = controller->alarmsTable();
    testing_support::sendMouse(table, QEvent::MouseButtonPress, table->frameOfCell("close", 0).center(),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The row goes during the press itself, while the window's closing is put off.
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 0);
    auto later = alarmOn(event("Later", at(0, 12), at(0, 13)));
    controller->addAlarm(later, at(0, 11, 45).addSecs(1));
    // Gives the put-off close its turn; it has to find the new row and leave the window open.
    platform::runUntil(0.2);
    EXPECT_TRUE(controller->isWindowVisible()) << "the new row keeps it open";
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 1);
    clickCell("close", 0);
    EXPECT_TRUE(platform::runUntil([&] { return !controller->isWindowVisible(); }, 10));
    // Dropping a row changes nothing in the library, so no sync is asked for.
    EXPECT_EQ(syncs, 0);
}

TEST_F(AlarmWindow, ShowOpensTheOrganizerAtTheOccurrenceAndKeepsTheRow)
{
    // Needs this-> because the local variable hides the method of the same name.
    auto task = this->task("Report", at(0, 7), at(0, 17));
    auto alarm = alarmOn(task);
    controller->addAlarm(alarm, at(0, 6, 45).addSecs(1));
    controller->showFloatingWindow();
    clickCell("show", 0);
    ASSERT_EQ(opened.size(), 1);
    // The address counts seconds from the start of 2001 in UTC; 10 March 2026, 7:00 gives
    // 794818800. No occurrence is set here, so the date is the task's start and not its due date.
    const double seconds = double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).secsTo(at(0, 7)));
    // Identifiers match in any letter case; the address keeps the host in lower case.
    EXPECT_EQ(opened.first().toString(),
        QStringLiteral("daymora://%1?date=%2").arg(task->uniqueId().toLower()).arg(seconds, 0, 'f', 6));
    // Looking at the task does not settle the alarm, so the row is still there to snooze or close.
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 1);
}

TEST_F(AlarmWindow, AlarmsDeletedElsewhereLeaveTheList)
{
    auto dentist = alarmOn(event("Dentist", at(0, 10), at(0, 11)));
    auto gymEvent = event("Gym", at(0, 10), at(0, 11));
    auto gym = alarmOn(gymEvent);
    controller->addAlarm(dentist, at(0, 9, 45).addSecs(1));
    controller->addAlarm(gym, at(0, 9, 45).addSecs(1));
    controller->showFloatingWindow();
    auto& center = platform::NotificationCenter::defaultCenter();
    // A change made in this process, so even a deleted record leaves its row in place.
    center.postNotification(QKLibraryRecordsDidChangeNotification, library,
        { { QKLibraryDeletedRecordsKey, QVariant::fromValue(QKRecordList { dentist }) } });
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 2) << "only other processes' changes count";
    // From another process the deleted alarm loses its row, while the one merely modified keeps
    // it.
    center.postNotification(QKLibraryRecordsDidChangeExternallyNotification, library,
        { { QKLibraryModifiedRecordsKey, QVariant::fromValue(QKRecordList { gym }) },
            { QKLibraryDeletedRecordsKey, QVariant::fromValue(QKRecordList { dentist }) } });
    ASSERT_EQ(controller->numberOfRowsInTableView(nullptr), 1);
    EXPECT_EQ(controller->alarmOfRow(0), gym);
    clickCell("repeat", 0);
    ASSERT_TRUE(controller->snoozeMenu()->isVisible());
    // Names the event and not the alarm, so the row must also be matched through the alarm's
    // owner.
    center.postNotification(QKLibraryRecordsDidChangeExternallyNotification, library,
        { { QKLibraryDeletedRecordsKey, QVariant::fromValue(QKRecordList { gymEvent }) } });
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 0) << "its event was deleted";
    EXPECT_FALSE(controller->isWindowVisible());
    EXPECT_FALSE(controller->snoozeMenu()->isVisible()) << "no choice for a row that went";
    EXPECT_EQ(syncs, 0);
}

} // namespace
