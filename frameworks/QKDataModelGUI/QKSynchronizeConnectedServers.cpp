// Connecting the configured server accounts.
#include "frameworks/QKDataModelGUI/QKSynchronizeConnectedServers.h"

void QKSynchronizeConnectedServers(bool, bool, bool) { }

void QKSynchronizeConnectedServersInApplicationID(const QString&, bool) { }
