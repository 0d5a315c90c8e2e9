// The window that shows a text message the phone delivered: its sender and
// its text, as plain text. It deletes itself when closed.
#pragma once

#include <QWidget>

#include <memory>

class LWSMSMessage;
class QLabel;

class LWSMSReceiveWindowController : public QWidget {
    Q_OBJECT
public:
    LWSMSReceiveWindowController();
    ~LWSMSReceiveWindowController() override;

    // Nothing for none.
    void setSMSMessage(const std::shared_ptr<LWSMSMessage>& message);
    const std::shared_ptr<LWSMSMessage>& smsMessage() const { return _message; }
    void showWindow();

private:
    std::shared_ptr<LWSMSMessage> _message;
    QLabel* _sender;
    QLabel* _text;
};
