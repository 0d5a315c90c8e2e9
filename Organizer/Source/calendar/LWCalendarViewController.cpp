// The calendar tab: construction, the views of each type, the view-type
// switch that moves the shared sidebar and tasks pane, and teardown.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarPublishSubscribeUpdater.h"
#include "Organizer/Source/calendar-exchange/LWCalendarThemeExtensions.h"
#include "Organizer/Source/calendar/LWCalendarOutlineView.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/calendar/LWTaskTableView.h"
#include "Organizer/Source/calendar/LWWeekViewCornerView.h"
#include "Organizer/Source/calendar/LWWeekViewHeaderCell.h"
#include "Organizer/Source/calendar/LWYearViewMatrix.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/controls/LWEnhancedSplitView.h"
#include "Organizer/Source/shell/controls/LWSplitViewSizeButton.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKAppKit/QKCompImageButton.h"
#include "frameworks/QKAppKit/QKGradientOutlineView.h"
#include "frameworks/QKAppKit/QKGradientTableView.h"
#include "frameworks/QKAppKit/QKPlaceholderTextView.h"
#include "frameworks/QKAppKit/QKProgressIndicatorCellAnimation.h"
#include "frameworks/QKAppKit/QKTransparentPopUpButton.h"
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/CheckBoxCell.h"
#include "platform/appkit/ResizeObserver.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessTimeZone.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/WallClockTimer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

const QString LWUpdateTabLabelsNotification = QStringLiteral("LWUpdateTabLabels");

namespace {

// Asked once per process, whatever the answer.
bool calendarTabAskedForJournalFolder = false;

constexpr double calendarTabInitialWidth = 1000;
constexpr double calendarTabInitialHeight = 700;
constexpr double calendarTabSidebarWidth = 180;
constexpr double calendarTabTasksWidth = 200;
constexpr int calendarTabBottomBarHeight = 24;
constexpr int calendarTabMiniMonthStripHeight = 17;

// The week grid's column titles: the theme's selected-day and today fills and
// grid colour, in the user font of 10 points.
std::function<void(QPainter&, const QRectF&, int, bool)> calendarTabWeekHeaderCell(QKMultidayView* grid)
{
    // The cell is shared with the returned function, which keeps it alive for as long as the grid
    // holds that function.
    auto cell = std::make_shared<LWWeekViewHeaderCell>();
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    cell->setFont(font);
    // The colours come from a callback, so the theme is looked up whenever the cell asks and a
    // change of theme needs no new header cell.
    cell->setColorSource([] {
        LWWeekViewHeaderCell::Colors colors;
        if (const auto theme = LWPreferences::sharedPreferences().currentCalendarTheme()) {
            // A theme colour with zero alpha counts as not set, and the cell then keeps its own
            // default for that part.
            if (const QColor selected = lwGridColor(theme->daySelectedDayBackgroundColor());
                selected.alpha() > 0)
                colors.selectedDay = selected;
            if (const QColor today = lwGridColor(theme->dayTodayBackgroundColor()); today.alpha() > 0)
                colors.today = today;
            if (const QColor gridColor = lwGridColor(theme->dayGridColor()); gridColor.alpha() > 0)
                colors.grid = gridColor;
        }
        return colors;
    });
    return [grid, cell](QPainter& painter, const QRectF& frame, int column, bool selected) {
        const QDateTime start = grid->dateForColumn(column);
        // The column's date is brought into the process time zone, as is the current time below.
        // Comparing days taken in two different zones could mark the wrong column as today around
        // midnight.
        const QDate day = start.toTimeZone(platform::processTimeZone()).date();
        // The day as the grid's calendar names it, shortened to the column's width.
        const std::shared_ptr<icu::Calendar> calendar = grid->calendar();
        // A grid without a calendar falls back to the current one, so the titles can still be
        // formed.
        cell->setTitles(LWWeekViewHeaderCell::titlesForDay(calendar ? *calendar : *currentCalendar(), start));
        cell->setState(selected);
        cell->highlight(
            day == platform::Clock::now().toTimeZone(platform::processTimeZone()).date(), painter, frame);
    };
}

// A button strip drawn like a table header while its artwork is missing.
QKCompImageButton* calendarTabHeaderStrip(QWidget* parent)
{
    auto* strip = new QKCompImageButton(QString(), parent);
    strip->setLook(QKCompImageButton::Look::HeaderStrip);
    return strip;
}

QWidget* calendarTabSpace(const char* name)
{
    // An empty widget that holds the place of a shared pane in a split view while the pane itself
    // is in another one. It has no parent until a split view takes it.
    auto* space = new QWidget;
    space->setObjectName(QString::fromLatin1(name));
    return space;
}

QString calendarTabApplicationName()
{
    const QString name = platform::Bundle::mainBundle()
                             .objectForInfoDictionaryKey(QStringLiteral("CFBundleName"))
                             .toString();
    // The bundle may lack the name entry; the alert text then uses the name Qt knows.
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

// Clears the field when the widget goes away with a parent that is not ours.
template <typename Widget> void calendarTabTrack(QObject* owner, Widget*& field)
{
    // The lambda keeps a reference to the field, so the field must be a member of the owner and
    // not a local variable. With the owner as context the connection ends when the owner is
    // destroyed, and the reference is not used after that.
    QObject::connect(field, &QObject::destroyed, owner, [&field] { field = nullptr; });
}

platform::SegmentedControl* calendarTabSegments(QWidget* parent, const QStringList& labels)
{
    auto* control = new platform::SegmentedControl(parent);
    control->setSegmentCount(int(labels.size()));
    const QFontMetrics metrics(control->font());
    for (int i = 0; i < labels.size(); ++i) {
        control->setLabel(labels.at(i), i);
        // A segment is its text plus 14 pixels, but no narrower than 22: a text of 5 pixels gives
        // 19 and is widened to 22, one of 40 gives 54.
        control->setWidth(std::max(22, metrics.horizontalAdvance(labels.at(i)) + 14), i);
    }
    control->resize(control->sizeHint());
    return control;
}

} // namespace

LWCalendarViewController::LWCalendarViewController(QObject* parent)
    : LWOrganizerViewController(parent)
    , _currentDate(platform::Clock::now())
{
    _spinnerAnimation
        = new QKProgressIndicatorCellAnimation(86400, QKProgressIndicatorCellAnimation::Linear, this);
    _spinnerAnimation->setAnimationBlockingMode(QKProgressIndicatorCellAnimation::Nonblocking);
    registerObservers();
    resetPageTurnerTimer();
}

LWCalendarViewController::~LWCalendarViewController()
{
    // Observers go first, so that no notification arrives while the views are being taken apart.
    unregisterObservers();
    // The pane's field is reset to null when the pane is destroyed, so it also tells whether the
    // table inside it still exists. Checking the table pointer alone would not show that.
    if (_tasksTableSuperview) {
        _tasksTable->setDelegate(nullptr);
        _tasksTable->setDataSource(nullptr);
    }
    if (_calendarsTableSuperview) {
        _calendarsTable->setDelegate(nullptr);
        _calendarsTable->setDataSource(nullptr);
    }
    _pageTurnerTimer.reset();
    // The shared panes and spaces may sit outside every view: delete what no
    // view owns, then the views.
    const QList<QWidget*> loose
        = { _calendarsTableSuperview, _tasksTableSuperview, _dayViewCalendarsSpace, _weekViewCalendarsSpace,
              _monthViewCalendarsSpace, _yearViewCalendarsSpace, _listViewCalendarsSpace, _dayViewTasksSpace,
              _weekViewTasksSpace, _monthViewTasksSpace, _goToSheet, _noWeeksPanel, _deleteRecurringSheet };
    const QList<QWidget*> views = { _dayView, _weekView, _monthView, _yearView, _listView, _journalView };
    // This list, like the one above, holds copies of the pointers, so it does not change when the
    // tracked fields reset themselves during the deletions below.
    for (QWidget* view : views)
        if (view)
            view->hide();
    // A widget with a parent is deleted by that parent. Deleting such a widget here as well as
    // through its view would free it twice, so just those without a parent are taken.
    for (QWidget* widget : loose)
        if (widget && !widget->parentWidget())
            delete widget;
    // The views come last and take with them whichever panes and spaces they hold at that moment.
    // Deleting a null pointer does nothing, so this also works when the interface was never built.
    for (QWidget* view : views)
        delete view;
}

void LWCalendarViewController::registerObservers()
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(
        this, QStringLiteral("LWAdjustFontSize"), nullptr, [this](const auto&) { adjustFontSize(); });
    for (const QString& name : { QKLibraryManagerDidAddLibraryNotification, QKLibraryDidConnectNotification,
             QKLibraryManagerDidRemoveLibraryNotification })
        center.addObserver(this, name, nullptr, [this](const platform::Notification& notification) {
            // The sender of these notifications is the library concerned, passed as an untyped
            // pointer, hence the casts. The name goes along so that one handler can tell adding
            // from removing.
            addressBookWasAddedOrRemoved(
                notification.name, static_cast<QKLibrary*>(const_cast<void*>(notification.object)));
        });
    for (const QString& name : { QKLibraryRecordsDidChangeNotification,
             QKLibraryRecordsDidChangeExternallyNotification, QKCalendarOrderingWasModifiedNotification })
        center.addObserver(this, name, nullptr, [this](const platform::Notification& notification) {
            calendarsModelWasChanged(notification.userInfo);
        });
    center.addObserver(this, QStringLiteral("LWReloadCalendarListView"), nullptr,
        [this](const platform::Notification& notification) { reloadListView(notification); });
    for (const QString& name : { QKCalendarSearchSessionEventsDidUpdateNotification,
             QKCalendarSearchSessionEventsDidFinishNotification,
             QKCalendarSearchSessionTasksDidUpdateNotification,
             QKCalendarSearchSessionTasksDidFinishNotification })
        center.addObserver(this, name, nullptr, [this](const platform::Notification& notification) {
            // For the search notifications the sender is the search session, so all four names can
            // share one handler.
            updateUIForSearchResults(
                static_cast<QKCalendarSearchSession*>(const_cast<void*>(notification.object)));
        });
    center.addObserver(this, LWCalendarPSUWillUpdateCalendarNotification, nullptr,
        [this](const auto&) { publishSubscribeCalendarWillUpdate(nullptr); });
    center.addObserver(this, LWCalendarPSUDidUpdateCalendarNotification, nullptr,
        [this](const auto&) { publishSubscribeCalendarDidUpdate(nullptr); });
    // Libraries that are already present are observed one by one here, in addition to the
    // notifications registered above.
    for (QKLibrary* library :
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask))
        observeLibrary(library);
    registerSystemObservers();
}

void LWCalendarViewController::unregisterObservers()
{
    // One call drops what was registered with the notification centre for this object. The
    // libraries are observed separately and have to be released one by one, mirroring
    // registerObservers.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    for (QKLibrary* library :
        QKLibraryManager::sharedManager().librariesSupportingModelMask(QKCalendarsModelMask))
        stopObservingLibrary(library);
}

QWidget* LWCalendarViewController::view()
{
    // The interface is built on first use, and a null day view is the sign that it has not been.
    // The loading flag covers the time of building: a call that comes back here from
    // buildInterface or awakeFromNib gets the view as far as it exists and does not start a second
    // build.
    if (!_isLoadingView && !_dayView) {
        _isLoadingView = true;
        buildInterface();
        awakeFromNib();
        _isLoadingView = false;
    }
    return viewOfType(_viewType);
}

QWidget* LWCalendarViewController::viewOfType(qint32 type) const
{
    switch (type) {
    case LWCalendarDayViewType:
        return _dayView;
    case LWCalendarWeekViewType:
        return _weekView;
    case LWCalendarMonthViewType:
        return _monthView;
    case LWCalendarYearViewType:
        return _yearView;
    case LWCalendarListViewType:
        return _listView;
    case LWCalendarJournalViewType:
        return _journalView;
    default:
        return nullptr;
    }
}

platform::SplitView* LWCalendarViewController::splitViewOfType(qint32 type) const
{
    switch (type) {
    case LWCalendarDayViewType:
        return _daySplitView;
    case LWCalendarWeekViewType:
        return _weekSplitView;
    case LWCalendarMonthViewType:
        return _monthSplitView;
    case LWCalendarYearViewType:
        return _yearSplitView;
    case LWCalendarListViewType:
        return _listSplitView;
    // The journal has no split view and ends up here with unknown types. Callers have to expect
    // null, as moveSharedPanesToType does.
    default:
        return nullptr;
    }
}

void LWCalendarViewController::buildInterface()
{
    // The sidebar: outline above the mini months.
    _calendarsTableSuperview = new QWidget;
    // There is one sidebar and one tasks pane for the whole tab. They are built first, start out
    // in the day view, and are later carried from view to view by moveSharedPanesToType.
    _calendarsTableSuperview->setObjectName(QStringLiteral("CalendarsSidebar"));
    auto* sidebarLayout = new QVBoxLayout(_calendarsTableSuperview);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    sidebarLayout->setSpacing(0);
    _calendarsHeaderButton = calendarTabHeaderStrip(_calendarsTableSuperview);
    _calendarsHeaderButton->setFixedHeight(17);
    sidebarLayout->addWidget(_calendarsHeaderButton);
    // False makes the panes stack from top to bottom, as for the outline above the mini months;
    // the split views made per type pass true and stand side by side.
    _calendarsTableSplitView = new LWEnhancedSplitView(false, _calendarsTableSuperview);
    sidebarLayout->addWidget(_calendarsTableSplitView, 1);
    _calendarsTable = new LWCalendarOutlineView;
    _calendarsTable->setObjectName(QStringLiteral("CalendarsTable"));
    _calendarsTableSplitView->addSubview(_calendarsTable);
    _miniCalendarView = new QWidget;
    auto* miniLayout = new QVBoxLayout(_miniCalendarView);
    miniLayout->setContentsMargins(0, 0, 0, 0);
    miniLayout->setSpacing(0);
    // One strip above the months: going up, then today.
    auto* miniStrip = new QWidget(_miniCalendarView);
    auto* stripLayout = new QHBoxLayout(miniStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    _miniCalendarMatrixGoUpButton = calendarTabHeaderStrip(miniStrip);
    _miniCalendarMatrixGoToTodayButton = calendarTabHeaderStrip(miniStrip);
    for (QAbstractButton* button : { _miniCalendarMatrixGoUpButton, _miniCalendarMatrixGoToTodayButton })
        button->setFixedHeight(calendarTabMiniMonthStripHeight);
    stripLayout->addWidget(_miniCalendarMatrixGoUpButton, 1);
    stripLayout->addWidget(_miniCalendarMatrixGoToTodayButton);
    miniStrip->setFixedHeight(calendarTabMiniMonthStripHeight);
    miniLayout->addWidget(miniStrip);
    _miniCalendarMatrix = new LWMiniCalendarMatrix(_miniCalendarView);
    _miniCalendarMatrix->setObjectName(QStringLiteral("MiniCalendarMatrix"));
    miniLayout->addWidget(_miniCalendarMatrix, 1);
    _calendarsTableSplitView->addSubview(_miniCalendarView);
    _calendarsTableSplitView->setLWDividerThickness(10);
    // The outline above one mini month with its button strip.
    _calendarsTableSuperview->resize(
        int(calendarTabSidebarWidth), int(calendarTabInitialHeight) - calendarTabBottomBarHeight);
    // Sizes are set by hand because no layout has run yet, while the lengths below are computed
    // from the split view's height. That height is 700 - 24 - 17 = 659.
    _calendarsTableSplitView->resize(int(calendarTabSidebarWidth),
        int(calendarTabInitialHeight) - calendarTabBottomBarHeight - calendarTabMiniMonthStripHeight);
    const double miniMonths = LWMiniCalendarCell::cellSize().height() + calendarTabMiniMonthStripHeight;
    // The mini months get the height of one cell plus their 17-pixel strip, and the outline gets
    // what is left of the 659 after that and the divider. The divider thickness therefore has to
    // be set before this line.
    _calendarsTableSplitView->setSubviewLengths(
        { _calendarsTableSplitView->height() - miniMonths - _calendarsTableSplitView->dividerThickness(),
            miniMonths });
    _miniCalendarMatrix->setPrototype(LWMiniCalendarCell());
    _miniCalendarMatrix->renewRows(1);
    _calendarsTable->addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("calendar")));
    auto enabledColumn = std::make_unique<platform::TableColumn>(QStringLiteral("enabled"));
    enabledColumn->setDataCell(new platform::CheckBoxCell);
    enabledColumn->setWidth(22);
    _calendarsTable->addTableColumn(std::move(enabledColumn));
    auto status = std::make_unique<platform::TableColumn>(QStringLiteral("status"));
    status->setEditable(false);
    status->setWidth(20);
    status->setMaxWidth(20);
    // The plain pointer is taken before ownership moves into the table, because the column is
    // needed once more afterwards to hide it.
    platform::TableColumn* const statusColumn = status.get();
    _calendarsTable->addTableColumn(std::move(status));
    _calendarsTable->setTableColumnHidden(statusColumn, true);
    _calendarsTable->setDataSource(this);
    _calendarsTable->setDelegate(this);
    // Calendars are dragged between rows to reorder; events, tasks and
    // calendar files are dropped on a row.
    _calendarsTable->setDragEnabled(true);
    _calendarsTable->setAcceptDrops(true);
    _calendarsTable->setDragDropMode(QAbstractItemView::DragDrop);
    _calendarsTable->setDropsBetweenRows(true);
    // The column was hidden above as a starting state; this call then settles whether it shows.
    showOrHideStatusTableColumn();
    _calendarsSizeButton = new LWSplitViewSizeButton(_calendarsTableSuperview);

    // The tasks pane.
    _tasksTableSuperview = new QWidget;
    _tasksTableSuperview->setObjectName(QStringLiteral("TasksPane"));
    auto* tasksLayout = new QVBoxLayout(_tasksTableSuperview);
    tasksLayout->setContentsMargins(0, 0, 0, 0);
    tasksLayout->setSpacing(0);
    _tasksHeaderButton = calendarTabHeaderStrip(_tasksTableSuperview);
    tasksLayout->addWidget(_tasksHeaderButton);
    _tasksSortingPopUp = new QKTransparentPopUpButton(_tasksHeaderButton);
    auto* tasksTable = new LWTaskTableView(_tasksTableSuperview);
    // The member keeps the table, whose parent is the pane, so it lives exactly as long as the
    // pane unless it is moved out.
    _tasksTable = tasksTable;
    _tasksTable->setObjectName(QStringLiteral("TasksTable"));
    tasksLayout->addWidget(_tasksTable, 1);
    _tasksTable->setDataSource(this);
    _tasksTable->setDelegate(this);
    _tasksSizeButton = new LWSplitViewSizeButton(_tasksTableSuperview);

    // One view per type: its split view over its switcher bar.
    const auto makeView = [this](const char* name, LWEnhancedSplitView** split, QWidget** switcher) {
        auto* view = new QWidget;
        view->setObjectName(QString::fromLatin1(name));
        view->resize(int(calendarTabInitialWidth), int(calendarTabInitialHeight));
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The split view is optional, and its address is written straight into the member passed
        // in. Its size is set to 1000 by 676, the window less the bottom bar, so that pane lengths
        // can be assigned before the first layout.
        if (split) {
            *split = new LWEnhancedSplitView(true, view);
            (*split)->setDelegate(this);
            (*split)->setLWDividerThickness(1);
            (*split)->resize(int(calendarTabInitialWidth), int(calendarTabInitialHeight) - 24);
            layout->addWidget(*split, 1);
        }
        if (switcher) {
            // The fixed-height bar is managed by the layout, but the switcher inside it is not,
            // which leaves it free to be moved under the content pane.
            auto* bottom = new QWidget(view);
            bottom->setFixedHeight(calendarTabBottomBarHeight);
            layout->addWidget(bottom);
            *switcher = new QWidget(bottom);
            (*switcher)->resize(int(calendarTabInitialWidth), calendarTabBottomBarHeight);
        }
        return view;
    };
    _dayView = makeView("DayView", &_daySplitView, &_dayViewSwitcherSuperview);
    _weekView = makeView("WeekView", &_weekSplitView, &_weekViewSwitcherSuperview);
    _monthView = makeView("MonthView", &_monthSplitView, &_monthViewSwitcherSuperview);
    _yearView = makeView("YearView", &_yearSplitView, &_yearViewSwitcherSuperview);
    _listView = makeView("ListView", &_listSplitView, &_listViewSwitcherSuperview);
    // The journal has neither split view nor bottom bar. Its layout stays empty here and receives
    // the time label and the note further down.
    _journalView = makeView("JournalView", nullptr, nullptr);

    _dayViewCalendarsSpace = calendarTabSpace("DayViewCalendarsSpace");
    _weekViewCalendarsSpace = calendarTabSpace("WeekViewCalendarsSpace");
    _monthViewCalendarsSpace = calendarTabSpace("MonthViewCalendarsSpace");
    // The loop goes over the addresses of the members, so the reference that calendarTabTrack
    // keeps is to the member itself. Looping over the pointers by value would leave it referring
    // to a loop variable that is gone.
    for (QWidget** field : { &_calendarsTableSuperview, &_tasksTableSuperview, &_dayView, &_weekView,
             &_monthView, &_yearView, &_listView, &_journalView })
        calendarTabTrack(this, *field);
    _yearViewCalendarsSpace = calendarTabSpace("YearViewCalendarsSpace");
    _listViewCalendarsSpace = calendarTabSpace("ListViewCalendarsSpace");
    _dayViewTasksSpace = calendarTabSpace("DayViewTasksSpace");
    _weekViewTasksSpace = calendarTabSpace("WeekViewTasksSpace");
    _monthViewTasksSpace = calendarTabSpace("MonthViewTasksSpace");
    // The spaces are tracked like the panes, because a split view that owns one deletes it along
    // with itself and the destructor still looks at these fields.
    for (QWidget** field : { &_dayViewCalendarsSpace, &_weekViewCalendarsSpace, &_monthViewCalendarsSpace,
             &_yearViewCalendarsSpace, &_listViewCalendarsSpace, &_dayViewTasksSpace, &_weekViewTasksSpace,
             &_monthViewTasksSpace })
        calendarTabTrack(this, *field);

    // Day: the multi-day grid (or the event table) above the daily note.
    _dayViewDailyNoteSplitView = new LWEnhancedSplitView(false);
    auto* dayEvents = new QWidget;
    auto* dayEventsLayout = new QVBoxLayout(dayEvents);
    dayEventsLayout->setContentsMargins(0, 0, 0, 0);
    dayEventsLayout->setSpacing(0);
    _dayViewHeaderButton = calendarTabHeaderStrip(dayEvents);
    dayEventsLayout->addWidget(_dayViewHeaderButton);
    _dayViewMultidayView = new QKMultidayView(dayEvents);
    _dayViewMultidayView->setObjectName(QStringLiteral("DayMultidayView"));
    _dayViewMultidayView->setNumberOfDays(1);
    _dayViewMultidayView->setHeaderViewHidden(true);
    dayEventsLayout->addWidget(_dayViewMultidayView, 1);
    _dayViewEventsTableSuperview = new QWidget(dayEvents);
    auto* dayTableLayout = new QVBoxLayout(_dayViewEventsTableSuperview);
    dayTableLayout->setContentsMargins(0, 0, 0, 0);
    _dayViewEventsTable = new QKGradientTableView(_dayViewEventsTableSuperview);
    dayTableLayout->addWidget(_dayViewEventsTable);
    _dayViewEventsTable->setDataSource(this);
    _dayViewEventsTable->setDelegate(this);
    // The table and the grid sit in the same layout with equal stretch. With the table hidden the
    // grid gets all the room, so a change between them is a matter of showing one and hiding the
    // other.
    _dayViewEventsTableSuperview->hide();
    dayEventsLayout->addWidget(_dayViewEventsTableSuperview, 1);
    _dayViewDailyNoteSplitView->addSubview(dayEvents);
    _dayViewDailyNoteTxt = new QKPlaceholderTextView;
    _dayViewDailyNoteSplitView->addSubview(_dayViewDailyNoteTxt);

    // Week and month grids.
    _weekViewMultidayView = new QKMultidayView;
    _weekViewMultidayView->setObjectName(QStringLiteral("WeekMultidayView"));
    _weekViewMultidayView->setNumberOfDays(7);
    // The header function keeps a plain pointer to the very grid it is given to, so it must not be
    // handed to anything that outlives that grid.
    _weekViewMultidayView->setHeaderCell(calendarTabWeekHeaderCell(_weekViewMultidayView));
    _weekViewMultidayView->setCornerView(new LWWeekViewCornerView);
    _monthScrollView = new QScrollArea;
    _monthScrollView->setWidgetResizable(true);
    _monthViewMonthView = new QKMonthView;
    _monthViewMonthView->setObjectName(QStringLiteral("MonthGrid"));
    _monthScrollView->setWidget(_monthViewMonthView);
    // This is 700 - 24 = 676, the height of the month view's split view as makeView sized it.
    _monthViewOriginalScrollViewHeight = calendarTabInitialHeight - 24;
    for (QKMultidayView* grid : { _dayViewMultidayView, _weekViewMultidayView }) {
        grid->setDataSource(this);
        grid->setDelegate(this);
    }
    _monthViewMonthView->setDataSource(this);
    _monthViewMonthView->setDelegate(this);

    // Year matrix and list table.
    _yearScrollView = new QScrollArea;
    _yearMatrix = new LWYearViewMatrix;
    _yearScrollView->setWidget(_yearMatrix);
    _listTable = new QKGradientTableView;
    _listTable->setObjectName(QStringLiteral("ListTable"));
    _listTable->setDataSource(this);
    _listTable->setDelegate(this);

    // Journal.
    auto* journalLayout = static_cast<QVBoxLayout*>(_journalView->layout());
    _journalViewTimeTxt = new QLabel(_journalView);
    journalLayout->addWidget(_journalViewTimeTxt);
    _journalNoteTxt = new QKPlaceholderTextView(_journalView);
    journalLayout->addWidget(_journalNoteTxt, 1);

    // Panes of each split view: sidebar position, content, tasks position.
    const std::vector<double> threePanes = { calendarTabSidebarWidth,
        calendarTabInitialWidth - calendarTabSidebarWidth - calendarTabTasksWidth - 2,
        calendarTabTasksWidth };
    // The lengths and dividers add up to the full width of 1000: here 180 + 819 and one divider,
    // above 180 + 618 + 200 and two dividers. A change of the divider thickness set in makeView
    // has to be followed in these sums.
    const std::vector<double> twoPanes
        = { calendarTabSidebarWidth, calendarTabInitialWidth - calendarTabSidebarWidth - 1 };
    // The day view receives the real sidebar and tasks pane, the other views their spaces. The day
    // view's own two spaces stay outside any split view until the panes first move away, which is
    // one reason the destructor looks for widgets without a parent.
    _daySplitView->addSubview(_calendarsTableSuperview);
    _daySplitView->addSubview(_dayViewDailyNoteSplitView);
    _daySplitView->addSubview(_tasksTableSuperview);
    _weekSplitView->addSubview(_weekViewCalendarsSpace);
    _weekSplitView->addSubview(_weekViewMultidayView);
    _weekSplitView->addSubview(_weekViewTasksSpace);
    _monthSplitView->addSubview(_monthViewCalendarsSpace);
    _monthSplitView->addSubview(_monthScrollView);
    _monthSplitView->addSubview(_monthViewTasksSpace);
    _yearSplitView->addSubview(_yearViewCalendarsSpace);
    _yearSplitView->addSubview(_yearScrollView);
    _listSplitView->addSubview(_listViewCalendarsSpace);
    _listSplitView->addSubview(_listTable);
    for (LWEnhancedSplitView* split : { _daySplitView, _weekSplitView, _monthSplitView })
        split->setSubviewLengths(threePanes);
    for (LWEnhancedSplitView* split : { _yearSplitView, _listSplitView })
        split->setSubviewLengths(twoPanes);

    // Bottom strips: the calendar control under the sidebar, the switcher bar
    // under the content, the task buttons under the tasks pane. Their places
    // follow the panes (splitViewDidResizeSubviews).
    const auto fillSwitcher = [this](QWidget* bar, const char* name,
                                  platform::SegmentedControl** calendarControl,
                                  platform::SegmentedControl** eventControl, bool newEventSegment,
                                  QSlider** zoom, QKTransparentPopUpButton** zone, QLabel** title) {
        // The calendar control is placed on the whole bottom bar, since it belongs under the
        // sidebar, while the other controls are children of the switcher and move along with the
        // content pane.
        QWidget* bottom = bar->parentWidget();
        *calendarControl
            = calendarTabSegments(bottom, { QStringLiteral("+"), QStringLiteral("i"), QStringLiteral("m") });
        (*calendarControl)
            ->setObjectName(QString::fromLatin1(name) + QStringLiteral("CalendarSegmentedControl"));
        (*calendarControl)->cell().setTrackingMode(platform::SegmentedCell::TrackingMode::SelectAny);
        (*calendarControl)->move(4, 1);
        (*calendarControl)->setAction([this](platform::SegmentedControl& sender) {
            // The mini months' animation runs events, which may close the tab.
            const QPointer<LWCalendarViewController> self(this);
            calendarSegmentClicked(sender.clickedSegment());
            if (self)
                showMiniMonthsStateInCalendarSegments();
        });
        // The left edge of the next control. It advances past the event control when there is one,
        // so the time-zone pop-up starts at 4 in a bar without it.
        int x = 4;
        if (eventControl) {
            QStringList labels = { platform::localizedString(QStringLiteral("Events"), {}),
                platform::localizedString(QStringLiteral("Tasks"), {}) };
            // With the plus the segments 0, 1 and 2 carry the tags 0, 1 and 2. Without it Events
            // and Tasks are segments 0 and 1 but get the tags 1 and 2, so eventSegmentClicked sees
            // the same tag for the same button in each view.
            if (newEventSegment)
                labels.prepend(QStringLiteral("+"));
            *eventControl = calendarTabSegments(bar, labels);
            (*eventControl)
                ->setObjectName(QString::fromLatin1(name) + QStringLiteral("EventSegmentedControl"));
            (*eventControl)->cell().setTrackingMode(platform::SegmentedCell::TrackingMode::SelectAny);
            // Tags: 0 a new event, 1 events shown, 2 tasks shown.
            for (int segment = 0; segment < labels.size(); ++segment)
                (*eventControl)->setTag(newEventSegment ? segment : segment + 1, segment);
            (*eventControl)->move(x, 1);
            x += (*eventControl)->width() + 6;
            (*eventControl)->setAction([this](platform::SegmentedControl& sender) {
                // The handler gets the tag, not the segment number, because the numbers differ
                // between bars with and without the plus.
                eventSegmentClicked(sender.tagForSegment(sender.clickedSegment()));
                // In this tracking mode a click flips the segment by itself, even the plus, so the
                // segments are set again from the controller's state.
                showEventAndTaskStateInSegments();
            });
        }
        if (zone) {
            *zone = new QKTransparentPopUpButton(bar);
            (*zone)->setFixedWidth(150);
            (*zone)->move(x, 1);
            // This signal is sent when the user picks an entry and not when code sets the index,
            // so filling the pop-up does not change the time zone.
            connect(*zone, &QComboBox::activated, this, [this](int index) { timeZoneChanged(index); });
        }
        if (zoom) {
            auto* box = new QWidget(bar);
            box->setObjectName(QStringLiteral("ZoomControl"));
            box->resize(90, 24);
            *zoom = new QSlider(Qt::Horizontal, box);
            (*zoom)->setRange(50, 400);
            (*zoom)->setGeometry(5, 2, 80, 20);
            // The argument zoom is gone once this function returns, so the lambda captures a copy
            // of the slider pointer.
            QSlider* slider = *zoom;
            // Unlike the pop-up's signal, this one is also sent when code sets the value, so the
            // handler runs for those changes too.
            connect(slider, &QSlider::valueChanged, this, [this, slider] { zoomSliderChanged(slider); });
        }
        if (title) {
            *title = new QLabel(bar);
            (*title)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    };
    fillSwitcher(_dayViewSwitcherSuperview, "DayView", &_dayViewCalendarSegmentedControl,
        &_dayViewEventSegmentedControl, true, &_dayViewZoomSlider, &_dayViewTimeZonePopUp, &_dayViewTimeTxt);
    fillSwitcher(_weekViewSwitcherSuperview, "WeekView", &_weekViewCalendarSegmentedControl,
        &_weekViewEventSegmentedControl, true, &_weekViewZoomSlider, &_weekViewTimeZonePopUp,
        &_weekViewTimeTxt);
    fillSwitcher(_monthViewSwitcherSuperview, "MonthView", &_monthViewCalendarSegmentedControl,
        &_monthViewEventSegmentedControl, true, &_monthViewZoomSlider, &_monthViewTimeZonePopUp,
        &_monthViewTimeTxt);
    auto* weeksButton = new QToolButton(_monthViewSwitcherSuperview);
    weeksButton->setObjectName(QStringLiteral("NumberOfWeeksButton"));
    weeksButton->setText(platform::localizedString(QStringLiteral("Weeks\u2026"), {}));
    weeksButton->setToolTip(platform::localizedString(QStringLiteral("Show a number of weeks"), {}));
    weeksButton->setAutoRaise(true);
    weeksButton->adjustSize();
    // Between the filter control and the time-zone pop-up.
    weeksButton->move(_monthViewEventSegmentedControl->geometry().right() + 7, 1);
    // The helper had put the pop-up directly after the event control, where the weeks button now
    // stands, so it is moved to the right of that button.
    _monthViewTimeZonePopUp->move(weeksButton->geometry().right() + 7, 1);
    connect(weeksButton, &QToolButton::clicked, this, [this] { numberOfWeeksClicked(); });
    _monthViewNumberOfWeeksButton = weeksButton;
    // The year view passes null for the event control, the zoom and the pop-up. That leaves the
    // left end of its bar free for the mode control made below at the same starting place.
    fillSwitcher(_yearViewSwitcherSuperview, "YearView", &_yearViewCalendarSegmentedControl, nullptr, false,
        nullptr, nullptr, &_yearViewTimeTxt);
    // The list bar has no plus, so its two segments are Events and Tasks with the tags 1 and 2.
    fillSwitcher(_listViewSwitcherSuperview, "ListView", &_listViewCalendarSegmentedControl,
        &_listViewEventSegmentedControl, false, nullptr, nullptr, nullptr);
    _yearViewModeSegmentedControl
        = calendarTabSegments(_yearViewSwitcherSuperview, { QStringLiteral("Year"), QStringLiteral("All") });
    _yearViewModeSegmentedControl->move(4, 1);
    _yearViewModeSegmentedControl->setAction(
        [this](platform::SegmentedControl& control) { yearSegmentClicked(control.selectedSegment()); });
    const auto taskButtons = [this](QWidget* bar, QAbstractButton** add, QAbstractButton** showHide) {
        // The buttons go on the whole bottom bar, not the switcher, because they belong under the
        // tasks pane. Both start at x 0, which is a provisional place.
        QWidget* bottom = bar->parentWidget();
        auto* addButton = new QToolButton(bottom);
        addButton->setText(QStringLiteral("+"));
        addButton->setToolTip(platform::localizedString(QStringLiteral("New Task"), {}));
        addButton->setAutoRaise(true);
        addButton->setGeometry(0, 1, 24, 22);
        connect(addButton, &QToolButton::clicked, this, [this] { addTaskClicked(); });
        *add = addButton;
        auto* toggle = new QToolButton(bottom);
        toggle->setObjectName(QStringLiteral("ShowHideTasksButton"));
        toggle->setText(QStringLiteral("\u2630"));
        toggle->setToolTip(platform::localizedString(QStringLiteral("Show or hide the tasks"), {}));
        toggle->setAutoRaise(true);
        toggle->setCheckable(true);
        // The pane is visible at first, so the button starts checked. Setting the state from code
        // does not send the clicked signal, which allows the button to be updated to match the
        // pane without toggling it again.
        toggle->setChecked(true);
        toggle->setGeometry(0, 1, 24, 22);
        toggle->raise();
        // The state follows the pane (setTaskViewHidden), not the click.
        connect(toggle, &QToolButton::clicked, this, [this] { showOrHideTaskView(); });
        *showHide = toggle;
    };
    taskButtons(_dayViewSwitcherSuperview, &_dayViewAddTaskButton, &_dayViewShowHideTasksButton);
    taskButtons(_weekViewSwitcherSuperview, &_weekViewAddTaskButton, &_weekViewShowHideTasksButton);
    taskButtons(_monthViewSwitcherSuperview, &_monthViewAddTaskButton, &_monthViewShowHideTasksButton);
    // Both size buttons live inside shared panes and have to act on the split view that holds the
    // pane at the time. That is the day view now, and moveSharedPanesToType changes it with each
    // move.
    _calendarsSizeButton->setSplitView(_daySplitView);
    _tasksSizeButton->setSplitView(_daySplitView);
    // Told of the sidebar's panes only once every piece exists.
    _calendarsTableSplitView->setDelegate(this);
    platform::observeResize(_miniCalendarMatrix, this, [this] { miniCalendarMatrixFrameDidChange(); });
    // The resize handler is run by hand once for each split view. Their lengths were set before
    // the strips and buttons existed, so this gives those their first places without waiting for a
    // real resize.
    for (LWEnhancedSplitView* split : { _daySplitView, _weekSplitView, _monthSplitView, _yearSplitView,
             _listSplitView, _calendarsTableSplitView })
        splitViewDidResizeSubviews(split);
}

// Brings the one sidebar and the one tasks pane into the split view of the given type. For each
// pane the target's lengths are first adjusted to the pane's present width, then the former holder
// gets its space back, and finally the pane takes the place of the target's space. This way a
// width chosen by the user in one view carries over to the next.
void LWCalendarViewController::moveSharedPanesToType(qint32 type)
{
    auto* split = static_cast<LWEnhancedSplitView*>(splitViewOfType(type));
    // The journal has no split view, so the panes stay where they were.
    if (!split)
        return;
    // This relies on the numeric order of the types: day, week and month have to come before year
    // and list, and only those three have a tasks pane.
    const bool threePanes = type <= LWCalendarMonthViewType;
    // Each split view is paired with the widget that stands in for the sidebar there. A new view
    // with a sidebar needs an entry here, or its space cannot be found when the pane comes or
    // goes.
    const QList<QPair<LWEnhancedSplitView*, QWidget*>> sidebarSpaces
        = { { _daySplitView, _dayViewCalendarsSpace }, { _weekSplitView, _weekViewCalendarsSpace },
              { _monthSplitView, _monthViewCalendarsSpace }, { _yearSplitView, _yearViewCalendarsSpace },
              { _listSplitView, _listViewCalendarsSpace } };
    const QList<QPair<LWEnhancedSplitView*, QWidget*>> tasksSpaces = { { _daySplitView, _dayViewTasksSpace },
        { _weekSplitView, _weekViewTasksSpace }, { _monthSplitView, _monthViewTasksSpace } };
    const auto spaceOf
        = [](const QList<QPair<LWEnhancedSplitView*, QWidget*>>& spaces, LWEnhancedSplitView* owner) {
              for (const auto& [view, space] : spaces)
                  if (view == owner)
                      return space;
              // The cast gives both return statements the same type; a bare nullptr would break
              // the deduction of the lambda's return type.
              return static_cast<QWidget*>(nullptr);
          };

    // When the sidebar is already the first pane there is nothing to move, and the lengths stay as
    // they are.
    if (split->subviews().front() != _calendarsTableSuperview) {
        std::vector<double> lengths = split->subviewLengths();
        // The difference is shared out so that the total stays the same. With panes of 180, 618
        // and 200 and a sidebar of 220, d is -40 and the result is 220, 598 and 180. With two
        // panes of 180 and 819 the content takes it all and becomes 779.
        const double d = lengths[0] - _calendarsTableSuperview->width();
        lengths[0] = _calendarsTableSuperview->width();
        if (threePanes) {
            lengths[1] += d / 2;
            lengths[2] += d / 2;
        } else {
            lengths[1] += d;
        }
        // The lengths are set before the swap, so the sidebar arrives in a place that already has
        // its width.
        split->setSubviewLengths(lengths);
        // The former holder gets its space back before the target receives the sidebar, so the
        // pane is listed in one split view at a time.
        for (const auto& [other, space] : sidebarSpaces)
            if (other != split && other->subviews().front() == _calendarsTableSuperview)
                other->replaceSubview(_calendarsTableSuperview, space);
        split->replaceSubview(spaceOf(sidebarSpaces, split), _calendarsTableSuperview);
    }
    // This stands outside the test above, so the button follows the target even when the sidebar
    // did not have to move.
    _calendarsSizeButton->setSplitView(split);

    // Year and list have no third pane. The tasks pane stays in the day, week or month view that
    // held it last, until one of those is shown again.
    if (!threePanes)
        return;
    if (split->subviews().back() != _tasksTableSuperview) {
        std::vector<double> lengths = split->subviewLengths();
        // Here the content pane takes the whole difference, and the sidebar set just before keeps
        // its width. Continuing the example with a tasks pane of 200, d is 180 - 200 = -20, and
        // the panes become 220, 578 and 200.
        const double d = lengths[2] - _tasksTableSuperview->width();
        lengths[2] = _tasksTableSuperview->width();
        lengths[1] += d;
        split->setSubviewLengths(lengths);
        for (const auto& [other, space] : tasksSpaces)
            if (other != split && other->subviews().back() == _tasksTableSuperview)
                other->replaceSubview(_tasksTableSuperview, space);
        split->replaceSubview(spaceOf(tasksSpaces, split), _tasksTableSuperview);
    }
    _tasksSizeButton->setSplitView(split);
}

// The steps run in a fixed order: save under the old type, make sure the views exist, announce the
// new view, move the shared panes, and only then change the type and load the contents. The load
// and the tab label need the new type, while the save needs the old one.
void LWCalendarViewController::setViewType(qint32 type)
{
    // Choosing the type already shown does nothing, so it neither saves nor reloads.
    if (type == _viewType)
        return;
    save();
    // Called for its effect, not its result: it builds the interface if that has not happened yet,
    // and viewOfType below would return null without it.
    view();
    // At this point view() still returns the old view, so a receiver has to use the widget passed
    // with the signal. An unknown type has no widget and sends nothing.
    if (QWidget* shown = viewOfType(type))
        emit viewDidChange(shown);
    // The journal lies outside this range and leaves the panes in the view that held them.
    if (type >= LWCalendarDayViewType && type <= LWCalendarListViewType)
        moveSharedPanesToType(type);
    if (type == LWCalendarDayViewType || type == LWCalendarWeekViewType)
        windowDidResize();
    // From here on view() and the calls below work with the new type.
    _viewType = type;
    // This does not depend on the type: the list view is set up on the first switch to any type,
    // and the call is repeated until the flag is set.
    if (!_listViewHasBeenSetUp)
        setupListView();
    // The views with a sidebar take up its current selection again, while the journal, which shows
    // no calendars, checks for its folder.
    if (type != LWCalendarJournalViewType)
        outlineViewSelectionDidChange(_calendarsTable);
    else
        askForJournalFolderOnce();
    loadUIForCurrentDay();
    updateTabLabel();
}

void LWCalendarViewController::askForJournalFolderOnce()
{
    if (calendarTabAskedForJournalFolder)
        return;
    // The flag is set before the checks below, so a process that found the folder or had no local
    // library does not ask later either. It lies outside the class and therefore counts for all
    // controllers together.
    calendarTabAskedForJournalFolder = true;
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    if (!local || !local->foldersWithFolderType(4).isEmpty())
        return;
    showJournalFolderSheet();
}

void LWCalendarViewController::showJournalFolderSheet()
{
    // The callback below holds a copy of this pointer, which keeps the alert alive until the sheet
    // has ended and this function has long returned.
    auto alert = std::make_shared<platform::Alert>();
    alert->setMessageText(platform::fillPlaceholders(
        platform::localizedString(QStringLiteral("%@ could not find the Journal folder."), {}),
        { calendarTabApplicationName() }));
    alert->setInformativeText(platform::localizedString(
        QStringLiteral(
            "You do not currently have the required Journal folder to store your journal entries. This "
            "folder shows up in Quillane. Would you like to create this folder? If you do not create this "
            "folder, then you cannot use the journal view."),
        {}));
    alert->addButtonWithTitle(platform::localizedString(QStringLiteral("Create"), {}));
    alert->addButtonWithTitle(platform::localizedString(QStringLiteral("Don\u2019t Create"), {}));
    // Without a journal view there is no window to bring forward, and the alert is started with a
    // null window.
    QWidget* window = _journalView ? _journalView->window() : nullptr;
    if (window) {
        window->raise();
        window->activateWindow();
    }
    // The sheet ends later, when the controller may already be gone. The guarded pointer is then
    // null and the answer is dropped. The first button, Create, is passed on as 1 and any other
    // result as 0.
    QPointer<LWCalendarViewController> self(this);
    alert->beginSheetModalForWindow(window, [self, alert](qint64 code) {
        if (self)
            self->createJournalSheetDidEnd(code == platform::AlertFirstButtonReturn ? 1 : 0);
    });
}

void LWCalendarViewController::stopTimers()
{
    // This releases the timer itself, so it cannot fire again unless a new one is made. A second
    // call, or the same step in the destructor, finds it empty and does nothing.
    _pageTurnerTimer.reset();
}

void LWCalendarViewController::disconnectViewDelegates()
{
    // Without a day view the interface was not built, and the table and grid pointers below must
    // not be used.
    if (!_dayView)
        return;
    // The widgets stay in place but no longer call back into this controller, neither for data nor
    // for events.
    _calendarsTable->setDataSource(nullptr);
    _calendarsTable->setDelegate(nullptr);
    for (QKMultidayView* grid : { _dayViewMultidayView, _weekViewMultidayView }) {
        grid->setDataSource(nullptr);
        grid->setDelegate(nullptr);
    }
    _dayViewEventsTable->setDataSource(nullptr);
    _dayViewEventsTable->setDelegate(nullptr);
    _monthViewMonthView->setDataSource(nullptr);
    _monthViewMonthView->setDelegate(nullptr);
    _tasksTable->setDataSource(nullptr);
    _tasksTable->setDelegate(nullptr);
}

void LWCalendarViewController::updateTabLabel()
{
    // The notification goes out with its name alone, so a receiver has to ask the tab for the new
    // label.
    platform::NotificationCenter::defaultCenter().postNotification(LWUpdateTabLabelsNotification);
}

void LWCalendarViewController::windowDidResize()
{
}

void LWCalendarViewController::toggleYearViewShowCurrentYear()
{
    // Both year commands end in the same setter with opposite values, so choosing one twice leaves
    // the mode as it is and does not toggle it.
    setShowingAsMuchAsPossible(false);
}

void LWCalendarViewController::toggleYearViewShowAsMuchAsPossible()
{
    setShowingAsMuchAsPossible(true);
}

void LWCalendarViewController::showOrHideMiniMonths()
{
    // The new state is the opposite of what the matrix reports now, so no separate flag has to be
    // kept in step.
    setMiniCalendarMatrixHidden(!isMiniCalendarMatrixHidden());
}

void LWCalendarViewController::showOrHideTaskView()
{
    // The pane's present state decides, not the checked state of the button that was clicked,
    // because Qt has already flipped that when the click arrives.
    setTaskViewHidden(!isTaskViewHidden());
}
