#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QByteArray document(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

} // namespace

TEST(PropertyListXML, ReadsTheStandardDocument)
{
    const QByteArray data
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"http://example.com/PropertyList.dtd\">\n"
          "<plist version=\"1.0\">\n"
          "<!-- settings -->\n"
          "<dict>\n"
          "\t<key>Name</key>\n\t<string>a &amp; b <![CDATA[<c>]]></string>\n"
          "\t<key>Empty</key>\n\t<string/>\n"
          "\t<key>Flags</key>\n\t<array><true/><false></false></array>\n"
          "\t<key>Blob</key>\n\t<data>\n\tAAEC\n\t/w==\n\t</data>\n"
          "\t<key>When</key>\n\t<date>2011-03-04T05:06:07+01:30</date>\n"
          "\t<key>Count</key>\n\t<integer> -12 </integer>\n"
          "\t<key>Ratio</key>\n\t<real>2.5e-1</real>\n"
          "</dict>\n"
          "</plist>\n";
    Error error;
    const QVariant value = propertyListFromXMLData(data, &error);
    ASSERT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
    const QVariantMap expected {
        { "Name", "a & b <c>" },
        { "Empty", "" },
        { "Flags", QVariantList { true, false } },
        { "Blob", QByteArray("\x00\x01\x02\xff", 4) },
        { "When", QDateTime(QDate(2011, 3, 4), QTime(3, 36, 7), Qt::UTC) },
        { "Count", qint64(-12) },
        { "Ratio", 0.25 },
    };
    EXPECT_TRUE(propertyListsEqual(value, expected));
}

TEST(PropertyListXML, WriterGivesIndentedUtf8)
{
    const QByteArray data
        = dataFromPropertyList(QVariantMap { { "a", QVariantList { 1, true } } }, PropertyListFormat::XML);
    EXPECT_EQ(data,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n"
        "\t<dict>\n"
        "\t\t<key>a</key>\n"
        "\t\t<array>\n"
        "\t\t\t<integer>1</integer>\n"
        "\t\t\t<true/>\n"
        "\t\t</array>\n"
        "\t</dict>\n"
        "</plist>\n");
}

TEST(PropertyListXML, IntegersBeyondQint64ReadAsUnsignedAndWriteBackTheSame)
{
    for (const char* text : { "9223372036854775808", "18446744073709551615" }) {
        SCOPED_TRACE(text);
        const QByteArray data = document(QByteArray("<integer>") + text + "</integer>");
        const QVariant value = propertyListFromXMLData(data);
        EXPECT_EQ(value.typeId(), QMetaType::ULongLong);
        EXPECT_EQ(QString::number(value.toULongLong()), QString::fromLatin1(text));
        EXPECT_TRUE(dataFromPropertyList(value, PropertyListFormat::XML)
                        .contains(QByteArray("<integer>") + text + "</integer>"));
    }
    EXPECT_EQ(propertyListFromXMLData(document("<integer>9223372036854775807</integer>")).typeId(),
        QMetaType::LongLong);
}

TEST(PropertyListXML, MalformedDocumentsGiveAnErrorWithLineAndColumn)
{
    const QByteArray cases[] = {
        "",
        "<?xml version=\"1.0\"?>",
        "<plist><string>open</plist>",
        document("<dict><key>a</key><string>x</string>"),
        "<array><string>x</string></array>",
        "<plist></plist>",
        document("<string>a</string><string>b</string>"),
        document("<thing/>"),
        document("<key>k</key>"),
        document("<dict><key>a</key></dict>"),
        document("<dict><string>a</string></dict>"),
        document("<dict>text<key>a</key><string/></dict>"),
        document("<array><string>a<b/></string></array>"),
        document("<integer>12x</integer>"),
        document("<integer>99999999999999999999</integer>"),
        document("<integer>18446744073709551616</integer>"),
        document("<integer>-9223372036854775809</integer>"),
        document("<integer></integer>"),
        document("<real>1.5.2</real>"),
        document("<date>yesterday</date>"),
        document("<date>2001-02-30T00:00:00Z</date>"),
        document("<date>0000-12-31T23:00:00Z</date>"),
        document("<data>!!!!</data>"),
        document("<true>yes</true>"),
        document("<string>&undefined;</string>"),
        "<!DOCTYPE plist [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><plist><string>&e;</string></plist>",
        document(
            QByteArray(600, '#').replace("#", "<array>") + QByteArray(600, '#').replace("#", "</array>")),
        document("<string>x</string>") + "<extra/>",
        QByteArray("\xff\xfe<\0p\0l\0i\0s\0t\0>\0<\0s\0t\0r\0i\0n\0g\0>\0\x17\xdf<\0/\0s\0t\0r\0i\0n\0g\0>\0"
                   "<\0/\0p\0l\0i\0s\0t\0>\0",
            68),
    };
    for (const QByteArray& data : cases) {
        SCOPED_TRACE(data.left(120).toStdString());
        Error error;
        EXPECT_FALSE(propertyListFromXMLData(data, &error).isValid());
        EXPECT_EQ(error.domain(), PropertyListErrorDomain);
        EXPECT_EQ(error.code(), PropertyListReadCorruptError);
        EXPECT_TRUE(error.localizedDescription().contains(QRegularExpression("line \\d+, column \\d+")))
            << error.localizedDescription().toStdString();
    }
}

TEST(PropertyListXML, ErrorNamesTheLineOfTheFault)
{
    Error error;
    propertyListFromXMLData(document("<array>\n<string>a</string>\n<integer>x</integer>\n</array>"), &error);
    EXPECT_TRUE(error.localizedDescription().contains("line 5"))
        << error.localizedDescription().toStdString();
}

TEST(PropertyListXML, WriterRefusesWhatXmlCannotCarry)
{
    const QVariant cases[] = {
        QString("bell\a"),
        QString("a longer text with a bell\a at its end"),
        QString("a longer text ") + QChar(0xD800) + QString(" with a lone surrogate"),
        QString(QChar(0xDC00)),
        QString(QChar(0xFFFE)),
        QVariantMap { { QString(QChar(1)), "key" } },
        QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC),
    };
    for (const QVariant& value : cases) {
        Error error;
        EXPECT_TRUE(dataFromPropertyList(value, PropertyListFormat::XML, &error).isEmpty());
        EXPECT_EQ(error.code(), PropertyListWriteInvalidError);
    }
}

// A character XML cannot carry is refused wherever it stands in texts of every length.
TEST(PropertyListXML, WriterRefusesAnUncarriedCharacterAnywhere)
{
    const QChar refused[] = { QChar(0x01), QChar(0x1F), QChar(0xD800), QChar(0xDFFF), QChar(0xFFFF) };
    for (const QChar bad : refused) {
        for (int length = 1; length <= 40; ++length) {
            for (int at = 0; at < length; ++at) {
                QString text(length, 'a');
                text[at] = bad;
                Error error;
                EXPECT_TRUE(
                    dataFromPropertyList(QVariantList { text }, PropertyListFormat::XML, &error).isEmpty())
                    << "U+" << std::hex << int(bad.unicode()) << std::dec << " at " << at << " of " << length;
                EXPECT_EQ(error.code(), PropertyListWriteInvalidError);
            }
        }
    }
}

// Each input of the folder beside its expected result: what the writer makes
// of the value read, or the refusal "refused: <description>".
TEST(PropertyListXML, ReferenceFiles)
{
    const QDir folder(QStringLiteral(SUITE_TEST_DATA_DIR "/plist-xml"));
    const QStringList inputs = folder.entryList({ QStringLiteral("*.plist") }, QDir::Files, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty());
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        QFile in(folder.filePath(input));
        QFile expected(folder.filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".expected")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
        Error error;
        const QVariant value = propertyListFromXMLData(in.readAll(), &error);
        const QByteArray result = value.isValid()
            ? dataFromPropertyList(value, PropertyListFormat::XML)
            : "refused: " + error.localizedDescription().toUtf8() + "\n";
        EXPECT_EQ(result.toStdString(), expected.readAll().toStdString());
    }
}

TEST(PropertyListXML, NestingUpToTheLimitReads)
{
    const QByteArray data
        = document(QByteArray("<array>").repeated(512) + QByteArray("</array>").repeated(512));
    Error error;
    EXPECT_TRUE(propertyListFromXMLData(data, &error).isValid())
        << error.localizedDescription().toStdString();
}

// Escaping at every place of a text, inside and across runs of plain characters.
TEST(PropertyListXML, EscapedCharactersAnywhereInATextReadBack)
{
    const QString specials[] = { "<", ">", "&", "\"", "\r", "\t", "\n", "\u00e9", "\u0100", "\u20ac",
        "\u8000", "\uff21", "\U0001F600", "'", "\x7f", " " };
    for (const QString& special : specials) {
        for (int at = 0; at < 18; ++at) {
            const QString text = QString(at, 'a') + special + QString(17 - at, 'b') + special;
            SCOPED_TRACE(text.toStdString());
            Error error;
            const QByteArray data
                = dataFromPropertyList(QVariantList { text }, PropertyListFormat::XML, &error);
            ASSERT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
            EXPECT_FALSE(data.contains('\r'));
            EXPECT_EQ(propertyListFromXMLData(data), QVariant(QVariantList { text }));
        }
    }
}
