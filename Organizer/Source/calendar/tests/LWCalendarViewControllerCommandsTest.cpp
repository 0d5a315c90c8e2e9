// The calendar tab's calendar commands, sidebar drops and status column, run
// on a real tab over the local library of the private home.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarPublishSubscribeUpdater.h"
#include "Organizer/Source/shell/controls/LWBackgroundlessButtonCell.h"
#include "frameworks/QKAppKit/QKGradientOutlineView.h"
#include "frameworks/QKAppKit/QKProgressIndicatorCell.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "frameworks/QKDataModelGUI/LWCalendarInspectorWindowController.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/DragSession.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/Sheet.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QWidget>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Runs each test against the shared manager's local library, which outlives the single test. Tests
// therefore record the calendars they make, and TearDown takes them out again along with the alert
// responder.
class CalendarCommandsTab : public ::testing::Test {
protected:
    // One bus for the whole suite, up before the first test and kept until the process ends.
    static void SetUpTestSuite() { static platform::PrivateSessionBus bus; }
    void SetUp() override
    {
        local = QKLibraryManager::sharedManager().localLibrary();
        // An earlier test may have left the library connected, as it is shared, so it is connected
        // only when needed.
        ASSERT_TRUE(local->isConnected() || local->connectWithError(nullptr));
        // Alerts are answered in code, so no test waits for a click. The default is the second
        // button, which cancels a delete; tests that need another answer install their own
        // responder.
        _previousResponder = platform::Alert::setResponderForTesting(
            [](platform::Alert&) { return qint64(platform::AlertSecondButtonReturn); });
    }
    void TearDown() override
    {
        // Put back first, because a test's responder may capture locals of the test body that no
        // longer exist, and removing records below could otherwise reach it.
        platform::Alert::setResponderForTesting(_previousResponder);
        for (const auto& calendar : made)
            if (local->recordWithUniqueId(calendar->uniqueId()))
                local->removeRecord(calendar);
        local->save();
    }

    // Adds the calendar without saving; the caller saves once its records are complete. The entry
    // in made is what lets TearDown remove it.
    QKDMCalendarRef calendar(const QString& title)
    {
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(title);
        EXPECT_TRUE(local->addRecord(calendar));
        made.append(calendar);
        return calendar;
    }

    // Searches depth first and returns a pointer into the controller's own tree. Look the row up
    // again after anything that may rebuild the sidebar.
    static const LWCalendarTableItem* findItem(
        const QList<std::shared_ptr<LWCalendarTableItem>>& items, const QString& uniqueId)
    {
        for (const auto& item : items) {
            // Some rows carry no record; they are passed over, but their children are still
            // searched.
            if (item->record && item->record->uniqueId() == uniqueId)
                return item.get();
            if (const LWCalendarTableItem* found = findItem(item->children, uniqueId))
                return found;
        }
        return nullptr;
    }

    // Compares the roots only, and only by address, so it can also be asked about a library that
    // was already removed.
    static const LWCalendarTableItem* libraryItem(LWCalendarViewController& controller, QKLibrary* library)
    {
        for (const auto& root : controller.calendarTableRoots())
            if (root->library == library)
                return root.get();
        return nullptr;
    }

    // Lists a parent before its children and siblings in sidebar order, so comparing two indexes
    // tells which row stands higher.
    static QStringList sidebarTitles(const LWCalendarViewController& controller)
    {
        QStringList titles;
        // A std::function because the walk calls itself by name, which a plain auto lambda cannot
        // do.
        std::function<void(const QList<std::shared_ptr<LWCalendarTableItem>>&)> walk
            = [&](const auto& items) {
                  for (const auto& item : items) {
                      titles.append(item->title);
                      walk(item->children);
                  }
              };
        walk(controller.calendarTableRoots());
        return titles;
    }

    // Owned by the library manager.
    QKLibrary* local = nullptr;
    QList<QKDMCalendarRef> made;
    platform::Alert::Responder _previousResponder;
};

TEST_F(CalendarCommandsTab, theAddSegmentMakesACalendarInTheLocalLibraryThatARenameRetitles)
{
    LWCalendarViewController controller;
    QWidget* view = controller.view();
    view->show();
    ASSERT_EQ(controller.selectedItem(), nullptr);
    // Nothing selected: no library that could hold groups, so no question.
    int questions = 0;
    // Replaces the default responder: a question about where to add the calendar would be counted,
    // and answered with the first button.
    platform::Alert::setResponderForTesting([&questions](platform::Alert&) {
        ++questions;
        return qint64(platform::AlertFirstButtonReturn);
    });
    controller.calendarSegmentClicked(0);
    EXPECT_EQ(questions, 0);
    // The sheet does not block, so the test finds it attached to the window and fills it in. The
    // cast gives null for any other kind of sheet.
    auto* sheet
        = qobject_cast<LWCalendarInspectorWindowController*>(platform::Sheet::attachedSheet(view->window()));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->library(), local);
    sheet->titleField()->setText(QStringLiteral("Projects"));
    ASSERT_TRUE(sheet->okClicked());
    // The test ends the sheet itself with the OK response after okClicked accepted the title; the
    // pass of the event loop below lets the tab finish its part.
    platform::Sheet::endSheet(sheet, platform::ModalResponseOK);
    QCoreApplication::processEvents();
    const QKDMCalendarRef added = sheet->calendar();
    ASSERT_TRUE(added);
    // This calendar came from the sheet and not from the fixture's helper, so it has to be
    // recorded by hand for TearDown.
    made.append(added);
    ASSERT_NE(local->recordWithUniqueId(added->uniqueId()), nullptr) << "saved into the local library";
    EXPECT_TRUE(sidebarTitles(controller).contains(QStringLiteral("Projects")));

    // Renaming acts on the selection, so the new row is selected first.
    controller.selectCalendarTableItemWithUniqueID(added->uniqueId());
    ASSERT_EQ(controller.selectedCalendar(), added);
    QCoreApplication::processEvents();
    controller.renameCalendar();
    QKGradientOutlineView* outline = controller.calendarsTable();
    ASSERT_TRUE(outline->isEditing());
    // While a title is being edited, its line edit is a child of the outline.
    auto* editor = outline->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Plans"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
    // The edit commits on the next pass and the title is stored on the one after.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(added->title(), QStringLiteral("Plans"));
    EXPECT_TRUE(sidebarTitles(controller).contains(QStringLiteral("Plans")));
    // The row was retitled: the new name is listed and the old one is gone, not both.
    EXPECT_FALSE(sidebarTitles(controller).contains(QStringLiteral("Projects")));
}

TEST_F(CalendarCommandsTab, aDeleteRemovesWhatTheQuestionNamedAndCancelKeepsIt)
{
    const auto doomed = calendar(QStringLiteral("Doomed"));
    const auto kept = calendar(QStringLiteral("Kept"));
    // Both calendars are stored before the tab opens, so the lookups below tell a deletion from a
    // calendar that was never saved.
    ASSERT_TRUE(local->save());
    LWCalendarViewController controller;
    controller.view()->show();

    controller.selectCalendarTableItemWithUniqueID(doomed->uniqueId());
    QString asked;
    // Keeps the text of the question and answers with the second button, which cancels.
    platform::Alert::setResponderForTesting([&asked](platform::Alert& alert) {
        asked = alert.messageText();
        return qint64(platform::AlertSecondButtonReturn);
    });
    controller.deleteCalendar();
    EXPECT_TRUE(asked.contains(QStringLiteral("Doomed")));
    EXPECT_NE(local->recordWithUniqueId(doomed->uniqueId()), nullptr) << "cancelled";

    // The selection moves while the question is open: the named calendar goes.
    platform::Alert::setResponderForTesting([&controller, &kept](platform::Alert&) {
        // Runs inside deleteCalendar, while it waits for the answer. If the selection were read
        // again afterwards, Kept would be deleted in place of Doomed.
        controller.selectCalendarTableItemWithUniqueID(kept->uniqueId());
        return qint64(platform::AlertFirstButtonReturn);
    });
    controller.deleteCalendar();
    QCoreApplication::processEvents();
    EXPECT_EQ(local->recordWithUniqueId(doomed->uniqueId()), nullptr);
    EXPECT_NE(local->recordWithUniqueId(kept->uniqueId()), nullptr);
    EXPECT_FALSE(sidebarTitles(controller).contains(QStringLiteral("Doomed")));
    EXPECT_TRUE(sidebarTitles(controller).contains(QStringLiteral("Kept")));
    EXPECT_EQ(platform::Sheet::attachedSheet(controller.view()->window()), nullptr)
        << "the progress sheet ended";

    // With the library row selected nothing is asked.
    const LWCalendarTableItem* root = libraryItem(controller, local);
    ASSERT_NE(root, nullptr);
    // A library row is selected by its library's persistent id, where a calendar row takes the
    // record's unique id.
    controller.selectCalendarTableItemWithUniqueID(local->persistentLibraryID());
    ASSERT_EQ(controller.selectedItem(), root);
    // Emptied because the first question left its text here; the check below would otherwise fail
    // without a new question.
    asked.clear();
    platform::Alert::setResponderForTesting([&asked](platform::Alert& alert) {
        asked = alert.messageText();
        // The first button confirms, so a question asked by mistake would also go through with the
        // deletion.
        return qint64(platform::AlertFirstButtonReturn);
    });
    controller.deleteCalendar();
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(CalendarCommandsTab, anEventDroppedOnAnotherCalendarMovesWithItsIdAndAlarmsAndSelectsIt)
{
    const auto from = calendar(QStringLiteral("From"));
    const auto to = calendar(QStringLiteral("To"));
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary(QStringLiteral("Dentist"));
    event->setStartDate(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    event->setEndDate(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    event->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
    // The event belongs to From before it is stored, so the drop has a calendar to take it from.
    from->addEvent(event);
    ASSERT_TRUE(local->addRecordAndChildren(event));
    ASSERT_TRUE(local->save());

    LWCalendarViewController controller;
    controller.view()->show();
    QKGradientOutlineView* outline = controller.calendarsTable();
    const LWCalendarTableItem* target = findItem(controller.calendarTableRoots(), to->uniqueId());
    ASSERT_NE(target, nullptr);
    // Carries the same bytes under the same type as a drag of events, so the drop can find the
    // original record.
    QMimeData data;
    data.setData(platform::mimeTypeForPasteboardType(QKDMCalendarEventPboardType),
        qkPasteboardDataWithRecords({ event }));

    // A child index of 0 means a place between rows, and -1 means the row itself. Events are taken
    // only on a row, so index 0 gives no operation.
    EXPECT_EQ(controller.outlineViewValidateDrop(outline, data, target, 0), platform::DragOperationNone)
        << "between rows";
    EXPECT_EQ(controller.outlineViewValidateDrop(outline, data, target, -1), platform::DragOperationLink);
    ASSERT_TRUE(controller.outlineViewAcceptDrop(outline, data, target, -1));
    QCoreApplication::processEvents();

    // Looked up by the old id: the record itself moved, rather than a copy with a new id being
    // made.
    const auto moved = qkRecordCast<QKDMCalendarEvent>(local->recordWithUniqueId(event->uniqueId()));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->calendar()->uniqueId(), to->uniqueId());
    EXPECT_EQ(moved->alarms().size(), 1);
    // Read back from the library, to see that the event left its old calendar and is not listed in
    // both.
    EXPECT_TRUE(qkRecordCast<QKDMCalendar>(local->recordWithUniqueId(from->uniqueId()))->events().isEmpty());
    // Nothing was selected by the test, so the selection comes from the drop.
    ASSERT_NE(controller.selectedCalendar(), nullptr);
    EXPECT_EQ(controller.selectedCalendar()->uniqueId(), to->uniqueId());
}

// The sidebar as the pointer reaches it: drop events sent to its viewport.
TEST_F(CalendarCommandsTab, theSidebarTakesAnEventOnACalendarRowAndACalendarBetweenRows)
{
    const auto from = calendar(QStringLiteral("From"));
    const auto to = calendar(QStringLiteral("To"));
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary(QStringLiteral("Dentist"));
    event->setStartDate(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    event->setEndDate(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    from->addEvent(event);
    ASSERT_TRUE(local->addRecordAndChildren(event));
    ASSERT_TRUE(local->save());

    LWCalendarViewController controller;
    controller.view()->show();
    QKGradientOutlineView* outline = controller.calendarsTable();
    // Finds the row anew on each call, so the frame is right even after a drop has rearranged the
    // sidebar.
    const auto rowFrame = [&](const QString& uniqueId) {
        return outline->rectOfRow(outline->rowForItem(findItem(controller.calendarTableRoots(), uniqueId)));
    };
    // Sends the drag enter before the drop, the order Qt uses for a real drag, and reports whether
    // the drop was taken. A QDropEvent starts out ignored, so true means a handler accepted it.
    const auto drop = [&](const QPoint& at, const QMimeData& data) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(outline->viewport(), &enter);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(outline->viewport(), &dropped);
        return dropped.isAccepted();
    };

    QMimeData events;
    events.setData(platform::mimeTypeForPasteboardType(QKDMCalendarEventPboardType),
        qkPasteboardDataWithRecords({ event }));
    const QRect toRow = rowFrame(to->uniqueId());
    // An empty frame would mean that the row is not laid out, and the drop would then hit some
    // other place.
    ASSERT_FALSE(toRow.isEmpty());
    ASSERT_TRUE(drop(toRow.center(), events));
    QCoreApplication::processEvents();
    const auto moved = qkRecordCast<QKDMCalendarEvent>(local->recordWithUniqueId(event->uniqueId()));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->calendar()->uniqueId(), to->uniqueId());

    const QStringList before = sidebarTitles(controller);
    // To has to start below From, or the order checked at the end would prove nothing.
    ASSERT_GT(before.indexOf(QStringLiteral("To")), before.indexOf(QStringLiteral("From")));
    platform::Pasteboard dragged;
    // The controller writes the dragged row itself, so the later drop reads the format the sidebar
    // really produces.
    ASSERT_TRUE(controller.outlineViewWriteItemsToPasteboard(
        outline, { findItem(controller.calendarTableRoots(), to->uniqueId()) }, dragged));
    const std::unique_ptr<QMimeData> calendars = dragged.copyMimeData();
    // The middle of a row means onto that calendar, which takes events but no calendars.
    EXPECT_FALSE(drop(rowFrame(from->uniqueId()).center(), *calendars))
        << "a calendar is not dropped into one";
    // One pixel below the row's top edge counts as the gap above it, so To is inserted before
    // From.
    ASSERT_TRUE(drop(rowFrame(from->uniqueId()).topLeft() + QPoint(20, 1), *calendars));
    const QStringList titles = sidebarTitles(controller);
    EXPECT_LT(titles.indexOf(QStringLiteral("To")), titles.indexOf(QStringLiteral("From")));
}

TEST_F(CalendarCommandsTab, theMonthGridMovesAndRenamesOnlyEventsOfWritableCalendars)
{
    const auto locked = calendar(QStringLiteral("Locked"));
    locked->setReadOnly(true);
    const auto open = calendar(QStringLiteral("Open"));
    QKRecordList events;
    // The two events differ only in their calendar and title. The loop's order puts the locked
    // calendar's event at index 0 and the open one's at index 1.
    for (const auto& owner : { locked, open }) {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(owner->title());
        event->setStartDate(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        event->setEndDate(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
        owner->addEvent(event);
        ASSERT_TRUE(local->addRecordAndChildren(event));
        events.append(event);
    }
    ASSERT_TRUE(local->save());
    LWCalendarViewController controller;
    EXPECT_FALSE(controller.monthViewShouldAllowDragOfEvent(controller.monthView(), events[0]));
    EXPECT_TRUE(controller.monthViewShouldAllowDragOfEvent(controller.monthView(), events[1]));
    // This event may be dragged as an event, so the refusal here rests on its kind and not on its
    // calendar.
    EXPECT_FALSE(controller.monthViewShouldAllowDragOfTask(controller.monthView(), events[1]))
        << "not a task";
}

TEST_F(CalendarCommandsTab, importedCalendarsGoToTheImportWindowAndNoneOpenNothing)
{
    QStringList asked;
    platform::Alert::setResponderForTesting([&asked](platform::Alert& alert) {
        asked.append(alert.messageText());
        return qint64(platform::AlertFirstButtonReturn);
    });
    LWCalendarViewController controller;
    // Builds the view without showing it, which is enough for an import.
    controller.view();
    // An empty list ends without a question or a message.
    controller.importCalendars({});
    EXPECT_TRUE(asked.isEmpty());
    // A calendar read without activities is refused by the import window with its message.
    controller.importCalendars({ std::make_shared<QKDMCalendar>() });
    // Stops here unless exactly one message came, since first() must not be called on an empty
    // list.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("does not contain any events or tasks")));
}

TEST_F(CalendarCommandsTab, refreshingASubscribedCalendarDownloadsItWithItsRowSpinning)
{
    const auto subscribed = calendar(QStringLiteral("Holidays"));
    subscribed->setPublishSubscribeStatus(QKDMCalendar::Subscribed);
    // Nothing listens there: the download fails at once. No interval: only a refresh downloads.
    subscribed->setPublishSubscribeURL(QStringLiteral("http://127.0.0.1:9/holidays.ics"));
    // With an interval of 0 no timed update can start, so any download seen below comes from the
    // refresh.
    subscribed->setPublishSubscribeRefreshInterval(0);
    ASSERT_TRUE(local->save());
    LWCalendarViewController controller;
    controller.view()->show();
    QCoreApplication::processEvents();
    LWCalendarPublishSubscribeUpdater& updater = LWCalendarPublishSubscribeUpdater::sharedUpdater();
    // The updater is shared by the whole process. This shows that opening the tab started no
    // download for this calendar.
    ASSERT_FALSE(updater.isUpdatingCalendar(subscribed->uniqueId()));

    controller.selectCalendarTableItemWithUniqueID(subscribed->uniqueId());
    controller.refreshSelectedItem();
    // The calendar counts as updating as soon as the call returns, before the event loop has run.
    EXPECT_TRUE(updater.isUpdatingCalendar(subscribed->uniqueId()));
    QKGradientOutlineView* outline = controller.calendarsTable();
    platform::TableColumn* status = outline->tableColumnWithIdentifier(QStringLiteral("status"));
    const LWCalendarTableItem* row = findItem(controller.calendarTableRoots(), subscribed->uniqueId());
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(outline->isTableColumnHidden(status));
    // The kind of cell shows the state: a progress cell while the download runs, and none once it
    // is over.
    EXPECT_NE(dynamic_cast<QKProgressIndicatorCell*>(controller.dataCellForTableColumn(outline, status, row)),
        nullptr);

    // Ten seconds at most, so a download that does not end fails the test instead of hanging it.
    const QDeadlineTimer deadline(10000);
    // The download finishes through the event loop, so the wait has to keep running it; each call
    // handles events for up to 20 milliseconds.
    while (updater.isUpdatingCalendar(subscribed->uniqueId()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The loop also ends when the time runs out, and this check tells the two endings apart.
    ASSERT_FALSE(updater.isUpdatingCalendar(subscribed->uniqueId()));
    QCoreApplication::processEvents();
    // Looked up again because the end of the download may have rebuilt the rows, which would leave
    // the old pointer dangling.
    row = findItem(controller.calendarTableRoots(), subscribed->uniqueId());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(controller.dataCellForTableColumn(outline, status, row), nullptr) << "the spinner went";
    EXPECT_TRUE(outline->isTableColumnHidden(status));
}

// A server-like library whose state a test sets from other threads.
class StatusTestLibrary : public QKLibrary {
public:
    explicit StatusTestLibrary(const QString& path)
        : QKLibrary(path, QStringLiteral("Account"), QKCalendarsModelMask)
    {
    }
};

TEST_F(CalendarCommandsTab, theStatusColumnFollowsALibrarysStateSetFromOtherThreads)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto owned = std::make_unique<StatusTestLibrary>(folder.filePath(QStringLiteral("Account.qkdb")));
    // Kept because ownership passes to the manager below, while the test goes on changing the
    // library's state.
    StatusTestLibrary* library = owned.get();
    ASSERT_TRUE(library->connectWithError(nullptr));

    LWCalendarViewController controller;
    controller.view()->show();
    QKGradientOutlineView* outline = controller.calendarsTable();
    platform::TableColumn* status = outline->tableColumnWithIdentifier(QStringLiteral("status"));
    ASSERT_NE(status, nullptr);
    // Settles the column before the library is added, so a later change can be traced to the new
    // library.
    controller.showOrHideStatusTableColumn();
    ASSERT_TRUE(outline->isTableColumnHidden(status)) << "every library online and without errors";

    // From here the manager owns the library. The test removes it at the end, while the folder
    // holding its file still exists.
    QKLibraryManager::sharedManager().addLibrary(std::move(owned));
    const LWCalendarTableItem* row = libraryItem(controller, library);
    ASSERT_NE(row, nullptr) << "a library added later is listed";
    EXPECT_TRUE(outline->isItemExpanded(row) || row->children.isEmpty());

    // A connect error alone does not show the column; its row still has a button.
    std::thread([library] { library->setLastConnectError(QStringLiteral("refused")); }).join();
    // The thread has been joined, so the new state is set; this pass lets the tab handle the
    // change on the main thread.
    QCoreApplication::processEvents();
    EXPECT_TRUE(outline->isTableColumnHidden(status));
    // A cell is handed out for the row even while its column is hidden, so the two are checked
    // apart.
    EXPECT_NE(
        dynamic_cast<LWBackgroundlessButtonCell*>(controller.dataCellForTableColumn(outline, status, row)),
        nullptr);
    // Cleared so that the steps below show the effect of the fetch alone.
    library->setLastConnectError(QString());

    // Observed from the moment it was added: a fetch from another thread spins.
    std::thread([library] { library->setFetching(true); }).join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(outline->isTableColumnHidden(status));
    EXPECT_NE(dynamic_cast<QKProgressIndicatorCell*>(controller.dataCellForTableColumn(outline, status, row)),
        nullptr);
    // The value is true while the spinner shows; with the error button below it is an invalid
    // QVariant.
    EXPECT_EQ(controller.objectValue(outline, status, row), QVariant(true));

    // The fetch failed: the column stays, with the error button.
    std::thread([library] {
        // Both changes are made before the event loop runs again, so the tab is checked only in
        // the final state: no fetch, one error.
        library->setFetching(false);
        library->setLastFetchError(QStringLiteral("timed out"));
    }).join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(outline->isTableColumnHidden(status));
    auto* button
        = dynamic_cast<LWBackgroundlessButtonCell*>(controller.dataCellForTableColumn(outline, status, row));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(controller.objectValue(outline, status, row).isValid());

    // With the error gone and no fetch running, no reason is left to show the column.
    std::thread([library] { library->setLastFetchError(QString()); }).join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(outline->isTableColumnHidden(status));

    // Going offline shows the column again.
    library->disconnect();
    // Asks for the column to be worked out anew after the disconnect, rather than waiting for a
    // notification.
    controller.showOrHideStatusTableColumn();
    QCoreApplication::processEvents();
    EXPECT_FALSE(outline->isTableColumnHidden(status));
    // Its button offers to go online.
    auto* offer
        = dynamic_cast<LWBackgroundlessButtonCell*>(controller.dataCellForTableColumn(outline, status, row));
    ASSERT_NE(offer, nullptr);
    QString asked;
    // Keeps the title of the offer and declines it with the second button, so the library stays
    // offline for the rest of the test.
    platform::Alert::setResponderForTesting([&asked](platform::Alert& alert) {
        asked = alert.messageText();
        return qint64(platform::AlertSecondButtonReturn);
    });
    QStyleOptionViewItem option;
    // The click is handed straight to the cell, so the test supplies the cell's frame. The point
    // (10, 10) lies in the middle of this 20 by 20 square.
    option.rect = QRect(0, 0, 20, 20);
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    // True means the cell used the click; by then the alert has been answered, as the responder
    // runs at once.
    EXPECT_TRUE(offer->editorEvent(&click, outline->model(), option, QModelIndex()));
    EXPECT_EQ(asked, QStringLiteral("Online Status"));

    library->setName(QStringLiteral("Work Account"));
    ASSERT_NE(libraryItem(controller, library), nullptr);
    // Library rows show their name in capitals, so "Work Account" reads "WORK ACCOUNT".
    EXPECT_EQ(libraryItem(controller, library)->title, QStringLiteral("WORK ACCOUNT"))
        << "a renamed library's row";

    // After this call the pointer serves only for comparing addresses in libraryItem and is no
    // longer dereferenced.
    QKLibraryManager::sharedManager().removeLibrary(library);
    QCoreApplication::processEvents();
    EXPECT_EQ(libraryItem(controller, library), nullptr);
    // The offline library was the reason for the column, so it goes together with that library.
    EXPECT_TRUE(outline->isTableColumnHidden(status));
}

// A library whose account does not let the user manage its calendars.
class UnadministeredLibrary : public QKLibrary {
public:
    explicit UnadministeredLibrary(const QString& path)
        : QKLibrary(path, QStringLiteral("Shared"), QKCalendarsModelMask)
    {
    }
    // The one difference from an ordinary library, and so what the refusals in the next test rest
    // on.
    bool isAdmin() const override { return false; }
};

TEST_F(CalendarCommandsTab, aLibraryTheUserDoesNotAdministerTakesNoNewRenamedOrPublishedCalendar)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto owned = std::make_unique<UnadministeredLibrary>(folder.filePath(QStringLiteral("Shared.qkdb")));
    UnadministeredLibrary* shared = owned.get();
    ASSERT_TRUE(shared->connectWithError(nullptr));
    // Made by hand because the fixture's helper adds to the local library, while this calendar
    // belongs to the shared one.
    auto theirs = std::make_shared<QKDMCalendar>();
    theirs->setTitle(QStringLiteral("Team"));
    ASSERT_TRUE(shared->addRecord(theirs));
    ASSERT_TRUE(shared->save());
    // The counterpart in a library that the user does administer; it shows that the same commands
    // are available there.
    const auto mine = calendar(QStringLiteral("Mine"));
    ASSERT_TRUE(local->save());
    QKLibraryManager::sharedManager().addLibrary(std::move(owned));

    LWCalendarViewController controller;
    QWidget* view = controller.view();
    view->show();
    QCoreApplication::processEvents();
    platform::SegmentedControl* segments = nullptr;
    // Looks the control up by its object name; a widget of another class would leave the pointer
    // null and fail the check below.
    for (QWidget* child : view->findChildren<QWidget*>(QStringLiteral("DayViewCalendarSegmentedControl")))
        segments = dynamic_cast<platform::SegmentedControl*>(child);
    ASSERT_NE(segments, nullptr);

    // Each calendar is paired with the answer expected from every permission check in the loop.
    const struct {
        QKDMCalendarRef calendar;
        bool administered;
    } cases[] = { { theirs, false }, { mine, true } };
    // Selecting each calendar in turn also shows that the segments follow the selection: Add and
    // Get Info are off for Team and on again for Mine.
    for (const auto& c : cases) {
        controller.selectCalendarTableItemWithUniqueID(c.calendar->uniqueId());
        ASSERT_EQ(controller.selectedCalendar(), c.calendar);
        EXPECT_EQ(controller.canAddCalendar(), c.administered);
        EXPECT_EQ(controller.canRenameDeleteOrGetInfoOnCalendar(), c.administered);
        EXPECT_EQ(controller.canPublishSelectedCalendar(), c.administered);
        EXPECT_EQ(segments->isEnabledForSegment(0), c.administered) << "Add";
        EXPECT_EQ(segments->isEnabledForSegment(1), c.administered) << "Get Info";
        EXPECT_TRUE(segments->isEnabledForSegment(2)) << "the mini months always";
    }

    // The commands themselves refuse as well.
    controller.selectCalendarTableItemWithUniqueID(theirs->uniqueId());
    // Clicks the disabled Add segment; the calls after it go round the button and reach the
    // commands directly.
    segments->performClick(0);
    controller.addNewCalendar();
    controller.getCalendarInfo();
    controller.publishSelectedCalendar();
    // One check covers all four attempts, as each of them would have left a sheet on the window.
    EXPECT_EQ(platform::Sheet::attachedSheet(view->window()), nullptr);
    controller.renameCalendar();
    // Renaming edits in place and opens no sheet, so its refusal shows in the outline instead.
    EXPECT_FALSE(controller.calendarsTable()->isEditing());
    controller.deleteCalendar();
    QCoreApplication::processEvents();
    EXPECT_NE(shared->recordWithUniqueId(theirs->uniqueId()), nullptr);

    // The manager is shared by all tests, so the library must leave it before the next one, and
    // before the folder with its file is deleted.
    QKLibraryManager::sharedManager().removeLibrary(shared);
    QCoreApplication::processEvents();
}

} // namespace
