// Files on web servers: removing one with an HTTP DELETE, signed in with a
// user and password. Only http and https; redirects are not followed.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QUrl>

class QKDAVManager {
public:
    static QKDAVManager& sharedManager();

    // YES when the server answered 2xx; otherwise NO with an error naming
    // the server's status or the transfer's failure.
    bool deleteFileAtURL(
        const QUrl& url, const QString& user, const QString& password, platform::Error* error);

    // Seconds a transfer may take.
    void setTimeout(int seconds) { _timeout = seconds; }

private:
    QKDAVManager() = default;
    int _timeout = 60;
};
