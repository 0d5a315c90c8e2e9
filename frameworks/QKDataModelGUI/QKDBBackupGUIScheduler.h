// Automatic backups: every 1, 7 or 30 days into the chosen folder, keeping
// the newest copies. Making the shared scheduler starts it.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QTimer;

// Settings of the backup preferences, in the local library's settings domain.
extern const QString QKDBBackupSettingsDomain; // "com.varimel.QKDataModel"
extern const QString QKDBBackupIntervalDaysKey; // "QKDBBackupIntervalDays" (0 = off)
extern const QString QKDBBackupFolderKey; // "QKDBBackupFolder"
extern const QString QKDBBackupCopiesKeptKey; // "QKDBBackupCopiesKept"
extern const QString QKDBBackupLastDateKey; // "QKDBBackupLastDate"

class QKDBBackupGUIScheduler : public QObject {
    Q_OBJECT
public:
    static QKDBBackupGUIScheduler& sharedScheduler();

    // 1, 7 or 30; other values switch automatic backups off (0).
    static int intervalDays();
    static QString backupFolder();
    static int copiesKept();

    // When the next automatic backup falls due, invalid when off.
    QDateTime nextBackupDate() const;
    // Backs up when one is due and drops the oldest copies beyond the number kept.
    bool backupIfDue(const QDateTime& now);

private:
    QKDBBackupGUIScheduler();
    void pruneOldCopies(const QString& folder, int kept);

    QTimer* _timer = nullptr;
};
