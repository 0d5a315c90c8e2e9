/*
 * These tests turn raw values into the text a label shows: phone numbers, dates, times and
 * counters. The formats take an index into a fixed series of patterns, and the tests cover the
 * indexes inside it as well as those just outside. Zone and locale come from an environment built
 * here instead of the machine's settings, so the expected strings hold on any machine.
 */
#include "labelora/output/tests/RBMergeTestSupport.h"

#include "labelora/output/RBCounterField.h"
#include "labelora/output/RBMergeFormats.h"

using merge_test::resources;

namespace {

// Sets only what the formats are given to work with here: zone, locale and string tables. The
// bundle is passed as a pointer, which stays valid because resources() returns a static object.
RBMergeEnvironment englishInBerlin()
{
    RBMergeEnvironment environment;
    environment.timeZone = QTimeZone("Europe/Berlin");
    environment.locale = QLocale("en_US");
    environment.bundle = &resources();
    return environment;
}

} // namespace

TEST(RBMergeFormats, PhonePatterns)
{
    const RBMergeEnvironment environment = englishInBerlin();
    const RBMergeFormats formats(environment);
    struct Case {
        const char* value;
        qint64 pattern;
        const char* text;
    };
    // The digits are taken out of the value and laid into the pattern if their number fits: 7, 10,
    // or 11 with a leading 1. So "12345678" and "21234567890" come back as they were, as does a
    // value whose pattern is 0, -1 or 14.
    const Case cases[] = {
        { "+1 (555) 123-4567", 6, "1 555-123-4567" },
        { "555 1234", 1, "555-1234" },
        { "555 1234", 0, "555 1234" },
        { "5551234", 11, "555>1234" },
        { "12345678", 1, "12345678" },
        { "030 1234567", 1, "(030) 123-4567" },
        { "0301234567", 12, "030 | 123-4567" },
        { "030 1234567", 10, "[030] 123.4567" },
        { "21234567890", 6, "21234567890" },
        { "555 1234", 14, "555 1234" },
        { "555 1234", -1, "555 1234" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(formats.phoneStringForValue(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    EXPECT_EQ(formats.phoneFormatStringAtIndex(0), "Original phone format");
    EXPECT_EQ(formats.phoneFormatStringAtIndex(13), "###/###-####");
    EXPECT_TRUE(formats.phoneFormatStringAtIndex(14).isNull());
    // A null value stays null, which differs from an index out of range, where the value's own
    // text is returned.
    EXPECT_TRUE(formats.phoneStringForValue(QString(), 3).isNull());
}

TEST(RBMergeFormats, DateFormats)
{
    const RBMergeEnvironment environment = englishInBerlin();
    const RBMergeFormats formats(environment);
    // 23:30 UTC is already 1 February in Berlin.
    const QDateTime date(QDate(2009, 1, 31), QTime(23, 30), QTimeZone::utc());
    const char* const texts[] = {
        "Sunday, February 1, 2009",
        "2/1/09",
        "Sunday, February 01, 2009",
        "Sunday, 01 February, 2009",
        "February 01, 2009",
        "01 February, 2009",
        "Feb 01, 2009",
        "01 Feb, 2009",
        "02/01/09",
        "01/02/09",
        "2009/02/01",
        "2009/01/02",
        "02-01-2009",
        "01-02-2009",
        "02-01-09",
        "01-02-09",
        "02.01.2009",
        "01.02.2009",
        "2009-02-01",
        "2009-01-02",
        "01-Feb-2009",
        "032",
        "032/09",
    };
    // The position in the table is the format's index, so the order of the strings matters. Index
    // 21 is the day of the year: 1 February follows 31 days of January and gives "032".
    for (qint64 index = 0; index < qint64(std::size(texts)); ++index)
        EXPECT_EQ(formats.dateStringForDate(date, index), texts[index]) << index;
    EXPECT_EQ(formats.dateStringForDate(date, 23), "");
    EXPECT_EQ(formats.dateStringForDate(date, -1), "");
    // A null QString also compares equal to "", so isNull() is needed to tell that a missing date
    // gives no string at all.
    EXPECT_TRUE(formats.dateStringForDate(QDateTime(), 2).isNull());
}

TEST(RBMergeFormats, TimeFormats)
{
    const RBMergeEnvironment environment = englishInBerlin();
    const RBMergeFormats formats(environment);
    const QDateTime date(QDate(2009, 2, 1), QTime(13, 5, 9), QTimeZone::utc());
    const char* const texts[] = { "2:05 PM", "02:05 PM", "02:05:09 PM", "14:05", "14:05:09" };
    for (qint64 index = 0; index < qint64(std::size(texts)); ++index)
        EXPECT_EQ(formats.timeStringForDate(date, index).replace(QChar(0x202F), ' '), texts[index]) << index;
    EXPECT_EQ(formats.timeStringForDate(date, 5), "");
}

TEST(RBCounterField, NumbersTotalsAndTheirBounds)
{
    struct Case {
        const char* property;
        QVariant attribute;
        qint64 label;
        qint64 total;
        const char* text;
    };
    const QVariantMap padded3 { { "StartNumber", 5 }, { "Increment", 2 }, { "IncludeZeros", 1 },
        { "NumDigits", 3 } };
    // A serial number is the start plus label times increment: 5 + 2 * 2 gives 9, padded to "009",
    // and 7 + 4 * -3 gives -5 even from settings stored as strings. Padding also cuts: 150 at two
    // digits leaves "50", but without IncludeZeros it stays "150". An attribute that is not a map
    // counts from 0 in steps of 0.
    const Case cases[] = {
        { "kRBSerialNumberField", padded3, 0, 3, "005" },
        { "kRBSerialNumberField", padded3, 1, 3, "007" },
        { "kRBSerialNumberField", padded3, 2, 3, "009" },
        { "kCountOfTotalField", QVariantMap { { "StartNumber", 1 }, { "Increment", 1 } }, 2, 10, "3 of 10" },
        { "kRBTotalCountField", QVariantMap { { "IncludeZeros", 1 }, { "NumDigits", 2 } }, 0, 150, "50" },
        { "kRBTotalCountField", QVariantMap { { "IncludeZeros", 0 }, { "NumDigits", 2 } }, 0, 150, "150" },
        { "kRBSerialNumberField", QVariantMap { { "StartNumber", "7" }, { "Increment", "-3" } }, 4, 10,
            "-5" },
        // Settings from a design are bounded: saturated arithmetic, at most 32 digits.
        { "kRBSerialNumberField",
            QVariantMap { { "StartNumber", 1 }, { "Increment", Q_INT64_C(9223372036854775807) } }, 3, 10,
            "9223372036854775807" },
        { "kRBSerialNumberField",
            QVariantMap { { "StartNumber", 1 }, { "IncludeZeros", 1 }, { "NumDigits", 1000000000 } }, 0, 1,
            "00000000000000000000000000000001" },
        { "kRBSerialNumberField",
            QVariantMap { { "StartNumber", 42 }, { "IncludeZeros", 1 }, { "NumDigits", -4 } }, 0, 1, "" },
        { "kRBSerialNumberField", "not a dictionary", 3, 10, "0" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RBCounterField(c.property, c.attribute).stringForLabel(c.label, c.total, " of "), c.text)
            << c.property << " " << c.label;
}
