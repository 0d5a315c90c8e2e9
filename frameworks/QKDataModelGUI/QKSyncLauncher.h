// Starts Tandrel: at once, or once the user has left the keyboard and mouse
// alone for a while after a save. At most one Tandrel runs per user.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

extern const QString QKSyncToolDomain; // "com.varimel.Tandrel"

class QKSyncLauncher : public QObject {
    Q_OBJECT
public:
    static QKSyncLauncher& sharedLauncher();

    // After a successful save of the local library: many requests make one sync.
    void doSyncWhenIdle();
    // Starts bin/Tandrel now (no arguments, no shell) unless one runs.
    void doSync();
    bool isSyncing() const;
    // The next sync pushes every record.
    void refreshEverythingOnNextSync();
    // The next sync pushes the order of the calendars.
    void pushCalendarOrderChangeOnNextSync();

    // Seconds without user input before a requested sync starts.
    static constexpr int idleSeconds = 10;

    // Tests: what starts the tool, and whether one runs.
    using Starter = std::function<bool(const QString& program)>;
    using RunningCheck = std::function<bool()>;
    void setStarterForTesting(Starter starter);
    void setRunningCheckForTesting(RunningCheck check);
    void setIdleIntervalForTesting(int milliseconds);
    // Where the tool is looked for; empty restores bin/Tandrel.
    void setToolPathForTesting(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QKSyncLauncher();
    void idleTimeReached();

    QTimer* _idleTimer = nullptr;
    bool _syncRequested = false;
    Starter _starter;
    RunningCheck _runningCheck;
    QString _toolPath;
};
