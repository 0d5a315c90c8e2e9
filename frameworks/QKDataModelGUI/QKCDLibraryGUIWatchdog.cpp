// The applications' database watchdog.
#include "frameworks/QKDataModelGUI/QKCDLibraryGUIWatchdog.h"

#include "frameworks/QKDataModel/QKCDLibraryWatchdog.h"

// Passes straight on to the data model's watchdog, as stopWatchdog() does; no state is kept here.
void QKCDLibraryGUIWatchdog::startWatchdog()
{
    QKCDLibraryWatchdog::startWatchdog();
}

void QKCDLibraryGUIWatchdog::stopWatchdog()
{
    QKCDLibraryWatchdog::stopWatchdog();
}
