/*
 * Exercises the OpenStep text form in both directions: values are written and read back,
 * hand-written text is compared with expected values, and malformed text must give an error with
 * its line number. The form knows only strings, data, lists and maps, so numbers, flags and dates
 * return as strings and are tested apart from the round trip. String tables have their own reader,
 * which also takes key and value pairs without the surrounding braces. nested(), text() and
 * write() prepare the values and bytes that the tests share.
 */
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QPointF>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Wraps from the inside out, starting with a list and alternating with a map under "k": nested(2,
// "x") is { k = (x); }. Both kinds of container thus count towards the depth.
QVariant nested(int levels, const QVariant& innermost)
{
    QVariant value = innermost;
    for (int i = 0; i < levels; ++i)
        value = (i % 2) ? QVariant(QVariantMap { { "k", value } }) : QVariant(QVariantList { value });
    return value;
}

QString text(const char16_t* units)
{
    return QString::fromUtf16(units);
}

// A writer error is recorded as a test failure here, but the caller goes on with whatever bytes
// came back.
QByteArray write(const QVariant& value)
{
    Error error;
    const QByteArray data = dataFromPropertyList(value, PropertyListFormat::OpenStep, &error);
    EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
    return data;
}

} // namespace

TEST(PropertyListOpenStep, WrittenTextReadsBackEqualAndIsAscii)
{
    // Strings that look like comments or hold syntax characters have to be quoted, and control
    // characters, a zero character and a lone surrogate have to survive by escapes. The depth of
    // 500 lies within what writer and reader accept.
    const QList<QVariant> cases = {
        QString(),
        QString("plain"),
        QString("two words"),
        QString("quote \" and backslash \\ and 'single'"),
        QString("line\nbreak\ttab\rreturn\a\b\f\v"),
        QString(QChar(1)) + QChar(0x1F) + QChar(0x7F) + QChar(0),
        QString("unquoted_$+/:.-set09AZ"),
        QString("//looks like a comment"),
        QString("/*also*/"),
        QString("a//b"),
        QString("={};()<>,#"),
        text(u"caf\u00e9 \u4e2d\u6587"),
        text(u"beyond the BMP \U0001F600"),
        QString(QChar(0xD800)) + "lone surrogate",
        QByteArray(),
        QByteArray("\x00\x01\xfe\xff\x10", 5),
        QVariantMap(),
        QVariantList(),
        QVariantMap { { "", "empty key" }, { "needs quotes", QVariantList { QVariantMap(), QVariantList() } },
            { text(u"\u00e9"), QByteArray("x") } },
        QVariantList { "a", QVariantList { "b", QVariantMap { { "c", QVariantList() } } }, QByteArray("\n") },
        nested(500, "deep"),
    };
    for (const QVariant& value : cases) {
        const QByteArray data = write(value);
        SCOPED_TRACE(data.left(200).toStdString());
        // Text beyond ASCII must have been escaped by the writer, since no byte of 0x80 or more
        // may appear.
        EXPECT_TRUE(std::all_of(data.cbegin(), data.cend(), [](char c) { return uchar(c) < 0x80; }));
        Error error;
        const QVariant back = propertyListFromOpenStepData(data, &error);
        EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
        EXPECT_TRUE(propertyListsEqual(back, value));
    }
}

TEST(PropertyListOpenStep, WriterIndentsWithTabsSortsKeysAndGroupsData)
{
    const QVariantMap value { { "c", QVariantList() },
        { "a", QVariantList { 1, "b c", QByteArray("\x0a\x0b\x0c\x0d\x0e") } }, { "b", QVariantMap() } };
    // Each level adds one tab, and empty containers stay on one line. Only "b c" needs quotes, for
    // its space. Data is grouped by four bytes, so the fifth byte stands alone after a blank.
    EXPECT_EQ(write(value),
        "{\n"
        "\ta = (\n"
        "\t\t1,\n"
        "\t\t\"b c\",\n"
        "\t\t<0a0b0c0d 0e>\n"
        "\t);\n"
        "\tb = {};\n"
        "\tc = ();\n"
        "}\n");
}

TEST(PropertyListOpenStep, ScalarsWithoutTextFormAreWrittenAsTextAndReadAsStrings)
{
    // The lowest qint64 is spelled as a subtraction because 9223372036854775808 does not fit a
    // signed literal. The date adds 26 hours and 61 seconds to midnight of January 1, which gives
    // January 2, 02:01:01.
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        { qint64(-9223372036854775807LL - 1), "-9223372036854775808" },
        { std::numeric_limits<quint64>::max(), "18446744073709551615" },
        { 42, "42" },
        { 0.1, "0.1" },
        { 1e300, "1e+300" },
        { true, "1" },
        { false, "0" },
        { QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).addSecs(3600 * 26 + 61),
            "2001-01-02 02:01:01 +0000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QVariant back = propertyListFromOpenStepData(write(QVariantList { c.value }));
        EXPECT_EQ(back, QVariantList { QString(c.text) });
    }
}

TEST(PropertyListOpenStep, ReadsTheHandWrittenForms)
{
    // In esc, \U takes four hexadecimal digits, \101 is octal for 65 and so "A", and an unknown
    // escape such as \q keeps just its letter. Hexadecimal data may mix upper and lower case and
    // contain blanks and line breaks, and a list may end with a comma.
    const QByteArray data = "// a design\n"
                            "{ a = (1, \"b c\", <0a0b>); /* inline */\n"
                            "  'single' = 'it\\'s';\n"
                            "  esc = \"\\U00e9\\101\\q\\'\\\"\\\\\\t\";\n"
                            "  data = < 0a0B\n 0c >;\n"
                            "  trailing = (x, y,);\n"
                            "  empty = { };\n"
                            "}\n";
    Error error;
    const QVariant value = propertyListFromOpenStepData(data, &error);
    ASSERT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
    const QVariantMap expected {
        { "a", QVariantList { "1", "b c", QByteArray("\x0a\x0b") } },
        { "single", "it's" },
        { "esc", text(u"\u00e9Aq'\"\\\t") },
        { "data", QByteArray("\x0a\x0b\x0c") },
        { "trailing", QVariantList { "x", "y" } },
        { "empty", QVariantMap() },
    };
    EXPECT_TRUE(propertyListsEqual(value, expected)) << write(value).toStdString();
}

TEST(PropertyListOpenStep, MalformedTextGivesAnErrorNamingTheLine)
{
    const struct {
        QByteArray data;
        int line;
    } cases[] = {
        { "", 1 },
        { "  // only a comment\n", 2 },
        { "{ a = b }", 1 },
        { "{\n a b;\n}", 2 },
        { "{ a = b; ", 1 },
        { "{ (a) = b; }", 1 },
        { "(\na\nb)", 3 },
        { "(a,,b)", 1 },
        { "(", 1 },
        { ")", 1 },
        { "<0a0>", 1 },
        { "\n<0g>", 2 },
        { "<0a", 1 },
        { "\"open", 1 },
        { "\n\n/* open", 3 },
        { "{ a = b; } extra", 1 },
        { "\"\\Uzz\"", 1 },
        { "{ a = #; }", 1 },
        { "(\n\xff)", 2 },
        { QByteArray(600, '(') + QByteArray(600, ')'), 1 },
        { QByteArray("\xff\xfe(\0a", 5), 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.left(60).toStdString());
        Error error;
        const QVariant value = propertyListFromOpenStepData(c.data, &error);
        EXPECT_FALSE(value.isValid());
        EXPECT_EQ(error.domain(), PropertyListErrorDomain);
        EXPECT_EQ(error.code(), PropertyListReadCorruptError);
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("line %1").arg(c.line)))
            << error.localizedDescription().toStdString();
    }
}

TEST(PropertyListOpenStep, StringTablesMayOmitTheBraces)
{
    const QVariantMap expected { { "key", "value" }, { "k2", text(u"v\u00e92") }, { "same", "same" } };
    // A key without a value stands for itself, so "same"; gives the pair same = same.
    const QByteArray utf8 = "/* table */\n\"key\" = \"value\";\nk2 = \"v\\U00e92\";\n\"same\";\n";
    const QString utf16Text = QString::fromUtf8("\"key\" = \"value\"; k2 = \"v\u00e92\"; same;");
    QByteArray utf16le("\xff\xfe");
    // Copies the units in the machine's own byte order, which matches the FF FE mark on a
    // little-endian machine. The big-endian input below is put together byte by byte instead.
    utf16le.append(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
    QByteArray utf16be("\xfe\xff");
    for (const QChar c : utf16Text)
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    const QByteArray inputs[] = { utf8, "\xEF\xBB\xBF" + utf8, utf16le, utf16be,
        "{ key = value; k2 = \"v\\U00e92\"; same = same; }" };
    for (const QByteArray& data : inputs) {
        SCOPED_TRACE(data.toStdString());
        Error error;
        EXPECT_EQ(stringsDictionaryFromData(data, &error), expected);
        EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
    }
    Error error;
    // A blank table is a valid empty one, whereas the general reader reports an error for text
    // that holds no value.
    EXPECT_EQ(stringsDictionaryFromData("  \n", &error), QVariantMap());
    EXPECT_TRUE(error.isNull());
}

TEST(PropertyListOpenStep, MalformedStringTablesGiveAnError)
{
    const struct {
        QByteArray data;
        int line;
    } cases[] = { { "a = b;\n\"c\" = \"d\"\n", 3 }, { "(a, b)", 1 }, { "a = b;\nc", 2 },
        { "{ a = b; } c = d;", 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        Error error;
        EXPECT_TRUE(stringsDictionaryFromData(c.data, &error).isEmpty());
        // An empty map is also the result for a blank table, so only the error tells the two
        // apart.
        EXPECT_EQ(error.code(), PropertyListReadCorruptError);
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("line %1").arg(c.line)))
            << error.localizedDescription().toStdString();
    }
}

TEST(PropertyListOpenStep, WriterRefusesValuesWithoutPropertyListForm)
{
    // A single unsupported value inside a list makes the whole write fail with empty output, and
    // so does nesting 600 levels deep.
    const QVariant cases[]
        = { QVariant(), QPointF(1, 2), QVariantList { "ok", QPointF() }, nested(600, "x") };
    for (const QVariant& value : cases) {
        Error error;
        EXPECT_TRUE(dataFromPropertyList(value, PropertyListFormat::OpenStep, &error).isEmpty());
        EXPECT_EQ(error.domain(), PropertyListErrorDomain);
        EXPECT_EQ(error.code(), PropertyListWriteInvalidError);
    }
}
