/*
 * Checks the conversion of text into vector outlines, from a plain string, from an attributed
 * string and from a glyph of a laid-out text. Outlines are appended at the path's current point,
 * which serves as the start of the baseline, and expected positions are counted in advances of the
 * monospaced test font. Tolerances allow for curves and side bearings that do not end exactly on
 * the metrics.
 */
#include "LayoutTestSupport.h"

#include "platform/text/AttributedString.h"
#include "platform/text/GlyphOutlines.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::testing;

TEST(GlyphOutlinesTest, AStringsOutlinesStandOnTheBaselineFromTheCurrentPoint)
{
    const Font font = monospacedFont();
    BezierPath path;
    path.moveToPoint(QPointF(100, 50));
    appendBezierPathWithString(path, QStringLiteral("Hi"), font);
    ASSERT_GT(path.elementCount(), 4);
    const QRectF bounds = path.bounds();
    // Upright: the glyphs rise above the baseline y = 50 towards larger y.
    EXPECT_NEAR(bounds.bottom(), 50 + font.capHeight(), 0.6);
    EXPECT_GE(bounds.top(), 50 - 0.01);
    EXPECT_GE(bounds.left(), 100);
    EXPECT_LE(bounds.right(), 100 + 2 * characterAdvance() + 0.01);
    // The current point moves on by the two advances, so a further string would continue where
    // this one ended.
    EXPECT_NEAR(path.currentPoint().x(), 100 + 2 * characterAdvance(), 0.01);

    // Without a current point the text starts at the origin. Flipped letters extend towards
    // smaller y, so their top edge is at minus the cap height.
    BezierPath flipped;
    appendBezierPathWithString(flipped, QStringLiteral("Hi"), font, GlyphOrientation::Flipped);
    EXPECT_NEAR(flipped.bounds().top(), -font.capHeight(), 0.6);
    EXPECT_LE(flipped.bounds().bottom(), 0.01);
}

TEST(GlyphOutlinesTest, EachClusterHasItsOutlineAndPosition)
{
    const AttributedString text(QStringLiteral("ab e\u0301"), monospacedAttributes());
    const std::vector<GlyphOutline> outlines = glyphOutlinesForString(text);
    // Five characters make four clusters: the "e" at 3 and its combining accent at 4 share one
    // outline.
    ASSERT_EQ(outlines.size(), 4u);
    EXPECT_EQ(outlines[3].characters, makeRange(3, 2));
    EXPECT_NEAR(outlines[1].position.x(), characterAdvance(), 0.01);
    EXPECT_TRUE(outlines[2].path.isEmpty()); // the space
    for (int i : { 0, 1, 3 }) {
        EXPECT_FALSE(outlines[i].path.isEmpty()) << i;
        // Around its own origin: within one advance to the right of x = 0.
        EXPECT_GT(outlines[i].path.bounds().left(), -0.5) << i;
        EXPECT_LT(outlines[i].path.bounds().right(), characterAdvance() + 0.5) << i;
    }
}

TEST(GlyphOutlinesTest, AGlyphOfALaidOutTextIsPlacedAtTheCurrentPoint)
{
    TextSystem system(QStringLiteral("xyz"), { sizeFor(20, 2) });
    BezierPath path;
    path.moveToPoint(QPointF(10, 10));
    appendBezierPathWithGlyph(path, *system.manager, 1);
    ASSERT_FALSE(path.isEmpty());
    // "y" is the second glyph, yet it starts at x = 10: its place within the laid-out line is not
    // added.
    EXPECT_NEAR(path.bounds().left(), 10, 1.0);
    EXPECT_GT(path.bounds().bottom(), 10 + 3);
}

TEST(GlyphOutlinesTest, AFractionalFontSizeKeepsItsAdvances)
{
    const Font font = Font::fontWithName(monospacedFont().fontName(), 10.5);
    const QRawFont raw = font.rawFont();
    // Rounding the size to 11 would put the end of eight characters off by 8 * 0.5 = 4 times the
    // advance per point, far beyond the tolerance below.
    const double a = 10.5 * monospacedAdvancePerPoint();
    BezierPath path;
    appendBezierPathWithString(path, QStringLiteral("Hi there"), font);
    EXPECT_NEAR(path.currentPoint().x(), 8 * a, 1.0 / 32);
    const std::vector<GlyphOutline> outlines = glyphOutlinesForString(
        AttributedString(QStringLiteral("abc"), { { FontAttributeName, font.attributeValue() } }));
    ASSERT_EQ(outlines.size(), 3u);
    // The third character starts after two advances.
    EXPECT_NEAR(outlines[2].position.x(), 2 * a, 1.0 / 32);
    // The outlines are those of the font at its size.
    const QRectF glyph
        = raw.pathForGlyph(raw.glyphIndexesForString(QStringLiteral("a")).value(0)).boundingRect();
    EXPECT_NEAR(outlines[0].path.bounds().width(), glyph.width(), 0.05);
    EXPECT_NEAR(outlines[0].path.bounds().height(), glyph.height(), 0.05);
}
