/*
 * Covers what the property list forms have in common: XML and binary run through the same
 * parameterized round trip, the general reader has to recognise the form from the bytes alone, and
 * values are compared by kind. A second fixture works with real files in a temporary folder and
 * checks that errors carry the path, that a failed write keeps the old file and that only regular
 * files of limited size are read. The output variables for the form usually start with a value
 * other than the expected one, so that a reader that leaves them alone is caught.
 */
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointF>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sys/stat.h>

using namespace platform;

namespace {

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}

// Puts the string inside the given number of one-element lists. 500 levels must pass and 600 must
// be refused, so the depth limit lies between them.
QVariant deepList(int levels)
{
    QVariant value = QString("bottom");
    for (int i = 0; i < levels; ++i)
        value = QVariantList { value };
    return value;
}

// One of every kind, with the values at the edges of their encodings.
QVariantMap everyKind()
{
    // The integers come in pairs around the points where 1, 2 and 4 bytes are full, such as 255
    // and 256, and 2^63 is the first value that no longer fits qint64. The dates lie before, at
    // and after the start of 2001, from which the binary form counts its seconds. 5e-324 is the
    // smallest positive double.
    return {
        { "strings",
            QVariantList { "", "ascii", QString::fromUtf16(u"caf\u00e9 \U0001F600"), "cr\r\nlf", "<&>\"'" } },
        { "data", QVariantList { QByteArray(), QByteArray("\x00\xff\x7f", 3), QByteArray(300, 'z') } },
        { "dates",
            QVariantList { utc(2001, 1, 1), utc(1970, 1, 1), utc(2024, 2, 29, 23, 59, 59, 250), utc(1, 1, 1),
                utc(9999, 12, 31, 23, 59, 59) } },
        { "integers",
            QVariantList { qint64(0), qint64(255), qint64(256), qint64(65535), qint64(65536),
                qint64(4294967295LL), qint64(4294967296LL), qint64(-1), std::numeric_limits<qint64>::max(),
                std::numeric_limits<qint64>::min(), quint64(1) << 63, std::numeric_limits<quint64>::max() } },
        { "reals",
            QVariantList { 0.0, 0.1, -2.5, 1e300, 5e-324, std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity(), std::nan("") } },
        { "flags", QVariantList { true, false } },
        { "empty", QVariantList { QVariantMap(), QVariantList() } },
        { QString::fromUtf16(u"key \u00e9 with spaces"), QVariantMap { { "", "empty key" } } },
        { "deep", deepList(500) },
    };
}

} // namespace

// Holds no state; it only ties the tests to a form, which they get from GetParam().
class PropertyListRoundTrip : public testing::TestWithParam<PropertyListFormat> { };

TEST_P(PropertyListRoundTrip, EveryKindReadsBackEqual)
{
    Error error;
    const QByteArray data = dataFromPropertyList(everyKind(), GetParam(), &error);
    ASSERT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
    // OpenStep is neither of the two tested forms, so the check below passes only if the reader
    // has set it.
    PropertyListFormat format = PropertyListFormat::OpenStep;
    const QVariant back = propertyListFromData(data, &format, &error);
    ASSERT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
    EXPECT_EQ(format, GetParam());
    // The value contains a NaN, which differs from itself under ==; propertyListsEqual counts two
    // NaNs as equal.
    EXPECT_TRUE(propertyListsEqual(back, everyKind()));
}

TEST_P(PropertyListRoundTrip, ReadersGiveTheDocumentedTypes)
{
    const QVariantList written { short(3), uint(4), quint64(5), 1.5f, true, utc(2010, 5, 6, 7, 8, 9),
        QStringList { "a" }, QVariantHash { { "k", "v" } }, std::numeric_limits<quint64>::max() };
    const QVariant back = propertyListFromData(dataFromPropertyList(written, GetParam()));
    // Integers return as qint64 whatever type they were written from, and only one too large for
    // that returns as quint64. A float widens to double, a string list becomes a plain list and a
    // hash becomes a map.
    const QList<int> types { QMetaType::LongLong, QMetaType::LongLong, QMetaType::LongLong, QMetaType::Double,
        QMetaType::Bool, QMetaType::QDateTime, QMetaType::QVariantList, QMetaType::QVariantMap,
        QMetaType::ULongLong };
    const QVariantList list = back.toList();
    // Stops the test on a wrong size, because the loop indexes both lists with the same i.
    ASSERT_EQ(list.size(), types.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.at(i).typeId(), types.at(i)) << i;
    EXPECT_EQ(list.at(5).toDateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(list.at(7), (QVariantMap { { "k", "v" } }));
}

TEST_P(PropertyListRoundTrip, WriterRefusesValuesWithoutPropertyListForm)
{
    // The cases fail for different reasons: no value at all, an unsupported type, the same type
    // buried in containers, too much depth and a date that is not valid.
    const QVariant cases[] = { QVariant(), QPointF(), QVariantMap { { "a", QVariantList { QPointF() } } },
        deepList(600), QDateTime() };
    for (const QVariant& value : cases) {
        Error error;
        EXPECT_TRUE(dataFromPropertyList(value, GetParam(), &error).isEmpty());
        EXPECT_EQ(error.domain(), PropertyListErrorDomain);
        EXPECT_EQ(error.code(), PropertyListWriteInvalidError);
    }
}

// OpenStep is left out because its numbers, flags and dates come back as strings, which would
// break both reading tests.
INSTANTIATE_TEST_SUITE_P(Forms, PropertyListRoundTrip,
    testing::Values(PropertyListFormat::XML, PropertyListFormat::Binary),
    [](const auto& info) { return info.param == PropertyListFormat::XML ? "XML" : "Binary"; });

TEST(PropertyList, DetectsTheForm)
{
    static const char16_t xml16[]
        = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><string>x</string></plist>";
    // sizeof counts the terminating zero unit, so its 2 bytes are taken off. The units are in the
    // machine's order, which fits the FF FE mark on a little-endian machine.
    const QByteArray utf16Xml
        = "\xff\xfe" + QByteArray(reinterpret_cast<const char*>(xml16), sizeof(xml16) - 2);
    // A leading "<" does not decide for XML: "<78>" is OpenStep data with the single byte 0x78,
    // the letter x. Likewise a <plist> inside a comment is ignored, while blanks or a byte order
    // mark ahead of real XML are skipped.
    const struct {
        QByteArray data;
        PropertyListFormat format;
        QVariant value;
    } cases[] = {
        { dataFromPropertyList("x", PropertyListFormat::Binary), PropertyListFormat::Binary, "x" },
        { " \n\t<?xml version=\"1.0\"?><plist><string>x</string></plist>", PropertyListFormat::XML, "x" },
        { "<!DOCTYPE plist SYSTEM \"p.dtd\"><plist><string>x</string></plist>", PropertyListFormat::XML,
            "x" },
        { "<plist version=\"1.0\"><string>x</string></plist>", PropertyListFormat::XML, "x" },
        { "\xEF\xBB\xBF<plist><string>x</string></plist>", PropertyListFormat::XML, "x" },
        { utf16Xml, PropertyListFormat::XML, "x" },
        { "x", PropertyListFormat::OpenStep, "x" },
        { "<78>", PropertyListFormat::OpenStep, QByteArray("x") },
        { "/* <plist> */ { a = x; }", PropertyListFormat::OpenStep, QVariantMap { { "a", "x" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.left(40).toStdString());
        PropertyListFormat format = PropertyListFormat::Binary;
        Error error;
        const QVariant value = propertyListFromData(c.data, &format, &error);
        EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
        EXPECT_EQ(format, c.format);
        EXPECT_TRUE(propertyListsEqual(value, c.value));
    }
}

TEST(PropertyList, MalformedInputOfEachFormNamesItsPosition)
{
    // Binary errors count bytes and text errors count lines, so the kind of position also shows
    // which reader was chosen. The unfinished tag is on the third line of its text.
    const struct {
        QByteArray data;
        const char* position;
    } cases[] = {
        { "bplist00\x01\x02", "byte offset 0" },
        // The start of a binary list cut short is no text.
        { "bplist0", "byte offset 0" },
        { "bplist", "byte offset 0" },
        { "<?xml version=\"1.0\"?>\n<plist>\n<strin", "line 3, column" },
        { "{\n a = ;\n}", "line 2" },
    };
    for (const auto& c : cases) {
        PropertyListFormat format = PropertyListFormat::OpenStep;
        Error error;
        EXPECT_FALSE(propertyListFromData(c.data, &format, &error).isValid());
        EXPECT_EQ(error.code(), PropertyListReadCorruptError);
        EXPECT_TRUE(error.localizedDescription().contains(c.position))
            << error.localizedDescription().toStdString();
    }
}

TEST(PropertyList, ComparesValuesByKindAndValue)
{
    EXPECT_TRUE(propertyListsEqual(int(3), qint64(3)));
    EXPECT_TRUE(propertyListsEqual(std::nan(""), std::nan("")));
    // 02:00 at an offset of 3600 seconds is 01:00 UTC, so both are the same moment.
    EXPECT_TRUE(propertyListsEqual(
        utc(2001, 1, 1, 1), QDateTime(QDate(2001, 1, 1), QTime(2, 0), Qt::OffsetFromUTC, 3600)));
    // Equal looks are not enough across kinds: a string is never a number here, and true is not 1.
    EXPECT_FALSE(propertyListsEqual(QString("1"), qint64(1)));
    EXPECT_FALSE(propertyListsEqual(true, qint64(1)));
    EXPECT_FALSE(propertyListsEqual(QVariantMap { { "a", 1 } }, QVariantMap { { "b", 1 } }));
    EXPECT_FALSE(propertyListsEqual(QVariantList { 1 }, QVariantList { 1, 2 }));
}

// gtest makes a new fixture object for each test, so each gets an empty folder, which
// QTemporaryDir deletes when the fixture is destroyed.
class PropertyListFiles : public testing::Test {
protected:
    QTemporaryDir folder;
    QString path(const QString& name) const { return folder.filePath(name); }
};

TEST_F(PropertyListFiles, WriteAndReadEachForm)
{
    // Holds only strings and data besides the containers, as these are the kinds that OpenStep
    // gives back unchanged.
    const QVariantMap value { { "name", "design" }, { "list", QVariantList { "a", QByteArray("b") } } };
    for (const PropertyListFormat form :
        { PropertyListFormat::OpenStep, PropertyListFormat::XML, PropertyListFormat::Binary }) {
        Error error;
        // The same path serves all three forms, so the second and third writes also have to
        // replace an existing file.
        ASSERT_TRUE(writePropertyListToFile(value, path("p.plist"), form, &error))
            << error.localizedDescription().toStdString();
        PropertyListFormat found = PropertyListFormat::OpenStep;
        EXPECT_TRUE(propertyListsEqual(propertyListFromFile(path("p.plist"), &found, &error), value));
        EXPECT_EQ(found, form);
    }
}

TEST_F(PropertyListFiles, FailedWriteLeavesTheOldFile)
{
    ASSERT_TRUE(writePropertyListToFile(QVariantList { "old" }, path("p.plist"), PropertyListFormat::XML));
    Error error;
    EXPECT_FALSE(writePropertyListToFile(
        QVariantList { QPointF() }, path("p.plist"), PropertyListFormat::XML, &error));
    EXPECT_EQ(error.code(), PropertyListWriteInvalidError);
    EXPECT_EQ(propertyListFromFile(path("p.plist")), QVariantList { "old" });
    // The listing shows that the failed write left no further visible file next to the old one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList { "p.plist" });
}

TEST_F(PropertyListFiles, FileErrorsNameThePath)
{
    // One Error serves the three failures in turn, so each call has to replace the code and path
    // of the one before.
    Error error;
    EXPECT_FALSE(propertyListFromFile(path("missing.plist"), nullptr, &error).isValid());
    EXPECT_EQ(error.code(), PropertyListFileNoSuchFileError);
    EXPECT_EQ(error.userInfo().value(FilePathErrorKey), path("missing.plist"));

    // The writer does not create missing folders; it reports a write error with the full path.
    EXPECT_FALSE(
        writePropertyListToFile("x", path("no/such/folder/p.plist"), PropertyListFormat::XML, &error));
    EXPECT_EQ(error.code(), PropertyListFileWriteError);
    EXPECT_EQ(error.userInfo().value(FilePathErrorKey), path("no/such/folder/p.plist"));

    QFile bad(path("bad.plist"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ a = ");
    // Closing flushes the buffered bytes, so the reader sees the unfinished map. The error keeps
    // the parser's code and gains the path.
    bad.close();
    EXPECT_FALSE(propertyListFromFile(path("bad.plist"), nullptr, &error).isValid());
    EXPECT_EQ(error.code(), PropertyListReadCorruptError);
    EXPECT_EQ(error.userInfo().value(FilePathErrorKey), path("bad.plist"));
}

// A pipe, a device or a huge file where a property list should be is refused
// at once, naming the file, instead of blocking or filling the memory.
TEST_F(PropertyListFiles, OnlyRegularFilesOfSoundSizeAreRead)
{
    // Nobody writes to the pipe, so opening it for reading in the usual way would wait forever.
    // /dev/zero never ends and is reached through a link, so the target has to be judged and not
    // the link.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.plist")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.plist")));
    QFile huge(path("huge.plist"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte above the limit is enough. resize() sets the length without writing the content,
    // which keeps the test quick.
    ASSERT_TRUE(huge.resize(MaximumPropertyListFileSize + 1));
    huge.close();
    for (const char* name : { "pipe.plist", "zero.plist", "huge.plist" }) {
        SCOPED_TRACE(name);
        Error error;
        EXPECT_FALSE(propertyListFromFile(path(name), nullptr, &error).isValid());
        EXPECT_EQ(error.code(), PropertyListFileReadError);
        EXPECT_EQ(error.userInfo().value(FilePathErrorKey), path(name));
        EXPECT_TRUE(error.localizedDescription().contains(path(name)));
    }
}
