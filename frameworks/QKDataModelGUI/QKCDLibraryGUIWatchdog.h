// The applications' database watchdog: the data model's watchdog, started and
// stopped around another program's restore.
#pragma once

class QKCDLibraryGUIWatchdog {
public:
    static void startWatchdog();
    static void stopWatchdog();
};
