// Watching another program's backup.
#include "frameworks/QKDataModelGUI/QKDBBackupProcessWatch.h"

#include "frameworks/QKDataModel/QKDBBackup.h"
#include "platform/foundation/Processes.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QTimer>

namespace {

// Half a second, about the longest a process that ends without a notification goes unnoticed while
// events are handled.
constexpr int pollMilliseconds = 500;

} // namespace

QKDBBackupProcessWatch::QKDBBackupProcessWatch(qint64 processIdentifier, QObject* parent)
    : QObject(parent)
    , _pid(processIdentifier)
    , _poll(new QTimer(this))
{
    platform::DistributedNotificationCenter& center
        = platform::DistributedNotificationCenter::defaultCenter();
    // Success and failure both end the wait; the listener learns that the backup is over, not how
    // it went.
    for (const QString& name :
        { QKDBBackupLocalDatabaseDidBackupNotification, QKDBBackupDidFailWithErrorNotification }) {
        _observers.append(
            center.addObserver(name, [this](const QString&, const QString&, const QVariantMap& info) {
                // Backups of other processes are announced here too, so only a notification
                // carrying the watched identifier counts.
                if (info.value(QKDBBackupProcessIdentifierKey).toLongLong() == _pid)
                    end();
            }));
    }
    // A process that crashes or is killed posts nothing, so its existence is polled as well.
    _poll->setInterval(pollMilliseconds);
    connect(_poll, &QTimer::timeout, this, [this] {
        if (!platform::isProcessWithProcessIdentifierRunning(_pid))
            end();
    });
    _poll->start();
    // A process that is gone already ends the wait on the next turn.
    QTimer::singleShot(0, this, [this] {
        // Put off to the next turn so that the maker of this object can connect to ended() first.
        if (!platform::isProcessWithProcessIdentifierRunning(_pid))
            end();
    });
}

QKDBBackupProcessWatch::~QKDBBackupProcessWatch()
{
    // The observers hold this object's pointer, so they have to be removed before it is gone.
    for (int token : std::as_const(_observers))
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(token);
}

void QKDBBackupProcessWatch::end()
{
    // A notification, the poll and the first check can each report the same end; ended() is sent
    // for the first only.
    if (_ended)
        return;
    // Set before the signal, so a slot that brings control back here does not send it twice.
    _ended = true;
    _poll->stop();
    emit ended();
}
