// Hears of other processes' saves to a library: a session-bus signal with
// the library id and sequence, a change of the database file or its -wal
// (inotify) for a signal that was lost, and `refreshLocal`; an idle process
// never wakes for it. Each reads the journal from
// the last sequence taken in and posts the external-change notification.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class QKLibrary;

extern const QString QKLibraryDidSaveDistributedNotification; // "QKLibraryDidSaveDistributedNotification"

class QKLibraryChangeMonitor : public QObject {
    Q_OBJECT
public:
    explicit QKLibraryChangeMonitor(QKLibrary* library);
    ~QKLibraryChangeMonitor() override;

    // After this process committed: tells the others.
    void didSave(qint64 sequence);
    // Takes in the journal entries of other processes; true when it could read.
    bool readJournal();

private:
    void poll();
    void watchFiles();

    QKLibrary* _library;
    QFileSystemWatcher _watcher;
    QTimer _coalesce; // one look per burst of file changes
    qint64 _dataVersion = 0;
    int _observerToken = 0;
};
