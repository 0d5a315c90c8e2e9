// What the call and message windows keep of the other party in the local
// library: the person found by number, a card made for an unknown number, a
// text message logged as a note of the person, and a reply by text message on
// the Bluetooth phone. A save that fails is undone and its error shown as a
// sheet on the window.
#pragma once

#include <QString>

#include <memory>

class QKPerson;
class QWidget;

class LWPhoneContactRecords {
public:
    // The first of the local library's people with the number; nothing for
    // none or while the library is not connected.
    static std::shared_ptr<QKPerson> personWithPhoneNumber(const QString& number);
    // A new person in the local library whose work number is the number;
    // nothing when it could not be saved.
    static std::shared_ptr<QKPerson> addPersonWithPhoneNumber(const QString& number, QWidget* window);
    // Logs the text as a note of the person (of communication type 3 for an
    // incoming message, 4 for an outgoing one) in the person's library, filed
    // among the unfiled notes; false when it could not be saved.
    static bool logMessage(const std::shared_ptr<QKPerson>& person, const QString& title, const QString& text,
        int communicationType, QWidget* window);
    // Opens the send sheet on the window; its message goes out on the Bluetooth phone.
    static void replyByText(QWidget* window, const std::shared_ptr<QKPerson>& person, const QString& number);
};
