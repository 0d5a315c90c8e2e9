// libsecret, under one schema for the suite's server passwords.
#include "platform/net/SecretStore.h"

// glib names a member "signals", which Qt defines as a keyword.
#undef signals
#include <libsecret/secret.h>

#include <algorithm>

namespace platform {

namespace {

const QString SecretStoreErrorDomain = QStringLiteral("SecretStoreErrorDomain");

// The schema name is part of every match, because SECRET_SCHEMA_NONE leaves name matching on.
// Changing the name or an attribute therefore hides passwords stored before. The entry with a null
// name ends the attribute list.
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

// Turns a GError into an Error and takes ownership of it: the code and text are copied before
// g_error_free, so the caller must not touch gerror afterwards. A null gerror means success and
// leaves error alone.
bool failed(GError* gerror, Error* error)
{
    if (!gerror)
        return false;
    setError(error,
        Error::withDescription(SecretStoreErrorDomain, gerror->code, QString::fromUtf8(gerror->message)));
    g_error_free(gerror);
    return true;
}

} // namespace

QString SecretStore::passwordForServer(const QString& server, const QString& user, Error* error)
{
    GError* gerror = nullptr;
    // Named byte arrays keep the UTF-8 text alive while libsecret reads the raw pointers; the last
    // nullptr ends the list of attribute pairs.
    const QByteArray s = server.toUtf8();
    const QByteArray u = user.toUtf8();
    gchar* password = secret_password_lookup_sync(
        schema(), nullptr, &gerror, "server", s.constData(), "user", u.constData(), nullptr);
    if (failed(gerror, error))
        return {};
    // A missing password is null without a GError, so the result is then a null QString and error
    // stays untouched.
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
    const char* where
        = collection == Collection::Session ? SECRET_COLLECTION_SESSION : SECRET_COLLECTION_DEFAULT;
    // Storing again for the same server and user in that collection replaces the item instead of
    // adding a second one.
    const bool ok = secret_password_store_sync(schema(), where, l.constData(), p.constData(), nullptr,
        &gerror, "server", s.constData(), "user", u.constData(), nullptr);
    return !failed(gerror, error) && ok;
}

QStringList SecretStore::usersForServer(const QString& server, Error* error)
{
    GError* gerror = nullptr;
    const QByteArray s = server.toUtf8();
    // The table has no destroy functions: it borrows the literal and the bytes of s, so s must
    // outlive the search.
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("server"), const_cast<char*>(s.constData()));
    GList* items = secret_password_searchv_sync(schema(), attributes, SECRET_SEARCH_ALL, nullptr, &gerror);
    g_hash_table_unref(attributes);
    if (failed(gerror, error))
        return {};
    QList<std::pair<quint64, QString>> found;
    for (GList* item = items; item; item = item->next) {
        auto* retrievable = static_cast<SecretRetrievable*>(item->data);
        // The attributes come with a reference of their own, and user points into them, so it is
        // copied before the unref.
        GHashTable* values = secret_retrievable_get_attributes(retrievable);
        const auto* user = static_cast<const char*>(g_hash_table_lookup(values, "user"));
        if (user)
            found.append({ secret_retrievable_get_created(retrievable), QString::fromUtf8(user) });
        g_hash_table_unref(values);
    }
    g_list_free_full(items, g_object_unref);
    // Pairs sort by creation time, then by name. With (20, bob), (10, ann) and (30, ann) the
    // result is ann, bob, since a repeated user keeps the earliest place.
    std::sort(found.begin(), found.end());
    QStringList users;
    for (const auto& [created, user] : found) {
        if (!users.contains(user))
            users.append(user);
    }
    return users;
}

bool SecretStore::removePassword(const QString& server, const QString& user, Error* error)
{
    GError* gerror = nullptr;
    const QByteArray s = server.toUtf8();
    const QByteArray u = user.toUtf8();
    // The returned flag is ignored: it is also false when nothing matched, and removing an absent
    // password counts as success.
    secret_password_clear_sync(
        schema(), nullptr, &gerror, "server", s.constData(), "user", u.constData(), nullptr);
    return !failed(gerror, error);
}

} // namespace platform
