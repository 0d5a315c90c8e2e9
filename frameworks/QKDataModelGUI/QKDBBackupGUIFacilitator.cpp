// The backup interface.
#include "frameworks/QKDataModelGUI/QKDBBackupGUIFacilitator.h"

QKDBBackupGUIFacilitator& QKDBBackupGUIFacilitator::sharedInstance()
{
    static QKDBBackupGUIFacilitator facilitator;
    return facilitator;
}

bool QKDBBackupGUIFacilitator::backup()
{
    return false;
}

QString QKDBBackupGUIFacilitator::askUserForPathOfBackupToRestore()
{
    return _chooser ? _chooser() : QString();
}

bool QKDBBackupGUIFacilitator::confirmUserWantsToRestoreFromFile(const QString& path)
{
    return _confirmer ? _confirmer(path) : false;
}

bool QKDBBackupGUIFacilitator::restoreBackupAtPath(const QString&)
{
    return false;
}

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
    if (_alertSink)
        _alertSink(title, message);
}
