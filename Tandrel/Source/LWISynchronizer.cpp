// The session driver: registration, the sorting of entity names, the engines
// and the session itself. The session steps are in LWISynchronizerPush.cpp
// and LWISynchronizerPull.cpp.
#include "Tandrel/Source/LWISynchronizer.h"

#include "Tandrel/Source/LWDebugLogging.h"
#include "Tandrel/Source/LWISynchronizerAB.h"
#include "Tandrel/Source/LWISynchronizerCAL.h"
#include "Tandrel/Source/LWISynchronizerNotes.h"
#include "Tandrel/Source/LWRemovalQueue.h"
#include "Tandrel/Source/LWSyncServicesExtensions.h"
#include "Tandrel/Source/LWTestStops.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncException.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncSession.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

// Drives one synchronisation run for the process. Construction registers the schemas and the
// client, sorts the enabled entities and builds the engines, which hand their changes back through
// the add functions. doSync() then lets the folder tool finish, loads changes into the queues,
// opens a session, pushes, pulls and waits for the pending removals. A sync exception is logged
// rather than returned, so the caller learns of a failed run from the log alone.
const QString TandrelBundleIdentifier = QStringLiteral("com.varimel.Tandrel");
const QString ISLastSyncTimestampKey = QStringLiteral("ISLastSyncTimestampKey");
const QString ISLocalDatabaseServerIDString = QStringLiteral("ISLocalDatabaseServerIDString");

namespace {

// Assigned when the constructor has returned, so existingSynchronizer() is still null during
// construction, and a call to sharedSynchronizer() from there would start a second construction.
LWISynchronizer* theSynchronizer = nullptr;

// The folders' own sync clients (address book, calendars) run one session to
// their end before ours, so that what other programs changed there reaches us now.
void runFolderSync()
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/FolderSync");
    // Without the tool the run goes on silently, with whatever the folders hold.
    if (!QFileInfo(tool).isExecutable())
        return;
    QProcess folderSync;
    // The tool's output and error text go straight to this process's own streams.
    folderSync.setProcessChannelMode(QProcess::ForwardedChannels);
    folderSync.start(tool, {});
    // Blocks for up to 3600 * 1000 ms, one hour. A tool that doesn't start or finish in time costs
    // a warning and the run continues; the QProcess destructor kills a tool that is still running.
    if (!folderSync.waitForStarted() || !folderSync.waitForFinished(3600 * 1000))
        logUnconditionally(QStringLiteral("Warning: The address-book folder couldn't be synced first."));
}

// For 3725 seconds: 3725 / 3600 gives 1 hour, 3725 / 60 % 60 gives 2 minutes and 3725 % 60 gives 5
// seconds.
QString hoursMinutesSeconds(const QDateTime& since)
{
    const qint64 seconds = since.secsTo(QDateTime::currentDateTimeUtc());
    return QStringLiteral("%1 hour(s), %2 minute(s), %3 second(s)")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60)
        .arg(seconds % 60);
}

} // namespace

LWISynchronizer& LWISynchronizer::sharedSynchronizer()
{
    if (!theSynchronizer)
        theSynchronizer = new LWISynchronizer(); // lives as long as the process
    return *theSynchronizer;
}

// For code that must not set off registration just by asking.
LWISynchronizer* LWISynchronizer::existingSynchronizer()
{
    return theSynchronizer;
}

LWISynchronizer::LWISynchronizer()
    : _syncManager(platform::SyncManager::sharedManager())
{
    const platform::Bundle& bundle = platform::Bundle::mainBundle();
    // A schema that fails to register is logged and doesn't stop the construction.
    for (const QString& schema : { QStringLiteral("Notes"), QStringLiteral("QUOMKeywords") }) {
        platform::Error error;
        if (!_syncManager->registerSchemaWithBundlePath(bundle.pathForResource(schema, "syncschema"), &error))
            logUnconditionally(QStringLiteral("Warning: The sync schema %1 couldn't be registered: %2")
                                   .arg(schema, error.localizedDescription()));
    }
    const QString description = bundle.pathForResource(QStringLiteral("TandrelClientDescription"), "plist");
    _syncClient = _syncManager->clientWithIdentifier(TandrelBundleIdentifier);
    // A client registered for the first time has its enabled entities switched off at once. A
    // known one is registered again with the current description, and its enabled entities are
    // left as they are.
    if (!_syncClient) {
        _syncClient = _syncManager->registerClientWithIdentifier(TandrelBundleIdentifier, description);
        if (_syncClient)
            _syncClient->setEnabled(false, _syncClient->enabledEntityNames());
    } else {
        _syncManager->registerClientWithIdentifier(TandrelBundleIdentifier, description);
    }

    // The lists are filled here, at construction, while doSync() asks the client again for the
    // names it opens the session with.
    if (_syncClient) {
        for (const QString& name : safeEnabledEntityNames(*_syncClient)) {
            if (name.contains(QLatin1String("contacts"), Qt::CaseInsensitive)) {
                _contactEntityNames.append(name);
                // Whatever contacts entity is neither a contact nor a group counts as
                // multi-valued: "com.apple.contacts.Phone Number" enters both lists,
                // "com.apple.contacts.Group" the first alone.
                if (name != QLatin1String("com.apple.contacts.Contact")
                    && name != QLatin1String("com.apple.contacts.Group"))
                    _multiValueEntityNames.append(name);
            } else if (name.contains(QLatin1String("calendars"), Qt::CaseInsensitive)) {
                _calendarEntityNames.append(name);
            } else if (name.contains(QLatin1String("varimel.notes"))) {
                _noteEntityNames.append(name);
            }
        }
    }

    // The contacts engine's constructor reads syncClient(), so the engines have to come after the
    // client is set. They are built even if it is null.
    _abSyncEngine = std::make_unique<LWISynchronizerAB>(*this);
    _calSyncEngine = std::make_unique<LWISynchronizerCAL>(this);
    // This engine gets two callbacks in place of the driver. The second returns a copy of the list
    // as it is at the time of the call.
    _noteSyncEngine = std::make_unique<LWISynchronizerNotes>(QKLibraryManager::sharedManager().localLibrary(),
        settings(),
        LWISynchronizerNotes::Driver { [this](const platform::SyncChange& change) { addNoteChange(change); },
            [this] { return _oldNotesWhenPullingTruth; } });

    if (_syncClient)
        _syncClient->setSyncAlertToolPath(QCoreApplication::applicationFilePath());

    platform::DistributedNotificationCenter& center
        = platform::DistributedNotificationCenter::defaultCenter();
    // The observers capture this and are not removed here, which holds because the synchronizer
    // lives as long as the process.
    center.addObserver(
        QKDBBackupLocalDatabaseWillRestoreNotification, [this](auto&&...) { databaseWillRestore(); });
    center.addObserver(
        QKDBBackupLocalDatabaseDidRestoreNotification, [this](auto&&...) { databaseDidRestore(); });
}

// Defined here, where the engine classes are complete; the header just declares them, and their
// unique_ptr members need the full types to be destroyed.
LWISynchronizer::~LWISynchronizer() = default;

platform::UserDefaults& LWISynchronizer::settings() const
{
    return platform::UserDefaults::standardUserDefaults();
}

void LWISynchronizer::refreshEverythingOnNextSync()
{
    // Kept in the settings and not in a member, so that the request can outlast this process.
    settings().setBool(true, QStringLiteral("DoSlowSync"));
}

namespace {

// Drops an equal change and keeps the order of first arrival. Two different changes to one record
// both stay. Each call scans the whole list.
void appendUnlessQueued(QList<platform::SyncChange>& list, const platform::SyncChange& change)
{
    if (!list.contains(change))
        list.append(change);
}

} // namespace

// The contacts engine calls this while it is still building a person's change, so the entries are
// queued before that change is returned.
void LWISynchronizer::addContactChange(const platform::SyncChange& change)
{
    appendUnlessQueued(_contactChangesForPush, change);
}

void LWISynchronizer::addCalendarChange(const platform::SyncChange& change)
{
    appendUnlessQueued(_calendarChangesForPush, change);
}

void LWISynchronizer::addNoteChange(const platform::SyncChange& change)
{
    appendUnlessQueued(_noteChangesForPush, change);
}

// Lets go of the database before its contents are replaced; databaseDidRestore() has to follow
// before the library is used again.
void LWISynchronizer::databaseWillRestore()
{
    QKLibraryManager::sharedManager().localLibrary()->disconnect();
}

void LWISynchronizer::databaseDidRestore()
{
    QKLibraryManager::sharedManager().localLibrary()->connectWithError(nullptr);
}

// Needs a client; doSync() returns early without one, before any session step.
void LWISynchronizer::storeLastSyncTimestamp()
{
    _syncClient->setObject(QDateTime::currentDateTimeUtc(), ISLastSyncTimestampKey);
}

void LWISynchronizer::doSync()
{
    try {
        // The second log line may be missing: with the manager enabled and just the client absent,
        // there may be no reason to give.
        if (!_syncManager->isEnabled() || !_syncClient) {
            logUnconditionally(QStringLiteral("Sync Services is not available at this time; exiting."));
            const platform::Error reason = _syncManager->syncDisabledReason();
            if (!reason.isNull())
                logUnconditionally(QStringLiteral("Sync Services is not available at this time because: %1")
                                       .arg(reason.localizedDescription()));
            return;
        }
        const QStringList entityNames = safeEnabledEntityNames(*_syncClient);
        if (entityNames.isEmpty()) {
            logUnconditionally(QStringLiteral("We have no entities to sync! Exiting."));
            return;
        }
        // The folders' clients: the address book's, and the calendar folders'.
        if (entityNames.contains(QLatin1String("com.apple.contacts.Contact"))
            || entityNames.contains(QLatin1String("com.apple.calendars.Event")))
            runFolderSync();

        // Taken after the folder sync, so that its time, up to an hour, doesn't count towards the
        // ten minutes tested below.
        const QDateTime driverStart = QDateTime::currentDateTimeUtc();
        // Has to exist before the loading starts, as removeChangesQueue() returns null until this
        // line has run.
        _removeChangesDuringAddQueue = std::make_unique<LWRemovalQueue>();
        loadChangesToPush();

        // A lambda because it may run twice. It reads _syncClient at the time of the call, so the
        // second try uses the new client and gets a fresh limit of 3600 seconds.
        const auto begin = [&] {
            logIfDebugging(QStringLiteral("Starting Sync Services session with entity names: (%1)")
                               .arg(entityNames.join(QStringLiteral(", "))));
            return _syncManager->beginSessionWithClient(
                _syncClient, entityNames, QDateTime::currentDateTimeUtc().addSecs(3600));
        };
        std::shared_ptr<platform::SyncSession> session;
        try {
            // Loading that took 599 seconds goes straight on; from 600 the run loop first turns
            // for ten seconds.
            if (driverStart.secsTo(QDateTime::currentDateTimeUtc()) >= 600) {
                logIfDebugging(
                    QStringLiteral("It's been ten minutes or longer since we started, so let's see if "
                                   "the sync server is still up..."));
                platform::runUntil(10.0);
            }
            session = begin();
        } catch (const platform::SyncException& exception) {
            // Just an inaccessible connection is worth a second try, with a client fetched anew.
            // Other exceptions, a missing client and a failure of the second begin() end in the
            // outer handler.
            if (exception.name() != platform::NSObjectInaccessibleException)
                throw;
            logIfDebugging(
                QStringLiteral("The Sync Services connection must have been broken; let's try that again."));
            _syncClient = _syncManager->clientWithIdentifier(TandrelBundleIdentifier);
            if (!_syncClient)
                throw;
            session = begin();
        }

        // A null session isn't an exception, so the refresh and the wait for removals below still
        // take place.
        if (!session) {
            logUnconditionally(QStringLiteral("Failed to launch sync session for some reason."));
        } else {
            // Counts the push and the pull, but not the loading before them.
            const QDateTime sessionStart = QDateTime::currentDateTimeUtc();
            logIfDebugging(QStringLiteral("Session started; preparing to push changes."));
            pushChangesToSession(*session);
            lwStopForTest(LWTestStopAfterPush);
            askSessionToBeginPulling(*session);
            logIfDebugging(
                QStringLiteral("Time elapsed during sync: %1").arg(hoursMinutesSeconds(sessionStart)));
        }

        QKLibraryManager::sharedManager().localLibrary()->refreshLocal();
        // The queue may be destroyed only once its operations are done, hence the wait before the
        // reset.
        _removeChangesDuringAddQueue->waitUntilAllOperationsAreFinished();
        _removeChangesDuringAddQueue.reset();
    } catch (const platform::SyncException& exception) {
        logUnconditionally(QStringLiteral("Sync session failed because an exception was raised: %1 (%2)")
                               .arg(exception.reason(), exception.name()));
    }
}
