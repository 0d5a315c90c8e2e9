// The serial background queue on which consumed change records of the local
// database are removed, through a connection of its own, while the session
// goes on; the session waits for it before it ends.
#pragma once

#include <QString>
#include <QThreadPool>
#include <QVariantList>

class LWRemovalQueue {
public:
    LWRemovalQueue();
    // Waits for every operation.
    ~LWRemovalQueue();
    LWRemovalQueue(const LWRemovalQueue&) = delete;
    LWRemovalQueue& operator=(const LWRemovalQueue&) = delete;

    // Removes the entries from the library file, unless they changed again.
    void addRemoveSyncChanges(const QString& libraryPath, const QVariantList& entries);
    // Removes every change record of the library file, at the highest priority.
    void addRemoveAllSyncChanges(const QString& libraryPath);
    void waitUntilAllOperationsAreFinished();

private:
    QThreadPool _pool;
};
