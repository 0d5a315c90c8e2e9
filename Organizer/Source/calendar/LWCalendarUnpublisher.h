// Unpublishing a calendar: its published file is removed from the server
// with the stored credential, and only once the server agreed are the
// calendar's publish settings cleared and saved.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "platform/foundation/Error.h"

#include <QUrl>

#include <functional>
#include <optional>

struct LWCalendarCredential {
    QString user;
    QString password;
};

class LWCalendarUnpublisher {
public:
    // The stored password of the address's user on its host; none without
    // a user or a stored password. `lookup` answers (host, user).
    using PasswordLookup = std::function<QString(const QString& host, const QString& user)>;
    static std::optional<LWCalendarCredential> credentialForAddress(
        const QUrl& address, const PasswordLookup& lookup = {});

    // Deletes the published file; on success clears the publish settings and
    // saves the calendar's library. NO with the server's or the save's error.
    static bool unpublish(const QKDMCalendarRef& calendar, const LWCalendarCredential& credential,
        platform::Error* error, bool* deletedOnServer = nullptr);
};
