// Text area drawing: pixels inside the box only, block alignment, merge-field
// colouring, curved and spiral glyph placement, text along outlines and scaling.
#include "labelora/model/RBTextArea.h"

#include "RBGraphicTestSupport.h"

#include "labelora/model/BezierPathGeometry.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/PDFDocumentWriter.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/LayoutManagerDelegate.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"
#include "testing/PDFPages.h"

#include <QBuffer>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using graphic_test::render;
using platform::AttributedString;
using platform::Color;
using platform::Range;

namespace {

// Sets the font and nothing else, so colour, paragraph style and kerning stay at the text system's
// defaults unless a test adds them itself.
QVariantMap fontAttributes(double size)
{
    return {{platform::FontAttributeName, platform::Font::fontWithName(QStringLiteral("Helvetica"), size).attributeValue()}};
}

// The alpha test comes first in meaning: a fully transparent pixel also reads as red, green and
// blue 0 and would otherwise count as black ink. The limit of 160 drops the pale edge pixels of
// antialiased glyphs, so the counts stand for solid strokes.
bool isDark(QColor c)
{
    return c.alpha() > 0 && c.red() < 160 && c.green() < 160 && c.blue() < 160;
}

// Tallies of the pixels that pass an ink test, split by whether they lie in the box the test asked
// about.
struct InkCount {
    int inside = 0;
    int outside = 0;
};

// Tests the centre of each pixel, not its corner, so a box edge on a whole number splits pixels
// cleanly: with the left edge at 20, column 19 has its centre at 19.5 and is outside, and column
// 20 at 20.5 is inside. The conditional picks one of the two counters by reference and the
// increment then applies to it. The caller decides through the predicate what counts as ink.
InkCount countInk(const QImage& image, const QRectF& box, const std::function<bool(QColor)>& ink)
{
    InkCount n;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixelColor(x, y)))
                (box.contains(QPointF(x + 0.5, y + 0.5)) ? n.inside : n.outside)++;
    return n;
}

TEST(RBTextAreaDrawingTest, TextIsClippedToTheBox)
{
    RBTextArea area;
    area.setBounds(QRectF(20, 20, 60, 30));
    // Far more text than the box holds, in both directions.
    area.setContents(AttributedString(QStringLiteral("WWWWWWWWWWWW WWWWWWWWW WWWWWWW WWWWWW"), fontAttributes(24)));
    const QImage image = render(QSize(120, 120), [&] { area.drawInView(nullptr, false); });
    // The counted box is the text box of 20, 20, 60, 30 widened by one point on each side, so that
    // an antialiased pixel on the clip edge does not fail the test.
    const InkCount n = countInk(image, QRectF(19, 19, 62, 32), isDark);
    EXPECT_GT(n.inside, 50);
    EXPECT_EQ(n.outside, 0);
}

// Counts the layouts a layout manager makes and throws away.
class LayoutCounter : public platform::LayoutManagerDelegate {
public:
    // Counts every call, whichever container was completed, so one drawing may add more than one.
    // The tests therefore compare with zero and not with an exact number.
    void layoutManagerDidCompleteLayoutForTextContainer(
        platform::LayoutManager&, platform::TextContainer*, bool) override
    {
        ++layouts;
    }
    void layoutManagerDidInvalidateLayout(platform::LayoutManager&) override { ++invalidations; }
    int layouts = 0;
    int invalidations = 0;
};

// Watches the area's own layout manager through a delegate. Between steps the counter is assigned
// a new LayoutCounter, which zeroes the counts in place while the address the manager holds stays
// the same.
TEST(RBTextAreaDrawingTest, BoxKeepsItsLayoutUntilItsTextOrSizeChanges)
{
    RBTextArea area;
    area.setBounds(QRectF(10, 10, 130, 40));
    area.setContents(AttributedString(QStringLiteral("Ann Smith"), fontAttributes(12)));
    const auto draw = [&] { return render(QSize(160, 80), [&] { area.drawInView(nullptr, false); }); };
    // The shared pointer keeps the manager at hand for the whole test, so that a later comparison
    // can show the area still uses this one and did not build another.
    const std::shared_ptr<platform::LayoutManager> lm = area.ownLayoutManager();
    LayoutCounter counter;
    lm->setDelegate(&counter);
    const QImage first = draw();
    // The first drawing has to lay the text out. Without this check, the zero counts expected for
    // the second drawing would also hold for a delegate that is never called.
    EXPECT_GT(counter.layouts, 0);

    // Drawn again from the same layout, with the same pixels.
    counter = LayoutCounter();
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(counter.layouts, 0);
    EXPECT_EQ(counter.invalidations, 0);
    EXPECT_EQ(area.ownLayoutManager(), lm);

    // An edit lays the text out again, and the new text is drawn.
    area.setContents(AttributedString(QStringLiteral("Bob Jones Smith"), fontAttributes(12)));
    // This is checked before anything is drawn again: the edit itself has to discard the old
    // layout, not the next drawing.
    EXPECT_GT(counter.invalidations, 0);
    const QImage edited = draw();
    EXPECT_NE(edited, first);
    // After the edit the same manager has to serve the storage that the area now reports as its
    // contents.
    EXPECT_EQ(lm->textStorage(), area.contents().get());

    // So does a new width: the text wraps.
    counter = LayoutCounter();
    area.setBounds(QRectF(10, 10, 50, 40));
    const QImage narrow = draw();
    EXPECT_GT(counter.invalidations, 0);
    EXPECT_GT(counter.layouts, 0);
    // The box starts at y 10 and one line of 12-point text ends above y 26, so ink from there down
    // can only come from a second line. The 50-point box must have such ink and the 130-point box
    // with the same words must not.
    EXPECT_GT(countInk(narrow, QRectF(0, 26, 160, 30), isDark).inside, 0);
    EXPECT_EQ(countInk(edited, QRectF(0, 26, 160, 30), isDark).inside, 0);
    // The counter was declared after the area and the manager and is destroyed before them, so the
    // manager has to let go of its address first.
    lm->setDelegate(nullptr);
}

TEST(RBTextAreaDrawingTest, EmptyTextDrawsNoTextButTheOutlineOnScreen)
{
    RBTextArea area;
    area.setBounds(QRectF(10, 10, 50, 50));
    area.setContents(QString());
    const QImage print = render(QSize(80, 80), [&] { area.drawInView(nullptr, false); });
    // Any pixel that is not pure white counts here. The isDark test would miss a pale outline and
    // let the check pass for the wrong reason.
    EXPECT_EQ(countInk(print, QRectF(0, 0, 80, 80), [](QColor c) { return c != QColor(Qt::white); }).inside, 0);
    // Unlocked text shows the dashed outline even in output.
    area.setTextIsLocked(false);
    const QImage unlocked = render(QSize(80, 80), [&] { area.drawInView(nullptr, false); });
    EXPECT_GT(countInk(unlocked, QRectF(0, 0, 80, 80), [](QColor c) { return c != QColor(Qt::white); }).inside, 0);
}

// Draws after each change of setting and only then reads blockAlignmentDelta, so every value
// belongs to a drawing made with that setting. The expected values are written as formulas of the
// box size and the extent of the text, which keeps them free of the font's exact widths.
TEST(RBTextAreaDrawingTest, BlockAlignmentMovesTheText)
{
    RBTextArea area;
    area.setBounds(QRectF(0, 0, 300, 100));
    area.setContents(AttributedString(QStringLiteral("Short line"), fontAttributes(12)));
    area.setTextBlockHorizontalAlignment(1);
    render(QSize(320, 120), [&] { area.drawInView(nullptr, false); });
    const double centred = area.blockAlignmentDelta().width();
    area.setTextBlockHorizontalAlignment(2);
    render(QSize(320, 120), [&] { area.drawInView(nullptr, false); });
    const double opposite = area.blockAlignmentDelta().width();
    // (W - M) / 2 - 8 and W - M - 12 for the same extent M.
    EXPECT_GT(centred, 50);
    // The unknown extent M cancels out: twice the centred value is W - M - 16, and adding 4 gives
    // W - M - 12, which is the opposite alignment.
    EXPECT_NEAR(opposite, 2 * centred + 4, 1e-9);

    // A POSTNET width wider than the text sets the extent.
    area.setTextBlockHorizontalAlignment(1);
    area.setPostnetBarcodeWidth(200);
    render(QSize(320, 120), [&] { area.drawInView(nullptr, false); });
    // With the box 300 wide and the extent 200 this is 50 - 8 = 42, whatever the text itself
    // measures.
    EXPECT_NEAR(area.blockAlignmentDelta().width(), (300 - 200) / 2.0 - 8, 1e-9);

    // Vertical centring of the text block.
    area.setTextBlockHorizontalAlignment(0);
    area.setTextBlockVerticalAlignment(1);
    area.setTextBoxType(RBTextArea::DeliveryAddressBox);
    render(QSize(320, 120), [&] { area.drawInView(nullptr, false); });
    const double h = area.recipientTextHeight();
    EXPECT_GT(h, 5);
    // The free height is split evenly with no further inset, unlike the horizontal case with its 8
    // points.
    EXPECT_NEAR(area.blockAlignmentDelta().height(), (100 - h) / 2, 1e-9);
    // The barcode width of 200 is still set here, but with horizontal alignment 0 it must not move
    // the block sideways.
    EXPECT_EQ(area.blockAlignmentDelta().width(), 0);
}

// The paragraph style already centres the line within the box. Alignment 2 would push a plain
// short line to the far side, so a delta of zero shows that the paragraph's own alignment takes
// precedence over the block's.
TEST(RBTextAreaDrawingTest, CentredParagraphIgnoresBlockAlignment)
{
    RBTextArea area;
    area.setBounds(QRectF(0, 0, 300, 100));
    AttributedString text(QStringLiteral("Centred"), fontAttributes(12));
    platform::ParagraphStyle style;
    style.setAlignment(platform::TextAlignment::Center);
    text.addAttribute(platform::ParagraphStyleAttributeName, QVariant::fromValue(style), Range{0, text.length()});
    area.setContents(text);
    area.setTextBlockHorizontalAlignment(2);
    render(QSize(320, 120), [&] { area.drawInView(nullptr, false); });
    EXPECT_EQ(area.blockAlignmentDelta().width(), 0);
}

TEST(RBTextAreaDrawingTest, MergeFieldsAreGreyOnScreenAndInTheirColourInPrint)
{
    RBTextArea area;
    area.setBounds(QRectF(0, 0, 200, 60));
    AttributedString text(QStringLiteral("FIELD"), fontAttributes(36));
    // The field gets a strong colour of its own so that the two drawings can be told apart: red
    // must survive in print and vanish on screen.
    text.addAttribute(platform::ForegroundColorAttributeName, QVariant::fromValue(Color::redColor()), Range{0, 5});
    text.addAttribute(ABSFieldAttributeName, QVariantMap{{QStringLiteral("propertyName"), QStringLiteral("x")}},
                      Range{0, 5});
    area.setContents(text);
    // Strict enough to leave out the pink edge pixels, where red is blended with the white page.
    const auto reddish = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    // Grey means three channels within 8 of each other. The limit on red keeps the white
    // background, whose channels are equal too, out of the count.
    const auto greyish = [](QColor c) {
        return c.red() < 200 && std::abs(c.red() - c.green()) < 8 && std::abs(c.green() - c.blue()) < 8;
    };
    const QRectF all(0, 0, 220, 80);
    const QImage print = render(QSize(220, 80), [&] { area.drawInView(nullptr, false); });
    EXPECT_GT(countInk(print, all, reddish).inside, 30);
    // Same area and same call as for print. Only the Screen destination differs, so that alone has
    // to switch the field to grey.
    const QImage screen = render(QSize(220, 80), [&] { area.drawInView(nullptr, false); }, Qt::white, 1.0,
                                 platform::GraphicsContext::Destination::Screen);
    EXPECT_EQ(countInk(screen, all, reddish).inside, 0);
    EXPECT_GT(countInk(screen, all, greyish).inside, 30);
}

// Checks the placement against the circle formula worked out independently here. The radius p is u
// + R - y, negative for text on the outside, and the angle v is the start angle plus the arc
// length x divided by p. The point then lies at the centre plus p times the sine and cosine of v.
TEST(RBTextAreaDrawingTest, CurvedGlyphPlacementFollowsTheCircle)
{
    const QRectF box(0, 0, 200, 100);  // R = 50, centre (100, 50)
    const double u = 14;
    struct Case {
        bool inside;
        qint64 angle;
        QPointF glyph;  // location in the container
    };
    // For the second case p = -(14 + 50 - 10) = -54 and v = 90 degrees - 30/54 radians, about
    // 1.015, which puts the glyph near (54.1, 21.5), above the centre. The fourth case has p = 54
    // and v near -1.015 and lands at about (54.1, 78.5), its mirror image below the centre.
    const Case cases[] = {
        {false, 270, {0, 10}}, {false, 270, {30, 10}}, {true, 270, {0, 10}},
        {true, 270, {30, 10}}, {false, 0, {12, 4}},    {true, 90, {5, 12}},
    };
    for (const Case& c : cases) {
        // A rate of 0.2 is passed although the spiral flag is false. The expected values below
        // contain no rate, so the call also shows that a plain circle ignores it.
        const auto placed = RBTextArea::curvedGlyphPlacements({c.glyph}, box, u, c.inside, false, 0.2, c.angle, 0);
        ASSERT_EQ(placed.size(), 1u);
        const double k = c.inside ? 1 : -1;
        const double p = (u + 50 - c.glyph.y()) * k;
        // The inside starts from 180 degrees and the outside from 360. As p also changes sign
        // between them, the same start angle gives the same starting point on both sides.
        const double v = ((c.inside ? 180.0 : 360.0) - c.angle) / 360 * 2 * M_PI + c.glyph.x() / p;
        EXPECT_NEAR(placed[0].origin.x(), 100 + p * std::sin(v), 1e-9);
        EXPECT_NEAR(placed[0].origin.y(), 50 + p * std::cos(v), 1e-9);
        EXPECT_NEAR(placed[0].angle, v, 1e-12);
    }

    // Start angle 270: both sides begin at the left of the circle; the outside
    // runs over the top (y decreasing), the inside along the bottom.
    const auto outside = RBTextArea::curvedGlyphPlacements({{0, 10}, {20, 10}}, box, u, false, false, 0, 270, 0);
    EXPECT_LT(outside[0].origin.x(), 100);
    // At x = 0 the angle is 90 degrees and its cosine zero, so the first glyph stands exactly at
    // the height of the centre.
    EXPECT_NEAR(outside[0].origin.y(), 50, 1e-9);
    EXPECT_LT(outside[1].origin.y(), 50);
    const auto inside = RBTextArea::curvedGlyphPlacements({{0, 10}, {20, 10}}, box, u, true, false, 0, 270, 0);
    EXPECT_LT(inside[0].origin.x(), 100);
    EXPECT_GT(inside[1].origin.y(), 50);
}

// Ten glyphs 7 points apart at the same height, so that a change of radius from one to the next
// can only come from the spiral.
TEST(RBTextAreaDrawingTest, SpiralClosesInByTheRate)
{
    const QRectF box(0, 0, 100, 100);  // R = 50
    std::vector<QPointF> glyphs;
    for (int i = 0; i < 10; ++i)
        glyphs.emplace_back(i * 7.0, 10.0);
    const double u = 12;
    const auto spiral = RBTextArea::curvedGlyphPlacements(glyphs, box, u, false, true, 0.2, 270, 0);
    // Each glyph sits 0.18 * 50 / 10 = 0.9 closer to the centre than the one before. The first has
    // radius -(12 + 50 - 10) = -52 and the tenth -(52 - 8.1) = -43.9, negative because the text
    // runs on the outside.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(spiral[i].radius, -(u + 50 - i * 0.18 * 50 / 10 - 10), 1e-9) << i;
    // A spiral with rate zero has to give the same points as a circle, even though the circle call
    // passes a rate of 0.2.
    const auto flat = RBTextArea::curvedGlyphPlacements(glyphs, box, u, false, true, 0, 270, 0);
    const auto circle = RBTextArea::curvedGlyphPlacements(glyphs, box, u, false, false, 0.2, 270, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(flat[i].origin, circle[i].origin);
}

// Curved text takes its place from the circle, so the block alignment has to stay at zero and all
// ink has to remain in the box, again with one point allowed for edge pixels.
TEST(RBTextAreaDrawingTest, CurvedTextDrawsInsideTheBox)
{
    RBTextArea area;
    area.setBounds(QRectF(20, 20, 100, 100));
    area.setContents(AttributedString(QStringLiteral("Around the circle"), fontAttributes(12)));
    area.setIsCurved(true);
    const QImage image = render(QSize(140, 140), [&] { area.drawInView(nullptr, false); });
    const InkCount n = countInk(image, QRectF(19, 19, 102, 102), isDark);
    EXPECT_GT(n.inside, 20);
    EXPECT_EQ(n.outside, 0);
    EXPECT_EQ(area.blockAlignmentDelta(), QSizeF(0, 0));
}

// A text box filled with a gradient paints every line: broken by a line end
// or wrapped in a narrow box.
TEST(RBTextAreaDrawingTest, GradientFillPaintsEveryLine)
{
    struct Case {
        const char* text;
        double width;
    };
    // The first box has room for both words and the line end breaks them. The second holds one
    // word of four Ms at 30 points but not two, so the break comes from wrapping.
    for (const Case& c : { Case { "MMMM\nMMMM", 200 }, Case { "MMMM MMMM", 110 } }) {
        SCOPED_TRACE(c.text);
        RBTextArea area;
        area.setBounds(QRectF(0, 0, c.width, 100));
        area.setContents(AttributedString(QString::fromLatin1(c.text), fontAttributes(30)));
        area.setFillColor(Color::redColor());
        area.setFillColor1(Color::blueColor());
        area.setFillType(RBGraphic::LinearGradientFill);
        const QImage image = render(QSize(200, 100), [&] { area.drawInView(nullptr, false); });
        // The gradient runs from red to blue through mixed colours, so anything that is not white
        // counts as painted.
        const auto coloured = [](QColor c) { return c != QColor(Qt::white); };
        const double lineHeight
            = platform::Font::fontWithName(QStringLiteral("Helvetica"), 30).defaultLineHeight();
        const InkCount first = countInk(image, QRectF(0, 0, 200, lineHeight), coloured);
        // The band starts 2 points below the first line's height, so edge pixels of the first line
        // cannot pass for ink of the second.
        const InkCount second = countInk(image, QRectF(0, lineHeight + 2, 200, lineHeight), coloured);
        EXPECT_GT(first.inside, 50);
        // Both lines hold the same four letters and should carry about the same ink. Asking for
        // more than half leaves room for the different colours and still fails if the second line
        // is painted only in part.
        EXPECT_GT(second.inside, first.inside / 2);
        // Nothing beyond the two lines.
        EXPECT_EQ(countInk(image, QRectF(0, 2 * lineHeight + 4, 200, 100), coloured).inside, 0);
    }
}

// A filled line that reaches out of its box is cut at the box's edge, in
// pixels and in a PDF; the lines inside it are filled whole.
TEST(RBTextAreaDrawingTest, GradientFilledLinesStopAtTheBoxEdge)
{
    const double lineHeight
        = platform::Font::fontWithName(QStringLiteral("Helvetica"), 30).defaultLineHeight();
    RBTextArea area;
    // One and a half lines high: the first line fits whole, while the second is crossed by the
    // lower edge of the box.
    area.setBounds(QRectF(0, 0, 200, lineHeight * 1.5));
    area.setContents(AttributedString(QStringLiteral("MMMM\nMMMM"), fontAttributes(30)));
    area.setFillColor(Color::redColor());
    area.setFillColor1(Color::blueColor());
    area.setFillType(RBGraphic::LinearGradientFill);
    const auto coloured = [](QColor c) { return c != QColor(Qt::white); };
    const QImage pixels = render(QSize(200, 100), [&] { area.drawInView(nullptr, false); });
    // Draws the same area again through a painter on a PDF page, so that the cut at the edge is
    // checked for vector output as well as for pixels.
    const QByteArray pdf = testing_support::pdfPage(QSizeF(200, 100), [&](QPainter& painter) {
        platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Automatic);
        area.drawInView(nullptr, false);
    });
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    // At 72 dots per inch one pixel is one point, so the rectangles below fit both images
    // unchanged.
    const QImage page = document->page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    for (const QImage& image : { pixels, page }) {
        EXPECT_GT(countInk(image, QRectF(0, 0, 200, lineHeight), coloured).inside, 50);
        // This band is the part of the second line above the box edge, less a point at each end.
        // It holds only the upper part of the letters, hence the low threshold of 10.
        EXPECT_GT(countInk(image, QRectF(0, lineHeight + 1, 200, lineHeight * 0.5 - 2), coloured).inside, 10);
        // Starts one point below the box edge, so a blended edge pixel is allowed but the lower
        // half of the second line is not.
        EXPECT_EQ(countInk(image, QRectF(0, lineHeight * 1.5 + 1, 200, 100), coloured).inside, 0);
    }
}

// Into our own PDFs a gradient-filled text goes as a clip to the text itself,
// one per line, wrapped lines included: its words stay text.
TEST(RBTextAreaDrawingTest, GradientFilledLinesClipToTheirTextInPDFs)
{
    RBTextArea area;
    area.setBounds(QRectF(0, 0, 110, 100));
    area.setContents(AttributedString(QStringLiteral("MMMM MMMM"), fontAttributes(30)));
    area.setFillColor(Color::redColor());
    area.setFillColor1(Color::blueColor());
    area.setFillType(RBGraphic::LinearGradientFill);
    QByteArray pdf;
    {
        // The inner blocks set the order in which things end: the graphics context goes before the
        // painter is ended, the painter before the writer finishes, and the buffer is gone before
        // the bytes are loaded for reading.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        platform::PDFDocumentWriter writer(buffer, QSizeF(200, 100), 1200);
        QPainter painter(&writer);
        // The writer works in 1200 units to the inch and the area draws in points, 72 to the inch,
        // so one point becomes 1200 / 72, about 16.7 units.
        painter.scale(1200 / 72.0, 1200 / 72.0);
        {
            platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Automatic);
            area.drawInView(nullptr, false);
        }
        painter.end();
        ASSERT_TRUE(writer.finish());
    }
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    // Letters drawn as bare outlines would give no words to extract. The box wraps the text, and
    // simplified turns a line break between the words into a single space, so the string matches
    // the original.
    EXPECT_EQ(document->page(0)->text(QRectF()).simplified(), QStringLiteral("MMMM MMMM"));
    const QImage page = document->page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    const auto coloured = [](QColor c) { return c != QColor(Qt::white); };
    const double lineHeight
        = platform::Font::fontWithName(QStringLiteral("Helvetica"), 30).defaultLineHeight();
    // Extractable words alone do not prove that anything is visible, so the page is also rendered
    // and both lines are checked for paint.
    const InkCount first = countInk(page, QRectF(0, 0, 200, lineHeight), coloured);
    EXPECT_GT(first.inside, 50);
    EXPECT_GT(countInk(page, QRectF(0, lineHeight + 2, 200, lineHeight), coloured).inside, first.inside / 2);
    EXPECT_EQ(countInk(page, QRectF(0, 2 * lineHeight + 4, 200, 100), coloured).inside, 0);
}

TEST(RBTextAreaDrawingTest, PathTextGlyphsStandUpright)
{
    const PathText text = RBTextArea::pathTextForString(AttributedString(QStringLiteral("Hi\nyo"), fontAttributes(20)));
    ASSERT_EQ(text.glyphs.size(), 5u);
    EXPECT_FALSE(text.glyphs[2].isShown);
    EXPECT_EQ(text.glyphs[0].line, 0);
    EXPECT_EQ(text.glyphs[3].line, 1);
    // "H" rises above its baseline: y up in the glyph's own space.
    const QRectF h = text.glyphs[0].outline.bounds();
    // QRectF calls its larger y the bottom. With y pointing up, bottom is the top of the letter,
    // well over 10 points at size 20, and top is the baseline, near zero.
    EXPECT_GT(h.bottom(), 10);
    EXPECT_GE(h.top(), -0.5);
    EXPECT_GT(text.glyphs[0].advance, 5);
    // Every outline stands at its own origin, not where its line put it.
    EXPECT_GT(text.glyphs[1].outline.bounds().left(), -1);
    // If the outline kept its place in the line, the i would start after the whole advance of the
    // H, which is more than the narrow advance of the i itself.
    EXPECT_LT(text.glyphs[1].outline.bounds().left(), text.glyphs[1].advance);
    EXPECT_DOUBLE_EQ(text.fontPointSize, 20);
}

TEST(RBTextAreaDrawingTest, FlowBoxShowsItsContainerOfTheSharedText)
{
    graphic_test::CountingDocument doc;
    doc.document.createMultitextStorage();
    ASSERT_TRUE(doc.document.multitextStorage());
    doc.document.multitextStorage()->setAttributedString(
        AttributedString(QStringLiteral("Flowing text in the box"), fontAttributes(14)));
    auto box = std::make_shared<RBTextArea>();
    box->setDocument(&doc.document);
    box->setBounds(QRectF(10, 10, 150, 60));
    box->setMultitextContainerIndex(0, true);
    // For a box in the flow, contents is the document's shared storage and the box owns no text,
    // which the next check confirms.
    EXPECT_EQ(box->contents(), doc.document.multitextStorage());
    EXPECT_EQ(box->ownContents(), nullptr);
    EXPECT_GT(box->textHeight(), 5);
    const QImage image = render(QSize(200, 100), [&] { box->drawInView(nullptr, false); });
    const InkCount n = countInk(image, QRectF(9, 9, 152, 62), isDark);
    EXPECT_GT(n.inside, 30);
    EXPECT_EQ(n.outside, 0);

    // The archive holds the whole flow text; reading puts it in the box's own storage.
    const QVariantMap d = box->propertyListRepresentation();
    EXPECT_EQ(d.value(QStringLiteral("MultitextContainerIndex")).toString(), QStringLiteral("0"));
    RBTextArea read;
    read.loadPropertyListRepresentation(d);
    EXPECT_EQ(read.multitextContainerIndex(), 0);
    ASSERT_TRUE(read.ownContents());
    // The reading box has no document, so the shared text can only come from the archive.
    EXPECT_EQ(read.ownContents()->string(), QStringLiteral("Flowing text in the box"));
    // Detaches the box by hand from the document it was given above, before either of them is
    // destroyed.
    box->setDocument(nullptr);
}

// The three letter pairs stand for three cases: a kern of 1.5, an explicit kern of zero, and no
// kern at all.
TEST(RBTextAreaDrawingTest, KerningAndFontScaling)
{
    AttributedString s(QStringLiteral("aabbcc"), fontAttributes(10));
    s.addAttribute(platform::KernAttributeName, 1.5, Range{0, 2});
    s.addAttribute(platform::KernAttributeName, 0.0, Range{2, 2});
    // With the flag true only existing kerns change: 1.5 * 2 = 3 for the first pair, while the
    // zero, which multiplying could not change, becomes 2. The third pair stays without the
    // attribute.
    RBTextArea::adjustKerningInString(&s, 2, true);
    EXPECT_DOUBLE_EQ(s.attributeAtIndex(platform::KernAttributeName, 0).toDouble(), 3);
    EXPECT_DOUBLE_EQ(s.attributeAtIndex(platform::KernAttributeName, 2).toDouble(), 2);
    EXPECT_FALSE(s.attributeAtIndex(platform::KernAttributeName, 4).isValid());
    // With the flag false, letters without a kern are included too, so the third pair now gets 2.
    RBTextArea::adjustKerningInString(&s, 2, false);
    EXPECT_DOUBLE_EQ(s.attributeAtIndex(platform::KernAttributeName, 4).toDouble(), 2);

    RBTextArea::adjustFontSizeInString(&s, 1.5);
    // Index 3 lies in the second kerning run, which shows that the font is scaled from 10 to 15
    // there too and keeps its family.
    const platform::Font font = platform::Font::fontFromAttributeValue(s.attributeAtIndex(platform::FontAttributeName, 3));
    EXPECT_DOUBLE_EQ(font.pointSize(), 15);
    EXPECT_EQ(font.fontName(), QStringLiteral("Helvetica"));
    // A null string must be accepted and ignored, and below it an empty string must stay empty.
    RBTextArea::adjustFontSizeInString(nullptr, 2);
    AttributedString empty;
    RBTextArea::adjustKerningInString(&empty, 2, false);
    EXPECT_EQ(empty.length(), 0);
}

}  // namespace

namespace {

// The target is half the natural width, so shrinking is unavoidable, and the result must fit with
// 10 points to spare rather than just touch the limit.
TEST(RBTextAreaFittingTest, ShrinkingLeavesTenPointsFree)
{
    AttributedString line(QStringLiteral("A rather long line of merged text"), fontAttributes(14));
    const double before = RBTextArea::lineWidth(line);
    const double factor = RBTextArea::shrinkLineToFit(&line, before / 2);
    EXPECT_LT(factor, 1);
    EXPECT_LE(RBTextArea::lineWidth(line) + 10, before / 2);
}

TEST(RBTextAreaFittingTest, TextWithoutAFontShrinksFromTheDefaultFont)
{
    // Text dragged in without a chosen font is drawn in the default font and shrinks from it.
    AttributedString line(QStringLiteral("Bartholomew Blackwood"));
    const double before = RBTextArea::lineWidth(line);
    // With no font attribute to read, the smallest size falls back to that of the default font.
    EXPECT_DOUBLE_EQ(RBTextArea::smallestFontSize(line), platform::Font().pointSize());
    const double factor = RBTextArea::shrinkLineToFit(&line, before * 0.6);
    EXPECT_LT(factor, 1);
    EXPECT_LE(RBTextArea::lineWidth(line) + 10, before * 0.6);
    const platform::Font font
        = platform::Font::fontFromAttributeValue(line.attributeAtIndex(platform::FontAttributeName, 0));
    // The text began without a font attribute. Shrinking has to write one, in the default family,
    // or the smaller size would have nowhere to be kept.
    EXPECT_EQ(font.fontName(), platform::Font().fontName());
}

TEST(RBTextAreaFittingTest, LinesThatCannotFitStopAtTheLimit)
{
    // No size makes a line plus 10 points fit 5 points; the measure counts the tries.
    AttributedString line(QStringLiteral("Never fits"), fontAttributes(12));
    int measures = 0;
    const RBTextArea::LineMeasure counting = [&measures](const AttributedString& s) {
        ++measures;
        return RBTextArea::lineWidth(s);
    };
    const double factor = RBTextArea::shrinkLineToFit(&line, 5, counting);
    // One measurement is made before the loop and at most one after each step, hence the extra
    // one.
    EXPECT_LE(measures, RBTextArea::MaximumFittingSteps + 1);
    EXPECT_GT(factor, 0);
    // The fonts stop at the smallest fitting size.
    EXPECT_NEAR(12 * factor, RBTextArea::MinimumFittingFontSize, 1e-9);

    measures = 0;
    const RBTextArea::LineMeasure stuck = [&measures](const AttributedString&) {
        ++measures;
        return 50.0;
    };
    // A measure that never changes ends the loop after its first step.
    RBTextArea::growLineToFill(&line, 300, false, stuck);
    // The first measurement is the starting width and the second follows the first step. Both say
    // 50, so no further step is tried although 300 is far from filled.
    EXPECT_EQ(measures, 2);
}

TEST(RBTextAreaFittingTest, GrowingFillsAllButFifteenPoints)
{
    AttributedString line(QStringLiteral("Short"), fontAttributes(10));
    const double before = RBTextArea::lineWidth(line);
    const double factor = RBTextArea::growLineToFill(&line, before * 3, true);
    EXPECT_GT(factor, 1);
    const double after = RBTextArea::lineWidth(line);
    // Growing stops below the target less 15 points. The lower limit of twice the starting width
    // makes sure that it does not give up early: a line of 24 points may grow to just under 57 and
    // has to pass 48.
    EXPECT_LT(after + 15, before * 3);
    EXPECT_GT(after, before * 2);
}

}  // namespace

namespace {

// A text area that shows its text along an oval, as shapes with text do.
class OvalWithText : public RBTextArea {
public:
    bool isShapeWithText() const override { return true; }
    // Built from the bounds at the time of the call, so the oval follows any change the base class
    // makes to them while it lays the text out.
    std::optional<platform::BezierPath> shapeBezierPath() const override
    {
        return platform::BezierPath::bezierPathWithOvalInRect(bounds());
    }
};

// First checks the outline path of the placed glyphs, then the drawn pixels. Both may pass the
// 160-point box by 2 points on each side.
TEST(RBTextAreaDrawingTest, ShapeTextRunsAlongTheOutlineInsideTheBounds)
{
    OvalWithText shape;
    shape.setBounds(QRectF(20, 20, 160, 160));
    shape.setContents(AttributedString(QStringLiteral("Text around an oval outline"), fontAttributes(14)));
    const std::optional<platform::BezierPath> path = shape.bezierPath();
    ASSERT_TRUE(path);
    ASSERT_GT(path->elementCount(), 0);
    EXPECT_TRUE(QRectF(18, 18, 164, 164).contains(path->bounds())) << path->bounds().x() << " " << path->bounds().y() << " " << path->bounds().width() << " " << path->bounds().height();
    // The bounds are back as they were.
    EXPECT_EQ(shape.bounds(), QRectF(20, 20, 160, 160));
    const QImage image = render(QSize(200, 200), [&] { shape.drawInView(nullptr, false); });
    const InkCount n = countInk(image, QRectF(18, 18, 164, 164), isDark);
    EXPECT_GT(n.inside, 30);
    EXPECT_EQ(n.outside, 0);
    // Nothing is drawn in the middle of the oval.
    EXPECT_EQ(countInk(image, QRectF(70, 70, 60, 60), isDark).inside, 0);
}

}  // namespace

namespace {

TEST(RBTextAreaDrawingTest, SelectedAddressBoxShowsItsTabOnScreenOnly)
{
    RBTextArea area;
    area.setBounds(QRectF(10, 40, 150, 50));
    area.setTextBoxType(RBTextArea::DeliveryAddressBox);
    area.forceDrawTextOutline(true);
    const QRectF tab = area.textTabBounds();
    // A tab with no height would make the zero count in print meaningless, so the test stops here
    // in that case.
    ASSERT_GT(tab.height(), 4);
    // The tab stands on the upper edge of the box, whose top is at 40, which is why the box is
    // placed with free space above it.
    EXPECT_EQ(tab.bottom(), 40);
    // Pale green: the limit of 235 on red separates it from white, where green is above 240 as
    // well.
    const auto tabGreen = [](QColor c) { return c.green() > 240 && c.red() < 235 && c.red() > 200; };
    const QImage screen = render(QSize(200, 100), [&] { area.drawInView(nullptr, true); }, Qt::white, 1.0,
                                 platform::GraphicsContext::Destination::Screen);
    EXPECT_GT(countInk(screen, tab, tabGreen).inside, 20);
    // Still drawn with true as the second argument, so it is the destination alone that removes
    // the tab.
    const QImage print = render(QSize(200, 100), [&] { area.drawInView(nullptr, true); });
    EXPECT_EQ(countInk(print, tab, tabGreen).inside, 0);
}

}  // namespace

namespace {

// Fonts of fractional sizes measure as their sizes ask, so a shrunk line ends
// close to its box instead of a whole point size short of it.
TEST(RBTextAreaFittingTest, ShrinkingEndsJustInsideTheBoxLessItsInset)
{
    // A line 10 points wider than its box ends between the box width less the
    // 10-point inset and a few percent below it, not a whole font step smaller.
    for (const double natural : { 160.45, 95.3, 310.8 }) {
        AttributedString line(QStringLiteral("Städtische Bibliothek Zürich"), fontAttributes(12));
        // Scales the fonts so that the line comes out near the wanted width, which leads to
        // fractional point sizes. The width is then measured again, as the result need not match
        // exactly.
        RBTextArea::adjustFontSizeInString(&line, natural / RBTextArea::lineWidth(line));
        const double start = RBTextArea::lineWidth(line);
        const double box = start - 10;
        RBTextArea::shrinkLineToFit(&line, box);
        const double fitted = RBTextArea::lineWidth(line);
        // For a start of 160.45 the box is 150.45 and the line may take 140.45. The next check
        // asks for at least 0.968 of that, about 135.96, so the result may fall short by little
        // more than 4 points.
        EXPECT_LE(fitted, box - 10 + 0.05) << start;
        EXPECT_GE(fitted, (box - 10) * 0.968) << start;
    }
}

} // namespace
