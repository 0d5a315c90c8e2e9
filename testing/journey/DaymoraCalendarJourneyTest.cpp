// The calendar tab as a user meets it: Daymora starts on its contacts, the
// View menu turns the tab into a calendar week, and the week shows the event
// saved in the local library, counted in the window's title; the month and
// the day follow from the same menu; the print pop-up opens the print window
// on the view it names; with a calendar chosen, the File menu's New Event adds
// an event to the week and opens its window; a double click on an event of the
// week opens its window, which the Edit menu's Done Editing Event closes; a calendar dragged in the
// sidebar moves there; the weeks panel turns the month into three weeks; a
// "webcal" address opens the subscription sheet.
#include "testing/journey/CalendarJourneyFixture.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace journey {
namespace {

// Adds nothing to the fixture but a suite name of its own for these tests.
class DaymoraCalendarJourney : public CalendarJourneyFixture {
protected:
};

TEST_F(DaymoraCalendarJourney, TheViewMenuShowsAWeekAMonthAndADayWithTheSavedEvent)
{
    // Saved before the launch, so the event is already in the library when the program opens it.
    saveTodaysEvent();
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("calendar"));
    // The first wait after a launch gets 60 seconds, since it also covers the program's start.
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    click(needText(QStringLiteral("View"), QStringLiteral("action")));
    click(needText(QStringLiteral("Week"), QStringLiteral("action")));
    needObject(QStringLiteral("WeekMultidayView"));
    // The title shows that the event was loaded, not just that the week view came up. The opening
    // parenthesis is part of the match: "(11 events, 0 tasks)" does not contain "(1 events, 0
    // tasks)".
    need(QStringLiteral("a window title counting the event"),
        [](const WidgetMap& map) -> std::optional<WidgetEntry> {
            const QList<WidgetEntry> windows = map.findAll([](const WidgetEntry& entry) {
                return entry.kind == QLatin1String("window")
                    && entry.text.contains(QLatin1String("(1 events, 0 tasks)"));
            });
            if (windows.isEmpty())
                return std::nullopt;
            return windows.first();
        });
    shot(QStringLiteral("calendar-week"));
    click(needText(QStringLiteral("View"), QStringLiteral("action")));
    click(needText(QStringLiteral("Month"), QStringLiteral("action")));
    // Each view has its own object name, so finding this one tells the month from the week shown
    // before it.
    needObject(QStringLiteral("MonthGrid"));
    shot(QStringLiteral("calendar-month"));
    click(needText(QStringLiteral("View"), QStringLiteral("action")));
    click(needText(QStringLiteral("Day"), QStringLiteral("action")));
    needObject(QStringLiteral("DayMultidayView"));
    shot(QStringLiteral("calendar-day"));
    // The program has to end by itself here; expectCleanExit then checks how it went.
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraCalendarJourney, ThePrintPopUpOpensThePrintWindowOnTheChosenView)
{
    saveTodaysEvent();
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("print"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    click(needText(QStringLiteral("View"), QStringLiteral("action")));
    click(needText(QStringLiteral("Week"), QStringLiteral("action")));
    needObject(QStringLiteral("WeekMultidayView"));
    // The tab stays on the week while the pop-up asks for the month. The month units looked for
    // below therefore come from the pop-up's choice and not from the view in the tab.
    click(needObject(QStringLiteral("PrintFormsPopUp")));
    click(needText(QStringLiteral("Month"), QStringLiteral("action")));
    needWindow(QStringLiteral("Print"));
    // Months from the tab's date, with a page of preview.
    need(QStringLiteral("the month units"),
        [](const WidgetMap& m) { return m.in(QStringLiteral("Print")).byText(QStringLiteral("month(s)")); });
    // Spelled out in English whatever the locale of the test process: the full month name and a
    // four-digit year.
    const QString thisMonth
        = QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM yyyy"));
    // The search is limited to the print window, because the calendar behind it may show the same
    // month name.
    need(QStringLiteral("the start month ") + thisMonth,
        [&](const WidgetMap& m) { return m.in(QStringLiteral("Print")).byText(thisMonth); });
    need(QStringLiteral("a page of preview"),
        [](const WidgetMap& m) { return m.in(QStringLiteral("Print")).byText(QStringLiteral("1 page")); });
    shot(QStringLiteral("print-window"));
    // Cancel leaves without printing, and it too is looked up inside the print window only.
    click(need(QStringLiteral("the print window's Cancel"),
        [](const WidgetMap& m) { return m.in(QStringLiteral("Print")).byText(QStringLiteral("Cancel")); }));
    EXPECT_TRUE(app().waitUntilGone([](const WidgetMap& m) { return m.window(QStringLiteral("Print")); }));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraCalendarJourney, TheFileMenusNewEventOpensAWindowThatNamesItAndGivesItAnAlarm)
{
    saveTodaysEvent();
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("new-event"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    click(needText(QStringLiteral("View"), QStringLiteral("action")));
    click(needText(QStringLiteral("Week"), QStringLiteral("action")));
    needObject(QStringLiteral("WeekMultidayView"));
    // Chooses the calendar that the new event will go into.
    click(needText(QStringLiteral("Home"), QStringLiteral("row")));
    click(needText(QStringLiteral("File"), QStringLiteral("action")));
    click(needText(QStringLiteral("New Event"), QStringLiteral("action")));
    // The saved event already counts as one, so the title reaches two only when the new event has
    // been added.
    need(QStringLiteral("a window title counting the new event"),
        [](const WidgetMap& map) -> std::optional<WidgetEntry> {
            return map.find([](const WidgetEntry& entry) {
                return entry.kind == QLatin1String("window")
                    && entry.text.contains(QLatin1String("(2 events, 0 tasks)"));
            });
        });
    // Found by exclusion: any window that is not the main one will do, so the test does not depend
    // on the title a still unnamed event gets.
    need(QStringLiteral("a second window, the event's"),
        [](const WidgetMap& map) -> std::optional<WidgetEntry> {
            const QList<WidgetEntry> windows = map.findAll([](const WidgetEntry& entry) {
                return entry.kind == QLatin1String("window")
                    && entry.objectName != QLatin1String("OrganizerWindow");
            });
            if (windows.isEmpty())
                return std::nullopt;
            return windows.first();
        });
    shot(QStringLiteral("new-event"));

    // Named and given an alarm in its window, the event is stored with both.
    key(QStringLiteral("ctrl+a"));
    type(QStringLiteral("Dentist"));
    click(needText(QStringLiteral("Add Alarm")));
    shot(QStringLiteral("alarm-added"));
    click(needText(QStringLiteral("Done")));
    // By now the window carries the typed name as its title, so its closing is watched under
    // "Dentist".
    EXPECT_TRUE(app().waitUntilGone([](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("window") && e.text == QLatin1String("Dentist");
        });
    }));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());

    // Opened only after the program has exited, so what is read here is what it stored and not
    // what it still held in memory.
    QKLibrary library(QKLibraryManager::localLibraryPath(), QStringLiteral("Local"), QKCalendarsModelMask);
    ASSERT_TRUE(library.connectWithError(nullptr));
    // Stays null when no event has the name; the assertion after the loop must come before the
    // alarms are read through it.
    std::shared_ptr<QKDMCalendarEvent> dentist;
    for (const QKRecordRef& record : library.calendarEvents())
        if (auto event = qkRecordCast<QKDMCalendarEvent>(record);
            event && event->summary() == QLatin1String("Dentist"))
            dentist = event;
    ASSERT_TRUE(dentist) << "the named event was stored";
    // One click on Add Alarm, one alarm stored.
    EXPECT_EQ(dentist->alarms().size(), 1);
}

TEST_F(DaymoraCalendarJourney, ADoubleClickedEventOpensItsWindowWhichTheEditMenuCloses)
{
    saveTodaysEvent();
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("double-click"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    click(needText(QStringLiteral("View"), QStringLiteral("action")));
    click(needText(QStringLiteral("Week"), QStringLiteral("action")));
    // The event is found in the week grid by its summary, and the double click lands on that
    // entry.
    doubleClick(needRow(QStringLiteral("WeekMultidayView"), QStringLiteral("Piano lesson")));
    // The window takes the event's summary as its title, which shows that the right event was
    // opened.
    needWindow(QStringLiteral("Piano lesson"));
    shot(QStringLiteral("event-window-from-grid"));
    click(needText(QStringLiteral("Edit"), QStringLiteral("action")));
    click(needText(QStringLiteral("Done Editing Event"), QStringLiteral("action")));
    // The same title is watched until it goes, so the quit below starts with the event's window
    // closed.
    EXPECT_TRUE(
        app().waitUntilGone([](const WidgetMap& m) { return m.window(QStringLiteral("Piano lesson")); }));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraCalendarJourney, ACalendarDraggedAboveAnotherMovesThereInTheSidebar)
{
    saveTodaysEvent();
    // Saved second, and with no event, so it starts out below Home.
    saveCalendar(QStringLiteral("Work"));
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("reorder"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    click(needText(QStringLiteral("View"), QStringLiteral("action")));
    click(needText(QStringLiteral("Week"), QStringLiteral("action")));
    const WidgetEntry home = needRow(QStringLiteral("CalendarsTable"), QStringLiteral("Home"));
    const WidgetEntry work = needRow(QStringLiteral("CalendarsTable"), QStringLiteral("Work"));
    // Guards the starting order: if Work were already on top, the check after the drag would hold
    // without any move.
    ASSERT_GT(work.rect.top(), home.rect.top());
    // Drops just inside the upper edge of Home's row, which asks for the place above it. With
    // Home's top at y 100 the drop is at y 102, straight up or down from the row's center.
    input().drag(work.center(), QPoint(home.center().x(), home.rect.top() + 2));
    // Looks both rows up afresh in each map, since the home and work entries outside the lambda
    // keep their places from before the drag. It returns Work's entry only once that lies higher;
    // until then the wait goes on.
    need(QStringLiteral("Work above Home in the sidebar"),
        [](const WidgetMap& map) -> std::optional<WidgetEntry> {
            const auto row = [&map](const QString& title) {
                return map.find([&title](const WidgetEntry& e) {
                    // Matches by ending, so any kind of entry whose name ends in "row" counts.
                    return e.kind.endsWith(QLatin1String("row"))
                        && e.objectName == QLatin1String("CalendarsTable") && e.text == title;
                });
            };
            const auto home = row(QStringLiteral("Home"));
            const auto work = row(QStringLiteral("Work"));
            if (home && work && work->rect.top() < home->rect.top())
                return work;
            return std::nullopt;
        });
    shot(QStringLiteral("calendar-moved"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraCalendarJourney, TheWeeksPanelTurnsTheMonthIntoThreeWeeks)
{
    saveTodaysEvent();
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("weeks"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    click(needText(QStringLiteral("View"), QStringLiteral("action")));
    click(needText(QStringLiteral("Month"), QStringLiteral("action")));
    click(needObject(QStringLiteral("NumberOfWeeksButton")));
    // Switches the panel's option on and leaves the number as the panel offers it; the test types
    // none.
    click(needText(QStringLiteral("Show a number of weeks:")));
    shot(QStringLiteral("weeks-panel"));
    // Class and text together single out the button, so a label that reads "OK" is not clicked.
    click(need(QStringLiteral("the panel's OK"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.className == QLatin1String("QPushButton") && e.text == QLatin1String("OK");
        });
    }));
    EXPECT_TRUE(app().waitUntilGone(
        [](const WidgetMap& m) { return m.byObjectName(QStringLiteral("NumberOfWeeksPanel")); }));
    // The month's title names the range of the weeks shown.
    need(QStringLiteral("a title naming a range"), [](const WidgetMap& map) -> std::optional<WidgetEntry> {
        // The spaces around "to" matter: without them "October" would match, as it contains the
        // same two letters.
        return map.find([](const WidgetEntry& e) {
            return e.className == QLatin1String("QLabel") && e.text.contains(QLatin1String(" to "));
        });
    });
    shot(QStringLiteral("three-weeks"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

TEST_F(DaymoraCalendarJourney, AWebcalAddressOpensTheSubscriptionSheetWithIt)
{
    // Handed over as a command-line argument, the way a link reaches the program from outside. No
    // event is saved first, since the sheet does not need one.
    const QString address = QStringLiteral("webcal://calendars.example.org/talks.ics");
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("webcal"), { address });
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    const WidgetEntry field = needObject(QStringLiteral("_urlTxt"));
    // The field must hold the address unchanged, with its "webcal" scheme.
    EXPECT_EQ(field.text, address);
    // One look at the map without waiting is enough here, as the field has been found and the
    // sheet is up. A second main window opened for the address would make the count 2.
    EXPECT_EQ(app()
                  .map()
                  ->findAll([](const WidgetEntry& e) {
                      return e.kind == QLatin1String("window")
                          && e.objectName == QLatin1String("OrganizerWindow");
                  })
                  .size(),
        1)
        << "the sheet comes on the window the launch opened";
    shot(QStringLiteral("subscription-sheet"));
    click(need(QStringLiteral("the sheet's Cancel"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.className == QLatin1String("QPushButton") && e.text == QLatin1String("Cancel");
        });
    }));
    // The address field stands for the whole sheet: when it is gone, the sheet has closed.
    EXPECT_TRUE(
        app().waitUntilGone([](const WidgetMap& m) { return m.byObjectName(QStringLiteral("_urlTxt")); }));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

} // namespace
} // namespace journey
