// One HTTP or HTTPS exchange through libcurl, blocking, on any thread: at most
// five redirects and never from https down to http; only a 2xx answer (or a
// 304 when the request allows it) succeeds; a password is sent only after the
// server asked for one with a 401, a stored one first, then the delegate's.
// Certificates are verified unless the user accepted the one a host shows.
#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <atomic>

namespace platform {

extern const QString URLErrorDomain; // "NSURLErrorDomain"
extern const QString ErrorFailingURLKey; // "NSErrorFailingURLKey"
extern const QString HTTPStatusCodeErrorKey; // "HTTPStatusCode"
extern const QString PeerCertificateDigestKey; // "PeerCertificateSHA256"

enum URLErrorCode : qint64 {
    URLErrorCancelled = -999,
    URLErrorBadURL = -1000,
    URLErrorTimedOut = -1001,
    URLErrorUnsupportedURL = -1002,
    URLErrorCannotFindHost = -1003,
    URLErrorCannotConnectToHost = -1004,
    URLErrorNetworkConnectionLost = -1005,
    URLErrorHTTPTooManyRedirects = -1007,
    URLErrorBadServerResponse = -1011,
    URLErrorUserAuthenticationRequired = -1013,
    URLErrorRedirectToNonExistentLocation = -1010,
    URLErrorSecureConnectionFailed = -1200,
    URLErrorServerCertificateHasBadDate = -1201,
    URLErrorServerCertificateUntrusted = -1202,
    URLErrorServerCertificateHasUnknownRoot = -1203,
    URLErrorServerCertificateNotYetValid = -1204,
    // The server answered with a status outside 2xx; HTTPStatusCodeErrorKey holds it.
    URLErrorHTTPStatus = -1100,
};

// Whether the error is one of the server-certificate errors (-1204 to -1201).
bool isServerCertificateError(const Error& error);

struct HttpCredential {
    QString user;
    QString password;
    bool isEmpty() const { return user.isEmpty() || password.isEmpty(); }
};

struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    double timeoutInterval = 60.0;
    // Offered after a 401, before any stored one: what the user just typed.
    HttpCredential credential;
    // Whether stored passwords may answer a 401.
    bool useStoredCredentials = true;
    // Whether 304 Not Modified counts as success (conditional requests).
    bool acceptsNotModified = false;

    void setHeader(const QByteArray& name, const QByteArray& value);
};

struct HttpResponse {
    int statusCode = 0;
    QUrl url; // after redirects
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The credential that the server accepted, when one was sent.
    HttpCredential credential;

    QByteArray header(const QByteArray& name) const;
    // The charset of the content type, or an empty text when it names none.
    QString textEncodingName() const;
    // The declared content length, or -1.
    qint64 expectedContentLength() const;
};

class HttpClientDelegate {
public:
    virtual ~HttpClientDelegate() = default;
    virtual void httpDidReceiveResponse(const HttpResponse& /*headersOnly*/) { }
    virtual void httpDidReceiveDataOfLength(qint64 /*length*/) { }
    virtual void httpDidSendDataOfLength(qint64 /*length*/) { }
    // Asked after a 401 that no offered or stored credential answered;
    // false gives up with the 401.
    virtual bool httpCredentialForChallenge(
        const QUrl& /*url*/, const QString& /*realm*/, HttpCredential* /*credential*/)
    {
        return false;
    }
};

class HttpClient {
public:
    // The answer when it succeeded; otherwise nothing and the error (domain
    // URLErrorDomain, failing address in ErrorFailingURLKey). The cancel flag
    // may be set from another thread.
    static std::optional<HttpResponse> perform(const HttpRequest& request,
        HttpClientDelegate* delegate = nullptr, Error* error = nullptr,
        const std::atomic<bool>* cancelled = nullptr);

    // Trusts the certificate (its SHA-256 digest, as PeerCertificateDigestKey
    // of a certificate error gives it) for the host until the process ends.
    static void trustCertificateForHost(const QString& host, const QByteArray& sha256Digest);
    static void forgetTrustedCertificates();
};

} // namespace platform
