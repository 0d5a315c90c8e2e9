// The calendar tab's interface set-up, the observers of system events and
// the loading of a theme into its views.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar-exchange/LWCalendarThemeExtensions.h"
#include "Organizer/Source/calendar/LWCalendarTabTexts.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/calendar/LWYearViewMatrix.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKAppKit/QKGradientOutlineView.h"
#include "frameworks/QKAppKit/QKTransparentPopUpButton.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessTimeZone.h"
#include "platform/foundation/SystemClockNotices.h"
#include "platform/ipc/SystemPower.h"

void LWCalendarViewController::registerSystemObservers()
{
    // Each handler captures the controller by pointer, so these registrations must not outlive it.
    // The controller is also the observer key under which they are held.
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, platform::WorkspaceWillSleepNotification, nullptr,
        [this](const auto&) { computerWillSleep(); });
    center.addObserver(
        this, platform::WorkspaceDidWakeNotification, nullptr, [this](const auto&) { computerDidWake(); });
    // A new system zone, a clock change and a new process zone all shift what counts as today, so
    // one handler serves the three.
    for (const QString& name : { platform::SystemTimeZoneDidChangeNotification,
             platform::SystemClockDidChangeNotification, platform::ProcessTimeZoneDidChangeNotification })
        center.addObserver(this, name, nullptr, [this](const auto&) { dateOrTimeZoneDidChange(); });
    center.addObserver(this, QStringLiteral("LWPCCTCNotification"), nullptr,
        [this](const auto&) { calendarViewPreferenceChanged(); });
    center.addObserver(this, QStringLiteral("AppleDatePreferencesChangedNotification"), nullptr,
        [this](const auto&) { appleDatePreferencesChanged(); });
}

// The order matters: the tables and pop-ups are filled first, the outline gets its rows before
// they are expanded, and the theme and list follow once there is something to apply them to.
void LWCalendarViewController::awakeFromNib()
{
    setupCalendarTables();
    const QDateTime now = platform::Clock::now();
    const QByteArray current = platform::processTimeZone().id();
    for (QKTransparentPopUpButton* popUp :
        { _dayViewTimeZonePopUp, _weekViewTimeZonePopUp, _monthViewTimeZonePopUp }) {
        // Each item shows a readable title but carries the zone id as its data. The id is what
        // selection matches on here and what timeZoneChanged reads back.
        popUp->clear();
        for (const QByteArray& id : LWCalendarTabTexts::knownTimeZoneIds())
            popUp->addItem(LWCalendarTabTexts::timeZoneItemTitle(QTimeZone(id), now), QString::fromUtf8(id));
        // A process zone the list does not name still shows as itself.
        if (!popUp->selectItemWithRepresentedObject(QString::fromUtf8(current))) {
            // The added zone goes in at the top, so index 0 is certain to be the item just
            // inserted.
            popUp->insertItem(0, LWCalendarTabTexts::timeZoneItemTitle(platform::processTimeZone(), now),
                QString::fromUtf8(current));
            popUp->setCurrentIndex(0);
        }
    }
    showEventAndTaskStateInSegments();
    // Whole mini months from the start.
    splitViewDidEndDrag(static_cast<platform::SplitView*>(_calendarsTableSplitView));
    setMultidayViewZoomFactor(_multidayViewZoomFactor);
    showMonthScrolling();
    // The grids take events and tasks moved or copied onto them and contacts for meetings.
    const QStringList gridTypes { QKDMCalendarEventPboardType, QKDMCalendarTaskPboardType,
        QKPersonPboardType };
    _dayViewMultidayView->registerForDraggedTypes(gridTypes);
    _weekViewMultidayView->registerForDraggedTypes(gridTypes);
    _monthViewMonthView->registerForDraggedTypes(gridTypes);
    reloadCalendarsTable();
    for (const auto& library : calendarTableRoots())
        _calendarsTable->expandItem(library.get());
    // The calendar controls' segments as the (empty) selection allows.
    outlineViewSelectionDidChange(_calendarsTable);
    // Loading the theme already ends in loadUIForCurrentDay, but the list view is set up only
    // after it. The last call therefore fills the day with the list in place.
    loadThemeIntoAllViews(*LWPreferences::sharedPreferences().currentCalendarTheme());
    setupListView();
    loadUIForCurrentDay();
}

void LWCalendarViewController::loadThemeIntoAllViews(const LWCalendarTheme& theme)
{
    // Stored before the check for loaded views, so a theme that arrives early still sets the first
    // weekday.
    _weekViewFirstWeekday = theme.firstWeekday();
    if (!_dayView)
        return;
    for (QKTransparentPopUpButton* popUp :
        { _dayViewTimeZonePopUp, _weekViewTimeZonePopUp, _monthViewTimeZonePopUp })
        if (popUp)
            popUp->setVisible(theme.showTimeZones());
    // The day view's zoom control moves beside or over the pop-up's place now,
    // the others at their next layout.
    splitViewDidResizeSubviews(_daySplitView);
    // The font and table visibility are settled before the grids take their settings, and the data
    // is reloaded only at the end, when every setting is in place.
    setTableFont();
    setDayViewTableViewVisible(theme.dayViewUsesTableView());
    applySettingsFromTheme(*_weekViewMultidayView, theme);
    applySettingsFromTheme(*_dayViewMultidayView, theme);
    // Day and week grids take their settings through the same call. Fixing the day grid at one day
    // has to come after it, so that this value is the one that stands.
    _dayViewMultidayView->setNumberOfDays(1);
    applySettingsFromTheme(*_monthViewMonthView, theme);
    // Read back from the month grid after the theme has been applied to it, so the mini calendar
    // and the year view agree with what the month grid really draws.
    const bool weekNumbers = _monthViewMonthView->drawsWeekInYearNumbers();
    _miniCalendarMatrix->setDrawsWeekInYearNumbers(weekNumbers);
    // The year matrix may not exist yet, unlike the mini calendar, which is used without a check.
    if (_yearMatrix)
        _yearMatrix->setDrawsWeekInYearNumbers(weekNumbers);
    for (QKMultidayView* grid : { _dayViewMultidayView, _weekViewMultidayView })
        grid->scrollHourToVisible(int(theme.hourOfDayStart()));
    _dayViewMultidayView->reloadData();
    _weekViewMultidayView->reloadData();
    _monthViewMonthView->reloadData();
    loadUIForCurrentDay();
}

void LWCalendarViewController::timeZoneChanged(int popUpIndex)
{
    // Called directly rather than through a signal, there is no sender, and the index is then
    // taken to refer to the day view's pop-up.
    auto* popUp = qobject_cast<QKTransparentPopUpButton*>(sender());
    if (!popUp)
        popUp = _dayViewTimeZonePopUp;
    const QString id = popUp->itemData(popUpIndex).toString();
    // An index without an item yields an empty id, which makes an invalid zone, so the process
    // zone and the pop-ups stay as they were.
    const QTimeZone zone(id.toUtf8());
    if (!zone.isValid())
        return;
    // The process zone changes before anything is redrawn, so the grids lay out their events in
    // the new zone.
    platform::setProcessTimeZone(zone);
    // The three pop-ups show one shared setting, so the choice made in one is repeated in the
    // others.
    for (QKTransparentPopUpButton* each :
        { _dayViewTimeZonePopUp, _weekViewTimeZonePopUp, _monthViewTimeZonePopUp })
        each->selectItemWithRepresentedObject(id);
    _weekViewMultidayView->reloadData();
    _monthViewMonthView->reloadData();
    loadUIForCurrentDay();
}

void LWCalendarViewController::appleDatePreferencesChanged()
{
    // The selection has not changed. Running its handler again refreshes the tab label and the
    // status line along with it.
    outlineViewSelectionDidChange(_calendarsTable);
    updateJournalViewUI();
}

void LWCalendarViewController::calendarViewPreferenceChanged()
{
    loadThemeIntoAllViews(*LWPreferences::sharedPreferences().currentCalendarTheme());
}
