// The organizer window's toolbar: its items and their controls, the search
// field with its wait after typing, and the print pop-up's print window and
// work orders.
#include "Organizer/Source/calendar-exchange/LWCalendarSubscribeWindowController.h"
#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintWindowController.h"
#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWFindWinController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWLabeloraLauncher.h"
#include "Organizer/Source/shell/LWOrganizerToolbarItems.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/LWWorkOrder.h"
#include "frameworks/QKAppKit/QKImagePopUpButton.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/SearchField.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>

#include <span>

// Builds the toolbar and binds action names to handlers, so toolbar controls and print-menu rows
// reach the controller by name. Controls of inserted items sit in weak pointers that are cleared
// when the toolbar lets the item go, so the code that uses them tests for null. Typing starts a
// timer, and search() stops it and hands the field's text and the criteria to the selected tab.
// Print commands open a print window or build a work order for Labelora. buildToolbar has to run
// first, since it makes the timer and the toolbar the other methods use.
const QString LWResetTabViewOrder = QStringLiteral("LWResetTabViewOrder");

namespace {

// Answers null for a calendar tab and also for a null controller, so callers can pass
// selectedViewController() without testing it.
LWContactViewController* selectedContactsTab(LWOrganizerViewController* controller)
{
    return qobject_cast<LWContactViewController*>(controller);
}

LWCalendarViewController* selectedCalendarTab(LWOrganizerViewController* controller)
{
    return qobject_cast<LWCalendarViewController*>(controller);
}

// One row of the print pop-up, read in two places: registerActions binds the action name to the
// order or view type, and menuNeedsUpdate shows the title and image and sends the action by name.
// A new row therefore needs its action registered, or choosing it reaches no handler.
struct LWPrintMenuRow {
    const char* title;
    const char* action;
    const char* image;
    qint64 orderType; // 0 for the calendar views
    // Compared with the year view's type in registerActions to tell the printable views, 2 to 5,
    // from the report, 6. The contact rows leave it at 0 and do not use it.
    qint32 viewType;
};

// Order types 1 to 6 lie apart from the activity types 101 and 102, so launchJVWithOrderType sends
// them to the selected contacts.
const LWPrintMenuRow contactPrintMenuRows[] = {
    { "Label", "createLabelsForSelectedContacts:", "Label", 1, 0 },
    { "Envelope", "createEnvelopesForSelectedContacts:", "Envelope", 2, 0 },
    { "Letter", "createLettersForSelectedContacts:", "Letter", 3, 0 },
    { "Fax Cover", "createFAXCoversForSelectedContacts:", "FAX", 4, 0 },
    { "Invoice", "createInvoicesForSelectedContacts:", "Invoice", 5, 0 },
    { "Report", "createContactListsForSelectedContacts:", "ContactList", 6, 0 },
};

const LWPrintMenuRow calendarPrintMenuRows[] = {
    { "Day", "printCalendarDayView:", "View_Day", 0, 2 },
    { "Week", "printCalendarWeekView:", "View_Week", 0, 3 },
    { "Month", "printCalendarMonthView:", "View_Month", 0, 4 },
    { "Year", "printCalendarYearView:", "View_Year", 0, 5 },
    { "Report", "createActivityWorkOrderForAllOrSelectedEventsAndTasks:", "ActivityReport", 0, 6 },
};

// A name without an image gives an empty icon, so the entry still appears with its title alone.
QIcon printMenuIcon(const char* name)
{
    const QImage image = platform::imageNamed(QString::fromUtf8(name));
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

// The order matters: the timer and the actions exist before the toolbar does, and the delegate is
// set last, once the toolbar is configured and in the window. Items asked for from then on find
// their actions registered and the search timer made.
void LWOrganizerWinController::buildToolbar()
{
    _searchTimer = new QTimer(this);
    _searchTimer->setSingleShot(true);
    // Milliseconds. Each edit starts the wait again, so a burst of typing ends in one search:
    // edits at 0, 200 and 400 ms search at 900 ms.
    _searchTimer->setInterval(500);
    connect(_searchTimer, &QTimer::timeout, this, [this] { search(); });
    registerActions();

    _toolbar = std::make_unique<platform::Toolbar>(LWOrganizer7ToolbarIdentifier, _window);
    _toolbar->setAutosavesConfiguration(true);
    _toolbar->setAllowsUserCustomization(true);
    // Actions sent by toolbar items start their way at this controller.
    _toolbar->setFirstResponderProvider([this]() -> platform::Responder* { return this; });
    _window->addToolBar(_toolbar->qToolBar());
    _toolbar->setDelegate(this);
}

void LWOrganizerWinController::registerActions()
{
    const std::pair<const char*, qint32> activations[]
        = { { "activateContactViewType:", 0 }, { "activateContactListViewType:", 1 },
              { "activateCalendarDayViewType:", 2 }, { "activateCalendarWeekViewType:", 3 },
              { "activateCalendarMonthViewType:", 4 }, { "activateCalendarYearViewType:", 5 },
              { "activateCalendarListViewType:", 6 }, { "activateCalendarJournalViewType:", 7 } };
    // The type is copied into the handler, because the table is gone when the action fires. The
    // handlers call changeViewTypeAction rather than activateViewType, so the switches, the search
    // field and the validation follow the new view.
    for (const auto& [action, type] : activations)
        addAction(QString::fromUtf8(action), [this, type = type](QObject*) { changeViewTypeAction(type); });
    // The view switches and the view pop-up change the view themselves; the
    // toolbar enables them only where their action has a receiver.
    addAction(QStringLiteral("changeViewTypeAction:"), [](QObject*) {});
    for (const LWPrintMenuRow& row : contactPrintMenuRows)
        addAction(QString::fromUtf8(row.action),
            [this, orderType = row.orderType](QObject*) { launchJVWithOrderType(orderType); });
    for (const LWPrintMenuRow& row : calendarPrintMenuRows) {
        // The report row has order type 0 too, but its view type 6 is above the year view's 5,
        // which keeps it out. Its name is bound further down to the method that asks which
        // activities to cover.
        if (row.orderType == 0 && row.viewType <= LWCalendarYearViewType)
            addAction(QString::fromUtf8(row.action),
                [this, viewType = row.viewType](QObject*) { printCalendarView(viewType); });
    }
    addAction(QStringLiteral("print:"), [this](QObject*) {
        if (LWOrganizerViewController* selected = selectedViewController())
            selected->print();
    });
    addAction(QStringLiteral("subscribe:"),
        [this](QObject*) { LWCalendarSubscribeWindowController::runSheetInWindow(_window); });
    addAction(QStringLiteral("createActivityWorkOrderForAllOrSelectedEventsAndTasks:"),
        [this](QObject*) { createActivityWorkOrderForAllOrSelectedEventsAndTasks(); });
    addAction(QStringLiteral("search:"), [this](QObject*) { search(); });
    addAction(QStringLiteral("performAdvancedSearchPanelAction:"),
        [this](QObject*) { performAdvancedSearchPanelAction(); });
    addAction(QStringLiteral("clearAdvancedSearchPanelAction:"),
        [this](QObject*) { clearAdvancedSearchPanelAction(); });
    addAction(QStringLiteral("performFindPanelAction:"), [this](QObject*) { performFindPanelAction(); });
    addAction(QStringLiteral("saveDocument:"), [this](QObject*) { saveDocument(); });
    addAction(QStringLiteral("insertDate:"), [this](QObject*) { insertDateOrTime(true); });
    addAction(QStringLiteral("insertTime:"), [this](QObject*) { insertDateOrTime(false); });
    addAction(QStringLiteral("showOrHideAuxiliaryView:"), [this](QObject*) { showOrHideAuxiliaryView(); });
    addAction(QStringLiteral("makeRoomForSearchBox:"), [this](QObject*) { makeRoomForSearchBox(); });
    // Both names share one handler: the column's identifier travels in the menu item's data, and
    // showListViewColumnClicked finds out the kind of tab itself. Without a QAction as sender
    // there is no column, so nothing happens.
    for (const char* action : { "showContactListViewColumnClicked:", "showCalendarListViewColumnClicked:" })
        addAction(QString::fromUtf8(action), [this](QObject* sender) {
            if (const auto* item = qobject_cast<QAction*>(sender))
                showListViewColumnClicked(item->data().toString());
        });
    addAction(QStringLiteral("closeTabAction:"), [this](QObject*) { closeTabAction(); });
    addAction(QStringLiteral("delete:"), [this](QObject*) {
        if (LWOrganizerViewController* selected = selectedViewController())
            selected->removeSelectedObjects();
    });
    addAction(QStringLiteral("duplicate:"), [this](QObject*) {
        if (LWOrganizerViewController* selected = selectedViewController())
            selected->duplicateSelectedObjects();
        // Empties the field and searches at once with empty text, so the tab's text search is
        // dropped after the copy is made.
        setSearchString(QString());
    });
    addAction(QStringLiteral("syncNow:"), [](QObject*) { QKSyncLauncher::sharedLauncher().doSync(); });
    // The application's actions, while there is an application controller.
    addAction(QStringLiteral("showAccountsPreferencesWindow:"), [](QObject*) {
        if (LWAppController* app = LWAppController::sharedController())
            app->showAccountsPreferencesWindow();
    });
    // The number paired with each name is the device handed to the application controller: 0 for
    // Bluetooth, 1 for the serial port.
    for (const auto& [action, device] :
        { std::pair { "enableDisableBluetooth:", 0 }, std::pair { "enableDisableSerialPort:", 1 } })
        addAction(QString::fromUtf8(action), [device = device](QObject*) {
            if (LWAppController* app = LWAppController::sharedController())
                app->enableDisableSerialDevice(device);
        });
    addAction(QStringLiteral("openRecorderWindow:"), [](QObject*) {
        if (LWAppController* app = LWAppController::sharedController())
            app->openRecorderWindow();
    });
    // Calls a static function, so unlike the actions above it needs no application controller. A
    // sender that is no QAction gives tag 0.
    addAction(QStringLiteral("launchQUOMApplication:"), [](QObject* sender) {
        auto* item = qobject_cast<QAction*>(sender);
        LWAppController::launchQUOMApplication(item ? platform::ValidatedItem(item).tag() : 0);
    });
    registerTabCommands();
}

// Toolbar delegate

QStringList LWOrganizerWinController::toolbarAllowedItemIdentifiers(platform::Toolbar*)
{
    return LWOrganizerToolbarItems::allowedItemIdentifiers();
}

QStringList LWOrganizerWinController::toolbarUnofferedItemIdentifiers(platform::Toolbar*)
{
    // Still built when a saved configuration names them.
    const QStringList offered = LWOrganizerToolbarItems::allowedItemIdentifiers();
    QStringList identifiers;
    // What is known but not offered, in the order of the known list: known {A, B, C} with offered
    // {A, C} gives {B}.
    for (const QString& identifier : LWOrganizerToolbarItems::knownItemIdentifiers()) {
        if (!offered.contains(identifier))
            identifiers.append(identifier);
    }
    return identifiers;
}

QStringList LWOrganizerWinController::toolbarDefaultItemIdentifiers(platform::Toolbar*)
{
    return LWOrganizerToolbarItems::defaultItemIdentifiers();
}

// Makes the item from a context of callbacks and ties the control of an inserted item to its
// field. An item that will not be inserted, such as a copy for the customization palette, goes
// back before that step; otherwise its control would take the place of the one in the toolbar.
std::unique_ptr<platform::ToolbarItem> LWOrganizerWinController::itemForItemIdentifier(
    platform::Toolbar* toolbar, const QString& identifier, bool willBeInserted)
{
    LWOrganizerToolbarItems::Context context;
    context.smallSize = toolbar && toolbar->sizeMode() == platform::ToolbarSizeMode::Small;
    const LWOrganizerViewController* selected = selectedViewController();
    // Without a tab the type is -1, which is none of the view types 0 to 7. The value is taken
    // once, when the item is made; later changes reach the controls through
    // updateViewTypeControls.
    context.selectedViewType = selected ? selected->viewType() : -1;
    context.changeViewType = [this](qint32 type) { changeViewTypeAction(type); };
    // The second argument is dropped and the sender is null, so a handler that reads a tag from
    // its sender gets 0 on this way.
    context.sendAction = [this](const QString& action, qint64) { performAction(action, nullptr); };
    context.printMenuNeedsUpdate = [this](QMenu* menu) { menuNeedsUpdate(menu); };
    context.window = this;
    context.application = LWAppController::sharedController();
    std::unique_ptr<platform::ToolbarItem> item = LWOrganizerToolbarItems::makeItem(identifier, context);
    if (!willBeInserted)
        return item;

    // Only items going into the toolbar keep their control in a field, until
    // the toolbar lets the item go.
    QWidget* view = item->view();
    // The branches below count on makeItem giving an LWButtonToolbarItem for each identifier they
    // name, since they call it without a test.
    auto* kept = dynamic_cast<LWButtonToolbarItem*>(item.get());
    if (identifier == LWToolbarViewTypePopUpIdentifier) {
        _viewSwitcherPopUp = dynamic_cast<QKImagePopUpButton*>(view);
        // The weak pointer alone would become null only when the widget is destroyed; the handler
        // clears it as soon as the toolbar gives up the item.
        kept->setRemovalHandler([this] { _viewSwitcherPopUp = nullptr; });
    } else if (identifier == LWToolbarViewTypeSegmentedIdentifier) {
        _viewSwitcher = dynamic_cast<platform::SegmentedControl*>(view);
        kept->setRemovalHandler([this] { _viewSwitcher = nullptr; });
    } else if (identifier == LWToolbarContactViewTypeSegmentedIdentifier) {
        _contactViewSwitcher = dynamic_cast<platform::SegmentedControl*>(view);
        kept->setRemovalHandler([this] { _contactViewSwitcher = nullptr; });
    } else if (identifier == LWToolbarCalendarViewTypeSegmentedIdentifier) {
        _calendarViewSwitcher = dynamic_cast<platform::SegmentedControl*>(view);
        kept->setRemovalHandler([this] { _calendarViewSwitcher = nullptr; });
    } else if (identifier == LWToolbarSearchIdentifier) {
        _searchField = dynamic_cast<platform::SearchField*>(view);
        // textEdited comes only from the user's edits, not from setText, so a text set by
        // setSearchString does not start the timer.
        connect(_searchField, &QLineEdit::textEdited, this, [this] { searchTextDidChange(); });
        connect(_searchField, &QLineEdit::returnPressed, this, [this] { searchFieldDidEndEditing(true); });
        _searchField->setAction([this](platform::SearchField&) { search(); });
        // The search field takes part in the tab's keyboard loop.
        kept->setRemovalHandler([this, field = QPointer<platform::SearchField>(_searchField)] {
            // A new search item may be inserted before the old one is let go, and the field then
            // already points to the new control. The comparison clears it only if it is still the
            // removed one.
            if (_searchField == field)
                _searchField = nullptr;
            // A search still waiting must not fire once the field is gone, because search() would
            // then run with empty text.
            _searchTimer->stop();
            platform::NotificationCenter::defaultCenter().postNotification(LWResetTabViewOrder);
        });
        // A field inserted while an advanced search is on starts out disabled, as the stored state
        // asks.
        updateSearchFieldForSelectedTab();
        platform::NotificationCenter::defaultCenter().postNotification(LWResetTabViewOrder);
    }
    return item;
}

void LWOrganizerWinController::forceToolbarToValidate()
{
    // Callers may come before buildToolbar has made the toolbar.
    if (!_toolbar)
        return;
    _toolbar->validateVisibleItems();
    // Button items are asked directly as well, whether or not the toolbar's own pass above reached
    // them.
    for (const auto& item : _toolbar->items()) {
        if (auto* button = dynamic_cast<LWButtonToolbarItem*>(item.get()))
            button->validate();
    }
}

// The view changes first, because the steps after it read the selected tab, whose controller the
// change may replace. The validation comes last and so judges the new view.
void LWOrganizerWinController::changeViewTypeAction(qint32 viewType)
{
    activateViewType(viewType);
    updateViewTypeControls();
    updateSearchFieldForSelectedTab();
    forceToolbarToValidate();
}

void LWOrganizerWinController::updateViewTypeControls()
{
    const qint32 shown = selectedViewController() ? selectedViewController()->viewType() : -1;
    // Each switch has its own set of segments, so the shown type is turned into a segment by the
    // switch's identifier. A switch whose item is not in the toolbar is null and is passed over.
    for (const auto& [control, identifier] :
        { std::pair { _viewSwitcher.data(), LWToolbarViewTypeSegmentedIdentifier },
            std::pair { _contactViewSwitcher.data(), LWToolbarContactViewTypeSegmentedIdentifier },
            std::pair { _calendarViewSwitcher.data(), LWToolbarCalendarViewTypeSegmentedIdentifier } }) {
        if (control)
            control->setSelectedSegment(LWOrganizerToolbarItems::segmentForViewType(identifier, shown));
    }
    if (_viewSwitcherPopUp && _viewSwitcherPopUp->popupMenu()) {
        for (QAction* entry : _viewSwitcherPopUp->popupMenu()->actions()) {
            // An entry without a tag reads as 0, the same number as the contact view type, so only
            // checkable entries are compared.
            if (entry->isCheckable())
                entry->setChecked(entry->property("tag").toInt() == shown);
        }
    }
}

// Search

platform::SearchField* LWOrganizerWinController::searchField() const
{
    return _searchField.data();
}

void LWOrganizerWinController::updateSearchFieldForSelectedTab()
{
    if (_searchField)
        _searchField->setFieldEnabled(_searchFieldEnabled);
}

bool LWOrganizerWinController::searchIsPending() const
{
    // The timer is null until buildToolbar runs, and that counts as no search pending.
    return _searchTimer && _searchTimer->isActive();
}

void LWOrganizerWinController::searchTextDidChange()
{
    // 1. With search after Return on, only Return searches.
    if (LWPreferences::sharedPreferences().startsSearchAfterUserPressesReturn())
        return;
    // The old wait ends before the text is looked at, so an edit that empties the field cancels a
    // waiting search and starts no new one.
    _searchTimer->stop();
    if (_searchField && !_searchField->text().isEmpty())
        _searchTimer->start();
}

void LWOrganizerWinController::searchFieldDidEndEditing(bool byReturn)
{
    // 2. The field's own action searches on Return in either mode.
    if (byReturn && LWPreferences::sharedPreferences().startsSearchAfterUserPressesReturn())
        search();
}

// Stopping the timer first keeps a search started by Return or by an action from being followed by
// a second one for the same typing. Without a field the text is empty. A contacts tab and a
// calendar tab each get their own criteria with the same text.
void LWOrganizerWinController::search()
{
    // 3.
    _searchTimer->stop();
    const QString text = _searchField ? _searchField->text() : QString();
    LWOrganizerViewController* selected = selectedViewController();
    if (auto* contacts = selectedContactsTab(selected))
        contacts->setSearchCriteria(_searchCriteria, text);
    else if (auto* calendar = selectedCalendarTab(selected))
        calendar->setSearchCriteriaMask(_calendarSearchCriteria, text);
}

// Setting the text does not start the timer, so the search is run here, at once. Without a field
// the string is not kept, and the search runs with empty text.
void LWOrganizerWinController::setSearchString(const QString& string)
{
    if (_searchField)
        _searchField->setText(string);
    search();
}

void LWOrganizerWinController::searchCriteriaChanged(qint32 criteria)
{
    // 4.
    setSearchCriteria(criteria);
    // With an empty field the criterion is only stored and counts from the next search.
    if (_searchField && !_searchField->text().isEmpty())
        search();
}

void LWOrganizerWinController::calendarSearchCriteriaChanged(qint32 criteria)
{
    setCalendarSearchCriteria(criteria);
    if (_searchField && !_searchField->text().isEmpty())
        search();
}

void LWOrganizerWinController::setSearchCriteria(qint32 criteria)
{
    // 5. The calendar tab learns its criterion when the search runs.
    _searchCriteria = criteria;
    // The tab gets the criterion without a text; searchCriteriaChanged runs the search itself when
    // the field has one.
    if (auto* contacts = selectedContactsTab(selectedViewController()))
        contacts->setSearchCriteriaButDontActuallySearch(criteria);
}

void LWOrganizerWinController::setCalendarSearchCriteria(qint32 criteria)
{
    _calendarSearchCriteria = criteria;
}

void LWOrganizerWinController::performAdvancedSearchPanelAction()
{
    // 1. A contacts tab only: this build's calendar tab has no find sheet.
    if (!selectedContactsTab(selectedViewController()))
        return;
    // The find controller is kept after the sheet ends, so the next sheet opens on the same one
    // and sheetDidEnd can read its session.
    if (!_findWindowController)
        _findWindowController = new LWFindWinController(this);
    // The sheet's result code is ignored: sheetDidEnd goes by the search session, where null means
    // no advanced search.
    _findWindowController->beginSheet(_window, [this](qint64) { sheetDidEnd(); });
}

void LWOrganizerWinController::sheetDidEnd()
{
    // 2.-3.
    auto* contacts = selectedContactsTab(selectedViewController());
    // The tab is looked up again when the sheet ends, and the session is handed over only if it is
    // a contacts tab.
    if (!contacts || !_findWindowController)
        return;
    const std::shared_ptr<QKContactSearchSession> session = _findWindowController->searchSession();
    contacts->setSearchSession(session);
    contacts->setAdvancedSearchEnabled(session != nullptr);
    // Read back from the tab rather than taken from the session, so the field is off exactly when
    // the tab says that it searches by the session.
    _searchFieldEnabled = !contacts->advancedSearchEnabled();
    if (_searchField) {
        _searchField->setFieldEnabled(_searchFieldEnabled);
        _searchField->setPlaceholderText(_searchFieldEnabled
                ? QString()
                : platform::localizedString(QStringLiteral("(Advanced search)"), {}));
    }
    // Hidden, not destroyed, because the find controller and its window serve the next search too.
    if (QDialog* sheet = _findWindowController->window())
        sheet->hide();
}

void LWOrganizerWinController::clearAdvancedSearchPanelAction()
{
    // 4.
    if (auto* contacts = selectedContactsTab(selectedViewController())) {
        contacts->setSearchSession(nullptr);
        contacts->setAdvancedSearchEnabled(false);
    }
    // The field comes back on whichever kind of tab is selected, even without one; its text stays
    // as it was.
    _searchFieldEnabled = true;
    if (_searchField) {
        _searchField->setPlaceholderText(QString());
        _searchField->setFieldEnabled(true);
    }
}

void LWOrganizerWinController::performFindPanelAction()
{
    if (!_searchField)
        return;
    // The toolbar is shown first, since a field inside a hidden bar could not take the keyboard.
    _toolbar->qToolBar()->setVisible(true);
    _searchField->setFocus();
}

// Print menu and work orders

void LWOrganizerWinController::menuNeedsUpdate(QMenu* menu)
{
    // Other menus pass through untouched; only the print pop-up's menu, known by its title, is
    // filled again.
    if (!menu || menu->title() != QLatin1String("ToolbarPrint"))
        return;
    menu->clear();
    // The first entry has an icon but no text and no action, so the print rows begin at the second
    // place. Without a tab there are no rows and this entry stands alone.
    menu->addAction(printMenuIcon("TBPrint"), QString());
    LWOrganizerViewController* selected = selectedViewController();
    std::span<const LWPrintMenuRow> rows;
    if (selectedContactsTab(selected))
        rows = contactPrintMenuRows;
    else if (selectedCalendarTab(selected))
        rows = calendarPrintMenuRows;
    for (const LWPrintMenuRow& row : rows) {
        QAction* item = menu->addAction(
            printMenuIcon(row.image), LWOrganizerToolbarItems::toolbarText(QString::fromUtf8(row.title)));
        const QString action = QString::fromUtf8(row.action);
        // The name is stored on the item so that validation can find its rule, and the same name
        // is sent on a click with the item as sender.
        platform::ValidatedItem::setAction(item, action);
        connect(item, &QAction::triggered, this, [this, action, item] { performAction(action, item); });
    }
}

void LWOrganizerWinController::printCalendarView(qint32 viewType)
{
    auto* calendar = selectedCalendarTab(selectedViewController());
    if (!calendar)
        return;
    // The window lives only for this call: everything is set before runModal, and the window goes
    // away when that returns.
    LWCalendarPrintWindowController printWindow;
    printWindow.setViewToShow(viewType);
    printWindow.setStartDate(calendar->currentDate());
    // The calendars unchecked in the tab start out unchecked for printing as well.
    printWindow.uncheckCalendarsWithUniqueIDs(calendar->uniqueIDsOfUncheckedCalendars().toStringList());
    printWindow.setShowEvents(calendar->dayWeekMonthListViewsShowEvents());
    printWindow.setShowTasks(calendar->dayWeekMonthListViewsShowTasks());
    printWindow.runModal();
}

QVariantMap LWOrganizerWinController::jvWorkOrderDictionaryForSelectedContactsUsingOrderType(qint64 orderType)
{
    auto* contacts = selectedContactsTab(selectedViewController());
    // Without a contacts tab the order still carries its type, with no people in it.
    if (!contacts)
        return LWWorkOrder::contactOrder(orderType, {});
    // 1. The order holds what the user sees.
    if (contacts->selectedPersonWasUpdated())
        contacts->forceSelectedUserToBeSaved();
    // 2. The stored records of the selection.
    QKLibrary* library = contacts->selectedLibrary();
    // A tab without a selected library falls back to the local one; if there is none either, the
    // order goes out without people.
    if (!library)
        library = QKLibraryManager::sharedManager().localLibrary();
    // People are fetched from the library by ID, not taken from the tab, so the save above has to
    // come first for an unsaved edit to reach the order.
    QStringList uniqueIDs;
    for (const QVariant& uniqueID : contacts->uniqueIDsOfSelectedPeople().toList())
        uniqueIDs.append(uniqueID.toString());
    const QKRecordList people = library ? library->recordsWithUniqueIDs(uniqueIDs) : QKRecordList {};
    // 3.
    return LWWorkOrder::contactOrder(orderType, people);
}

QVariantMap LWOrganizerWinController::jvWorkOrderDictionaryForAllOrSelectedEventsAndTasks(bool all)
{
    // Without a calendar tab both dates stay invalid and the records empty, and the order is built
    // from those.
    QDateTime start;
    QDateTime end;
    QKRecordList records;
    if (auto* calendar = selectedCalendarTab(selectedViewController())) {
        calendar->startDateInCurrentView(&start, &end);
        // The selection lists events before tasks: two events and one task give three records with
        // the task last.
        records = all ? calendar->allEventsAndTasksInView()
                      : calendar->selectedCalendarEvents() + calendar->selectedCalendarTasks();
    }
    return LWWorkOrder::calendarOrder(
        all ? LWWorkOrder::AllActivitiesOrderType : LWWorkOrder::SelectedActivitiesOrderType, records, start,
        end, QDateTime::currentDateTimeUtc());
}

void LWOrganizerWinController::launchJVWithOrderType(qint64 orderType)
{
    // 1. Labelora is found before anything is saved or fetched.
    if (!LWLabeloraLauncher::locateLabelora()) {
        LWLabeloraLauncher::applicationURLForQUOMJV();
        return;
    }
    // 3.-5.
    QVariantMap order;
    // Only the two activity types read the calendar tab. Any other number, such as 1 to 6 from the
    // contact rows, is taken as a contact form.
    if (orderType == LWWorkOrder::AllActivitiesOrderType)
        order = jvWorkOrderDictionaryForAllOrSelectedEventsAndTasks(true);
    else if (orderType == LWWorkOrder::SelectedActivitiesOrderType)
        order = jvWorkOrderDictionaryForAllOrSelectedEventsAndTasks(false);
    else
        order = jvWorkOrderDictionaryForSelectedContactsUsingOrderType(orderType);
    LWLabeloraLauncher::launchWithWorkOrder(order);
}

// With nothing selected there is no choice to offer, so the question comes up only when at least
// one event or task is selected.
void LWOrganizerWinController::createActivityWorkOrderForAllOrSelectedEventsAndTasks()
{
    auto* calendar = selectedCalendarTab(selectedViewController());
    if (!calendar)
        return;
    const qsizetype events = calendar->selectedCalendarEvents().size();
    const qsizetype tasks = calendar->selectedCalendarTasks().size();
    // 2. Nothing selected: the print window on its report (the list view type)
    //    of everything in view.
    if (events + tasks == 0) {
        printCalendarView(LWCalendarListViewType);
        return;
    }
    // 1.
    platform::Alert alert;
    alert.setMessageText(platform::localizedString(
        QStringLiteral(
            "Would you like to create an activity work order for all events and tasks in the view, or "
            "just the ones you have selected?"),
        {}));
    QString counts = platform::localizedString(
        QStringLiteral(
            "A selected items order would cover the selected %d event(s) and selected %d task(s)."),
        {});
    // Each pass fills the first %d still left, events before tasks: with 3 and 2 the text reads
    // "selected 3 event(s) and selected 2 task(s)". A translation has to keep that order; if it
    // has fewer marks, the count left over is skipped.
    for (const qsizetype count : { events, tasks }) {
        const qsizetype at = counts.indexOf(QLatin1String("%d"));
        if (at >= 0)
            counts.replace(at, 2, QString::number(count));
    }
    alert.setInformativeText(counts);
    // The order of these calls decides the answers tested below: first is the selection, second is
    // Cancel, third is everything.
    alert.addButtonWithTitle(platform::localizedString(QStringLiteral("Selected Events and Tasks"), {}));
    alert.addButtonWithTitle(platform::localizedString(QStringLiteral("Cancel"), {}));
    alert.addButtonWithTitle(platform::localizedString(QStringLiteral("All Events and Tasks"), {}));
    // Cancel matches neither test, so nothing is made. The selection becomes a work order, while
    // the answer for all opens the print window on its report, as when nothing is selected.
    const qint64 answer = alert.runModal();
    if (answer == platform::AlertFirstButtonReturn)
        launchJVWithOrderType(LWWorkOrder::SelectedActivitiesOrderType);
    else if (answer == platform::AlertThirdButtonReturn)
        printCalendarView(LWCalendarListViewType);
}
