// The removal queue of change records.
#include "Tandrel/Source/LWRemovalQueue.h"

#include "Tandrel/Source/LWDebugLogging.h"
#include "frameworks/QKDataModel/QKDatabase.h"
#include "frameworks/QKDataModel/QKSyncChangeLog.h"

#include <QThread>

namespace {

// Runs one removal against a library file on a worker thread and logs a warning if opening,
// configuring or removing fails. Callers queue work through the two add methods, which return at
// once, so a failure reaches the log but not them. Each task opens its own database connection and
// closes it when done.
void removeFromLibrary(
    const QString& path, const std::function<bool(QKSyncChangeLog&, platform::Error*)>& remove)
{
    QKDatabase database;
    platform::Error error;
    if (database.open(path, false, &error) && database.configure(&error)) {
        QKSyncChangeLog log(database);
        if (remove(log, &error))
            return;
    }
    logUnconditionally(QStringLiteral("Warning: Sync change records couldn't be removed: %1")
                           .arg(error.localizedDescription()));
}

} // namespace

LWRemovalQueue::LWRemovalQueue()
{
    // One thread makes the queue serial, so two removals from this queue never run at the same
    // time.
    _pool.setMaxThreadCount(1);
}

LWRemovalQueue::~LWRemovalQueue()
{
    waitUntilAllOperationsAreFinished();
}

void LWRemovalQueue::addRemoveSyncChanges(const QString& libraryPath, const QVariantList& entries)
{
    // The path and entries are captured by value, because the task may run after the caller's own
    // variables are gone.
    _pool.start([libraryPath, entries] {
        removeFromLibrary(libraryPath,
            [&entries](QKSyncChangeLog& log, platform::Error* error) { return log.remove(entries, error); });
    });
}

void LWRemovalQueue::addRemoveAllSyncChanges(const QString& libraryPath)
{
    _pool.start([libraryPath] {
        // Set inside the task because the priority belongs to the pool's worker thread, not to the
        // caller.
        QThread::currentThread()->setPriority(QThread::HighestPriority);
        removeFromLibrary(
            libraryPath, [](QKSyncChangeLog& log, platform::Error* error) { return log.removeAll(error); });
    });
}

void LWRemovalQueue::waitUntilAllOperationsAreFinished()
{
    _pool.waitForDone();
}
