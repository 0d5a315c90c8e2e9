/*
 * Publishes a calendar in two steps that can run on different threads. The upload step derives the
 * address, writes the calendar as text and sends it with PUT, asking before it replaces an
 * existing file. The marking step stores the credential and writes the publication's state into
 * the calendar record. Its address and response arguments come from the upload, so the order is
 * fixed; publish runs both in one call.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarPublication.h"

#include "Organizer/Source/calendar-exchange/LWCalendarFileName.h"
#include "frameworks/QKDataModel/QKCalendarExporter.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/RUDazizodazi/StringEncoding.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpCredentialStore.h"

int LWCalendarPublication::excludeMask(bool publishAlarms, bool publishTasks)
{
    // The bits name what is left out, so the flags are inverted: alarms without tasks give 0 | 2 =
    // 2, both give 0, neither gives 4 | 2 = 6.
    return (publishAlarms ? 0 : 4) | (publishTasks ? 0 : 2);
}

QUrl LWCalendarPublication::uploadAddress(const QUrl& baseURL, const QString& fileName)
{
    QUrl address = baseURL;
    // The address is later stored in the calendar record by markPublished, so the name and
    // password must not stay in it. The upload reads them from settings.baseURL instead.
    address.setUserInfo({});
    // The path stays percent-encoded while it is put together, so an escaped character in the base
    // folder keeps its meaning when the path is set again.
    QString path = address.path(QUrl::FullyEncoded);
    // The base names a file itself, as in "/cal/Work.ICS", so it is taken as it is and fileName is
    // not used.
    if (path.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive))
        return address;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // An empty path has already become "/" above. This step is for a relative one: "cal" turns
    // into "cal/" and then "/cal/".
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // "My Work.ics" becomes "My%20Work.ics". A slash in the name is escaped too, so it can't add a
    // folder level.
    path += QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    address.setPath(path, QUrl::StrictMode);
    return address;
}

LWCalendarPublication::Outcome LWCalendarPublication::upload(const QKDMCalendar& calendar,
    const Settings& settings, const ReplaceQuestion& replace, platform::HttpClientDelegate* delegate,
    platform::HttpResponse* response, QUrl* address, platform::Error* error,
    const std::atomic<bool>* cancelled)
{
    // The address is written before the first check, so the caller has it even after a failure.
    // Neither address nor response may be null.
    const QString fileName = LWCalendarFileName::fileNameForTitle(settings.title);
    *address = uploadAddress(settings.baseURL, fileName);
    if (!QKDMCalendar::supportsPublishingToURL(*address, error))
        return Outcome::Failed;
    const QByteArray data = qkVCalRepresentationWithTitle(
        calendar, settings.title, excludeMask(settings.publishAlarms, settings.publishTasks));
    platform::HttpRequest request;
    request.url = *address;
    request.method = "PUT";
    request.body = data;
    request.credential = settings.credential;
    // A credential given in the settings wins; the user name and password inside the base address
    // are the fallback.
    if (request.credential.isEmpty() && !settings.baseURL.userName().isEmpty())
        request.credential = { settings.baseURL.userName(), settings.baseURL.password() };
    // FF FE or FE FF is the byte order mark of UTF-16. Neither byte can occur in UTF-8, so looking
    // at the first one is enough.
    const bool utf16 = !data.isEmpty() && (uchar(data[0]) == 0xFF || uchar(data[0]) == 0xFE);
    request.setHeader(
        "Content-Type", utf16 ? "text/calendar; charset=\"utf-16\"" : "text/calendar; charset=\"utf-8\"");
    // The first upload never overwrites a file that is there already, unless the user says so.
    request.setHeader("If-None-Match", "*");
    std::optional<platform::HttpResponse> answer
        = platform::HttpClient::perform(request, delegate, error, cancelled);
    // 412 is the server's answer when the If-None-Match condition fails, so a file exists there.
    // The status is read from error, so the question is put only to callers that pass one. No
    // replace function counts as a no.
    if (!answer && error && error->userInfo().value(platform::HTTPStatusCodeErrorKey).toInt() == 412) {
        if (!replace || !replace(fileName))
            return Outcome::Cancelled;
        // The second request goes out without the condition and so overwrites the file; leaving
        // the header in would only bring the same 412 again.
        request.headers.removeIf([](const auto& header) { return header.first == "If-None-Match"; });
        answer = platform::HttpClient::perform(request, delegate, error, cancelled);
    }
    if (!answer)
        return Outcome::Failed;
    *response = *answer;
    return Outcome::Published;
}

bool LWCalendarPublication::markPublished(QKDMCalendar& calendar, const Settings& settings,
    const QUrl& address, const platform::HttpResponse& response, platform::Error* error)
{
    // Has its own error object: a credential that can't be stored is logged, but the publication
    // still counts and the caller's error stays untouched.
    platform::Error keyring;
    if (!response.credential.isEmpty()
        && !platform::HttpCredentialStore::storeCredential(address, response.credential, &keyring))
        platform::logWarning(QStringLiteral("Warning: %1").arg(keyring.localizedDescription()));
    calendar.setPublishSubscribeExcludeMask(excludeMask(settings.publishAlarms, settings.publishTasks));
    calendar.setPublishSubscribeURL(address.toString());
    calendar.setPublishSubscribeStatus(QKDMCalendar::Published);
    calendar.setPublishSubscribeLastRefreshDate(QDateTime::currentDateTimeUtc());
    // For a published calendar the number works as a switch: LWCalendarPublishSubscribeUpdater
    // uploads changes when it is above 0.
    calendar.setPublishSubscribeRefreshInterval(settings.autoUpdate ? 1.0 : 0.0);
    calendar.setPublishSubscribeTitle(settings.title);
    calendar.setPublishSubscribeEncoding(UTF8StringEncoding);
    // Without the header this stores an empty tag, and the updater then sends its next upload
    // without an If-Match condition.
    calendar.setPublishSubscribeETag(QString::fromUtf8(response.header("ETag")));
    calendar.setLastPublishSubscribeOperationWorked(true);
    QKLibrary* library = calendar.library();
    if (!library)
        return true;
    // shared_from_this needs a calendar that is already held by a shared_ptr.
    library->updateRecord(calendar.shared_from_this());
    if (library->save(error))
        return true;
    // Drops the marks set above. The file is already on the server by now and stays there.
    library->discardChanges();
    return false;
}

LWCalendarPublication::Outcome LWCalendarPublication::publish(QKDMCalendar& calendar,
    const Settings& settings, const ReplaceQuestion& replace, platform::HttpClientDelegate* delegate,
    platform::Error* error)
{
    platform::HttpResponse response;
    QUrl address;
    const Outcome outcome = upload(calendar, settings, replace, delegate, &response, &address, error);
    if (outcome != Outcome::Published)
        return outcome;
    // Failed can therefore also mean that the upload worked but the library could not be saved.
    return markPublished(calendar, settings, address, response, error) ? Outcome::Published : Outcome::Failed;
}
