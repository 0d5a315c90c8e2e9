// Keeps the local library connected: when it drops its connection outside a
// restore (another process's restore ended, a connect failed), the watchdog
// connects it again on a timer. No user interface.
#pragma once

#include <QObject>

class QTimer;

class QKCDLibraryWatchdog : public QObject {
    Q_OBJECT
public:
    static void startWatchdog();
    static void stopWatchdog();
    static bool isRunning();
    static QKCDLibraryWatchdog& sharedWatchdog();

    // One look: reconnects the local library when it exists and is not connected.
    void check();

private:
    QKCDLibraryWatchdog();
    QTimer* _timer = nullptr;
};
