/*
 * Checks how a layout manager breaks text into lines and passes them through a chain of
 * containers, and how it answers questions about positions, drawing and temporary attributes. Most
 * cases build a text system, change its text or containers, and then compare the glyph range of
 * each container with a short string. A recorder notes the completion messages in order, so the
 * tests can tell which containers were laid out again. Expected positions are built from the
 * advance and line height of the monospaced test font plus 5 units of padding at either side.
 */
#include "LayoutTestSupport.h"

#include "platform/foundation/Color.h"
#include "platform/text/ParagraphStyle.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::testing;

namespace {

// Joins "line0", "line1" and so on with newlines. Up to ten lines are six characters each, the
// last one five, so a count of n gives 6 * n - 1 characters: 17 for 3 and 59 for 10.
QString paragraphs(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("line%1").arg(i));
    return lines.join(QLatin1Char('\n'));
}

// Writes each container's range as "location+length", in chain order: "18+41" is 41 glyphs from
// glyph 18 on. The ranges reflect edits and container changes made before the call, and a
// container without text shows a length of 0.
QStringList glyphRanges(TextSystem& system)
{
    QStringList ranges;
    for (size_t i = 0; i < system.manager->textContainers().size(); ++i) {
        const Range range = system.manager->glyphRangeForTextContainer(system.container(static_cast<int>(i)));
        ranges.append(QStringLiteral("%1+%2").arg(range.location).arg(range.length));
    }
    return ranges;
}

// QRect's bottom() and right() are the last row and column inside the rectangle, so both loops
// include them. The comparison adds 1 for a dark pixel and 0 otherwise. The area must lie within
// the image.
int darkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

} // namespace

// Ten one-line paragraphs "line0" to "line9" of six characters each (the
// last without its newline), through chains of containers of so many lines.
TEST(LayoutManagerTest, EachLineGoesIntoTheContainerItsHeightFits)
{
    struct Case {
        const char* name;
        std::vector<double> lines; // height of each container in lines
        QStringList ranges;
        // A call is written as the container's index, with "end" added when the text ends there.
        // "-1" stands for the message without a container, sent when text is left over after the
        // last one.
        QStringList calls;
    };
    // In the third case 2.9 lines hold two whole ones, 12 characters, and half a line holds none;
    // the remaining 8 lines then take 47. A container passed over as too small is still reported,
    // but one after the end of the text is not. In the last case 2 + 0 + 3 lines hold 30 of the 59
    // characters, so "-1" follows.
    const Case cases[] = {
        { "all in one", { 20 }, { "0+59" }, { "0 end" } },
        { "three, then the rest", { 3, 10 }, { "0+18", "18+41" }, { "0", "1 end" } },
        { "a part of a line is not room for one", { 2.9, 0.5, 8 }, { "0+12", "12+0", "12+47" },
            { "0", "1", "2 end" } },
        { "the text ends in the middle container", { 5, 6, 4 }, { "0+30", "30+29", "59+0" },
            { "0", "1 end" } },
        { "the text does not fit", { 2, 0.2, 3 }, { "0+12", "12+0", "12+18" }, { "0", "1", "2", "-1" } },
    };
    for (const Case& c : cases) {
        std::vector<QSizeF> sizes;
        for (double lines : c.lines)
            sizes.push_back(sizeFor(20, lines));
        TextSystem system(paragraphs(10), sizes);
        EXPECT_EQ(glyphRanges(system), c.ranges) << c.name;
        EXPECT_EQ(system.recorder.calls, c.calls) << c.name;
    }
}

// "aaaa bbbb cccc dddd eeee ffff gggg hhhh" wraps at words: two words to a
// line in the narrow containers, four in the wide one.
TEST(LayoutManagerTest, LinesTakeTheWidthOfTheirContainer)
{
    // Nine words of four letters with spaces between them make 44 characters. The containers hold
    // one line of 10 characters, one line of 20, and then the last 14 on two lines.
    TextSystem system(QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii"),
        { sizeFor(10, 1), sizeFor(20, 1), sizeFor(10, 5) });
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+10", "10+20", "30+14" }));

    Range line;
    // Glyph 32 is in the first line of the third container, "gggg hhhh ", which starts at 30. The
    // fragment spans the container's full width whatever the text needs.
    const QRectF fragment = system.manager->lineFragmentRectForGlyphAtIndex(32, &line);
    EXPECT_EQ(line, makeRange(30, 10));
    EXPECT_DOUBLE_EQ(fragment.width(), sizeFor(10, 5).width());
    EXPECT_DOUBLE_EQ(fragment.height(), lineHeight());
    EXPECT_EQ(system.manager->textContainerForGlyphAtIndex(32), system.container(2));

    // The used rectangle holds the glyphs and the padding on both sides.
    const QRectF used = system.manager->lineFragmentUsedRectForGlyphAtIndex(0);
    // Nine advances and not ten: the space at the line's end belongs to its range but not to its
    // used width.
    EXPECT_NEAR(used.width(), 10 + 9 * characterAdvance(), 0.01);
    EXPECT_NEAR(system.manager->locationForGlyphAtIndex(6).x(), 5 + 6 * characterAdvance(), 0.01);
    EXPECT_NEAR(system.manager->locationForGlyphAtIndex(6).y(), monospacedFont().ascender(), 0.01);

    // A wider first container takes more of the text; the rest moves on.
    system.container(0)->setContainerSize(sizeFor(30, 1));
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+30", "30+14", "44+0" }));

    // A narrower second container: the paragraph goes on from there, and the
    // first container is not reported again.
    system.recorder.calls.clear();
    system.container(1)->setContainerSize(sizeFor(10, 1));
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+30", "30+10", "40+4" }));
    EXPECT_EQ(system.recorder.calls, QStringList({ "1", "2 end" }));
}

// Texts of the same characters and attributes, in layout managers one after
// another or side by side, each get the lines of their own containers, and an
// edit of one leaves the others as they were.
TEST(LayoutManagerTest, EqualTextsOfOtherStoragesKeepTheirOwnLines)
{
    const QString text = QStringLiteral("aaaa bbbb cccc dddd\neeee ffff");
    {
        // The inner scope destroys this system before the next two are built, which covers the
        // case of one layout following another for the same text.
        TextSystem first(text, { sizeFor(10, 5) });
        EXPECT_EQ(glyphRanges(first), QStringList({ "0+29" }));
    }
    TextSystem wide(text, { sizeFor(20, 5) });
    TextSystem narrow(text, { sizeFor(5, 10) });
    EXPECT_EQ(glyphRanges(wide), QStringList({ "0+29" }));
    EXPECT_EQ(glyphRanges(narrow), QStringList({ "0+29" }));
    Range line;
    wide.manager->lineFragmentRectForGlyphAtIndex(0, &line);
    // The wide container keeps the first paragraph on one line, 19 letters and spaces plus the
    // newline. The narrow one takes a word and its space at a time.
    EXPECT_EQ(line, makeRange(0, 20));
    narrow.manager->lineFragmentRectForGlyphAtIndex(0, &line);
    EXPECT_EQ(line, makeRange(0, 5));
    narrow.manager->lineFragmentRectForGlyphAtIndex(22, &line);
    EXPECT_EQ(line, makeRange(20, 5));

    // The text shrinks from 29 to 27 characters. "zz " forms the first line by itself, since "zz
    // bbbb" needs seven characters and the container is five wide.
    narrow.storage->replaceCharactersInRange(makeRange(0, 4), QStringLiteral("zz"));
    EXPECT_EQ(glyphRanges(narrow), QStringList({ "0+27" }));
    narrow.manager->lineFragmentRectForGlyphAtIndex(0, &line);
    EXPECT_EQ(line, makeRange(0, 3));
    wide.manager->lineFragmentRectForGlyphAtIndex(0, &line);
    EXPECT_EQ(line, makeRange(0, 20));
    // Glyph 22 is in the second paragraph, which still starts at 20 here because the other
    // storage's edit has moved nothing.
    wide.manager->lineFragmentRectForGlyphAtIndex(22, &line);
    EXPECT_EQ(line, makeRange(20, 9));
}

TEST(LayoutManagerTest, EditsRelayTheTextFromTheEditedParagraphOn)
{
    TextSystem system(paragraphs(6), { sizeFor(20, 3), sizeFor(20, 3) });
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+18", "18+17" }));
    system.recorder.calls.clear();

    // The nine new characters form a line of their own, so the first container holds 6 + 9 + 6 =
    // 21. Only 39 of the 44 characters then fit, which is why the text is reported as overflowing.
    system.storage->replaceCharactersInRange({ 6, 0 }, QStringLiteral("inserted\n"));
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+21", "21+18" }));
    EXPECT_EQ(system.recorder.calls, QStringList({ "0", "1", "-1" }));

    // Invalidating without an edit lays the same lines out again and reports them again.
    system.recorder.calls.clear();
    system.manager->invalidateLayoutForCharacterRange({ 0, system.storage->length() });
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+21", "21+18" }));
    EXPECT_EQ(system.recorder.calls, QStringList({ "0", "1", "-1" }));

    // The first 27 characters are four whole lines: 6 + 9 + 6 + 6. The three lines left fill the
    // first container and the overflow is gone.
    system.storage->deleteCharactersInRange({ 0, 27 });
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+17", "17+0" }));

    // A container added after an overflow takes the rest.
    system.storage->replaceCharactersInRange({ 0, 0 }, paragraphs(6) + QLatin1Char('\n'));
    system.manager->ensureLayoutForAllText();
    EXPECT_EQ(system.recorder.calls.back(), QStringLiteral("-1"));
    system.addContainer(sizeFor(20, 10));
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+18", "18+18", "36+17" }));
    EXPECT_EQ(system.recorder.calls.back(), QStringLiteral("2 end"));
}

TEST(LayoutManagerTest, ContainersCanBeInsertedAndRemovedInTheChain)
{
    TextSystem system(paragraphs(6), { sizeFor(20, 2), sizeFor(20, 2) });
    // The new container at index 1 takes the third line, and the old second one moves on to
    // characters 18 to 29.
    system.manager->insertTextContainer(std::make_shared<TextContainer>(sizeFor(20, 1)), 1);
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+12", "12+6", "18+12" }));
    // With the two-line container gone, the others start again from the top and hold three lines,
    // 18 characters.
    system.manager->removeTextContainerAtIndex(0);
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+6", "6+12" }));
    // Glyph 20 still exists in the text but has no container any more, so the queries answer with
    // null and an empty rectangle.
    EXPECT_EQ(system.manager->textContainerForGlyphAtIndex(20), nullptr);
    EXPECT_EQ(system.manager->lineFragmentRectForGlyphAtIndex(20), QRectF());
}

TEST(LayoutManagerTest, ADelegateMayChangeTheContainersWhenToldOfOne)
{
    // The delegate adds a container whenever the text does not fit.
    struct Growing : CompletionRecorder {
        void layoutManagerDidCompleteLayoutForTextContainer(
            LayoutManager& manager, TextContainer* container, bool atEnd) override
        {
            // Recorded before the container is added, so the log keeps the order of the messages
            // even if adding one leads to more.
            CompletionRecorder::layoutManagerDidCompleteLayoutForTextContainer(manager, container, atEnd);
            if (!container)
                manager.addTextContainer(std::make_shared<TextContainer>(sizeFor(20, 2)));
        }
    } growing;
    TextSystem system(paragraphs(5), { sizeFor(20, 2) });
    system.manager->setDelegate(&growing);
    system.manager->ensureLayoutForAllText();
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+12", "12+12", "24+5" }));
    // Each "-1" leads to one more container of two lines: 12 characters, 12 more, then the last 5,
    // where the text ends and no further one is added.
    EXPECT_EQ(growing.calls, QStringList({ "0", "-1", "1", "-1", "2 end" }));
}

TEST(LayoutManagerTest, TheExtraLineFollowsAFinalTerminator)
{
    // An empty text still needs a line for the caret, and the container of that line is reported
    // as the end of the text.
    TextSystem empty(QString(), { sizeFor(20, 5) });
    EXPECT_EQ(empty.manager->extraLineFragmentTextContainer(), empty.container(0));
    // Without characters the line has the default font.
    EXPECT_DOUBLE_EQ(empty.manager->extraLineFragmentRect().height(), Font().defaultLineHeight());
    EXPECT_EQ(empty.recorder.calls, QStringList({ "0 end" }));

    // With the first container full, the extra line opens the next one.
    TextSystem ending(QStringLiteral("ab\ncd\n"), { sizeFor(20, 2), sizeFor(20, 2) });
    EXPECT_EQ(ending.manager->extraLineFragmentTextContainer(), ending.container(1));
    EXPECT_EQ(ending.recorder.calls, QStringList({ "0", "1 end" }));
    EXPECT_DOUBLE_EQ(ending.manager->usedRectForTextContainer(ending.container(1)).height(), lineHeight());

    TextSystem plain(QStringLiteral("ab"), { sizeFor(20, 2) });
    // Without a final newline the caret can stand at the end of the last line, so there is no
    // extra one.
    EXPECT_EQ(plain.manager->extraLineFragmentTextContainer(), nullptr);
}

TEST(LayoutManagerTest, ParagraphSpacingAndLineHeightsMoveLines)
{
    ParagraphStyle style;
    style.setParagraphSpacing(4);
    style.setParagraphSpacingBefore(2);
    style.setLineHeightMultiple(2);
    // Five characters wide, the text breaks into "aaaa ", "bbbb" with its newline, and "cc".
    TextSystem system(QStringLiteral("aaaa bbbb\ncc"), { sizeFor(5, 100) });
    // The range ends after the newline, so the style covers the first paragraph and "cc" keeps the
    // default one.
    system.storage->addAttribute(ParagraphStyleAttributeName, QVariant::fromValue(style), { 0, 10 });
    const double h = lineHeight();
    // First paragraph: two lines of double height, spaced 2 before and 4 after.
    EXPECT_NEAR(system.manager->lineFragmentRectForGlyphAtIndex(0).top(), 0, 1e-6);
    EXPECT_NEAR(system.manager->lineFragmentRectForGlyphAtIndex(0).height(), 2 + 2 * h, 1e-6);
    EXPECT_NEAR(system.manager->lineFragmentRectForGlyphAtIndex(5).height(), 2 * h + 4, 1e-6);
    // The two heights above add up: (2 + 2h) + (2h + 4) = 4h + 6. With h = 14 the lines are 30 and
    // 32 high and the second paragraph starts at 62.
    EXPECT_NEAR(system.manager->lineFragmentRectForGlyphAtIndex(10).top(), 4 * h + 6, 1e-6);
    // The extra height lies above the text, so the baseline sits low.
    EXPECT_NEAR(
        system.manager->locationForGlyphAtIndex(0).y(), 2 + 2 * h + monospacedFont().descender(), 1e-6);
}

TEST(LayoutManagerTest, AlignmentFollowsTheStyleAndNaturalFollowsTheDirection)
{
    const double width = sizeFor(20, 1).width();
    struct Case {
        TextAlignment alignment;
        const char* text;
        double expectedX; // of the line's used rectangle
    };
    const double textWidth = 4 * characterAdvance();
    // The used rectangle includes the padding, so left-aligned text starts at 0 and not at 5. With
    // a container 210 wide and text 40 wide, it is 50 wide and starts at 160 when aligned right
    // and at 80 when centred.
    const Case cases[] = {
        { TextAlignment::Left, "abcd", 0 },
        { TextAlignment::Right, "abcd", width - textWidth - 10 },
        { TextAlignment::Center, "abcd", (width - 10 - textWidth) / 2 },
        { TextAlignment::Natural, "abcd", 0 },
        { TextAlignment::Natural, "\u05d0\u05d1\u05d2\u05d3", width - 10 - textWidth },
    };
    for (const Case& c : cases) {
        TextSystem system(QString::fromUtf8(c.text), { sizeFor(20, 1) });
        ParagraphStyle style;
        style.setAlignment(c.alignment);
        // Four counts UTF-16 units, so it covers the Hebrew text as well, although its UTF-8 form
        // is eight bytes long.
        system.storage->addAttribute(ParagraphStyleAttributeName, QVariant::fromValue(style), { 0, 4 });
        const QRectF used = system.manager->lineFragmentUsedRectForGlyphAtIndex(0);
        // Hebrew letters come from another font; their right edge is the container's.
        if (QString::fromUtf8(c.text).isRightToLeft())
            EXPECT_NEAR(used.right(), width, 1.0) << c.text;
        else
            EXPECT_NEAR(used.x(), c.expectedX, 0.01) << static_cast<int>(c.alignment);
    }
}

TEST(LayoutManagerTest, ClustersAreTheGlyphsOfTheirFirstCharacter)
{
    // "a", a surrogate pair, "e" with a combining acute, "z".
    const QString text = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("e\u0301z");
    TextSystem system(text, { sizeFor(40, 2) });
    // There is a glyph for every UTF-16 unit: "a" at 0, the pair at 1 and 2, "e" and its accent at
    // 3 and 4, "z" at 5. A cluster is drawn by the glyph of its first unit and the others are
    // marked as not shown.
    ASSERT_EQ(system.manager->numberOfGlyphs(), 6);
    EXPECT_FALSE(system.manager->notShownAttributeForGlyphAtIndex(1));
    EXPECT_TRUE(system.manager->notShownAttributeForGlyphAtIndex(2));
    EXPECT_TRUE(system.manager->notShownAttributeForGlyphAtIndex(4));
    // A range that holds just the second half of a pair has nothing to draw, while glyph 3 brings
    // the accented letter.
    EXPECT_EQ(system.manager->glyphRunsForGlyphRange({ 2, 1 }).size(), 0);
    EXPECT_GT(system.manager->glyphRunsForGlyphRange({ 3, 1 }).size(), 0);

    // Points inside a cluster give insertion points at its ends only.
    for (double x = 5; x < 5 + 6 * characterAdvance(); x += 0.5) {
        const qint64 index
            = system.manager->characterIndexForInsertionAtPoint(QPointF(x, 5), system.container(0));
        EXPECT_TRUE(index != 2 && index != 4) << x;
    }
}

TEST(LayoutManagerTest, PointsAndRectanglesMapBackToCharacters)
{
    TextSystem system(QStringLiteral("aaaa bbbb cccc"), { sizeFor(10, 5) });
    TextContainer* container = system.container(0);
    const double a = characterAdvance();
    const double h = lineHeight();
    // The second line starts at character 10, and 2.5 advances into it is the middle of its third
    // character: 10 + 2 = 12.
    EXPECT_EQ(system.manager->characterIndexForPoint(QPointF(5 + 2.5 * a, h * 1.5), container), 12);
    // An insertion point goes to the nearer edge of a character: 2.6 advances is past the middle
    // of the third one, so it falls after it, at 13.
    EXPECT_EQ(
        system.manager->characterIndexForInsertionAtPoint(QPointF(5 + 2.6 * a, h * 1.5), container), 13);
    // Below the text: the last line.
    EXPECT_EQ(system.manager->characterIndexForInsertionAtPoint(QPointF(500, 100), container), 14);

    // A range over a line break is one rectangle per line, the first reaching the line's end.
    const QList<QRectF> rects = system.manager->rectArrayForCharacterRange({ 7, 5 }, { 7, 5 }, container);
    ASSERT_EQ(rects.size(), 2);
    EXPECT_NEAR(rects[0].left(), 5 + 7 * a, 0.01);
    EXPECT_NEAR(rects[0].right(), sizeFor(10, 5).width() - 5, 0.01);
    EXPECT_NEAR(rects[1].right(), 5 + 2 * a, 0.01);
    EXPECT_NEAR(rects[1].top(), h, 0.01);

    const QRectF bounds = system.manager->boundingRectForGlyphRange({ 0, 14 }, container);
    EXPECT_NEAR(bounds.height(), 2 * h, 0.01);
    // The rectangle touches the second line alone, and that line's whole range is returned.
    EXPECT_EQ(
        system.manager->glyphRangeForBoundingRect(QRectF(0, h + 1, 50, 1), container), makeRange(10, 4));
}

TEST(LayoutManagerTest, TemporaryAttributesAreDrawnButAreNotPartOfTheText)
{
    TextSystem system(QStringLiteral("MMMMMMMMMM"), { sizeFor(20, 2) });
    system.storage->addAttribute(
        ForegroundColorAttributeName, QVariant::fromValue(Color::blackColor()), { 0, 10 });
    const QVariantMap grey { { ForegroundColorAttributeName,
                                 QVariant::fromValue(Color::colorWithDeviceRed(0, 0, 1, 1)) },
        { BackgroundColorAttributeName, QVariant::fromValue(Color::yellowColor()) } };
    system.manager->addTemporaryAttributes(grey, { 2, 3 });

    Range effective;
    // The effective range is the stretch of characters around index 3 that share the same
    // temporary attributes.
    EXPECT_EQ(system.manager->temporaryAttributesAtCharacterIndex(3, &effective).size(), 2);
    EXPECT_EQ(effective, makeRange(2, 3));
    EXPECT_FALSE(system.storage->attributesAtIndex(3).contains(BackgroundColorAttributeName));

    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read. The background is drawn
        // first, or it would cover the glyphs.
        QPainter painter(&image);
        const Range glyphs = system.manager->glyphRangeForTextContainer(system.container(0));
        system.manager->drawBackgroundForGlyphRange(glyphs, QPointF(0, 0), painter);
        system.manager->drawGlyphsForGlyphRange(glyphs, QPointF(0, 0), painter);
    }
    const double a = characterAdvance();
    // The area of characters 2 to 4, drawn in by a pixel at each side so that blended edges do not
    // count.
    const QRect temporary(int(5 + 2 * a) + 1, 1, int(3 * a) - 2, int(lineHeight()) - 2);
    // Row 1 is above the capital letters, so it shows the background and not a stroke.
    const QColor middle = image.pixelColor(temporary.center().x(), 1);
    EXPECT_EQ(middle, QColor(Qt::yellow));
    bool blue = false;
    for (int y = temporary.top(); y <= temporary.bottom(); ++y)
        for (int x = temporary.left(); x <= temporary.right(); ++x)
            blue = blue || (image.pixelColor(x, y).blue() > 150 && image.pixelColor(x, y).red() < 100);
    EXPECT_TRUE(blue);
    // Characters 6 to 8 lie outside the temporary range and must still be drawn in the storage's
    // black.
    EXPECT_GT(darkPixels(image, QRect(int(5 + 6 * a), 0, int(3 * a), int(lineHeight()))), 5);

    // Edits move temporary attributes with their characters; new characters have none.
    system.storage->replaceCharactersInRange({ 0, 0 }, QStringLiteral("xy"));
    system.manager->temporaryAttributesAtCharacterIndex(5, &effective);
    // Two characters inserted in front move the range from 2 to 4 and leave its length alone.
    EXPECT_EQ(effective, makeRange(4, 3));
    EXPECT_TRUE(system.manager->temporaryAttributesAtCharacterIndex(0).isEmpty());
    system.manager->removeTemporaryAttribute(BackgroundColorAttributeName, { 0, 12 });
    // The text is now 12 characters long and the background goes from all of it; the foreground
    // colour remains.
    EXPECT_EQ(system.manager->temporaryAttributesAtCharacterIndex(5).size(), 1);
}

TEST(LayoutManagerTest, ALayoutManagerMovesOntoAnotherStorage)
{
    TextSystem system(paragraphs(3), { sizeFor(20, 10) });
    auto merged = std::make_shared<TextStorage>(QStringLiteral("merged"), monospacedAttributes());
    // The manager leaves its old storage as it joins the new one, but keeps its containers, so the
    // six new characters are laid out in the same one.
    system.manager->replaceTextStorage(*merged);
    EXPECT_EQ(system.manager->textStorage(), merged.get());
    EXPECT_TRUE(system.storage->layoutManagers().empty());
    EXPECT_EQ(glyphRanges(system), QStringList({ "0+6" }));
}

// A font of a fractional size wraps, places the caret, finds characters and
// hands out its glyphs at that size, not at the whole size Qt would round it to.
TEST(LayoutManagerTest, AFractionalFontSizeLaysOutAtThatSize)
{
    const Font font = Font::fontWithName(monospacedFont().fontName(), 10.5);
    const double a = 10.5 * monospacedAdvancePerPoint();
    // The parts are put together by hand here so that the storage can carry the 10.5 point font.
    auto storage = std::make_shared<TextStorage>(
        QStringLiteral("aaaaaaaaaaaa bbbb"), QVariantMap { { FontAttributeName, font.attributeValue() } });
    auto manager = std::make_shared<LayoutManager>();
    manager->setBackgroundLayoutEnabled(false);
    // Less the padding, 12.2 advances are left for text. In units of the advance per point that is
    // 12.2 * 10.5 = 128.1: twelve letters need 126 at 10.5 points, but 132 at 11.
    auto container = std::make_shared<TextContainer>(QSizeF(10 + 12.2 * a, 100));
    manager->addTextContainer(container);
    storage->addLayoutManager(manager);

    // The first word fits its line: at 11 points it would not.
    Range first;
    manager->lineFragmentRectForGlyphAtIndex(0, &first);
    // Twelve letters and the space after them. The space belongs to the line even though it
    // reaches beyond the width.
    EXPECT_EQ(first, makeRange(0, 13));
    EXPECT_NEAR(manager->lineFragmentRectForGlyphAtIndex(0).height(), font.defaultLineHeight(), 0.05);
    EXPECT_NEAR(manager->insertionPointRectForCharacterIndex(3).left(), 5 + 3 * a, 1.0 / 32);
    // 7.5 advances is the middle of the eighth character, which has index 7.
    EXPECT_EQ(manager->characterIndexForPoint(QPointF(5 + 7.5 * a, 1), container.get()), 7);

    const QList<QGlyphRun> runs = manager->glyphRunsForGlyphRange({ 0, 4 });
    ASSERT_EQ(runs.size(), 1);
    EXPECT_NEAR(runs[0].rawFont().pixelSize(), 10.5, 1.0 / 64);
    ASSERT_EQ(runs[0].positions().size(), 4);
    // Comparing two positions of the same run leaves out where the line itself starts: from the
    // first glyph to the fourth is three advances.
    EXPECT_NEAR(runs[0].positions()[3].x() - runs[0].positions()[0].x(), 3 * a, 1.0 / 32);
}
