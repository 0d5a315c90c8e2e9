/*
 * Checks how a font is made from a requested name and size and which metrics it then reports. The
 * requested name is kept as given, while the family, traits and raw font come from what the name
 * resolves to, so an unknown name still yields a font that can draw. Sizes of zero or NaN fall
 * back to defaults. Metrics are measured from the baseline with y growing upwards.
 */
#include "platform/text/Font.h"
#include "platform/text/FontNameResolver.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

TEST(FontTest, NamesResolveToInstalledFamiliesWithTheirFace)
{
    // The flags are those expected of the resolved font, not merely of the words in the name.
    struct Case {
        const char* name;
        bool bold;
        bool italic;
    };
    // The names mix PostScript forms with a hyphen, family names followed by style words, and
    // names with an "MT" or "PSMT" ending.
    const Case cases[] = {
        { "Helvetica", false, false },
        { "Helvetica-Bold", true, false },
        { "Helvetica-BoldOblique", true, true },
        { "Times-Roman", false, false },
        { "Times-Italic", false, true },
        { "Courier New Bold", true, false },
        { "Arial-BoldMT", true, false },
        { "TimesNewRomanPSMT", false, false },
        { "DejaVu Sans Bold Oblique", true, true },
        { "LucidaGrande-Bold", true, false },
        { "No Such Font At All", false, false },
        { "", false, false },
    };
    for (const Case& c : cases) {
        const Font font = Font::fontWithName(QString::fromUtf8(c.name), 12);
        EXPECT_EQ(font.fontName(), QString::fromUtf8(c.name));
        EXPECT_FALSE(font.familyName().isEmpty()) << c.name;
        EXPECT_TRUE(font.rawFont().isValid()) << c.name;
        EXPECT_EQ(font.isBold(), c.bold) << c.name;
        EXPECT_EQ(font.isItalic(), c.italic) << c.name;
        EXPECT_GT(font.ascender(), 0) << c.name;
    }
    EXPECT_EQ(FontNameResolver::resolve(QStringLiteral("DejaVu Sans Bold Oblique")).family,
        QStringLiteral("DejaVu Sans"));
    // "Mono" is part of the family name here. Taking it for a style word would give "DejaVu Sans"
    // instead.
    EXPECT_EQ(FontNameResolver::resolve(QStringLiteral("DejaVu Sans Mono")).family,
        QStringLiteral("DejaVu Sans Mono"));
}

TEST(FontTest, StandardFontsAndSizesFallBackSensibly)
{
    EXPECT_EQ(Font().fontName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(Font().pointSize(), 12);
    EXPECT_EQ(Font::userFontOfSize(0).pointSize(), 12);
    EXPECT_EQ(Font::systemFontOfSize(0).pointSize(), Font::systemFontSize());
    EXPECT_TRUE(Font::boldSystemFontOfSize(9).isBold());
    EXPECT_EQ(Font::labelFontOfSize(0).pointSize(), Font::labelFontSize());
    EXPECT_TRUE(Font::userFixedPitchFontOfSize(10).isFixedPitch());
    EXPECT_EQ(Font::fontWithName(QStringLiteral("Helvetica"), std::nan("")).pointSize(), 12);
    // A value that does not hold a font gives the default font, not a failure.
    EXPECT_EQ(Font::fontFromAttributeValue(QStringLiteral("not a font")), Font());
    // Huge sizes are kept as asked though they draw at a bounded size.
    EXPECT_EQ(Font::fontWithName(QStringLiteral("Helvetica"), 1e9).pointSize(), 1e9);
}

TEST(FontTest, MetricsScaleWithTheSizeAndFollowThePlatformSigns)
{
    const Font small = Font::fontWithName(QStringLiteral("DejaVu Sans"), 10);
    const Font large = small.fontWithSize(20);
    EXPECT_NEAR(large.ascender(), 2 * small.ascender(), 0.01);
    // Distances below the baseline are negative, for the descender as for the underline.
    EXPECT_LT(small.descender(), 0);
    EXPECT_LT(small.underlinePosition(), 0);
    EXPECT_GT(small.xHeight(), 0);
    EXPECT_GT(small.capHeight(), small.xHeight());
    // The descender is subtracted because it is negative: an ascender of 9, a descender of -2 and
    // a leading of 1 make a line of 12.
    EXPECT_NEAR(small.defaultLineHeight(), small.ascender() - small.descender() + small.leading(), 1e-9);
    // The raw font draws a point as one unit.
    EXPECT_DOUBLE_EQ(large.rawFont().pixelSize(), 20);
}
