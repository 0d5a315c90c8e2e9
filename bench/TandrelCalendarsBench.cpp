// Tandrel with 10,000 contacts and 50,000 events in 20 calendars (5,000 of
// them weekly series, 20,000 alarms, 10,000 attendees): a slow sync into an
// empty truth, a fast sync of 10 changed events and a pull into an empty
// database. Each runs the staged program as a process in folders of its own.
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/ipc/PrivateSessionBus.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"
#include "bench/TandrelBenchHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The sizes scale with TANDREL_BENCH_SCALE (percent; 100 unless set).
const int scale = [] {
    // Unset, unreadable, zero and negative values all give 100 percent.
    const int percent = qEnvironmentVariableIntValue("TANDREL_BENCH_SCALE");
    return percent > 0 ? percent : 100;
}();
// Multiplying before dividing keeps small percentages exact: a scale of 1 gives 100 contacts and
// 500 events. The product has to fit in an int, which for the events allows a scale of up to
// 42,949. The number of calendars doesn't scale.
const int contacts = 10000 * scale / 100;
const int events = 50000 * scale / 100;
constexpr int calendars = 20;

// Fills the shared home with contacts, calendars and events. The order in the benchmarks matters:
// fill() first, then enable(), which runs Tandrel once to register its client and turns on the
// contact and calendar entities, and then the runs that sync.
class Home : public TandrelBenchHome {
public:
    // The folders' clients stay out of the timings.
    Home()
    {
        disableClient(QStringLiteral("com.varimel.AddressBook"), QStringLiteral(FOLDER_SYNC_DESCRIPTION));
        disableClient(QStringLiteral("com.varimel.CalendarStore"), QStringLiteral(CALENDAR_STORE_DESCRIPTION));
    }

    void fill()
    {
        QKLibrary& library = database();
        for (int i = 0; i < contacts; ++i) {
            auto person = std::make_shared<QKPerson>();
            person->setValue(QStringLiteral("First%1").arg(i), QKFirstNameProperty);
            person->setValue(QStringLiteral("Last%1").arg(i), QKLastNameProperty);
            QKMultiValue emails;
            emails.addValue(QStringLiteral("person%1@example.org").arg(i), QKLabelHome);
            person->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
            library.addRecord(person);
        }
        // Keeps the calendars at hand so that the event loop can pick an owner by index.
        QList<std::shared_ptr<QKDMCalendar>> owners;
        for (int c = 0; c < calendars; ++c) {
            auto calendar = std::make_shared<QKDMCalendar>();
            calendar->setTitle(QStringLiteral("Calendar %1").arg(c));
            library.addRecord(calendar);
            owners.append(calendar);
        }
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime first(QDate(2026, 1, 5), QTime(9, 0), berlin);
        for (int i = 0; i < events; ++i) {
            auto event = std::make_shared<QKDMCalendarEvent>();
            event->setSummary(QStringLiteral("Event %1").arg(i));
            // Events follow each other without gaps, each half an hour long: event 0 starts at
            // 9:00 and event 1 at 9:30. The cast to 64 bits keeps the product from overflowing at
            // large scales.
            const QDateTime start = first.addSecs(qint64(i) * 1800);
            event->setStartDate(start);
            event->setEndDate(start.addSecs(1800));
            event->setTimeZone(platform::CalendarTimeZone::systemZone("Europe/Berlin"));
            // Every tenth event repeats weekly, 20 times. These indexes are multiples of 5, while
            // alarms need a remainder of 1 and attendees a remainder of 2, so no event has more
            // than one of the three extras.
            if (i % 10 == 0)
                event->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=WEEKLY;COUNT=20"));
            // 20,000 alarms: two on every fifth event.
            if (i % 5 == 1) {
                auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
                alarm->setTriggerInterval(-300);
                event->addAlarm(alarm);
                auto second = std::make_shared<QKCalendarDisplayAlarm>();
                second->setTriggerInterval(-900);
                event->addAlarm(second);
            }
            // 10,000 attendees: one on every fifth.
            if (i % 5 == 2) {
                auto attendee = std::make_shared<QKCalendarAttendee>();
                // The address is one that a contact above was given: events 2 and 10,002 both
                // invite person2 at full scale.
                attendee->setEmailAddress(QStringLiteral("person%1@example.org").arg(i % qMax(1, contacts)));
                attendee->setStatus(1);
                event->addAttendee(attendee);
            }
            // Events go round the 20 calendars, 2,500 each at full scale. As 20 is a multiple of 5
            // and 10, the extras gather in certain calendars: the series in 0 and 10, the alarms
            // in 1, 6, 11 and 16.
            owners[i % calendars]->addEvent(event);
            // Called after the alarms and attendees are attached, so that they are added along
            // with their event.
            library.addRecordAndChildren(event);
        }
        library.save();
    }

    // This name hides the base class's enable(), so the call has to name the base class to reach
    // the version that takes prefixes.
    void enable() { TandrelBenchHome::enable({ QStringLiteral("com.apple.contacts."), QStringLiteral("com.apple.calendars.") }); }
};

void BM_CalendarsSlowSyncIntoEmptyTruth(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Home home;
        home.fill();
        home.enable();
        // The library object is released before the timed process opens the database.
        home.closeDatabase();
        state.ResumeTiming();
        Home::run(TANDREL_EXECUTABLE);
    }
}
BENCHMARK(BM_CalendarsSlowSyncIntoEmptyTruth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CalendarsFastSyncOfTenChanges(benchmark::State& state)
{
    Home home;
    home.fill();
    home.enable();
    // Untimed: the full data reaches the truth here, which leaves the ten edits of each round for
    // the timed runs.
    Home::run(TANDREL_EXECUTABLE);
    home.quiet();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QKRecordList all = home.database().calendarEvents();
        for (int i = 0; i < 10; ++i) {
            // The list holds general records, so the event is cast before its summary can be set.
            // Three rounds change events 0 to 9, 10 to 19 and 20 to 29.
            const auto event = qkRecordCast<QKCalendarActivity>(all[(round * 10 + i) % all.size()]);
            event->setSummary(QStringLiteral("Changed %1").arg(round));
            home.database().updateRecord(event);
        }
        // Saved while the timer is paused, because the program reads the edits from the database
        // file.
        home.database().save();
        ++round;
        state.ResumeTiming();
        Home::run(TANDREL_EXECUTABLE);
    }
}
BENCHMARK(BM_CalendarsFastSyncOfTenChanges)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CalendarsPullIntoEmptyDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Home home;
        home.fill();
        home.enable();
        // Fills the truth, which then holds the only copy once the local database is removed
        // below; the timed run has to bring everything back from it.
        Home::run(TANDREL_EXECUTABLE);
        home.quiet();
        home.removeDatabase();
        // removeDatabase() leaves a new, empty database open, so it has to be closed again before
        // the process starts.
        home.closeDatabase();
        state.ResumeTiming();
        Home::run(TANDREL_EXECUTABLE);
    }
}
BENCHMARK(BM_CalendarsPullIntoEmptyDatabase)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runTandrelBenchmarks(argc, argv);
}
