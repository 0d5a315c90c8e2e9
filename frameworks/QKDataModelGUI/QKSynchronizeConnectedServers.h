// Connects the configured server accounts of the library manager.
#pragma once

#include <QString>

// Connects every configured server library; the flags ask for contacts,
// calendars and notes servers.
void QKSynchronizeConnectedServers(bool contacts, bool calendars, bool notes);
// The same for the accounts an application uses, by its identifier.
void QKSynchronizeConnectedServersInApplicationID(const QString& applicationID, bool connect);
