/*
 * Keeps web passwords in SecretStore under a normalised server key, so that different spellings of
 * one address find the same entry. Reading and storing both build that key with serverKeyForURL,
 * and a change to its format would leave existing entries unfound.
 */
#include "platform/net/HttpCredentialStore.h"

#include "platform/net/SecretStore.h"

namespace platform {

namespace {

const QString HttpCredentialStoreErrorDomain = QStringLiteral("HttpCredentialStoreErrorDomain");

// Keeps the cause's code but puts it under this store's own domain, so the code has to be read as
// one of SecretStore's.
Error httpCredentialStoreError(const Error& cause)
{
    return Error::withDescription(HttpCredentialStoreErrorDomain, cause.code(),
        QStringLiteral("The password could not be kept in the desktop's secret store: %1")
            .arg(cause.localizedDescription()));
}

} // namespace

QString HttpCredentialStore::serverKeyForURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // An address without a port and one naming the default share an entry: https with host Files
    // and no port gives https, files and 443.
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return QStringLiteral("%1://%2:%3").arg(scheme, url.host().toLower()).arg(port);
}

QList<HttpCredential> HttpCredentialStore::credentialsForURL(const QUrl& url, Error* error)
{
    const QString server = serverKeyForURL(url);
    // A user named in the address is looked up directly, without listing the others.
    const QStringList users = url.userName().isEmpty() ? SecretStore::usersForServer(server, error)
                                                       : QStringList { url.userName() };
    QList<HttpCredential> credentials;
    for (const QString& user : users) {
        const QString password = SecretStore::passwordForServer(server, user, error);
        // Users without a readable password are left out, so one failed lookup does not hide the
        // remaining credentials.
        if (!user.isEmpty() && !password.isEmpty())
            credentials.append({ user, password });
    }
    return credentials;
}

bool HttpCredentialStore::storeCredential(const QUrl& url, const HttpCredential& credential, Error* error)
{
    // Refused before the secret store is contacted; the error is left untouched in this case.
    if (credential.isEmpty())
        return false;
    const QString server = serverKeyForURL(url);
    Error cause;
    if (!SecretStore::storePassword(server, credential.user, credential.password,
            QStringLiteral("%1 at %2").arg(credential.user, server), &cause)) {
        setError(error, httpCredentialStoreError(cause));
        return false;
    }
    return true;
}

} // namespace platform
