// The calendar tab: six views (day, week, month, year, list, journal) that
// share one sidebar of calendars with mini months and one tasks pane, pages
// built from the tab's current date, and the grids' and tables' data source.
// Each area's operations live in a file of their own beside this one.
#pragma once

#include "Organizer/Source/calendar/LWCalendarLibraryStatus.h"
#include "Organizer/Source/calendar/LWCalendarTabTexts.h"
#include "Organizer/Source/shell/LWOrganizerViewController.h"
#include "Organizer/Source/shell/controls/LWEnhancedSplitView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthViewDataSource.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthViewDelegate.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayViewDataSource.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayViewDelegate.h"
#include "frameworks/QKAppKit/QKGradientTableView.h"
#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/appkit/OutlineView.h"
#include "platform/appkit/SplitView.h"
#include "platform/appkit/TableView.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariant>

#include <unicode/calendar.h>

#include <memory>
#include <optional>

class LWBackgroundlessButtonCell;
class LWCalendarPageDates;
class LWCalendarTheme;
class LWActivityGridChanger;
namespace platform {
class RadioMatrix;
class UndoManager;
struct Notification;
class ValidatedItem;
} // namespace platform
class LWCalendarNotePage;
class LWEnhancedSplitView;
class LWMiniCalendarMatrix;
class LWMiniCalendarView;
class LWSplitViewSizeButton;
class LWYearViewMatrix;
class QKCalendarGridView;
class QKCalendarSearchSession;
class QKCompImageButton;
class QKDMCalendar;
class QKDMCalendarGroup;
class QKGradientOutlineView;
class QKGradientTableView;
class QKMonthView;
class QKMultidayView;
class QKNote;
class QKNoteFolder;
class QKPlaceholderTextView;
class QKProgressIndicatorCellAnimation;
class QKTransparentPopUpButton;
class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSlider;
class QTextEdit;
class QWidget;

namespace platform {
class Alert;
class ButtonCell;
class PopUpButtonCell;
class DatePicker;
class PopUpButton;
class SegmentedControl;
class Sheet;
class WallClockTimer;
} // namespace platform

// The scrolling month view's place: an origin (date components) with its
// week length, scroll-view flag and zoom.
struct LWSuperMonthViewPlace {
    QVariantMap dateOrigin;
    quint64 weekLength = 0;
    bool inScrollView = false;
    float zoomFactor = 1.0f;
};

// A sidebar row: a library, a group or a calendar. Items stay valid until the
// sidebar's next reload.
struct LWCalendarTableItem {
    enum Kind { Library, Group, Calendar };
    Kind kind = Library;
    QKLibrary* library = nullptr;
    QKRecordRef record; // the group or calendar
    const LWCalendarTableItem* parent = nullptr;
    QString title;
    QList<std::shared_ptr<LWCalendarTableItem>> children;
};

// The year view's matrix: rows × columns, of which the first cells are filled.
struct LWYearLayout {
    int rows = 0;
    int columns = 0;
    int cells = 0;
};

// What a quick-search mask searches: events, tasks, and the criteria code.
struct LWCalendarSearchPlan {
    bool events = false;
    bool tasks = false;
    int criteria = 0;
};

// Which kind of activity a command makes.
enum class LWActivityKind { Event, Task };

class LWCalendarViewController : public LWOrganizerViewController,
                                 public QKMultidayViewDataSource,
                                 public QKMultidayViewDelegate,
                                 public QKMonthViewDataSource,
                                 public QKMonthViewDelegate,
                                 public platform::OutlineViewDataSource,
                                 public platform::OutlineViewDelegate,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public QKGradientTableViewDelegate,
                                 public platform::SplitViewDelegate,
                                 public LWEnhancedSplitViewDelegate {
    Q_OBJECT
public:
    explicit LWCalendarViewController(QObject* parent = nullptr);
    ~LWCalendarViewController() override;

    // --- The tab protocol -------------------------------------------------
    void stopTimers() override;
    void disconnectViewDelegates() override;
    QKLibrary* selectedLibrary() const override;
    QString windowTitle() const override;
    QString searchString() const override { return _searchString; }
    bool shouldDimLabel() const override;
    QString labelText() const override;
    qint32 viewType() const override { return _viewType; }
    void print() override;
    void goForwardClicked() override;
    void goBackwardClicked() override;
    void setAuxiliaryViewHidden(bool hidden) override;
    bool isAuxiliaryViewHidden() const override;
    void removeSelectedObjects() override;
    void duplicateSelectedObjects() override;
    bool canDuplicateOrRemove() const override;
    void selectNext() override;
    bool canSelectNext() const override;
    void selectPrevious() override;
    bool canSelectPrevious() const override;
    QWidget* view() override;
    LWOrganizerWinController* winController() const override { return _parentCalendarWinController; }
    void setWinController(LWOrganizerWinController* controller) override
    {
        _parentCalendarWinController = controller;
    }

    // --- Structure, lifecycle and view types ----------------------------
    // Types 2 to 7; another type is stored and shows no view.
    void setViewType(qint32 type);
    void loadThemeIntoAllViews(const LWCalendarTheme& theme);
    void updateTabLabel();
    void windowDidResize();
    void toggleYearViewShowCurrentYear();
    void toggleYearViewShowAsMuchAsPossible();
    void showOrHideMiniMonths();
    void showOrHideTaskView();
    // The views of each type (built on first use of view()).
    QWidget* viewOfType(qint32 type) const;
    platform::SplitView* splitViewOfType(qint32 type) const;
    QWidget* calendarsTableSuperview() const { return _calendarsTableSuperview; }
    QWidget* tasksTableSuperview() const { return _tasksTableSuperview; }
    QKMultidayView* dayMultidayView() const { return _dayViewMultidayView; }
    QKMultidayView* weekMultidayView() const { return _weekViewMultidayView; }
    QKMonthView* monthView() const { return _monthViewMonthView; }
    LWYearViewMatrix* yearMatrix() const { return _yearMatrix; }
    QKGradientOutlineView* calendarsTable() const { return _calendarsTable; }
    QKGradientTableView* listTable() const { return _listTable; }
    QKGradientTableView* dayViewEventsTable() const { return _dayViewEventsTable; }
    platform::TableView* tasksTable() const { return _tasksTable; }
    LWMiniCalendarMatrix* miniCalendarMatrix() const { return _miniCalendarMatrix; }

    // --- Date navigation, pages, titles and timers ----------------------
    QDateTime currentDate() const { return _currentDate; }
    void setCurrentDate(const QDateTime& date);
    void loadUIForCurrentDay();
    void updateStatusLine();
    void resetPageTurnerTimer();
    void timeToTurnThePage();
    void computerWillSleep();
    void computerDidWake();
    void dateOrTimeZoneDidChange();
    void timeZoneChanged(int popUpIndex);
    void appleDatePreferencesChanged();
    void calendarViewPreferenceChanged();
    void addressBookWillReload();
    void libraryDidReload();
    // The page turner's next fire date; invalid when stopped.
    QDateTime pageTurnerFireDate() const;
    // The range the current page shows: from its first second to its last.
    void startDateInCurrentView(QDateTime* start, QDateTime* end) const;
    void goToToday();
    void goToDate(const QDateTime& date);
    // The view calendar (the selected calendar's own system, else the
    // user's) and the page's copy of it with the page's first weekday.
    std::unique_ptr<icu::Calendar> viewCalendar() const;
    LWCalendarPageDates pageDates() const;
    // Reloads the page when the view calendar is no longer the system it was
    // laid out in; a run of weeks keeps its first week.
    void viewCalendarMayHaveChanged();
    // The page alone, after the sidebar was brought up to date.
    void loadPageForCurrentDay();
    // The year matrix: the calendar year in rows of 4, or as many months as the visible size holds.
    static LWYearLayout yearLayout(bool asMuchAsPossible, QSizeF visible, int monthsInYear);
    // The tasks that the theme's rules leave: completed more than days ago and
    // due before today's start go when their rules are on.
    static QKRecordList tasksShown(const QKRecordList& tasks, bool hideCompleted, qint64 days,
        bool hidePastDue, const QDateTime& now, const LWCalendarPageDates& dates);
    // Occurrences of the ticked calendars of every calendar library, one query per library.
    QKRecordList eventsBetween(const QDateTime& start, const QDateTime& end) const;
    QKRecordList tasksBetween(const QDateTime& start, const QDateTime& end) const;

    // --- Grid data source, selection and reload --------------------------
    QKRecordList multidayViewEventsInRange(
        QKMultidayView* view, const QDateTime& startDate, const QDateTime& endDate) override;
    QKRecordList multidayViewTasksInRange(
        QKMultidayView* view, const QDateTime& startDate, const QDateTime& endDate) override;
    QString multidayViewToolTipForEvent(QKMultidayView* view, const QKRecordRef& event) override;
    QString multidayViewToolTipForTask(QKMultidayView* view, const QKRecordRef& task) override;
    QKRecordList monthViewEventsInRange(
        QKMonthView* view, const QDateTime& startDate, const QDateTime& endDate) override;
    QKRecordList monthViewTasksInRange(
        QKMonthView* view, const QDateTime& startDate, const QDateTime& endDate) override;
    QString monthViewToolTipForEvent(QKMonthView* view, const QKRecordRef& event) override;
    QString monthViewToolTipForTask(QKMonthView* view, const QKRecordRef& task) override;
    void multidayViewEventsWereSelected(
        QKMultidayView* view, const QKRecordList& events, int clickCount) override;
    void multidayViewTasksWereSelected(
        QKMultidayView* view, const QKRecordList& tasks, int clickCount) override;
    void monthViewEventsWereSelected(QKMonthView* view, const QKRecordList& events, int clickCount) override;
    void monthViewTasksWereSelected(QKMonthView* view, const QKRecordList& tasks, int clickCount) override;
    bool multidayViewShouldHighlightEvent(QKMultidayView* view, const QKRecordRef& event) override;
    bool multidayViewShouldHighlightTask(QKMultidayView* view, const QKRecordRef& task) override;
    void multidayViewSelectedDateDidChange(QKMultidayView* view, const QDateTime& date) override;
    void monthViewSelectedDateDidChange(QKMonthView* view, const QDateTime& date) override;
    void multidayViewWantsToGoBackward(QKMultidayView* view) override;
    void multidayViewWantsToGoForward(QKMultidayView* view) override;
    void monthViewWantsToGoBackward(QKMonthView* view) override;
    void monthViewWantsToGoForward(QKMonthView* view) override;
    bool multidayViewCanCreateEvent(QKMultidayView* view) override;
    bool monthViewCanCreateEvent(QKMonthView* view) override;
    QKRecordRef multidayViewCreateEvent(QKMultidayView* view, const QDateTime& startDate,
        const QDateTime& endDate, const QString& summary, bool allDay) override;
    QKRecordRef monthViewCreateEvent(QKMonthView* view, const QDateTime& startDate, const QDateTime& endDate,
        const QString& summary) override;
    QColor multidayViewDrawingColorForNewDraggingEvent(QKMultidayView* view) override;
    void activityTypeSelectorWindowDidEnd(int returnCode);
    void activityTypeSelectorAlertDidEnd(int returnCode);
    void selectCalendarEventsWithUniqueIDs(const QStringList& uniqueIDs);
    void selectCalendarTasksWithUniqueIDs(const QStringList& uniqueIDs);
    QKRecordList selectedCalendarEvents() const;
    QKRecordList selectedCalendarTasks() const;
    QKRecordList allEventsAndTasksInView() const;
    void calendarsModelWasChanged(const QVariantMap& userInfo);
    void closeAllOccurrableRecordWindows();
    void reEnableClosingOccurrableRecordWindows();
    // Whether the sidebar's checks and the theme let an activity show.
    bool calendarIsChecked(const QKRecordRef& calendar) const;

    // --- Creating and opening activities (activities) --------------------
    void newCalendarEvent();
    void newCalendarTask();
    void addNewActivityOfClass(LWActivityKind kind);
    QKRecordRef addNewActivityOfClass(LWActivityKind kind, const QDateTime& startDate,
        const QDateTime& endDate, const QString& summary, bool allDay);
    QKRecordRef multidayOrMonthViewCreateEvent(const QDateTime& startDate, const QDateTime& endDate,
        const QString& summary, bool allDay, QKMultidayView* multidayViewCalling);
    bool canCreateCalendarEventOrTask(bool tellWhyIfNot);
    void tableViewDoubleClickedWithNoSelection(platform::TableView* tableView);
    void tableViewDoubleClicked(platform::TableView* tableView);
    void edit();
    bool displayRecurrenceStatusChangeWarning(const QKRecordRef& activity);
    // Menu items of the tab, retitled for the selection: false disables the item.
    bool validateMenuItem(platform::ValidatedItem& item) const;
    // The Edit item: ends the editing of attached activity windows, or edits what is selected.
    bool validateEditItem(platform::ValidatedItem& item) const;

    // --- Drags, drops and in-grid changes (activities) --------------------
    bool multidayViewWriteEvent(QKMultidayView* view, const QKRecordRef& event, const QDateTime& onDate,
        platform::Pasteboard& pasteboard) override;
    bool multidayViewWriteTask(
        QKMultidayView* view, const QKRecordRef& task, platform::Pasteboard& pasteboard) override;
    bool monthViewWriteEvent(QKMonthView* view, const QKRecordRef& event, const QDateTime& onDate,
        platform::Pasteboard& pasteboard) override;
    bool monthViewWriteTask(
        QKMonthView* view, const QKRecordRef& task, platform::Pasteboard& pasteboard) override;
    QKCalendarDropValidation multidayViewPreValidateDrop(
        QKMultidayView* view, const QMimeData& data, const QDateTime& startDate, bool allDay) override;
    QKCalendarDropValidation monthViewPreValidateDrop(
        QKMonthView* view, const QMimeData& data, const QDateTime& startDate) override;
    bool multidayViewFinalizeDropOfEvent(
        QKMultidayView* view, const QKRecordRef& event, const QDateTime& newStartDate, bool isNew) override;
    bool monthViewFinalizeDropOfEvent(
        QKMonthView* view, const QKRecordRef& event, const QDateTime& newStartDate, bool isNew) override;
    bool multidayViewWritePasteboardToEvent(
        QKMultidayView* view, const QMimeData& data, const QKRecordRef& event) override;
    bool multidayViewWritePasteboardToTask(
        QKMultidayView* view, const QMimeData& data, const QKRecordRef& task) override;
    bool monthViewWritePasteboardToEvent(
        QKMonthView* view, const QMimeData& data, const QKRecordRef& event) override;
    bool monthViewWritePasteboardToTask(
        QKMonthView* view, const QMimeData& data, const QKRecordRef& task) override;
    QKRecordRef multidayViewDuplicateCalendarEvent(QKMultidayView* view, const QKRecordRef& event) override;
    QKRecordRef multidayViewDuplicateCalendarTask(QKMultidayView* view, const QKRecordRef& task) override;
    bool multidayViewShouldAllowDragOfEvent(QKMultidayView* view, const QKRecordRef& event) override;
    bool multidayViewShouldAllowDragOfTask(QKMultidayView* view, const QKRecordRef& task) override;
    bool monthViewShouldAllowDragOfEvent(QKMonthView* view, const QKRecordRef& event) override;
    bool monthViewShouldAllowDragOfTask(QKMonthView* view, const QKRecordRef& task) override;
    bool multidayViewModifyEvent(QKMultidayView* view, const QKRecordRef& event,
        const QDateTime& originalStartDate, const QDateTime& newStartDate, const QDateTime& endDate,
        const std::optional<QString>& summary) override;
    bool multidayViewModifyTask(QKMultidayView* view, const QKRecordRef& task,
        const QDateTime& originalStartDate, const QDateTime& newStartDate, const QDateTime& dueDate,
        const std::optional<QString>& summary, std::optional<int> status) override;
    bool monthViewModifyEvent(QKMonthView* view, const QKRecordRef& event, const QDateTime& originalStartDate,
        const QDateTime& newStartDate, const QDateTime& endDate,
        const std::optional<QString>& summary) override;
    bool monthViewModifyTask(QKMonthView* view, const QKRecordRef& task, const QDateTime& originalStartDate,
        const QDateTime& newStartDate, const QDateTime& dueDate, const std::optional<QString>& summary,
        std::optional<int> status) override;
    void mvModifyRecurringEventSheetDidEnd(int returnCode);
    void mvModifyRecurringTasksSheetDidEnd(int returnCode);

    // --- Deleting and duplicating (activities) ---------------------------
    void deleteSheetDidEnd(int returnCode);
    void deleteRecurringRecordSheetDidEnd(int returnCode);
    platform::UndoManager* activityUndoManager();

    // --- Sidebar ----------------------------------------------------------
    int numberOfChildrenOfItem(platform::OutlineView* outlineView, platform::OutlineItem item) override;
    platform::OutlineItem child(
        platform::OutlineView* outlineView, int index, platform::OutlineItem item) override;
    bool isItemExpandable(platform::OutlineView* outlineView, platform::OutlineItem item) override;
    QVariant objectValue(platform::OutlineView* outlineView, platform::TableColumn* column,
        platform::OutlineItem item) override;
    void setObjectValue(platform::OutlineView* outlineView, const QVariant& value,
        platform::TableColumn* column, platform::OutlineItem item) override;
    void willDisplayCell(platform::OutlineView* outlineView, platform::CellDisplay& cell,
        platform::TableColumn* column, platform::OutlineItem item) override;
    bool shouldEditTableColumn(platform::OutlineView* outlineView, platform::TableColumn* column,
        platform::OutlineItem item) override;
    bool isGroupItem(platform::OutlineView* outlineView, platform::OutlineItem item) override;
    QAbstractItemDelegate* dataCellForTableColumn(platform::OutlineView* outlineView,
        platform::TableColumn* column, platform::OutlineItem item) override;
    void outlineViewSelectionDidChange(platform::OutlineView* outlineView) override;
    void outlineViewSelectionIsChanging(platform::OutlineView* outlineView);
    // Whether a rename may end with this text.
    bool textShouldEndEditing(const QString& text);
    const LWCalendarTableItem* selectedItem() const;
    std::shared_ptr<QKDMCalendar> selectedCalendar() const;
    std::shared_ptr<QKDMCalendarGroup> selectedGroup() const;
    QKLibrary* selectedAddressBook() const;
    QKLibrary* localLibrary() const;
    bool canAddCalendar() const;
    bool canRenameDeleteOrGetInfoOnCalendar() const;
    void selectCalendar(const QKRecordRef& calendar);
    void reloadCalendarsTable();
    // Calendar check boxes: 1 on, 0 off, -1 mixed (libraries and groups).
    int checkStateOfItem(const LWCalendarTableItem* item) const;
    void setCheckStateOfItem(const LWCalendarTableItem* item, bool checked);
    const QList<std::shared_ptr<LWCalendarTableItem>>& calendarTableRoots() const
    {
        return _calendarTableRoots;
    }

    // Saved-state accessors of the tab.
    QVariant uniqueIDsOfExpandedCalendarTableItems() const;
    void expandCalendarTableItemsWithUniqueIDs(const QVariant& uniqueIDs);
    QVariant uniqueIDOfSelectedCalendarTableItem() const;
    void selectCalendarTableItemWithUniqueID(const QVariant& uniqueID);
    QVariant uniqueIDsOfUncheckedCalendars() const;
    void uncheckCalendarsWithUniqueIDs(const QVariant& uniqueIDs);

    // --- Calendar and group commands, sidebar drags, status (calendars) ---
    bool canPublishSelectedCalendar() const;
    bool canUnpublishSelectedCalendar() const;
    void calendarSegmentClicked(int segment);
    void addNewCalendar();
    void addNewCalendarGroup();
    void renameCalendar();
    void deleteCalendar();
    void getCalendarInfo();
    void publishSelectedCalendar();
    void unpublishSelectedCalendar();
    void refreshSelectedItem();
    void importCalendars(const QList<std::shared_ptr<QKDMCalendar>>& calendars);
    void offerToGoOnline(QKLibrary* library);
    void displayOnlineError(QKLibrary* library);
    void displaySaveError(QKLibrary* library);
    void displayFetchError(QKLibrary* library);
    void displayConnectError(QKLibrary* library);
    void newCalOrGroupSheetDidEnd(int returnCode);
    void newEventOrTaskCalendarSheetDidEnd(int returnCode);
    void calInspectorWindowSheetDidEnd(int returnCode);
    void removeCalendarsSheetDidEnd(int returnCode);
    bool outlineViewWriteItemsToPasteboard(platform::OutlineView* outlineView,
        const QList<platform::OutlineItem>& items, platform::Pasteboard& pasteboard) override;
    int outlineViewValidateDrop(platform::OutlineView* outlineView, const QMimeData& data,
        platform::OutlineItem proposedItem, int proposedChildIndex) override;
    bool outlineViewAcceptDrop(platform::OutlineView* outlineView, const QMimeData& data,
        platform::OutlineItem item, int childIndex) override;
    void showOrHideStatusTableColumn();
    // A library's observed key changed ("isGoingOnline", "isFetching", ...).
    void observeValueForKeyPath(const QString& keyPath, QKLibrary* library, const QVariant& newValue);
    // A library was added, removed or connected (the notification's name).
    void addressBookWasAddedOrRemoved(const QString& notificationName, QKLibrary* library);
    void publishSubscribeCalendarWillUpdate(const QKRecordRef& calendar);
    void publishSubscribeCalendarDidUpdate(const QKRecordRef& calendar);
    // What a sidebar row's status cell shows now.
    LWCalendarLibraryStatus::RowStatus statusOfTableItem(const LWCalendarTableItem* item) const;

    // --- List view, day table, tasks table, notes (lists) ----------------
    int numberOfRowsInTableView(platform::TableView* tableView) override;
    QVariant objectValue(platform::TableView* tableView, platform::TableColumn* column, int row) override;
    void setObjectValue(platform::TableView* tableView, const QVariant& value, platform::TableColumn* column,
        int row) override;
    void willDisplayCell(platform::TableView* tableView, platform::CellDisplay& cell,
        platform::TableColumn* column, int row) override;
    bool shouldEditTableColumn(
        platform::TableView* tableView, platform::TableColumn* column, int row) override;
    void didClickTableColumn(platform::TableView* tableView, platform::TableColumn* column) override;
    void tableViewColumnDidMove(platform::TableView* tableView, int oldColumn, int newColumn) override;
    void tableViewSelectionDidChange(platform::TableView* tableView) override;
    QString toolTipForCell(platform::TableView* tableView, platform::TableColumn* column, int row) override;
    QAbstractItemDelegate* dataCellForRow(
        platform::TableView* tableView, platform::TableColumn* column, int row) override;
    // The list's one selected record's calendar colour.
    QColor highlightColorForTableView(QKGradientTableView* tableView) override;
    // The columns, cells, status menus and order pop-up of the three tables.
    void setupCalendarTables();
    QVariant calendarListViewColumnIdentifiers() const;
    void setCalendarListViewColumnIdentifiers(const QVariant& columns);
    QVariant calendarListViewSortColumns() const;
    void setCalendarListViewSortColumns(const QVariant& sorting);
    void setupListView();
    void setupListViewSorting();
    void addListViewColumnsWithIdentifiers(const QStringList& identifiers);
    void removeListViewColumnsWithIdentifiers(const QStringList& identifiers);
    void sortListView();
    // Adds the columns under "LWAddColumns" and removes those under
    // "LWRemoveColumns" once the columns are built; otherwise rebuilds them.
    void reloadListView(const platform::Notification& notification);
    // Has every other calendar tab's list reload, not this one's.
    void reloadOtherListViews();
    void setTableFont();
    void adjustFontSize();
    // The list view's rows for the current page (after the page's range and search).
    void reloadListViewRows(const QKRecordList& eventsAndTasks);
    // The day table's rows and the tasks table's rows for the current page.
    void reloadDayViewEventsTable(const QKRecordList& events);
    void reloadTasksTable();
    void reloadTasksTable(const QKRecordList& tasks);
    qint64 taskSortOrder() const;
    void setTaskSortOrder(qint64 order);
    void taskSortMethodChanged();
    void addTaskClicked();
    void hideTasksOutsideCalendarViewAction();
    void hideCompletedTasksAction();
    void toggleDayWeekMonthViewsShowTasks();
    void tableViewClicked(platform::TableView* tableView);
    // Daily note and journal.
    bool contentWasEdited() const { return _contentWasEdited; }
    void setContentWasEdited(bool edited);
    void save();
    void saveDocument();
    void textDidChange(QTextEdit* textView);
    void textViewDidChangeSelection(QTextEdit* textView);
    void updateDailyNoteUI();
    void updateJournalViewUI();
    void nextJournalEntryClicked();
    void previousJournalEntryClicked();
    void viewPrivateNote();
    void noteMayHaveBeenMovedOrDeleted();
    void createJournalSheetDidEnd(int returnCode);
    QString titleForNewNoteInFolder(const std::shared_ptr<QKNoteFolder>& folder) const;
    // Table drops (events and tasks dropped on the list, day and tasks tables).
    bool tableViewAcceptDrop(platform::TableView* tableView, const QMimeData& data, int row) override;
    int tableViewValidateDrop(platform::TableView* tableView, const QMimeData& data, int row) override;
    bool tableViewWriteRows(
        platform::TableView* tableView, const QList<int>& rows, platform::Pasteboard& pasteboard) override;

    // --- Split-view layout, sidebar, mini months and zoom -----------------
    bool resizeSubviewsWithOldSize(platform::SplitView* splitView, QSize oldSize) override;
    double constrainMinCoordinate(platform::SplitView* splitView, double proposed, int dividerIndex) override;
    double constrainMaxCoordinate(platform::SplitView* splitView, double proposed, int dividerIndex) override;
    void splitViewDidResizeSubviews(platform::SplitView* splitView) override;
    void splitViewDidEndDrag(platform::SplitView* splitView);
    void splitViewDidEndDrag(LWEnhancedSplitView* splitView) override;
    void miniCalendarMatrixFrameDidChange();
    void yearMatrixFrameDidChange();
    double calendarTableWidth() const;
    double eventColumnWidth() const;
    void setCalendarTableWidth(double tableWidth, double eventColumnWidth);
    void setCalendarTableWidth(double tableWidth);
    bool isTaskViewHidden() const;
    void setTaskViewHidden(bool hidden);
    bool isMiniCalendarMatrixHidden() const;
    void setMiniCalendarMatrixHidden(bool hidden);
    qint32 numberOfMiniCalendarsInMatrix() const;
    void setNumberOfMiniCalendarsInMatrix(qint32 count);
    float dayViewHeight() const;
    void setDayViewHeight(float height);
    bool dayViewTableViewVisible() const;
    void setDayViewTableViewVisible(bool visible);
    void zoomSliderChanged(QSlider* slider);
    bool animationEnabled() const { return _animationEnabled; }
    void setAnimationEnabled(bool enabled) { _animationEnabled = enabled; }
    bool isShowingAsMuchAsPossible() const { return _yearViewShowAsMuchAsPossible; }
    void setShowingAsMuchAsPossible(bool show);
    double multidayViewZoomFactor() const;
    void setMultidayViewZoomFactor(double factor);
    QRectF scrollRectOfWeekView() const;
    void setScrollRectOfWeekView(const QRectF& rect);
    QRectF scrollRectOfDayView() const;
    void setScrollRectOfDayView(const QRectF& rect);
    // The multi-week month view, none while it shows an ordinary month.
    std::optional<LWSuperMonthViewPlace> superMonthViewPlace() const;
    void setSuperMonthViewDateOrigin(const LWSuperMonthViewPlace& place);

    // --- Navigation controls ----------------------------------------------
    void goToTodayClicked();
    void goToDayClicked();
    void sheetOKClicked();
    void sheetCancelClicked();
    void goToSheetDidEnd(int returnCode);
    void numberOfWeeksClicked();
    // The panel's controls kept consistent after the sender changed.
    void noWeeksControlClicked(QObject* sender);
    void noWeeksSegmentClicked(platform::SegmentedControl* sender);
    void noWeeksPanelDidEnd(int returnCode);
    QWidget* numberOfWeeksPanel() const { return _noWeeksPanel; }
    void goUpInMiniMonthMatrixClicked();
    void goDownInMiniMonthMatrixClicked();
    void refreshMiniCalendarMatrix();
    void miniCalendarDateClicked(const QDate& date);
    void yearMatrixDateClicked(const QDate& date);
    void stepOnceBackwardOnWeekView();
    void stepOnceForwardOnWeekView();
    void navigationSegmentClicked(int tag);
    // By the segment's tag: 0 a new event, 1 events shown or not, 2 tasks.
    void eventSegmentClicked(int tag);
    void yearSegmentClicked(int segment);

    // --- Switches and search ----------------------------------------------
    bool dayWeekMonthListViewsShowEvents() const { return _showEvents; }
    bool dayWeekMonthListViewsShowTasks() const { return _showTasks; }
    void setDayWeekMonthListViewsShowEvents(bool show);
    void setDayWeekMonthListViewsShowTasks(bool show);
    qint32 searchCriteriaMask() const { return _searchCriteriaMask; }
    void setSearchCriteriaMask(qint32 mask, const QString& string);
    void setSearchSession(
        const std::shared_ptr<QKCalendarSearchSession>& session, bool searchEvents, bool searchTasks);
    bool advancedSearchEnabled() const { return _advancedSearchEnabled; }
    void setAdvancedSearchEnabled(bool enabled);
    void updateUIForSearchResults(QKCalendarSearchSession* session);
    // Whether the page shows search results (the list narrowed by search).
    bool isSearching() const;
    static LWCalendarSearchPlan searchPlanForMask(qint32 mask);
    // Zoom: values near 1 snap to 1; the month grid zooms by 2v² above 1.
    static double snappedZoom(double value);
    static double monthZoom(double value);
    // The mini-month pane after a drag: whole months, a half month or more rounding up.
    static double snappedMiniMonthsHeight(
        double monthHeight, double matrixHeight, double buttonHeight, int rows);

signals:
    void contentWasEditedChanged(bool edited);

private:
    void makeNumberOfWeeksPanel();
    void awakeFromNib();
    void turnPage(int sign);
    bool isOfSelectedCalendar(const QKRecordRef& record) const;
    // A grid's selection; a double click opens each record in its window beside its frame in the grid.
    void recordsWereSelected(
        const QKRecordList& records, bool events, int clickCount, QKCalendarGridView* grid);
    // Occurrences over the reload window of the changed activities of ticked calendars.
    QKRecordList occurrencesForReload(const QKRecordList& records, bool* sidebarChanged) const;
    void collapsePane(QWidget* pane, bool first, bool hidden, double* remembered);
    // The bottom strip of a day, week or month view laid out on its panes.
    void layOutSwitcherBar(qint32 type);
    // Whole mini months in the sidebar after a drag or a restore. This and
    // the pane heights answer false when the tab went away during the wait.
    bool snapMiniMonths();
    // The matrix's rows for the mini-month pane's present height.
    void fitMiniCalendarRows();
    // Sidebar split: the pane sizes, animated while the window shows, and the wait after.
    bool setSidebarPaneHeights(double outline, double miniMonths, bool animate, double extraWait);
    // The strip above the mini months (part of their pane's height).
    double miniCalendarStripHeight() const;
    // The month grid scrolls, with its zoom control, only for weeks shown in a scroll view.
    void showMonthScrolling();
    // Segment 2 of every calendar control is on while the mini months show.
    void showMiniMonthsStateInCalendarSegments();
    // The events and tasks segments of every filter control follow the switches.
    void showEventAndTaskStateInSegments();
    std::shared_ptr<LWCalendarTableItem> calendarTableItemFor(
        const QString& id, LWCalendarTableItem::Kind kind);
    void calendarsOfItem(const LWCalendarTableItem* item, QKRecordList* calendars) const;
    void reloadGrids();
    void startSearchSession();
    void normalizeSuperMonthOrigin();
    void stepWeekView(int days);
    LWCalendarTabTexts::SearchState searchState() const;
    void pageRange(QDateTime* start, QDateTime* end) const;
    void loadMonthPage(const LWCalendarPageDates& dates);
    void loadYearPage(const LWCalendarPageDates& dates);
    void loadTasksOfPage(const LWCalendarPageDates& dates);
    QKRecordList narrowedBySearch(
        const QKRecordList& records, const QKRecordList& results, bool searched) const;
    void registerSystemObservers();
    void askForJournalFolderOnce();
    void showJournalFolderSheet();
    void buildInterface();
    void moveSharedPanesToType(qint32 type);
    void registerObservers();
    void unregisterObservers();
    // Follows a calendar library's state keys; observing again replaces the old observation.
    void observeLibrary(QKLibrary* library);
    void stopObservingLibrary(QKLibrary* library);
    // The status column's button for a library row, kept per library.
    LWBackgroundlessButtonCell* statusButtonCell(
        QKLibrary* library, const LWCalendarLibraryStatus::RowStatus& status);

    // Shared sidebar.
    QWidget* _calendarsTableSuperview = nullptr;
    LWEnhancedSplitView* _calendarsTableSplitView = nullptr;
    QKGradientOutlineView* _calendarsTable = nullptr;
    QWidget* _miniCalendarView = nullptr;
    LWMiniCalendarMatrix* _miniCalendarMatrix = nullptr;
    QAbstractButton* _miniCalendarMatrixGoUpButton = nullptr;
    QAbstractButton* _miniCalendarMatrixGoToTodayButton = nullptr;
    QAbstractButton* _calendarsHeaderButton = nullptr;
    LWSplitViewSizeButton* _calendarsSizeButton = nullptr;
    QMenu* _calendarActionMenu = nullptr;

    // Shared tasks pane.
    QWidget* _tasksTableSuperview = nullptr;
    platform::TableView* _tasksTable = nullptr;
    LWSplitViewSizeButton* _tasksSizeButton = nullptr;
    QKTransparentPopUpButton* _tasksSortingPopUp = nullptr;
    QKCompImageButton* _tasksHeaderButton = nullptr;

    // Per view type.
    QWidget* _dayView = nullptr;
    QWidget* _weekView = nullptr;
    QWidget* _monthView = nullptr;
    QWidget* _yearView = nullptr;
    QWidget* _listView = nullptr;
    QWidget* _journalView = nullptr;
    LWEnhancedSplitView* _daySplitView = nullptr;
    LWEnhancedSplitView* _weekSplitView = nullptr;
    LWEnhancedSplitView* _monthSplitView = nullptr;
    LWEnhancedSplitView* _yearSplitView = nullptr;
    LWEnhancedSplitView* _listSplitView = nullptr;
    QWidget* _dayViewCalendarsSpace = nullptr;
    QWidget* _weekViewCalendarsSpace = nullptr;
    QWidget* _monthViewCalendarsSpace = nullptr;
    QWidget* _yearViewCalendarsSpace = nullptr;
    QWidget* _listViewCalendarsSpace = nullptr;
    QWidget* _dayViewTasksSpace = nullptr;
    QWidget* _weekViewTasksSpace = nullptr;
    QWidget* _monthViewTasksSpace = nullptr;
    QKMultidayView* _dayViewMultidayView = nullptr;
    QKMultidayView* _weekViewMultidayView = nullptr;
    QKMonthView* _monthViewMonthView = nullptr;
    QScrollArea* _monthScrollView = nullptr;
    LWYearViewMatrix* _yearMatrix = nullptr;
    QScrollArea* _yearScrollView = nullptr;
    QKGradientTableView* _listTable = nullptr;
    QTextEdit* _journalNoteTxt = nullptr;
    platform::SegmentedControl* _dayViewCalendarSegmentedControl = nullptr;
    platform::SegmentedControl* _weekViewCalendarSegmentedControl = nullptr;
    platform::SegmentedControl* _monthViewCalendarSegmentedControl = nullptr;
    platform::SegmentedControl* _yearViewCalendarSegmentedControl = nullptr;
    platform::SegmentedControl* _listViewCalendarSegmentedControl = nullptr;
    platform::SegmentedControl* _dayViewEventSegmentedControl = nullptr;
    platform::SegmentedControl* _weekViewEventSegmentedControl = nullptr;
    platform::SegmentedControl* _monthViewEventSegmentedControl = nullptr;
    platform::SegmentedControl* _listViewEventSegmentedControl = nullptr;
    QWidget* _dayViewSwitcherSuperview = nullptr;
    QWidget* _weekViewSwitcherSuperview = nullptr;
    QWidget* _monthViewSwitcherSuperview = nullptr;
    QWidget* _yearViewSwitcherSuperview = nullptr;
    QWidget* _listViewSwitcherSuperview = nullptr;
    QSlider* _dayViewZoomSlider = nullptr;
    QSlider* _weekViewZoomSlider = nullptr;
    QSlider* _monthViewZoomSlider = nullptr;
    QKTransparentPopUpButton* _dayViewTimeZonePopUp = nullptr;
    QKTransparentPopUpButton* _weekViewTimeZonePopUp = nullptr;
    QKTransparentPopUpButton* _monthViewTimeZonePopUp = nullptr;
    QAbstractButton* _dayViewAddTaskButton = nullptr;
    QAbstractButton* _weekViewAddTaskButton = nullptr;
    QAbstractButton* _monthViewAddTaskButton = nullptr;
    QAbstractButton* _dayViewShowHideTasksButton = nullptr;
    QAbstractButton* _weekViewShowHideTasksButton = nullptr;
    QAbstractButton* _monthViewShowHideTasksButton = nullptr;
    QLabel* _dayViewTimeTxt = nullptr;
    QLabel* _weekViewTimeTxt = nullptr;
    QLabel* _monthViewTimeTxt = nullptr;
    QLabel* _yearViewTimeTxt = nullptr;
    QLabel* _journalViewTimeTxt = nullptr;
    QAbstractButton* _monthViewNumberOfWeeksButton = nullptr;
    platform::SegmentedControl* _yearViewModeSegmentedControl = nullptr;

    // Further day-view pieces.
    LWEnhancedSplitView* _dayViewDailyNoteSplitView = nullptr;
    QKPlaceholderTextView* _dayViewDailyNoteTxt = nullptr;
    QWidget* _dayViewEventsTableSuperview = nullptr;
    QKGradientTableView* _dayViewEventsTable = nullptr;
    QKCompImageButton* _dayViewHeaderButton = nullptr;
    QMenu* _eventStatusMenu = nullptr;
    QMenu* _taskStatusMenu = nullptr;
    // The tasks table's status cells: a pop-up, or a button for a recurring task.
    platform::PopUpButtonCell* _taskStatusPopUpCell = nullptr;
    platform::ButtonCell* _taskRecurrenceButtonCell = nullptr;

    // Sheets and panels.
    // Sheets go into the window while shown and may go with it.
    QPointer<QWidget> _goToSheet;
    platform::DatePicker* _goToDatePicker = nullptr;
    platform::DatePicker* _goToCalendarDatePicker = nullptr;
    QPointer<QWidget> _noWeeksPanel;
    platform::RadioMatrix* _noWeeksShowMatrix = nullptr;
    LWMiniCalendarView* _noWeeksFromView = nullptr;
    LWMiniCalendarView* _noWeeksToView = nullptr;
    platform::SegmentedControl* _noWeeksFromSegment = nullptr;
    platform::SegmentedControl* _noWeeksToSegment = nullptr;
    QAbstractButton* _noWeeksFitToWindow = nullptr;
    QPointer<QWidget> _deleteRecurringSheet;
    QLabel* _deleteRecurringMessageTxt = nullptr;
    QLabel* _deleteRecurringInformationalTxt = nullptr;
    platform::SegmentedControl* _deleteRecurringChoiceRdo = nullptr;
    QAbstractButton* _showPrivateNoteCmd = nullptr;

    // State.
    qint32 _viewType = LWCalendarDayViewType;
    bool _isLoadingView = false;
    LWOrganizerWinController* _parentCalendarWinController = nullptr;
    QDateTime _currentDate;
    bool _contentWasEdited = false;
    bool _animationEnabled = true;
    double _originalCalendarViewWidth = 0;
    double _originalMiniCalendarMatrixHeight = 0;
    double _originalTaskViewWidth = 0;
    double _monthViewOriginalScrollViewHeight = 0;
    bool _showEvents = true;
    bool _showTasks = true;
    bool _disableClosingOccurrableRecordWindows = false;
    qint64 _weekViewFirstWeekday = 1;
    bool _yearViewShowAsMuchAsPossible = false;
    QVariantMap _monthViewSMVDateOrigin;
    quint64 _monthViewSMVWeekLength = 0;
    bool _monthViewSMVInScrollView = false;
    float _monthViewSMVZoomFactor = 1.0f;
    bool _monthViewDontUpdate = false;
    bool _monthViewForceReload = false;
    // The system the page was last laid out in.
    QString _pageCalendarIdentifier;
    std::unique_ptr<platform::WallClockTimer> _pageTurnerTimer;
    std::unique_ptr<platform::WallClockTimer> _retiredPageTurnerTimer;
    bool _pageTurnerIsFiring = false;
    qsizetype _pageEventCount = 0;
    QDateTime _sleepDate;
    QHash<QString, bool> _checkedStateOfCalendars; // calendar unique id -> checked
    QKProgressIndicatorCellAnimation* _spinnerAnimation = nullptr;
    QAbstractItemDelegate* _spinnerCell = nullptr;
    QHash<QString, std::shared_ptr<LWBackgroundlessButtonCell>> _statusButtonCells; // by library id
    // A library whose removal is being announced: still listed by the manager, no longer shown.
    QKLibrary* _libraryBeingRemoved = nullptr;
    QList<std::shared_ptr<void>> _dataProviderPool;
    // The calendar or group a delete confirmation named, the alert running as
    // a sheet, and the question a new calendar's alert asked.
    QKRecordRef _calendarOrGroupToRemove;
    std::shared_ptr<platform::Alert> _calendarCommandAlert;
    int _newCalendarComponentQuestion = 0;
    bool _statusColumnVisible = false;
    QKRecordList _dayViewEvents;
    QKRecordList _tasks;
    quint64 _taskSortPreference = 0;
    QKRecordList _listViewEventsAndTasks;
    bool _listViewHasBeenSetUp = false;
    // Set while this tab asks the others to reload their lists.
    bool _reloadingOtherListViews = false;
    QVariant _listViewStoredColumnIdentifiers;
    QVariant _sortDataForListView;
    QVariantList _tempCriteria;
    QVariantList _tempSortUp;
    std::shared_ptr<QKNote> _dayViewNote;
    bool _dayViewNoteIsNew = false;
    std::shared_ptr<QKNote> _journalNote;
    bool _journalNoteIsNew = false;
    // The two note pages and the day they were last loaded for.
    std::shared_ptr<LWCalendarNotePage> _dailyNotePage;
    std::shared_ptr<LWCalendarNotePage> _journalNotePage;
    QDateTime _notePagesDate;
    qint32 _searchCriteriaMask = 0;
    QString _searchString;
    std::shared_ptr<QKCalendarSearchSession> _searchSession;
    bool _searchEvents = false;
    bool _searchTasks = false;
    bool _advancedSearchEnabled = false;

    // Kept while no interface is built, and the sidebar's tree.
    QList<std::shared_ptr<LWCalendarTableItem>> _calendarTableRoots;
    QHash<QString, std::shared_ptr<LWCalendarTableItem>> _calendarTableItemsById;
    QStringList _expandedCalendarTableItemIDs;
    QString _selectedCalendarTableItemID;
    double _calendarTableWidth = 180.0;
    double _eventColumnWidth = 120.0;
    qint32 _numberOfMiniCalendars = 1;
    double _multidayViewZoomFactor = 1.0;
    QRectF _weekScrollRect;
    QRectF _dayScrollRect;
    float _dayViewHeight = 600.0f;
    bool _taskViewHidden = false;
    bool _auxiliaryViewHidden = false;
    bool _dayViewTableVisible = false;
    QKRecordList _selectedEvents;
    QKRecordList _selectedTasks;
    QKRecordList _searchEventResults;
    QKRecordList _searchTaskResults;
    QDateTime _loadedRangeStart;
    QDateTime _loadedRangeEnd;
    QList<QMetaObject::Connection> _connections;
    // The tab's undo steps of activity changes, and the grid changer using them.
    std::shared_ptr<platform::UndoManager> _activityUndoManager;
    std::shared_ptr<LWActivityGridChanger> _activityGridChanger;
};
