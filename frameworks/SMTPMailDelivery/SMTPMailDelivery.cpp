// Delivery of one alarm message.
#include "frameworks/SMTPMailDelivery/SMTPMailDelivery.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/net/SecretStore.h"

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be visible in this file alone.
const QString SMTPServerKey = QStringLiteral("SMTPServer");
const QString SMTPPortKey = QStringLiteral("SMTPPort");
const QString SMTPSecurityKey = QStringLiteral("SMTPSecurity");
const QString SMTPUserKey = QStringLiteral("SMTPUser");
const QString SMTPSenderKey = QStringLiteral("SMTPSender");

platform::SmtpAccount SMTPMailDelivery::configuredAccount()
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.synchronize();
    platform::SmtpAccount account;
    account.server = defaults.stringForKey(SMTPServerKey).trimmed();
    account.port = int(defaults.integerForKey(SMTPPortKey));
    const QString security = defaults.stringForKey(SMTPSecurityKey).trimmed();
    // Set only when the user chose something, so that the account's own default stays in place.
    if (!security.isEmpty())
        account.security = security;
    account.user = defaults.stringForKey(SMTPUserKey).trimmed();
    account.sender = defaults.stringForKey(SMTPSenderKey).trimmed();
    // A user name with an @ can serve as the sender's address; with any other name the sender
    // stays empty.
    if (account.sender.isEmpty() && account.user.contains(QLatin1Char('@')))
        account.sender = account.user;
    return account;
}

// The account is taken by value, so the password found below goes into a copy and never reaches
// the caller's account.
bool SMTPMailDelivery::deliverMessage(platform::SmtpAccount account, const QString& body, const QString& subject,
    const QString& to, platform::Error* error)
{
    // A password given by the caller wins. Without a user or a server there is no entry to look
    // up.
    if (!account.user.isEmpty() && account.password.isEmpty() && !account.server.isEmpty()) {
        platform::Error lookupError;
        account.password = platform::SecretStore::passwordForServer(account.server, account.user, &lookupError);
        // Only a failed lookup stops the delivery; a password that is empty without an error goes
        // on to send().
        if (account.password.isEmpty() && !lookupError.isNull()) {
            platform::setError(error, lookupError);
            return false;
        }
    }
    return platform::SmtpClient::send(account, to, { subject, body }, error);
}
