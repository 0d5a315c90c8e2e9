// The dialing-line protocol: what every line (Bluetooth phone, modem, speakers,
// the outside proxy) answers, and the two optional protocols of lines that
// reject calls to voice mail or send text messages. "On hook" means a call is
// in progress, throughout the organizer.
#pragma once

#include <QString>

#include <memory>

class LWSMSMessage;

class LWSerialControllerProtocol {
public:
    virtual ~LWSerialControllerProtocol();

    // Opens the line; YES when it is usable afterwards.
    virtual bool connect() = 0;
    // Closes the line; YES when it was open and is now closed.
    virtual bool disconnect() = 0;
    virtual bool isConnected() = 0;
    // The line keeps only the characters it can send.
    virtual void dialNumber(const QString& number) = 0;
    virtual void answer() = 0;
    virtual void hangup() = 0;
    // YES while a call is in progress.
    virtual bool isOnHook() = 0;
    // Names the line inside sentences ("Dialing using %@…"); null when not connected.
    virtual QString description() = 0;
    // While YES the line is inside a wait for its device and must not be destroyed.
    virtual bool isWaitingForDevice() const { return false; }
};

class LWSerialControllerProtocolExpanded : public virtual LWSerialControllerProtocol {
public:
    // Rejects the ringing call so that it goes to voice mail.
    virtual void sendToVoiceMail() = 0;
};

class LWSerialControllerProtocolSMS : public virtual LWSerialControllerProtocol {
public:
    virtual bool canSendSMSMessage() = 0;
    virtual void sendSMSMessage(const std::shared_ptr<LWSMSMessage>& message) = 0;
};
