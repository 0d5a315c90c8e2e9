// HTTP DELETE through libcurl.
#include "frameworks/RUDazizodazi/QKDAVManager.h"

#include <curl/curl.h>

#include <memory>

namespace {

const QString davManagerErrorDomain = QStringLiteral("QKDAVManagerErrorDomain");

// Returning the full byte count tells libcurl that the chunk was taken; a smaller number would end
// the transfer with a write error. With no callback set, libcurl would print the response body to
// standard output.
size_t davManagerDiscardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

} // namespace

QKDAVManager& QKDAVManager::sharedManager()
{
    static QKDAVManager manager;
    return manager;
}

bool QKDAVManager::deleteFileAtURL(
    const QUrl& url, const QString& user, const QString& password, platform::Error* error)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        platform::setError(error,
            platform::Error::withDescription(davManagerErrorDomain, 1,
                QStringLiteral("“%1” is not a web address.").arg(url.toDisplayString())));
        return false;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        platform::setError(error,
            platform::Error::withDescription(
                davManagerErrorDomain, 2, QStringLiteral("No transfer could start.")));
        return false;
    }
    // The user and password travel as options, never inside the address.
    QUrl address = url;
    address.setUserInfo(QString());
    const QByteArray target = address.toEncoded();
    const QByteArray name = user.toUtf8();
    const QByteArray secret = password.toUtf8();
    curl_easy_setopt(curl.get(), CURLOPT_URL, target.constData());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // Replaces only the method word of the request; the server may still send a body, which the
    // write callback drops.
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, "DELETE");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // libcurl reads numeric options as long from its variable arguments, hence the cast from int.
    // Zero would mean no time limit.
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, long(_timeout));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, davManagerDiscardBody);
    if (!user.isEmpty()) {
        // With two methods allowed, libcurl finds out which ones the server offers and prefers
        // Digest to Basic.
        curl_easy_setopt(curl.get(), CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        curl_easy_setopt(curl.get(), CURLOPT_USERNAME, name.constData());
        curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, secret.constData());
    }
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        platform::setError(error,
            platform::Error::withDescription(
                davManagerErrorDomain, 3, QString::fromUtf8(curl_easy_strerror(result))));
        return false;
    }
    // CURLE_OK says only that the exchange completed. A 404 or an unfollowed 302 gets this far
    // too, so the status has to be checked separately.
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) {
        // The error code is the HTTP status itself, so a 404 is reported as 404, while 1, 2 and 3
        // stand for the failures above.
        platform::setError(error,
            platform::Error::withDescription(davManagerErrorDomain, status,
                QStringLiteral("The server %1 refused to remove the file (HTTP status %2).")
                    .arg(url.host())
                    .arg(status)));
        return false;
    }
    return true;
}
