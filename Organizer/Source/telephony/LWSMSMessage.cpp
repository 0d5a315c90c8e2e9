// The PDU codec of text messages.
#include "Organizer/Source/telephony/LWSMSMessage.h"

#include "Organizer/Source/telephony/LWPhoneNumberCharacters.h"
#include "Organizer/Source/telephony/PDUExtensions.h"

#include "frameworks/RUDazizodazi/HexData.h"

#include <QRandomGenerator>

#include <algorithm>

#include <vector>

namespace {

// Turns text messages into PDU hex strings and back. For sending, the text is encoded, split into
// chunks that fit one message or one part, and wrapped by pduData; pduStrings keeps the result,
// and the other sending methods draw on it. For receiving, the hex is decoded and its fields are
// found by offsets that depend on the lengths before them, giving the sender, the text and, for a
// long message, the part's place. messageByJoiningParts then puts the texts of such parts
// together.
const quint8 submit = 0x11; // SMS-SUBMIT, relative validity period
const quint8 userDataHeaderIndicator = 0x40;
const quint8 unknownNumber = 0x81;
const quint8 internationalNumber = 0x91;
const quint8 validityFourDays = 0xAA;
const quint8 sevenBit = 0x00;
const quint8 ucs2 = 0x08;
const int singleSeptets = 160;
const int singleUnits = 70;
// A message holds 140 octets, which is 160 septets or 70 units. The 6-octet header of a part takes
// 48 bits, or 7 septets with a fill bit, leaving 153; in UCS2 it leaves 134 octets, or 67 units.
const int partSeptets = 153;
const int partUnits = 67;
// The number of digits is sent in a single octet.
const int maximumDigits = 255;

// A part of the text: septets (7-bit) or UTF-16 units, still unpacked.
struct Chunk {
    // Only one of the two is filled, depending on the alphabet.
    QByteArray septets;
    QString units;
};

std::vector<Chunk> splitSeptets(const QByteArray& septets)
{
    std::vector<Chunk> parts;
    if (septets.size() <= singleSeptets)
        return { Chunk { septets, {} } };
    qsizetype start = 0;
    while (start < septets.size()) {
        qsizetype end = std::min(start + partSeptets, septets.size());
        // An escape and its code stay in one part.
        qsizetype i = start;
        // Walks character by character, two septets for an escaped one. If the escape is the 153rd
        // septet, the part ends with 152 and the next one begins with the escape. Each escape has
        // to be followed by its code.
        while (i < end) {
            if (septets[i] == 0x1B && i + 1 == end) {
                end = i;
                break;
            }
            i += septets[i] == 0x1B ? 2 : 1;
        }
        parts.push_back(Chunk { septets.mid(start, end - start), {} });
        start = end;
    }
    return parts;
}

std::vector<Chunk> splitUnits(const QString& text)
{
    if (text.size() <= singleUnits)
        return { Chunk { {}, text } };
    std::vector<Chunk> parts;
    qsizetype start = 0;
    while (start < text.size()) {
        // If the 67th unit is the first half of a pair, this part takes 66 units and the pair
        // moves on whole.
        qsizetype end = std::min(start + partUnits, text.size());
        // A surrogate pair stays in one part.
        if (end < text.size() && text[end - 1].isHighSurrogate())
            --end;
        parts.push_back(Chunk { {}, text.mid(start, end - start) });
        start = end;
    }
    return parts;
}

QByteArray ucs2Octets(const QString& units)
{
    QByteArray result;
    result.reserve(units.size() * 2);
    for (const QChar c : units) {
        // High octet first, whatever the machine's byte order: "A" becomes 00 41.
        result.append(char(c.unicode() >> 8));
        result.append(char(c.unicode() & 0xFF));
    }
    return result;
}

QString ucs2Text(const QByteArray& octets)
{
    QString result;
    result.reserve(octets.size() / 2);
    // An odd octet at the end is ignored.
    for (qsizetype i = 0; i + 1 < octets.size(); i += 2)
        result.append(QChar(char16_t(quint8(octets[i]) << 8 | quint8(octets[i + 1]))));
    return result;
}

// Septets after fill bits that align them after a header of headerOctets octets.
QByteArray packAfterHeader(const QByteArray& septets, int headerOctets)
{
    if (headerOctets == 0)
        return dataByEncodingASCIIDataIntoSevenBitData(septets);
    // For 6 header octets this is (48 + 6) / 7 = 7 septets. Seven zero septets are 49 bits;
    // cutting off the first 6 octets leaves one zero bit, which is the fill bit before the text.
    const int headerSeptets = (headerOctets * 8 + 6) / 7;
    const QByteArray padded = QByteArray(headerSeptets, '\0') + septets;
    return dataByEncodingASCIIDataIntoSevenBitData(padded).mid(headerOctets);
}

} // namespace

std::shared_ptr<LWSMSMessage> LWSMSMessage::messageWithPhoneNumber(
    const QString& number, const QString& message)
{
    return std::make_shared<LWSMSMessage>(number, message);
}

// The number is reduced to its digits, so a leading plus lives on only in _international, which
// later picks the address type.
LWSMSMessage::LWSMSMessage(const QString& number, const QString& message)
    : _rawPhoneNumber(digitsOfPhoneNumber(number))
    , _unencodedMessage(message)
    , _international(isInternationalPhoneNumber(number))
    // Each message's parts carry a reference of their own.
    , _reference(quint8(QRandomGenerator::global()->bounded(256)))
{
}

QString LWSMSMessage::pduString() const
{
    const QStringList pdus = pduStrings();
    // Empty both for a text that needs several parts and for one that was refused; pduStrings
    // tells the two apart.
    return pdus.size() == 1 ? pdus.first() : QString();
}

QStringList LWSMSMessage::pduStrings() const
{
    // The test is whether a list was stored, not whether it holds anything, so a refused text is
    // not encoded again either.
    if (!_cachedPDUStrings)
        _cachedPDUStrings = pduData();
    return *_cachedPDUStrings;
}

int LWSMSMessage::pduStringLengthForSending() const
{
    return pduStringLengthForSending(pduString());
}

int LWSMSMessage::pduStringLengthForSending(const QString& pdu)
{
    // Leaves out the two hex digits of the leading service-centre octet, then counts two digits to
    // an octet: 40 digits give 19. An empty string gives -1.
    return int((pdu.size() - 2) / 2);
}

QStringList LWSMSMessage::pduData() const
{
    if (_rawPhoneNumber.size() > maximumDigits)
        return {};
    // 1. The alphabet: the default one when every character has a code, else UCS2.
    const std::optional<QByteArray> septets = dataUsingSMSDefaultAlphabetEncoding(_unencodedMessage);
    const std::vector<Chunk> chunks = septets ? splitSeptets(*septets) : splitUnits(_unencodedMessage);
    // 2. Refuse what needs too many parts.
    if (chunks.size() > size_t(maximumParts))
        return {};
    const bool concatenated = chunks.size() > 1;
    QByteArray address;
    // The length counts digits, not the octets they are packed into.
    address.append(char(_rawPhoneNumber.size() & 0xFF));
    address.append(char(_international ? internationalNumber : unknownNumber));
    address.append(semiOctetDataFromString(_rawPhoneNumber));

    QStringList result;
    for (size_t index = 0; index < chunks.size(); ++index) {
        const Chunk& chunk = chunks[index];
        QByteArray header;
        if (concatenated) {
            // The length is given because the literal contains a zero octet. Five octets follow
            // the first: element 0 with its size of 3, then the reference, the number of parts and
            // this part's number from 1, which is the form the reading code accepts.
            header = QByteArray::fromRawData("\x05\x00\x03", 3);
            header.append(char(_reference));
            header.append(char(chunks.size()));
            header.append(char(index + 1));
        }
        // 3. The user data and its length: septets for 7-bit, octets for UCS2.
        QByteArray userData = header;
        int userDataLength = 0;
        if (septets) {
            userData += packAfterHeader(chunk.septets, int(header.size()));
            // The header counts in the length: a full 7-bit part gives 153 + 7 = 160 septets, a
            // full UCS2 part 6 + 134 = 140 octets.
            userDataLength = int(chunk.septets.size()) + (int(header.size()) * 8 + 6) / 7;
        } else {
            userData += ucs2Octets(chunk.units);
            userDataLength = int(userData.size());
        }
        // 4. The octets in order.
        QByteArray pdu;
        // A service-centre part of length zero; pduStringLengthForSending does not count this
        // octet.
        pdu.append('\0');
        // The indicator has to go with the header, or the receiver would read the header as text.
        pdu.append(char(concatenated ? (submit | userDataHeaderIndicator) : submit));
        pdu.append('\0');
        pdu.append(address);
        pdu.append('\0');
        pdu.append(char(septets ? sevenBit : ucs2));
        pdu.append(char(validityFourDays));
        pdu.append(char(userDataLength & 0xFF));
        pdu.append(userData);
        result.append(QString::fromLatin1(pdu.toHex().toUpper()));
    }
    return result;
}

std::shared_ptr<LWSMSMessage> LWSMSMessage::messageWithIncomingPDUString(const QString& hex)
{
    bool ok = false;
    const QByteArray data = hexStringData(hex, &ok);
    return ok ? messageWithIncomingPDUData(data) : nullptr;
}

// Reads the layout of a received message, which differs from what pduData writes: the address
// follows the first octet directly, and seven octets lie between the coding scheme and the user
// data length. Input too short for these fields gives null.
std::shared_ptr<LWSMSMessage> LWSMSMessage::messageWithIncomingPDUData(const QByteArray& data)
{
    const auto at = [&data](qsizetype i) { return quint8(data[i]); };
    if (data.isEmpty())
        return nullptr;
    // 1. The positions of the fields after the service-centre part.
    const qsizetype s = at(0);
    const qsizetype firstOctet = s + 1;
    const qsizetype addressLength = s + 2;
    if (addressLength + 1 >= data.size())
        return nullptr;
    const qsizetype digits = at(addressLength);
    const quint8 addressType = at(s + 3);
    // Two digits share an octet, and an odd last one takes a whole octet. With s = 7 and 11
    // digits, c is 6, the coding scheme is at 18 and the user data length at 26.
    const qsizetype c = (digits + 1) / 2;
    const qsizetype codingScheme = s + 5 + c;
    const qsizetype userDataLength = s + 13 + c;
    // The address and the coding scheme lie before this position, so the one test covers them as
    // well.
    if (userDataLength >= data.size())
        return nullptr;

    std::shared_ptr<LWSMSMessage> message(new LWSMSMessage);
    const QByteArray addressOctets = data.mid(s + 4, c);
    // For a name the length still counts half octets: 10 of them are 40 bits, which hold 5
    // characters of 7 bits.
    if ((addressType & 0x70) == 0x50) {
        // An alphanumeric sender: its name in packed 7-bit characters.
        message->_rawPhoneNumber = stringWithSMSDefaultAlphabetEncodedData(
            dataByDecodingSevenBitDataIntoASCIIDataWithTrueLength(addressOctets, digits * 4 / 7));
    } else {
        message->_rawPhoneNumber = decodedSemiOctetString(addressOctets);
        if ((addressType & 0x70) == 0x10) {
            message->_international = true;
            // Unlike in the constructor, the plus stays in the number itself.
            message->_rawPhoneNumber.prepend(QLatin1Char('+'));
        }
    }

    // 2. The user data, after its header when there is one.
    const qsizetype length = at(userDataLength);
    QByteArray userData = data.mid(userDataLength + 1);
    qsizetype headerOctets = 0;
    if ((at(firstOctet) & userDataHeaderIndicator) && !userData.isEmpty()) {
        // Counts the length octet too, and is cut to the data present when the header claims more.
        headerOctets = std::min<qsizetype>(quint8(userData[0]) + 1, userData.size());
        const QByteArray header = userData.mid(1, headerOctets - 1);
        for (qsizetype i = 0; i + 1 < header.size();) {
            const quint8 id = quint8(header[i]);
            const qsizetype size = quint8(header[i + 1]);
            const QByteArray element = header.mid(i + 2, size);
            // Accepts a reference of one or two octets, with the count and sequence last in both
            // forms; an element cut off by the end is skipped. 05 00 03 2A 02 01 gives reference
            // 42, part 1 of 2.
            if (element.size() == size && ((id == 0x00 && size == 3) || (id == 0x08 && size == 4))) {
                const int reference
                    = id == 0x00 ? quint8(element[0]) : (quint8(element[0]) << 8 | quint8(element[1]));
                const int count = quint8(element[size - 2]);
                const int sequence = quint8(element[size - 1]);
                // Impossible numbering is dropped, and the message then counts as a whole one.
                if (count > 1 && sequence >= 1 && sequence <= count)
                    message->_part = Part { reference, count, sequence };
            }
            i += 2 + size;
        }
    }
    const quint8 scheme = at(codingScheme);
    // Bits 2 and 3 choose the alphabet: 0x08 gives 2, which is UCS2. The value 3 still returns the
    // message, with its sender but no text.
    switch ((scheme >> 2) & 0x03) {
    case 0: {
        // Septets run on after the header and its fill bits.
        const qsizetype headerSeptets = (headerOctets * 8 + 6) / 7;
        // Septets are aligned to the start of the user data, so the header is decoded along with
        // the text and dropped afterwards: of 160 values after a 6-octet header, 153 are text.
        const QByteArray values = dataByDecodingSevenBitDataIntoASCIIDataWithTrueLength(userData, length);
        message->_unencodedMessage = stringWithSMSDefaultAlphabetEncodedData(values.mid(headerSeptets));
        break;
    }
    case 1:
        // Here the length counts octets, header included, so 140 with a 6-octet header leaves 134.
        // The lower bound gives an empty text when the header is longer than the stated length.
        message->_unencodedMessage
            = QString::fromLatin1(userData.mid(headerOctets, std::max<qsizetype>(0, length - headerOctets)));
        break;
    case 2:
        message->_unencodedMessage
            = ucs2Text(userData.mid(headerOctets, std::max<qsizetype>(0, length - headerOctets)));
        break;
    default:
        break; // no text
    }
    return message;
}

std::shared_ptr<LWSMSMessage> LWSMSMessage::messageByJoiningParts(
    const std::vector<std::shared_ptr<LWSMSMessage>>& parts)
{
    if (parts.empty())
        return nullptr;
    std::vector<std::shared_ptr<LWSMSMessage>> ordered = parts;
    // Parts arrive in any order and are sorted by sequence; those without a number count as 0 and
    // come first, in the order given. References, gaps and repeats are not checked, so the caller
    // has to pass the complete set of one message.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return (a->_part ? a->_part->sequence : 0) < (b->_part ? b->_part->sequence : 0);
    });
    std::shared_ptr<LWSMSMessage> message(new LWSMSMessage);
    // The sender is taken from the first part in order, and the joined message carries no part
    // number.
    message->_rawPhoneNumber = ordered.front()->_rawPhoneNumber;
    message->_international = ordered.front()->_international;
    for (const auto& part : ordered)
        message->_unencodedMessage += part->_unencodedMessage;
    return message;
}
