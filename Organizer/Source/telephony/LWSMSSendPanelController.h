// The sheet in which the user writes a text message to a number, with the
// room left counted as it will be sent. Sending logs the message as an
// "Outgoing SMS Message" note of the contact; the caller hands the message
// to a line once the sheet ended with the send code.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class LWSMSMessage;
class LWSummaryViewController;
class QKPerson;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class LWSMSSendPanelController : public QDialog {
    Q_OBJECT
public:
    static constexpr int sendReturnCode = -1000;
    static constexpr int cancelReturnCode = -1001;
    // Numbers of this length or more are refused.
    static constexpr qsizetype tooLongNumberLength = 256;

    LWSMSSendPanelController();
    ~LWSMSSendPanelController() override;

    // Shows the sheet on the window; didEnd gets the return code once it ends.
    void runSheetInWindow(QWidget* window, const std::shared_ptr<QKPerson>& person, const QString& phoneNumber,
        std::function<void(int returnCode)> didEnd);
    std::shared_ptr<LWSMSMessage> smsMessage() const;

    void sendClicked();
    void cancelClicked();

    QLineEdit* phoneNumberField() const { return _phoneNumberTxt; }
    QPlainTextEdit* messageView() const { return _smsMessageTxt; }
    QLabel* statusField() const { return _statusTxt; }
    QPushButton* sendButton() const { return _sendButton; }

private:
    void textDidChange();
    bool logMessage();
    void endSheet(int returnCode);

    QLineEdit* _phoneNumberTxt;
    QPlainTextEdit* _smsMessageTxt;
    LWSummaryViewController* _summary;
    QLabel* _statusTxt;
    QPushButton* _sendButton;
    QPushButton* _cancelButton;
    std::shared_ptr<QKPerson> _contact;
    std::function<void(int)> _didEnd;
};
