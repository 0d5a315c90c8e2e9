// Hands a message for one recipient to the configured mail server. The account
// lives in the settings domain of the program (SMTPServer, SMTPPort,
// SMTPSecurity, SMTPUser, SMTPSender); its password in the secret store under
// the server's and the user's names.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/net/SmtpClient.h"

#include <QString>

extern const QString SMTPServerKey; // "SMTPServer"
extern const QString SMTPPortKey; // "SMTPPort"
extern const QString SMTPSecurityKey; // "SMTPSecurity"
extern const QString SMTPUserKey; // "SMTPUser"
extern const QString SMTPSenderKey; // "SMTPSender"

class SMTPMailDelivery {
public:
    // The account of the standard defaults, without the password; main thread.
    static platform::SmtpAccount configuredAccount();
    // YES when the server took the message; any thread (looks the password up).
    static bool deliverMessage(platform::SmtpAccount account, const QString& body, const QString& subject,
        const QString& to, platform::Error* error = nullptr);
};
