// The end of another program's backup, for a window that waits on it: its
// did-backup or failure notice, or its process going away without one.
#pragma once

#include <QObject>

class QTimer;

class QKDBBackupProcessWatch : public QObject {
    Q_OBJECT
public:
    explicit QKDBBackupProcessWatch(qint64 processIdentifier, QObject* parent = nullptr);
    ~QKDBBackupProcessWatch() override;

    qint64 processIdentifier() const { return _pid; }
    bool hasEnded() const { return _ended; }

signals:
    // Once.
    void ended();

private:
    void end();

    qint64 _pid;
    bool _ended = false;
    QTimer* _poll = nullptr;
    QList<int> _observers;
};
