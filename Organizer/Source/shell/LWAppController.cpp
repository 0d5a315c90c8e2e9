// The application controller: start-up, the organizer windows, quitting.
#include "Organizer/Source/shell/LWAppController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarDesktopWindowPreferencePane.h"
#include "Organizer/Source/calendar-exchange/LWCalendarPaneServices.h"
#include "Organizer/Source/calendar-exchange/LWCalendarPreferencePane.h"
#include "Organizer/Source/calendar-exchange/LWCalendarPublishSubscribeUpdater.h"
#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWGraphicalContactVersionResolver.h"
#include "Organizer/Source/notes/LWSaveableWindowController.h"
#include "Organizer/Source/shell/LWOrganizerCardNavigation.h"
#include "Organizer/Source/shell/LWOrganizerViewController.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/LWPreferencesWindow.h"
#include "Organizer/Source/telephony/LWSerialManager.h"
#include "frameworks/QKAppKit/QKPreferencesWindowController.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKDAVLibrary.h"
#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKErrors.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKSpotlightMetadataUpdater.h"
#include "frameworks/QKDataModel/QKSubscriptionsLibrary.h"
#include "frameworks/QKDataModelGUI/QKCDLibraryGUIWatchdog.h"
#include "frameworks/QKDataModelGUI/QKDBBackupGUIFacilitator.h"
#include "frameworks/QKDataModelGUI/QKDBBackupGUIScheduler.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "frameworks/QKDataModelGUI/QKSynchronizeConnectedServers.h"
#include "frameworks/QKQTKit/QKRecorderWinController.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/WindowFrameAutosave.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Processes.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/workspace/DesktopEntryInstaller.h"
#include "platform/workspace/LoginItems.h"
#include "platform/workspace/MimeApps.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <exception>

#include <unistd.h>

// Runs the application from start to quit: it opens the local database, restores the organizer
// windows, launches Chimewell and follows backup and restore notifications. startUp() works in a
// fixed order, and _finishedLaunching, set at its end, holds back addresses and window requests
// until then. _winControllerArray ties the window methods together, since a controller's index is
// the slot under which its frame and tabs are saved and loaded. Closing the last window starts a
// quit, which edited windows can delay or cancel and which applicationWillTerminate() completes.
const QString LWUpdateAskedForPermission = QStringLiteral("LWUpdateAskedForPermission");
const QString LWUpdateFrequency = QStringLiteral("LWUpdateFrequency");
const QString LWLastCheckedForUpdates = QStringLiteral("LWLastCheckedForUpdates");
const QString LWZoomSetting = QStringLiteral("LWZoomSetting");
const QString LWChimewellVersion = QStringLiteral("LWChimewellVersion");
const QString LWRunAlertsWhenOfflineReasonChanges = QStringLiteral("LWRunAlertsWhenOfflineReasonChanges");

namespace {

// Null until a controller is constructed. The newest controller takes this over, and a destructor
// clears it only if it still points at the object being destroyed.
LWAppController* runningController = nullptr;

const QString chimewellName = QStringLiteral("Chimewell");
// Chimewell installs its own autostart entry under this id; ours is the same one.
const QString chimewellLoginItemId = QStringLiteral("chimewell.desktop");
const QString daymoraDesktopEntry = QStringLiteral("daymora.desktop");

// Returns a reference to a static built on first use, so the setter and the path lookup share one
// string. While it is empty, the installed location applies.
QString& chimewellPathOverride()
{
    static QString path;
    return path;
}

QString appText(const QString& key, const QString& table = {})
{
    return platform::localizedString(key, table);
}

QString applicationName()
{
    return QStringLiteral("Daymora");
}

platform::UserDefaults& standardDefaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// The position of a title decides the result: the first button gives AlertFirstButtonReturn, the
// second AlertSecondButtonReturn. Reordering a caller's list therefore changes what its
// comparisons mean.
qint64 runAlert(const QString& title, const QString& message, const QStringList& buttons)
{
    platform::Alert alert;
    alert.setMessageText(title);
    alert.setInformativeText(message);
    for (const QString& button : buttons)
        alert.addButtonWithTitle(button);
    return alert.runModal();
}

// The quit Chimewell gets a few seconds to save and go before the staged one starts.
void waitUntilNoProcessNamed(const QString& name)
{
    QElapsedTimer waited;
    waited.start();
    // Blocks this thread in steps of 50 ms and gives up after 5000 ms, so a process that refuses
    // to quit cannot hold up the launch for good. Only processes of the current user are looked
    // for.
    while (!platform::processIdentifiersWithName(name, getuid()).isEmpty() && waited.elapsed() < 5000)
        QThread::msleep(50);
}

} // namespace

// An override wins; otherwise the path is built from the folder of the running program. A program
// in /usr/bin gives /usr/libexec/Daymora/Chimewell once cleanPath() has resolved the "..".
QString LWChimewellExecutablePath()
{
    if (!chimewellPathOverride().isEmpty())
        return chimewellPathOverride();
    return QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/../libexec/Daymora/Chimewell"));
}

void LWSetChimewellExecutablePath(const QString& path)
{
    chimewellPathOverride() = path;
}

// Returns true both when Chimewell already runs and when it was just started. The error is filled
// only on a false result, and callers may pass null. The version is compared before the check for
// a running process, so that a process of another version has been told to quit by then.
bool launchChimewellIfNeeded(platform::Error* error)
{
    const QString executable = LWChimewellExecutablePath();
    // Tested before anything else, so a missing program leaves the stored version and the running
    // processes untouched.
    if (!QFileInfo(executable).isExecutable()) {
        if (error)
            *error = platform::Error::withDescription(
                QStringLiteral("NSOSStatusErrorDomain"), -43, QStringLiteral("Chimewell is not installed."));
        return false;
    }
    // Its processes carry the name of its executable.
    const QString processName = QFileInfo(executable).fileName();
    const platform::Bundle bundle(chimewellName, QFileInfo(executable).absolutePath());
    const QString staged
        = bundle.objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
    const QVariant stored = standardDefaults().objectForKey(LWChimewellVersion);
    // With no version on record there is nothing to compare, so the staged one is noted and a
    // process that already runs is left alone.
    if (!stored.isValid()) {
        standardDefaults().setObject(staged, LWChimewellVersion);
    } else if (stored.toString() != staged) {
        // The running one is older (or newer) than the one we ship: it makes way.
        for (const qint64 pid : platform::processIdentifiersWithName(processName, getuid()))
            platform::quitAppWithProcessID(pid);
        // Quitting is not instant. Without the wait, the check below would take the departing
        // process for a running service and start nothing.
        waitUntilNoProcessNamed(processName);
        standardDefaults().setObject(staged, LWChimewellVersion);
    }
    if (!platform::processIdentifiersWithName(processName, getuid()).isEmpty())
        return true;
    // Started detached, so the service goes on running after this application has quit.
    if (!QProcess::startDetached(executable, {})) {
        if (error)
            *error = platform::Error::withDescription(QStringLiteral("NSOSStatusErrorDomain"), -10810,
                QStringLiteral("Chimewell could not be started."));
        return false;
    }
    return true;
}

void LWAppController::initialize()
{
    LWPreferences::sharedPreferences();
    // These are the values runUpdatePolicy() reads when nothing is stored: with 7 days and a last
    // check at 0.0, the first start is overdue and checks at once.
    standardDefaults().registerDefaults({
        { LWUpdateAskedForPermission, 0 },
        { LWUpdateFrequency, 7 },
        { LWLastCheckedForUpdates, 0.0 },
        { LWZoomSetting, 6.0 },
    });
}

LWAppController* LWAppController::sharedController()
{
    return runningController;
}

LWAppController::LWAppController()
    : _updater(RBSoftwareUpdater::makeShippedUpdater())
    , _resolver(std::make_unique<LWGraphicalContactVersionResolver>())
{
    runningController = this;
    platform::DistributedNotificationCenter& center
        = platform::DistributedNotificationCenter::defaultCenter();
    // The callbacks capture this controller, so each token is kept for the destructor to
    // unregister.
    _backupTokens << center.addObserver(QKDBBackupLocalDatabaseWillBackupNotification,
        [this](const QString&, const QString&, const QVariantMap& info) { databaseWillBackup(info); });
    _backupTokens << center.addObserver(QKDBBackupLocalDatabaseDidBackupNotification,
        [this](const QString&, const QString&, const QVariantMap&) { databaseDidBackup(); });
    _backupTokens << center.addObserver(QKDBBackupDidFailWithErrorNotification,
        [this](const QString&, const QString&, const QVariantMap& info) { databaseBackupDidFail(info); });
    // The restore observers have a token list of their own, so they can be switched off and on
    // without touching the backup observers.
    observeRestoreNotifications(true);
    // The calendar panes, built below this controller, reach it through these.
    LWCalendarPaneServices::setWindowRegistrar(
        [this](QWidget* window) { registerOtherWindowController(window); });
    LWCalendarPaneServices::setChimewellLauncher([] { return launchChimewellIfNeeded(); });
    LWPreferencesWindow::setPaneFactory(QStringLiteral("LWCalendarPreferencePane"),
        [] { return std::make_unique<LWCalendarPreferencePane>(); });
    LWPreferencesWindow::setPaneFactory(QStringLiteral("LWCalendarDesktopWindowPreferencePane"),
        [] { return std::make_unique<LWCalendarDesktopWindowPreferencePane>(); });
    // The card's related names and organizations open people in the organizer's windows.
    LWOrganizerCardNavigation::install();
}

LWAppController::~LWAppController()
{
    platform::DistributedNotificationCenter& center
        = platform::DistributedNotificationCenter::defaultCenter();
    for (const int token : std::as_const(_backupTokens))
        center.removeObserver(token);
    observeRestoreNotifications(false);
    // Holds only windows that are still open. Closed ones were taken out by windowWillClose() and
    // left to deleteLater(), so no controller is deleted twice.
    for (LWOrganizerWinController* controller : std::as_const(_winControllerArray))
        delete controller;
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    delete _recorderController.data();
    delete _peoplePickerSheet.data();
    // The hooks below are process-wide, and the registrar captures this controller. They are
    // cleared only by the controller that is still the current one, so destroying an older one
    // leaves a newer one's hooks in place.
    if (runningController == this) {
        runningController = nullptr;
        LWCalendarPaneServices::setWindowRegistrar(nullptr);
        LWCalendarPaneServices::setChimewellLauncher(nullptr);
        LWPreferencesWindow::setPaneFactory(QStringLiteral("LWCalendarPreferencePane"), {});
        LWPreferencesWindow::setPaneFactory(QStringLiteral("LWCalendarDesktopWindowPreferencePane"), {});
    }
}

void LWAppController::setUpdater(std::unique_ptr<RBSoftwareUpdater> updater)
{
    _updater = std::move(updater);
}

// Drops the tokens it holds before adding new ones, so a repeated call with true does not make a
// notification arrive twice.
void LWAppController::observeRestoreNotifications(bool observe)
{
    platform::DistributedNotificationCenter& center
        = platform::DistributedNotificationCenter::defaultCenter();
    for (const int token : std::as_const(_restoreTokens))
        center.removeObserver(token);
    _restoreTokens.clear();
    if (!observe)
        return;
    _restoreTokens << center.addObserver(QKDBBackupLocalDatabaseWillRestoreNotification,
        [this](const QString&, const QString&, const QVariantMap&) { externalDatabaseWillRestore(); });
    _restoreTokens << center.addObserver(QKDBBackupLocalDatabaseDidRestoreNotification,
        [this](const QString&, const QString&, const QVariantMap&) { externalDatabaseDidRestore(); });
}

// Start-up

void LWAppController::applicationDidFinishLaunching()
{
    startUp();
}

// Can run more than once: after a broken backup lock it calls itself and begins again at step 1.
// Steps that must happen once, such as opening windows, therefore have to stay behind the
// connection in step 3.
void LWAppController::startUp()
{
    // 1.
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    LWSerialManager& serialManager = LWSerialManager::defaultManager();
    const qint64 windowCount = preferences.numberOfContactWindowsVisibleAtStartup();
    const bool chimewellStaged = QFileInfo(LWChimewellExecutablePath()).isExecutable();
    QKLibraryManager& manager = QKLibraryManager::sharedManager();
    // Has to be read before connecting, because afterwards a new database exists too and a first
    // start could no longer be recognized.
    const bool databaseExisted = manager.localLibrary()->exists();
    // 2.
    if (!databaseExisted) {
        _startUpProgress = std::make_unique<QKProgressWindow>();
        _startUpProgress->setMaxValue(1.0);
        _startUpProgress->setIndeterminate(true);
        _startUpProgress->setMessage(appText(QStringLiteral("Creating database\u2026")));
        _startUpProgress->beginSheet(nullptr);
        // Metadata left from an earlier database would describe records that the new one does not
        // hold.
        QKSpotlightMetadataUpdater::sharedUpdater().deleteMetadataForLocalLibraries();
    }
    // 3. Never go on without the database.
    const ConnectOutcome outcome = connectLocalDatabase();
    if (outcome == ConnectOutcome::Terminate) {
        // The quit request can return, so the return statement is what keeps the later steps from
        // running without a database. As _finishedLaunching is still false, quitWasCancelled()
        // opens no window either.
        terminateApplication();
        return;
    }
    if (outcome == ConnectOutcome::StartAgain) {
        // The second pass builds its own progress window if it still finds no database.
        _startUpProgress.reset();
        startUp();
        return;
    }
    // 4.
    bool hasSubscriptions = false;
    for (QKLibrary* library : manager.libraries())
        hasSubscriptions = hasSubscriptions || qobject_cast<QKSubscriptionsLibrary*>(library);
    // Added only when the manager has none, so a library that is already registered does not get a
    // twin. Its file lies beside the local database.
    if (!hasSubscriptions)
        manager.addLibrary(
            std::make_unique<QKSubscriptionsLibrary>(QFileInfo(QKLibraryManager::localLibraryPath())
                                                         .dir()
                                                         .filePath(QStringLiteral("Subscriptions.qkdb"))));
    // 5.
    QKSynchronizeConnectedServers(true, true, true);
    // 6. A new database starts with no records of its own.
    if (!databaseExisted && _startUpProgress)
        _startUpProgress->setMessage(appText(QStringLiteral("Importing defaults\u2026")));
    // 7.
    if (chimewellStaged)
        launchChimewellAtStartUp();
    // 8.
    if (preferences.shouldActivateBluetoothOnStartup())
        serialManager.connectToDevice(0);
    if (preferences.shouldActivateModemOnStartup())
        serialManager.connectToDevice(1);
    // 9.
    LWCalendarPublishSubscribeUpdater::sharedUpdater();
    // 10.
    const qint64 windows = windowCount > 1 ? windowCount : 1;
    // Opens at least one window: a stored count of 0 or 1 gives one, 3 gives three. Zero is normal
    // here, since closing the last window quits with an empty array. Each new window takes the
    // next slot and loads the tabs saved there.
    for (qint64 i = 0; i < windows; ++i)
        newOrganizerWindow();
    // 11.
    if (_startUpProgress) {
        // The progress window stays up until the organizer windows exist.
        _startUpProgress->endSheet();
        _startUpProgress.reset();
    }
    // 12.
    runUpdatePolicy();
    // 13.
    QKDBBackupGUIScheduler::sharedScheduler();
    QKCDLibraryGUIWatchdog::startWatchdog();
    // 14.
    registerAddressHandlers();
    keepAddressBookInStep();
    // 15.
    for (QKLibrary* library : manager.libraries())
        observeLibrary(library);
    // 16.
    QKSpotlightMetadataUpdater& metadata = QKSpotlightMetadataUpdater::sharedUpdater();
    for (QKLibrary* library : manager.libraries()) {
        if (qobject_cast<QKDAVLibrary*>(library))
            continue;
        // The mask holds one bit for each model, and the three tests are independent: a library
        // with contacts and notes starts two updates.
        if (library->modelSupportMask() & QKContactsModelMask)
            metadata.beginBackgroundMetadataUpdateForLibraryPeople(library, {});
        if (library->modelSupportMask() & QKCalendarsModelMask)
            metadata.beginBackgroundMetadataUpdateForLibraryActivities(library, {});
        if (library->modelSupportMask() & QKNotesModelMask)
            metadata.beginBackgroundMetadataUpdateForLibraryNotes(library, {});
    }
    // 17.
    _finishedLaunching = true;
    // The flag above is already set, so an address that arrives while these are handled goes
    // straight to handleAddress(). The exchange empties the member first, so the loop walks a list
    // that nothing else can change.
    const QStringList pending = std::exchange(_pendingAddresses, {});
    for (const QString& address : pending)
        handleAddress(address);
}

// Loops until the connection succeeds or the user gives up; restoring a backup is the only branch
// that goes round again. Breaking a lock returns StartAgain instead, so that startUp() repeats its
// earlier steps too.
LWAppController::ConnectOutcome LWAppController::connectLocalDatabase()
{
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    for (;;) {
        platform::Error error;
        // Remains false when connectWithError() throws, so an exception ends up in the same alerts
        // as an ordinary failure.
        bool connected = false;
        try {
            connected = local->connectWithError(&error);
        } catch (const std::exception& exception) {
            // A failure however it is reported: the same alert, never going on unconnected.
            error = platform::Error::withDescription(
                QKCocoaErrorDomain, qkPersistentStoreOpenError, QString::fromUtf8(exception.what()));
        }
        if (connected)
            return ConnectOutcome::Connected;
        const QString name = applicationName();
        if (error.domain() == QKCocoaErrorDomain
            && error.code() == qkPersistentStoreIncompatibleVersionError) {
            const qint64 answer = runAlert(
                appText(QStringLiteral("You need to upgrade to a newer version of %@."))
                    .replace(QStringLiteral("%@"), name),
                appText(QStringLiteral(
                            "The data model used by the current version of %@ and the data model used by "
                            "your personal database do not match. It's possible that this simply means that "
                            "you need to upgrade to the last version. Would you like to check for updates?"))
                    .replace(QStringLiteral("%@"), name),
                { appText(QStringLiteral("Check for Updates\u2026")), appText(QStringLiteral("Quit")) });
            if (answer == platform::AlertFirstButtonReturn) {
                checkForAppUpdates(true);
                // The quit has to wait for the update check, and the check needs the event loop to
                // finish. Each turn handles events for at most 1000 ms and then looks at the flag
                // again.
                while (!_finishedCheckingForUpdateInfo)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
            }
            // Both buttons end here, because this version cannot open the database whatever the
            // update check finds.
            return ConnectOutcome::Terminate;
        }
        if (error.domain() == QKCDLibraryErrorDomain && error.code() == QKCDLibraryBackupLockedError) {
            const qint64 answer = runAlert(appText(QStringLiteral("Couldn\u2019t connect to database")),
                appText(
                    QStringLiteral("%@ failed to connect to the database, because an unknown application is "
                                   "performing a backup. This can happen if a Varimel application was "
                                   "force-quit while performing a backup, or if an application crashed "
                                   "during a backup. If no other Varimel applications are running at this "
                                   "time, then choose \u201COverride\u201D below to fix this & continue."))
                    .replace(QStringLiteral("%@"), name),
                { appText(QStringLiteral("Override")), appText(QStringLiteral("Quit")) });
            // Only an explicit Override breaks the lock, because another program may really be in
            // the middle of a backup.
            if (answer != platform::AlertFirstButtonReturn)
                return ConnectOutcome::Terminate;
            QKDBBackup::backupLock().breakLock();
            return ConnectOutcome::StartAgain;
        }
        // The text has two "%@" with different values, filled in order: first the name, then the
        // error. QString::replace(), used for the alerts above, would put the same value into
        // both.
        const QString message = platform::fillPlaceholders(
            appText(QStringLiteral(
                "%@ failed to connect to the database, because the following error occurred: %@")),
            { name, error.localizedDescription() });
        const qint64 answer = runAlert(appText(QStringLiteral("Couldn\u2019t connect to database")), message,
            { appText(QStringLiteral("Quit")), appText(QStringLiteral("Restore Backup Database\u2026")) });
        // Quit is the first button in this alert, while in the two above it is the second, so the
        // comparison is the other way round.
        if (answer == platform::AlertFirstButtonReturn)
            return ConnectOutcome::Terminate;
        const QString path = QKDBBackupGUIFacilitator::sharedInstance().askUserForPathOfBackupToRestore();
        // No backup chosen means there is nothing to retry with, so the application quits instead
        // of asking again.
        if (path.isEmpty())
            return ConnectOutcome::Terminate;
        // The restore replaces the damaged database; then the connection is tried again.
        QKDBBackupGUIFacilitator::sharedInstance().restoreBackupAtPath(path);
    }
}

void LWAppController::launchChimewellAtStartUp()
{
    // The alarm service's older name: it makes way for Chimewell, and its login item goes.
    const QList<qint64> older = platform::processIdentifiersWithName(QStringLiteral("Bellwick"), getuid());
    platform::Error error;
    // A failure is only logged: start-up goes on without the alarm service, and the login item is
    // still looked after below.
    if (!launchChimewellIfNeeded(&error))
        platform::logWarning(QStringLiteral("Warning: Calendars service not launched due to error: %1")
                                 .arg(error.localizedDescription()));
    // One login item only, under the id of Chimewell's own autostart entry.
    if (!platform::LoginItems::isPresent(chimewellLoginItemId)) {
        platform::Error loginError;
        if (!platform::LoginItems::add(
                chimewellLoginItemId, LWChimewellExecutablePath(), chimewellName, false, &loginError))
            platform::logWarning(QStringLiteral("Warning: %1").arg(loginError.localizedDescription()));
    }
    // The older processes were listed before the launch and are told to quit only after the
    // attempt, whether or not it succeeded.
    for (const qint64 pid : older)
        platform::quitAppWithProcessID(pid);
    platform::LoginItems::remove(QStringLiteral("bellwick.desktop"));
}

void LWAppController::runUpdatePolicy()
{
    // Updates come through the system's packages: there is no first-run question.
    const qint64 frequency = standardDefaults().integerForKey(LWUpdateFrequency);
    const double now = platform::referenceSecondsFromDate(QDateTime::currentDateTimeUtc());
    // The frequency is in days, and zero or less turns the automatic check off. With 7 the limit
    // is 7 * 86400 = 604800 seconds; a check made exactly that long ago is not yet due.
    if (frequency > 0
        && now - standardDefaults().doubleForKey(LWLastCheckedForUpdates) > double(frequency) * 86400.0) {
        checkForAppUpdates(false);
        // Records when the check was started, whatever its result, so a failed check is not
        // repeated until the interval has passed again.
        standardDefaults().setDouble(now, LWLastCheckedForUpdates);
    }
}

void LWAppController::registerAddressHandlers()
{
    // The desktop knows our entry only once it is in one of its folders.
    platform::installDesktopEntryIfMissing(QDir::cleanPath(QCoreApplication::applicationDirPath()
        + QStringLiteral("/../share/applications/") + daymoraDesktopEntry));
    for (const QString& scheme : { QStringLiteral("webcal"), QStringLiteral("daymora") }) {
        // A fresh error for each scheme: when one registration fails it is logged, and the other
        // is still tried.
        platform::Error error;
        if (!platform::MimeApps::setDefaultApplication(
                QStringLiteral("x-scheme-handler/") + scheme, daymoraDesktopEntry, &error))
            platform::logWarning(QStringLiteral("Warning: %1").arg(error.localizedDescription()));
    }
}

void LWAppController::observeLibrary(QKLibrary* library)
{
    // Queued, so the handler runs from the event loop and not inside the library's own state
    // change. With this controller as context, Qt drops the connection when the controller is
    // destroyed. The last argument tells a change of going online (true) from a new offline reason
    // (false).
    connect(
        library, &QKLibrary::isGoingOnlineChanged, this,
        [this, library] { libraryOnlineStateChanged(library, true); }, Qt::QueuedConnection);
    connect(
        library, &QKLibrary::offlineReasonChanged, this,
        [this, library] { libraryOnlineStateChanged(library, false); }, Qt::QueuedConnection);
}

void LWAppController::openUntitledFile()
{
    // Until launching is finished startUp() opens the windows itself, so a request during that
    // time would add one too many.
    if (_finishedLaunching)
        newOrganizerWindow();
}

// Addresses that arrive during start-up wait in _pendingAddresses, in order, and the last step of
// startUp() handles them once the database and the windows are there.
void LWAppController::openAddresses(const QStringList& addresses)
{
    for (const QString& address : addresses) {
        if (_finishedLaunching)
            handleAddress(address);
        else
            _pendingAddresses.append(address);
    }
}

void LWAppController::handleAddress(const QString& address)
{
    _handledAddresses.append(address);
    handleGURLPart2(address);
}

void LWAppController::showFrontmostWindow()
{
    if (!_finishedLaunching)
        return;
    // Prefers the window that last became key, then the newest one in the array, and creates one
    // only when none is open.
    LWOrganizerWinController* front = _frontmostOWC.data();
    if (!front && !_winControllerArray.isEmpty())
        front = _winControllerArray.last();
    if (!front)
        front = newOrganizerWindow();
    front->window()->show();
    front->window()->raise();
    front->window()->activateWindow();
}

// Quitting

void LWAppController::terminateApplication()
{
    // A quit the user cancels, or one that waits for the sheets, leaves us running.
    platform::Application& application = platform::Application::sharedApplication();
    _terminating = application.terminate();
    // False from terminate() has two meanings. While a reply is awaited, the sheets are still open
    // and the callback in reviewUnsavedWindows() deals with a cancel later; otherwise the quit is
    // already off and is dealt with here.
    if (!_terminating && !application.isAwaitingTerminateReply())
        quitWasCancelled();
}

// With the array empty, the new controller lands in slot 0, where the last window to close saved
// its frame and tabs. The checks keep this from opening a window during start-up, a restore or a
// quit under way.
void LWAppController::quitWasCancelled()
{
    // The quit that closing the last organizer window began leaves the user
    // with a way back: an organizer window, restored from the one that closed.
    if (_winControllerArray.isEmpty() && _finishedLaunching && !_restoreInProgress && !_terminating)
        newOrganizerWindow();
}

platform::TerminateReply LWAppController::applicationShouldTerminateReply()
{
    qsizetype edited = 0;
    for (LWSaveableWindowController* window : LWSaveableWindowController::editedWindows()) {
        // Edited windows that are hidden do not count towards the question.
        if (window->isVisible())
            ++edited;
    }
    // A single edited window gets its own save sheet straight away, without the summary alert,
    // whose text speaks of several windows.
    if (edited == 1)
        return reviewUnsavedWindows();
    if (edited > 1) {
        const qint64 answer = runAlert(
            appText(QStringLiteral("You have %d windows with unsaved changes. Do you want to review these "
                                   "changes before quitting?"))
                .replace(QStringLiteral("%d"), QString::number(edited)),
            appText(QStringLiteral("If you don\u2019t review your changes, all your changes will be lost.")),
            { appText(QStringLiteral("Review Changes\u2026")), appText(QStringLiteral("Discard Changes")),
                appText(QStringLiteral("Cancel")) });
        if (answer == platform::AlertFirstButtonReturn)
            return reviewUnsavedWindows();
        // Only Discard Changes goes on to quit at once; Cancel and any other result stop it.
        if (answer != platform::AlertSecondButtonReturn)
            return platform::TerminateReply::Cancel;
    }
    return platform::TerminateReply::Now;
}

platform::TerminateReply LWAppController::reviewUnsavedWindows()
{
    // The callback may run long after this method has returned Later, once the last sheet is
    // answered. It has to pass on both outcomes, or the application would go on waiting for its
    // reply.
    LWSaveableWindowController::reviewChangesAndQuit([this](bool terminate) {
        platform::Application::sharedApplication().replyToApplicationShouldTerminate(terminate);
        // Put off to the next turn of the event loop, so that the reply and the review have
        // unwound before a new window may be opened.
        if (!terminate)
            QTimer::singleShot(0, this, [this] { quitWasCancelled(); });
    });
    return platform::TerminateReply::Later;
}

void LWAppController::applicationWillTerminate()
{
    // Set before windows are closed: windowWillClose() would otherwise see the array run empty and
    // schedule another quit.
    _terminating = true;
    if (const qsizetype unsaved = LWSaveableWindowController::editedWindows().size())
        platform::logWarning(
            QStringLiteral("Warning: the unsaved changes of %1 window(s) are dropped at quit.").arg(unsaved));
    // Taken before the closing below, because each closed window leaves the array.
    const qsizetype count = _winControllerArray.size();
    // A start-up that was broken off has no windows yet, and storing 0 then would wipe out the
    // count from the last full session.
    if (_finishedLaunching)
        LWPreferences::sharedPreferences().setNumberOfContactWindowsVisibleAtStartup(count);
    // From the last slot to the first, so that each saves under the slot it had.
    for (qsizetype slot = count - 1; slot >= 0; --slot) {
        // With three windows, closing slot 2 leaves slots 0 and 1 where they were, whereas closing
        // slot 0 first would move the second window into it. The bound is tested again because
        // closing shortens the array.
        if (slot < _winControllerArray.size())
            _winControllerArray.at(slot)->window()->close();
    }
    LWSerialManager::defaultManager().disconnectFromAllDevices();
    // Libraries are disconnected only after the windows have closed and saved the state of their
    // views.
    for (QKLibrary* library : QKLibraryManager::sharedManager().libraries())
        library->disconnect();
    // Comes last, so that the window states stored during the closing above are written out too.
    standardDefaults().synchronize();
}

// Organizer windows

LWOrganizerWinController* LWAppController::newOrganizerWindow()
{
    LWOrganizerWinController* controller = createNewOrganizerWindow();
    controller->window()->show();
    return controller;
}

LWOrganizerWinController* LWAppController::createNewOrganizerWindow()
{
    auto* controller = new LWOrganizerWinController;
    // Must precede the loading of state, which finds the slot by looking the controller up in this
    // array.
    _winControllerArray.append(controller);
    const qsizetype slot = _winControllerArray.size() - 1;
    QWidget* window = controller->window();
    if (_winControllerArray.size() == 1) {
        platform::placeWindow(window, nullptr);
    } else if (_frontmostOWC) {
        // A further window opens 20 points right of and below the frontmost one and keeps its own
        // size. If no window has become key yet, it stays where it is.
        const QRect front = platform::windowFrame(_frontmostOWC->window());
        platform::setWindowFrame(
            window, QRect(front.topLeft() + QPoint(20, 20), platform::windowFrame(window).size()));
    }
    try {
        const QString frameName = QStringLiteral("OrganizerWindow-%1").arg(quint64(slot));
        platform::setFrameAutosaveName(window, {});
        // The name is set only to bring back a saved frame and is cleared again right after. Slots
        // shift as windows close, so a lasting name could end up belonging to another window;
        // windowWillClose() saves the frame under the slot held at that moment. With nothing
        // stored, the position given above remains.
        if (!standardDefaults().stringForKey(platform::frameAutosaveKey(frameName)).isEmpty())
            platform::setFrameAutosaveName(window, frameName);
        platform::setFrameAutosaveName(window, {});
        loadStateOfOrganizerWinController(controller);
        // A slot without saved tabs would leave the window empty, so it gets one new tab.
        if (controller->tabCount() == 0)
            controller->newTabAction();
    } catch (const std::exception& exception) {
        // A failed load does not cost the user the window: after the alert it is connected and
        // returned like any other.
        platform::logError(QStringLiteral(
            "Exception while trying to load contact window state: %1\nWhere it all went wrong:\n%2")
                               .arg(QString::fromUtf8(exception.what()), QString()));
        runAlert(appText(QStringLiteral("Exception Raised!")),
            appText(QStringLiteral("Something went wrong while the window was reopened. Please describe what "
                                   "you did in a support request.")),
            { appText(QStringLiteral("OK")) });
    }
    // Without this connection a closed window would stay in the array, its state would not be
    // saved, and closing the last one would not quit.
    connect(controller, &LWOrganizerWinController::windowWillClose, this, &LWAppController::windowWillClose);
    connect(controller, &LWOrganizerWinController::windowDidBecomeKey, this,
        [this](LWOrganizerWinController* key) { _frontmostOWC = key; });
    return controller;
}

// The order matters: the slot is looked up and frame and tabs are saved while the controller is
// still in the array, since removing it moves the later windows down by one.
void LWAppController::windowWillClose(LWOrganizerWinController* controller)
{
    const qsizetype slot = _winControllerArray.indexOf(controller);
    if (slot >= 0) {
        platform::saveFrameUsingName(
            controller->window(), QStringLiteral("OrganizerWindow-%1").arg(quint64(slot)));
        try {
            saveStateOfOrganizerWinController(controller);
        } catch (const std::exception& exception) {
            platform::logError(QString::fromUtf8(exception.what()));
        }
    }
    if (_frontmostOWC == controller)
        _frontmostOWC = nullptr;
    // Cuts the signals to this object before the controller goes, so a second close signal cannot
    // run this method again.
    disconnect(controller, nullptr, this, nullptr);
    _winControllerArray.removeAll(controller);
    // Deletion is put off because this runs inside a signal of the controller itself.
    controller->deleteLater();
    // Closing the last window quits, unless a restore is closing them.
    if (_winControllerArray.isEmpty() && _finishedLaunching && !_restoreInProgress && !_terminating)
        QTimer::singleShot(0, this, [this] {
            // Tested again because a window may have opened, or a quit begun, before the timer
            // fired.
            if (_winControllerArray.isEmpty() && !_terminating)
                terminateApplication();
        });
}

void LWAppController::saveStateOfOrganizerWinController(LWOrganizerWinController* controller)
{
    const qsizetype slot = _winControllerArray.indexOf(controller);
    if (slot < 0)
        return;
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // The earlier entries are needed because a tab knows only its own kind of state. A contact tab
    // keeps the calendar state last stored at its position, and the other way round.
    const QVariantList old = preferences.winControllerStateAtIndex(quint64(slot)).toList();
    LWOrganizerViewController* selected = controller->selectedViewController();
    QVariantList entries;
    const QList<LWOrganizerViewController*> controllers = controller->viewControllers();
    for (qsizetype i = 0; i < controllers.size(); ++i) {
        // Entries are matched by tab position. A tab beyond the end of the old list gets an empty
        // map and so carries nothing over.
        const QVariantMap oldEntry = i < old.size() ? old.at(i).toMap() : QVariantMap {};
        QVariantMap entry;
        if (auto* contacts = qobject_cast<LWContactViewController*>(controllers.at(i))) {
            entry.insert(QStringLiteral("CVCToUse"), 0);
            if (oldEntry.contains(QStringLiteral("LWCalendarViewControllerState")))
                entry.insert(QStringLiteral("LWCalendarViewControllerState"),
                    oldEntry.value(QStringLiteral("LWCalendarViewControllerState")));
            entry.insert(QStringLiteral("LWContactViewControllerState"),
                LWPreferences::saveStateOfContactViewController(contacts));
        } else if (auto* calendar = qobject_cast<LWCalendarViewController*>(controllers.at(i))) {
            entry.insert(QStringLiteral("CVCToUse"), 1);
            if (oldEntry.contains(QStringLiteral("LWContactViewControllerState")))
                entry.insert(QStringLiteral("LWContactViewControllerState"),
                    oldEntry.value(QStringLiteral("LWContactViewControllerState")));
            entry.insert(QStringLiteral("LWCalendarViewControllerState"),
                LWPreferences::saveStateOfCalendarViewController(calendar));
        }
        // A view controller of neither kind stores nothing but this flag; on loading, the missing
        // CVCToUse then makes it a contact tab.
        entry.insert(QStringLiteral("IsSelected"), controllers.at(i) == selected);
        entries.append(entry);
    }
    // Replaces the whole list for the slot, so tabs closed since the last save disappear from it.
    preferences.setWinControllerState(entries, quint64(slot));
}

void LWAppController::loadStateOfOrganizerWinController(LWOrganizerWinController* controller)
{
    const qsizetype slot = _winControllerArray.indexOf(controller);
    const QVariantList entries
        = LWPreferences::sharedPreferences().winControllerStateAtIndex(quint64(slot)).toList();
    const qsizetype count = entries.size();
    std::unique_ptr<QKProgressWindow> progress;
    // The progress window appears only from three saved tabs on.
    if (count >= 3) {
        progress = std::make_unique<QKProgressWindow>();
        progress->setTitle(applicationName());
        progress->setMaxValue(1.0);
        progress->setMessage(appText(QStringLiteral("Re-creating last opened tabs")));
        progress->beginSheet(nullptr);
    }
    for (qsizetype i = 0; i < count; ++i) {
        const QVariantMap entry = entries.at(i).toMap();
        const QVariant kind = entry.value(QStringLiteral("CVCToUse"));
        // Zero or a missing value means a contact tab, any other number a calendar tab.
        const bool calendar = kind.isValid() && kind.toLongLong() != 0;
        const LWTabDictionary tab
            = calendar ? controller->createCalendarTabViewItem() : controller->createContactTabViewItem();
        controller->selectTabViewItem(tab.tabViewItem);
        // Caught for each tab separately: one state that cannot be loaded is logged, its tab
        // stays, and the remaining tabs are still restored.
        try {
            // The casts are unchecked and rely on the same flag having chosen the create call
            // above. Both choices must change together.
            if (calendar)
                LWPreferences::loadState(entry.value(QStringLiteral("LWCalendarViewControllerState")).toMap(),
                    static_cast<LWCalendarViewController*>(tab.viewController));
            else
                LWPreferences::loadState(entry.value(QStringLiteral("LWContactViewControllerState")).toMap(),
                    static_cast<LWContactViewController*>(tab.viewController));
        } catch (const std::exception& exception) {
            platform::logWarning(QStringLiteral("Warning: Exception raised loading the state of a %1 view "
                                                "controller. The exception: %2\nWhere it all went wrong: %3")
                                     .arg(calendar ? QStringLiteral("calendar") : QStringLiteral("contact"),
                                         QString::fromUtf8(exception.what()), QString()));
        }
        // Counts the tabs before this one, so four tabs give 0, 0.25, 0.5 and 0.75.
        if (progress)
            progress->setValue(double(i) / double(count));
    }
    // A pass of its own, because the loop above selects each tab as it creates it and so ends on
    // the last one. Entry i is taken to be tab i, and the second bound guards against there being
    // fewer tabs than entries.
    for (qsizetype i = 0; i < count && i < controller->tabCount(); ++i) {
        if (!entries.at(i).toMap().value(QStringLiteral("IsSelected")).toBool())
            continue;
        QKTabViewItem* item = controller->tabViewItems().at(i);
        // When the wanted tab is already selected there is no change to report, so the handler is
        // called directly to do its work.
        if (item == controller->selectedTabViewItem())
            controller->tabViewDidSelectTabViewItem(controller->tabView(), item);
        else
            controller->selectTabViewItem(item);
        // Only the first entry marked as selected counts.
        break;
    }
    if (progress)
        progress->endSheet();
}

void LWAppController::registerOtherWindowController(QWidget* window)
{
    // Null is ignored, and so is a window already registered, which would otherwise be connected a
    // second time.
    if (!window || _otherWindowControllers.contains(window))
        return;
    _otherWindowControllers.insert(window);
    // The window goes when it closes; until then this controller keeps it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Takes the window out of the set as it is destroyed, so no dangling pointer stays behind. The
    // captured pointer serves only as the key and is not dereferenced.
    connect(window, &QObject::destroyed, this, [this, window] { _otherWindowControllers.remove(window); });
}
