// Automatic backups.
#include "frameworks/QKDataModelGUI/QKDBBackupGUIScheduler.h"

#include "frameworks/QKDataModel/QKDBBackup.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

const QString QKDBBackupSettingsDomain = QStringLiteral("com.varimel.QKDataModel");
const QString QKDBBackupIntervalDaysKey = QStringLiteral("QKDBBackupIntervalDays");
const QString QKDBBackupFolderKey = QStringLiteral("QKDBBackupFolder");
const QString QKDBBackupCopiesKeptKey = QStringLiteral("QKDBBackupCopiesKept");
const QString QKDBBackupLastDateKey = QStringLiteral("QKDBBackupLastDate");

namespace {

constexpr int defaultIntervalDays = 7;
constexpr int defaultCopiesKept = 5;
// One hour, so while the program runs a backup may start up to an hour after it falls due.
constexpr int checkIntervalMilliseconds = 60 * 60 * 1000;
// Only files named so are the scheduler's to remove.
const QString automaticPrefix = QStringLiteral("Automatic Backup ");

platform::UserDefaults& backupSettings()
{
    static platform::UserDefaults settings(QKDBBackupSettingsDomain);
    // Synchronized at each use, so that settings stored elsewhere, as by the preference pane, are
    // seen without a restart.
    settings.synchronize();
    return settings;
}

} // namespace

QKDBBackupGUIScheduler& QKDBBackupGUIScheduler::sharedScheduler()
{
    static QKDBBackupGUIScheduler scheduler;
    return scheduler;
}

QKDBBackupGUIScheduler::QKDBBackupGUIScheduler()
    : _timer(new QTimer(this))
{
    _timer->setInterval(checkIntervalMilliseconds);
    connect(_timer, &QTimer::timeout, this, [this] { backupIfDue(QDateTime::currentDateTimeUtc()); });
    _timer->start();
    // The first check comes on the next turn of the event loop, not after an hour, and not inside
    // the constructor.
    QTimer::singleShot(0, this, [this] { backupIfDue(QDateTime::currentDateTimeUtc()); });
}

int QKDBBackupGUIScheduler::intervalDays()
{
    const QVariant stored = backupSettings().objectForKey(QKDBBackupIntervalDaysKey);
    // A missing setting has to be told from a stored 0: missing means every 7 days, 0 means off.
    if (!stored.isValid())
        return defaultIntervalDays;
    const qint64 days = backupSettings().integerForKey(QKDBBackupIntervalDaysKey);
    // A stored 14 gives 0, so automatic backups are off; it is not rounded to a near interval.
    return days == 1 || days == 7 || days == 30 ? int(days) : 0;
}

QString QKDBBackupGUIScheduler::backupFolder()
{
    const QString stored = backupSettings().stringForKey(QKDBBackupFolderKey);
    // An empty or relative path is not used; the folder is then "Backups" beside the library file.
    if (QDir::isAbsolutePath(stored))
        return QDir::cleanPath(stored);
    return QFileInfo(QKLibraryManager::localLibraryPath()).absoluteDir().filePath(QStringLiteral("Backups"));
}

int QKDBBackupGUIScheduler::copiesKept()
{
    const qint64 kept = backupSettings().integerForKey(QKDBBackupCopiesKeptKey);
    // Zero and negative numbers give the default of 5. The upper limit is applied before the cast,
    // so a huge stored number cannot overflow the int.
    return kept > 0 ? int(std::min<qint64>(kept, 1000)) : defaultCopiesKept;
}

QDateTime QKDBBackupGUIScheduler::nextBackupDate() const
{
    const int days = intervalDays();
    if (days == 0)
        return {};
    const QDateTime last = backupSettings().objectForKey(QKDBBackupLastDateKey).toDateTime();
    // With no backup on record the epoch is answered, which is long past, so the first one is due
    // at once. An invalid date would mean off.
    return last.isValid() ? last.addDays(days) : QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

bool QKDBBackupGUIScheduler::backupIfDue(const QDateTime& now)
{
    const QDateTime due = nextBackupDate();
    // The cheap tests come first. A library that does not exist yet is passed over without a word
    // and without recording a date.
    if (!due.isValid() || now < due || !QKLibraryManager::sharedManager().localLibrary()->exists())
        return false;
    const QString folder = backupFolder();
    if (!platform::ensureFolder(folder))
        return false;
    // Universal time with fields of fixed width keeps the names in order of age, even when local
    // clocks are set back.
    const QString name = automaticPrefix + now.toUTC().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"))
        + QLatin1Char('.') + QKDBBackupCompressedExtension;
    // A failure is announced by the facility itself; the next check tries again.
    if (!QKDBBackup::backupLibraryAtPath(
            QKLibraryManager::localLibraryPath(), QDir(folder).filePath(name), true))
        return false;
    // Recorded only after a success, so a failed backup stays due. The next date counts from this
    // backup, not from the day it was due.
    backupSettings().setObject(now.toUTC(), QKDBBackupLastDateKey);
    backupSettings().synchronize();
    // Old copies go only once the new one is written, so a run of failures does not use up the
    // good ones.
    pruneOldCopies(folder, copiesKept());
    return true;
}

// Manual backups start with the application name, not the automatic prefix, so they are neither
// counted nor removed here unless the two happen to agree.
void QKDBBackupGUIScheduler::pruneOldCopies(const QString& folder, int kept)
{
    // The names hold the date, so the name order is the age order.
    QStringList copies = QDir(folder).entryList(
        { automaticPrefix + QStringLiteral("*.") + QKDBBackupCompressedExtension }, QDir::Files, QDir::Name);
    // With seven copies and five kept, the two oldest go. The name leaves the list even if its
    // file cannot be removed, so the loop ends.
    while (copies.size() > kept)
        QFile::remove(QDir(folder).filePath(copies.takeFirst()));
}
