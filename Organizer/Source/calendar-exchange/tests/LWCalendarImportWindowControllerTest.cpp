/*
 * Runs the import window against a small library and checks which calendars it offers, where the
 * records go and when it warns. The run call blocks in a modal loop, so a test first sets a timer
 * that will press a button in the window, then starts the run. Alerts do not appear: a responder
 * records their text and gives a prepared answer. The library source, the alert responder and the
 * sync starter are replaced for the whole process.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarImportWindowController.h"
#include "Organizer/Source/calendar-exchange/tests/ExchangeTestLibrary.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/foundation/RunLoop.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Builds a calendar titled "Imported" with at most one event, UID "e", and one task, UID "t". With
// both flags false it is empty, which the import has to refuse.
QKDMCalendarRef importedCalendar(bool events, bool tasks)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nX-WR-CALNAME:Imported\r\n";
    if (events)
        text += "BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:Trip\r\nDTSTART:20260105T100000Z\r\nDTEND:"
                "20260105T110000Z\r\nEND:VEVENT\r\n";
    if (tasks)
        text += "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Pack\r\nEND:VTODO\r\n";
    return qkCalendarsWithVCalString(text + "END:VCALENDAR\r\n", 0).first();
}

// Clicks the named button of the window that runs modally, once it runs.
void clickInModalWindow(const QString& button)
{
    // A zero timer fires only when an event loop runs, here the one of the modal window. So this
    // must be called before the run, which does not return until the window closes. If no window
    // is modal by then, nothing is clicked.
    QTimer::singleShot(0, [button] {
        if (QWidget* window = platform::ModalWindow::modalWindow())
            window->findChild<QPushButton*>(button)->click();
    });
}

} // namespace

// Adds three calendars to the library: a writable one, a read-only one and one for tasks only. The
// import window sees just this library.
class LWCalendarImportWindowControllerTest : public ExchangeTestLibrary {
protected:
    void SetUp() override
    {
        ExchangeTestLibrary::SetUp();
        QKSyncLauncher::sharedLauncher().setStarterForTesting([](const QString&) { return true; });
        LWCalendarImportWindowController::setLibrarySourceForTesting(
            [this] { return QList<QKLibrary*> { library.get() }; });
        home = addCalendar(QStringLiteral("Home"), false, true);
        readOnly = addCalendar(QStringLiteral("Read only"), true, true);
        tasksOnly = addCalendar(QStringLiteral("Chores"), false, false);
        // Keeps the earlier responder so that TearDown can put it back.
        previous = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText());
            return alertAnswer;
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponderForTesting(previous);
        // The source function captures this fixture, so it must not outlive the test.
        LWCalendarImportWindowController::setLibrarySourceForTesting({});
    }

    QKDMCalendarRef addCalendar(const QString& title, bool isReadOnly, bool events)
    {
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(title);
        calendar->setReadOnly(isReadOnly);
        // Written only for the tasks-only case; other calendars rely on the default of the
        // property.
        if (!events)
            calendar->setValue(false, QKDMCalendarSupportsEventsProperty);
        library->addRecordAndChildren(calendar);
        EXPECT_TRUE(library->save());
        return fresh(calendar->uniqueId());
    }

    QKDMCalendarRef home, readOnly, tasksOnly;
    platform::Alert::Responder previous;
    QStringList alerts;
    // Read when an alert comes up, so a test can change it up to the start of its run.
    qint64 alertAnswer = platform::AlertFirstButtonReturn;
};

TEST_F(LWCalendarImportWindowControllerTest, OffersWritableCalendarsByLibraryAndNewCalendarLast)
{
    LWCalendarImportWindowController controller;
    controller.setImportedCalendar(importedCalendar(true, true));
    QStringList titles;
    for (QAction* item : controller._calendarsButton->items())
        titles.append(item->isSeparator()
                ? QStringLiteral("---")
                : (item->isEnabled() ? QString() : QStringLiteral("(off) ")) + item->text());
    // "Test" is the library's name, shown as a disabled heading. The read-only calendar is listed
    // but disabled. The tasks-only one stays selectable although the import has an event, which is
    // why there is a warning later.
    EXPECT_EQ(
        titles.join('|').toStdString(), "(off) Test|Home|(off) Read only|Chores|---|New Calendar\u2026");
    // The first entry that can be chosen is selected at the start.
    EXPECT_EQ(controller.selectedCalendar()->uniqueId(), home->uniqueId());
    EXPECT_EQ(controller._titleTxt->text(), "Importing calendar \u201CImported\u201D");
    EXPECT_TRUE(controller._bodyTxt->text().startsWith("This calendar contains new events and tasks."));
}

TEST_F(LWCalendarImportWindowControllerTest, ImportsIntoTheChosenCalendar)
{
    clickInModalWindow(QStringLiteral("_okButton"));
    LWCalendarImportWindowController::runWithImportedCalendars({ importedCalendar(true, true) });
    // A second library object on the same file shows what was really saved, not what the first one
    // holds in memory.
    QKLibrary reread(library->path(), QStringLiteral("Reread"), 7);
    ASSERT_TRUE(reread.connectWithError(nullptr));
    const auto saved = std::dynamic_pointer_cast<QKDMCalendar>(reread.recordWithUniqueId(home->uniqueId()));
    EXPECT_EQ(describe(*saved).toStdString(),
        "title: Home\nnotes: \nevent e | Trip | - | 2026-01-05T10:00:00Z\ntask t | Pack | - | -\n");
}

TEST_F(LWCalendarImportWindowControllerTest, WarnsBeforeDroppingEventsAndEmptyCalendarsAreNotOffered)
{
    // Choose the tasks-only calendar, then continue past the warning.
    QTimer::singleShot(0, [] {
        // No alert opens a window of its own here, so the first modal window is the import window
        // for the second calendar; the first calendar is empty and gets only an alert.
        QWidget* window = platform::ModalWindow::modalWindow();
        auto* popUp = window->findChild<platform::PopUpButton*>(QStringLiteral("_calendarsButton"));
        for (QAction* item : popUp->items()) {
            if (item->text() == QLatin1String("Chores"))
                popUp->selectItem(item);
        }
        window->findChild<QPushButton*>(QStringLiteral("_okButton"))->click();
    });
    // The second button goes on despite the data loss.
    alertAnswer = platform::AlertSecondButtonReturn;
    LWCalendarImportWindowController::runWithImportedCalendars(
        { importedCalendar(false, false), importedCalendar(true, true) });
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0], "This calendar does not contain any events or tasks, so it will not be imported.");
    EXPECT_EQ(alerts[1], "Data loss warning!");
    const QKDMCalendarRef chores = fresh(tasksOnly->uniqueId());
    // The event was dropped and the task kept, since this calendar takes tasks only.
    EXPECT_EQ(chores->events().size(), 0);
    EXPECT_EQ(chores->tasks().size(), 1);
}

TEST_F(LWCalendarImportWindowControllerTest, CancelEndsTheRun)
{
    clickInModalWindow(QStringLiteral("_cancelButton"));
    // Would import the second calendar, were it offered; gone with the test.
    QTimer later;
    // Set to 50 ms, after the zero timer has pressed Cancel. If the run went on to the second
    // calendar, this would press OK and the event would land in Home.
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [] {
        if (QWidget* window = platform::ModalWindow::modalWindow())
            window->findChild<QPushButton*>(QStringLiteral("_okButton"))->click();
    });
    later.start(50);
    LWCalendarImportWindowController::runWithImportedCalendars(
        { importedCalendar(true, false), importedCalendar(true, false) });
    // Runs the loop for 100 ms, past the 50 ms of the timer, so that a window still open would be
    // caught before the check.
    platform::runUntil(0.1);
    EXPECT_EQ(fresh(home->uniqueId())->events().size(), 0);
}

// With no calendar that could take them, each imported calendar becomes a new
// calendar of its own, and the run goes on after the first.
TEST(LWCalendarImportWindowControllerNew, EveryImportedCalendarBecomesANewCalendar)
{
    QKSyncLauncher::sharedLauncher().setStarterForTesting([](const QString&) { return true; });
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    ASSERT_TRUE(local->isConnected() || local->connectWithError(nullptr));
    LWCalendarImportWindowController::setLibrarySourceForTesting([] { return QList<QKLibrary*> {}; });
    // The shared local library may already hold calendars, so the test counts from here and not
    // from zero.
    const qsizetype before = local->calendars().size();
    QTimer confirm;
    int confirmed = 0;
    // Repeats every 10 ms because one inspector opens after the other. The name check keeps it
    // from pressing a button in some other modal window.
    QObject::connect(&confirm, &QTimer::timeout, [&confirmed] {
        QWidget* modal = platform::ModalWindow::modalWindow();
        if (modal && modal->objectName() == QLatin1String("CalendarInspectorWindow")) {
            ++confirmed;
            modal->findChild<QPushButton*>(QStringLiteral("_okButton"))->click();
        }
    });
    confirm.start(10);
    const QKDMCalendarRef first = importedCalendar(true, false);
    const QKDMCalendarRef second = importedCalendar(false, true);
    LWCalendarImportWindowController::runWithImportedCalendars({ first, second });
    LWCalendarImportWindowController::setLibrarySourceForTesting({});
    EXPECT_EQ(confirmed, 2);
    EXPECT_EQ(local->calendars().size(), before + 2);
    // The new calendars carry the ids of the imported ones, so they can be found by them.
    EXPECT_TRUE(local->recordWithUniqueId(first->uniqueId()));
    EXPECT_TRUE(local->recordWithUniqueId(second->uniqueId()));
}
