// The text area's model: defaults, setters, records, merge fields, measuring and archive.
#include "labelora/model/RBTextArea.h"

#include "RBGraphicTestSupport.h"

#include "platform/appkit/Document.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

using platform::AttributedString;
using platform::Color;
using platform::Range;

namespace {

// Checks the RBTextArea model through its own setters and getters: starting values, bounds and
// measuring, records kept per contact or label, merge field runs, copying, undo and the property
// list round trip. The helpers before the tests build shared inputs, among them a sentence with
// two adjoining fields and an area with known bounds. The main archive test writes a filled area,
// passes the dictionary through text and back, and compares what a second area loads from it.
// Observers and the beep handler capture locals by reference, so they are removed or restored
// before those locals end.
QVariantMap throughText(const QVariantMap& d)
{
    platform::Error error;
    // OpenStep text knows only strings, data, arrays and dictionaries, so numbers and booleans
    // come back from this trip as strings such as "18" or "YES".
    const QByteArray text = platform::dataFromPropertyList(d, platform::PropertyListFormat::OpenStep, &error);
    // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns one.
    EXPECT_FALSE(text.isEmpty());
    return platform::propertyListFromOpenStepData(text, &error).toMap();
}

QVariantMap fontAttributes(double size = 12)
{
    return {{platform::FontAttributeName, platform::Font::fontWithName(QStringLiteral("Helvetica"), size).attributeValue()}};
}

// "Dear " + field "First" + field "Last" directly after it, the two with equal dictionaries.
AttributedString textWithTwoFields()
{
    // The text has 15 characters: "Dear " fills 0 to 4, "First" 5 to 9, "Last" 10 to 13, and "!"
    // is at 14. The ranges in the field tests rest on these positions.
    AttributedString s(QStringLiteral("Dear FirstLast!"), fontAttributes());
    const QVariantMap field{{QStringLiteral("propertyName"), QStringLiteral("Name")}};
    // Two separate calls with equal values on purpose: if neighbouring equal runs were joined, the
    // text would show one field {5, 9} instead of {5, 5} and {10, 4}.
    s.addAttribute(ABSFieldAttributeName, field, Range{5, 5});
    s.addAttribute(ABSFieldAttributeName, field, Range{10, 4});
    return s;
}

std::shared_ptr<RBTextArea> makeArea()
{
    auto area = std::make_shared<RBTextArea>();
    // The origin is not zero, so that a resize that loses the position shows up in the natural
    // size test.
    area->setBounds(QRectF(10, 20, 200, 100));
    return area;
}

TEST(RBTextAreaTest, NewTextAreaHasItsDefaults)
{
    RBTextArea area;
    EXPECT_FALSE(area.drawsStroke());
    // Fatal, because the next line dereferences the colour.
    ASSERT_TRUE(area.backgroundColor());
    EXPECT_TRUE(area.backgroundColor()->isEqual(*Color::whiteColor()));
    EXPECT_FALSE(area.drawsBackgroundColor());
    // -1 stands for a box outside any flow; indexes from 0 up place it in one.
    EXPECT_EQ(area.multitextContainerIndex(), -1);
    EXPECT_EQ(area.curveStartingAngle(), 270);
    EXPECT_DOUBLE_EQ(area.spiralRate(), 0.2);
    EXPECT_TRUE(area.textIsLocked());
    EXPECT_EQ(area.labelIndexForNewTextEditor(), -1);
    EXPECT_EQ(area.contents(), nullptr);
    EXPECT_TRUE(area.isTextBox());
    EXPECT_FALSE(area.isShape());
    // Without text the size is one point each way whatever the maximum width, although the text
    // height below is 0.
    EXPECT_EQ(area.requiredSize(500), QSizeF(1, 1));
    EXPECT_EQ(area.textHeight(), 0);
    EXPECT_FALSE(area.containsFields());
}

TEST(RBTextAreaTest, BoundsAreAtLeastOnePointAndOnlyFlowBoxesAnnounceThem)
{
    RBTextArea area;
    int posted = 0;
    // The address of the counter serves only as the observer's identity for the later removal;
    // passing the area as sender keeps out notifications from other objects.
    platform::NotificationCenter::defaultCenter().addObserver(
        &posted, RBMultitextBoundsChangeNotification, &area, [&posted](const platform::Notification&) { ++posted; });
    // Both sides are below the minimum, a width of 0.5 and a height of 0, and each is raised to 1.
    area.setBounds(QRectF(5, 5, 0.5, 0));
    EXPECT_EQ(area.bounds().size(), QSizeF(1, 1));
    EXPECT_EQ(posted, 0);
    // Index 0 already counts as part of a flow, so the same setter that was silent before now
    // posts once.
    area.setMultitextContainerIndex(0, false);
    area.setBounds(QRectF(5, 5, 40, 40));
    EXPECT_EQ(posted, 1);
    platform::NotificationCenter::defaultCenter().removeObserver(&posted);
}

TEST(RBTextAreaTest, MeasuringAndNaturalSize)
{
    auto area = makeArea();
    area->setContents(AttributedString(QStringLiteral("One line"), fontAttributes()));
    // A maximum this wide never forces a wrap, so the result is the size of the text on a single
    // line.
    const QSizeF wide = area->requiredSize(1000000);
    EXPECT_GT(wide.width(), 10);
    EXPECT_GT(area->textHeight(), 5);
    // A narrow maximum wraps the words onto more lines.
    EXPECT_GT(area->requiredSize(15).height(), wide.height());
    area->makeNaturalSize();
    // The 200 by 100 box takes the unwrapped size measured above and keeps its origin at (10, 20).
    EXPECT_EQ(area->bounds(), QRectF(QPointF(10, 20), wide));

    // A box of the flow keeps its bounds and beeps.
    int beeps = 0;
    // The setter hands back the previous handler. It has to be put back at the end, since the new
    // one refers to a local counter.
    const platform::BeepHandler old = platform::setBeepHandler([&beeps] { ++beeps; });
    area->setMultitextContainerIndex(1, false);
    const QRectF before = area->bounds();
    area->makeNaturalSize();
    EXPECT_EQ(area->bounds(), before);
    EXPECT_EQ(beeps, 1);
    platform::setBeepHandler(old);
}

TEST(RBTextAreaTest, CommonParagraphAlignment)
{
    RBTextArea area;
    platform::ParagraphStyle left;
    left.setAlignment(platform::TextAlignment::Left);
    platform::ParagraphStyle centred;
    centred.setAlignment(platform::TextAlignment::Center);
    AttributedString text(QStringLiteral("first\nsecond"), fontAttributes());
    // The first paragraph includes its line break, so "first\n" is 0 to 5 and "second" is 6 to 11,
    // each 6 characters long.
    text.addAttribute(platform::ParagraphStyleAttributeName, QVariant::fromValue(left), Range{0, 6});
    text.addAttribute(platform::ParagraphStyleAttributeName, QVariant::fromValue(centred), Range{6, 6});
    area.setContents(text);
    // Paragraphs that disagree have no common alignment, which is reported as -2.
    EXPECT_EQ(area.textAlignment(), -2);

    platform::ParagraphStyle rtl;
    // Natural alignment is resolved by the writing direction: right to left gives 1, while the
    // plain text further down, with no paragraph style at all, gives 0.
    rtl.setAlignment(platform::TextAlignment::Natural);
    rtl.setBaseWritingDirection(platform::WritingDirection::RightToLeft);
    AttributedString natural(QStringLiteral("text"), fontAttributes());
    natural.addAttribute(platform::ParagraphStyleAttributeName, QVariant::fromValue(rtl), Range{0, 4});
    area.setContents(natural);
    EXPECT_EQ(area.textAlignment(), 1);

    area.setContents(AttributedString(QStringLiteral("plain"), fontAttributes()));
    EXPECT_EQ(area.textAlignment(), 0);
}

TEST(RBTextAreaTest, RoleDecidesTabLabelAndRecipientHeight)
{
    RBTextArea area;
    area.setTextBoxType(RBTextArea::DeliveryAddressBox);
    EXPECT_EQ(area.addressTabString(), QStringLiteral("Delivery Addr"));
    area.setTextBoxType(RBTextArea::PlainTextBox);
    EXPECT_TRUE(area.addressTabString().isEmpty());
    area.setTextBoxType(RBTextArea::ReturnAddressBox);
    EXPECT_EQ(area.addressTabString(), QStringLiteral("Return Addr"));
    EXPECT_EQ(area.recipientTextHeight(), 0);
    EXPECT_GT(area.textTabBounds().height(), 0);
    // The qualified calls fetch the base class bounds as a yardstick. The tab extends the area
    // upwards only: the bottom edge is the same and the top is smaller, as y grows downwards.
    EXPECT_EQ(area.shadowDrawingBoundsWithHandles(true).bottom(), area.RBGraphic::shadowDrawingBoundsWithHandles(true).bottom());
    EXPECT_LT(area.shadowDrawingBoundsWithHandles(true).top(), area.RBGraphic::shadowDrawingBoundsWithHandles(true).top());
}

TEST(RBTextAreaTest, MergeFieldsStaySeparateRuns)
{
    RBTextArea area;
    // Asking before there is any text must give an empty list.
    EXPECT_TRUE(area.fieldsOverlappingRange(Range{0, 3}).isEmpty());
    area.setContents(textWithTwoFields());
    EXPECT_TRUE(area.containsFields());
    EXPECT_EQ(area.fieldsOverlappingRange(Range{0, 15}), (QList<Range>{{5, 5}, {10, 4}}));
    // Touching a field at its end is no overlap.
    EXPECT_EQ(area.fieldsOverlappingRange(Range{0, 5}), QList<Range>{});
    // This range holds just characters 9 and 10, the end of one field and the start of the next;
    // both are returned whole, not clipped to the range.
    EXPECT_EQ(area.fieldsOverlappingRange(Range{9, 2}), (QList<Range>{{5, 5}, {10, 4}}));
    // Character 14 is the "!" right after the second field, whose last character is 13.
    EXPECT_EQ(area.fieldsOverlappingRange(Range{14, 1}), QList<Range>{});
    // A range that starts at the end of the text, and runs past it, is accepted and finds nothing.
    EXPECT_EQ(area.fieldsOverlappingRange(Range{15, 3}), QList<Range>{});
}

TEST(RBTextAreaTest, EditedTextRecordsPerContactAndLabel)
{
    RBTextArea area;
    QList<QVariantMap> notices;
    platform::NotificationCenter::defaultCenter().addObserver(
        &notices, EditedTextSaved, &area, [&notices](const platform::Notification& n) { notices.append(n.userInfo); });

    const AttributedString first(QStringLiteral("first"));
    const AttributedString second(QStringLiteral("second"));
    area.setEditedText(&first, QStringLiteral("uid-1"));
    // Saving again for the same contact appends a record instead of replacing the first, so this
    // one gets index 1.
    area.setEditedText(&second, QStringLiteral("uid-1"));
    // The label index applies to the next save only: the third record is filed under label 4, and
    // the value then falls back to -1.
    area.setLabelIndexForNewTextEditor(4);
    area.setEditedText(&second, QString());
    ASSERT_TRUE(area.editedTextArray());
    EXPECT_EQ(area.editedTextArray()->size(), 3);
    EXPECT_EQ(area.labelIndexForNewTextEditor(), -1);
    ASSERT_EQ(notices.size(), 3);
    // The second notice is the telling one, as a missing key would also read as 0.
    EXPECT_EQ(notices[1].value(QStringLiteral("EditedTextArrayIndex")).toLongLong(), 1);

    // Starts at a value no lookup here gives, so that an index left unwritten is noticed.
    qint64 index = 7;
    // Two records match uid-1, and the search stops at the earlier one, index 0.
    const auto found = area.editedTextForLabelIndex(-1, QStringLiteral("uid-1"), &index);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->string(), QStringLiteral("first"));
    EXPECT_EQ(index, 0);
    const auto byLabel = area.editedTextForLabelIndex(4, QString(), &index);
    ASSERT_TRUE(byLabel);
    EXPECT_EQ(byLabel->string(), QStringLiteral("second"));
    EXPECT_EQ(index, 2);
    // A failed lookup also writes the index, setting it to -1 rather than leaving the 2 from
    // before.
    EXPECT_FALSE(area.editedTextForLabelIndex(5, QStringLiteral("other"), &index));
    EXPECT_EQ(index, -1);

    // A lookup without text announces the text it found.
    area.setLabelIndexForNewTextEditor(4);
    // With null text nothing is stored; label 4 leads to the record at index 2, and the notice
    // carries that index.
    area.setEditedText(nullptr, QString());
    EXPECT_EQ(notices.last().value(QStringLiteral("EditedTextArrayIndex")).toLongLong(), 2);
    area.setEditedText(nullptr, QStringLiteral("nobody"));
    // When nothing matches, a notice is still posted, but its user info is empty.
    EXPECT_TRUE(notices.last().isEmpty());

    area.updateEditedText(AttributedString(QStringLiteral("changed")), 0);
    // Index 9 is beyond the three records, so the call changes nothing and does not extend the
    // array.
    area.updateEditedText(AttributedString(QStringLiteral("ignored")), 9);
    EXPECT_EQ(area.editedTextForLabelIndex(-1, QStringLiteral("uid-1"), nullptr)->string(), QStringLiteral("changed"));
    EXPECT_EQ(area.editedTextArray()->size(), 3);
    platform::NotificationCenter::defaultCenter().removeObserver(&notices);
}

TEST(RBTextAreaTest, AddressChoicesReplacePerContact)
{
    RBTextArea area;
    qint64 index = 0;
    EXPECT_EQ(area.addressIndexForContactUID(QStringLiteral("a"), &index), -1);
    EXPECT_EQ(index, -1);
    area.setAddressIndex(2, QStringLiteral("a"));
    area.setAddressIndex(1, QStringLiteral("b"));
    // Unlike edited texts, a second choice for a contact overwrites the first in place: "a" keeps
    // position 0 with the new value 3, and the array stays at two entries.
    area.setAddressIndex(3, QStringLiteral("a"));
    EXPECT_EQ(area.addressIndexArray()->size(), 2);
    EXPECT_EQ(area.addressIndexForContactUID(QStringLiteral("a"), &index), 3);
    EXPECT_EQ(index, 0);
}

TEST(RBTextAreaTest, CopyIsStandAloneAndSharesRecords)
{
    auto area = makeArea();
    area->setContents(textWithTwoFields());
    area->setAddressIndex(1, QStringLiteral("c"));
    area->setMultitextContainerIndex(2, false);
    area->setTextBoxType(RBTextArea::DeliveryAddressBox);
    area->setIsCurved(true);
    const auto copy = std::static_pointer_cast<RBTextArea>(area->copy());
    // The source sits at index 2 of a flow, but its copy belongs to none.
    EXPECT_EQ(copy->multitextContainerIndex(), -1);
    EXPECT_EQ(copy->addressIndexArray(), area->addressIndexArray());
    EXPECT_EQ(copy->addressTabString(), QStringLiteral("Delivery Addr"));
    EXPECT_TRUE(copy->isCurved());
    ASSERT_TRUE(copy->contents());
    // Equal run counts show that the adjoining fields were not joined while copying.
    EXPECT_EQ(copy->contents()->runCount(), area->ownContents()->runCount());
    // The copy has a text object of its own.
    EXPECT_NE(copy->contents(), area->ownContents());
}

TEST(RBTextAreaTest, UndoRestoresTextAndSettings)
{
    graphic_test::CountingDocument doc;
    auto area = makeArea();
    // The undo manager comes by way of the document, so this has to precede the changes to be
    // undone.
    area->setDocument(&doc.document);
    platform::UndoManager* undo = area->undoManager();
    ASSERT_TRUE(undo);
    // No event loop runs here to open and close groups, so the test makes its own; one undo then
    // takes back both changes.
    undo->setGroupsByEvent(false);
    undo->beginUndoGrouping();
    area->setContents(QStringLiteral("hello"));
    area->setTextBlockVerticalAlignment(2);
    undo->endUndoGrouping();
    EXPECT_TRUE(undo->undo());
    EXPECT_EQ(area->textBlockVerticalAlignment(), 0);
    // Undo leaves an empty text rather than the null contents of a new area.
    EXPECT_EQ(area->contents()->string(), QString());
}

TEST(RBTextAreaTest, ArchiveKeepsEveryKeyThroughOldStyleText)
{
    auto area = makeArea();
    area->setContents(textWithTwoFields());
    // The values set from here on differ from those of a new area where the defaults are known,
    // such as 90 against 270 degrees, so a key that is not read back cannot pass unnoticed.
    area->setTextResizeMask(RBTextArea::ShrinkFont | RBTextArea::ResizeRight);
    area->setBackgroundColor(Color::colorWithCalibratedRed(0.2, 0.4, 0.6, 1));
    area->setDrawsBackgroundColor(true);
    area->setTextBlockHorizontalAlignment(1);
    area->setTextBlockVerticalAlignment(2);
    area->setTextBoxType(RBTextArea::DeliveryAddressBox);
    const AttributedString edited = textWithTwoFields();
    area->setEditedText(&edited, QStringLiteral("uid-9"));
    area->setAddressIndex(2, QStringLiteral("uid-9"));
    area->setIsCurved(true);
    area->setIsSpiral(true);
    area->setDrawsOnInsideOfCurve(true);
    area->setCurveStartingAngle(90);
    area->setSpiralRate(0.5);

    const QVariantMap written = area->propertyListRepresentation();
    for (const char* key : {"Text", "TextResizeMask", "MultitextContainerIndex", "TextBackgroundColor",
                            "DrawsBackgroundColor", "HorizontalAlignment", "VerticalAlignment", "TextBoxType",
                            "EditedTextArray", "AddressIndexArray", "TextIsCurved", "TextIsSpiral",
                            "TextDrawsOnInsideOfCurve", "TextCurveStartingAngle", "TextSpiralRate"})
        EXPECT_TRUE(written.contains(QString::fromLatin1(key))) << key;
    // Scalars are written as strings: the combined mask as a decimal number, the rate with six
    // decimals, and flags as YES.
    EXPECT_EQ(written.value(QStringLiteral("TextResizeMask")).toString(), QStringLiteral("18"));
    EXPECT_EQ(written.value(QStringLiteral("TextSpiralRate")).toString(), QStringLiteral("0.500000"));
    EXPECT_EQ(written.value(QStringLiteral("TextIsSpiral")).toString(), QStringLiteral("YES"));

    // The factory picks the class from the dictionary; the cast gives null if it built another
    // kind of graphic.
    const auto read = std::dynamic_pointer_cast<RBTextArea>(RBGraphic::graphicWithPropertyListRepresentation(throughText(written)));
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->contents());
    EXPECT_TRUE(read->contents()->isEqualToAttributedString(*area->contents()));
    // The fields must still be two ranges after archiving, although their dictionaries are equal.
    EXPECT_EQ(read->fieldsOverlappingRange(Range{0, 15}), (QList<Range>{{5, 5}, {10, 4}}));
    EXPECT_EQ(read->textResizeMask(), quint64(18));
    EXPECT_TRUE(read->backgroundColor()->isEqual(*area->backgroundColor()));
    EXPECT_TRUE(read->drawsBackgroundColor());
    EXPECT_EQ(read->textBlockHorizontalAlignment(), 1);
    EXPECT_EQ(read->textBlockVerticalAlignment(), 2);
    EXPECT_EQ(read->textBoxType(), RBTextArea::DeliveryAddressBox);
    EXPECT_EQ(read->addressTabString(), QStringLiteral("Delivery Addr"));
    EXPECT_TRUE(read->isCurved());
    EXPECT_TRUE(read->isSpiral());
    EXPECT_TRUE(read->drawsOnInsideOfCurve());
    EXPECT_EQ(read->curveStartingAngle(), 90);
    EXPECT_DOUBLE_EQ(read->spiralRate(), 0.5);
    EXPECT_EQ(read->multitextContainerIndex(), -1);
    EXPECT_EQ(read->addressIndexForContactUID(QStringLiteral("uid-9"), nullptr), 2);
    const auto readEdited = read->editedTextForLabelIndex(-1, QStringLiteral("uid-9"), nullptr);
    ASSERT_TRUE(readEdited);
    EXPECT_EQ(readEdited->runCount(), edited.runCount());
    EXPECT_TRUE(readEdited->isEqualToAttributedString(edited));
}

TEST(RBTextAreaTest, ArchiveDefaultsAndWrongForms)
{
    RBTextArea area;
    const QVariantMap written = area.propertyListRepresentation();
    EXPECT_EQ(written.value(QStringLiteral("TextSpiralRate")).toString(), QStringLiteral("0.200000"));
    // Missing text and records leave out their keys, while plain settings such as the spiral rate
    // are written even at their defaults.
    EXPECT_FALSE(written.contains(QStringLiteral("Text")));
    EXPECT_FALSE(written.contains(QStringLiteral("EditedTextArray")));

    QVariantMap d = throughText(written);
    // A key that is present but not numeric reads as 0; it does not fall back to the default of
    // 270.
    d.insert(QStringLiteral("TextCurveStartingAngle"), QStringLiteral("abc"));
    // Only the exact spelling counts, so lower-case "yes" reads as false.
    d.insert(QStringLiteral("TextIsCurved"), QStringLiteral("yes"));
    // Data that cannot be unarchived leaves the text and the records unset, and the keys after it
    // are still loaded.
    d.insert(QStringLiteral("Text"), QByteArray("not an archive"));
    d.insert(QStringLiteral("EditedTextArray"), QByteArray("garbage"));
    d.insert(QStringLiteral("MultitextContainerIndex"), QStringLiteral("3"));
    RBTextArea read;
    read.loadPropertyListRepresentation(d);
    EXPECT_EQ(read.curveStartingAngle(), 0);
    EXPECT_FALSE(read.isCurved());
    EXPECT_EQ(read.ownContents(), nullptr);
    EXPECT_FALSE(read.editedTextArray());
    EXPECT_EQ(read.multitextContainerIndex(), 3);

    RBTextArea empty;
    // Absent keys, in contrast to malformed ones, leave the constructor's values alone.
    empty.loadPropertyListRepresentation({});
    EXPECT_EQ(empty.curveStartingAngle(), 270);
    EXPECT_DOUBLE_EQ(empty.spiralRate(), 0.2);
    EXPECT_TRUE(empty.textIsLocked());
}

TEST(RBTextAreaTest, GraphicAlphaRecoloursEveryRun)
{
    RBTextArea area;
    AttributedString text(QStringLiteral("redplain"), fontAttributes());
    // Only characters 0 to 2 get a colour, so the rest of the text tests the case without that
    // attribute.
    text.addAttribute(platform::ForegroundColorAttributeName, QVariant::fromValue(Color::redColor()), Range{0, 3});
    area.setContents(text);
    area.setGraphicAlpha(0.5);
    const auto red = area.contents()->attributeAtIndex(platform::ForegroundColorAttributeName, 0).value<platform::ColorRef>();
    // Position 5 lies in the run that had no colour; setting the alpha must give it one.
    const auto plain = area.contents()->attributeAtIndex(platform::ForegroundColorAttributeName, 5).value<platform::ColorRef>();
    ASSERT_TRUE(red);
    ASSERT_TRUE(plain);
    EXPECT_NEAR(red->toQColor().redF(), 1, 1e-6);
    // Looser than the check on red, because QColor keeps 16-bit components: 0.5 becomes
    // 32768/65535, about 0.5000076, which would miss a tolerance of 1e-6.
    EXPECT_NEAR(red->toQColor().alphaF(), 0.5, 1e-3);
    EXPECT_NEAR(plain->toQColor().redF(), 0, 1e-6);
    EXPECT_NEAR(plain->toQColor().alphaF(), 0.5, 1e-3);
    EXPECT_DOUBLE_EQ(area.graphicAlpha(), 0.5);
}

}  // namespace
