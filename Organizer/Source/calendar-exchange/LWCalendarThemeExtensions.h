// Pushing a calendar theme into the day, week and month grids, each setting
// in the grids' order. The templates take any view with the grids' setters.
#pragma once

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSet>

// Copies the settings of a calendar theme into a month grid or a multi-day grid, one setter call
// for each setting. The two applySettingsFromTheme overloads serve the real grid classes and pass
// straight on to the templates, which do the work. On the way, the lwGrid helpers turn optional
// colours, optional fonts and weekday sets into plain Qt values. Data flows only from theme to
// view, and nothing here watches the theme, so a changed theme has to be applied again.
class QKMonthView;
class QKMultidayView;

void applySettingsFromTheme(QKMonthView& view, const LWCalendarTheme& theme);
void applySettingsFromTheme(QKMultidayView& view, const LWCalendarTheme& theme);

// The theme's values in the grids' types: no colour is transparent, no font
// the default font, an unreadable picture none.
QColor lwGridColor(const platform::ColorRef& color);
QFont lwGridFont(const std::optional<platform::Font>& font);
QSet<int> lwGridWeekdays(const LWWeekdaySet& days);
// Gives a null image for a URL that is not a local file and for a path without a regular file. One
// picture is cached, keyed by path, modification time and size, so an edited file is read again
// and two pictures used in turn are read each time. The cache is a static without a lock, so calls
// belong on one thread.
QImage lwMonthBackgroundImage(const QUrl& url);

template <typename MonthView> void lwApplyMonthViewSettings(MonthView& view, const LWCalendarTheme& theme)
{
    view.setBusinessDays(lwGridWeekdays(theme.weekBusinessDays()));
    // The value crosses as a plain int with no mapping, so theme and grid must number the formats
    // alike. The same goes for the day location, the symbols mask and the two grid styles.
    view.setEventTimeFormat(int(theme.monthTimeFormat()));
    view.setDayLocation(int(theme.monthDateLocation()));
    view.setDrawsOnlyBusinessDays(theme.monthShowOnlyWorkDays());
    view.setDrawsDayInYearNumbers(theme.monthShowDayOfYear());
    view.setDrawsWeekInYearNumbers(theme.monthShowWeekOfYear());
    view.setDrawsWeekdayRegion(theme.monthShowWeekdayTitles());
    // The setter is called for a theme without a picture as well, with a null image, so that a
    // former theme's picture is not simply left in place.
    view.setBackgroundImage(lwMonthBackgroundImage(theme.monthBackgroundImageURL()));
    view.setShowSymbolsMask(int(theme.showSymbolsMask()));
    view.setDayOfMonthColor(lwGridColor(theme.monthDayOfMonthColorWithoutActivities()));
    view.setDayOfMonthWithEventsColor(lwGridColor(theme.monthDayOfMonthColorWithActivities()));
    view.setDayOutsideMonthColor(lwGridColor(theme.monthDayOfMonthColorOutsideMonth()));
    view.setDayInYearNumbersColor(lwGridColor(theme.monthDayOfYearColor()));
    view.setWeekInYearColor(lwGridColor(theme.monthWeekOfYearColor()));
    view.setGridColor(lwGridColor(theme.monthGridColor()));
    view.setTitleRegionColor(lwGridColor(theme.monthTitleColor()));
    view.setWeekdayRegionColor(lwGridColor(theme.monthWeekdayTitleColor()));
    view.setMonthInSuperMonthViewColor(lwGridColor(theme.monthSMVTitleColor()));
    view.setDayTodayBackgroundColor(lwGridColor(theme.monthTodayBackgroundColor()));
    view.setDaySelectedDayBackgroundColor(lwGridColor(theme.monthSelectedDayBackgroundColor()));
    view.setDayBusinessDayBackgroundColor(lwGridColor(theme.monthWorkWeekdayBackgroundColor()));
    view.setDayNonBusinessDayBackgroundColor(lwGridColor(theme.monthNonWorkWeekdayBackgroundColor()));
    view.setHorizontalGridStyle(int(theme.monthHorizontalGridStyle()));
    view.setVerticalGridStyle(int(theme.monthVerticalGridStyle()));
    view.setGridHorizontalLineThickness(theme.monthGridHorizontalThickness());
    view.setGridVerticalLineThickness(theme.monthGridVerticalThickness());
    view.setTitleRegionFont(lwGridFont(theme.monthTitleFont()));
    view.setWeekdayRegionFont(lwGridFont(theme.monthWeekdayTitleFont()));
    // One theme font covers both the day-of-month and the day-of-year numbers.
    view.setDayNumbersFont(lwGridFont(theme.monthDayOfMonthOrYearFont()));
    view.setMonthInSuperMonthViewFont(lwGridFont(theme.monthSMVTitleFont()));
    view.setWeekInYearFont(lwGridFont(theme.monthWeekOfYearFont()));
    view.setEventCellFont(lwGridFont(theme.monthActivityCellFont()));
    view.setLeftDayMargin(theme.monthLeftDayMargin());
    view.setRightDayMargin(theme.monthRightDayMargin());
    view.setTopDayMargin(theme.monthTopDayMargin());
    view.setBottomDayMargin(theme.monthBottomDayMargin());
    view.setGridHorizontalGapInBrokenLineStyle(theme.monthHorizontalGapInBrokenLineStyle());
    view.setGridVerticalGapInBrokenLineStyle(theme.monthVerticalGapInBrokenLineStyle());
    // These last two settings are not specific to the month; the multi-day template reads the same
    // getters, so both kinds of grid follow one choice.
    view.setDrawsLocationsOfEvents(theme.drawsLocationsInEvents());
    view.setDrawsTasksOnlyOnDueDates(theme.dayWeekMonthViewsDrawTasksOnlyOnDueDates());
}

template <typename MultidayView>
void lwApplyMultidayViewSettings(MultidayView& view, const LWCalendarTheme& theme)
{
    // One call carries both ends of the day, the start hour first.
    view.setDayStartHour(int(theme.hourOfDayStart()), int(theme.hourOfDayEnd()));
    view.setNumberOfDays(int(theme.numberOfDaysInWeek()));
    view.setBusinessDays(lwGridWeekdays(theme.weekBusinessDays()));
    view.setDragIncrementInMinutes(int(theme.eventDragIncrement()));
    view.setShowSymbolsMask(int(theme.showSymbolsMask()));
    // The colours from here on come from the theme's day settings, so today's colour, for example,
    // can differ between this grid and the month.
    view.setSelectedDateColor(lwGridColor(theme.daySelectedDayBackgroundColor()));
    view.setTodaysColor(lwGridColor(theme.dayTodayBackgroundColor()));
    view.setDowntimeColor(lwGridColor(theme.dayNonWorkingHoursBackgroundColor()));
    view.setUptimeColor(lwGridColor(theme.dayWorkingHoursBackgroundColor()));
    view.setGridColor(lwGridColor(theme.dayGridColor()));
    view.setCurrentTimeColor(lwGridColor(theme.dayCurrentTimeColor()));
    view.setEventCellFont(lwGridFont(theme.dayActivityCellFont()));
    view.setDrawsLocationsOfEvents(theme.drawsLocationsInEvents());
    view.setDrawsTasksOnlyOnDueDates(theme.dayWeekMonthViewsDrawTasksOnlyOnDueDates());
}
