// Keeps the local library connected: when it drops its connection outside a
// restore (another process's restore ended, a connect failed), the watchdog
// connects it again on a timer. The timer runs only while the library is not
// connected, so a connected program never wakes for it. No user interface.
#pragma once

#include <QObject>

class QTimer;

class QKCDLibraryWatchdog : public QObject {
    Q_OBJECT
public:
    static void startWatchdog();
    static void stopWatchdog();
    static bool isRunning();
    // Whether its timer runs: only while started and the local library is offline.
    static bool isWaitingToReconnect();
    static QKCDLibraryWatchdog& sharedWatchdog();

    // One look: reconnects the local library when it exists and is not connected.
    void check();

private:
    QKCDLibraryWatchdog();
    // Runs the timer while started and the local library is not connected.
    void follow();
    QTimer* _timer = nullptr;
    bool _started = false;
};
