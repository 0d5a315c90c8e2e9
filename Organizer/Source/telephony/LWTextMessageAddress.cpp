// Text-message addresses.
#include "Organizer/Source/telephony/LWTextMessageAddress.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/StringTable.h"
#include "platform/workspace/DesktopLauncher.h"
#include "platform/workspace/MimeApps.h"

// Drops everything but ASCII digits, a leading plus included. "(555) 010-1234" leaves 10 digits
// and gives "sms:+15550101234"; a number of 11 or more digits is taken to hold its country code
// and stays as it is.
QString LWTextMessageAddress::addressForNumber(const QString& number)
{
    QString digits;
    for (const QChar c : number)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    // Has to come before the "1" is put in front, or a text without digits would become the number
    // 1.
    if (digits.isEmpty())
        return {};
    if (digits.size() <= 10)
        digits.prepend(QLatin1Char('1'));
    return QStringLiteral("sms:+") + digits;
}

bool LWTextMessageAddress::openForNumber(const QString& number)
{
    const QString address = addressForNumber(number);
    if (address.isEmpty())
        return false;
    const QString handler = platform::MimeApps::defaultApplication(QStringLiteral("x-scheme-handler/sms"));
    // The address is only digits after "sms:+", so the handler gets nothing else.
    if (handler.isEmpty() || !platform::DesktopLauncher::sharedLauncher().launchDesktopEntry(handler, { address })) {
        // A missing handler and a failed launch end in the same alert, while a number without
        // digits returns false above with no alert.
        platform::Alert alert;
        alert.setMessageText(platform::localizedString(
            QStringLiteral("No application is set up to send text messages."), QString()));
        alert.runModal();
        return false;
    }
    return true;
}
