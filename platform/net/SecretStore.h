// Passwords in the desktop's secret store (libsecret, the Secret Service on
// the session bus), found by the attributes "server" and "user".
#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QStringList>

namespace platform {

class SecretStore {
public:
    // Empty when none is stored or the store cannot be reached (then the error says why).
    static QString passwordForServer(const QString& server, const QString& user, Error* error = nullptr);
    // The default collection keeps it on disk; the session collection until the store ends.
    enum class Collection { Default, Session };
    static bool storePassword(const QString& server, const QString& user, const QString& password,
        const QString& label, Error* error = nullptr, Collection collection = Collection::Default);
    // The users with a stored password for the server, oldest first; empty on failure.
    static QStringList usersForServer(const QString& server, Error* error = nullptr);
    static bool removePassword(const QString& server, const QString& user, Error* error = nullptr);
};

} // namespace platform
