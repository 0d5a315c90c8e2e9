// The organizer window: its tabs, their selection, swapping a tab's
// controller between contacts and calendar, and the settings it follows.
#include "Organizer/Source/shell/LWOrganizerWinController.h"

#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWMainMenu.h"
#include "Organizer/Source/shell/LWOrganizerViewController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

// Builds one organizer window and runs its tabs, each shown by a contacts or a calendar
// controller. The controller list runs parallel to the tab view's items: an index finds the item
// of a controller, while the shared view pointer finds the controller of the selected item, so
// both pairings must hold after every change. Choosing a view type of the other kind replaces the
// controller inside the same tab and carries its saved state across. Tab changes, closing and loss
// of focus all pass through cvcLosingFocus, which saves the selected tab. Setting changes and sync
// notices arrive through two notification centers, and both registrations end in the destructor.
const QString TandrelDidBeginNotification = QStringLiteral("TandrelDidBeginNotification");
const QString TandrelDidEndNotification = QStringLiteral("TandrelDidEndNotification");
const QString LWUpdateTabLabels = QStringLiteral("LWUpdateTabLabels");

namespace {

// Both keys can stand in one tab's saved entry, so a tab that is swapped to the other kind and
// back finds its earlier state again.
const QString contactStateKey = QStringLiteral("LWContactViewControllerState");
const QString calendarStateKey = QStringLiteral("LWCalendarViewControllerState");
constexpr int baseBottomBorder = 33;

// Gives null for a calendar controller and for null itself, so callers pass
// selectedViewController() straight in and test only the result.
LWContactViewController* asContactController(LWOrganizerViewController* controller)
{
    return qobject_cast<LWContactViewController*>(controller);
}

LWCalendarViewController* asCalendarController(LWOrganizerViewController* controller)
{
    return qobject_cast<LWCalendarViewController*>(controller);
}

} // namespace

void LWOrganizerWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Qt sends ActivationChange both on gaining and on losing activation; isActiveWindow() tells
    // the two apart.
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        emit windowDidBecomeKey();
    else
        emit windowDidResignKey();
}

void LWOrganizerWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    emit windowDidShow();
}

void LWOrganizerWindow::closeEvent(QCloseEvent* event)
{
    // The signal goes out before the event is accepted, so the save it triggers runs while the
    // window and its tabs still exist.
    emit windowWillClose();
    event->accept();
}

LWOrganizerWinController::LWOrganizerWinController()
    : _window(new LWOrganizerWindow)
{
    _window->setObjectName(QStringLiteral("OrganizerWindow"));
    // Closing only hides the window. This controller keeps using it afterwards and deletes it in
    // its destructor.
    _window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Room for a calendar tab's day, week or month beside its sidebar and
    // tasks, within the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Leaves a tenth of the screen free. With 1280 by 720 available, room is 1152 by 648 and the
    // window opens at 1000 by 648.
    const QSize room = screen ? screen->availableGeometry().size() * 0.9 : QSize(1000, 700);
    _window->resize(QSize(1000, 700).boundedTo(room).expandedTo(QSize(720, 480).boundedTo(room)));
    auto* content = new QWidget(_window);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _tabView = new QKTabView(content);
    _tabView->setObjectName(QStringLiteral("_tabView"));
    _bottomBar = new QWidget(content);
    _bottomBar->setObjectName(QStringLiteral("BottomContentBorder"));
    layout->addWidget(_tabView, 1);
    layout->addWidget(_bottomBar);
    _window->setCentralWidget(content);
    if (LWAppController* app = LWAppController::sharedController())
        LWMainMenu::populate(_window->menuBar(), app);

    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(
        this, LWTabsLocationChanged, nullptr, [this](const auto&) { tabLocationPreferenceChanged(); });
    center.addObserver(this, LWAlwaysShowTabBarChanged, nullptr,
        [this](const auto&) { alwaysShowTabBarPreferenceChanged(); });
    center.addObserver(this, LWUpdateTabLabels, nullptr, [this](const auto&) { updateTabLabels(); });
    center.addObserver(this, LWAPCNotification, nullptr, [this](const auto&) {
        // Ends the current edit so that the next one picks the setting up.
        if (QWidget* focus = _window->focusWidget())
            focus->clearFocus();
    });
    platform::DistributedNotificationCenter& distributed
        = platform::DistributedNotificationCenter::defaultCenter();
    // This center identifies an observer by a token, so the tokens are kept for the destructor;
    // the local center above removes by object instead.
    for (const QString& name : { TandrelDidBeginNotification, TandrelDidEndNotification })
        _distributedTokens.append(
            distributed.addObserver(name, [this](const QString& posted, const QString&, const QVariantMap&) {
                syncDidBeginOrEnd(posted);
            }));
    connect(_window, &LWOrganizerWindow::windowDidBecomeKey, this, [this] { emit windowDidBecomeKey(this); });
    connect(_window, &LWOrganizerWindow::windowDidResignKey, this, [this] {
        // With no active window, or with another organizer window active, the edit counts as
        // finished and is saved. Any other active window of the application gives false and leaves
        // the edit open.
        QWidget* key = QApplication::activeWindow();
        cvcLosingFocus(!key || qobject_cast<LWOrganizerWindow*>(key));
    });
    // Tabs restored before the window showed did not title it.
    connect(_window, &LWOrganizerWindow::windowDidShow, this, [this] {
        // Qt replaces "[*]" with its modified mark once setWindowModified is on, so every title
        // set here has to carry it.
        if (LWOrganizerViewController* selected = selectedViewController())
            _window->setWindowTitle(selected->windowTitle() + QStringLiteral("[*]"));
    });
    connect(_window, &LWOrganizerWindow::windowWillClose, this, [this] {
        // Saving comes first, so that listeners of windowWillClose find the edits already stored.
        cvcLosingFocus(true);
        emit windowWillClose(this);
    });

    // What the window's interface file sets up once loaded.
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    if (!preferences.tabsLocatedAtTop())
        _tabView->setTabViewType(QKTabView::TabsAtBottom);
    _tabView->setDelegate(this);
    // The two handlers read the current settings themselves, so calling them directly also serves
    // as the initial setup.
    alwaysShowTabBarPreferenceChanged();
    tabLocationPreferenceChanged();
    buildToolbar();
}

LWOrganizerWinController::~LWOrganizerWinController()
{
    // The items tell this controller they go while its fields still live.
    _toolbar.reset();
    // Views are detached from all controllers before any timer is stopped or any controller
    // deleted, so that no view calls into a controller that is going away.
    for (LWOrganizerViewController* controller : _viewControllerArray)
        controller->disconnectViewDelegates();
    for (LWOrganizerViewController* controller : _viewControllerArray)
        controller->stopTimers();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    for (const int token : std::as_const(_distributedTokens))
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(token);
    // Without a delegate, the tab view cannot call back into this half-destroyed object while the
    // window takes it down.
    _tabView->setDelegate(nullptr);
    delete _window.data();
    // The controllers go after the tab view, which hands their views back.
    for (LWOrganizerViewController* controller : _viewControllerArray)
        delete controller;
}

// Tabs

void LWOrganizerWinController::newTabAction()
{
    // The new tab copies the kind of the selected one, and its view type: a calendar tab in week
    // view opens another in week view. With no tab selected, a contacts tab is made.
    LWOrganizerViewController* selected = selectedViewController();
    LWTabDictionary tab;
    if (auto* calendar = asCalendarController(selected)) {
        tab = createCalendarTabViewItem();
        asCalendarController(tab.viewController)->setViewType(calendar->viewType());
    } else {
        tab = createContactTabViewItem();
        if (selected && selected->viewType() == LWContactListViewType)
            asContactController(tab.viewController)->showListView();
    }
    if (auto* contacts = asContactController(tab.viewController)) {
        contacts->buildSelectedPeopleArray();
        contacts->selectPeopleWithUniqueIDs({});
    }
    // With the setting off, the tab is added but not selected here.
    if (LWPreferences::sharedPreferences().selectNewTabsWhenCreated())
        selectTabViewItem(tab.tabViewItem);
}

void LWOrganizerWinController::closeTabAction()
{
    // Only the item is removed here. The controller is dropped in tabViewWillRemoveTabViewItem,
    // which also closes the window when this was the last tab.
    if (QKTabViewItem* item = selectedTabViewItem())
        _tabView->removeTabViewItem(item);
}

LWTabDictionary LWOrganizerWinController::createContactTabViewItem()
{
    return createTabViewItemWithViewControllerClass(ViewControllerClass::Contact);
}

LWTabDictionary LWOrganizerWinController::createCalendarTabViewItem()
{
    return createTabViewItemWithViewControllerClass(ViewControllerClass::Calendar);
}

LWTabDictionary LWOrganizerWinController::createTabViewItemWithViewControllerClass(
    ViewControllerClass viewClass)
{
    LWOrganizerViewController* controller = createViewControllerOfClass(viewClass);
    // The controller joins the list before its item joins the tab view, because delegate calls
    // made during the adding look the controller up there.
    _viewControllerArray.push_back(controller);
    auto item = std::make_unique<QKTabViewItem>(controller->view(), QString());
    item->setLabel(controller->labelText());
    item->setIsLabelDimmed(controller->shouldDimLabel());
    // Ownership of the item moves to the tab view; the returned pointer only refers to it.
    QKTabViewItem* added = _tabView->addTabViewItem(std::move(item));
    return { added, controller };
}

LWOrganizerViewController* LWOrganizerWinController::createViewControllerOfClass(
    ViewControllerClass viewClass)
{
    // The new controller is not yet in the list and has no tab. The caller does that: tab creation
    // appends it, a swap puts it into the old one's slot.
    LWOrganizerViewController* controller = nullptr;
    if (viewClass == ViewControllerClass::Calendar) {
        controller = new LWCalendarViewController(this);
    } else {
        auto* contacts = new LWContactViewController(this);
        connect(contacts, &LWContactViewController::newTabRequestedForPerson, this,
            [this](const QString& groupID, const QString& libraryID, const QString& personID, bool front) {
                openContactTabForPerson(groupID, libraryID, personID, front);
            });
        connect(contacts, &LWContactViewController::openPersonInOwnContactViewRequested, this,
            [](const std::shared_ptr<QKPerson>& person) {
                // A person's own window is the application's business, so the request is passed
                // on, and dropped when there is no application controller.
                if (LWAppController* application = LWAppController::sharedController())
                    application->openPersonInOwnContactView(person);
            });
        controller = contacts;
    }
    controller->setWinController(this);
    observeViewController(controller);
    return controller;
}

void LWOrganizerWinController::openContactTabForPerson(
    const QString& groupID, const QString& libraryID, const QString& personID, bool bringToFront)
{
    const LWTabDictionary tab = createContactTabViewItem();
    auto* contacts = qobject_cast<LWContactViewController*>(tab.viewController);
    if (!contacts)
        return;
    // A group wins over a library when both are given. With neither, the new tab keeps the choice
    // it starts with.
    if (!groupID.isEmpty())
        contacts->selectGroupWithUniqueID(groupID);
    else if (!libraryID.isEmpty())
        contacts->selectLibraryWithID(libraryID);
    contacts->selectPeopleWithUniqueIDs(QStringList { personID });
    if (bringToFront)
        selectTabViewItem(tab.tabViewItem);
}

QKTabViewItem* LWOrganizerWinController::tabViewItemForViewController(
    const LWOrganizerViewController* controller) const
{
    // Relies on the list and the tab view having the same order: the third controller belongs to
    // the item at index 2. A controller no longer in the list gives null.
    const auto found = std::find(_viewControllerArray.begin(), _viewControllerArray.end(), controller);
    if (found == _viewControllerArray.end())
        return nullptr;
    return _tabView->tabViewItemAtIndex(found - _viewControllerArray.begin());
}

LWOrganizerViewController* LWOrganizerWinController::selectedViewController() const
{
    const QKTabViewItem* selected = selectedTabViewItem();
    if (!selected)
        return nullptr;
    // Compares view pointers, so a controller that changes its view without updating its tab item
    // is not found, and callers then act as if no tab were selected.
    for (LWOrganizerViewController* controller : _viewControllerArray) {
        if (controller->view() == selected->view())
            return controller;
    }
    return nullptr;
}

QList<LWOrganizerViewController*> LWOrganizerWinController::viewControllers() const
{
    return QList<LWOrganizerViewController*>(_viewControllerArray.begin(), _viewControllerArray.end());
}

void LWOrganizerWinController::observeViewController(LWOrganizerViewController* controller)
{
    connect(controller, &LWOrganizerViewController::editedStateChanged, this,
        [this, controller](const QString& key, bool value) { editedStateChanged(controller, key, value); });
    // The item is found by index, which still works after the view has changed. It must get the
    // new view before the comparison below, since selectedViewController matches by view.
    connect(controller, &LWOrganizerViewController::viewDidChange, this, [this, controller](QWidget* view) {
        if (QKTabViewItem* item = tabViewItemForViewController(controller))
            item->setView(view);
        if (controller == selectedViewController())
            updateViewTypeControls();
    });
}

void LWOrganizerWinController::editedStateChanged(
    LWOrganizerViewController* controller, const QString& key, bool value)
{
    if (key != LWSelectedPersonWasUpdatedKey && key != LWContentWasEditedKey)
        return;
    // Only the selected tab may mark the window as modified. Flags of tabs in the background are
    // read when they are selected, in tabViewDidSelectTabViewItem.
    const QKTabViewItem* item = tabViewItemForViewController(controller);
    if (item && item == selectedTabViewItem())
        _window->setWindowModified(value);
}

// View types

void LWOrganizerWinController::activateViewType(qint32 type)
{
    // Types outside 0 to 7 are ignored. Types 0 and 1 belong to contacts and 2 to 7 to the
    // calendar, which the comparison below depends on.
    if (type < LWContactCardViewType || type > LWCalendarJournalViewType)
        return;
    const bool wantsCalendar = type >= LWCalendarDayViewType;
    LWOrganizerViewController* selected = selectedViewController();
    // Swaps only when the kinds differ. Type 3, the week, on a contacts tab swaps first and then
    // sets the view type; on a calendar tab it only sets the view type.
    if (selected && (asCalendarController(selected) != nullptr) != wantsCalendar)
        swapCurrentViewControllers();
    // Must be looked up again: after a swap the earlier pointer is a controller waiting for
    // deletion.
    selected = selectedViewController();
    if (!selected)
        return;
    if (QWidget* view = selected->view())
        view->setFocus();
    if (auto* contacts = asContactController(selected)) {
        if (type == LWContactCardViewType)
            contacts->showColumns();
        else
            contacts->showListView();
    } else if (auto* calendar = asCalendarController(selected)) {
        calendar->setViewType(type);
    }
    // The year and journal views turn the search field off; all other types turn it on.
    _searchFieldEnabled = type != LWCalendarYearViewType && type != LWCalendarJournalViewType;
    updateViewTypeControls();
}

void LWOrganizerWinController::swapCurrentViewControllers()
{
    // Stores the current controller's state under its own key, puts a controller of the other kind
    // into the same list slot and tab item, and restores that kind's state from the same entry.
    LWOrganizerViewController* current = selectedViewController();
    const auto found = std::find(_viewControllerArray.begin(), _viewControllerArray.end(), current);
    if (!current || found == _viewControllerArray.end())
        return;
    // The same index serves the controller list and this window's list of saved tab states.
    const qsizetype i = found - _viewControllerArray.begin();
    LWAppController* app = LWAppController::sharedController();
    // Saved states are kept by the window's position in the application's list. At -1 nothing is
    // read or stored, but the swap still goes ahead.
    const qsizetype w = app ? app->winControllers().indexOf(this) : -1;
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    QVariantList states
        = w >= 0 ? preferences.winControllerStateAtIndex(quint64(w)).toList() : QVariantList {};

    auto* contacts = asContactController(current);
    auto* calendar = asCalendarController(current);
    QVariantMap entry;
    // Starting from the stored entry keeps the other kind's state, which the replacement loads
    // further down.
    if (i < states.size() && states.at(i).isValid())
        entry = states.at(i).toMap();
    // Fills gaps so that the index exists: for tab 2 with one saved state, two empty maps are
    // added.
    while (states.size() <= i)
        states.append(QVariant(QVariantMap {}));
    if (contacts)
        entry.insert(contactStateKey, LWPreferences::saveStateOfContactViewController(contacts));
    else
        entry.insert(calendarStateKey, LWPreferences::saveStateOfCalendarViewController(calendar));
    states[i] = entry;
    if (w >= 0)
        preferences.setWinControllerState(states, quint64(w));
    current->stopTimers();

    QKTabViewItem* item = selectedTabViewItem();
    // From here on the old controller's signals no longer reach this window, so its last save
    // cannot change the modified mark or the tab's view.
    disconnect(current, nullptr, this, nullptr);
    if (contacts) {
        contacts->forceSelectedUserToBeSaved();
        auto* replacement = static_cast<LWCalendarViewController*>(
            createViewControllerOfClass(ViewControllerClass::Calendar));
        *found = replacement;
        // Slot and view change together, before the state is loaded, so that a view change during
        // loading finds this controller's tab. On a first swap the key is missing and an empty map
        // is loaded.
        item->setView(replacement->view());
        LWPreferences::loadState(entry.value(calendarStateKey).toMap(), replacement);
    } else {
        auto* replacement = static_cast<LWContactViewController*>(
            createViewControllerOfClass(ViewControllerClass::Contact));
        *found = replacement;
        item->setView(replacement->view());
        LWPreferences::loadState(entry.value(contactStateKey).toMap(), replacement);
    }
    // Deletion waits for the event loop, so that code of the old controller still on the call
    // stack can finish.
    current->deleteLater();
    // The selected item stays the same, so the delegate methods are called by hand to refresh
    // title, modified mark, search field and view controls. Both ignore their arguments, which
    // makes the null item harmless.
    tabViewWillSelectTabViewItem(_tabView, nullptr);
    tabViewDidSelectTabViewItem(_tabView, nullptr);
    platform::NotificationCenter::defaultCenter().postNotification(LWUpdateTabLabels);
}

void LWOrganizerWinController::saveDocument()
{
    // With no tab selected, both casts give null and nothing is saved.
    LWOrganizerViewController* selected = selectedViewController();
    if (auto* contacts = asContactController(selected))
        contacts->forceSelectedUserToBeSaved();
    else if (auto* calendar = asCalendarController(selected))
        calendar->save();
}

void LWOrganizerWinController::importContacts(const QList<std::shared_ptr<QKPerson>>& people)
{
    // Switches the selected tab to contacts if needed. The controller is looked up again
    // afterwards because the switch replaces it; without a selected tab nothing is imported.
    if (!asContactController(selectedViewController()))
        activateContactViewType();
    if (auto* contacts = asContactController(selectedViewController()))
        contacts->importContacts(people);
}

void LWOrganizerWinController::importCalendars(const QList<std::shared_ptr<QKDMCalendar>>& calendars)
{
    // Works like importContacts, with the day view as the one to switch to.
    if (!asCalendarController(selectedViewController()))
        activateCalendarDayViewType();
    if (auto* calendar = asCalendarController(selectedViewController()))
        calendar->importCalendars(calendars);
}

// Tab-view delegate

void LWOrganizerWinController::tabViewWillSelectTabViewItem(QKTabView*, QKTabViewItem*)
{
    // Moving the focus to the window ends an edit still open in a field, so that the save below
    // includes it. The selection has not changed yet, so the tab being left is the one saved.
    if (_window)
        _window->setFocus();
    cvcLosingFocus(true);
}

void LWOrganizerWinController::tabViewDidSelectTabViewItem(QKTabView*, QKTabViewItem*)
{
    LWOrganizerViewController* selected = selectedViewController();
    if (!selected)
        return;
    const qint32 type = selected->viewType();
    // The window has one modified mark and one search field for all tabs, so both are set anew
    // from the controller just selected.
    if (auto* contacts = asContactController(selected)) {
        _searchFieldEnabled = !contacts->advancedSearchEnabled();
        _window->setWindowModified(contacts->selectedPersonWasUpdated());
    } else if (auto* calendar = asCalendarController(selected)) {
        _searchFieldEnabled = type != LWCalendarYearViewType && type != LWCalendarJournalViewType
            && !calendar->advancedSearchEnabled();
        _window->setWindowModified(calendar->contentWasEdited());
    }
    // A hidden window gets its title from the windowDidShow handler instead.
    if (_window->isVisible())
        _window->setWindowTitle(selected->windowTitle() + QStringLiteral("[*]"));
    updateViewTypeControls();
    updateSearchFieldForSelectedTab();
}

void LWOrganizerWinController::tabViewWillRemoveTabViewItem(QKTabView*, QKTabViewItem* item)
{
    const auto found = std::find_if(_viewControllerArray.begin(), _viewControllerArray.end(),
        [item](LWOrganizerViewController* controller) { return controller->view() == item->view(); });
    if (found == _viewControllerArray.end())
        return;
    // The last tab closes the window, which saves it through windowWillClose. Its controller stays
    // in the list until the destructor deletes it.
    if (_viewControllerArray.size() == 1) {
        _window->close();
        return;
    }
    LWOrganizerViewController* controller = *found;
    disconnect(controller, nullptr, this, nullptr);
    controller->stopTimers();
    controller->disconnectViewDelegates();
    // Later controllers move down by one, just as the items do once the tab view has removed this
    // one.
    _viewControllerArray.erase(found);
    controller->deleteLater();
}

void LWOrganizerWinController::tabViewDidChangeNumberOfTabViewItems(QKTabView*)
{
    const bool tabBarShown
        = LWPreferences::sharedPreferences().alwaysShowTabBar() || _tabView->numberOfTabViewItems() >= 2;
    // The baseline is left out only when a tab bar lies directly below the toolbar. With tabs at
    // the top and no permanent tab bar, one tab gives true and a second gives false.
    _toolbarDrawsBaseline = !(_tabView->tabViewType() == QKTabView::TabsAtTop && tabBarShown);
    updateBottomBorder();
}

// Settings and notices

void LWOrganizerWinController::tabLocationPreferenceChanged()
{
    _tabView->setTabViewType(LWPreferences::sharedPreferences().tabsLocatedAtTop() ? QKTabView::TabsAtTop
                                                                                   : QKTabView::TabsAtBottom);
    updateBottomBorder();
    // Called by hand because the baseline depends on the position of the tabs as well as on their
    // number.
    tabViewDidChangeNumberOfTabViewItems(_tabView);
}

void LWOrganizerWinController::alwaysShowTabBarPreferenceChanged()
{
    _tabView->setAlwaysShowTabBar(LWPreferences::sharedPreferences().alwaysShowTabBar());
    updateBottomBorder();
    tabViewDidChangeNumberOfTabViewItems(_tabView);
}

void LWOrganizerWinController::updateBottomBorder()
{
    // The sum covers the bar and any tab bar beside it: a tab bar 22 high at the bottom gives 55.
    // The bar widget itself stays at 33.
    _bottomBorder = baseBottomBorder;
    if (_tabView->tabViewType() == QKTabView::TabsAtBottom && _tabView->calculateIsTabBarVisible())
        _bottomBorder += _tabView->tabBarHeight();
    _bottomBar->setFixedHeight(baseBottomBorder);
}

void LWOrganizerWinController::updateTabLabels()
{
    for (size_t i = 0; i < _viewControllerArray.size(); ++i) {
        QKTabViewItem* item = _tabView->tabViewItemAtIndex(qsizetype(i));
        if (!item)
            continue;
        item->setLabel(_viewControllerArray[i]->labelText());
        item->setIsLabelDimmed(_viewControllerArray[i]->shouldDimLabel());
    }
}

void LWOrganizerWinController::syncDidBeginOrEnd(const QString& name)
{
    // A begin notice sets this to false, an end notice to true; the toolbar is then validated
    // against the new value.
    _syncReallyDidEnd = name == TandrelDidEndNotification;
    forceToolbarToValidate();
}

void LWOrganizerWinController::cvcLosingFocus(bool toOrganizerWindowOrNone)
{
    // Editing goes on while the user works in a panel or an editor window.
    if (toOrganizerWindowOrNone)
        saveDocument();
}
