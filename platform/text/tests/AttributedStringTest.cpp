/*
 * Checks how an attributed string divides its text into runs of equal attributes and keeps them
 * right through edits, copies and archiving. Most tests build a short string, change it and
 * compare the run table or the effective range reported at an index. Values that compare equal
 * merge across neighbouring runs, while field dictionaries set separately stay apart even when
 * they look the same. The last test alters a good archive by hand to show that runs which do not
 * fit the text are refused on reading.
 */
#include "platform/text/AttributedString.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/PropertyList.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// An attribute with a dictionary value, used for the cases where equal-looking neighbours must not
// merge.
const QString FieldAttribute = QStringLiteral("ABSFieldAttributeName");

// Strings built with different sizes here get different runs, and sizeAt reads the size back.
QVariantMap fontAttributes(double size)
{
    return { { FontAttributeName,
        QVariant::fromValue(FontDescriptor { QStringLiteral("Helvetica"), size }) } };
}

// The size tells which original text a character took its attributes from.
double sizeAt(const AttributedString& string, qint64 index)
{
    return string.attributeAtIndex(FontAttributeName, index).value<FontDescriptor>().pointSize;
}

// Run boundaries as "start+length" texts, in order.
QStringList runTable(const AttributedString& string)
{
    QStringList runs;
    for (const auto& run : string.runs())
        runs.append(QStringLiteral("%1+%2").arg(run.start).arg(run.length));
    return runs;
}

// Two calls with the same name give dictionaries that compare equal, so only how they were set can
// tell them apart.
QVariantMap field(const QString& name)
{
    return { { QStringLiteral("RBPropertyName"), name },
        { QStringLiteral("RBFieldTimeStamp"), QStringLiteral("1.0") } };
}

} // namespace

TEST(AttributedStringTest, EffectiveRangesFollowRunsAndLongestRangesSpanEqualValues)
{
    // One font over ten characters, then colour on 2 to 4 and on 5 to 6. The uncoloured ends make
    // four runs in all.
    AttributedString string(QStringLiteral("abcdefghij"), fontAttributes(12));
    string.addAttribute(ForegroundColorAttributeName, QVariant::fromValue(Color::redColor()), { 2, 3 });
    string.addAttribute(ForegroundColorAttributeName, QVariant::fromValue(Color::blueColor()), { 5, 2 });
    EXPECT_EQ(runTable(string), QStringList({ "0+2", "2+3", "5+2", "7+3" }));

    Range effective;
    string.attributesAtIndex(3, &effective);
    EXPECT_EQ(effective, makeRange(2, 3));
    // The limit cuts the answer: the run { 2, 3 } within { 3, 10 } leaves { 3, 2 }. The limit
    // itself may reach past the end of the string.
    string.attributesAtIndex(3, &effective, makeRange(3, 10));
    EXPECT_EQ(effective, makeRange(3, 2));

    // The font is the same over every run: its longest range is the whole string.
    string.attributeAtIndex(FontAttributeName, 6, &effective);
    EXPECT_EQ(effective, makeRange(0, 10));
    // The font's range would be all ten characters, so the result is exactly the limit.
    string.attributeAtIndexLongestEffectiveRange(FontAttributeName, 6, &effective, makeRange(4, 4));
    EXPECT_EQ(effective, makeRange(4, 4));
    // No colour before and after the coloured runs.
    EXPECT_FALSE(string.attributeAtIndex(ForegroundColorAttributeName, 8, &effective).isValid());
    // An absent attribute has an effective range too, here from the end of the blue run to the end
    // of the string.
    EXPECT_EQ(effective, makeRange(7, 3));

    // Past the end there are no attributes.
    EXPECT_TRUE(string.attributesAtIndex(10, &effective).isEmpty());
    // The range is empty and stands at the length of the string.
    EXPECT_EQ(effective, makeRange(10, 0));
}

TEST(AttributedStringTest, EqualNeighboursMergeAndColoursCompareByValue)
{
    // The two kerned halves meet at 3 with equal values and the same font, which leaves a single
    // run.
    AttributedString string(QStringLiteral("abcdef"), fontAttributes(12));
    string.addAttribute(KernAttributeName, 2.0, { 0, 3 });
    string.addAttribute(KernAttributeName, 2.0, { 3, 3 });
    EXPECT_EQ(string.runCount(), 1);
    // Two colours made separately from the same components must count as equal, so { 0, 2 } and {
    // 2, 2 } join into 0+4.
    string.addAttribute(ForegroundColorAttributeName,
        QVariant::fromValue(Color::colorWithCalibratedRed(1, 0, 0, 1)), { 0, 2 });
    string.addAttribute(ForegroundColorAttributeName,
        QVariant::fromValue(Color::colorWithCalibratedRed(1, 0, 0, 1)), { 2, 2 });
    EXPECT_EQ(runTable(string), QStringList({ "0+4", "4+2" }));
    // With the colour gone nothing tells the two runs apart, and they merge again.
    string.removeAttribute(ForegroundColorAttributeName, { 0, 6 });
    EXPECT_EQ(string.runCount(), 1);
}

TEST(AttributedStringTest, ReplacedTextTakesTheAttributesOfTheFirstReplacedCharacter)
{
    // The probe is the index of the first new character. An insertion replaces nothing, so it
    // takes the attributes of the character before it, or of the first character when made at the
    // start.
    struct Case {
        const char* name;
        Range range;
        const char* replacement;
        qint64 probe;
        double expectedSize;
    };
    // "aaa" is 10 points, "bbb" 20.
    const Case cases[] = {
        { "replacing the start of b", { 3, 2 }, "XY", 3, 20 },
        { "replacing across a and b", { 2, 2 }, "XY", 2, 10 },
        { "inserting after a", { 3, 0 }, "XY", 3, 10 },
        { "inserting at the start", { 0, 0 }, "XY", 0, 10 },
        { "inserting at the end", { 6, 0 }, "XY", 6, 20 },
    };
    for (const Case& c : cases) {
        AttributedString string(QStringLiteral("aaa"), fontAttributes(10));
        string.appendAttributedString(AttributedString(QStringLiteral("bbb"), fontAttributes(20)));
        string.replaceCharactersInRange(c.range, QString::fromLatin1(c.replacement));
        EXPECT_EQ(sizeAt(string, c.probe), c.expectedSize) << c.name;
        // The second new character is checked too, since the whole replacement must share one set
        // of attributes.
        EXPECT_EQ(sizeAt(string, c.probe + 1), c.expectedSize) << c.name;
    }
}

TEST(AttributedStringTest, EditingKeepsRunsConsistent)
{
    // The runs are 0+5 and 5+6 before the insertion. The four inserted characters have another
    // size than "hello", so they stay a run of their own at the front.
    AttributedString string(QStringLiteral("hello"), fontAttributes(10));
    string.appendAttributedString(AttributedString(QStringLiteral(" world"), fontAttributes(20)));
    string.insertAttributedString(AttributedString(QStringLiteral("big "), fontAttributes(20)), 0);
    EXPECT_EQ(string.string(), QStringLiteral("big hello world"));
    EXPECT_EQ(runTable(string), QStringList({ "0+4", "4+5", "9+6" }));
    // Taking out "hello" brings together two runs of size 20, and 4 + 6 characters become one run.
    string.deleteCharactersInRange({ 4, 5 });
    EXPECT_EQ(string.string(), QStringLiteral("big  world"));
    EXPECT_EQ(runTable(string), QStringList({ "0+10" }));

    // The substring counts from 0 again and brings its attributes along.
    const AttributedString part = string.attributedSubstringFromRange({ 2, 4 });
    EXPECT_EQ(part.string(), QStringLiteral("g  w"));
    EXPECT_EQ(sizeAt(part, 0), 20);

    // Ranges past the end are clipped; replacing a string with itself works.
    string.setAttributes(fontAttributes(8), { 8, 100 });
    EXPECT_EQ(runTable(string), QStringList({ "0+8", "8+2" }));
    // The argument is the very object being edited, so the replacement must not be read after the
    // text has gone.
    string.replaceCharactersInRange({ 0, string.length() }, string);
    EXPECT_EQ(string.string(), QStringLiteral("big  world"));
}

TEST(AttributedStringTest, TwoEqualLookingFieldsStaySeparateRuns)
{
    // The two halves have the same text, font and field contents. Only the separate addAttribute
    // calls make them two fields.
    AttributedString string(QStringLiteral("FirstFirst"), fontAttributes(12));
    string.addAttribute(FieldAttribute, field(QStringLiteral("First")), { 0, 5 });
    string.addAttribute(FieldAttribute, field(QStringLiteral("First")), { 5, 5 });
    Range first;
    string.attributeAtIndex(FieldAttribute, 0, &first);
    EXPECT_EQ(first, makeRange(0, 5));

    // A change of another attribute over part of a field keeps the field whole.
    string.addAttribute(KernAttributeName, 1.0, { 2, 2 });
    string.attributeAtIndex(FieldAttribute, 3, &first);
    EXPECT_EQ(first, makeRange(0, 5));

    // Copies keep both fields apart, and characters inserted inside a field extend it.
    AttributedString copy = string.attributedSubstringFromRange({ 0, 10 });
    // Position 7 lies inside the second field, which grows from { 5, 5 } to { 5, 6 }.
    copy.replaceCharactersInRange({ 7, 0 }, QStringLiteral("x"));
    Range second;
    EXPECT_EQ(copy.attributeAtIndex(FieldAttribute, 7, &second).toMap(), field(QStringLiteral("First")));
    EXPECT_EQ(second, makeRange(5, 6));
}

TEST(AttributedStringTest, ArchiveRoundTripKeepsRunsValuesAndFields)
{
    // Settings that differ from a plain style, so that a style lost in the archive would show in
    // the comparison.
    ParagraphStyle style;
    style.setAlignment(TextAlignment::Center);
    style.setLineSpacing(3);
    style.addTabStop({ TextAlignment::Right, 100 });
    AttributedString string(QStringLiteral("Dear First First,\nhello"), fontAttributes(12));
    // Covers the first paragraph with its terminator, which is at 17.
    string.addAttribute(ParagraphStyleAttributeName, QVariant::fromValue(style), { 0, 18 });
    string.addAttribute(ForegroundColorAttributeName,
        QVariant::fromValue(Color::colorWithDeviceRed(0.5, 0.25, 0, 1)), { 5, 5 });
    // A kern of 0 is set explicitly, and the archive has to carry it like any other value.
    string.addAttribute(KernAttributeName, 0.0, { 18, 5 });
    string.addAttribute(FieldAttribute, field(QStringLiteral("First")), { 5, 5 });
    string.addAttribute(FieldAttribute, field(QStringLiteral("First")), { 11, 5 });
    // Removing the space makes the two fields touch, at { 5, 5 } and { 10, 5 }. An archive that
    // merged equal neighbours would lose the border between them.
    string.replaceCharactersInRange({ 10, 1 }, QString());
    ASSERT_EQ(string.string(), QStringLiteral("Dear FirstFirst,\nhello"));

    Error error;
    const QByteArray data
        = archivedDataWithRootObject(QVariant::fromValue(string), ArchiveKind::NonKeyed, &error);
    ASSERT_FALSE(data.isEmpty()) << error.localizedDescription().toStdString();
    const QVariant read = unarchiveObjectWithData(data, ArchiveKind::NonKeyed, &error);
    ASSERT_EQ(read.metaType(), QMetaType::fromType<AttributedString>())
        << error.localizedDescription().toStdString();
    const AttributedString back = read.value<AttributedString>();

    EXPECT_TRUE(back.isEqualToAttributedString(string));
    EXPECT_EQ(runTable(back), runTable(string));
    EXPECT_EQ(back.attributeAtIndex(ParagraphStyleAttributeName, 0).value<ParagraphStyle>(), style);
    // The removed space moved "hello" to 17, so index 20 is within it.
    EXPECT_EQ(back.attributeAtIndex(KernAttributeName, 20).toDouble(), 0.0);
    Range fieldRange;
    // Index 12 is in the second field, whose range must not reach back into the first.
    back.attributeAtIndex(FieldAttribute, 12, &fieldRange);
    EXPECT_EQ(fieldRange, makeRange(10, 5));
}

TEST(AttributedStringTest, ArchivedRunsThatDoNotCoverTheTextAreAnError)
{
    // One font over four characters gives a single run, which serves below as the pattern for the
    // bad ones.
    const QByteArray good = archivedDataWithRootObject(
        QVariant::fromValue(AttributedString(QStringLiteral("abcd"), fontAttributes(12))),
        ArchiveKind::Keyed);
    ASSERT_FALSE(good.isEmpty());
    // A keyed archive reads as a property list, so its run lengths can be changed without writing
    // the format by hand.
    const QVariantMap archive = propertyListFromData(good).toMap();
    const QVariantMap top = archive.value(QStringLiteral("$top")).toMap();
    const QVariantMap run = top.value(QStringLiteral("runs")).toList().value(0).toMap();

    // The text has four characters. The lengths 5 and 2 + 1 miss that total, while 0 + 4 and -1 +
    // 5 reach it with a run that is not positive, so checking the sum alone would not be enough.
    for (const QList<int>& lengths :
        { QList<int> { 5 }, QList<int> { 2, 1 }, QList<int> { 0, 4 }, QList<int> { -1, 5 } }) {
        QVariantList runs;
        for (int length : lengths) {
            QVariantMap changed = run;
            changed.insert(QStringLiteral("length"), length);
            runs.append(changed);
        }
        // The maps are values, so each round changes copies and starts again from the good
        // archive.
        QVariantMap badTop = top;
        badTop.insert(QStringLiteral("runs"), runs);
        QVariantMap bad = archive;
        bad.insert(QStringLiteral("$top"), badTop);
        Error error;
        const QVariant read = unarchiveObjectWithData(
            dataFromPropertyList(bad, PropertyListFormat::Binary), ArchiveKind::Keyed, &error);
        // A refused read gives an invalid value and says why through the error code.
        EXPECT_FALSE(read.isValid()) << lengths.size();
        EXPECT_EQ(error.code(), ArchiveReadCorruptError);
    }
}
