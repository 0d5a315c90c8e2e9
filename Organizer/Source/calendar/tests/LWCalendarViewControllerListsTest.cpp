/*
 * Checks the list side of the calendar tab: its column and sort settings, the tasks table, the
 * event list and drags out of it. The plain tests pass values through a bare controller's setters
 * and getters. The fixture stores a calendar with one task in a library, hands the task to the
 * controller as a table row and sends mouse events to the table's viewport, while a presenter set
 * by the test answers the pop-up. Results are read from the records, from the library opened a
 * second time, and from the syncs and alerts gathered by the base fixture.
 */
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar/tests/ActivityLibraryTest.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/ButtonCell.h"
#include "platform/appkit/ContextMenu.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/ImageResources.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(LWCalendarViewControllerLists, ColumnsAndSortCriteriaDefaultAndReadOlderNames)
{
    LWCalendarViewController controller;
    EXPECT_EQ(controller.calendarListViewColumnIdentifiers().toStringList(),
        (QStringList { "type", "summary", "status", "startDate", "endDateForRecurrence", "completionDate" }));
    // Three names go in and two come out, in the order given: endDate is turned into
    // endDateForRecurrence, nonsense is dropped and location is kept.
    controller.setCalendarListViewColumnIdentifiers(QStringList { "endDate", "nonsense", "location" });
    EXPECT_EQ(controller.calendarListViewColumnIdentifiers().toStringList(),
        (QStringList { "endDateForRecurrence", "location" }));

    const QVariantList defaults = controller.calendarListViewSortColumns().toList();
    // The size is asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(defaults.size(), 2);
    EXPECT_EQ(defaults[0].toMap().value("SortColumnName").toString(), "endDateForRecurrence");
    EXPECT_EQ(defaults[1].toMap().value("SortColumnName").toString(), "summary");
    // The older name is translated inside a sort entry too, while its SortUp value passes through
    // unchanged.
    controller.setCalendarListViewSortColumns(
        QVariantList { QVariantMap { { "SortColumnName", "endDate" }, { "SortUp", false } } });
    const QVariantList restored = controller.calendarListViewSortColumns().toList();
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored[0].toMap().value("SortColumnName").toString(), "endDateForRecurrence");
    EXPECT_FALSE(restored[0].toMap().value("SortUp").toBool());
}

TEST(LWCalendarViewControllerLists, TaskOrdersOutsideTheFourAreIgnored)
{
    LWCalendarViewController controller;
    EXPECT_EQ(controller.taskSortOrder(), 0);
    // A value other than the default 0 is set first, so that a refused order can be told from a
    // reset.
    controller.setTaskSortOrder(2);
    EXPECT_EQ(controller.taskSortOrder(), 2);
    // 4 and -1 lie just past either end of 0 to 3, and both leave the stored 2 alone.
    controller.setTaskSortOrder(4);
    controller.setTaskSortOrder(-1);
    EXPECT_EQ(controller.taskSortOrder(), 2);
}

TEST(LWCalendarViewControllerLists, NothingIsSavedWithoutEdits)
{
    LWCalendarViewController controller;
    controller.save();
    EXPECT_FALSE(controller.contentWasEdited());
    // The handler is called with a null sender, so it must not rely on one to mark the edit.
    controller.textDidChange(nullptr);
    EXPECT_TRUE(controller.contentWasEdited());
    // Outside the day and journal views the edits stay marked.
    controller.setViewType(LWCalendarListViewType);
    controller.save();
    EXPECT_TRUE(controller.contentWasEdited());
    QMimeData data;
    // A null table, empty data and row -1 together must be refused: operation 0 here and false for
    // the drop itself.
    EXPECT_EQ(controller.tableViewValidateDrop(nullptr, data, -1), 0);
    EXPECT_FALSE(controller.tableViewAcceptDrop(nullptr, data, -1));
}

TEST(LWCalendarViewControllerLists, AListReloadAddsAndRemovesColumnsAndReachesOnlyTheOtherTabs)
{
    LWCalendarViewController asking;
    LWCalendarViewController other;
    asking.setViewType(LWCalendarListViewType);
    other.setViewType(LWCalendarListViewType);
    QKGradientTableView* list = other.listTable();
    ASSERT_TRUE(list);
    // Both starting states are asserted, since otherwise the checks after the notification could
    // pass without any column having changed.
    ASSERT_TRUE(list->tableColumnWithIdentifier("status"));
    ASSERT_FALSE(list->tableColumnWithIdentifier("location"));
    // The notification has no sender and carries its column lists in the user info. The checks
    // follow without an event loop pass, so the tabs have to act while it is being posted.
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("LWReloadCalendarListView"),
        nullptr,
        QVariantMap { { "LWAddColumns", QStringList { "location" } },
            { "LWRemoveColumns", QStringList { "status" } } });
    EXPECT_TRUE(list->tableColumnWithIdentifier("location"));
    EXPECT_FALSE(list->tableColumnWithIdentifier("status"));

    // A reload puts new column objects in the table, so comparing the front pointers before and
    // after tells which tab reloaded.
    platform::TableColumn* askingFirst = asking.listTable()->tableColumns().front();
    platform::TableColumn* otherFirst = list->tableColumns().front();
    asking.reloadOtherListViews();
    EXPECT_EQ(asking.listTable()->tableColumns().front(), askingFirst);
    EXPECT_NE(list->tableColumns().front(), otherFirst);
}

namespace {

// A calendar tab over a task of a library of the fixture's own.
class TasksPaneTest : public ActivityLibraryTest {
protected:
    void SetUp() override
    {
        ActivityLibraryTest::SetUp();
        // The image folder belongs to the whole process, so the former one is kept for TearDown.
        previousImages = platform::ImageResources::sharedResources().resourceFolder();
        platform::ImageResources::sharedResources().setResourceFolder(QStringLiteral(DAYMORA_RESOURCES));
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Home"));
        ASSERT_TRUE(library->addRecord(calendar));
        task = std::make_shared<QKDMCalendarTask>();
        task->setSummary(QStringLiteral("Pay rent"));
        // Counted from the real current date, so that the start lies in the future whenever the
        // test runs; the completion date check depends on it.
        task->setStartDate(QDate::currentDate().addDays(7).startOfDay());
        calendar->addTask(task);
        ASSERT_TRUE(library->addRecordAndChildren(task));
        // This save does not count towards syncs: the first status change in a test is expected to
        // bring the number to 1.
        ASSERT_TRUE(library->save());
        // The page gets its size and is shown before any press, because the press point is worked
        // out from column and row positions in the viewport.
        controller.view()->resize(900, 500);
        controller.view()->show();
        controller.reloadTasksTable({ task });
        table = controller.tasksTable();
        ASSERT_EQ(table->numberOfRows(), 1);
    }
    void TearDown() override
    {
        // The presenter left by press() refers to locals of that call, so it is taken away before
        // another test can open a menu.
        platform::setContextMenuPresenter({});
        platform::ImageResources::sharedResources().setResourceFolder(previousImages);
        ActivityLibraryTest::TearDown();
    }

    // Presses the status cell of the first row; the pop-up, if any, chooses the item titled so.
    QStringList pressStatus(const QString& choice)
    {
        // A save reloads the page, which knows only the shared libraries.
        controller.reloadTasksTable({ task });
        return press(table, QStringLiteral("status"), 0, choice);
    }

    // Clicks a cell and returns the titles its pop-up offered, in menu order. An empty list means
    // that no menu came up, and a choice matching no title triggers nothing.
    QStringList press(platform::TableView* table, const QString& identifier, int row, const QString& choice)
    {
        QStringList offered;
        // Stands in for the menu on the screen, so offering and choosing both happen while the
        // mouse events are being sent.
        platform::setContextMenuPresenter([&](QMenu& menu, QWidget*, const QPointF&) {
            for (QAction* item : menu.actions()) {
                offered.append(item->text());
                if (item->text() == choice)
                    item->trigger();
            }
        });
        // The identifier gives the column's visual place; the viewport position below wants the
        // logical index.
        const int column = table->horizontalHeader()->logicalIndex(table->columnWithIdentifier(identifier));
        const QPoint at(table->columnViewportPosition(column) + 6, table->rowViewportPosition(row) + 6);
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            // Qt reports the left button as the cause of both events, but as held down only during
            // the press.
            QMouseEvent event(type, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(table->viewport(), &event);
        }
        return offered;
    }

    QString previousImages;
    // Stores a 45-minute event in the fixture's calendar. It uses EXPECT because gtest's fatal
    // assertions cannot stand in a function that returns a value.
    std::shared_ptr<QKDMCalendarEvent> addEvent(const QString& summary)
    {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(summary);
        event->setStartDate(QDateTime(QDate(2026, 3, 9), QTime(10, 30), QTimeZone("Europe/Berlin")));
        event->setEndDate(QDateTime(QDate(2026, 3, 9), QTime(11, 15), QTimeZone("Europe/Berlin")));
        calendar->addEvent(event);
        EXPECT_TRUE(library->addRecordAndChildren(event));
        EXPECT_TRUE(library->save());
        return event;
    }

    std::shared_ptr<QKDMCalendar> calendar;
    std::shared_ptr<QKDMCalendarTask> task;
    // Members are destroyed in reverse order, so the controller goes before the task and calendar
    // it shows.
    LWCalendarViewController controller;
    platform::TableView* table = nullptr;
};

} // namespace

TEST_F(TasksPaneTest, ChoosingCompletedStoresStatusAndCompletionAndSavesOnce)
{
    EXPECT_FALSE(table->displayForCell(table->columnWithIdentifier("status"), 0).image.isNull());
    const QStringList offered = pressStatus(QStringLiteral("Completed"));
    EXPECT_EQ(
        offered, (QStringList { "Not Completed", "Needs Action", "Underway", "Completed", "Cancelled" }));
    // The status is the title's place in the menu counted from 0: Completed is 3 here, and Needs
    // Action is 1 further down.
    EXPECT_EQ(task->status(), 3);
    // Its start lies after today, so it is done at its start.
    EXPECT_EQ(task->completionDate(), task->startDate());
    // Status and completion date change together but ask for one sync.
    EXPECT_EQ(syncs, 1);
    EXPECT_TRUE(alerts.isEmpty());

    // The task is looked up in a library opened anew, so the check does not rest on the object
    // changed in memory.
    const auto reopened = openLibrary(QStringLiteral("Again"));
    const auto stored = qkRecordCast<QKCalendarActivity>(reopened->recordWithUniqueId(task->uniqueId()));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->status(), 3);
    EXPECT_EQ(stored->completionDate(), task->startDate());

    // The same status again saves nothing.
    EXPECT_EQ(pressStatus(QStringLiteral("Completed")).size(), 5);
    // The five titles show that the menu did open, so the unchanged count comes from the equal
    // status and not from a missed click.
    EXPECT_EQ(syncs, 1);
    // Leaving Completed has to clear the completion date as well, and this real change brings the
    // second sync.
    EXPECT_EQ(pressStatus(QStringLiteral("Needs Action")).size(), 5);
    EXPECT_EQ(task->status(), 1);
    EXPECT_FALSE(task->completionDate().isValid());
    EXPECT_EQ(syncs, 2);
}

TEST_F(TasksPaneTest, AFailedSaveShowsItsErrorAndAsksForNoSync)
{
    // With its library disconnected, the save that follows the status change fails.
    library->disconnect();
    pressStatus(QStringLiteral("Completed"));
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(syncs, 0);
    EXPECT_EQ(task->status(), 3) << "the change stays in memory for another try";
}

TEST_F(TasksPaneTest, ARecurringTaskShowsTheButtonAndItsWarningAndKeepsItsStatus)
{
    task->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=WEEKLY;COUNT=4")));
    ASSERT_TRUE(library->updateRecord(task));
    ASSERT_TRUE(library->save());
    // SetUp filled the table before the task had a rule, so the row is handed over again.
    controller.reloadTasksTable({ task });
    const int column = table->horizontalHeader()->logicalIndex(table->columnWithIdentifier("status"));
    // The cast gives null for a cell of another class, which makes this a check of the cell's
    // type.
    EXPECT_NE(
        dynamic_cast<platform::ButtonCell*>(table->itemDelegateForIndex(table->model()->index(0, column))),
        nullptr);
    EXPECT_EQ(table->displayForCell(table->columnWithIdentifier("status"), 0).image.isNull(), false);

    EXPECT_TRUE(pressStatus(QStringLiteral("Completed")).isEmpty()) << "no menu";
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0], QString::fromUtf8("You cannot modify a recurring task\u2019s status."));
    EXPECT_EQ(task->status(), 0);
    // Nor does a status set from elsewhere go through.
    controller.setObjectValue(table, 3, table->tableColumnWithIdentifier("status"), 0);
    // The value 3 went straight to the cell setter, so the refusal does not depend on the pop-up
    // being withheld.
    EXPECT_EQ(task->status(), 0);
    EXPECT_EQ(syncs, 0);
}

TEST_F(TasksPaneTest, TheListChangesAnEventsStatusInPlace)
{
    const auto event = addEvent(QStringLiteral("Review"));
    // The type is switched before the rows are handed over, because the page would not find this
    // event by itself: it lives in the fixture's own library.
    controller.setViewType(LWCalendarListViewType);
    controller.reloadListViewRows({ event });
    QKGradientTableView* list = controller.listTable();
    ASSERT_EQ(list->numberOfRows(), 1);
    // In the list the pop-up opens from the type column. Confirmed is third of the four titles,
    // hence status 2.
    EXPECT_EQ(press(list, QStringLiteral("type"), 0, QStringLiteral("Confirmed")),
        (QStringList { "Scheduled", "Tentative", "Confirmed", "Cancelled" }));
    EXPECT_EQ(event->status(), 2);
    EXPECT_EQ(syncs, 1);
}

TEST_F(TasksPaneTest, OneSelectedRowIsHighlightedInItsCalendarsColour)
{
    // In fractions this colour is 0.2, 0.4 and 0.6 (51, 102 and 153 of 255), the numbers used in
    // the sums below.
    calendar->setColor(QStringLiteral("#336699"));
    const auto first = addEvent(QStringLiteral("Review"));
    const auto second = addEvent(QStringLiteral("Lunch"));
    controller.setViewType(LWCalendarListViewType);
    controller.reloadListViewRows({ first, second });
    QKGradientTableView* list = controller.listTable();
    list->selectRowIndexes({ 0 });
    EXPECT_TRUE(list->drawsGradientHighlights());
    const QGradientStops stops = list->highlightGradient(QRectF(0, 0, 100, 17), false).stops();
    ASSERT_EQ(stops.size(), 2);
    // 0.15 of the way to white at the top and to black at the bottom.
    EXPECT_EQ(stops[0].second.name(),
        QColor::fromRgbF(0.2f + 0.8f * 0.15f, 0.4f + 0.6f * 0.15f, 0.6f + 0.4f * 0.15f).name());
    // For red that gives 0.2 + 0.8 × 0.15 = 0.32 at the top and 0.2 × 0.85 = 0.17 at the bottom.
    // Comparing names rounds to 8 bits, which hides small float differences.
    EXPECT_EQ(stops[1].second.name(), QColor::fromRgbF(0.2f * 0.85f, 0.4f * 0.85f, 0.6f * 0.85f).name());
    EXPECT_EQ(list->highlightColor().name(), QStringLiteral("#336699"));
    // Both rows belong to the same calendar, yet a second selected row is enough to turn the
    // gradient off.
    list->selectRowIndexes({ 0, 1 });
    EXPECT_FALSE(list->drawsGradientHighlights());
}

TEST_F(TasksPaneTest, ADragOutOfTheListGivesICalendarTextOfTheDraggedEvent)
{
    const auto event = addEvent(QStringLiteral("Review"));
    controller.setViewType(LWCalendarListViewType);
    controller.reloadListViewRows({ event, task });
    QKGradientTableView* list = controller.listTable();
    // The row is found by its summary, so the test does not depend on how the list orders its two
    // records.
    int row = 0;
    while (row < list->numberOfRows()
        && controller.objectValue(list, list->tableColumnWithIdentifier("summary"), row).toString()
            != "Review")
        ++row;
    platform::Pasteboard pasteboard;
    ASSERT_TRUE(controller.tableViewWriteRows(list, { row }, pasteboard));
    // The lists are compared in order: the program's own type has to come before the iCalendar
    // text.
    EXPECT_EQ(pasteboard.types(),
        (QStringList { QKDMCalendarEventAndTaskPboardType, platform::ICalendarPboardType }));
    const QByteArray text = pasteboard.dataForType(platform::ICalendarPboardType);
    // Reading the text back shows that it holds the dragged event alone, although the task was in
    // the list too.
    const QList<QKDMCalendarRef> calendars = qkCalendarsWithVCalString(text, 0);
    ASSERT_EQ(calendars.size(), 1);
    const QKRecordList events = calendars[0]->events();
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(calendars[0]->tasks().isEmpty());
    const auto back = qkRecordCast<QKCalendarActivity>(events[0]);
    EXPECT_EQ(back->summary(), QStringLiteral("Review"));
    // QDateTime compares instants, so the text may name the time in another zone and still match.
    EXPECT_EQ(back->startDate(), event->startDate());
    EXPECT_EQ(back->endDate(), event->endDate());
    EXPECT_FALSE(pasteboard.dataForType(QKDMCalendarEventAndTaskPboardType).isEmpty());

    platform::Pasteboard none;
    // The day view's events table gives nothing to drag: the write is refused and the pasteboard
    // stays without types.
    controller.reloadDayViewEventsTable({ event });
    EXPECT_FALSE(controller.tableViewWriteRows(controller.dayViewEventsTable(), { 0 }, none));
    EXPECT_TRUE(none.types().isEmpty());
}
