// Submits one message to one recipient through an SMTP server (libcurl):
// certificates are always verified, a password is only ever sent inside TLS
// ("starttls" insists on the upgrade, "tls" connects in TLS), and no CR or LF
// of a value reaches a header. The certificate authorities are the system's,
// or the file that SSL_CERT_FILE names.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace platform {

extern const QString SmtpErrorDomain; // "SmtpErrorDomain"

enum SmtpErrorCode : qint64 {
    SmtpNoServerError = 1,
    SmtpBadRecipientError = 2,
    SmtpBadSecurityError = 3,
    SmtpDeliveryError = 4, // the server or the connection refused; the text says why
};

struct SmtpAccount {
    QString server;
    int port = 0; // 0: 587 for "starttls", 465 for "tls", 25 for "none"
    QString security = QStringLiteral("starttls"); // "starttls", "tls" or "none"
    QString user; // empty: no AUTH
    QString password;
    QString sender;
};

struct SmtpMessage {
    QString subject;
    QString body;
};

class SmtpClient {
public:
    // The address alone when the text is one address ("mailto:" dropped), else empty.
    static QString singleAddress(const QString& text);
    // The subject as a header value: as it is when ASCII, else RFC 2047 words.
    static QByteArray encodedHeaderValue(const QString& text);
    // The whole message as submitted.
    static QByteArray messageData(
        const SmtpAccount& account, const QString& recipient, const SmtpMessage& message);

    // Blocks until the server accepted or refused the message; any thread.
    static bool send(const SmtpAccount& account, const QString& recipient, const SmtpMessage& message,
        Error* error = nullptr);
};

} // namespace platform
