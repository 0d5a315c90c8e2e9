// A calendar display theme: a property-list dictionary of settings under a
// name ("ThemeName"); two themes are the same theme when their names are.
// An absent entry is the getter's default, which is never written; an entry
// of the wrong kind reads as the default, with a warning, and stays stored.
#pragma once

#include "platform/foundation/Color.h"
#include "platform/text/Font.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

// A forward declaration is enough here because alarms appear only inside std::shared_ptr; code
// that creates or dereferences one needs the full class.
class QKCalendarAlarm;

// Defined in a source file, so static initializers elsewhere must not read it: it may not be
// constructed yet when they run.
extern const QString LWCalendarThemeNameKey; // "ThemeName"

// Weekday numbers, 1 Sunday to 7 Saturday, ascending and each once.
using LWWeekdaySet = QList<int>;

// A value type whose whole state is one dictionary, with typed accessors over it. Copying a theme
// shares that dictionary until one of the copies is written to, so changes to a copy never reach
// the original.
class LWCalendarTheme {
public:
    // Explicit, because operator== takes a theme: with an implicit conversion, comparing a theme
    // with a plain string would compile by building a temporary theme.
    explicit LWCalendarTheme(const QString& name);
    // Over a copy of the dictionary, taken unchecked.
    static LWCalendarTheme withPlistDictionary(const QVariantMap& dictionary);

    // Returned by value and implicitly shared, so the call is cheap and edits to the result do not
    // reach the theme. It holds only what was stored; a setting still at its default has no entry
    // here, so ask its getter instead.
    QVariantMap plistDictionary() const { return _settings; }
    QString name() const;
    // Renaming changes what the theme is equal to, so for a theme held in a hash or set, remove
    // it, rename it and insert it again.
    void setName(const QString& name);
    // Drops every setting but the name; the theme named "Print" then gets
    // its nine print settings.
    void resetToDefaults();

    // Settings play no part: two themes named "Print" with different day hours are equal, so
    // compare plistDictionary() to detect edits. Case counts here but not in compare(): "Work" and
    // "work" are unequal, yet compare() gives 0 for them.
    bool operator==(const LWCalendarTheme& other) const { return name() == other.name(); }
    // By name, localized and case-insensitive: below 0, 0 or above 0.
    int compare(const LWCalendarTheme& other) const;

    // Day and week views
    qint64 hourOfDayStart() const;
    void setHourOfDayStart(qint64 hour);
    qint64 hourOfDayEnd() const;
    // Start and end are set by separate calls. Going from 8-17 to 18-22 with the start first
    // passes through 18-17; setting the end first avoids that.
    void setHourOfDayEnd(qint64 hour);
    qint64 eventDragIncrement() const;
    void setEventDragIncrement(qint64 minutes);
    bool dayViewUsesTableView() const;
    void setDayViewUsesTableView(bool usesTable);
    platform::ColorRef dayWorkingHoursBackgroundColor() const;
    void setDayWorkingHoursBackgroundColor(const platform::ColorRef& color);
    platform::ColorRef dayNonWorkingHoursBackgroundColor() const;
    void setDayNonWorkingHoursBackgroundColor(const platform::ColorRef& color);
    platform::ColorRef dayTodayBackgroundColor() const;
    void setDayTodayBackgroundColor(const platform::ColorRef& color);
    platform::ColorRef daySelectedDayBackgroundColor() const;
    void setDaySelectedDayBackgroundColor(const platform::ColorRef& color);
    platform::ColorRef dayGridColor() const;
    void setDayGridColor(const platform::ColorRef& color);
    platform::ColorRef dayCurrentTimeColor() const;
    void setDayCurrentTimeColor(const platform::ColorRef& color);
    // Can come back empty, as can the other font getters, so test the result before dereferencing
    // it.
    std::optional<platform::Font> dayActivityCellFont() const;
    // Takes a font, not an optional, so there is no argument that means "remove the entry";
    // resetToDefaults() drops it along with the other settings.
    void setDayActivityCellFont(const platform::Font& font);

    // Week
    qint64 numberOfDaysInWeek() const;
    void setNumberOfDaysInWeek(qint64 days);
    LWWeekdaySet weekBusinessDays() const;
    // The set type is a plain list of int, so the compiler checks neither range, order nor
    // duplicates. Monday to Friday is 2, 3, 4, 5, 6.
    void setWeekBusinessDays(const LWWeekdaySet& days);
    // The stored choice, not necessarily a weekday: 0, 8 and 9 are rules. Use firstWeekday() for
    // layout. On a Wednesday (4), 8 gives 4 and 9 gives 3; on a Sunday (1), 9 gives 7. With 8 or 9
    // the answer moves at midnight, so do not keep it for long.
    qint64 startOnWeek() const;
    // 0 the calendar's own first weekday, 1-7 that weekday, 8 today's, 9
    // yesterday's; anything else is refused with an error.
    void setStartOnWeek(qint64 startOnWeek);
    // The weekday, 1-7, that the views start their week on.
    int firstWeekday() const;

    // Month view
    qint64 monthTimeFormat() const;
    // A plain integer, like the date location and the grid styles, so the compiler will not notice
    // a value meant for one being passed to another.
    void setMonthTimeFormat(qint64 format);
    qint64 monthDateLocation() const;
    void setMonthDateLocation(qint64 location);
    // Empty when there is none or the file is gone; an empty URL removes it.
    QUrl monthBackgroundImageURL() const;
    // Do not write the getter's result straight back: it is also empty when the file is merely
    // gone, and an empty URL here would then remove the stored entry.
    void setMonthBackgroundImageURL(const QUrl& url);
    bool monthShowOnlyWorkDays() const;
    void setMonthShowOnlyWorkDays(bool show);
    bool monthShowDayOfYear() const;
    void setMonthShowDayOfYear(bool show);
    bool monthShowWeekOfYear() const;
    void setMonthShowWeekOfYear(bool show);
    bool monthShowWeekdayTitles() const;
    void setMonthShowWeekdayTitles(bool show);
    platform::ColorRef monthDayOfMonthColorWithoutActivities() const;
    void setMonthDayOfMonthColorWithoutActivities(const platform::ColorRef& color);
    platform::ColorRef monthDayOfMonthColorWithActivities() const;
    void setMonthDayOfMonthColorWithActivities(const platform::ColorRef& color);
    platform::ColorRef monthDayOfMonthColorOutsideMonth() const;
    void setMonthDayOfMonthColorOutsideMonth(const platform::ColorRef& color);
    platform::ColorRef monthDayOfYearColor() const;
    void setMonthDayOfYearColor(const platform::ColorRef& color);
    platform::ColorRef monthWeekOfYearColor() const;
    void setMonthWeekOfYearColor(const platform::ColorRef& color);
    platform::ColorRef monthGridColor() const;
    void setMonthGridColor(const platform::ColorRef& color);
    platform::ColorRef monthTitleColor() const;
    void setMonthTitleColor(const platform::ColorRef& color);
    platform::ColorRef monthWeekdayTitleColor() const;
    void setMonthWeekdayTitleColor(const platform::ColorRef& color);
    platform::ColorRef monthSMVTitleColor() const;
    void setMonthSMVTitleColor(const platform::ColorRef& color);
    platform::ColorRef monthTodayBackgroundColor() const;
    void setMonthTodayBackgroundColor(const platform::ColorRef& color);
    platform::ColorRef monthSelectedDayBackgroundColor() const;
    void setMonthSelectedDayBackgroundColor(const platform::ColorRef& color);
    platform::ColorRef monthWorkWeekdayBackgroundColor() const;
    void setMonthWorkWeekdayBackgroundColor(const platform::ColorRef& color);
    platform::ColorRef monthNonWorkWeekdayBackgroundColor() const;
    void setMonthNonWorkWeekdayBackgroundColor(const platform::ColorRef& color);
    qint64 monthHorizontalGridStyle() const;
    void setMonthHorizontalGridStyle(qint64 style);
    qint64 monthVerticalGridStyle() const;
    void setMonthVerticalGridStyle(qint64 style);
    double monthHorizontalGapInBrokenLineStyle() const;
    void setMonthHorizontalGapInBrokenLineStyle(double gap);
    double monthVerticalGapInBrokenLineStyle() const;
    void setMonthVerticalGapInBrokenLineStyle(double gap);
    double monthGridHorizontalThickness() const;
    void setMonthGridHorizontalThickness(double thickness);
    double monthGridVerticalThickness() const;
    void setMonthGridVerticalThickness(double thickness);
    double monthLeftDayMargin() const;
    void setMonthLeftDayMargin(double margin);
    double monthRightDayMargin() const;
    void setMonthRightDayMargin(double margin);
    double monthTopDayMargin() const;
    void setMonthTopDayMargin(double margin);
    double monthBottomDayMargin() const;
    void setMonthBottomDayMargin(double margin);
    std::optional<platform::Font> monthTitleFont() const;
    void setMonthTitleFont(const platform::Font& font);
    std::optional<platform::Font> monthWeekdayTitleFont() const;
    void setMonthWeekdayTitleFont(const platform::Font& font);
    std::optional<platform::Font> monthDayOfMonthOrYearFont() const;
    void setMonthDayOfMonthOrYearFont(const platform::Font& font);
    std::optional<platform::Font> monthSMVTitleFont() const;
    void setMonthSMVTitleFont(const platform::Font& font);
    std::optional<platform::Font> monthWeekOfYearFont() const;
    void setMonthWeekOfYearFont(const platform::Font& font);
    std::optional<platform::Font> monthActivityCellFont() const;
    void setMonthActivityCellFont(const platform::Font& font);

    // Tasks, symbols, the list and new activities
    bool hideTasksWithDueDatesOutsideCalendarView() const;
    void setHideTasksWithDueDatesOutsideCalendarView(bool hide);
    // Only the on/off switch, despite the "Days" in its name; the number of days is
    // numberOfDaysSinceCompletionToHideTasks().
    bool hideTasksDaysAfterCompletion() const;
    void setHideTasksDaysAfterCompletion(bool hide);
    qint64 numberOfDaysSinceCompletionToHideTasks() const;
    void setNumberOfDaysSinceCompletionToHideTasks(qint64 days);
    bool hideTasksPastDue() const;
    void setHideTasksPastDue(bool hide);
    // Governs the task alarm as well. Switching this off and on again does not bring the alarm
    // back, so a caller who wants it kept must read it first and set it again afterwards.
    bool allNewTasksHaveDueDates() const;
    // Off also removes the task alarm.
    void setAllNewTasksHaveDueDates(bool haveDueDates);
    bool showTimeZones() const;
    void setShowTimeZones(bool show);
    bool drawsLocationsInEvents() const;
    void setDrawsLocationsInEvents(bool draws);
    // A new copy on every read; none removes the entry.
    std::shared_ptr<QKCalendarAlarm> prototypeAlarmForAllNewEvents() const;
    // Since each read yields a new copy, editing the alarm from the getter changes nothing in the
    // theme; pass the edited alarm back through here.
    void setPrototypeAlarmForAllNewEvents(const std::shared_ptr<QKCalendarAlarm>& alarm);
    // None while new tasks get no due dates, whatever is stored.
    std::shared_ptr<QKCalendarAlarm> prototypeAlarmForAllNewTasks() const;
    // While allNewTasksHaveDueDates() is false, an alarm set here reads back as null. The getter
    // has to make that check itself, because a dictionary taken unchecked can hold an alarm with
    // due dates off.
    void setPrototypeAlarmForAllNewTasks(const std::shared_ptr<QKCalendarAlarm>& alarm);
    bool dayWeekMonthViewsShowTasks() const;
    void setDayWeekMonthViewsShowTasks(bool show);
    bool dayWeekMonthViewsShowAlarmSymbols() const;
    void setDayWeekMonthViewsShowAlarmSymbols(bool show);
    bool dayWeekMonthViewsShowAttendeeSymbols() const;
    void setDayWeekMonthViewsShowAttendeeSymbols(bool show);
    // Recurrences take two bits of showSymbolsMask(), 4 and 8, hence 12. Alarms with recurrences
    // make 13, and all three kinds make 15.
    bool dayWeekMonthViewsShowRecurrenceSymbols() const;
    void setDayWeekMonthViewsShowRecurrenceSymbols(bool show);
    // The mask has no bit for read-only symbols, so drawing code must ask for this flag
    // separately.
    bool dayWeekMonthViewsShowReadOnlySymbols() const;
    void setDayWeekMonthViewsShowReadOnlySymbols(bool show);
    std::optional<platform::Font> calendarListFont() const;
    void setCalendarListFont(const platform::Font& font);
    bool dayWeekMonthViewsDrawTasksOnlyOnDueDates() const;
    void setDayWeekMonthViewsDrawTasksOnlyOnDueDates(bool onlyOnDueDates);

    // The symbols the grids draw: 1 alarms, 2 attendees, 12 recurrences.
    qint64 showSymbolsMask() const;

private:
    // Private because it leaves the dictionary empty, without even a name. Containers therefore
    // cannot default-construct a theme, so calls such as QList::resize() to a larger size do not
    // compile.
    LWCalendarTheme() = default;

    // The default comes from the caller on each read and is not stored, so changing one in a
    // getter changes every theme that has no entry for that key.
    qint64 integerValue(const QString& key, qint64 absent) const;
    void setIntegerValue(qint64 value, const QString& key);
    bool flagValue(const QString& key, bool absent) const;
    void setFlagValue(bool value, const QString& key);
    double realValue(const QString& key, double absent) const;
    void setRealValue(double value, const QString& key);
    platform::ColorRef colorValue(const QString& key, const platform::ColorRef& absent) const;
    void setColorValue(const platform::ColorRef& color, const QString& key);
    // Takes a key prefix where the other helpers take a whole key. The result is optional even
    // though a default is passed in, so a default does not promise a font.
    std::optional<platform::Font> fontValue(const QString& prefix, const platform::Font& absent) const;
    void setFontValue(const platform::Font& font, const QString& prefix);
    // Has no default parameter, unlike the other readers: a missing alarm is a null pointer.
    std::shared_ptr<QKCalendarAlarm> alarmValue(const QString& key) const;
    void setAlarmValue(const std::shared_ptr<QKCalendarAlarm>& alarm, const QString& key);
    // Const, as the getters that need it are, so it can report a bad entry but not repair it.
    void warnOfBrokenEntry(const QString& key, const QString& expected) const;

    // The only data member. New settings belong in it too, or they would be lost on the way
    // through plistDictionary() and withPlistDictionary().
    QVariantMap _settings;
};

// Must depend on nothing but the name, to agree with operator==. If other settings were mixed in,
// two equal themes could hash differently and a QSet could hold both.
size_t qHash(const LWCalendarTheme& theme, size_t seed = 0);
