// Handing a number to the desktop's text-message application: the address
// "sms:+DIGITS" (a "1" put in front of 10 digits or fewer), opened with the
// default handler of the "sms" scheme. Without a handler the user is told
// "No application is set up to send text messages.".
#pragma once

#include <QString>

class LWTextMessageAddress {
public:
    // Empty when the number has no digit.
    static QString addressForNumber(const QString& number);
    // YES when the handler was started.
    static bool openForNumber(const QString& number);
};
