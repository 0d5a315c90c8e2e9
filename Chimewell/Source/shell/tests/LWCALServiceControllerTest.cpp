/*
 * Drives the service's delegate through its settings and launch paths without real windows, then
 * runs the built program itself. The fixture's delegate makes a fake agenda that writes what it is
 * told into a log; a settings test stores defaults, calls one of the delegate's notice methods and
 * compares the log. Successive agendas share that log, which is how replacements and closings can
 * be counted. The last test works from outside: it starts separate processes, watches the instance
 * lock and reads back the defaults they leave.
 */
#include "Chimewell/Source/shell/LWCALServiceController.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/SingleInstanceLock.h"

#include <QFile>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Records what the shell asks of the agenda.
struct AgendaLog {
    int made = 0;
    int closed = 0;
    QString nib;
    // The height of 200 enters the expected origins of the placement test; the width of 300 gives
    // way there to 480.
    QRectF frame { 0, 0, 300, 200 };
    bool animated = false;
    // Starts at a value no placement expects (they use 0, 1 and 2), so a direction that was never
    // set shows up as a mismatch.
    int growDirection = -1;
    qint64 start = 0;
    qint64 end = 6;
    int backgrounds = 0;
    bool shown = false;
};

class FakeAgenda : public LWDesktopAgenda {
public:
    FakeAgenda(AgendaLog* log, QString nib)
        : _log(log)
        , _header(nib == LWDesktopActivityWindowNibName)
    {
        // A new agenda puts the day range back to 0 to 6 but leaves the counters alone, so these
        // add up over the agendas of one test.
        ++log->made;
        log->nib = nib;
        log->start = 0;
        log->end = 6;
    }
    bool hasHeader() override { return _header; }
    QRectF windowFrame() override { return _log->frame; }
    void setWindowFrame(const QRectF& frame, bool animate) override
    {
        _log->frame = frame;
        _log->animated = animate;
    }
    void setBackgroundColor(const platform::ColorRef&) override { ++_log->backgrounds; }
    void setForegroundTextColor(const platform::ColorRef&) override { }
    void setForegroundTextFont(const QFont&) override { }
    void setShouldDisplayEvents(bool) override { }
    void setShouldDisplayTasks(bool) override { }
    void setShowsLocationWithEvents(bool) override { }
    void setIgnoresIdleDays(bool) override { }
    bool setStartDaysAwayFromTodaysDate(qint64 days) override
    {
        // Refuses a start past the current end, as the end's setter refuses an end before the
        // current start, so start <= end holds in whatever order they are called. With the range 0
        // to 6, a start of 7 returns false and changes nothing, while 6 is taken.
        if (days > _log->end)
            return false;
        _log->start = days;
        return true;
    }
    bool setEndDaysAwayFromTodaysDate(qint64 days) override
    {
        if (days < _log->start)
            return false;
        _log->end = days;
        return true;
    }
    void setGrowDirection(int direction) override { _log->growDirection = direction; }
    void reloadData() override { }
    void showWindow() override { _log->shown = true; }
    void close() override { ++_log->closed; }

private:
    AgendaLog* _log;
    bool _header;
};

const QStringList allKeys { "DesktopWindowEnabled", "DesktopWindowShowHeader", "DesktopWindowBackgroundColor",
    "DesktopWindowLocation", "DesktopWindowWidth", "DesktopWindowStartDays", "DesktopWindowEndDays" };

class ServiceShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The domain is chosen before the first key is removed, so that the clearing applies to
        // the service's own settings. Removing a key, unlike storing a value, brings back the
        // default the delegate uses for a missing setting.
        platform::UserDefaults::setApplicationDomain(LWChimewellBundleIdentifier);
        for (const QString& key : allKeys)
            defaults().removeObjectForKey(key);
        defaults().synchronize();
    }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

    // The visible area of a 1280 x 800 screen under a 24-point panel.
    LWCALServiceController controller { [this](const QString& nib) { return std::make_unique<FakeAgenda>(&log, nib); },
        [] { return QRectF(0, 0, 1280, 776); } };
    AgendaLog log;
};

struct Placement {
    QVariant location;
    QPointF origin;
    int growDirection;
};

// The y axis points up, so the top row has the largest y: 776 - 200 - 10 = 566. The middle row is
// centred at (776 - 200) / 2 = 288 and the bottom one sits at 10. Across, 10, (1280 - 480) / 2 =
// 400 and 1280 - 480 - 10 = 790. A missing location counts as 0.
TEST_F(ServiceShell, PlacesTheAgendaOnTheThreeByThreeGridTenPointsIn)
{
    // Height 200 and width 480 on a visible area of 1280 x 776.
    const std::vector<Placement> placements = {
        { QVariant(), { 10, 566 }, 0 }, { 1, { 400, 566 }, 0 }, { 2, { 790, 566 }, 0 },
        { 3, { 10, 288 }, 1 }, { 4, { 400, 288 }, 1 }, { 5, { 790, 288 }, 1 },
        { 6, { 10, 10 }, 2 }, { 7, { 400, 10 }, 2 }, { 8, { 790, 10 }, 2 },
        { 12, { 790, 10 }, 2 }, // any other value keeps the window where it is
    };
    // The order of the entries matters: location 12 expects the place that location 8 left behind.
    for (const Placement& p : placements) {
        defaults().setObject(p.location, "DesktopWindowLocation");
        controller.desktopWindowPrefsChanged();
        EXPECT_EQ(log.frame, QRectF(p.origin, QSizeF(480, 200))) << p.location.toInt();
        EXPECT_EQ(log.growDirection, p.growDirection) << p.location.toInt();
    }
    // One agenda served all the placements; a change of location moves the window and doesn't
    // remake it.
    EXPECT_EQ(log.made, 1);
    EXPECT_TRUE(log.shown);
    EXPECT_EQ(log.nib, LWDesktopActivityWindowNibName);
}

struct DayRange {
    QVariant startDays;
    QVariant endDays;
    qint64 start;
    qint64 end;
};

// The start setting counts days back from today, so 2 becomes offset -2 and -5 becomes 5. The end
// setting is a number of days, so 7 ends at offset 6. For -5 and 3 the end would be 2, which lies
// before 5 and is moved up to it.
TEST_F(ServiceShell, DayOffsetsComeFromTheSettingsAndAnEndBeforeTheStartClamps)
{
    const std::vector<DayRange> ranges = {
        { QVariant(), QVariant(), 0, 6 },
        { 2, 7, -2, 6 },
        { QVariant(), 0, 0, 0 }, // no days at all: the start day alone
        { -5, 3, 5, 5 }, // a start after the end: the end moves to the start
        { 3, QVariant(), -3, 6 },
    };
    for (const DayRange& r : ranges) {
        defaults().setObject(r.startDays, "DesktopWindowStartDays");
        defaults().setObject(r.endDays, "DesktopWindowEndDays");
        controller.desktopWindowPrefsDidReset();
        EXPECT_EQ(log.start, r.start) << r.startDays.toInt() << " " << r.endDays.toInt();
        EXPECT_EQ(log.end, r.end) << r.startDays.toInt() << " " << r.endDays.toInt();
        EXPECT_LE(log.start, log.end);
    }
}

TEST_F(ServiceShell, AnUnreadableColourKeepsTheDefaultAndAGoodOneIsApplied)
{
    defaults().setObject(QByteArray("not an archive"), "DesktopWindowBackgroundColor");
    controller.desktopWindowPrefsChanged();
    // The default is kept by not setting a background at all, so the count stays at 0 until a
    // readable colour arrives.
    EXPECT_EQ(log.backgrounds, 0);
    defaults().setObject(platform::archivedDataWithRootObject(
                             QVariant::fromValue(platform::Color::colorWithDeviceWhite(0.2, 0.5)), platform::ArchiveKind::Keyed),
        "DesktopWindowBackgroundColor");
    controller.desktopWindowPrefsChanged();
    EXPECT_EQ(log.backgrounds, 1);
}

TEST_F(ServiceShell, HeaderFlipReplacesTheWindowUnanimatedAndSwitchingOffDropsIt)
{
    controller.desktopWindowPrefsChanged();
    controller.desktopWindowPrefsChanged();
    EXPECT_EQ(log.made, 1);
    // The flag holds the last frame change, here that of the second call, which moved an agenda
    // that already existed. After the header flip the last change belongs to a fresh window, so it
    // must be false.
    EXPECT_TRUE(log.animated);
    defaults().setBool(false, "DesktopWindowShowHeader");
    controller.desktopWindowPrefsChanged();
    EXPECT_EQ(log.made, 2);
    EXPECT_EQ(log.closed, 1);
    EXPECT_EQ(log.nib, LWDesktopActivityWindowNoHeaderNibName);
    EXPECT_FALSE(log.animated);
    defaults().setBool(false, "DesktopWindowEnabled");
    controller.desktopWindowPrefsChanged();
    EXPECT_EQ(log.closed, 2);
    EXPECT_EQ(controller.desktopWindowController(), nullptr);
    defaults().setBool(true, "DesktopWindowEnabled");
    controller.desktopWindowPrefsChanged();
    EXPECT_EQ(log.made, 3);
}

TEST_F(ServiceShell, AMissingDatabaseIsWatchedForAndConnectedOnceMade)
{
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    // The test needs a place where no local database has been made yet; with one present, launch
    // would connect at once and the waiting would go untested.
    ASSERT_FALSE(local->exists());
    controller.applicationDidFinishLaunching();
    EXPECT_FALSE(local->isConnected());
    {
        // The organizer makes the database.
        QKLibrary organizer(QKLibraryManager::localLibraryPath(), QStringLiteral("Organizer"), 7);
        ASSERT_TRUE(organizer.connectWithError(nullptr));
        // The organizer's connection is closed again before the wait, so what is awaited below is
        // the service's own connection to the finished database.
        organizer.disconnect();
    }
    EXPECT_TRUE(platform::runUntil([&] { return local->isConnected(); }, 30));
    controller.applicationWillTerminate();
}

} // namespace

namespace {

TEST(ServiceProgram, OneCopyPerUserAndSigtermRecordsTheQuit)
{
    QProcess service;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets the program run where there is no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    service.setProcessEnvironment(environment);
    service.start(QStringLiteral(CHIMEWELL_EXECUTABLE), {});
    ASSERT_TRUE(service.waitForStarted(30000));
    // Once it holds the lock its SIGTERM handler is in place.
    QDeadlineTimer deadline(60000);
    bool held = false;
    // A null result means another process holds the lock, here the service. If the test gets the
    // lock instead, the temporary releases it at the end of the condition and the loop tries
    // again.
    while (!(held = !platform::acquireSingleInstanceLock(QStringLiteral("Chimewell"))) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(held);
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(CHIMEWELL_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForFinished(60000));
    // A second copy finds the lock taken and leaves with 0, before it makes a delegate.
    EXPECT_EQ(second.exitCode(), 0);

    // The margin of one second lets a quit time stored without its fraction still count as later.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    service.terminate();
    ASSERT_TRUE(service.waitForFinished(60000));
    // Death by the signal itself would be reported as a crash; a normal exit shows that the
    // handler turned SIGTERM into a quit.
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
    // A separate defaults object, synchronized first, reads what the other process wrote.
    platform::UserDefaults written(LWChimewellBundleIdentifier);
    written.synchronize();
    EXPECT_GE(written.objectForKey(QStringLiteral("LWCalendarAlarmManagerLastLaunchDate")).toDateTime(), before);
}

} // namespace
