/*
 * Checks how records from delimited text and RTF files become a flat list of field texts, and what
 * the user is told before importing them. One test runs the files of a data folder through
 * fromFile and compares the records with the JSON beside them. Most others build an import
 * straight from records, so field counts, the detection of a line of names and the messages are
 * checked without reading a file. The last test hands RTF source directly to the plain-text
 * converter.
 */
#include "labelora/output/RBTextImport.h"
#include "labelora/output/RBRTFPlainText.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that can't be opened fails the expectation here but does not stop the test: the empty
// bytes parse to a null document, whose array has no records, and the caller then compares against
// an empty list.
QList<QStringList> expectedRecords(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QList<QStringList> records;
    for (const QJsonValue& record : QJsonDocument::fromJson(file.readAll()).array()) {
        QStringList fields;
        // toString gives an empty string for a JSON value that is not a string, so a zip code must
        // be written as "10115" in the expected file, not as a bare 10115.
        for (const QJsonValue& field : record.toArray())
            fields.append(field.toString());
        records.append(fields);
    }
    return records;
}

} // namespace

// Each input file lies beside "<name>.expected.json"; ".csv" files are comma-separated, the rest
// tab-separated.
TEST(RBTextImport, ReferenceFiles)
{
    const QDir folder(QStringLiteral(SUITE_TEST_DATA_DIR "/text-import"));
    const QStringList inputs
        = folder.entryList(QDir::Files).filter(QRegularExpression("^[^.].*\\.(csv|tab|rtf)$"));
    // A wrong or half-filled folder would otherwise leave the loop with little or nothing to
    // check, and the test would pass.
    ASSERT_GE(inputs.size(), 15);
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        const QChar separator = input.endsWith(QLatin1String(".csv")) ? QLatin1Char(',') : QLatin1Char('\t');
        platform::Error error;
        const auto import = RBTextImport::fromFile(folder.filePath(input), separator, &error);
        ASSERT_TRUE(import.has_value()) << error.localizedDescription().toStdString();
        // Only the last suffix is dropped, so "a.b.csv" looks for "a.b.expected.json". Inputs that
        // differ only in that suffix share one expected file.
        const QString base = input.section(QLatin1Char('.'), 0, -2);
        EXPECT_EQ(import->records(), expectedRecords(folder.filePath(base + ".expected.json")));
    }
}

TEST(RBTextImport, ShortRecordsAreSkippedAndLongOnesCut)
{
    // With three fields per record, the record of two still counts among the 3 records but adds no
    // text, and "France" falls off the record of four. That leaves 2 records of 3 fields, 6 texts
    // in the array.
    const RBTextImport import(QLatin1Char(','),
        { { "Ann", "Lee", "Berlin" }, { "Bo", "Kim" }, { "Cy", "Ray", "Paris", "France" } });
    EXPECT_EQ(import.recordCount(), 3);
    EXPECT_EQ(import.fieldCount(), 3);
    EXPECT_EQ(import.importTextArray(), QStringList({ "Ann", "Lee", "Berlin", "Cy", "Ray", "Paris" }));
    EXPECT_TRUE(import.alertMessage().startsWith(
        "The selected file appears to have 3 record(s) and 3 field(s) per record. Your document should "
        "therefore have 3 import field(s)."));
    EXPECT_TRUE(import.alertMessage().endsWith("\n\nDo you want to import this file?"));
}

TEST(RBTextImport, AFirstLineOfNamesIsNoRecordButNamesTheFields)
{
    RBTextImport import(QLatin1Char(','),
        { { "Name", "Street", "Zip" }, { "Ann Lee", "1 Main St", "10115" },
            { "Bo Kim", "2 Elm St", "75001" } });
    EXPECT_TRUE(import.firstRecordLooksLikeFieldNames());
    EXPECT_TRUE(import.firstRecordHoldsFieldNames());
    EXPECT_EQ(import.recordCount(), 2);
    EXPECT_EQ(import.fieldCount(), 3);
    EXPECT_EQ(import.fieldNames(), QStringList({ "Name", "Street", "Zip" }));
    EXPECT_EQ(import.importTextArray(),
        QStringList({ "Ann Lee", "1 Main St", "10115", "Bo Kim", "2 Elm St", "75001" }));
    EXPECT_TRUE(
        import.alertMessage().startsWith("The selected file appears to have 2 record(s) and 3 field(s)"));
    // The message names each import field's column.
    const QString message = import.alertMessage();
    // The wording before each number is left open, but since [^\n] can't cross a line break, all
    // three names must stand in one line and in this order.
    EXPECT_TRUE(message.contains(QRegularExpression(
        "\n\nThe first line holds the field names: [^\n]*1: Name, [^\n]*2: Street, [^\n]*3: Zip\n\n")))
        << message.toStdString();

    // The user says otherwise: the first line is a record again.
    import.setFirstRecordHoldsFieldNames(false);
    EXPECT_EQ(import.recordCount(), 3);
    EXPECT_TRUE(import.fieldNames().isEmpty());
    EXPECT_EQ(import.importTextArray().first(), "Name");

    // Names in unusual words are recognised by the digits of the data below them.
    EXPECT_TRUE(RBTextImport(QLatin1Char('\t'), { { "Kunde", "Ort" }, { "Ann", "10115 Berlin" } })
                    .firstRecordHoldsFieldNames());
}

TEST(RBTextImport, AFirstLineOfDataIsARecord)
{
    // In turn: no digits in either line; digits in the same column of both lines; an empty name;
    // the same name twice but for its case; and names with no record below them.
    const std::vector<QList<QStringList>> files {
        { { "Ann", "Lee", "Berlin" }, { "Bo", "Kim", "Paris" } },
        { { "Ann Lee", "1 Main St" }, { "Bo Kim", "2 Elm St" } },
        { { "Name", "" }, { "Ann", "10115" } },
        { { "Name", "name" }, { "Ann", "10115" } },
        { { "Name", "Street" } },
    };
    for (const QList<QStringList>& records : files) {
        const RBTextImport import(QLatin1Char(','), records);
        EXPECT_FALSE(import.firstRecordHoldsFieldNames()) << records.first().join(',').toStdString();
        EXPECT_EQ(import.recordCount(), records.size());
    }
}

TEST(RBTextImport, AlertTitleNamesTheSeparator)
{
    EXPECT_EQ(RBTextImport(QLatin1Char(','), {}).alertTitle(), "Import Comma Delimited File");
    EXPECT_EQ(RBTextImport(QLatin1Char('\t'), {}).alertTitle(), "Import Tab Delimited File");
}

TEST(RBTextImport, UnreadableFilesAreRefused)
{
    // The first file does not exist and the second path is the folder itself, which exists but
    // can't be read as a file.
    QTemporaryDir folder;
    platform::Error error;
    EXPECT_FALSE(RBTextImport::fromFile(folder.filePath("missing.csv"), QLatin1Char(','), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    EXPECT_FALSE(RBTextImport::fromFile(folder.path(), QLatin1Char(','), &error));
}

TEST(RBRTFPlainText, EscapesAndDestinations)
{
    struct Case {
        const char* rtf;
        const char* text;
    };
    const Case cases[] = {
        { "{\\rtf1 a\\{b\\}c\\\\}", "a{b}c\\" },
        { "{\\rtf1{\\info{\\title T}}x}", "x" },
        { "{\\rtf1\\uc2 \\u8364\\'80\\'80 5}", "\xE2\x82\xAC 5" },
        { "{\\rtf1 a\\line b\\~c}",
            "a\nb\xC2\xA0"
            "c" },
        { "{\\rtf1{\\*\\unknown skip}kept}", "kept" },
        { "{\\rtf1 unbalanced}}}{", "unbalanced" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RBRTFPlainText::plainText(c.rtf), QString::fromUtf8(c.text)) << c.rtf;
}
