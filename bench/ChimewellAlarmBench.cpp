// Chimewell's alarm manager with 100,000 alarms (10,000 of them repeating):
// arming them all at start, finding the next due one after one change, and the
// wake-ups of a simulated day in which nothing is due (there should be none).
#include "BenchmarkMain.h"

#include "Chimewell/Source/alarms/LWCalendarAlarmManager.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKCalendarRecurrenceRule.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

constexpr int alarmCount = 100000;
constexpr int repeatingCount = 10000;

// Monday 2030-03-04 08:00; the idle day is the Tuesday after.
QDateTime benchStart()
{
    return QDateTime(QDate(2030, 3, 4), QTime(8, 0));
}

QKLibrary* filledLibrary()
{
    static QTemporaryDir folder;
    static QKLibrary* library = [] {
        auto opened = std::make_unique<QKLibrary>(
            folder.filePath(QStringLiteral("Bench.qkdb")), QStringLiteral("Bench"), QKCalendarsModelMask);
        opened->connectWithError(nullptr);
        auto calendar = std::make_shared<QKDMCalendar>();
        opened->addRecord(calendar);
        const QDate idle = benchStart().date().addDays(1);
        for (int i = 0; i < alarmCount; ++i) {
            auto event = std::make_shared<QKDMCalendarEvent>();
            event->setSummary(QStringLiteral("Event %1").arg(i));
            QDateTime start;
            if (i < repeatingCount) {
                // Weekly on the days other than the idle Tuesday.
                start = QDateTime(benchStart().date().addDays(2 + i % 6), QTime(7 + i % 12, (i * 7) % 60));
                event->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=WEEKLY")));
            } else {
                // Once, in the daytime of the year after the idle day.
                start = QDateTime(idle.addDays(1 + i % 365), QTime(8 + i % 12, (i * 13) % 60));
            }
            event->setStartDate(start);
            event->setEndDate(start.addSecs(1800));
            auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
            alarm->setTriggerInterval(-900);
            event->addAlarm(alarm);
            calendar->addEvent(event);
            opened->addRecordAndChildren(event);
            // A save's bookkeeping grows with the square of what it holds: save in batches.
            if (i % 2000 == 1999)
                opened->save();
        }
        opened->save();
        QKLibrary* kept = opened.get();
        QKLibraryManager::sharedManager().addLibrary(std::move(opened));
        return kept;
    }();
    return library;
}

void BM_ArmAllAtStart(benchmark::State& state)
{
    QKLibrary* library = filledLibrary();
    const platform::ScopedClock clock(benchStart());
    for (auto _ : state) {
        LWCalendarAlarmManager manager;
        benchmark::DoNotOptimize(manager.numberOfArmedAlarms());
        state.counters["armed"] = manager.numberOfArmedAlarms();
    }
    benchmark::DoNotOptimize(library);
}
BENCHMARK(BM_ArmAllAtStart)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NextDueAfterOneChange(benchmark::State& state)
{
    QKLibrary* library = filledLibrary();
    const platform::ScopedClock clock(benchStart());
    LWCalendarAlarmManager manager;
    const QKRecordList alarms = library->calendarAlarms();
    int i = 0;
    for (auto _ : state) {
        auto alarm = qkRecordCast<QKCalendarAlarm>(alarms.at(i++ % alarms.size()));
        alarm->setTriggerInterval(-600 - i % 600);
        const platform::Notification changed { QKLibraryRecordsDidChangeNotification, library,
            { { QKLibraryModifiedRecordsKey, QVariant::fromValue(QKRecordList { alarm }) } } };
        manager.modelDidChange(changed);
        benchmark::DoNotOptimize(manager.nextWakeUpDate());
    }
}
BENCHMARK(BM_NextDueAfterOneChange)->Unit(benchmark::kMicrosecond);

void BM_WakeUpsOfAnIdleDay(benchmark::State& state)
{
    filledLibrary();
    for (auto _ : state) {
        // From the idle day's first moment to its last.
        const platform::ScopedClock clock(QDateTime(benchStart().date().addDays(1), QTime(0, 0)));
        LWCalendarAlarmManager manager;
        platform::Clock::advance(86399);
        state.counters["wakeUps"] = manager.numberOfWakeUps();
    }
}
BENCHMARK(BM_WakeUpsOfAnIdleDay)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        platform::UserDefaults::setApplicationDomain(QStringLiteral("com.varimel.ChimewellBench"));
        qputenv("TZ", "Europe/Berlin");
    });
}
