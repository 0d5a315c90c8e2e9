// The archiver's background count.
#include "Organizer/Source/calendar/LWActivityArchiveGatherer.h"

#include "Organizer/Source/calendar/LWActivityArchive.h"
#include "frameworks/QKDataModel/QKLibrary.h"

#include <QPointer>
#include <QThread>

LWActivityArchiveGatherer::LWActivityArchiveGatherer(QObject* parent)
    : QObject(parent)
{
}

LWActivityArchiveGatherer::~LWActivityArchiveGatherer()
{
    // Cancelling first matters: the thread checks for interruption around each calendar's search,
    // so the wait then lasts at most as long as the calendar in hand, not the whole count.
    cancel();
    wait();
}

void LWActivityArchiveGatherer::start(quint64 generation, const QString& libraryPath,
    const QStringList& calendarIds, const QSet<QString>& writableIds, bool includeEvents, bool includeTasks,
    const QDateTime& cutoff)
{
    cancel();
    QPointer<LWActivityArchiveGatherer> self(this);
    // The capture copies the ids, flags and cut-off, so the thread shares none of the caller's
    // data. An interrupted earlier thread may still be winding down beside this one.
    QThread* thread = QThread::create([=] {
        QThread* const current = QThread::currentThread();
        const auto deliver = [&](auto&& call) {
            QMetaObject::invokeMethod(
                self,
                [self, call] {
                    // Checked on the receiving thread, where the gatherer may have been destroyed
                    // since the call was queued.
                    if (self)
                        call(*self);
                },
                Qt::QueuedConnection);
        };
        QKLibrary library(libraryPath, QString(), QKCalendarsModelMask);
        library.setIsolated(true);
        library.setCreateDatabaseIfNonexistent(false);
        platform::Error error;
        if (!library.connectWithError(&error)) {
            const QString message = error.localizedDescription();
            deliver(
                [generation, message](LWActivityArchiveGatherer& g) { emit g.failed(generation, message); });
            return;
        }
        for (const QString& id : calendarIds) {
            if (current->isInterruptionRequested())
                return;
            const auto calendar = qkRecordCast<QKDMCalendar>(library.recordWithUniqueId(id));
            const LWArchiveCandidates found = LWActivityArchive::candidates(
                calendar, writableIds.contains(id), includeEvents, includeTasks, cutoff);
            // Looked at again because the search itself can take long; the result of a cancelled
            // run is dropped here.
            if (current->isInterruptionRequested())
                return;
            // Only ids leave the thread, since the records come from the local library object,
            // which ends with this function.
            QStringList events;
            QStringList tasks;
            for (const QKRecordRef& record : found.events)
                events.append(record->uniqueId());
            for (const QKRecordRef& record : found.tasks)
                tasks.append(record->uniqueId());
            deliver([generation, id, events, tasks](LWActivityArchiveGatherer& g) {
                emit g.gotCandidates(generation, id, events, tasks);
            });
        }
        // Queued calls keep their order, so this arrives after the run's last gotCandidates.
        deliver([generation](LWActivityArchiveGatherer& g) { emit g.gotAllCandidates(generation); });
    });
    thread->setParent(this);
    _thread = thread;
    connect(thread, &QThread::finished, this, [this, thread] {
        _ending.removeAll(thread);
        // A newer run may already have taken _thread; only the thread's own entry is cleared.
        if (_thread == thread)
            _thread = nullptr;
        thread->deleteLater();
    });
    thread->start(QThread::HighestPriority);
}

void LWActivityArchiveGatherer::cancel()
{
    if (!_thread)
        return;
    _thread->requestInterruption();
    // Kept listed until its finished handler runs, so that wait can still reach it.
    _ending.append(_thread);
    _thread = nullptr;
}

void LWActivityArchiveGatherer::wait()
{
    const QList<QThread*> threads = _ending + (_thread ? QList<QThread*> { _thread } : QList<QThread*> {});
    for (QThread* thread : threads)
        thread->wait();
}
