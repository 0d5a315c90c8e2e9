// Tandrel: one synchronisation session between the organizer's local
// database and the synchronisation service per run, then exit (status 0, or
// 2 when the database cannot be connected).
#include "Tandrel/Source/LWDebugLogging.h"
#include "Tandrel/Source/LWISynchronizer.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKSpotlightMetadataUpdater.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/SingleInstanceLock.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <exception>

#include <sys/stat.h>

namespace {

const QString TandrelDidBeginNotification = QStringLiteral("TandrelDidBeginNotification");
const QString TandrelDidEndNotification = QStringLiteral("TandrelDidEndNotification");
const QString TandrelDebug = QStringLiteral("TandrelDebug");

// Standard error goes to the end of the log file, which only we may read.
void openLogFile()
{
    const QString folder = platform::logsFolder(QStringLiteral("Tandrel"));
    // Without the folder, standard error stays where it was and the run goes on.
    if (!platform::ensureFolder(folder))
        return;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/Tandrel.log"));
    // The mask keeps group and others out of a log created here. It cannot change a file that
    // already exists, so the chmod below narrows that one; the old mask is then put back.
    const mode_t previous = ::umask(077);
    if (std::freopen(path.constData(), "a", stderr))
        ::chmod(path.constData(), 0600);
    ::umask(previous);
}

// Reads the flags only if a synchronizer exists; without one all three go out false.
void postEndNotification()
{
    const LWISynchronizer* synchronizer = LWISynchronizer::existingSynchronizer();
    platform::DistributedNotificationCenter::defaultCenter().postNotification(TandrelDidEndNotification,
        QString(),
        { { QStringLiteral("didPullContactChange"), synchronizer && synchronizer->didPullContactChange() },
            { QStringLiteral("didPullCalendarChange"),
                synchronizer && synchronizer->didPullCalendarChange() },
            { QStringLiteral("didPullNoteChange"), synchronizer && synchronizer->didPullNoteChange() } });
    // main returns soon after this and runs no event loop, so the posting is flushed here.
    platform::DistributedNotificationCenter::defaultCenter().flush();
}

} // namespace

// The order is settings domain, lock, log file, database, then the sync between the begin and end
// notifications. A run that stops at the lock or at the database posts neither of them.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tandrel"));
    platform::UserDefaults::setApplicationDomain(TandrelBundleIdentifier);
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    // Taken before the lock and the connection, so that the total logged at the end includes them.
    const QDateTime start = QDateTime::currentDateTimeUtc();

    // One copy per user: of copies started at once, one gets the lock.
    const std::unique_ptr<platform::FileLock> instance
        = platform::acquireSingleInstanceLock(QStringLiteral("Tandrel"));
    // The copy without the lock leaves with status 0 before it opens the log or connects. The
    // other holds the lock in this local until main returns.
    if (!instance)
        return 0;

    platform::UserDefaults& settings = platform::UserDefaults::standardUserDefaults();
    // Stores false once so that the key exists in the settings; a value already there is left
    // alone.
    if (!settings.objectForKey(TandrelDebug).isValid()) {
        settings.setBool(false, TandrelDebug);
        settings.synchronize();
    }
    // Opened only with the lock held, and before the connection is tried.
    openLogFile();
    setDebugLogging(settings.boolForKey(TandrelDebug));

    // Has to be set before connecting, since the connection is tried just below.
    library->setCreateDatabaseIfNonexistent(false);
    platform::Error error;
    if (!library->connectWithError(&error)) {
        logUnconditionally(
            QStringLiteral("Couldn't connect to the local database: %1").arg(error.localizedDescription()));
        return 2;
    }

    logIfDebugging(QString(56, QLatin1Char('-')));
    logIfDebugging(QStringLiteral("Starting Tandrel version %1")
                       .arg(platform::Bundle::mainBundle()
                                .objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString"))
                                .toString()));
    logIfDebugging(QStringLiteral("Beginning sync session started by %1.")
                       .arg(QCoreApplication::arguments().contains(QLatin1String("--sync"))
                               ? QStringLiteral("some other sync client")
                               : QStringLiteral("a Varimel application")));
    logIfDebugging(QStringLiteral("Tandrel is running as a 64-bit binary."));
    QKSpotlightMetadataUpdater::sharedUpdater().setMetadataUpdatingSuspended(true);

    // Posted only once the database is connected. The handlers below keep an exception from
    // skipping the end notification that belongs to it.
    platform::DistributedNotificationCenter::defaultCenter().postNotification(
        TandrelDidBeginNotification, QString(), {});
    // An exception ends the sync but not the run: it is logged, the end notification and the
    // disconnects still follow, and the status is 0.
    try {
        LWISynchronizer::sharedSynchronizer().doSync();
    } catch (const std::exception& exception) {
        logUnconditionally(QStringLiteral("Uncaught exception occurred when syncing: %1")
                               .arg(QString::fromUtf8(exception.what())));
    } catch (...) {
        logUnconditionally(QStringLiteral("Uncaught exception occurred when syncing: (unknown)"));
    }
    postEndNotification();

    // Covers every library the manager lists, not just the local one connected above.
    for (QKLibrary* each : QKLibraryManager::sharedManager().libraries())
        each->disconnect();
    // For 3725 seconds the text gets 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and 3725 % 60 = 5
    // seconds.
    const qint64 seconds = start.secsTo(QDateTime::currentDateTimeUtc());
    logIfDebugging(
        QStringLiteral("Exiting Tandrel. Total time elapsed (including setup and teardown): %1 hour(s), "
                       "%2 minute(s), %3 second(s)")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60)
            .arg(seconds % 60));
    return 0;
}
