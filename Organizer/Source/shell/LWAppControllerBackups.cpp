// The application controller's part in backups, restores, update checks and
// the status alerts of accounts.
#include "Organizer/Source/shell/LWAppController.h"

#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKAppKit/QKSoftwareUpdate.h"
#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKSpotlightMetadataUpdater.h"
#include "frameworks/QKDataModelGUI/QKCDLibraryGUIWatchdog.h"
#include "frameworks/QKDataModelGUI/QKDBBackupGUIFacilitator.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Processes.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <unistd.h>

namespace {

// Guides the organizer through backups, restores, update checks and account alerts, mostly in
// answer to notices and updater callbacks. A restore started here closes the windows, restores and
// reopens as many; one run by another program is split over a "will" and a "did" handler, with the
// local library disconnected in between. Backup and external restore share one progress window,
// whose disappearance also ends the wait for another program's backup. An update check keeps its
// manual flag until the updater answers, and that flag decides what follows.
QString backupText(const QString& key)
{
    return platform::localizedString(key, {});
}

// The first dot-separated component of a version, as a number.
qint64 majorVersion(const QString& version)
{
    // "5.10.2" gives 5. Text that does not begin with a plain number before its first dot gives 0,
    // since a failed conversion yields 0.
    return version.section(QLatin1Char('.'), 0, 0).toLongLong();
}

} // namespace

void LWAppController::backupDatabase()
{
    QKDBBackupGUIFacilitator::sharedInstance().backup();
}

void LWAppController::restoreDatabase()
{
    restoreDatabaseAtPath(QKDBBackupGUIFacilitator::sharedInstance().askUserForPathOfBackupToRestore());
}

void LWAppController::restoreDatabaseAtPath(const QString& path)
{
    if (path.isEmpty())
        return;
    // suffix() is the part after the last dot, and the comparison is case-sensitive. The test
    // comes before the confirmation, so the user is not asked to confirm a restore that is then
    // refused.
    if (QFileInfo(path).suffix() == QKDBBackupOldExtension) {
        // Backups of the old format need a database engine this system does not have.
        platform::Alert alert;
        alert.setMessageText(backupText(QStringLiteral("This backup cannot be restored.")));
        alert.setInformativeText(backupText(QStringLiteral(
            "The backup was made by an older version in a format that this version cannot read.")));
        alert.runModal();
        return;
    }
    QKDBBackupGUIFacilitator& facilitator = QKDBBackupGUIFacilitator::sharedInstance();
    if (!facilitator.confirmUserWantsToRestoreFromFile(path))
        return;
    // Counted before closing, because the list may shrink as windows close and this number decides
    // how many are reopened.
    const qsizetype windowCount = _winControllerArray.size();
    // Restore notices are unobserved and the progress flag is set before the first window closes.
    // Both are put back as soon as the restore returns, whether or not it succeeded.
    observeRestoreNotifications(false);
    _restoreInProgress = true;
    // Runs from the last slot down so that a removal does not shift the slots still to visit. The
    // bounds check covers a close that takes more than one window off the list: with three
    // windows, if closing slot 2 also removed slot 1, slot 1 would be past the end and skipped.
    for (qsizetype slot = windowCount - 1; slot >= 0; --slot) {
        if (slot < _winControllerArray.size())
            _winControllerArray.at(slot)->window()->close();
    }
    const bool restored = facilitator.restoreBackupAtPath(path);
    _restoreInProgress = false;
    observeRestoreNotifications(true);
    // Only a completed restore asks for a full refresh, and the request is made before the sync
    // starts so that this sync is the one it applies to.
    if (restored) {
        QKSyncLauncher::sharedLauncher().refreshEverythingOnNextSync();
        QKSyncLauncher::sharedLauncher().doSync();
    }
    // Windows come back after a failed restore too, since they were closed before its outcome was
    // known.
    for (qsizetype i = 0; i < windowCount; ++i)
        newOrganizerWindow();
}

void LWAppController::databaseWillBackup(const QVariantMap& userInfo)
{
    // A notice without a process identifier converts to 0 and is dropped by the check below, as is
    // one from a process that has already gone.
    const qint64 pid = userInfo.value(QKDBBackupProcessIdentifierKey).toLongLong();
    const bool automatic = userInfo.value(QKIsAutomaticKey).toBool();
    if (pid <= 0 || !platform::isProcessWithProcessIdentifierRunning(pid))
        return;
    const bool otherProcess = pid != qint64(getpid());
    // A backup this process runs by hand gets no progress window here. An automatic one does, and
    // so does one by another process, automatic or not.
    if (!otherProcess && !automatic)
        return;
    _backupRestoreProgressWindow = std::make_unique<QKProgressWindow>();
    _backupRestoreProgressWindow->setTitle(QStringLiteral("Daymora"));
    _backupRestoreProgressWindow->setMaxValue(0.0);
    _backupRestoreProgressWindow->setIndeterminate(true);
    _backupRestoreProgressWindow->setMessage(
        backupText(QStringLiteral("Automatic backup in progress\u2026")));
    _backupRestoreProgressWindow->beginSheet(nullptr);
    // For our own automatic backup the method must return at once with the window still up;
    // databaseDidBackup or databaseBackupDidFail takes it down.
    if (!otherProcess)
        return;
    // The user waits for the other program's backup, which ends with its
    // notice or, should that program die first, when it is gone.
    QEventLoop wait;
    QTimer poll;
    // Two conditions end the wait: endBackupRestoreProgress has dropped the window, or the other
    // process no longer runs. They are checked every 250 ms, so the wait can outlast either by
    // about that long.
    connect(&poll, &QTimer::timeout, &wait, [&wait, pid, this] {
        if (!_backupRestoreProgressWindow || !platform::isProcessWithProcessIdentifierRunning(pid))
            wait.quit();
    });
    poll.start(250);
    // User input is held back while timers and other events still run. Without them neither the
    // poll nor a notice arriving through the event loop could end the wait.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // Closes the window when the other process died without a notice. After a notice it is already
    // gone and the call does nothing.
    endBackupRestoreProgress();
}

void LWAppController::endBackupRestoreProgress()
{
    // Several paths end the same progress, so a second call must be harmless.
    if (!_backupRestoreProgressWindow)
        return;
    _backupRestoreProgressWindow->endSheet();
    _backupRestoreProgressWindow.reset();
}

void LWAppController::databaseDidBackup()
{
    endBackupRestoreProgress();
}

void LWAppController::databaseBackupDidFail(const QVariantMap& userInfo)
{
    // The first placeholder takes the program's name and the second the error text from the
    // notice.
    const QString message = platform::fillPlaceholders(
        backupText(QStringLiteral("%@ failed to back up the database, because the following error occurred: "
                                  "%@\n\nYou might want to "
                                  "check the backup preferences and make sure everything is set correctly.")),
        { QStringLiteral("Daymora"), userInfo.value(QKDBBackupErrorStringKey).toString() });
    platform::Alert alert;
    alert.setMessageText(backupText(QStringLiteral("Backup Failed")));
    alert.setInformativeText(message);
    alert.runModal();
    // Runs once the alert is dismissed. It closes the progress window, which also releases a wait
    // in databaseWillBackup.
    databaseDidBackup();
}

void LWAppController::externalDatabaseWillRestore()
{
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    // The watchdog stops before the library is disconnected and starts again as the last step of
    // externalDatabaseDidRestore, so it does not run during the gap.
    QKCDLibraryGUIWatchdog::stopWatchdog();
    _restoreInProgress = true;
    for (qsizetype slot = _winControllerArray.size() - 1; slot >= 0; --slot)
        _winControllerArray.at(slot)->window()->close();
    // Done while the local library is still connected, ahead of the disconnect on the next line.
    QKSpotlightMetadataUpdater::sharedUpdater().deleteMetadataForLocalLibraries();
    local->disconnect();
    _backupRestoreProgressWindow = std::make_unique<QKProgressWindow>();
    _backupRestoreProgressWindow->setTitle(QStringLiteral("Daymora"));
    _backupRestoreProgressWindow->setMaxValue(0.0);
    _backupRestoreProgressWindow->setIndeterminate(true);
    _backupRestoreProgressWindow->setMessage(
        backupText(QStringLiteral("Waiting for backup to be restored\u2026")));
    _backupRestoreProgressWindow->beginSheet(nullptr);
}

void LWAppController::externalDatabaseDidRestore()
{
    platform::Error ignored;
    // The library is reconnected before a window is opened on it. A failure is not reported here,
    // and the remaining steps run regardless.
    QKLibraryManager::sharedManager().localLibrary()->connectWithError(&ignored);
    endBackupRestoreProgress();
    _restoreInProgress = false;
    // One window is opened, however many were closed when the restore began.
    newOrganizerWindow();
    QKCDLibraryGUIWatchdog::startWatchdog();
}

// Updates

void LWAppController::checkForAppUpdates(bool manual)
{
    // The flags and the delegate are set before the check starts. An updater that answers within
    // the call would otherwise read an old manual flag, or have its finished mark overwritten. The
    // delegate is set for each check because both answers clear it.
    _manualUpdateCheck = manual;
    _finishedCheckingForUpdateInfo = false;
    _updater->setDelegate(this);
    _updater->checkForUpdateInformation();
}

void LWAppController::updaterDidFindValidUpdate(RBSoftwareUpdater*, const QString& version)
{
    // Cleared so that the updater's own check, started below, does not call back here and begin
    // another round.
    _updater->setDelegate(nullptr);
    const QString ours = platform::Bundle::mainBundle()
                             .objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion"))
                             .toString();
    // Only the first component counts: 5.0 against 4.9 goes to the suite's own update check, while
    // 4.9 against 4.2 stays with the updater.
    if (majorVersion(version) > majorVersion(ours)) {
        QKSoftwareUpdate::sharedSoftwareUpdate().checkWithBundle(
            platform::Bundle::mainBundle(), true, _manualUpdateCheck, !_manualUpdateCheck);
    } else {
        // Copied because another check could change the member during the 100 ms before the timer
        // fires.
        const bool manual = _manualUpdateCheck;
        QTimer::singleShot(100, this, [this, manual] {
            if (manual)
                _updater->checkForUpdates();
            else
                _updater->checkForUpdatesInBackground();
        });
    }
    _finishedCheckingForUpdateInfo = true;
}

void LWAppController::updaterDidNotFindUpdate(RBSoftwareUpdater*)
{
    _updater->setDelegate(nullptr);
    // After a manual check the updater runs its own check; after an automatic one nothing more
    // happens.
    if (_manualUpdateCheck)
        QTimer::singleShot(100, this, [this] { _updater->checkForUpdates(); });
    _finishedCheckingForUpdateInfo = true;
}

void LWAppController::updaterWillRelaunchApplication()
{
    // Every companion is asked to quit by the terminate signal.
    for (const QString& name : { QStringLiteral("QuillaneService"), QStringLiteral("Tandrel"),
             QStringLiteral("QUOMPreviewMaker"), QStringLiteral("Chimewell"), QStringLiteral("Quillane") }) {
        // The lookup is given this user's id, so the request is meant for the user's own
        // processes.
        for (const qint64 pid : platform::processIdentifiersWithName(name, getuid()))
            platform::quitAppWithProcessID(pid);
    }
}

// Account status

QString LWAppController::accountStatusText(
    qint64 offlineReason, const QString& name, const QString& lastOnlineError)
{
    QString text;
    // The English sentence chosen here is also the key for its translation. Reason 5 is the one
    // text with a second placeholder, which takes the last connection error.
    switch (offlineReason) {
    case 0:
        text = QStringLiteral("The account \"%@\" was taken offline for an unspecified reason.");
        break;
    case 1:
        text = QStringLiteral("The account \"%@\" is now online.");
        break;
    case 2:
        text = QStringLiteral("The account \"%@\" was taken offline because the application has disconnected "
                              "from the account.");
        break;
    case 3:
        text = QStringLiteral(
            "The account \"%@\" was taken offline because the user manually took the account offline.");
        break;
    case 4:
        text = QStringLiteral(
            "The account \"%@\" was taken offline because it is no longer reachable on the network. This "
            "typically happens when your computer can no longer connect to the network. We will monitor the "
            "situation closely, and if we think we can reconnect to the host, then we'll automatically try "
            "again. (And if that fails, then we guessed incorrectly.)");
        break;
    case 5:
        text = QStringLiteral(
            "The account \"%@\" tried to go online but didn't make it due to a connection error: %@\n\nWe "
            "will not attempt to go back online again; the user will have to do that manually.");
        break;
    case 6:
        text
            = QStringLiteral("The account \"%@\" was taken offline because an account preference was changed "
                             "while the account was online. We are attempting to go back online now.");
        break;
    default:
        return {};
    }
    return platform::fillPlaceholders(backupText(text), { name, lastOnlineError });
}

void LWAppController::libraryOnlineStateChanged(QKLibrary* library, bool goingOnlineChanged)
{
    if (!platform::UserDefaults::standardUserDefaults().boolForKey(LWRunAlertsWhenOfflineReasonChanges))
        return;
    platform::Alert alert;
    if (goingOnlineChanged) {
        // Speaks up only when the account is starting to go online after reason 4, the loss of the
        // network. Going online after a manual disconnect, reason 3, shows nothing.
        if (!library->isGoingOnline() || library->offlineReason() != 4)
            return;
        alert.setMessageText(backupText(QStringLiteral("Network Status Changed")));
        alert.setInformativeText(backupText(
            QStringLiteral("We think that we can now reach the host for the account \"%@\" but we can't be "
                           "sure until we try it for ourselves. We're now attempting to reconnect."))
                                     .replace(QStringLiteral("%@"), library->name()));
    } else {
        alert.setMessageText(backupText(QStringLiteral("Account Status Changed")));
        alert.setInformativeText(
            accountStatusText(library->offlineReason(), library->name(), library->lastOnlineError()));
    }
    alert.runModal();
}
