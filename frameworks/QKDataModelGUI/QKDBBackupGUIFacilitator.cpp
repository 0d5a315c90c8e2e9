// The backup interface.
#include "frameworks/QKDataModelGUI/QKDBBackupGUIFacilitator.h"

#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/QKDBBackupGUIScheduler.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/foundation/StandardFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

QKDBBackupGUIFacilitator& QKDBBackupGUIFacilitator::sharedInstance()
{
    // Made on the first call and kept until the program ends, so functions set for testing stay in
    // force until they are replaced.
    static QKDBBackupGUIFacilitator facilitator;
    return facilitator;
}

bool QKDBBackupGUIFacilitator::backup()
{
    const QString folder = QKDBBackupGUIScheduler::backupFolder();
    platform::Error error;
    // The folder may not exist yet, so it is made before anything is written; if that fails, no
    // backup is tried.
    if (!platform::ensureFolder(folder, &error)) {
        alert(QStringLiteral("Backup Failed"), error.localizedDescription());
        return false;
    }
    // The time is written with dots because Windows allows no colon in a file name. The three
    // texts are put in by one arg() call, so a percent sign in the application name is not taken
    // for a place marker.
    const QString name = QStringLiteral("%1 Backup %2.%3")
                             .arg(QCoreApplication::applicationName(),
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")),
                                 QKDBBackupCompressedExtension);
    QKProgressWindow progress;
    progress.setTitle(QCoreApplication::applicationName());
    progress.setMessage(QStringLiteral("Backing up the database\u2026"));
    progress.setIndeterminate(true);
    progress.beginSheet(nullptr);
    // The call returns when the backup has ended, so the progress window stays up for just that
    // time.
    const bool done = QKDBBackup::backupLibraryAtPath(
        QKLibraryManager::localLibraryPath(), QDir(folder).filePath(name), false, &error);
    // Closed before the result is looked at, so that the window is gone on failure too and does
    // not stand behind the alert.
    progress.endSheet();
    if (!done)
        alert(QStringLiteral("Backup Failed"), error.localizedDescription());
    return done;
}

QString QKDBBackupGUIFacilitator::askUserForPathOfBackupToRestore()
{
    // A chooser set by a test takes the place of the panel, and its answer is returned unchecked.
    if (_chooser)
        return _chooser();
    platform::OpenPanel panel(nullptr, QStringLiteral("Restore Backup Database"),
        { QKDBBackupCompressedExtension, QKDBBackupPlainExtension });
    panel.setDirectory(QKDBBackupGUIScheduler::backupFolder());
    // Cancelling and accepting without a file both give the empty path, which
    // restoreBackupAtPath() refuses with its own message.
    if (panel.exec() != QDialog::Accepted || panel.chosenPaths().isEmpty())
        return {};
    return panel.chosenPaths().constFirst();
}

// Only asks. restoreBackupAtPath() does not ask again, so a caller has to call this first and go
// on only when it answers true.
bool QKDBBackupGUIFacilitator::confirmUserWantsToRestoreFromFile(const QString& path)
{
    if (_confirmer)
        return _confirmer(path);
    platform::Alert confirmation;
    confirmation.setMessageText(QStringLiteral("Do you want to restore the database from \u201C%1\u201D?")
                                    .arg(QFileInfo(path).fileName()));
    confirmation.setInformativeText(QStringLiteral(
        "Everything in the database will be replaced by the contents of the backup. This cannot be undone."));
    // Restore has to be added first, because the answer below is compared with the first button;
    // in the other order Cancel would restore.
    confirmation.addButtonWithTitle(QStringLiteral("Restore"));
    confirmation.addButtonWithTitle(QStringLiteral("Cancel"));
    return confirmation.runModal() == platform::AlertFirstButtonReturn;
}

bool QKDBBackupGUIFacilitator::restoreBackupAtPath(const QString& path)
{
    QKLibrary* library = QKLibraryManager::sharedManager().localLibrary();
    platform::Error error;
    // Tested from left to right: the restore is reached only with a path and an open library, and
    // the library pointer is not followed when null.
    if (path.isEmpty() || !library || !QKDBBackup::restoreLibrary(*library, path, &error)) {
        alert(QStringLiteral("Restore Failed"),
            path.isEmpty() ? QStringLiteral("No backup was chosen.") : error.localizedDescription());
        return false;
    }
    return true;
}

// An empty function brings the panel back; the same holds for the confirmation and the alerts
// below.
void QKDBBackupGUIFacilitator::setPathChooserForTesting(PathChooser chooser)
{
    _chooser = std::move(chooser);
}

void QKDBBackupGUIFacilitator::setConfirmerForTesting(Confirmer confirmer)
{
    _confirmer = std::move(confirmer);
}

void QKDBBackupGUIFacilitator::setAlertSinkForTesting(AlertSink sink)
{
    _alertSink = std::move(sink);
}

void QKDBBackupGUIFacilitator::alert(const QString& title, const QString& message)
{
    // The sink returns before a box is made, so a test is not held up by a modal window.
    if (_alertSink) {
        _alertSink(title, message);
        return;
    }
    platform::Alert box;
    box.setMessageText(title);
    box.setInformativeText(message);
    box.addButtonWithTitle(QStringLiteral("OK"));
    box.runModal();
}
