// The window of an incoming call, a note of communication type 1: it counts
// the rings, answers in the window (or follows an answer on the phone), sends
// the call to voice mail on the Bluetooth phone, shows or creates the
// caller's card and replies by text message. Once ringing ends it behaves as
// an outgoing-call window.
#pragma once

#include "Organizer/Source/telephony/LWPhoneCallWindowController.h"

#include <functional>

class LWIncomingCallWindowController : public LWPhoneCallWindowController {
    Q_OBJECT
public:
    // Shows a person's card; the organizer's application controller sets it.
    using ContactOpener = std::function<void(const std::shared_ptr<QKPerson>&)>;
    static void setContactOpener(ContactOpener opener);

    explicit LWIncomingCallWindowController(QWidget* parent = nullptr);
    ~LWIncomingCallWindowController() override;

    void setSerialType(qint32 type) override;
    // Shows the number and looks the caller up among the local library's people.
    void setPhoneNumber(const QString& number) override;
    void setContact(const std::shared_ptr<QKPerson>& contact) override;
    void dialHangupClicked() override;

    void phoneRang();
    void phoneStoppedRinging();
    void phoneAnswered();
    void setupAsNoteWindow();
    void showCard();
    // Opens the send sheet on this window; its message goes out on the Bluetooth phone.
    void sendSMS();
    void sendToVoiceMail();

    bool isRinging() const { return _isRinging; }
    quint64 numberOfRings() const { return _numberOfRings; }
    QPushButton* showCardButton() const { return _showCardCmd; }
    QPushButton* voiceMailButton() const { return _voiceMailCmd; }
    QPushButton* sendSMSButton() const { return _sendSMSCmd; }

protected:
    void deviceOnHook(qint32 type) override;
    void deviceOffHook(qint32 type) override;
    int communicationType() const override { return 1; }

private:
    QPushButton* _showCardCmd;
    QPushButton* _voiceMailCmd;
    QPushButton* _sendSMSCmd;
    quint64 _numberOfRings = 0;
    bool _isRinging = true;
};
