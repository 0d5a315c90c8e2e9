// An organizer window: a strip of tabs, each showing the view of one contacts
// or calendar controller. A tab switched between a contact and a calendar
// view type gets a controller of the other kind in the same tab, and the
// tab's saved entry keeps the state of both kinds.
#pragma once

#include "Organizer/Source/shell/LWButtonToolbarItem.h"
#include "frameworks/QKAppKit/QKTabView.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/Toolbar.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class LWFindWinController;
class LWOrganizerViewController;
class LWOrganizerWindow;
class QKDMCalendar;
class QKPerson;
class QKImagePopUpButton;
class QMenu;
class QTimer;

namespace platform {
class SearchField;
class SegmentedControl;
} // namespace platform

// What creating a tab answers ("QKTabViewItem" and "LWOrganizerViewController").
struct LWTabDictionary {
    QKTabViewItem* tabViewItem = nullptr;
    LWOrganizerViewController* viewController = nullptr;
};

extern const QString TandrelDidBeginNotification; // "TandrelDidBeginNotification"
extern const QString TandrelDidEndNotification; // "TandrelDidEndNotification"
extern const QString LWUpdateTabLabels; // "LWUpdateTabLabels"
extern const QString LWResetTabViewOrder; // "LWResetTabViewOrder"

// The window of an organizer window controller: tells its controller when it
// becomes or stops being the key window, when it shows and when it closes.
class LWOrganizerWindow : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

signals:
    void windowDidBecomeKey();
    void windowDidResignKey();
    void windowWillClose();
    void windowDidShow();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

class LWOrganizerWinController : public QObject,
                                 public QKTabViewDelegate,
                                 public platform::ToolbarDelegate,
                                 public platform::Responder,
                                 public LWToolbarItemValidation {
    Q_OBJECT
public:
    enum class ViewControllerClass { Contact, Calendar };

    LWOrganizerWinController();
    ~LWOrganizerWinController() override;

    LWOrganizerWindow* window() const { return _window.data(); }
    QKTabView* tabView() const { return _tabView; }

    // Tabs
    void newTabAction();
    void closeTabAction();
    void selectPreviousTabViewItem() { _tabView->selectPreviousTabViewItem(); }
    void selectNextTabViewItem() { _tabView->selectNextTabViewItem(); }
    LWTabDictionary createContactTabViewItem();
    // A new contacts tab showing the person in the given group or library.
    void openContactTabForPerson(
        const QString& groupID, const QString& libraryID, const QString& personID, bool bringToFront);
    LWTabDictionary createCalendarTabViewItem();
    LWTabDictionary createTabViewItemWithViewControllerClass(ViewControllerClass viewClass);
    LWOrganizerViewController* createViewControllerOfClass(ViewControllerClass viewClass);
    qint64 tabCount() const { return _tabView->numberOfTabViewItems(); }
    void selectTabViewItem(QKTabViewItem* item) { _tabView->selectTabViewItem(item); }
    QKTabViewItem* selectedTabViewItem() const { return _tabView->selectedTabViewItem(); }
    QList<QKTabViewItem*> tabViewItems() const { return _tabView->tabViewItems(); }
    QKTabViewItem* tabViewItemForViewController(const LWOrganizerViewController* controller) const;
    LWOrganizerViewController* selectedViewController() const;
    QList<LWOrganizerViewController*> viewControllers() const;

    // View types: the eight activation actions.
    void activateViewType(qint32 type);
    void activateContactViewType() { activateViewType(0); }
    void activateContactListViewType() { activateViewType(1); }
    void activateCalendarDayViewType() { activateViewType(2); }
    void activateCalendarWeekViewType() { activateViewType(3); }
    void activateCalendarMonthViewType() { activateViewType(4); }
    void activateCalendarYearViewType() { activateViewType(5); }
    void activateCalendarListViewType() { activateViewType(6); }
    void activateCalendarJournalViewType() { activateViewType(7); }

    // Contacts and calendars read from opened files go to a tab of their kind.
    void importContacts(const QList<std::shared_ptr<QKPerson>>& people);
    void importCalendars(const QList<std::shared_ptr<QKDMCalendar>>& calendars);

    // The selected contacts tab saves its edited person, a calendar tab its content.
    void saveDocument();
    // The toolbar's search field; null while its item is not in the toolbar.
    platform::SearchField* searchField() const;
    bool isSearchFieldEnabled() const { return _searchFieldEnabled; }
    platform::Toolbar* toolbar() const { return _toolbar.get(); }

    // Toolbar delegate
    QStringList toolbarAllowedItemIdentifiers(platform::Toolbar* toolbar) override;
    QStringList toolbarUnofferedItemIdentifiers(platform::Toolbar* toolbar) override;
    QStringList toolbarDefaultItemIdentifiers(platform::Toolbar* toolbar) override;
    std::unique_ptr<platform::ToolbarItem> itemForItemIdentifier(
        platform::Toolbar* toolbar, const QString& identifier, bool willBeInserted) override;
    // The item's enabled state by the validation table; it may relabel it.
    bool validateToolbarItem(platform::ToolbarItem& item) override;
    // A menu item's enabled state by the validation table; it may retitle or check it.
    bool validateMenuItem(platform::ValidatedItem& item);
    bool validateUserInterfaceItem(platform::ValidatedItem& item) override;
    // Every item of the toolbar takes its validation now.
    void forceToolbarToValidate();
    void changeViewTypeAction(qint32 viewType);
    // The view switches and the view pop-up show the selected tab's view type.
    void updateViewTypeControls();

    // Search
    void search();
    void searchTextDidChange();
    void searchFieldDidEndEditing(bool byReturn);
    void setSearchString(const QString& string);
    void searchCriteriaChanged(qint32 criteria);
    void calendarSearchCriteriaChanged(qint32 criteria);
    void setSearchCriteria(qint32 criteria);
    void setCalendarSearchCriteria(qint32 criteria);
    qint32 searchCriteria() const { return _searchCriteria; }
    qint32 calendarSearchCriteria() const { return _calendarSearchCriteria; }
    bool searchIsPending() const;
    // The advanced-find sheet of a contacts tab; its session goes to the tab
    // when it ends, and while the tab searches by it the field is off.
    void performAdvancedSearchPanelAction();
    void sheetDidEnd();
    void clearAdvancedSearchPanelAction();
    LWFindWinController* findWindowController() const { return _findWindowController; }
    void performFindPanelAction();

    // The current date (long, in the text colour, in place of the selection)
    // or time (short, before the selection) into the focused text view.
    void insertDateOrTime(bool date);
    void showOrHideAuxiliaryView();
    // Adds the column to the list view of the selected tab, or takes it out.
    void showListViewColumnClicked(const QString& column);
    // Widens the window until the search field shows; false without a search item.
    bool makeRoomForSearchBox();

    // The print pop-up's menu for the selected tab.
    void menuNeedsUpdate(QMenu* menu);
    // The calendar print window for the view type (2 day .. 5 year, 6 the
    // report) from the calendar tab's date with its events and tasks switches;
    // nothing without a calendar tab.
    void printCalendarView(qint32 viewType);
    // The print menu's contact forms: a work order for Labelora.
    void launchJVWithOrderType(qint64 orderType);
    QVariantMap jvWorkOrderDictionaryForSelectedContactsUsingOrderType(qint64 orderType);
    // Type 101 with every event and task in the calendar tab's view, or 102
    // with its selected events and tasks, over the view's range.
    QVariantMap jvWorkOrderDictionaryForAllOrSelectedEventsAndTasks(bool all);
    // The report of the print menu: asks whether the selected or all
    // activities when some are selected.
    void createActivityWorkOrderForAllOrSelectedEventsAndTasks();
    bool syncReallyDidEnd() const { return _syncReallyDidEnd; }
    // The bottom content border: 33, plus the tab bar when the tabs are at the
    // bottom and their bar shows.
    int bottomContentBorderThickness() const { return _bottomBorder; }
    bool toolbarDrawsBaseline() const { return _toolbarDrawsBaseline; }

    // Tab-view delegate
    void tabViewWillSelectTabViewItem(QKTabView* tabView, QKTabViewItem* item) override;
    void tabViewDidSelectTabViewItem(QKTabView* tabView, QKTabViewItem* item) override;
    void tabViewWillRemoveTabViewItem(QKTabView* tabView, QKTabViewItem* item) override;
    void tabViewDidChangeNumberOfTabViewItems(QKTabView* tabView) override;

signals:
    void windowDidBecomeKey(LWOrganizerWinController* controller);
    void windowWillClose(LWOrganizerWinController* controller);

private:
    void tabLocationPreferenceChanged();
    void alwaysShowTabBarPreferenceChanged();
    void updateBottomBorder();
    void updateTabLabels();
    void syncDidBeginOrEnd(const QString& name);
    void cvcLosingFocus(bool toOrganizerWindowOrNone);
    void observeViewController(LWOrganizerViewController* controller);
    void editedStateChanged(LWOrganizerViewController* controller, const QString& key, bool value);
    void swapCurrentViewControllers();
    void buildToolbar();
    void registerActions();
    void registerTabCommands();
    bool validateToolbarIdentifier(
        const QString& identifier, platform::ToolbarItem* item, platform::ValidatedItem* validated);
    void updateSearchFieldForSelectedTab();

    QPointer<LWOrganizerWindow> _window;
    QKTabView* _tabView = nullptr;
    QWidget* _bottomBar = nullptr;
    std::vector<LWOrganizerViewController*> _viewControllerArray; // children of this controller
    bool _syncReallyDidEnd = false;
    bool _searchFieldEnabled = true;
    bool _toolbarDrawsBaseline = true;
    int _bottomBorder = 33;
    QList<int> _distributedTokens;
    std::unique_ptr<platform::Toolbar> _toolbar;
    // The controls of the toolbar items now in the toolbar.
    QPointer<QKImagePopUpButton> _viewSwitcherPopUp;
    QPointer<platform::SegmentedControl> _viewSwitcher;
    QPointer<platform::SegmentedControl> _contactViewSwitcher;
    QPointer<platform::SegmentedControl> _calendarViewSwitcher;
    QPointer<platform::SearchField> _searchField;
    QTimer* _searchTimer = nullptr; // child of this controller; inactive when no search is pending
    qint32 _searchCriteria = 0;
    qint32 _calendarSearchCriteria = 0;
    LWFindWinController* _findWindowController = nullptr; // child of this controller, made on first use
};
