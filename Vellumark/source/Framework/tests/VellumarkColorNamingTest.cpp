/*
 * Pins down how colours get their palette names and how far apart two colours count as being. The
 * first tests go from a colour to a name and back through the palette map; the later ones check
 * the L*a*b* conversion and the CIE94 and CIEDE2000 formulas against known figures. The tests
 * share no state.
 */
#include "Vellumark/source/Framework/VellumarkConstants.h"
#include "Vellumark/source/Framework/VellumarkImage.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::ColorRef;

namespace {

TEST(VellumarkColorNamingTest, PaletteColoursNameThemselves)
{
    const QMap<QString, ColorRef> map = VellumarkImage::colorMap();
    ASSERT_EQ(map.size(), 16);
    // A palette colour has distance 0 to itself, so it must win its own name; two entries with the
    // same colour would make one of them fail here.
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        EXPECT_EQ(VellumarkImage::colorNameForColor(entry.value()), entry.key()) << entry.key().toStdString();
        EXPECT_EQ(VellumarkImage::differenceBetweenColor(entry.value(), entry.value()), 0.0);
        EXPECT_EQ(entry.value()->alphaComponent(), entry.key() == VKClear ? 0.0 : 1.0);
    }
    // Built from numbers instead of taken from the map, so the name must follow from the
    // components and not from the object.
    EXPECT_EQ(VellumarkImage::colorNameForColor(
                  Color::colorWithCalibratedRed(205 / 255.0, 127 / 255.0, 50 / 255.0, 1)),
        VKBronze);
    EXPECT_EQ(VellumarkImage::colorNameForColor(Color::colorWithDeviceWhite(0, 1)), VKBlack);
}

TEST(VellumarkColorNamingTest, SampleColoursFallIntoTheirBins)
{
    struct Sample {
        double red, green, blue, alpha;
        QString name;
    };
    const Sample samples[] = {
        { 0.9, 0.1, 0.1, 1, VKRed },
        { 0.2, 0.2, 1.0, 1, VKBlue },
        { 0.95, 0.95, 0.2, 1, VKYellow },
        { 1.0, 0.55, 0.1, 1, VKOrange },
        { 0.55, 0.1, 0.55, 1, VKPurple },
        { 0.2, 0.8, 0.2, 1, VKGreen },
        { 0.05, 0.05, 0.05, 1, VKBlack },
        { 0.98, 0.98, 0.98, 1, VKWhite },
        { 0.5, 0.3, 0.15, 1, VKBrown },
        { 0.55, 0.55, 0.55, 1, VKGray },
        { 1.0, 0.75, 0.8, 1, VKPink },
        { 0.76, 0.76, 0.76, 1, VKSilver },
        { 0.85, 0.7, 0.2, 1, VKGold },
        { 0.8, 0.5, 0.2, 1, VKBronze },
        { 0.72, 0.45, 0.2, 1, VKCopper },
        { 0.0, 0.0, 0.0, 0.2, VKClear },
        { 1.0, 0.0, 0.0, 0.1, VKRed },
    };
    // The last two samples show that opacity weighs in without deciding alone: black at 0.2 is
    // named clear, but pure red at 0.1 is still red.
    for (const Sample& s : samples) {
        const ColorRef color = Color::colorWithCalibratedRed(s.red, s.green, s.blue, s.alpha);
        EXPECT_EQ(VellumarkImage::colorNameForColor(color), s.name) << color->description().toStdString();
    }
}

TEST(VellumarkColorNamingTest, DifferenceCountsOpacity)
{
    EXPECT_DOUBLE_EQ(VellumarkImage::differenceBetweenColor(Color::blackColor(), Color::clearColor()), 1.0);
    EXPECT_GT(VellumarkImage::differenceBetweenColor(Color::redColor(), Color::yellowColor()), 1.0);
}

TEST(VellumarkColorNamingTest, ColourForName)
{
    const ColorRef gold = VellumarkImage::colorForColorName(VKGold);
    ASSERT_TRUE(gold);
    EXPECT_DOUBLE_EQ(gold->redComponent() * 255, 212);
    EXPECT_DOUBLE_EQ(gold->greenComponent() * 255, 175);
    EXPECT_DOUBLE_EQ(gold->blueComponent() * 255, 55);
    EXPECT_EQ(VellumarkImage::colorForColorName(QStringLiteral("VKTeal")), nullptr);
    EXPECT_EQ(VellumarkImage::colorForColorName(QString()), nullptr);
}

TEST(VellumarkColorNamingTest, LabFormOfWhiteAndBlack)
{
    const VellumarkLabColor white = *VellumarkLabColor::fromColor(Color::whiteColor());
    // White has Y = 1, which gives L = 116 * 1 - 16 = 100; the tolerance takes up rounding in the
    // matrix.
    EXPECT_NEAR(white.L, 100, 1e-6);
    EXPECT_NEAR(white.a, 0, 1e-6);
    EXPECT_NEAR(white.b, 0, 1e-6);
    const VellumarkLabColor black = *VellumarkLabColor::fromColor(Color::blackColor());
    EXPECT_NEAR(black.L, 0, 1e-9);
    EXPECT_FALSE(VellumarkLabColor::fromColor(nullptr));
    EXPECT_TRUE(VellumarkImage::colorNameForColor(nullptr).isNull());
}

TEST(VellumarkColorNamingTest, CIE94)
{
    const VellumarkLabColor grey { 50, 0, 0, 1 };
    EXPECT_EQ(VellumarkImage::cieLAB94DifferenceBetweenColor(grey, grey), 0.0);
    // With zero chroma in the first colour the weights are 1, so plain distances remain: 10 in
    // lightness, then sqrt(9 + 16) = 5.
    EXPECT_DOUBLE_EQ(VellumarkImage::cieLAB94DifferenceBetweenColor(grey, { 60, 0, 0, 1 }), 10.0);
    EXPECT_DOUBLE_EQ(VellumarkImage::cieLAB94DifferenceBetweenColor(grey, { 50, 3, 4, 1 }), 5.0);
    // Chroma 50 to 60: the chroma difference is weighted by 1 + 0.045 * 50.
    EXPECT_NEAR(VellumarkImage::cieLAB94DifferenceBetweenColor({ 50, 30, 40, 1 }, { 50, 36, 48, 1 }),
        10 / 3.25, 1e-12);
}

TEST(VellumarkColorNamingTest, CIEDE2000MatchesPublishedPairs)
{
    struct Pair {
        VellumarkLabColor first, second;
        double expected;
    };
    // In the third pair the hues lie almost opposite each other, near 360 and 180 degrees, where
    // the choice of mean hue is most delicate.
    const Pair pairs[] = {
        { { 50, 2.6772, -79.7751, 1 }, { 50, 0, -82.7485, 1 }, 2.0425 },
        { { 50, 0, 0, 1 }, { 50, -1, 2, 1 }, 2.3669 },
        { { 50, 2.49, -0.001, 1 }, { 50, -2.49, 0.0009, 1 }, 7.1792 },
        { { 50, 2.5, 0, 1 }, { 73, 25, -18, 1 }, 27.1492 },
        { { 60.2574, -34.0099, 36.2677, 1 }, { 60.4626, -34.1751, 39.4387, 1 }, 1.2644 },
    };
    for (const Pair& p : pairs) {
        // Half a unit in the fourth decimal is the rounding of the expected figures; the swapped
        // call checks that the order of the colours does not matter.
        EXPECT_NEAR(VellumarkImage::cieLAB2000DifferenceBetweenColor(p.first, p.second), p.expected, 5e-5);
        EXPECT_NEAR(VellumarkImage::cieLAB2000DifferenceBetweenColor(p.second, p.first), p.expected, 5e-5);
    }
    const VellumarkLabColor teal { 60, -30, -10, 1 };
    EXPECT_EQ(VellumarkImage::cieLAB2000DifferenceBetweenColor(teal, teal), 0.0);
}

} // namespace
