// Unpublishing.
#include "Organizer/Source/calendar/LWCalendarUnpublisher.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/QKDAVManager.h"
#include "platform/net/HttpCredentialStore.h"

std::optional<LWCalendarCredential> LWCalendarUnpublisher::credentialForAddress(const QUrl& address)
{
    // Without a host there is no server to look up a credential for.
    if (address.host().isEmpty())
        return std::nullopt;
    const QList<platform::HttpCredential> stored = platform::HttpCredentialStore::credentialsForURL(address);
    if (stored.isEmpty())
        return std::nullopt;
    return LWCalendarCredential { stored.first().user, stored.first().password };
}

bool LWCalendarUnpublisher::unpublish(const QKDMCalendarRef& calendar, const LWCalendarCredential& credential,
    platform::Error* error, bool* deletedOnServer)
{
    if (deletedOnServer)
        *deletedOnServer = false;
    // A calendar that is not published is refused here with the error left unfilled.
    if (!calendar || calendar->publishSubscribeStatus() != QKDMCalendar::Published)
        return false;
    // The deletion comes before the clearing below, because the address is read from the calendar
    // and a refusal by the server must leave the publish settings intact.
    if (!QKDAVManager::sharedManager().deleteFileAtURL(
            QUrl(calendar->publishSubscribeURL()), credential.user, credential.password, error))
        return false;
    // Set before the save, so that after a false result the caller can tell a failed save from a
    // file still on the server.
    if (deletedOnServer)
        *deletedOnServer = true;
    calendar->setValue(QVariant(), QKDMCalendarPublishSubscribeStatusProperty);
    for (const char* property : { "publishSubscribeExcludeMask", "publishSubscribeRefreshInterval",
             "publishSubscribeLastRefreshDate", "publishSubscribeTitle", "publishSubscribeEncoding" })
        calendar->setValue(QVariant(), QString::fromLatin1(property));
    calendar->setPublishSubscribeURL(QString());
    QKLibrary* const library = calendar->library();
    // A calendar outside any library has nothing to save, so the cleared settings count as
    // success.
    if (!library)
        return true;
    library->updateRecord(calendar);
    return library->save(error);
}
