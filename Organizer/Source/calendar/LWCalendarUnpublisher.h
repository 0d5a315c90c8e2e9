// Unpublishing a calendar: its published file is removed from the server
// with the stored credential, and only once the server agreed are the
// calendar's publish settings cleared and saved.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "platform/foundation/Error.h"

#include <QUrl>

#include <optional>

struct LWCalendarCredential {
    QString user;
    QString password;
};

class LWCalendarUnpublisher {
public:
    // The credential kept for the address's server when the calendar was
    // published: the address's user's, else the first stored one; none when
    // nothing is stored.
    static std::optional<LWCalendarCredential> credentialForAddress(const QUrl& address);

    // Deletes the published file; on success clears the publish settings and
    // saves the calendar's library. NO with the server's or the save's error.
    static bool unpublish(const QKDMCalendarRef& calendar, const LWCalendarCredential& credential,
        platform::Error* error, bool* deletedOnServer = nullptr);
};
