// One text message, a phone number and a text, and its PDUs (3GPP TS 23.040 in
// hexadecimal, as phones take them in PDU mode): an outgoing message becomes
// SMS-SUBMIT PDUs, one per part, and a received SMS-DELIVER PDU gives its
// sender, text and, for one part of a longer message, where that part belongs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class LWSMSMessage {
public:
    // Where a received part belongs: the sender's reference of the whole message,
    // the number of parts and this part's place (from 1).
    struct Part {
        int reference = 0;
        int count = 0;
        int sequence = 0;
    };

    static std::shared_ptr<LWSMSMessage> messageWithPhoneNumber(
        const QString& number, const QString& message);
    // Keeps the digits of the number, and whether it was written with a leading "+".
    LWSMSMessage(const QString& number, const QString& message);
    // Nothing when the text is no hexadecimal PDU or the PDU is too short.
    static std::shared_ptr<LWSMSMessage> messageWithIncomingPDUString(const QString& hex);
    static std::shared_ptr<LWSMSMessage> messageWithIncomingPDUData(const QByteArray& data);
    // One received message of the texts of its parts, in their order (missing parts left out).
    static std::shared_ptr<LWSMSMessage> messageByJoiningParts(
        const std::vector<std::shared_ptr<LWSMSMessage>>& parts);

    // The digits, with "+" in front for a received international number; the
    // sender's name for a received alphanumeric sender.
    const QString& phoneNumber() const { return _rawPhoneNumber; }
    const QString& message() const { return _unencodedMessage; }
    bool isInternational() const { return _international; }
    const std::optional<Part>& part() const { return _part; }

    // The PDU of a message that fits one part, in upper-case hexadecimal; null
    // for a longer message or one that cannot be sent.
    QString pduString() const;
    // Every part's PDU in order: one for a short message, several for a long one,
    // none when the number has more than 255 digits or the text needs more than 255 parts.
    QStringList pduStrings() const;
    // (length of pduString - 2) / 2, the octets after the service-centre octet.
    int pduStringLengthForSending() const;
    static int pduStringLengthForSending(const QString& pdu);

    // One part holds 160 septets (an extension character counts two) or 70 UCS2
    // units; the parts of a longer message 153 septets or 67 units each.
    static const int maximumParts = 255;

private:
    LWSMSMessage() = default;
    QStringList pduData() const;

    QString _rawPhoneNumber;
    QString _unencodedMessage;
    bool _international = false;
    std::optional<Part> _part;
    mutable std::optional<QStringList> _cachedPDUStrings;
    quint8 _reference = 0;
};
