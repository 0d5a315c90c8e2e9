// The pasteboard form of merge fields: what is written reads back with
// numbers as text, and data from outside keeps only entries that fit the text.
#include "labelora/canvas/RBFieldPasteboardData.h"

#include "labelora/model/RBTextArea.h"

#include <gtest/gtest.h>

using platform::Range;

namespace {

TEST(RBFieldPasteboardDataTest, WrittenRunsReadBackAsAsciiWithNumbersAsText)
{
    // The name holds a letter outside ASCII and the index is an integer, so one run covers both
    // the escaping and the change of type.
    const QList<RBFieldRun> runs { { { 2, 5 }, { { "fieldName", "Straße" }, { "FormatIndex", 3 } } } };
    const QByteArray data = fieldPasteboardData(runs);
    for (const char c : data)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    // 10 is the length of the receiving text; the run ends at 7 and fits.
    const QList<RBFieldRun> back = fieldRunsFromPasteboardData(data, 10);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first().range, (Range { 2, 5 }));
    EXPECT_EQ(back.first().dictionary.value("fieldName"), QStringLiteral("Straße"));
    // The integer 3 comes back as a string, so a reader of the dictionary has to convert it.
    EXPECT_EQ(back.first().dictionary.value("FormatIndex"), QStringLiteral("3"));
}

TEST(RBFieldPasteboardDataTest, OutsideDataKeepsOnlyEntriesThatFit)
{
    struct Case {
        const char* name;
        QByteArray data;
        // The ranges expected to survive against a text of length 10. {8, 3} would end at 11 and
        // is dropped. In the last case {3, 2} starts inside {0, 4} and is dropped, while {4, 6}
        // starts just where the first ends and stops exactly at 10, so it stays.
        QList<Range> kept;
    } const cases[] = {
        { "not a property list", "((", {} },
        { "not an array", "{a = b;}", {} },
        { "entry not a dictionary", "(x, {RBFieldRangeKey = \"{0, 2}\"; RBFieldDictKey = {a = 1;};})", { { 0, 2 } } },
        { "dictionary not a dictionary", "({RBFieldRangeKey = \"{0, 2}\"; RBFieldDictKey = x;})", {} },
        { "range past the text", "({RBFieldRangeKey = \"{8, 3}\"; RBFieldDictKey = {};})", {} },
        { "empty range", "({RBFieldRangeKey = \"{1, 0}\"; RBFieldDictKey = {};})", {} },
        { "fraction in a range", "({RBFieldRangeKey = \"{1.5, 2}\"; RBFieldDictKey = {};})", {} },
        { "huge numbers", "({RBFieldRangeKey = \"{999999999999999999, 9}\"; RBFieldDictKey = {};})", {} },
        { "overlapping the entry before",
            "({RBFieldRangeKey = \"{0, 4}\"; RBFieldDictKey = {};}, {RBFieldRangeKey = \"{3, 2}\"; RBFieldDictKey = "
            "{};}, {RBFieldRangeKey = \"{4, 6}\"; RBFieldDictKey = {};})",
            { { 0, 4 }, { 4, 6 } } },
    };
    for (const Case& c : cases) {
        // A bad entry costs just itself: the second case still yields the good entry after the bad
        // one.
        QList<Range> kept;
        for (const RBFieldRun& run : fieldRunsFromPasteboardData(c.data, 10))
            kept.append(run.range);
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST(RBFieldPasteboardDataTest, FieldsOverlappingARange)
{
    // Twelve characters: the fields cover 2 to 6 and 6 to 10, so they touch with no plain text
    // between. Their dictionaries differ, which keeps the two runs apart.
    platform::AttributedString text(QStringLiteral("ab[cd][ef]gh"));
    text.addAttribute(ABSFieldAttributeName, QVariantMap { { "n", 1 } }, { 2, 4 });
    text.addAttribute(ABSFieldAttributeName, QVariantMap { { "n", 2 } }, { 6, 4 });
    struct Case {
        Range range;
        // Whole field ranges are expected, even where the asked range covers part of one. A caret
        // counts when it is strictly inside a field, as at 3. {5, 2} takes the last character of
        // the first field and the first of the second, so both are returned.
        QList<Range> fields;
    } const cases[] = {
        { { 2, 0 }, {} }, // a caret at a field's start
        { { 6, 0 }, {} }, // between two fields
        { { 3, 0 }, { { 2, 4 } } },
        { { 0, 3 }, { { 2, 4 } } },
        { { 5, 2 }, { { 2, 4 }, { 6, 4 } } },
        { { 10, 2 }, {} },
        { { 12, 0 }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldsOverlappingRange(text, c.range), c.fields) << c.range.location << "," << c.range.length;
}

} // namespace
