// The commands that open windows of the tabs' libraries: the print windows
// from the print pop-up and File > Print, the archiver, the test-activity
// maker behind the preferences command, and the subscription sheet of a
// "webcal" address. Each modal run is answered from the event loop.
#include "DaymoraTestSupport.h"

#include "Organizer/Source/calendar-exchange/LWCalendarSubscribeWindowController.h"
#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintWindowController.h"
#include "Organizer/Source/calendar-exchange/printing/LWContactPrintWindowController.h"
#include "Organizer/Source/calendar/LWActivityArchiverWindowController.h"
#include "Organizer/Source/calendar/LWActivityMakerWindowController.h"
#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactGroupOutline.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/QKSoftwareUpdate.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/RadioMatrix.h"
#include "platform/appkit/Sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

namespace {

// Stands in for the software updater so that launching the application in a test never goes
// looking for an update. An information check is answered at once, within the call, by telling the
// delegate that nothing was found. The other two checks do nothing, so a caller gets no answer
// from them.
class QuietUpdater : public RBSoftwareUpdater {
public:
    void checkForUpdateInformation() override
    {
        // The delegate may not be set yet, in which case the check ends without an answer.
        if (delegate())
            delegate()->updaterDidNotFindUpdate(this);
    }
    void checkForUpdates() override { }
    void checkForUpdatesInBackground() override { }
};

// What a calendar print window was opened with.
struct PrintWindowSettings {
    // Stays false when no print window was reached. Tests check it first, because the other
    // defaults could otherwise pass for real readings.
    bool opened = false;
    int kind = LWCalendarPrintWindowController::NoKind;
    // The date in the window's day or week picker, compared without any time of day.
    QDate start;
    bool showEvents = false;
    bool showTasks = false;
    bool superMonth = false;
    // The window's own count for the end of the range, read as it stands. It is compared only for
    // the scrolling month view.
    qint64 endUnits = 0;
};

// Answers the next modal run of a window of type W: looks at it, then cancels it.
template <typename W> void answerNextModalRun(std::function<void(W*)> look)
{
    // The timer has to be set before the command that opens the window, since that command does
    // not return until the window closes. A delay of zero makes it fire on the next turn of an
    // event loop, which is the one inside the modal run. The callback is moved into the timer
    // because this function has returned by then.
    QTimer::singleShot(0, [look = std::move(look)] {
        // The cast gives null both when no modal window is open and when one of another type is,
        // so either case fails the test here and the callback is not called.
        auto* window = qobject_cast<W*>(platform::ModalWindow::modalWindow());
        ASSERT_NE(window, nullptr) << "no modal window of the expected kind";
        look(window);
        // The compiler picks the first of these three names that the window class has, so one
        // helper serves windows that name their cancel method differently. A fatal check inside
        // the callback leaves only the callback, so the cancel below still runs and the modal run
        // still ends.
        if constexpr (requires { window->cancelClicked(); })
            window->cancelClicked();
        else if constexpr (requires { window->cancelAction(); })
            window->cancelAction();
        else
            window->cancelOperation();
    });
}

// Launches a whole application controller for each test and keeps its first organizer window.
// Settings are emptied before and after, so nothing a test stores reaches the next one.
class LWCommandWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        daymora_testing::useDaymoraResources();
        daymora_testing::clearPendingQuit();
        daymora_testing::emptySettingsDomain();
        // The defaults are registered after the settings were emptied and before the controller
        // exists, so the launch reads a known state.
        LWPreferences::sharedPreferences().setupDefaultDefaults();
        LWSetChimewellExecutablePath(QStringLiteral("/nonexistent/Chimewell"));
        // Each alert is answered with its first button, so none waits for a user. The responder
        // that was there before is kept for TearDown to put back.
        previousResponder = platform::Alert::setResponderForTesting(
            [](platform::Alert&) { return qint64(platform::AlertFirstButtonReturn); });
        LWAppController::initialize();
        controller = std::make_unique<LWAppController>();
        // The updater has to be in place before launching finishes, so that a check made during
        // the launch meets the quiet one.
        controller->setUpdater(std::make_unique<QuietUpdater>());
        controller->applicationDidFinishLaunching();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
        // tests can rely on a launched controller and a window.
        ASSERT_TRUE(controller->finishedLaunching());
        ASSERT_FALSE(controller->winControllers().isEmpty());
        window = controller->winControllers().first();
        // The signal is sent by hand, so the tests do not depend on the window system giving the
        // window focus.
        emit window->windowDidBecomeKey(window);
    }
    void TearDown() override
    {
        // The controller is told to terminate while it still exists, and only then destroyed.
        controller->applicationWillTerminate();
        controller.reset();
        // Objects given to deleteLater are removed here, because no event loop runs between tests
        // to do it. The alert responder is still the test's own at this point, so an alert raised
        // during the clean-up is answered too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Alert::setResponderForTesting(previousResponder);
        daymora_testing::emptySettingsDomain();
    }
    // Takes the activating method as a member pointer, so each test names the view it wants. The
    // result is null when the selected tab is not a calendar tab, which callers check before using
    // it.
    LWCalendarViewController* calendarTab(void (LWOrganizerWinController::*activate)())
    {
        (window->*activate)();
        return qobject_cast<LWCalendarViewController*>(window->selectedViewController());
    }
    // A new calendar of the local library, selected in the tab's sidebar.
    static QKDMCalendarRef selectNewCalendar(LWCalendarViewController* tab, const QString& title)
    {
        QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
        auto made = std::make_shared<QKDMCalendar>();
        made->setTitle(title);
        // EXPECT is used instead of ASSERT because gtest's fatal checks can only return from a
        // void function, and this one returns the calendar.
        EXPECT_TRUE(local->addRecord(made));
        EXPECT_TRUE(local->save());
        // The table is reloaded before the selection, so that the new calendar has a row that its
        // id can find.
        tab->reloadCalendarsTable();
        tab->selectCalendarTableItemWithUniqueID(made->uniqueId());
        EXPECT_EQ(tab->selectedLibrary(), local);
        return made;
    }
    // Runs the command with a print window answer that records what it was given.
    template <typename Command> PrintWindowSettings printWith(Command command)
    {
        // The settings are shared with the callback because a command that opens no window leaves
        // the timer waiting past the end of this function. The callback then still owns what it
        // refers to.
        auto settings = std::make_shared<PrintWindowSettings>();
        answerNextModalRun<LWCalendarPrintWindowController>(
            [settings](LWCalendarPrintWindowController* printWindow) {
                settings->opened = true;
                settings->kind = printWindow->viewType();
                settings->start = printWindow->dayOrWeekPicker()->date();
                settings->showEvents = printWindow->showEventsBox()->isChecked();
                settings->showTasks = printWindow->showTasksBox()->isChecked();
                settings->superMonth = printWindow->useSuperMonthView();
                settings->endUnits = printWindow->endUnits();
            });
        // Returns only when the window has been cancelled, so the settings are filled in by the
        // next line. Callbacks that capture a test's locals by reference rely on the same order.
        command();
        return *settings;
    }

    std::unique_ptr<LWAppController> controller;
    LWOrganizerWinController* window = nullptr;
    platform::Alert::Responder previousResponder;
};

// Sends the pop-up's four view actions from a single starting view and compares what each print
// window was given. The report row and the contacts tab follow as the two special cases.
TEST_F(LWCommandWindowsTest, PrintPopUpRowsOpenThePrintWindowOnTheirViewWithTheTabsDateAndSwitches)
{
    using Kind = LWCalendarPrintWindowController::Kind;
    struct Case {
        const char* action;
        Kind kind;
    };
    const Case cases[]
        = { { "printCalendarDayView:", Kind::DayKind }, { "printCalendarWeekView:", Kind::WeekKind },
              { "printCalendarMonthView:", Kind::MonthKind }, { "printCalendarYearView:", Kind::YearKind } };
    // The tab stays in the week view throughout, so the day, month and year kinds can only come
    // from the action and not from the view on screen.
    LWCalendarViewController* calendar = calendarTab(&LWOrganizerWinController::activateCalendarWeekViewType);
    ASSERT_NE(calendar, nullptr);
    // A Wednesday in the middle of a month. A start rounded to the beginning of the week, month or
    // year would therefore differ from the expected date.
    calendar->setCurrentDate(QDateTime(QDate(2026, 3, 11), QTime(9, 30)));
    // Only the tasks are switched off. With the two switches set differently, a window that mixed
    // them up or ignored them would fail.
    calendar->setDayWeekMonthListViewsShowTasks(false);
    for (const Case& c : cases) {
        const PrintWindowSettings shown
            = printWith([&] { window->performAction(QString::fromLatin1(c.action), nullptr); });
        ASSERT_TRUE(shown.opened) << c.action;
        EXPECT_EQ(shown.kind, c.kind) << c.action;
        EXPECT_EQ(shown.start, QDate(2026, 3, 11)) << c.action;
        EXPECT_TRUE(shown.showEvents) << c.action;
        EXPECT_FALSE(shown.showTasks) << c.action;
    }
    // With nothing selected the report row goes to the print window's report, without a question.
    const PrintWindowSettings report = printWith([&] {
        window->performAction(
            QStringLiteral("createActivityWorkOrderForAllOrSelectedEventsAndTasks:"), nullptr);
    });
    EXPECT_TRUE(report.opened);
    EXPECT_EQ(report.kind, Kind::ReportKind);

    // Outside a calendar tab the rows open nothing.
    window->activateContactListViewType();
    // The shared helper cannot be used here, as it reports a missing modal window as a failure and
    // a missing window is what this part expects. Should one open after all, it is noted and
    // cancelled so that the test does not hang.
    bool sawPrintWindow = false;
    QTimer::singleShot(0, [&sawPrintWindow] {
        if (auto* open
            = qobject_cast<LWCalendarPrintWindowController*>(platform::ModalWindow::modalWindow())) {
            sawPrintWindow = true;
            open->cancelClicked();
        }
    });
    window->printCalendarView(LWCalendarDayViewType);
    // When no window opens, the call above returns without running an event loop, so the timer is
    // still waiting. Running it here makes the check below mean something, and does so while the
    // flag it refers to still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sawPrintWindow);
}

// Covers File > Print, where the kind follows the view on screen. The first half uses the year
// view and the second the scrolling month view, which also passes on a range of its own.
TEST_F(LWCommandWindowsTest, FilePrintInTheCalendarTabKeepsItsViewAndTheScrollingMonthsRange)
{
    using Kind = LWCalendarPrintWindowController::Kind;
    LWCalendarViewController* calendar = calendarTab(&LWOrganizerWinController::activateCalendarYearViewType);
    ASSERT_NE(calendar, nullptr);
    calendar->setCurrentDate(QDateTime(QDate(2025, 7, 2), QTime(8, 0)));
    // The switches are the other way round from the pop-up test, events off and tasks on, so
    // between them the two tests see each switch both on and off.
    calendar->setDayWeekMonthListViewsShowEvents(false);
    const PrintWindowSettings year
        = printWith([&] { window->performAction(QStringLiteral("print:"), nullptr); });
    ASSERT_TRUE(year.opened);
    EXPECT_EQ(year.kind, Kind::YearKind);
    EXPECT_EQ(year.start, QDate(2025, 7, 2));
    EXPECT_FALSE(year.showEvents);
    EXPECT_TRUE(year.showTasks);
    EXPECT_FALSE(year.superMonth);

    // The scrolling month view prints its weeks from its first shown day.
    LWSuperMonthViewPlace place;
    // The place is given as calendar components, week 10 of 2026, and not as a date. It is set
    // before the month view is activated, and it lies far from the current date of July 2025, so a
    // start taken from the current date would show up.
    place.dateOrigin = { { QStringLiteral("era"), 1 }, { QStringLiteral("year"), 2026 },
        { QStringLiteral("weekOfYear"), 10 } };
    place.weekLength = 3;
    calendar->setSuperMonthViewDateOrigin(place);
    window->activateCalendarMonthViewType();
    // Reading the date at row 0 below needs at least one row.
    ASSERT_GT(calendar->monthView()->numberOfRows(), 0);
    // The expected start is read from the view and not worked out from week 10, so the test does
    // not depend on which weekday begins a week.
    const QDate firstShown = calendar->monthView()->dateAtRow(0, 0).date();
    // Calls the tab's own print method, where the first half went through the window's action.
    const PrintWindowSettings month = printWith([&] { calendar->print(); });
    ASSERT_TRUE(month.opened);
    EXPECT_EQ(month.kind, Kind::MonthKind);
    EXPECT_TRUE(month.superMonth);
    EXPECT_EQ(month.endUnits, 4);
    EXPECT_EQ(month.start, firstShown);
}

// Makes two calendars with one event each, unticks one in the sidebar and prints in two ways. The
// window has to begin with the sidebar's choice, while a tick made in the window must not travel
// back.
TEST_F(LWCommandWindowsTest, ThePrintWindowStartsWithTheSidebarsTicksAndKeepsItsOwnChanges)
{
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    ASSERT_NE(local, nullptr);
    QHash<QString, QKDMCalendarRef> calendars;
    // Each pair holds a calendar title and the summary of its only event, so the printed text
    // shows which calendar was used. Both events fall on 12 March 2026, inside the month that is
    // printed.
    for (const auto& [title, summary] : { std::pair { "Alpha", "Lunch" }, std::pair { "Beta", "Bikes" } }) {
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QString::fromLatin1(title));
        ASSERT_TRUE(local->addRecord(calendar));
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(QString::fromLatin1(summary));
        event->setStartDate(QDateTime(QDate(2026, 3, 12), QTime(12, 0)));
        event->setEndDate(QDateTime(QDate(2026, 3, 12), QTime(13, 0)));
        // The event joins its calendar before it is added to the library, so it is already tied to
        // that calendar when the library takes it.
        calendar->addEvent(event);
        ASSERT_TRUE(local->addRecordAndChildren(event));
        calendars.insert(QString::fromLatin1(title), calendar);
    }
    ASSERT_TRUE(local->save());
    LWCalendarViewController* calendar
        = calendarTab(&LWOrganizerWinController::activateCalendarMonthViewType);
    ASSERT_NE(calendar, nullptr);
    calendar->setCurrentDate(QDateTime(QDate(2026, 3, 11), QTime(9, 30)));
    const QString beta = calendars.value("Beta")->uniqueId();
    calendar->uncheckCalendarsWithUniqueIDs(QStringList { beta });

    // The same checks run for the tab's print method and for the pop-up's month row. The second
    // pass also shows that the tick made in the first window was not kept, since Beta has to start
    // unticked again.
    for (const auto& print : std::initializer_list<std::function<void()>> { [&] { calendar->print(); },
             [&] { window->performAction(QStringLiteral("printCalendarMonthView:"), nullptr); } }) {
        QString pages;
        QStringList printed;
        QStringList afterTicking;
        answerNextModalRun<LWCalendarPrintWindowController>(
            [&](LWCalendarPrintWindowController* printWindow) {
                // The pages are read before anything is ticked, so they show what the window
                // printed from its starting choice.
                const auto pdf = Poppler::Document::loadFromData(printWindow->previewPDFData());
                ASSERT_TRUE(pdf);
                // An empty rectangle asks Poppler for the text of the whole page.
                for (int i = 0; i < pdf->numPages(); ++i)
                    pages += pdf->page(i)->text(QRectF());
                for (const QKDMCalendarRef& chosen : printWindow->calendarsForView())
                    printed.append(chosen->title());
                // Ticking it here prints it, and leaves the sidebar alone.
                const auto found = printWindow->calendarsOutline()->findItems(
                    QStringLiteral("Beta"), Qt::MatchExactly | Qt::MatchRecursive);
                ASSERT_EQ(found.size(), 1);
                EXPECT_EQ(found.first()->checkState(1), Qt::Unchecked);
                found.first()->setCheckState(1, Qt::Checked);
                for (const QKDMCalendarRef& chosen : printWindow->calendarsForView())
                    afterTicking.append(chosen->title());
            });
        print();
        EXPECT_EQ(printed, QStringList { QStringLiteral("Alpha") });
        EXPECT_TRUE(pages.contains(QStringLiteral("Lunch"))) << pages.toStdString();
        EXPECT_FALSE(pages.contains(QStringLiteral("Bikes"))) << pages.toStdString();
        EXPECT_FALSE(pages.contains(QStringLiteral("Beta"))) << "nor in the legend";
        EXPECT_EQ(afterTicking, QStringList({ QStringLiteral("Alpha"), QStringLiteral("Beta") }));
        // Beta is still the only unticked calendar in the sidebar, although it was ticked in the
        // print window.
        EXPECT_EQ(calendar->uniqueIDsOfUncheckedCalendars().toStringList(), QStringList { beta });
    }
}

// Steps through the print window's three choices of contacts and compares each with what the tab
// holds: the selected people, the selected group and the whole library.
TEST_F(LWCommandWindowsTest, FilePrintInTheContactsTabHandsOverTheSelectionTheGroupAndTheLibrary)
{
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    ASSERT_NE(local, nullptr);
    QKRecordList people;
    for (const char* name : { "Ada", "Bea", "Cid" }) {
        auto person = std::make_shared<QKPerson>();
        person->setValue(QString::fromLatin1(name), QKFirstNameProperty);
        ASSERT_TRUE(local->addRecord(person));
        people.append(person);
    }
    ASSERT_TRUE(local->save());
    // The first and third person are taken, leaving out the second, so a choice that filled the
    // gap between them would fail.
    const QStringList selected { people[0]->uniqueId(), people[2]->uniqueId() };

    window->activateContactListViewType();
    auto* contacts = qobject_cast<LWContactViewController*>(window->selectedViewController());
    ASSERT_NE(contacts, nullptr);
    contacts->selectPeopleWithUniqueIDs(selected);
    // The test selects no group itself and uses the one the outline already has selected.
    const QKGroupRef group = contacts->groupOutline()->selectedGroup();
    ASSERT_NE(group, nullptr);
    QStringList members;
    for (const QKRecordRef& person : group->members())
        members.append(person->uniqueId());

    bool opened = false;
    // One list for each row of the radio matrix: 0 for the selection, 1 for the group and 2 for
    // the library.
    QStringList chosen[3];
    answerNextModalRun<LWContactPrintWindowController>([&](LWContactPrintWindowController* printWindow) {
        opened = true;
        for (int row = 0; row < 3; ++row) {
            // The chosen contacts are asked for again after each row is selected, so a single
            // modal run covers all three choices.
            printWindow->printContactsMatrix()->selectCellAtRow(row);
            for (const QKRecordRef& person : printWindow->chosenContacts())
                chosen[row].append(person->uniqueId());
        }
    });
    window->performAction(QStringLiteral("print:"), nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(chosen[0], selected) << "the selected people";
    EXPECT_EQ(chosen[1], members) << "the selected group's members";
    // Only presence is checked, as the library may hold other people and its order does not matter
    // here.
    for (const QKRecordRef& person : people)
        EXPECT_TRUE(chosen[2].contains(person->uniqueId())) << "the whole library";
}

// Selects a calendar of the local library and checks that the archiver is given that library. The
// pointers are compared, so an equal copy would not do.
TEST_F(LWCommandWindowsTest, ArchiveOldActivitiesRunsTheArchiverOnTheSelectedCalendarLibrary)
{
    LWCalendarViewController* calendar
        = calendarTab(&LWOrganizerWinController::activateCalendarMonthViewType);
    ASSERT_NE(calendar, nullptr);
    selectNewCalendar(calendar, QStringLiteral("Old"));
    QKLibrary* given = nullptr;
    bool opened = false;
    answerNextModalRun<LWActivityArchiverWindowController>([&](LWActivityArchiverWindowController* archiver) {
        opened = true;
        given = archiver->library();
    });
    controller->archiveOldActivities();
    ASSERT_TRUE(opened);
    EXPECT_EQ(given, QKLibraryManager::sharedManager().localLibrary());
    // Shows that cancelling closed the window and left no modal window behind for a later command
    // to meet.
    EXPECT_EQ(platform::ModalWindow::modalWindow(), nullptr) << "the run has ended";
}

// With all four modifiers held, the preferences command has to open the activity maker for the
// selected calendar and leave the preferences window unmade. With three, it has to open the
// preferences as usual.
TEST_F(LWCommandWindowsTest, PreferencesWithEveryModifierHeldRunsTheActivityMakerInstead)
{
    LWCalendarViewController* calendar
        = calendarTab(&LWOrganizerWinController::activateCalendarMonthViewType);
    ASSERT_NE(calendar, nullptr);
    const QKDMCalendarRef chosen = selectNewCalendar(calendar, QStringLiteral("Trial"));
    ASSERT_EQ(calendar->selectedCalendar()->uniqueId(), chosen->uniqueId());

    QKDMCalendarRef given;
    // Starts as true, so the false expected below can only have been read from the window.
    bool libraryChoice = true;
    answerNextModalRun<LWActivityMakerWindowController>([&](LWActivityMakerWindowController* maker) {
        given = maker->calendar();
        libraryChoice = maker->libraryPopUp()->isEnabled();
    });
    const Qt::KeyboardModifiers all
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    controller->showPreferencesWindowWithModifiers(all);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->uniqueId(), chosen->uniqueId());
    EXPECT_FALSE(libraryChoice) << "the calendar fixes the library";
    EXPECT_EQ(controller->preferencesWindowController(), nullptr) << "nothing else happens";

    // Three of the four are the plain command.
    controller->showPreferencesWindowWithModifiers(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NE(controller->preferencesWindowController(), nullptr);
}

// Opens the same sheet from an address and from the menu action. Unlike the print windows, the
// sheet does not hold up the command, so the test looks at it directly once the command has
// returned.
TEST_F(LWCommandWindowsTest, AWebcalAddressAndTheSubscribeCommandOpenTheSubscriptionSheet)
{
    struct Case {
        const char* name;
        std::function<void()> command;
        // The text expected in the sheet's address field: the whole address when one was opened,
        // and nothing for the plain command.
        QString field;
    };
    const Case cases[] = {
        { "address",
            [this] {
                controller->handleGURLPart2(QStringLiteral("webcal://calendars.example.org/talks.ics"));
            },
            QStringLiteral("webcal://calendars.example.org/talks.ics") },
        { "command", [this] { window->performAction(QStringLiteral("subscribe:"), nullptr); }, QString() },
    };
    for (const Case& c : cases) {
        // Counted anew on each pass, so the checks follow the change made by this command and not
        // a fixed total.
        const int before = LWCalendarSubscribeWindowController::liveControllerCount();
        c.command();
        QDialog* sheet = platform::Sheet::attachedSheet(window->window());
        ASSERT_NE(sheet, nullptr) << c.name;
        EXPECT_EQ(sheet->objectName(), QStringLiteral("CalendarSubscribeWindow")) << c.name;
        EXPECT_EQ(sheet->findChild<QLineEdit*>(QStringLiteral("_urlTxt"))->text(), c.field) << c.name;
        EXPECT_EQ(LWCalendarSubscribeWindowController::liveControllerCount(), before + 1) << c.name;
        platform::Sheet::endSheet(sheet, 0);
        // The sheet's controller is counted as gone only after the event loop has run, so the
        // events have to be handled before the second count.
        QCoreApplication::processEvents();
        EXPECT_EQ(LWCalendarSubscribeWindowController::liveControllerCount(), before) << c.name;
    }
    EXPECT_EQ(controller->winControllers().size(), 1) << "the frontmost window takes the sheet";
}

// Goes through the menu items themselves, which shows that each title is wired to its command.
// What the windows contain is left to the other tests.
TEST_F(LWCommandWindowsTest, TheFileMenuReachesThePrintWindowTheArchiverAndTheSubscriptionSheet)
{
    ASSERT_NE(calendarTab(&LWOrganizerWinController::activateCalendarDayViewType), nullptr);
    // Searches the actions at any depth below the menu bar and triggers the first whose text is
    // exactly the title, ellipsis character included. It returns false when none matches, so a
    // renamed item fails the check around the call.
    const auto trigger = [this](const QString& title) {
        for (QAction* item : window->window()->menuBar()->findChildren<QAction*>()) {
            if (item->text() == title) {
                item->trigger();
                return true;
            }
        }
        return false;
    };
    // The item is triggered inside the helper because it starts a modal run, which needs its
    // answer set up beforehand.
    const PrintWindowSettings printed
        = printWith([&] { EXPECT_TRUE(trigger(QStringLiteral("Print\u2026"))); });
    EXPECT_TRUE(printed.opened);
    EXPECT_EQ(printed.kind, LWCalendarPrintWindowController::DayKind);

    bool archiverOpened = false;
    // Cancelling is left to the helper; the callback only notes that the archiver came up.
    answerNextModalRun<LWActivityArchiverWindowController>(
        [&archiverOpened](LWActivityArchiverWindowController*) { archiverOpened = true; });
    EXPECT_TRUE(trigger(QStringLiteral("Archive Old Events and Tasks\u2026")));
    EXPECT_TRUE(archiverOpened);

    EXPECT_TRUE(trigger(QStringLiteral("Subscribe\u2026")));
    QDialog* sheet = platform::Sheet::attachedSheet(window->window());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), QStringLiteral("CalendarSubscribeWindow"));
    platform::Sheet::endSheet(sheet, 0);
    QCoreApplication::processEvents();
}

} // namespace
