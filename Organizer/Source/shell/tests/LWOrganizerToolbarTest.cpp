// The organizer window's toolbar: its items, the search field's wait after
// typing, the print menu, and the validation tables of items and commands.
#include "DaymoraTestSupport.h"

#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWFindWinController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWButtonToolbarItem.h"
#include "Organizer/Source/shell/LWOrganizerToolbarItems.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/telephony/LWModemSerial.h"
#include "frameworks/QKAppKit/QKImagePopUpButton.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWTableView.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/SearchField.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Each character goes out as its own key press with key code 0, so the receiver can go by the
// event's text alone. sendEvent delivers at once: when this returns, the widget has handled the
// last character, but timers started by the typing have not run yet.
void typeInto(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// For keys known by their code, such as Return and Backspace. The event carries no text, and like
// the typed characters it is handled before the call returns.
void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Runs the event loop for at least the given time. Timers and posted notifications are delivered
// only while events are processed, so a plain sleep here would hold back the very effects the
// tests wait for.
void waitFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Every test starts with a new window holding one contacts tab and with default settings. The
// settings, the notification centers and the local library outlive the window, so a test that
// changes those last two undoes it itself.
class LWOrganizerToolbarTest : public testing::Test {
protected:
    // The order matters: the settings are emptied and the defaults registered before the window is
    // built, so neither the window nor its first tab can pick up a value left by an earlier test.
    void SetUp() override
    {
        daymora_testing::useDaymoraResources();
        daymora_testing::emptySettingsDomain();
        LWPreferences::sharedPreferences().setupDefaultDefaults();
        window = std::make_unique<LWOrganizerWinController>();
        window->newTabAction();
    }
    // The window goes first, so that anything it might store while closing is wiped along with the
    // preferences the test has set.
    void TearDown() override
    {
        window.reset();
        daymora_testing::emptySettingsDomain();
    }
    // Null when the selected tab is not a contacts tab. The tests call this afresh after each
    // switch instead of keeping the pointer, since the answer depends on the tab selected at that
    // moment.
    LWContactViewController* contacts() const
    {
        return qobject_cast<LWContactViewController*>(window->selectedViewController());
    }
    LWCalendarViewController* calendar() const
    {
        return qobject_cast<LWCalendarViewController*>(window->selectedViewController());
    }
    // Validates a throwaway menu item made from an action name and tag. Only the answer survives;
    // a title or check mark set by the validation is lost with the item, so tests that look at
    // those build their own QAction.
    bool menuItemEnabled(const char* action, qint64 tag = 0)
    {
        QAction item;
        platform::ValidatedItem::setAction(&item, QString::fromUtf8(action), tag);
        platform::ValidatedItem validated(&item);
        return window->validateMenuItem(validated);
    }
    std::unique_ptr<LWOrganizerWinController> window;
};

TEST_F(LWOrganizerToolbarTest, TheDefaultToolbarHoldsItsItemsAndUnknownIdentifiersArePlain)
{
    EXPECT_EQ(window->toolbar()->itemIdentifiers(), LWOrganizerToolbarItems::defaultItemIdentifiers());
    EXPECT_NE(window->searchField(), nullptr);
    const QStringList allowed = LWOrganizerToolbarItems::allowedItemIdentifiers();
    EXPECT_EQ(allowed.size(), 16)
        << "twelve items, the customise item, the flexible space, the space and the separator";
    EXPECT_EQ(LWOrganizerToolbarItems::knownItemIdentifiers().size(), 28);
    // The known identifiers outnumber the allowed ones, 28 to 16, so this also covers items that
    // the allowed list leaves out. Each must come with both a label and a tool tip.
    for (const QString& identifier : LWOrganizerToolbarItems::knownItemIdentifiers()) {
        const auto item = window->itemForItemIdentifier(window->toolbar(), identifier, false);
        EXPECT_FALSE(item->label().isEmpty()) << identifier.toStdString();
        EXPECT_FALSE(item->toolTip().isEmpty()) << identifier.toStdString();
    }
    // An identifier nobody knows still gives an item, not null: it keeps the identifier but has no
    // label and no view.
    const auto unknown = window->itemForItemIdentifier(window->toolbar(), QStringLiteral("NoSuchItem"), true);
    EXPECT_EQ(unknown->itemIdentifier(), QStringLiteral("NoSuchItem"));
    EXPECT_TRUE(unknown->label().isEmpty());
    EXPECT_EQ(unknown->view(), nullptr);
    const auto labelora
        = window->itemForItemIdentifier(window->toolbar(), LWToolbarLaunchLabeloraIdentifier, false);
    EXPECT_EQ(labelora->action(), QStringLiteral("launchQUOMApplication:"));
    EXPECT_EQ(labelora->tag(), 2);
}

TEST_F(LWOrganizerToolbarTest, RemovingAndAddingTheSearchItemResetsTheKeyboardLoop)
{
    int resets = 0;
    // The block counts into a local variable by reference, so the observer is removed at the end
    // of the test, before that variable goes away. The test object serves as the key for the
    // removal.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, LWResetTabViewOrder, nullptr, [&resets](const auto&) { ++resets; });
    // Setting the identifiers replaces the whole list, so this drops the search item and
    // searchField() turns null. The print item is in both lists; the second reset therefore comes
    // from the search item returning.
    window->toolbar()->setItemIdentifiers({ LWToolbarPrintFormsIdentifier });
    EXPECT_EQ(window->searchField(), nullptr);
    EXPECT_EQ(resets, 1);
    window->toolbar()->setItemIdentifiers({ LWToolbarPrintFormsIdentifier, LWToolbarSearchIdentifier });
    EXPECT_NE(window->searchField(), nullptr);
    EXPECT_EQ(resets, 2);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(LWOrganizerToolbarTest, TypingSearchesHalfASecondAfterTheLastKeyAndAnEmptyFieldWaits)
{
    platform::SearchField* field = window->searchField();
    ASSERT_NE(field, nullptr);
    // The checks sit on both sides of the half second: after 300 ms nothing has been searched, and
    // after about 700 ms the search for "ab" has run and nothing is pending.
    typeInto(field, QStringLiteral("ab"));
    EXPECT_TRUE(window->searchIsPending());
    EXPECT_TRUE(contacts()->searchString().isEmpty()) << "not while typing";
    waitFor(300);
    EXPECT_TRUE(contacts()->searchString().isEmpty());
    waitFor(400);
    EXPECT_FALSE(window->searchIsPending());
    EXPECT_EQ(contacts()->searchString(), QStringLiteral("ab"));

    // Two Backspaces take "ab" away again. Once the field is empty no search is waiting, so the
    // tab keeps its old search string "ab" until Return is pressed, which searches with the empty
    // text.
    pressKey(field, Qt::Key_Backspace);
    pressKey(field, Qt::Key_Backspace);
    EXPECT_FALSE(window->searchIsPending()) << "an emptied field runs no search";
    waitFor(700);
    EXPECT_EQ(contacts()->searchString(), QStringLiteral("ab"));
    pressKey(field, Qt::Key_Return);
    EXPECT_TRUE(contacts()->searchString().isEmpty()) << "Return searches";

    // The window already exists, so the setting must take effect without a new one. The search
    // string is empty from the Return above; that it is still empty after 700 ms shows that typing
    // alone no longer searches.
    LWPreferences::sharedPreferences().setStartsSearchAfterUserPressesReturn(true);
    typeInto(field, QStringLiteral("cd"));
    EXPECT_FALSE(window->searchIsPending());
    waitFor(700);
    EXPECT_TRUE(contacts()->searchString().isEmpty());
    pressKey(field, Qt::Key_Return);
    EXPECT_EQ(contacts()->searchString(), QStringLiteral("cd"));
}

TEST_F(LWOrganizerToolbarTest, ACriterionSearchesAtOnceOnlyWithTextInTheField)
{
    // With an empty field the criterion is stored but no search is made. isNull() is stricter than
    // isEmpty(): a search for an empty but non-null string would also fail here.
    window->searchCriteriaChanged(4);
    EXPECT_EQ(contacts()->searchCriteria(), 4);
    EXPECT_TRUE(contacts()->searchString().isNull());
    window->searchField()->setText(QStringLiteral("lind"));
    // There is no wait before the checks, so the search must have run inside this call and not
    // after the typing delay.
    window->searchCriteriaChanged(2);
    EXPECT_EQ(contacts()->searchString(), QStringLiteral("lind"));
    EXPECT_EQ(contacts()->searchCriteria(), 2);

    // The field belongs to the window, not to the tab, so "lind" is still in it after the switch
    // and the calendar is searched with the same text.
    window->activateCalendarDayViewType();
    window->calendarSearchCriteriaChanged(3);
    EXPECT_EQ(calendar()->searchCriteriaMask(), 3);
    EXPECT_EQ(calendar()->searchString(), QStringLiteral("lind"));
}

TEST_F(LWOrganizerToolbarTest, ThePrintMenuFollowsTheSelectedTab)
{
    // The window knows the print menu by its title. That is why the menu titled "Other" further
    // down gets no entries from the same call.
    QMenu menu(QStringLiteral("ToolbarPrint"));
    const auto titles = [&menu] {
        QStringList texts;
        for (const QAction* item : menu.actions())
            texts.append(item->text());
        return texts;
    };
    // Each update rebuilds the menu from nothing: the second list holds the calendar's forms
    // without any of the contact forms left over. In both lists the first entry has an empty text.
    window->menuNeedsUpdate(&menu);
    EXPECT_EQ(
        titles(), (QStringList { "", "Label", "Envelope", "Letter", "Fax Cover", "Invoice", "Report" }));
    window->activateCalendarWeekViewType();
    window->menuNeedsUpdate(&menu);
    EXPECT_EQ(titles(), (QStringList { "", "Day", "Week", "Month", "Year", "Report" }));
    QMenu other(QStringLiteral("Other"));
    window->menuNeedsUpdate(&other);
    EXPECT_TRUE(other.actions().isEmpty());

    window->activateCalendarJournalViewType();
    // This item is made after the switch to the journal, so its control must be disabled from the
    // start, before any validation has run. The validation is then asked separately and must
    // agree.
    const auto print = window->itemForItemIdentifier(window->toolbar(), LWToolbarPrintFormsIdentifier, false);
    EXPECT_FALSE(print->view()->isEnabled()) << "made disabled in the journal view";
    EXPECT_FALSE(window->validateToolbarItem(*print));
}

TEST_F(LWOrganizerToolbarTest, TheViewSwitchShowsTheViewOfTheSelectedTab)
{
    platform::SegmentedControl* control = nullptr;
    // The control is owned by its toolbar item, so the pointer is good only while that item stays
    // in the toolbar. The cast gives null for a view of another kind, which the assertion below
    // catches.
    for (const auto& item : window->toolbar()->items())
        if (item->itemIdentifier() == LWToolbarViewTypeSegmentedIdentifier)
            control = dynamic_cast<platform::SegmentedControl*>(item->view());
    ASSERT_NE(control, nullptr);
    // Expected segments come from the same table that the toolbar items offer, so the test does
    // not depend on the order of the segments.
    const auto segmentOf = [](qint32 type) {
        return LWOrganizerToolbarItems::segmentForViewType(LWToolbarViewTypeSegmentedIdentifier, type);
    };
    // The View menu's path, not the switch's own action.
    window->activateCalendarWeekViewType();
    EXPECT_EQ(control->selectedSegment(), segmentOf(LWCalendarWeekViewType));
    // The second tab is put in the contact list view while the first stays in the week view.
    // Selecting the first again must move the switch back, although no view type was activated in
    // between.
    window->newTabAction();
    window->activateContactListViewType();
    EXPECT_EQ(control->selectedSegment(), segmentOf(LWContactListViewType));
    window->selectTabViewItem(window->tabViewItems().first());
    EXPECT_EQ(control->selectedSegment(), segmentOf(LWCalendarWeekViewType)) << "the tab's own view";
}

TEST_F(LWOrganizerToolbarTest, EveryItemThatCanBeShownHasAReceiver)
{
    // The unoffered identifiers are added because such items can still be shown. An identifier
    // that gives no item, or an item without an action, is skipped; the others are all checked,
    // even after one has failed.
    for (const QString& identifier : window->toolbarAllowedItemIdentifiers(window->toolbar())
            + window->toolbarUnofferedItemIdentifiers(window->toolbar())) {
        const auto item = window->itemForItemIdentifier(window->toolbar(), identifier, false);
        // The toolbar enables an item, a control of its own too, only where its action has a receiver.
        if (item && !item->action().isEmpty())
            EXPECT_TRUE(window->respondsToAction(item->action())) << item->action().toStdString();
    }
}

TEST_F(LWOrganizerToolbarTest, NewContactFromACalendarTabTurnsItToContacts)
{
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    const bool wasConnected = library->isConnected();
    // The local library is shared, so it is connected only if it was not already, and the guard
    // disconnects it only in that case. The guard also runs when a later assertion leaves the test
    // early.
    ASSERT_TRUE(wasConnected || library->connectWithError(nullptr));
    const auto disconnect = qScopeGuard([&] {
        if (!wasConnected)
            library->disconnect();
    });
    window->activateCalendarWeekViewType();
    // The action is sent by name while a calendar tab is selected, so contacts() is null until the
    // command has turned that tab to contacts.
    ASSERT_TRUE(window->performAction(QStringLiteral("addNewContact:"), nullptr));
    ASSERT_NE(contacts(), nullptr);
    const std::shared_ptr<QKPerson> person = contacts()->editingPerson();
    ASSERT_NE(person, nullptr);
    // As the person belongs to no library yet, there is no record to remove when the test ends.
    EXPECT_EQ(person->library(), nullptr) << "a new person, kept until it is edited";
}

TEST_F(LWOrganizerToolbarTest, TheSyncItemSaysSyncingOnlyBetweenTandrelsBeginAndEnd)
{
    QKSyncLauncher& launcher = QKSyncLauncher::sharedLauncher();
    bool running = true;
    launcher.setRunningCheckForTesting([&running] { return running; });
    auto sync = window->itemForItemIdentifier(window->toolbar(), LWToolbarSyncIdentifier, false);
    auto* button = dynamic_cast<LWButtonToolbarItem*>(sync.get());
    ASSERT_NE(button, nullptr);

    // One step posts a notice, then sets what the running check answers, then validates the item
    // and compares its label.
    struct Step {
        const QString* notice;
        bool running;
        const char* label;
    };
    // The begin notice alone is not enough: the first step gives "Syncing…" while the program
    // runs, but the third gives "Sync" because it no longer does. The end notice gives "Sync" even
    // though the check still says running.
    const Step steps[] = { { &TandrelDidBeginNotification, true, "Syncing\u2026" },
        { &TandrelDidEndNotification, true, "Sync" }, { &TandrelDidBeginNotification, false, "Sync" } };
    for (const Step& step : steps) {
        platform::DistributedNotificationCenter::defaultCenter().postNotification(
            *step.notice, QString(), {});
        waitFor(200);
        // Changed only after the notice has been delivered. In the third step the begin notice
        // therefore arrives while the check still answers true, and the validation has to ask
        // again to find it false.
        running = step.running;
        EXPECT_TRUE(window->validateToolbarItem(*sync));
        EXPECT_EQ(sync->label(), QString::fromUtf8(step.label)) << step.notice->toStdString() << step.running;
    }
    // The check refers to a local variable and the launcher is shared, so the check is taken out
    // before that variable goes away.
    launcher.setRunningCheckForTesting({});
}

TEST_F(LWOrganizerToolbarTest, CommandsValidateByTheSelectedTab)
{
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    const bool wasConnected = library->isConnected();
    ASSERT_TRUE(wasConnected || library->connectWithError(nullptr));
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("Ann"), QKFirstNameProperty);
    ASSERT_TRUE(library->addRecord(person));
    ASSERT_TRUE(library->save());
    // The library is shared by the tests that follow.
    const auto removePerson = qScopeGuard([&] {
        library->removeRecord(person);
        library->save();
        if (!wasConnected)
            library->disconnect();
    });
    // The person was added behind the table's back, so the table is reloaded first; otherwise
    // there might be no row to select.
    contacts()->reloadPersonTable();
    contacts()->selectPeopleWithUniqueIDs(QStringList { person->uniqueId() });
    EXPECT_TRUE(menuItemEnabled("createLabelsForSelectedContacts:"));
    EXPECT_FALSE(menuItemEnabled("createActivityWorkOrderForAllOrSelectedEventsAndTasks:"));
    EXPECT_FALSE(menuItemEnabled("goToToday:"));
    // The tab is still a contacts tab, but with no row selected the forms for selected contacts
    // are off.
    contacts()->personTable()->selectRowIndexes({});
    EXPECT_FALSE(menuItemEnabled("createEnvelopesForSelectedContacts:"));

    window->activateCalendarListViewType();
    EXPECT_FALSE(menuItemEnabled("createLabelsForSelectedContacts:"));
    EXPECT_TRUE(menuItemEnabled("createActivityWorkOrderForAllOrSelectedEventsAndTasks:"));
    EXPECT_FALSE(menuItemEnabled("goToDate:")) << "not in the calendar list view";
    EXPECT_TRUE(menuItemEnabled("showCalendarListViewColumnClicked:"));
    EXPECT_FALSE(menuItemEnabled("showContactListViewColumnClicked:"));
    window->activateCalendarDayViewType();
    EXPECT_TRUE(menuItemEnabled("goToDate:"));
    EXPECT_FALSE(menuItemEnabled("showCalendarListViewColumnClicked:"));

    // A separate item, because its text matters here: validation renames the command for the day
    // view's daily note even though it answers false.
    QAction save;
    platform::ValidatedItem::setAction(&save, QStringLiteral("saveDocument:"));
    platform::ValidatedItem validatedSave(&save);
    EXPECT_FALSE(window->validateMenuItem(validatedSave));
    EXPECT_EQ(save.text(), QStringLiteral("Save Daily Note"));

    QAction criterion;
    // The item's tag is compared with the window's current criterion. Both are 5, so validation
    // puts a check mark on the item as well as enabling it.
    platform::ValidatedItem::setAction(&criterion, QStringLiteral("searchCriteriaChanged:"), 5);
    platform::ValidatedItem validatedCriterion(&criterion);
    window->setSearchCriteria(5);
    EXPECT_TRUE(window->validateMenuItem(validatedCriterion));
    EXPECT_TRUE(criterion.isChecked());
}

TEST_F(LWOrganizerToolbarTest, WithNoTabSaveExportAndFormsStayEnabled)
{
    // A second window that never gets a tab; the one from SetUp plays no part here.
    LWOrganizerWinController empty;
    QAction item;
    const auto enabled = [&empty, &item](const char* action) {
        platform::ValidatedItem::setAction(&item, QString::fromUtf8(action));
        platform::ValidatedItem validated(&item);
        return empty.validateMenuItem(validated);
    };
    // These answers differ from those with a tab: the label command is refused in a calendar tab,
    // and saving is refused in the day view above, yet without a tab both are enabled.
    for (const char* action : { "saveDocument:", "exportVData:", "createLabelsForSelectedContacts:",
             "createInvoicesForSelectedContacts:" })
        EXPECT_TRUE(enabled(action)) << action;
    for (const char* action : { "duplicate:", "delete:", "goToDate:", "goToToday:", "closeTabAction:",
             "showCalendarListViewColumnClicked:", "showContactListViewColumnClicked:" })
        EXPECT_FALSE(enabled(action)) << action;
}

} // namespace

namespace {

TEST_F(LWOrganizerToolbarTest, TheDateReplacesTheSelectionAndTheTimeGoesBeforeIt)
{
    // The editor is a child of the organizer window, which deletes it. No editor is passed to
    // insertDateOrTime(), so the window must be shown and the focus checked first for the text to
    // land here.
    auto* text = new QTextEdit(window->window());
    window->window()->show();
    window->window()->activateWindow();
    text->setFocus();
    ASSERT_EQ(window->window()->focusWidget(), text);
    for (const bool date : { true, false }) {
        text->setPlainText(QStringLiteral("abcXYZ"));
        // textCursor() returns a copy, so the selection counts only once it is set back. Positions
        // 3 to 6 select "XYZ": the date gives "abc" and the date, the time gives "abc", the time
        // and "XYZ".
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(3);
        cursor.setPosition(6, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        window->insertDateOrTime(date);
        const QString inserted
            = date ? QLocale().toString(QDate::currentDate(), QLocale::LongFormat) : QString();
        if (date)
            EXPECT_EQ(text->toPlainText(), QStringLiteral("abc") + inserted);
        else {
            EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("abc")));
            EXPECT_TRUE(text->toPlainText().endsWith(QStringLiteral("XYZ"))) << "the selection stays";
            // The time itself is not compared; more than the original six characters shows that
            // something was put between the two halves.
            EXPECT_GT(text->toPlainText().size(), 6);
        }
        text->undo();
        EXPECT_EQ(text->toPlainText(), QStringLiteral("abcXYZ")) << "one editing group";
    }
}

TEST_F(LWOrganizerToolbarTest, ColumnsToggleInTheListViewOfTheTab)
{
    window->activateContactListViewType();
    const QStringList shown = contacts()->listViewColumnIdentifiers().toStringList();
    window->showListViewColumnClicked(QStringLiteral("Icon"));
    // Compares membership before and after, so it holds whether or not the icon column is shown by
    // default.
    EXPECT_NE(contacts()->listViewColumnIdentifiers().toStringList().contains(QStringLiteral("Icon")),
        shown.contains(QStringLiteral("Icon")));
    window->showListViewColumnClicked(QStringLiteral("Icon"));
    QStringList again = contacts()->listViewColumnIdentifiers().toStringList();
    again.sort();
    QStringList before = shown;
    before.sort();
    EXPECT_EQ(again, before) << "the column comes back, at the end";
    window->showOrHideAuxiliaryView();
    EXPECT_TRUE(contacts()->isAuxiliaryViewHidden());

    // With the search item in the toolbar this succeeds; once the list is cut to the print item
    // there is nothing to make room for.
    EXPECT_TRUE(window->makeRoomForSearchBox());
    window->toolbar()->setItemIdentifiers({ LWToolbarPrintFormsIdentifier });
    EXPECT_FALSE(window->makeRoomForSearchBox()) << "no search item";
}

} // namespace

namespace {

TEST_F(LWOrganizerToolbarTest, TheDialingButtonsAskTheApplicationController)
{
    LWAppController application;
    auto modem = window->itemForItemIdentifier(window->toolbar(), LWToolbarModemIdentifier, false);
    auto* button = dynamic_cast<LWButtonToolbarItem*>(modem.get());
    ASSERT_NE(button, nullptr);
    // Validation goes through the button's target, so the application controller supplies the tool
    // tip and the enabled state. It is declared before the item and therefore outlives it.
    button->setTarget(&application);
    button->validate();
    EXPECT_EQ(modem->toolTip(), QStringLiteral("Modem is currently disabled; click to enable"));
    // Whether a serial port exists depends on the machine, so the expected state is asked for and
    // not written as a constant.
    EXPECT_EQ(modem->view()->isEnabled(), LWModemSerial::isSerialPortAvailable());
    auto sync = window->itemForItemIdentifier(window->toolbar(), LWToolbarSyncIdentifier, false);
    EXPECT_TRUE(application.validateToolbarItem(*sync));
}

} // namespace

namespace {

TEST_F(LWOrganizerToolbarTest, AnAdvancedSearchTurnsTheFieldOffUntilItIsCleared)
{
    window->window()->show();
    window->performAdvancedSearchPanelAction();
    ASSERT_NE(window->findWindowController(), nullptr);
    // Stands for the click on the panel's search button. The event pass that follows lets any work
    // it has queued finish before the tab is looked at.
    window->findWindowController()->searchClicked();
    QCoreApplication::processEvents();
    EXPECT_TRUE(contacts()->advancedSearchEnabled());
    EXPECT_NE(contacts()->searchSession(), nullptr);
    EXPECT_FALSE(window->searchField()->isEnabled());
    EXPECT_EQ(window->searchField()->placeholderText(), QStringLiteral("(Advanced search)"));
    EXPECT_FALSE(menuItemEnabled("performFindPanelAction:"));
    EXPECT_TRUE(menuItemEnabled("clearAdvancedSearchPanelAction:"));

    // No event pass is needed here: the search session is dropped and the field is usable again by
    // the time the call returns.
    window->clearAdvancedSearchPanelAction();
    EXPECT_FALSE(contacts()->advancedSearchEnabled());
    EXPECT_EQ(contacts()->searchSession(), nullptr);
    EXPECT_TRUE(window->searchField()->isEnabled());
    EXPECT_TRUE(window->searchField()->placeholderText().isEmpty());
}

} // namespace

TEST_F(LWOrganizerToolbarTest, TheViewMenuShowsAndHidesTheCalendarTabsTasksAndMiniMonths)
{
    // Hands back the title as well as the answer. The item is new on each call, so the title can
    // come only from this validation and not from an earlier one.
    const auto validated = [this](const char* action, QString* title) {
        QAction item;
        platform::ValidatedItem::setAction(&item, QString::fromUtf8(action));
        platform::ValidatedItem menuItem(&item);
        const bool enabled = window->validateMenuItem(menuItem);
        *title = item.text();
        return enabled;
    };
    QString title;
    EXPECT_FALSE(validated("showOrHideTaskView:", &title)) << "no calendar tab";
    window->activateCalendarWeekViewType();
    ASSERT_NE(calendar(), nullptr);
    ASSERT_TRUE(validated("showOrHideTaskView:", &title));
    EXPECT_EQ(title, QStringLiteral("Hide Tasks"));
    window->performAction(QStringLiteral("showOrHideTaskView:"), nullptr);
    EXPECT_TRUE(calendar()->isTaskViewHidden());
    // The title names what the command would do next, so it changes only when the item is
    // validated again after the pane was hidden.
    validated("showOrHideTaskView:", &title);
    EXPECT_EQ(title, QStringLiteral("Show Tasks"));

    ASSERT_TRUE(validated("showOrHideMiniMonths:", &title));
    EXPECT_EQ(title, QStringLiteral("Hide Mini Months"));
    window->performAction(QStringLiteral("showOrHideMiniMonths:"), nullptr);
    EXPECT_TRUE(calendar()->isMiniCalendarMatrixHidden());

    window->activateCalendarYearViewType();
    EXPECT_FALSE(validated("showOrHideTaskView:", &title)) << "the year view has no tasks pane";
}
