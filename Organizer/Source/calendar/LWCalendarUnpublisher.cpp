// Unpublishing.
#include "Organizer/Source/calendar/LWCalendarUnpublisher.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/QKDAVManager.h"
#include "platform/net/SecretStore.h"

std::optional<LWCalendarCredential> LWCalendarUnpublisher::credentialForAddress(
    const QUrl& address, const PasswordLookup& lookup)
{
    const QString user = address.userName();
    if (address.host().isEmpty() || user.isEmpty())
        return std::nullopt;
    const QString password = lookup ? lookup(address.host(), user)
                                    : platform::SecretStore::passwordForServer(address.host(), user);
    if (password.isEmpty())
        return std::nullopt;
    return LWCalendarCredential { user, password };
}

bool LWCalendarUnpublisher::unpublish(const QKDMCalendarRef& calendar, const LWCalendarCredential& credential,
    platform::Error* error, bool* deletedOnServer)
{
    if (deletedOnServer)
        *deletedOnServer = false;
    if (!calendar || calendar->publishSubscribeStatus() != QKDMCalendar::Published)
        return false;
    if (!QKDAVManager::sharedManager().deleteFileAtURL(
            QUrl(calendar->publishSubscribeURL()), credential.user, credential.password, error))
        return false;
    if (deletedOnServer)
        *deletedOnServer = true;
    calendar->setValue(QVariant(), QKDMCalendarPublishSubscribeStatusProperty);
    for (const char* property : { "publishSubscribeExcludeMask", "publishSubscribeRefreshInterval",
             "publishSubscribeLastRefreshDate", "publishSubscribeTitle", "publishSubscribeEncoding" })
        calendar->setValue(QVariant(), QString::fromLatin1(property));
    calendar->setPublishSubscribeURL(QString());
    QKLibrary* const library = calendar->library();
    if (!library)
        return true;
    library->updateRecord(calendar);
    return library->save(error);
}
