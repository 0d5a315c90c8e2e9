// The line of serial type 0: a mobile phone over Bluetooth, driven with AT
// commands on an RFCOMM channel to its dial-up networking service. It dials,
// answers, hangs up and rejects calls, reports incoming calls and follows the
// phone's call-state reports, sends text messages in PDU mode and reads the
// ones the phone announces.
#pragma once

#include "Organizer/Source/telephony/LWSMSPartCollector.h"
#include "Organizer/Source/telephony/LWSerialControllerProtocol.h"
#include "Organizer/Source/telephony/LWSerialLineReader.h"
#include "platform/devices/BluetoothStack.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Timer;
}

class LWBluetoothSerial : public QObject,
                          public LWSerialControllerProtocolExpanded,
                          public LWSerialControllerProtocolSMS {
    Q_OBJECT
public:
    // Nothing when Bluetooth is not available.
    static std::unique_ptr<LWBluetoothSerial> create();
    // An adapter is present and powered.
    static bool isBluetoothAvailable();
    // Asks the user for a phone; says once that not every phone works with every feature.
    static std::optional<platform::BluetoothDevice> runPhoneSelector();
    ~LWBluetoothSerial() override;

    bool connect() override;
    bool disconnect() override;
    bool isConnected() override;
    void dialNumber(const QString& number) override;
    void answer() override;
    void hangup() override;
    bool isOnHook() override { return _isOnHook; }
    QString description() override;
    bool isWaitingForDevice() const override;
    void sendToVoiceMail() override;
    bool canSendSMSMessage() override { return _canSendSMS; }
    void sendSMSMessage(const std::shared_ptr<LWSMSMessage>& message) override;

    bool matchesDevice(const platform::BluetoothDevice& device) const;
    // Writes in pieces of at most 225 bytes; 0, or the code of the first piece that failed.
    qint64 writeSyncData(const QByteArray& data);
    qint64 writeSyncString(const QString& string);

    // Where received messages go, whole: a receive window unless set otherwise.
    using MessageHandler = std::function<void(const std::shared_ptr<LWSMSMessage>&)>;
    static void setReceivedMessageHandler(MessageHandler handler);

    static constexpr qsizetype writePieceSize = 225;
    static constexpr double responseTimeoutSeconds = 10;
    static constexpr double ringTimeoutSeconds = 5;

private:
    LWBluetoothSerial();
    void rfcommChannelData();
    void channelClosed();
    void handleLine(const QString& line);
    void parseCLIPMessage(const QString& text);
    void userProbablyAcceptedOrRejectedCall(const QString& number);
    void parseCMTIMessage(const QString& text);
    void parseECAVMessage(const QString& text);
    // Runs the event loop until a final response, the channel's end or the time
    // limit; an answer that never came counts as "ERROR".
    bool waitUntilReceived();
    // Writes the command and waits; false when the write failed.
    bool command(const QString& text);
    QString lastResponse() const;
    void showError(const QString& message);
    void stopRingTimer();

    std::optional<platform::BluetoothDevice> _phone;
    std::unique_ptr<platform::ByteStream> _phoneChannel;
    int _disconnectNotification = 0;
    bool _isOnHook = false;
    quint32 _ccid = 0;
    QString _trackingNumber;
    bool _didReceive = false;
    QStringList _lastResponses;
    bool _canSendSMS = false;
    bool _useTimerForIncomingCalls = false;
    std::unique_ptr<platform::Timer> _timerForIncomingCalls;
    int _waits = 0;
    LWSerialLineReader _reader { LWSerialLineReader::Encoding::UTF8 };
    LWSMSPartCollector _receivedParts;
};
