// The calendar tab at scale: 20,000 events (1,000 of them weekly series) in
// 20 calendars; a page load of each view type and the reload after a save.
#include "BenchmarkMain.h"

#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKCalendarRecurrenceRule.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Fills the local library with a fixed set of calendars and events, then times the calendar tab's
// controller on it. main points the process at a temporary home before it hands over to
// runBenchmarks, and passes the fill function along. Each benchmark builds its own controller on
// the same date, while the shared library carries its contents, renamed events included, from one
// benchmark to the next.
constexpr int calendarTabBenchCalendars = 20;
constexpr int calendarTabBenchEvents = 20000;
constexpr int calendarTabBenchSeries = 1000;

QTemporaryDir& calendarTabBenchHome()
{
    static QTemporaryDir dir;
    return dir;
}

void setUpCalendarTabBenchHome()
{
    QTemporaryDir& home = calendarTabBenchHome();
    for (const char* folder : { "config", "data", "cache", "state", "run" })
        QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
    // An XDG runtime directory has to be accessible to its owner alone, and Qt checks this, so the
    // mode becomes 0700.
    QFile::setPermissions(
        home.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath("run").toUtf8());
    // The tab's current date is built without a zone and so is local time; this makes it agree
    // with the events, which name Europe/Berlin outright.
    qputenv("TZ", "Europe/Berlin");
}

void fillCalendarTabBenchLibrary()
{
    platform::UserDefaults::setApplicationDomain(LWPreferencesDomain);
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    library->connectWithError(nullptr);
    QList<std::shared_ptr<QKDMCalendar>> calendars;
    for (int i = 0; i < calendarTabBenchCalendars; ++i) {
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Calendar %1").arg(i));
        library->addRecord(calendar);
        calendars.append(calendar);
    }
    const QDateTime first(QDate(2023, 1, 2), QTime(8, 0), QTimeZone("Europe/Berlin"));
    // Event 1500, for example, falls on day 1500 % 730 = 40 in slot 1500 / 730 = 2, which is 11
    // February 2023 at 09:00. The slot wraps at 20, so starts stay between 08:00 and 17:30. The
    // first 290 days get 28 events each, the others 27.
    for (int i = 0; i < calendarTabBenchEvents; ++i) {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(QStringLiteral("Event %1").arg(i));
        // Spread over two years, working hours.
        const QDateTime start = first.addDays(i % 730).addSecs(qint64((i / 730) % 20) * 1800);
        event->setStartDate(start);
        event->setEndDate(start.addSecs(3600));
        // The series start once on each of the 730 days and a second time on the first 270; no end
        // is set for the rule here.
        if (i < calendarTabBenchSeries) {
            QKCalendarRecurrenceRule rule;
            rule.setFrequency(QKCalendarRecurrenceRule::Weekly);
            event->setRecurrenceRule(rule);
        }
        calendars.at(i % calendarTabBenchCalendars)->addEvent(event);
        library->addRecord(event);
    }
    library->save();
}

struct CalendarTabBenchTab {
    LWCalendarViewController controller;
    CalendarTabBenchTab()
    {
        controller.view();
        // A Wednesday 436 days after the first event, inside the two years of the fill, so 27
        // events start on the day itself.
        controller.setCurrentDate(QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
    }
};

void BM_CalendarTabPageLoad(benchmark::State& state)
{
    CalendarTabBenchTab tab;
    tab.controller.setViewType(qint32(state.range(0)));
    // The controller and its view type are ready before the loop; each pass loads the same day
    // again.
    for (auto _ : state)
        tab.controller.loadUIForCurrentDay();
}
BENCHMARK(BM_CalendarTabPageLoad)
    ->Arg(LWCalendarDayViewType)
    ->Arg(LWCalendarWeekViewType)
    ->Arg(LWCalendarMonthViewType)
    ->Arg(LWCalendarYearViewType)
    ->Arg(LWCalendarListViewType)
    ->Arg(LWCalendarJournalViewType)
    ->Unit(benchmark::kMillisecond);

void BM_CalendarTabReloadAfterASave(benchmark::State& state)
{
    CalendarTabBenchTab tab;
    tab.controller.setViewType(LWCalendarWeekViewType);
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    const QKRecordList events = library->calendarEvents();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto event = std::dynamic_pointer_cast<QKDMCalendarEvent>(events.at(i++ % events.size()));
        // i is already one ahead here, so the first event becomes "Changed 1".
        event->setSummary(QStringLiteral("Changed %1").arg(i));
        library->updateRecord(event);
        state.ResumeTiming();
        library->save();
        // Work that the save leaves in the event queue runs here, so it counts towards the
        // measured time.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CalendarTabReloadAfterASave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setUpCalendarTabBenchHome();
    return runBenchmarks<QApplication>(argc, argv, fillCalendarTabBenchLibrary);
}
