// Calendar themes: a theme with every entry set pushed into the month and
// multi-day grids, and reading the theme list with 50 stored themes.
#include "BenchmarkMain.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar-exchange/LWCalendarThemeExtensions.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Times two things: applying a fully set calendar theme to a month grid and a multi-day grid, and
// reading the theme list from the shared preferences. The temporary folder made here on the first
// call lives until the process ends. It holds the home directories that main sets up before the
// benchmarks run, and the picture that fullTheme writes for the month background. The grid
// benchmarks build their own theme and grids, while the list benchmark tops up preferences that
// outlive its runs.
QTemporaryDir& themesBenchHome()
{
    static QTemporaryDir dir;
    return dir;
}

void setUpThemesBenchHome()
{
    for (const char* folder : { "config", "data", "cache" })
        QDir().mkpath(themesBenchHome().filePath(QString::fromLatin1(folder)));
    // These hold for the whole process, so they have to be in place before anything looks up its
    // configuration, data or cache path.
    qputenv("HOME", themesBenchHome().path().toUtf8());
    qputenv("XDG_CONFIG_HOME", themesBenchHome().filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", themesBenchHome().filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", themesBenchHome().filePath("cache").toUtf8());
}

// Every setting of the tables stored, the picture a real file.
LWCalendarTheme fullTheme(const QString& name)
{
    using platform::Color;
    LWCalendarTheme theme(name);
    const QString picture = themesBenchHome().filePath(QStringLiteral("month.png"));
    // Only the first call paints the picture; later themes find the file and point to the same
    // one, so fifty themes do not write it fifty times.
    if (!QFile::exists(picture)) {
        QImage pixels(640, 480, QImage::Format_RGB32);
        pixels.fill(Qt::darkCyan);
        pixels.save(picture);
    }
    // Shade 0.1, for example, gives red 0.1, green 0.5, blue 0.9 and alpha 0.8, so a different
    // shade is a different colour.
    const auto color = [](double shade) { return Color::colorWithDeviceRed(shade, 0.5, 1 - shade, 0.8); };
    const platform::Font font = platform::Font::fontWithName(QStringLiteral("Helvetica"), 11);
    theme.setHourOfDayStart(7);
    theme.setHourOfDayEnd(19);
    theme.setEventDragIncrement(30);
    theme.setDayViewUsesTableView(true);
    theme.setDayWorkingHoursBackgroundColor(color(0.1));
    theme.setDayNonWorkingHoursBackgroundColor(color(0.2));
    theme.setDayTodayBackgroundColor(color(0.3));
    theme.setDaySelectedDayBackgroundColor(color(0.4));
    theme.setDayGridColor(color(0.5));
    theme.setDayCurrentTimeColor(color(0.6));
    theme.setDayActivityCellFont(font);
    theme.setNumberOfDaysInWeek(5);
    theme.setWeekBusinessDays({ 2, 3, 4, 5 });
    theme.setStartOnWeek(2);
    theme.setMonthTimeFormat(1);
    theme.setMonthDateLocation(2);
    theme.setMonthBackgroundImageURL(QUrl::fromLocalFile(picture));
    theme.setMonthShowOnlyWorkDays(true);
    theme.setMonthShowDayOfYear(true);
    theme.setMonthShowWeekOfYear(false);
    theme.setMonthShowWeekdayTitles(false);
    // The month shades run from 0.11 to 0.24 and leave out 0.20, which the day view's non-working
    // hours already use, so no two entries of the theme share a colour.
    theme.setMonthDayOfMonthColorWithoutActivities(color(0.11));
    theme.setMonthDayOfMonthColorWithActivities(color(0.12));
    theme.setMonthDayOfMonthColorOutsideMonth(color(0.13));
    theme.setMonthDayOfYearColor(color(0.14));
    theme.setMonthWeekOfYearColor(color(0.15));
    theme.setMonthGridColor(color(0.16));
    theme.setMonthTitleColor(color(0.17));
    theme.setMonthWeekdayTitleColor(color(0.18));
    theme.setMonthSMVTitleColor(color(0.19));
    theme.setMonthTodayBackgroundColor(color(0.21));
    theme.setMonthSelectedDayBackgroundColor(color(0.22));
    theme.setMonthWorkWeekdayBackgroundColor(color(0.23));
    theme.setMonthNonWorkWeekdayBackgroundColor(color(0.24));
    theme.setMonthHorizontalGridStyle(1);
    theme.setMonthVerticalGridStyle(1);
    theme.setMonthHorizontalGapInBrokenLineStyle(3);
    theme.setMonthVerticalGapInBrokenLineStyle(4);
    theme.setMonthGridHorizontalThickness(0.5);
    theme.setMonthGridVerticalThickness(1.5);
    theme.setMonthLeftDayMargin(1);
    theme.setMonthRightDayMargin(2);
    theme.setMonthTopDayMargin(3);
    theme.setMonthBottomDayMargin(4);
    // The month fonts are derived from the Helvetica 11 above and differ from it in size only; the
    // day activity cells and the calendar list take it unchanged.
    theme.setMonthTitleFont(font.fontWithSize(24));
    theme.setMonthWeekdayTitleFont(font.fontWithSize(10));
    theme.setMonthDayOfMonthOrYearFont(font.fontWithSize(12));
    theme.setMonthSMVTitleFont(font.fontWithSize(14));
    theme.setMonthWeekOfYearFont(font.fontWithSize(9));
    theme.setMonthActivityCellFont(font.fontWithSize(9));
    theme.setHideTasksWithDueDatesOutsideCalendarView(true);
    theme.setHideTasksDaysAfterCompletion(true);
    theme.setNumberOfDaysSinceCompletionToHideTasks(3);
    theme.setHideTasksPastDue(true);
    theme.setAllNewTasksHaveDueDates(true);
    theme.setShowTimeZones(true);
    theme.setDrawsLocationsInEvents(true);
    // One alarm object is the prototype for both events and tasks; it is complete before it is
    // handed over and not changed here afterwards.
    auto alarm = std::make_shared<QKCalendarAudioAlarm>();
    alarm->setTriggerInterval(-900);
    alarm->setSoundName(QStringLiteral("alarm-clock-elapsed"));
    theme.setPrototypeAlarmForAllNewEvents(alarm);
    theme.setPrototypeAlarmForAllNewTasks(alarm);
    theme.setDayWeekMonthViewsShowTasks(false);
    theme.setDayWeekMonthViewsShowAlarmSymbols(false);
    theme.setCalendarListFont(font);
    theme.setDayWeekMonthViewsDrawTasksOnlyOnDueDates(true);
    return theme;
}

void BM_ApplyFullThemeToBothGrids(benchmark::State& state)
{
    const LWCalendarTheme theme = fullTheme(QStringLiteral("Full"));
    QKMonthView month;
    QKMultidayView multiday;
    // One pass covers both grids. From the second pass on they have already been given this same
    // theme, so the time is mostly that of applying it again, not of a first change.
    for (auto _ : state) {
        applySettingsFromTheme(month, theme);
        applySettingsFromTheme(multiday, theme);
        benchmark::DoNotOptimize(month.look().horizontalThickness);
    }
}
BENCHMARK(BM_ApplyFullThemeToBothGrids)->Unit(benchmark::kMicrosecond);

// The same without the month picture: what reading and converting the settings costs.
void BM_ApplyFullThemeWithoutPicture(benchmark::State& state)
{
    LWCalendarTheme theme = fullTheme(QStringLiteral("Full"));
    // An empty URL replaces the picture and the other entries stay as they were, so the difference
    // from the benchmark above is what the picture costs.
    theme.setMonthBackgroundImageURL({});
    QKMonthView month;
    QKMultidayView multiday;
    for (auto _ : state) {
        applySettingsFromTheme(month, theme);
        applySettingsFromTheme(multiday, theme);
        benchmark::DoNotOptimize(month.look().horizontalThickness);
    }
}
BENCHMARK(BM_ApplyFullThemeWithoutPicture)->Unit(benchmark::kMicrosecond);

void BM_CalendarThemesWithFiftyStored(benchmark::State& state)
{
    // Chosen before the themes are read or added below, so that both use the same domain.
    platform::UserDefaults::setApplicationDomain(LWPreferencesDomain);
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    preferences.calendarThemes();
    // Starts at the number of themes already there: with two stored, it adds "Theme 2" to "Theme
    // 49". Google Benchmark may call this function several times to settle on an iteration count,
    // and a later call that finds fifty adds none.
    for (int i = preferences.calendarThemes().size(); i < 50; ++i)
        preferences.addOrUpdateCalendarTheme(fullTheme(QStringLiteral("Theme %1").arg(i)));
    for (auto _ : state) {
        const auto themes = preferences.calendarThemes();
        benchmark::DoNotOptimize(themes.size());
    }
    // Reports the real number of themes, so a list that did not come to fifty shows in the output.
    state.counters["themes"] = double(preferences.calendarThemes().size());
}
BENCHMARK(BM_CalendarThemesWithFiftyStored)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setUpThemesBenchHome();
    return runBenchmarks<QApplication>(argc, argv);
}
