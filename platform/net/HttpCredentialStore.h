// Passwords of web servers in the desktop's secret store, kept by scheme,
// host, effective port (80 or 443 when the address names none) and user.
#pragma once

#include "platform/net/HttpClient.h"

namespace platform {

class HttpCredentialStore {
public:
    // "https://host:443": the server a password is kept for.
    static QString serverKeyForURL(const QUrl& url);
    // The stored credentials for the address: the one of its user when it
    // names one, else every stored one, oldest first.
    static QList<HttpCredential> credentialsForURL(const QUrl& url, Error* error = nullptr);
    // An empty user or password is never stored; without a secret service the
    // error says so.
    static bool storeCredential(const QUrl& url, const HttpCredential& credential, Error* error = nullptr);
};

} // namespace platform
