/*
 * Measures and draws strings and compares the results with the metrics of a monospaced font, so
 * that expected widths can be counted in character advances. Placement is checked on the pixels of
 * an image, and shadowed text on a PDF page that is read back. For fractional sizes the expected
 * advances are scaled down from the font at a very large size.
 */
#include "LayoutTestSupport.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateGuard.h"
#include "platform/graphics/Shadow.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/StringDrawing.h"

#include <poppler/qt6/poppler-qt6.h>

#include "testing/PDFPages.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::testing;

TEST(StringDrawingTest, SizesAndBoundingRectsMeasureTheText)
{
    // The width is that of the longest line, four characters, and the height counts both lines.
    const QSizeF size = sizeWithAttributes(QStringLiteral("abcd\nef"), monospacedAttributes());
    EXPECT_NEAR(size.width(), 4 * characterAdvance(), 0.01);
    EXPECT_NEAR(size.height(), 2 * lineHeight(), 0.01);

    const AttributedString text(QStringLiteral("abcd abcd"), monospacedAttributes());
    // Five advances hold "abcd" and the space but not the second word, so the text wraps to two
    // lines. The height of 0 sets no limit.
    const QRectF wrapped
        = boundingRectWithSize(text, QSizeF(5 * characterAdvance(), 0), StringDrawingUsesLineFragmentOrigin);
    EXPECT_NEAR(wrapped.height(), 2 * lineHeight(), 0.01);
    // Without the line fragment origin the first line is measured from its baseline.
    const QRectF line = boundingRectWithSize(text, QSizeF(), 0);
    // y grows downwards and descender() is negative below the baseline: a line height of 12 with a
    // descender of -2 would put the top at -10.
    EXPECT_NEAR(line.top(), -lineHeight() - monospacedFont().descender(), 0.01);
    // Device metrics measure the ink, so an "x" reaches only from the baseline to the x-height and
    // not over the whole line.
    const QRectF ink = boundingRectWithSize(AttributedString(QStringLiteral("x"), monospacedAttributes()),
        QSizeF(), StringDrawingUsesDeviceMetrics);
    EXPECT_NEAR(ink.top(), -monospacedFont().xHeight(), 0.5);
    EXPECT_LT(ink.height(), lineHeight() / 2 + 1);
}

TEST(StringDrawingTest, DrawsAtTheTopLeftPoint)
{
    QImage image(100, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        drawStringAtPoint(QStringLiteral("MMMM"), monospacedAttributes(), QPointF(50, 20), painter);
    }
    // Both start at the far edges, so an image with nothing drawn on it fails the upper bounds
    // below.
    int left = 100;
    int top = 40;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    // The slack of two pixels across and four down allows for the blank space the font leaves
    // beside and above an M.
    EXPECT_GE(left, 50);
    EXPECT_LE(left, 52);
    EXPECT_GE(top, 20);
    EXPECT_LE(top, 24);
}

TEST(StringDrawingTest, AKernAddsItsPointsAfterEachCharacter)
{
    for (const double kern : { 2.0, -1.5 }) {
        AttributedString text(QStringLiteral("abcd"), monospacedAttributes());
        // The range covers "b" and "c", so the kern counts twice: 2.0 widens the text by 4 points
        // and -1.5 narrows it by 3.
        text.addAttribute(KernAttributeName, kern, { 1, 2 });
        EXPECT_NEAR(attributedStringSize(text).width(), 4 * characterAdvance() + 2 * kern, 1.0 / 32) << kern;
    }
}

TEST(StringDrawingTest, ShadowedTextPrintsAsTextOverItsShadow)
{
    const QByteArray pdf = testing_support::pdfPage(
        QSizeF(200, 60),
        [](QPainter& painter) {
            // Resolutions are given in pixels per point, hence the division by 72: the page is
            // made at 1200 dots per inch and the shadow at 300.
            GraphicsContext context(painter, GraphicsContext::Destination::Output, 1200.0 / 72);
            context.setOutputShadowResolution(300.0 / 72);
            // Declared before the shadow is set, so that the shadow lasts no longer than this
            // drawing.
            const GraphicsStateGuard guard;
            Shadow(QSizeF(3, -3), 2, Qt::black).set();
            drawStringAtPoint(QStringLiteral("Shadowed words"), monospacedAttributes(), QPointF(10, 10),
                *context.painter());
        },
        1200);
    // One picture: the shadow (with its transparency mask); the words are text.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 2);
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(document);
    // An empty rectangle asks Poppler for the text of the whole page; simplified() evens out the
    // white space it returns.
    EXPECT_EQ(document->page(0)->text(QRectF()).simplified(), QStringLiteral("Shadowed words"));
}

namespace {

// From the font at a large size, as a font's own advances are rounded to 1/64 point.
double monospacedAdvanceAtSize(double size)
{
    return monospacedAdvancePerPoint() * size;
}

// Where the text after a tab starts, with a tab stop at 50 points.
double tabbedTextStart(const QVariantMap& attributes, double advance)
{
    AttributedString tabbed(QStringLiteral("a\tb"), attributes);
    ParagraphStyle style;
    style.setTabStops({ TextTab { TextAlignment::Left, 50 } });
    tabbed.addAttribute(ParagraphStyleAttributeName, QVariant::fromValue(style), { 0, 3 });
    // The width ends with the "b", so taking one advance off leaves the place where "b" starts.
    // This holds while "a" ends before the tab stop.
    return attributedStringSize(tabbed).width() - advance;
}

} // namespace

// Qt would set these fonts at whole pixel sizes; the text measures as its sizes ask.
TEST(StringDrawingTest, FractionalFontSizesMeasureAsTheirSizes)
{
    // The place measured at 10 points is the reference for the other sizes, instead of the nominal
    // 50.
    const double tabStop = tabbedTextStart(monospacedAttributes(), monospacedAdvanceAtSize(10));
    // At 96.3 points a character is about 58 points wide and already passes the tab stop, so the
    // tab check below leaves that size out.
    for (const double size : { 10.0, 10.25, 10.5, 11.75, 4.4, 96.3 }) {
        const double advance = monospacedAdvanceAtSize(size);
        const Font font = Font::fontWithName(monospacedFont().fontName(), size);
        const QVariantMap attributes { { FontAttributeName, font.attributeValue() } };
        const QSizeF plain = sizeWithAttributes(QStringLiteral("abcd\nef"), attributes);
        EXPECT_NEAR(plain.width(), 4 * advance, 1.0 / 32) << size;
        EXPECT_NEAR(plain.height(), 2 * font.defaultLineHeight(), 0.05) << size;

        AttributedString kerned(QStringLiteral("abcd"), attributes);
        kerned.addAttribute(KernAttributeName, 1.5, { 1, 2 });
        // Two kerned characters at 1.5 points add 3. The tolerance is twice that of the plain
        // text.
        EXPECT_NEAR(attributedStringSize(kerned).width(), 4 * advance + 3, 1.0 / 16) << size;

        // Tab stops stand where they stand for any size.
        if (advance < tabStop)
            EXPECT_NEAR(tabbedTextStart(attributes, advance), tabStop, 1.0 / 32) << size;
    }
}
