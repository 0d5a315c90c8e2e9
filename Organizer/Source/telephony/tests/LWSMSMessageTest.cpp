/*
 * Checks the SMS codec in both directions. LWSMSMessage encodes numbers and texts, and the hex
 * PDUs are compared whole or octet by octet. Fixed PDUs, and encoded ones passed through
 * deliverFromSubmit, are then decoded back into number, text and part data. The last tests take
 * the lower-level helpers alone: the 7-bit alphabet, septet packing and swapped digit pairs.
 */
#include "Organizer/Source/telephony/LWSMSMessage.h"
#include "Organizer/Source/telephony/PDUExtensions.h"

#include "SMSTestPDUs.h"

#include <gmock/gmock.h>

#include <set>

using telephony_test::deliverFromSubmit;
using testing::ElementsAre;

namespace {

struct Outgoing {
    const char* number;
    QString text;
    // Counts the octets after the leading service-centre octet, not the hex digits: the first case
    // has 30 digits, so 15 octets, and the length is 14.
    int length;
    const char* pdu;
};

TEST(LWSMSMessage, OutgoingPDUs)
{
    // The user data of "abc" shows the packing. The codes 61, 62 and 63 take 7 bits apiece, and
    // the free top bits of an octet hold the low bits of the next value, which gives 61 F1 18. "{"
    // needs the escape 1B and a second code, so its length octet is 02 for one character.
    const Outgoing cases[] = {
        { "12345", QStringLiteral("abc"), 14, "00110005812143F50000AA0361F118" },
        // Outside the 7-bit alphabet the text goes as UCS2, which phones show.
        { "12345", QStringLiteral("ô"), 13, "00110005812143F50008AA0200F4" },
        { "12345", QStringLiteral("ж"), 13, "00110005812143F50008AA020436" },
        { "", QString(), 8, "00110000810000AA00" },
        // A leading "+" makes the number international.
        { "+49 (170) 123", QStringLiteral("abc"), 15,
            "001100089194711032"
            "0000AA0361F118" },
        { "555-1234", QStringLiteral("{"), 14,
            "0011000781551532F4"
            "0000AA021B14" },
    };
    for (const Outgoing& c : cases) {
        const LWSMSMessage message(QString::fromLatin1(c.number), c.text);
        EXPECT_EQ(message.pduString(), QString::fromLatin1(c.pdu)) << c.number;
        EXPECT_EQ(message.pduStringLengthForSending(), c.length) << c.number;
        EXPECT_EQ(message.pduStrings(), QStringList { message.pduString() });
    }
}

TEST(LWSMSMessage, KeepsTheDigitsOfTheNumber)
{
    EXPECT_EQ(LWSMSMessage(QStringLiteral("+49 (170) 123"), {}).phoneNumber(), "49170123");
    // The "+" still counts after leading white space, while the prefix "00" in the next check does
    // not make a number international.
    EXPECT_TRUE(LWSMSMessage(QStringLiteral(" +49 170"), {}).isInternational());
    EXPECT_FALSE(LWSMSMessage(QStringLiteral("0049 170"), {}).isInternational());
    EXPECT_EQ(LWSMSMessage(QStringLiteral("call me"), {}).phoneNumber(), "");
}

// How many parts a text takes, and how long each part's text is.
struct Split {
    QString text;
    std::vector<int> partLengths; // septets or UCS2 units of text per part
};

TEST(LWSMSMessage, LongTextsGoAsConcatenatedParts)
{
    const QString euro(QChar(0x20AC));
    const QString pair = QString::fromUtf16(u"\U0001F600");
    // One message holds 160 septets or 70 UCS2 units; split parts hold 153 or 67, because the
    // header takes room. The euro sign costs two septets, so 157 letters and two euros make 161,
    // sent as 153 and 8. With 152 letters before a euro, one septet stays free in the first part,
    // since the pair would straddle the cut.
    const Split cases[] = {
        { QString(160, QLatin1Char('a')), { 160 } },
        { QString(158, QLatin1Char('a')) + euro, { 160 } },
        { QString(157, QLatin1Char('a')) + euro + euro, { 153, 8 } },
        // The escape and its code stay together.
        { QString(152, QLatin1Char('a')) + euro + QString(10, QLatin1Char('b')), { 152, 12 } },
        { QString(200, QLatin1Char('x')), { 153, 47 } },
        { QString(70, QChar(0x0436)), { 70 } },
        { QString(71, QChar(0x0436)), { 67, 4 } },
        // A surrogate pair stays together.
        { QString(66, QChar(0x0436)) + pair + QString(3, QChar(0x0436)), { 66, 5 } },
    };
    for (const Split& c : cases) {
        const LWSMSMessage message(QStringLiteral("12345"), c.text);
        const QStringList pdus = message.pduStrings();
        ASSERT_EQ(pdus.size(), qsizetype(c.partLengths.size())) << c.text.size();
        // A text of several parts has no single PDU, so pduString() must be null there and callers
        // need pduStrings().
        EXPECT_EQ(message.pduString().isNull(), pdus.size() > 1);
        for (qsizetype i = 0; i < pdus.size(); ++i) {
            const QByteArray pdu = QByteArray::fromHex(pdus[i].toLatin1());
            // The fixed offsets hold because "12345" takes three octets here and the service
            // centre is the single octet 00. That puts the coding scheme at 9, the user-data
            // length at 11 and the user data at 12.
            const bool ucs2 = quint8(pdu[9]) == 0x08;
            const int userDataLength = quint8(pdu[11]);
            if (pdus.size() == 1) {
                EXPECT_EQ(quint8(pdu[1]), 0x11);
                EXPECT_EQ(userDataLength, c.partLengths[size_t(i)] * (ucs2 ? 2 : 1));
                continue;
            }
            EXPECT_EQ(quint8(pdu[1]), 0x51) << "SMS-SUBMIT with a user-data header";
            EXPECT_EQ(pdu.mid(12, 3), QByteArray::fromHex("050003"));
            EXPECT_EQ(quint8(pdu[16]), pdus.size());
            EXPECT_EQ(quint8(pdu[17]), i + 1);
            // The length is in septets for 7-bit text and in octets for UCS2. The six header
            // octets are 48 bits, which fill up to 7 septets, so a full part gives 7 + 153 = 160,
            // or 6 + 67 * 2 = 140.
            EXPECT_EQ(userDataLength, ucs2 ? 6 + c.partLengths[size_t(i)] * 2 : 7 + c.partLengths[size_t(i)]);
            EXPECT_LE(pdu.size() - 12, 140) << "user data fits one message";
        }
    }
}

// Octet 15 carries the reference by which a receiver groups the parts, so both parts must agree on
// it. It is one octet and has to repeat in the long run, so the test asks for more than one value
// in eight messages, not for eight.
TEST(LWSMSMessage, PartsOfOneMessageShareAReferenceAndMessagesDiffer)
{
    std::set<int> references;
    for (int i = 0; i < 8; ++i) {
        const QStringList pdus
            = LWSMSMessage(QStringLiteral("12345"), QString(200, QLatin1Char('y'))).pduStrings();
        ASSERT_EQ(pdus.size(), 2);
        const QByteArray first = QByteArray::fromHex(pdus[0].toLatin1());
        const QByteArray second = QByteArray::fromHex(pdus[1].toLatin1());
        EXPECT_EQ(first[15], second[15]);
        references.insert(quint8(first[15]));
    }
    EXPECT_GT(references.size(), 1u);
}

TEST(LWSMSMessage, RefusesWhatCannotBeSent)
{
    // The number's length is one octet in the PDU, so 255 digits still go and 256 give an empty
    // list.
    EXPECT_TRUE(LWSMSMessage(QString(256, QLatin1Char('1')), QStringLiteral("a")).pduStrings().isEmpty());
    EXPECT_EQ(LWSMSMessage(QString(255, QLatin1Char('1')), QStringLiteral("a")).pduStrings().size(), 1);
    // The part count is one octet too. 255 parts of 153 septets make 39015 letters, and one more
    // refuses the whole text instead of cutting it.
    EXPECT_EQ(
        LWSMSMessage(QStringLiteral("1"), QString(153 * 255, QLatin1Char('a'))).pduStrings().size(), 255);
    EXPECT_TRUE(
        LWSMSMessage(QStringLiteral("1"), QString(153 * 255 + 1, QLatin1Char('a'))).pduStrings().isEmpty());
    EXPECT_TRUE(
        LWSMSMessage(QStringLiteral("1"), QString(153 * 255 + 1, QLatin1Char('a'))).pduString().isNull());
}

struct Incoming {
    const char* pdu;
    QString number;
    QString text;
};

TEST(LWSMSMessage, IncomingPDUs)
{
    // In the first PDU, 07 is the number of service-centre octets to skip; the others start with
    // 00 and have none. 0B then means 11 digits and 91 an international number. For the
    // alphanumeric sender, 07 counts half octets: 28 bits hold the four septets of "Info". In the
    // escape case the two septets are 1B and 41, and the pair decodes to the escape character
    // alone.
    const Incoming cases[] = {
        // A service centre and an international sender (the "+" given back).
        { "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07",
            QStringLiteral("+31641600986"), QStringLiteral("How are you?") },
        // The data coding scheme's bits 3 and 2 alone choose: 0xF4 is 8-bit, 0x0C no text.
        { "000405812143F500F46210716100008002F4E9", QStringLiteral("12345"), QStringLiteral("ôé") },
        { "000405812143F5000C6210716100008002F4E9", QStringLiteral("12345"), QString() },
        // Escape before a value without an extension character.
        { "000405812143F500006210716100008002"
          "9B20",
            QStringLiteral("12345"), QString(QChar(0x1B)) },
        // A nibble 0xA is ":".
        { "000405812143FA0000621071610000800141", QStringLiteral("1234:"), QStringLiteral("A") },
        // An alphanumeric sender.
        { "000407D049B7F90D0000621071610000800141", QStringLiteral("Info"), QStringLiteral("A") },
    };
    for (const Incoming& c : cases) {
        const auto message = LWSMSMessage::messageWithIncomingPDUString(QString::fromLatin1(c.pdu));
        ASSERT_TRUE(message) << c.pdu;
        EXPECT_EQ(message->phoneNumber(), c.number) << c.pdu;
        EXPECT_EQ(message->message(), c.text) << c.pdu;
        // A message without a concatenation header has no part data, which is how a receiver tells
        // it from a piece of a longer one.
        EXPECT_FALSE(message->part());
    }
}

TEST(LWSMSMessage, IncomingPartsSkipTheirHeader)
{
    // The first cut falls inside "{end}": 150 letters, two septets for "{" and one for "e" make
    // 153. Joining the parts proves that neither the header nor its fill bit leaks into the text.
    const QString text
        = QString(150, QLatin1Char('z')) + QStringLiteral("{end}") + QString(30, QLatin1Char('q'));
    const QStringList pdus = LWSMSMessage(QStringLiteral("+4412"), text).pduStrings();
    ASSERT_EQ(pdus.size(), 2);
    QString joined;
    for (qsizetype i = 0; i < pdus.size(); ++i) {
        const auto part = LWSMSMessage::messageWithIncomingPDUString(deliverFromSubmit(pdus[i]));
        ASSERT_TRUE(part);
        ASSERT_TRUE(part->part());
        EXPECT_EQ(part->part()->count, 2);
        EXPECT_EQ(part->part()->sequence, i + 1);
        EXPECT_EQ(part->phoneNumber(), "+4412");
        joined += part->message();
    }
    EXPECT_EQ(joined, text);
    const auto ucs2 = LWSMSMessage(QStringLiteral("7"), QString(80, QChar(0x0436))).pduStrings();
    ASSERT_EQ(ucs2.size(), 2);
    // Of 80 UCS2 characters the first part takes 67, which leaves 13 for this one.
    EXPECT_EQ(LWSMSMessage::messageWithIncomingPDUString(deliverFromSubmit(ucs2[1]))->message(),
        QString(13, QChar(0x0436)));
}

TEST(LWSMSMessage, ShortOrBrokenPDUsGiveNoMessage)
{
    // The inputs stop at the start, inside the address fields, after the sender and within the
    // time stamp; the last two are a digit that is not hex and an odd number of digits.
    for (const char* pdu : { "", "00", "0004", "000405812143F5", "000405812143F50000621071", "0G", "000" }) {
        EXPECT_FALSE(LWSMSMessage::messageWithIncomingPDUString(QString::fromLatin1(pdu))) << pdu;
    }
    // A user-data length beyond the data reads what is there.
    const auto truncated
        = LWSMSMessage::messageWithIncomingPDUString(QStringLiteral("000405812143F50000621071610000800A41"));
    // The length 0A promises ten septets, but a single octet follows. The message is still made,
    // and the check covers just its first letter, not what the spare bit may add.
    ASSERT_TRUE(truncated);
    EXPECT_TRUE(truncated->message().startsWith(QLatin1Char('A')));
}

TEST(PDUExtensions, SevenBitAlphabetBothWays)
{
    const QString all
        = QStringLiteral("@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./:;<=>?¡ÄÖÑÜ§¿äöñüà^{}\\[~]|€\f");
    const auto data = dataUsingSMSDefaultAlphabetEncoding(all);
    ASSERT_TRUE(data);
    EXPECT_EQ(stringWithSMSDefaultAlphabetEncodedData(*data), all);
    EXPECT_EQ(*dataUsingSMSDefaultAlphabetEncoding(QStringLiteral("€")), QByteArray("\x1B\x65"));
    EXPECT_FALSE(canBeConvertedToSMSDefaultAlphabetEncoding(QStringLiteral("ô")));
    // The escape cannot be encoded as a character, although decoding can yield it, so that
    // conversion does not run both ways.
    EXPECT_FALSE(canBeConvertedToSMSDefaultAlphabetEncoding(QString(QChar(0x1B))));
    // The explicit length is needed because the data begins with a zero octet, which stands for
    // "@" and would otherwise end the literal.
    EXPECT_EQ(stringWithSMSDefaultAlphabetEncodedData(QByteArray("\x00\x02\x11\x24\x40\x7F", 6)),
        QStringLiteral("@$_¤¡à"));
    EXPECT_EQ(stringWithSMSDefaultAlphabetEncodedData(QByteArray("\x1B\x41", 2)), QString(QChar(0x1B)));
    // An escape at the very end has no second code to pair with and is kept as it is.
    EXPECT_EQ(
        stringWithSMSDefaultAlphabetEncodedData(QByteArray("a\x1B", 2)), QStringLiteral("a") + QChar(0x1B));
}

TEST(PDUExtensions, PackingAndSemiOctets)
{
    // Eight values fill seven octets exactly, so 0 to 17 covers two full groups and the steps
    // around them. The size rounds up: 8 values give 7 octets and 9 give 8.
    for (int n = 0; n <= 17; ++n) {
        QByteArray values;
        for (int i = 0; i < n; ++i)
            values.append(char((i * 37 + 5) % 128));
        const QByteArray packed = dataByEncodingASCIIDataIntoSevenBitData(values);
        EXPECT_EQ(packed.size(), (7 * n + 7) / 8) << n;
        // The true count is needed because seven values also take seven octets, and the seven
        // spare bits would read as an eighth value.
        EXPECT_EQ(dataByDecodingSevenBitDataIntoASCIIDataWithTrueLength(packed, n), values) << n;
    }
    EXPECT_EQ(dataByEncodingASCIIDataIntoSevenBitData("abc").toHex().toUpper(), "61F118");
    // Three octets hold 24 bits: three septets and three bits over. Asked for ten values, the
    // decoder stops at the end of the data, with those bits as a fourth value of zero.
    EXPECT_EQ(dataByDecodingSevenBitDataIntoASCIIDataWithTrueLength(QByteArray::fromHex("61F118"), 10),
        QByteArray("abc\0", 4));
    EXPECT_EQ(semiOctetDataFromString(QStringLiteral("12345")).toHex().toUpper(), "2143F5");
    EXPECT_EQ(decodedSemiOctetString(QByteArray::fromHex("2143F5")), "12345");
    // The low half of an octet comes first, so A1 reads as "1" and then the value A, written ":".
    EXPECT_EQ(decodedSemiOctetString(QByteArray::fromHex("A1")), "1:");
}

} // namespace
