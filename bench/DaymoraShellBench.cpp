// Daymora's shell: a start with 10,000 people and 20,000 events until the
// first window shows, a start that restores 3 windows of 6 tabs each, and a
// backup of that database.
#include "BenchmarkMain.h"

#include "Organizer/Source/shell/LWAppController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Measures the organizer's shell against a real library on disk. main() points the process's home
// at a temporary folder before the QApplication exists and passes fillLocalLibrary() to
// runBenchmarks as the setup. The benchmarks then share that library and the same user defaults,
// and a start and quit may change those defaults. The two start benchmarks therefore write the
// settings they depend on again before each pass, with the clock stopped, and then go through
// startAndQuit().
constexpr int people = 10000;
constexpr int events = 20000;

// Made on the first call, which comes from setUpHome(), and deleted with its contents when the
// process ends.
QTemporaryDir& home()
{
    static QTemporaryDir dir;
    return dir;
}

// A private home with the filled local library, before any Qt object exists.
void setUpHome()
{
    for (const char* folder : { "config", "data", "cache", "state", "run" })
        QDir().mkpath(home().filePath(QString::fromLatin1(folder)));
    // The XDG rules ask for a runtime folder that only its owner can enter, and Qt complains about
    // wider permissions.
    QFile::setPermissions(
        home().filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home().path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home().filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home().filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home().filePath("cache").toUtf8());
    qputenv("XDG_STATE_HOME", home().filePath("state").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home().filePath("run").toUtf8());
}

void fillLocalLibrary()
{
    platform::UserDefaults::setApplicationDomain(LWPreferencesDomain);
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    library->connectWithError(nullptr);
    for (int i = 0; i < people; ++i) {
        auto person = std::make_shared<QKPerson>();
        person->setValue(QStringLiteral("First %1").arg(i), QKFirstNameProperty);
        person->setValue(QStringLiteral("Last %1").arg(i), QKLastNameProperty);
        library->addRecord(person);
    }
    auto calendar = std::make_shared<QKDMCalendar>();
    calendar->setTitle(QStringLiteral("Work"));
    library->addRecord(calendar);
    const QDateTime first(QDate(2024, 1, 1), QTime(9, 0), QTimeZone("Europe/Berlin"));
    for (int i = 0; i < events; ++i) {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(QStringLiteral("Event %1").arg(i));
        // Events start 90 minutes apart and last 60, so they never overlap: event 0 runs from 9:00
        // to 10:00, event 1 starts at 10:30. The last one falls in June 2027. addSecs counts
        // elapsed seconds, so clock times move by an hour in summer.
        const QDateTime start = first.addSecs(qint64(i) * 5400);
        event->setStartDate(start);
        event->setEndDate(start.addSecs(3600));
        calendar->addEvent(event);
        library->addRecord(event);
    }
    // One save follows all 30,001 added records.
    library->save();
    library->disconnect();
    // Nothing exists at this path, so no program can be launched from it during a measured start.
    LWSetChimewellExecutablePath(QStringLiteral("/nonexistent/Chimewell"));
}

// One start and quit of the application controller.
void startAndQuit()
{
    LWAppController::initialize();
    auto controller = std::make_unique<LWAppController>();
    controller->applicationDidFinishLaunching();
    // Handles the events already queued and returns, so work posted by the launch counts towards
    // the start without a running event loop.
    QApplication::processEvents();
    controller->applicationWillTerminate();
    controller.reset();
    // Objects released with deleteLater() wait for an event loop, and none runs here. Sending
    // their delete events by hand, after the controller is gone, keeps leftovers of one start out
    // of the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_StartUntilTheWindowShows(benchmark::State& state)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    for (auto _ : state) {
        state.PauseTiming();
        // Without saved window states there is nothing to restore, whatever the quit of the
        // previous pass stored.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(
            QStringLiteral("OrganizerWinStates"));
        preferences.setNumberOfContactWindowsVisibleAtStartup(1);
        state.ResumeTiming();
        startAndQuit();
    }
}
BENCHMARK(BM_StartUntilTheWindowShows)->Unit(benchmark::kMillisecond);

void BM_RestoreThreeWindowsOfSixTabs(benchmark::State& state)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // Six tabs whose CVCToUse alternates between 0 and 1. Each carries the state of both view
    // controllers, and only the last is selected.
    QVariantList tabs;
    for (int i = 0; i < 6; ++i)
        tabs.append(QVariantMap { { "CVCToUse", i % 2 },
            { "LWContactViewControllerState",
                QVariantMap { { "ViewType", 0 }, { "GroupTableWidth", 150.0 } } },
            { "LWCalendarViewControllerState",
                QVariantMap { { "ViewType", 3 }, { "CalendarTableWidth", 180.0 } } },
            { "IsSelected", i == 5 } });
    for (auto _ : state) {
        state.PauseTiming();
        // Window indexes 0 to 2 match the count of 3 set below. Both are written anew for each
        // pass, since the quit before it may have replaced them.
        for (int window = 0; window < 3; ++window)
            preferences.setWinControllerState(tabs, quint64(window));
        preferences.setNumberOfContactWindowsVisibleAtStartup(3);
        state.ResumeTiming();
        startAndQuit();
    }
}
BENCHMARK(BM_RestoreThreeWindowsOfSixTabs)->Unit(benchmark::kMillisecond);

void BM_BackUpTheDatabase(benchmark::State& state)
{
    const QString destination = home().filePath(QStringLiteral("Bench.dbbackup2u"));
    for (auto _ : state) {
        if (!QKDBBackup::backupLibraryAtPath(QKLibraryManager::localLibraryPath(), destination, false)) {
            // SkipWithError only marks the run as failed. The break is what leaves the loop.
            state.SkipWithError("the backup failed");
            break;
        }
    }
}
BENCHMARK(BM_BackUpTheDatabase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setUpHome();
    return runBenchmarks<QApplication>(argc, argv, fillLocalLibrary);
}
