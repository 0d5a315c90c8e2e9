// Automatic backups.
#include "frameworks/QKDataModelGUI/QKDBBackupGUIScheduler.h"

const QString QKDBBackupSettingsDomain = QStringLiteral("com.varimel.QKDataModel");
const QString QKDBBackupIntervalDaysKey = QStringLiteral("QKDBBackupIntervalDays");
const QString QKDBBackupFolderKey = QStringLiteral("QKDBBackupFolder");
const QString QKDBBackupCopiesKeptKey = QStringLiteral("QKDBBackupCopiesKept");
const QString QKDBBackupLastDateKey = QStringLiteral("QKDBBackupLastDate");

QKDBBackupGUIScheduler& QKDBBackupGUIScheduler::sharedScheduler()
{
    static QKDBBackupGUIScheduler scheduler;
    return scheduler;
}

QKDBBackupGUIScheduler::QKDBBackupGUIScheduler() = default;

int QKDBBackupGUIScheduler::intervalDays()
{
    return 0;
}

QString QKDBBackupGUIScheduler::backupFolder()
{
    return {};
}

int QKDBBackupGUIScheduler::copiesKept()
{
    return 0;
}

QDateTime QKDBBackupGUIScheduler::nextBackupDate() const
{
    return {};
}

bool QKDBBackupGUIScheduler::backupIfDue(const QDateTime&)
{
    return false;
}

void QKDBBackupGUIScheduler::pruneOldCopies(const QString&, int) { }
