// Our PDUs as another SMS implementation reads them: python3-gammu decodes what
// the sms-pdu tool encodes and links the parts of long messages.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gmock/gmock.h>

namespace {

// Returns the hex PDUs the tool prints, one per message part in sending order; each line holds a
// length, a space and the PDU.
QStringList encode(const QString& number, const QString& text)
{
    QProcess tool;
    tool.start(QStringLiteral(SMS_PDU_TOOL), { QStringLiteral("encode"), number, text });
    EXPECT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    QStringList pdus;
    const QStringList lines
        = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '));
        EXPECT_EQ(fields.size(), 2);
        // The length leaves out the service-centre octet at the front, which is two hex digits: a
        // PDU of 30 digits must be announced as 14.
        EXPECT_EQ(fields.value(0).toInt(), (fields.value(1).size() - 2) / 2) << "the length for AT+CMGS";
        pdus.append(fields.value(1));
    }
    return pdus;
}

// All parts go to one run of the script, so that it can link them. Output that is not a JSON array
// gives an empty array, which the caller's size check catches.
QJsonArray gammuDecode(const QStringList& pdus)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        QStringList { QStringLiteral(SUITE_TEST_DATA_DIR "/gammu-decode.py") } + pdus);
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

struct Case {
    QString number;
    QString text;
    int parts;
    const char* coding;
};

TEST(GammuInterop, GammuReadsOurMessagesBackWhole)
{
    // The part counts follow from the room in a linked part: 153 septets or 67 UCS-2 characters.
    // So 200 letters need 153 + 47, and 101 Cyrillic-case characters need 67 + 34. In the last
    // case each of the four symbols takes two septets; the first does not fit into the one septet
    // left after 152 letters, which gives 152, then 8 + 145, then 55.
    const Case cases[] = {
        { QStringLiteral("12345"), QStringLiteral("abc"), 1, "Default_No_Compression" },
        { QStringLiteral("+49 170 123"), QStringLiteral("Grüße aus Köln ☺"), 1, "Unicode_No_Compression" },
        { QStringLiteral("12345"), QString(200, QLatin1Char('x')), 2, "Default_No_Compression" },
        { QStringLiteral("555"), QString(100, QChar(0x0436)) + QStringLiteral("!"), 2,
            "Unicode_No_Compression" },
        // Escapes across the part boundary (gammu counts their length wrong, the text right).
        { QStringLiteral("555"),
            QString(152, QLatin1Char('a')) + QStringLiteral("€[]^") + QString(200, QLatin1Char('b')), 3,
            "Default_No_Compression" },
    };
    for (const Case& c : cases) {
        const QStringList pdus = encode(c.number, c.text);
        ASSERT_EQ(pdus.size(), c.parts) << c.text.toStdString();
        const QJsonArray decoded = gammuDecode(pdus);
        ASSERT_EQ(decoded.size(), 1) << "one linked message";
        const QJsonObject message = decoded[0].toObject();
        EXPECT_EQ(message["parts"].toInt(), c.parts);
        EXPECT_EQ(message["text"].toString(), c.text);
        // Only the digits and a leading plus survive encoding: "+49 170 123" comes back as
        // "+49170123".
        EXPECT_EQ(message["number"].toString(),
            (c.number.startsWith(QLatin1Char('+')) ? QStringLiteral("+") : QString())
                + QString(c.number).remove(QRegularExpression(QStringLiteral("[^0-9]"))));
        EXPECT_EQ(message["coding"].toString().toStdString(), c.coding);
    }
}

TEST(GammuInterop, TheToolRefusesWhatCannotBeSent)
{
    // A number of 300 digits must give a failing exit code and no output, so a caller cannot
    // mistake a partial result for a PDU.
    QProcess tool;
    tool.start(QStringLiteral(SMS_PDU_TOOL),
        { QStringLiteral("encode"), QString(300, QLatin1Char('1')), QStringLiteral("a") });
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_NE(tool.exitCode(), 0);
    EXPECT_TRUE(tool.readAllStandardOutput().isEmpty());
}

} // namespace
