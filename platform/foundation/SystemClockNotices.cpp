// Clock-set and zone-change notices.
#include "platform/foundation/SystemClockNotices.h"

#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <cerrno>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

const QString SystemClockDidChangeNotification = QStringLiteral("NSSystemClockDidChangeNotification");
const QString SystemTimeZoneDidChangeNotification = QStringLiteral("NSSystemTimeZoneDidChangeNotification");

namespace {

const QString localTimePath = QStringLiteral("/etc/localtime");

bool armAtEndOfTime(int fd)
{
    itimerspec spec {};
    spec.it_value.tv_sec = time_t(0x7fffffff);
    // The kernel honours the cancel flag only together with an absolute time on a realtime clock,
    // so the two flags and CLOCK_REALTIME belong together.
    return ::timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
}

// A timer at the end of time never fires; the kernel cancels it when the clock is set.
void watchClock(QObject* holder)
{
    const int fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return;
    if (!armAtEndOfTime(fd)) {
        ::close(fd);
        return;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, holder);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd] {
        quint64 expirations = 0;
        // Setting the clock makes the read fail with ECANCELED; other results are ignored. The
        // timer is armed again before the notice, so the watch is already renewed when observers
        // run.
        if (::read(fd, &expirations, sizeof expirations) < 0 && errno == ECANCELED) {
            armAtEndOfTime(fd);
            NotificationCenter::defaultCenter().postNotification(SystemClockDidChangeNotification);
        }
    });
    // The notifier belongs to the holder and the holder to the application object, so the
    // descriptor stays open until those are destroyed.
    QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
}

// Joins link target, modification time and size, so that a link pointed elsewhere and a replaced
// plain file both change the result.
QString zoneSignature()
{
    const QFileInfo info(localTimePath);
    return info.symLinkTarget() + QLatin1Char(' ') + QString::number(info.lastModified().toMSecsSinceEpoch())
        + QLatin1Char(' ') + QString::number(info.size());
}

// The zone file is replaced (a new link) rather than written: watch its folder.
void watchZone(QObject* holder)
{
    auto* watcher = new QFileSystemWatcher(holder);
    watcher->addPath(QFileInfo(localTimePath).absolutePath());
    auto zone = std::make_shared<QString>(zoneSignature());
    // Changes to unrelated entries of the folder arrive here as well; comparing signatures lets
    // only a zone change through. tzset() runs before the notice, so that observers using the C
    // library's local time get the new zone.
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, [zone] {
        const QString now = zoneSignature();
        if (now == *zone)
            return;
        *zone = now;
        ::tzset();
        NotificationCenter::defaultCenter().postNotification(SystemTimeZoneDidChangeNotification);
    });
}

} // namespace

void startSystemClockNotices()
{
    QCoreApplication* app = QCoreApplication::instance();
    static const char* const started = "platformSystemClockNotices";
    // The mark sits on the application object, which also owns the watchers, so both end together.
    if (!app || app->property(started).toBool())
        return;
    app->setProperty(started, true);
    auto* holder = new QObject(app);
    watchClock(holder);
    watchZone(holder);
}

} // namespace platform
