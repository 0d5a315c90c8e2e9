// Connecting the configured server accounts.
#include "frameworks/QKDataModelGUI/QKSynchronizeConnectedServers.h"

#include "frameworks/QKDataModel/QKDAVLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

namespace {

// Brings the configured DAV libraries online. Both entry points turn their arguments into a mask
// of record kinds, and a library is asked when it supports at least one of them; other types of
// library are passed over.
void connectServers(int mask)
{
    for (QKLibrary* library : QKLibraryManager::sharedManager().libraries()) {
        if (qobject_cast<QKDAVLibrary*>(library) && (library->modelSupportMask() & mask))
            library->goOnline();
    }
}

} // namespace

void QKSynchronizeConnectedServers(bool contacts, bool calendars, bool notes)
{
    // With all flags false the mask is 0 and matches nothing.
    connectServers((contacts ? QKContactsModelMask : 0) | (calendars ? QKCalendarsModelMask : 0)
        | (notes ? QKNotesModelMask : 0));
}

void QKSynchronizeConnectedServersInApplicationID(const QString& applicationID, bool connect)
{
    // Every application of the suite uses the same accounts.
    if (connect && !applicationID.isEmpty())
        connectServers(QKContactsModelMask | QKCalendarsModelMask | QKNotesModelMask);
}
