// libsecret, under one schema for the suite's server passwords.
#include "platform/net/SecretStore.h"

// glib names a member "signals", which Qt defines as a keyword.
#undef signals
#include <libsecret/secret.h>

namespace platform {

namespace {

const QString SecretStoreErrorDomain = QStringLiteral("SecretStoreErrorDomain");

const SecretSchema* schema()
{
    static const SecretSchema schema = { "com.varimel.ServerPassword", SECRET_SCHEMA_NONE,
        {
            { "server", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "user", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    return &schema;
}

bool failed(GError* gerror, Error* error)
{
    if (!gerror)
        return false;
    setError(error, Error::withDescription(SecretStoreErrorDomain, gerror->code, QString::fromUtf8(gerror->message)));
    g_error_free(gerror);
    return true;
}

} // namespace

QString SecretStore::passwordForServer(const QString& server, const QString& user, Error* error)
{
    GError* gerror = nullptr;
    const QByteArray s = server.toUtf8();
    const QByteArray u = user.toUtf8();
    gchar* password = secret_password_lookup_sync(
        schema(), nullptr, &gerror, "server", s.constData(), "user", u.constData(), nullptr);
    if (failed(gerror, error))
        return {};
    const QString result = password ? QString::fromUtf8(password) : QString();
    secret_password_free(password);
    return result;
}

bool SecretStore::storePassword(const QString& server, const QString& user, const QString& password,
    const QString& label, Error* error, Collection collection)
{
    GError* gerror = nullptr;
    const QByteArray s = server.toUtf8();
    const QByteArray u = user.toUtf8();
    const QByteArray p = password.toUtf8();
    const QByteArray l = label.toUtf8();
    const char* where = collection == Collection::Session ? SECRET_COLLECTION_SESSION : SECRET_COLLECTION_DEFAULT;
    const bool ok = secret_password_store_sync(schema(), where, l.constData(), p.constData(),
        nullptr, &gerror, "server", s.constData(), "user", u.constData(), nullptr);
    return !failed(gerror, error) && ok;
}

bool SecretStore::removePassword(const QString& server, const QString& user, Error* error)
{
    GError* gerror = nullptr;
    const QByteArray s = server.toUtf8();
    const QByteArray u = user.toUtf8();
    secret_password_clear_sync(schema(), nullptr, &gerror, "server", s.constData(), "user", u.constData(), nullptr);
    return !failed(gerror, error);
}

} // namespace platform
