// The calendar tab. This build's tab shows an empty view in any of the six
// calendar view types and keeps what the tab-state store gives it, so that a
// tab's state survives quitting and swapping to contacts and back.
#pragma once

#include "Organizer/Source/shell/LWOrganizerViewController.h"
#include "frameworks/QKDataModel/QKRecord.h"

#include <QPointer>
#include <QRectF>
#include <QVariant>

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

class QKDMCalendar;

// The scrolling month view's place: an origin (date components) with its
// week length, scroll-view flag and zoom.
struct LWSuperMonthViewPlace {
    QVariantMap dateOrigin;
    quint64 weekLength = 0;
    bool inScrollView = false;
    float zoomFactor = 1.0f;
};

class LWCalendarViewController : public LWOrganizerViewController {
    Q_OBJECT
public:
    explicit LWCalendarViewController(QObject* parent = nullptr);
    ~LWCalendarViewController() override;

    void stopTimers() override { }
    void disconnectViewDelegates() override { }
    QKLibrary* selectedLibrary() const override { return nullptr; }
    QString windowTitle() const override;
    QString searchString() const override { return _searchString; }
    bool shouldDimLabel() const override { return false; }
    QString labelText() const override;
    qint32 viewType() const override { return _viewType; }
    void print() override { }
    void goForwardClicked() override { }
    void goBackwardClicked() override { }
    void setAuxiliaryViewHidden(bool hidden) override { _auxiliaryViewHidden = hidden; }
    bool isAuxiliaryViewHidden() const override { return _auxiliaryViewHidden; }
    void removeSelectedObjects() override { }
    void duplicateSelectedObjects() override { }
    bool canDuplicateOrRemove() const override { return false; }
    void selectNext() override { }
    bool canSelectNext() const override { return false; }
    void selectPrevious() override { }
    bool canSelectPrevious() const override { return false; }
    QWidget* view() override;
    LWOrganizerWinController* winController() const override { return _winController; }
    void setWinController(LWOrganizerWinController* controller) override { _winController = controller; }

    // Types 2 to 7; others are ignored.
    void setViewType(qint32 type);
    QDateTime currentDate() const { return _currentDate; }
    void setCurrentDate(const QDateTime& date) { _currentDate = date; }
    void selectCalendarEventsWithUniqueIDs(const QStringList& uniqueIDs) { }
    void selectCalendarTasksWithUniqueIDs(const QStringList& uniqueIDs) { }
    void importCalendars(const QList<std::shared_ptr<QKDMCalendar>>& calendars) { }
    void startDateInCurrentView(QDateTime* start, QDateTime* end) const
    {
        if (start)
            *start = _currentDate;
        if (end)
            *end = _currentDate.addSecs(86399);
    }
    QKRecordList allEventsAndTasksInView() const { return {}; }
    QKRecordList selectedCalendarEvents() const { return {}; }
    QKRecordList selectedCalendarTasks() const { return {}; }
    qint32 searchCriteriaMask() const { return _searchCriteriaMask; }
    void setSearchCriteriaMask(qint32 mask, const QString& string)
    {
        _searchCriteriaMask = mask;
        _searchString = string;
    }
    bool advancedSearchEnabled() const { return false; }
    bool contentWasEdited() const { return false; }
    void save() { }
    void setAnimationEnabled(bool enabled) { _animationEnabled = enabled; }

    // Kept for the tab state; an invalid QVariant is a value the tab lacks.
    QVariant uniqueIDsOfExpandedCalendarTableItems() const { return _expandedItems; }
    void expandCalendarTableItemsWithUniqueIDs(const QVariant& uniqueIDs) { _expandedItems = uniqueIDs; }
    double calendarTableWidth() const { return _tableWidth; }
    double eventColumnWidth() const { return _eventColumnWidth; }
    void setCalendarTableWidth(double tableWidth, double eventColumnWidth);
    void setCalendarTableWidth(double tableWidth) { _tableWidth = tableWidth; }
    QVariant uniqueIDOfSelectedCalendarTableItem() const { return _selectedItem; }
    void selectCalendarTableItemWithUniqueID(const QVariant& uniqueID) { _selectedItem = uniqueID; }
    QVariant uniqueIDsOfUncheckedCalendars() const { return _uncheckedCalendars; }
    void uncheckCalendarsWithUniqueIDs(const QVariant& uniqueIDs) { _uncheckedCalendars = uniqueIDs; }
    qint32 numberOfMiniCalendarsInMatrix() const { return _miniCalendars; }
    void setNumberOfMiniCalendarsInMatrix(qint32 count) { _miniCalendars = count; }
    bool isShowingAsMuchAsPossible() const { return _asMuchAsPossible; }
    void setShowingAsMuchAsPossible(bool show) { _asMuchAsPossible = show; }
    double multidayViewZoomFactor() const { return _zoomFactor; }
    void setMultidayViewZoomFactor(double factor) { _zoomFactor = factor; }
    QRectF scrollRectOfWeekView() const { return _weekScrollRect; }
    void setScrollRectOfWeekView(const QRectF& rect) { _weekScrollRect = rect; }
    QRectF scrollRectOfDayView() const { return _dayScrollRect; }
    void setScrollRectOfDayView(const QRectF& rect) { _dayScrollRect = rect; }
    float dayViewHeight() const { return _dayViewHeight; }
    void setDayViewHeight(float height) { _dayViewHeight = height; }
    bool dayWeekMonthListViewsShowEvents() const { return _showEvents; }
    void setDayWeekMonthListViewsShowEvents(bool show) { _showEvents = show; }
    bool dayWeekMonthListViewsShowTasks() const { return _showTasks; }
    void setDayWeekMonthListViewsShowTasks(bool show) { _showTasks = show; }
    qint64 taskSortOrder() const { return _taskSortOrder; }
    void setTaskSortOrder(qint64 order) { _taskSortOrder = order; }
    QVariant calendarListViewColumnIdentifiers() const { return _listColumns; }
    void setCalendarListViewColumnIdentifiers(const QVariant& columns) { _listColumns = columns; }
    QVariant calendarListViewSortColumns() const { return _listSorting; }
    void setCalendarListViewSortColumns(const QVariant& sorting) { _listSorting = sorting; }
    const std::optional<LWSuperMonthViewPlace>& superMonthViewPlace() const { return _monthPlace; }
    void setSuperMonthViewDateOrigin(const LWSuperMonthViewPlace& place) { _monthPlace = place; }

private:
    LWOrganizerWinController* _winController = nullptr;
    QPointer<QWidget> _view;
    qint32 _viewType = LWCalendarDayViewType;
    bool _auxiliaryViewHidden = false;
    bool _animationEnabled = true;
    QString _searchString;
    qint32 _searchCriteriaMask = 0;
    QDateTime _currentDate = QDateTime::currentDateTimeUtc();
    QVariant _expandedItems;
    double _tableWidth = 180.0;
    double _eventColumnWidth = 120.0;
    QVariant _selectedItem;
    QVariant _uncheckedCalendars;
    qint32 _miniCalendars = 1;
    bool _asMuchAsPossible = false;
    double _zoomFactor = 1.0;
    QRectF _weekScrollRect;
    QRectF _dayScrollRect;
    float _dayViewHeight = 600.0f;
    bool _showEvents = true;
    bool _showTasks = true;
    qint64 _taskSortOrder = 0;
    QVariant _listColumns;
    QVariant _listSorting;
    std::optional<LWSuperMonthViewPlace> _monthPlace;
};
