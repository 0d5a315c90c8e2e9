/*
 * Performs blocking HTTP requests by running one libcurl transfer per loop turn and deciding after
 * each whether to return, follow a redirect or try another credential. HttpClient::perform owns
 * the loop, and httpRunExchange builds a fresh curl handle for each turn. The curl callbacks fill
 * the shared HttpExchange and inform the delegate while the transfer runs. Accepted server keys
 * live in one process-wide table behind a mutex; https exchanges read it, and the trust methods
 * change it. When verification fails, a second connection reads the server's key digest, which a
 * caller can pass to trustCertificateForHost before performing the request again.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/HttpCredentialStore.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform {

const QString URLErrorDomain = QStringLiteral("NSURLErrorDomain");
const QString ErrorFailingURLKey = QStringLiteral("NSErrorFailingURLKey");
const QString HTTPStatusCodeErrorKey = QStringLiteral("HTTPStatusCode");
const QString PeerCertificateDigestKey = QStringLiteral("PeerCertificateSHA256");

namespace {

constexpr int httpMaximumRedirects = 5;

// The once flag lets several threads make their first request together, with a single one running
// the global initialisation while the others wait for it.
void httpInitialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct HttpCurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HttpHeaderListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Guards httpTrustedKeys, which any requesting thread may read while another adds or clears keys.
// Take it before touching the table.
QMutex& httpTrustMutex()
{
    static QMutex mutex;
    return mutex;
}

// Public-key digests the user accepted, by host.
QHash<QString, QByteArray>& httpTrustedKeys()
{
    static QHash<QString, QByteArray> keys;
    return keys;
}

// Copies the digest out under the lock, so the caller holds nothing during the transfer. Hosts are
// lowercased here and on insertion, so the two must stay alike. An empty result means normal
// certificate verification.
QByteArray httpTrustedKeyForHost(const QString& host)
{
    const QMutexLocker lock(&httpTrustMutex());
    return httpTrustedKeys().value(host.toLower());
}

Error httpError(qint64 code, const QUrl& url, const QString& description)
{
    Error error = Error::withDescription(URLErrorDomain, code, description);
    error.userInfo().insert(ErrorFailingURLKey, url.toString());
    return error;
}

// The exchange of one request with one address, without redirects.
struct HttpExchange {
    // These three pointers are borrowed and must outlive the transfer. The delegate and the cancel
    // flag may be null, the request may not.
    const HttpRequest* request;
    HttpClientDelegate* delegate;
    const std::atomic<bool>* cancelled;
    HttpResponse response;
    qint64 sent = 0;
    bool gotHeaders = false;
    // Keeps httpDidReceiveResponse to one call per exchange: the first body chunk sets it, and
    // perform makes the call itself when a successful answer had no body.
    bool reportedResponse = false;
};

// Called by curl for each chunk of body. The status is already known because the header callback
// has run before it.
size_t httpWriteBody(char* data, size_t size, size_t count, void* context)
{
    auto* exchange = static_cast<HttpExchange*>(context);
    const size_t length = size * count;
    // Redirect and challenge bodies are not the answer.
    const int status = exchange->response.statusCode;
    const bool final = (status >= 200 && status < 300) || status == 304;
    if (final) {
        if (!exchange->reportedResponse && exchange->delegate) {
            exchange->reportedResponse = true;
            exchange->delegate->httpDidReceiveResponse(exchange->response);
        }
        // The delegate was told of the response before this append, so the response it sees there
        // has an empty body.
        exchange->response.body.append(data, qsizetype(length));
        if (exchange->delegate)
            exchange->delegate->httpDidReceiveDataOfLength(qint64(length));
    }
    // Discarded bytes are reported as consumed too, since curl treats any other count as a write
    // error and ends the transfer.
    return length;
}

// Curl hands over one header line at a time, including the status line and the blank line that
// ends the block. A blank line matches neither branch and is ignored.
size_t httpReadHeader(char* data, size_t size, size_t count, void* context)
{
    auto* exchange = static_cast<HttpExchange*>(context);
    const size_t length = size * count;
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new answer (after a 100 Continue or an interim one) starts over.
        exchange->response.headers.clear();
        const QList<QByteArray> parts = line.split(' ');
        // "HTTP/1.1 404 Not Found" splits at the spaces and gives 404. A missing or unreadable
        // number gives 0, which perform reports as a failing status.
        exchange->response.statusCode = parts.size() > 1 ? parts[1].toInt() : 0;
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        // Only the first colon separates, so "X: a:b" becomes the name X with the value a:b.
        // Repeated names are kept as separate entries in the order received.
        exchange->response.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    return length;
}

struct HttpUploadState {
    const QByteArray* body;
    qint64 offset = 0;
    HttpExchange* exchange;
};

// Copies the next piece of the body into curl's buffer and moves the offset. With a body of 20000
// bytes and a buffer of 16384, the calls return 16384, then 3616, then 0, which tells curl that
// the body has ended.
size_t httpReadBody(char* buffer, size_t size, size_t count, void* context)
{
    auto* upload = static_cast<HttpUploadState*>(context);
    const qint64 left = upload->body->size() - upload->offset;
    const qint64 length = std::min<qint64>(left, qint64(size * count));
    memcpy(buffer, upload->body->constData() + upload->offset, size_t(length));
    upload->offset += length;
    // Counts bytes handed to curl. A body that is sent again after a rewind, a redirect or a 401
    // is reported again, so the sum can exceed the body's size.
    if (length > 0 && upload->exchange->delegate)
        upload->exchange->delegate->httpDidSendDataOfLength(length);
    return size_t(length);
}

// Lets curl rewind the body when it has to send it again on the same handle. Only absolute offsets
// from 0 up to and including the body's size are accepted.
int httpSeekBody(void* context, curl_off_t offset, int origin)
{
    auto* upload = static_cast<HttpUploadState*>(context);
    if (origin != SEEK_SET || offset < 0 || offset > upload->body->size())
        return CURL_SEEKFUNC_FAIL;
    upload->offset = offset;
    return CURL_SEEKFUNC_OK;
}

// Curl calls this during the transfer, also while no data moves, so a cancel takes effect on a
// stalled connection. A nonzero answer aborts with CURLE_ABORTED_BY_CALLBACK, which becomes
// URLErrorCancelled.
int httpProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* exchange = static_cast<HttpExchange*>(context);
    return exchange->cancelled && exchange->cancelled->load() ? 1 : 0;
}

// Folds curl's codes into the URL error codes callers test for. Codes without a case of their own,
// such as a handle that could not be created, become URLErrorBadServerResponse.
qint64 httpErrorCodeForCurl(CURLcode code)
{
    switch (code) {
    case CURLE_URL_MALFORMAT:
        return URLErrorBadURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return URLErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return URLErrorCannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return URLErrorTimedOut;
    case CURLE_ABORTED_BY_CALLBACK:
        return URLErrorCancelled;
    // A failed chain or host check and a changed key on a host with an accepted one share this
    // code, and it is the one that makes perform fetch the key digest.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return URLErrorServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
        return URLErrorSecureConnectionFailed;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return URLErrorNetworkConnectionLost;
    default:
        return URLErrorBadServerResponse;
    }
}

// The subjectPublicKeyInfo of a DER certificate, found by walking the
// tbsCertificate's fields; empty when the bytes are no certificate.
QByteArray httpSubjectPublicKeyInfo(const QByteArray& der)
{
    qsizetype at = 0;
    // Reads one tag and length; answers the content's start and length.
    auto element = [&der](qsizetype from, uchar* tag, qsizetype* start, qsizetype* length) {
        if (from + 2 > der.size())
            return false;
        *tag = uchar(der[from]);
        qsizetype position = from + 1;
        qsizetype size = uchar(der[position++]);
        // With the high bit set, the low seven bits count the length bytes that follow: 82 01 22
        // in hexadecimal means two bytes and a length of 290. Without it the byte is the length
        // itself, up to 127. The indefinite form (80) and more than four bytes are rejected.
        if (size & 0x80) {
            const int bytes = int(size & 0x7F);
            if (bytes < 1 || bytes > 4 || position + bytes > der.size())
                return false;
            size = 0;
            for (int i = 0; i < bytes; ++i)
                size = (size << 8) | uchar(der[position++]);
        }
        // Content that would run past the buffer is refused, so callers can use start and length
        // without checking them again.
        if (position + size > der.size())
            return false;
        *start = position;
        *length = size;
        return true;
    };
    uchar tag = 0;
    qsizetype start = 0;
    qsizetype length = 0;
    // Steps into the outer sequence, whose content begins with the tbsCertificate. The next call
    // therefore reads from this start.
    if (!element(at, &tag, &start, &length) || tag != 0x30)
        return {};
    if (!element(start, &tag, &start, &length) || tag != 0x30) // tbsCertificate
        return {};
    at = start;
    const qsizetype end = start + length;
    int field = 0;
    while (at < end && element(at, &tag, &start, &length)) {
        // The version is optional, so it is skipped without being counted. The numbering is then
        // the same with or without it: serial number 0, signature algorithm 1, issuer 2, validity
        // 3, subject 4, public key 5.
        if (field == 0 && tag == 0xA0) { // explicit version
            at = start + length;
            continue;
        }
        // The slice starts at the tag, not at the content, because key pinning hashes the whole
        // encoded element including its tag and length.
        if (field == 5)
            return tag == 0x30 ? der.mid(at, start + length - at) : QByteArray();
        ++field;
        at = start + length;
    }
    return {};
}

// The SHA-256 digest of the public key that the server at the address shows,
// read over a connection that checks nothing and sends nothing.
QByteArray httpPeerPublicKeyDigest(const QUrl& url)
{
    const std::unique_ptr<CURL, HttpCurlCleanup> curl(curl_easy_init());
    if (!curl)
        return {};
    const QByteArray address = url.toEncoded();
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.constData());
    // Curl connects and completes the TLS handshake, then stops before any HTTP request, so no
    // header, body or credential goes out.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    // Certificate details are collected only when asked for before the transfer; without this the
    // list read below would have nothing in it.
    curl_easy_setopt(curl.get(), CURLOPT_CERTINFO, 1L);
    // The certificate has already failed verification when perform gets here, so checking it again
    // would end the connection before its key could be read.
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 15L);
    if (curl_easy_perform(curl.get()) != CURLE_OK)
        return {};
    curl_certinfo* info = nullptr;
    if (curl_easy_getinfo(curl.get(), CURLINFO_CERTINFO, &info) != CURLE_OK || !info
        || info->num_of_certs < 1)
        return {};
    // Index 0 is the server's own certificate; later ones belong to its issuers. Its details are a
    // list of "name:value" texts, of which "Cert:" holds the PEM form.
    for (curl_slist* item = info->certinfo[0]; item; item = item->next) {
        const QByteArray entry(item->data);
        if (!entry.startsWith("Cert:"))
            continue;
        QByteArray pem = entry.mid(5);
        // Removing the PEM markers and then all white space leaves plain base64, which decodes to
        // the DER bytes the parser walks.
        pem.replace("-----BEGIN CERTIFICATE-----", "").replace("-----END CERTIFICATE-----", "");
        const QByteArray key
            = httpSubjectPublicKeyInfo(QByteArray::fromBase64(pem.simplified().replace(" ", "")));
        // This is the same digest of the public key that CURLOPT_PINNEDPUBLICKEY compares, so the
        // value can be stored and used as a pin unchanged.
        return key.isEmpty() ? QByteArray() : QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    }
    return {};
}

bool httpIsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Runs one exchange with the address and the credential (none when empty).
CURLcode httpRunExchange(HttpExchange& exchange, const QUrl& url, const QByteArray& method,
    const HttpCredential& credential, bool digest, QByteArray* redirect, char* errorText)
{
    const HttpRequest& request = *exchange.request;
    const std::unique_ptr<CURL, HttpCurlCleanup> curl(curl_easy_init());
    if (!curl)
        return CURLE_FAILED_INIT;
    // The exchange is reused for every turn of perform's loop. Starting from an empty response
    // keeps the headers of a redirect or a 401 out of the next answer.
    exchange.response = HttpResponse();
    exchange.response.url = url;
    exchange.reportedResponse = false;
    CURL* handle = curl.get();
    const QByteArray address = url.toEncoded();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are left to perform, which has to drop credentials and refuse a step down to http
    // before the next address is contacted.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    // At least one second: 60.0 gives 60000 milliseconds and 0.25 gives 1000. The limit covers
    // this exchange alone, so a request with redirects or retries may take longer in total.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(std::max(1.0, request.timeoutInterval) * 1000));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, httpWriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, httpReadHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, httpProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange);
    const QByteArray caFile = qgetenv("SSL_CERT_FILE");
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    QByteArray pin;
    if (url.scheme() == QLatin1String("https")) {
        // Looked up for each exchange, so after a redirect the key accepted for the new host
        // applies, not that of the first one.
        const QByteArray trusted = httpTrustedKeyForHost(url.host());
        if (!trusted.isEmpty()) {
            // The user accepted this key for the host: it stands in for the chain.
            pin = "sha256//" + trusted.toBase64();
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
            // Curl compares the pin even with chain and host checks off. A server showing another
            // key fails with CURLE_SSL_PINNEDPUBKEYNOTMATCH before the request is sent.
            curl_easy_setopt(handle, CURLOPT_PINNEDPUBLICKEY, pin.constData());
        }
    }
    std::unique_ptr<curl_slist, HttpHeaderListCleanup> headers;
    for (const auto& [name, value] : request.headers) {
        const QByteArray line = name + ": " + value;
        // Appending returns the head of the list. Ownership is released first so that reset does
        // not free the list that was just extended.
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    }
    // No "Expect: 100-continue" round: small bodies go at once.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // Made anew for each exchange, so a repeated request sends its body from the start. Curl keeps
    // only the address, so it must stay in scope until the transfer ends.
    HttpUploadState upload { &request.body, 0, &exchange };
    if (method == "GET") {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else if (method == "PUT" || method == "POST") {
        // Upload mode reads the body through the callbacks and would by itself send PUT. For POST
        // only the method name is replaced below.
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, httpReadBody);
        curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
        curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, httpSeekBody);
        curl_easy_setopt(handle, CURLOPT_SEEKDATA, &upload);
        if (method == "POST")
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "POST");
    } else {
        // Other methods go out by name and without request.body, which is sent for PUT and POST
        // alone.
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.constData());
        // The answer to HEAD may declare a length but carries no body. Without this option curl
        // would wait for bytes that do not come.
        if (method == "HEAD")
            curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    }
    const QByteArray user = credential.user.toUtf8();
    const QByteArray password = credential.password.toUtf8();
    if (!credential.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
        // The scheme the server asked for, so that no probing round trip goes first.
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, long(digest ? CURLAUTH_DIGEST : CURLAUTH_BASIC));
    }
    const CURLcode code = curl_easy_perform(handle);
    // The redirect target belongs to the curl handle, which is freed on return, so it is copied.
    // It stays empty when the answer had no Location, and perform then reports an unusable
    // redirect.
    if (code == CURLE_OK && httpIsRedirect(exchange.response.statusCode)) {
        char* location = nullptr;
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location);
        *redirect = location ? QByteArray(location) : QByteArray();
    }
    return code;
}

// Takes the first quoted realm, so Basic realm="Staff" gives Staff. The result is empty when the
// header is missing or names none.
QString httpChallengeRealm(const HttpResponse& response)
{
    static const QRegularExpression realm(
        QStringLiteral("realm=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    return realm.match(QString::fromUtf8(response.header("WWW-Authenticate"))).captured(1);
}

} // namespace

// The codes are negative, so -1204 is the lower bound and -1201 the upper. A failed secure
// connection (-1200) lies outside the range.
bool isServerCertificateError(const Error& error)
{
    return error.domain() == URLErrorDomain && error.code() >= URLErrorServerCertificateNotYetValid
        && error.code() <= URLErrorServerCertificateHasBadDate;
}

// Replaces every header of that name whatever its case: setting "accept" removes an earlier
// "Accept", and the new one goes to the end of the list.
void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    headers.removeIf(
        [&name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    // No line break of a value reaches the request.
    QByteArray clean = value;
    clean.replace('\r', ' ').replace('\n', ' ');
    headers.append({ name, clean });
}

// The first match wins and case is ignored. Later headers of the same name can only be found by
// walking the list.
QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Accepts the value with or without quotes: text/html; charset="utf-8" gives utf-8. The text is
// returned as the server wrote it, without checking that such an encoding exists.
QString HttpResponse::textEncodingName() const
{
    static const QRegularExpression charset(
        QStringLiteral(";\\s*charset\\s*=\\s*\"?([^\";\\s]+)"), QRegularExpression::CaseInsensitiveOption);
    return charset.match(QString::fromLatin1(header("Content-Type"))).captured(1);
}

// A missing, unreadable or negative length gives -1, so 0 always means that an empty body was
// declared.
qint64 HttpResponse::expectedContentLength() const
{
    bool ok = false;
    const qint64 length = header("Content-Length").toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
}

std::optional<HttpResponse> HttpClient::perform(const HttpRequest& request, HttpClientDelegate* delegate,
    Error* error, const std::atomic<bool>* cancelled)
{
    httpInitialiseCurl();
    QUrl url = request.url;
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        || url.host().isEmpty()) {
        setError(error,
            httpError(
                URLErrorUnsupportedURL, url, QStringLiteral("The address is not an http or https address.")));
        return std::nullopt;
    }
    HttpExchange exchange { &request, delegate, cancelled, {} };
    QByteArray method = request.method;
    bool wentSecure = url.scheme() == QLatin1String("https");
    int redirects = 0;
    // Credentials to offer after a 401, in turn: the given one, then the stored ones.
    QList<HttpCredential> offers;
    bool offersMade = false;
    HttpCredential sending;
    bool digest = false;
    // Credentials written in the address come first in the queue, and only when both parts are
    // present. They are then removed from the address so that curl does not send them before a 401
    // and they do not show up in errors.
    if (!url.userName().isEmpty() && !url.password().isEmpty())
        offers.append({ url.userName(), url.password() });
    url.setUserInfo({});
    // Each turn runs one exchange. A redirect or a 401 with a further credential changes the state
    // above and goes round again; every other outcome returns.
    for (;;) {
        char errorText[CURL_ERROR_SIZE] = {};
        QByteArray redirect;
        const CURLcode code = httpRunExchange(exchange, url, method, sending, digest, &redirect, errorText);
        if (code != CURLE_OK) {
            const qint64 urlCode = httpErrorCodeForCurl(code);
            const QString detail
                = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code));
            Error failure = httpError(
                urlCode, url, urlCode == URLErrorCancelled ? QStringLiteral("cancelled") : detail);
            // The digest is added only when the key could be read. Its absence means there is
            // nothing the user could be asked to accept.
            if (urlCode == URLErrorServerCertificateUntrusted) {
                const QByteArray digest = httpPeerPublicKeyDigest(url);
                if (!digest.isEmpty())
                    failure.userInfo().insert(PeerCertificateDigestKey, digest);
            }
            setError(error, failure);
            return std::nullopt;
        }
        const int status = exchange.response.statusCode;
        if (httpIsRedirect(status)) {
            const QUrl next = url.resolved(QUrl::fromEncoded(redirect));
            // Counted before the target is looked at: the fifth redirect is followed, while the
            // sixth makes the count 6 and fails.
            if (++redirects > httpMaximumRedirects) {
                setError(error,
                    httpError(URLErrorHTTPTooManyRedirects, url,
                        QStringLiteral("The server redirected too many times.")));
                return std::nullopt;
            }
            if (redirect.isEmpty() || !next.isValid()
                || (next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https"))) {
                setError(error,
                    httpError(URLErrorRedirectToNonExistentLocation, url,
                        QStringLiteral("The server redirected to an unusable address.")));
                return std::nullopt;
            }
            // Once an https address has been part of the chain, http is refused for the rest of
            // it, even if the request itself began with http.
            if (wentSecure && next.scheme() == QLatin1String("http")) {
                setError(error,
                    httpError(URLErrorSecureConnectionFailed, url,
                        QStringLiteral("The server redirected from a secure address to an insecure one.")));
                return std::nullopt;
            }
            wentSecure = wentSecure || next.scheme() == QLatin1String("https");
            // A credential given for one server is never offered to another.
            if (next.host() != url.host() || next.scheme() != url.scheme() || next.port() != url.port()) {
                sending = {};
                offers.clear();
                // Marking the offers as made keeps the request's credential and the stored ones
                // from being queued for the new server. A 401 from it goes straight to the
                // delegate. An address naming port 443 and one naming none count as different
                // here.
                offersMade = true;
            }
            // These cases continue with a GET, which sends no body. After 307 and 308, and for a
            // PUT after 301 or 302, the method and body are sent again to the new address.
            if (status == 303 || ((status == 301 || status == 302) && method == "POST"))
                method = "GET";
            url = next;
            url.setUserInfo({});
            continue;
        }
        if (status == 401) {
            // The queue is filled at the first 401 only. Refilling it later would offer refused
            // credentials again without end.
            if (!offersMade) {
                offersMade = true;
                if (!request.credential.isEmpty())
                    offers.append(request.credential);
                if (request.useStoredCredentials) {
                    for (const HttpCredential& stored : HttpCredentialStore::credentialsForURL(url))
                        offers.append(stored);
                }
            }
            HttpCredential next;
            if (!offers.isEmpty()) {
                // Each 401 uses up one offer. When none is left the delegate is asked, and asked
                // again after every further refusal, until it returns false or an empty
                // credential.
                next = offers.takeFirst();
            } else if (!delegate
                || !delegate->httpCredentialForChallenge(url, httpChallengeRealm(exchange.response), &next)
                || next.isEmpty()) {
                Error failure = httpError(URLErrorUserAuthenticationRequired, url,
                    QStringLiteral("The server refused the user name and password (HTTP 401)."));
                failure.userInfo().insert(HTTPStatusCodeErrorKey, status);
                setError(error, failure);
                return std::nullopt;
            }
            sending = next;
            // Taken from the newest challenge, since it decides how the next exchange
            // authenticates. A header that does not begin with "digest" selects Basic.
            digest = exchange.response.header("WWW-Authenticate").trimmed().toLower().startsWith("digest");
            continue;
        }
        if ((status >= 200 && status < 300) || (status == 304 && request.acceptsNotModified)) {
            if (!exchange.reportedResponse && delegate)
                delegate->httpDidReceiveResponse(exchange.response);
            // Set after the delegate has seen the response, so only the returned value carries it.
            // It is empty when no credential was needed.
            exchange.response.credential = sending;
            return exchange.response;
        }
        Error failure = httpError(
            URLErrorHTTPStatus, url, QStringLiteral("The server answered with HTTP status %1.").arg(status));
        failure.userInfo().insert(HTTPStatusCodeErrorKey, status);
        setError(error, failure);
        return std::nullopt;
    }
}

// Replaces any key accepted earlier for the host and applies to all its ports. Exchanges that have
// already read the table are not affected.
void HttpClient::trustCertificateForHost(const QString& host, const QByteArray& sha256Digest)
{
    const QMutexLocker lock(&httpTrustMutex());
    httpTrustedKeys().insert(host.toLower(), sha256Digest);
}

void HttpClient::forgetTrustedCertificates()
{
    const QMutexLocker lock(&httpTrustMutex());
    httpTrustedKeys().clear();
}

} // namespace platform
