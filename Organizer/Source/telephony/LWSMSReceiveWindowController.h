// The window that shows a text message the phone delivered: its sender and
// its text, as plain text. The sender is looked up by number among the local
// library's people; while the card is known the message is logged once as an
// "Incoming SMS Message" note. It calls back and replies through the
// Bluetooth phone, shows the card or creates it, and deletes itself when closed.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class LWSMSMessage;
class LWSummaryViewController;
class QKPerson;
class QLabel;
class QPushButton;

class LWSMSReceiveWindowController : public QWidget {
    Q_OBJECT
public:
    // Shows a person's card in a contact view; the organizer's application controller sets it.
    using ContactOpener = std::function<void(const std::shared_ptr<QKPerson>&)>;
    static void setContactOpener(ContactOpener opener);

    LWSMSReceiveWindowController();
    ~LWSMSReceiveWindowController() override;

    // Nothing for none.
    void setSMSMessage(const std::shared_ptr<LWSMSMessage>& message);
    const std::shared_ptr<LWSMSMessage>& smsMessage() const { return _message; }
    void showWindow();

    void call();
    void reply();
    void showCard();

    const std::shared_ptr<QKPerson>& contact() const { return _contact; }
    QLabel* phoneNumberField() const { return _sender; }
    QLabel* messageView() const { return _text; }
    QPushButton* showCardButton() const { return _showCardCmd; }
    QPushButton* callButton() const { return _callCmd; }
    QPushButton* replyButton() const { return _replyCmd; }

private:
    void makeNoteOfMessage();

    std::shared_ptr<LWSMSMessage> _message;
    std::shared_ptr<QKPerson> _contact;
    QLabel* _sender;
    QLabel* _text;
    LWSummaryViewController* _summary;
    QPushButton* _showCardCmd;
    QPushButton* _callCmd;
    QPushButton* _replyCmd;
    bool _noted = false;
};
