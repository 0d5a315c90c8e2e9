// Cells, edges, screens and generators against their definitions.
#include "ImagingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace platform;
using namespace platform::test;

namespace {

// Black on the left half, white on the right.
QImage stepImage()
{
    // The edge lies at x = 20, between pixels 19 and 20. All rows are alike, so the direction of y
    // plays no part.
    QImage image = solidImage(40, 40, Qt::black);
    for (int row = 0; row < 40; ++row)
        for (int x = 20; x < 40; ++x)
            image.setPixelColor(x, row, Qt::white);
    return image;
}

TEST(Pixellate, GivesEverySquareTheColourAtItsMiddle)
{
    // With the centre at the origin the squares start at multiples of 10. The three probes are two
    // opposite corners and the middle of one square, so all must agree.
    const FilterImage out = apply("CIPixellate", FilterImage::imageWithImage(coordinateImage()),
        { { "inputScale", 10 }, { "inputCenter", QPointF(0, 0) } });
    // The square from 20 to 30 reads its middle, 25: the value 24.5.
    for (const auto& [x, y] : { std::pair { 20, 40 }, { 29, 49 }, { 24, 45 } }) {
        const Rgba got = probe(out, x, y);
        // Position 25 is the border between pixels 24 and 25, whose reds are 24 and 25, hence
        // 24.5. The tolerance of 0.6 accepts either neighbour after rounding to 8 bits.
        EXPECT_NEAR(got[0], 24.5, 0.6);
        EXPECT_NEAR(got[1], 44.5, 0.6);
    }
}

TEST(Crystallize, FillsCellsWithTheColourOfANearbySeed)
{
    const FilterImage out = apply("CICrystallize", FilterImage::imageWithImage(coordinateImage()),
        { { "inputRadius", 16 }, { "inputCenter", QPointF(0, 0) } });
    // Row 0 is the top of the rectangle, y = 127, so row r shows y = 127 - r. As the source's
    // colour is its position, each pixel tells where its cell's seed lies.
    const QImage pixels = out.render(QRect(64, 64, 64, 64));
    std::set<QRgb> colours;
    for (int row = 0; row < 64; ++row) {
        for (int x = 0; x < 64; ++x) {
            const QColor c = pixels.pixelColor(x, row);
            colours.insert(c.rgba());
            // The seed lies within two cells of the pixel.
            EXPECT_LE(std::abs(c.red() - (64 + x)), 34);
            EXPECT_LE(std::abs(c.green() - (127 - row)), 34);
        }
    }
    // About one colour a cell: 16 cells, not 4096 pixels.
    EXPECT_LT(colours.size(), 40u);
}

TEST(Pointillize, PutsDotsOnWhite)
{
    const FilterImage out = apply("CIPointillize", FilterImage::imageWithImage(solidImage(100, 100, Qt::red)),
        { { "inputRadius", 6 } });
    const QImage pixels = out.render(QRect(0, 0, 100, 100));
    int red = 0, white = 0;
    for (int row = 0; row < 100; ++row)
        for (int x = 10; x < 90; ++x) {
            // Only pure red and pure white are counted; blended pixels on a dot's rim fall in
            // neither group. The limits are therefore loose against the 8000 pixels looked at.
            const QColor c = pixels.pixelColor(x, row);
            red += c == QColor(Qt::red);
            white += c == QColor(Qt::white);
        }
    EXPECT_GT(red, 1000);
    EXPECT_GT(white, 500);
}

TEST(Edges, AreTheGradientLengthTimesTheIntensity)
{
    const FilterImage out
        = apply("CIEdges", FilterImage::imageWithImage(stepImage()), { { "inputIntensity", 0.25 } });
    // In a flat area the gradient is zero, yet the result is opaque black, not transparent: the
    // edge filter keeps the picture's alpha.
    EXPECT_EQ(probe(out, 10, 20), (Rgba { 0, 0, 0, 255 }));
    // Across the step the Sobel x gradient is 4 (1 + 2 + 1): 4 x 0.25 = 1.
    EXPECT_EQ(probe(out, 20, 20), (Rgba { 255, 255, 255, 255 }));
}

TEST(EdgeWork, DrawsWhiteLinesOnTransparency)
{
    const FilterImage out
        = apply("CIEdgeWork", FilterImage::imageWithImage(stepImage()), { { "inputRadius", 2 } });
    // Both probes are 13 or more pixels from the step, one on the black side and one on the white,
    // so neither flat colour may leave a trace; only the pixel beside the step is drawn.
    EXPECT_EQ(probe(out, 5, 20)[3], 0);
    EXPECT_EQ(probe(out, 33, 20)[3], 0);
    EXPECT_EQ(probe(out, 21, 20), (Rgba { 255, 255, 255, 255 }));
}

TEST(Screens, TurnBlackAndWhiteIntoThemselvesAndGreyIntoAPattern)
{
    for (const char* filter : { "CIDotScreen", "CICircularScreen" }) {
        const QVariantMap inputs { { "inputWidth", 8 }, { "inputSharpness", 1 } };
        // Black and white are the ends of the range, so no pattern value may turn them, wherever
        // the probe falls on the screen.
        EXPECT_EQ(probe(apply(filter, FilterImage::imageWithImage(solidImage(64, 64, Qt::black)), inputs), 30,
                      30)[0],
            0)
            << filter;
        EXPECT_EQ(probe(apply(filter, FilterImage::imageWithImage(solidImage(64, 64, Qt::white)), inputs), 30,
                      30)[0],
            255)
            << filter;
        const QImage grey
            = apply(filter, FilterImage::imageWithImage(solidImage(64, 64, QColor(128, 128, 128))), inputs)
                  .render(QRect(0, 0, 64, 64));
        // Counting near-black and near-white pixels avoids fixing where the dots or rings lie.
        // Each must take roughly a quarter of the 4096 pixels, and the in-between ones are
        // ignored.
        int dark = 0, light = 0;
        for (int row = 0; row < 64; ++row)
            for (int x = 0; x < 64; ++x) {
                const int v = grey.pixelColor(x, row).red();
                dark += v < 10;
                light += v > 245;
            }
        EXPECT_GT(dark, 1000) << filter;
        EXPECT_GT(light, 1000) << filter;
    }
}

TEST(DotScreen, PatternIsTheCosineGrid)
{
    // At the centre the pattern is 1, so only white stays white; half a width away it is 0.
    const FilterImage grey = FilterImage::imageWithImage(solidImage(64, 64, QColor(230, 230, 230)));
    const FilterImage out = apply("CIDotScreen", grey,
        { { "inputCenter", QPointF(20.5, 20.5) }, { "inputWidth", 10 }, { "inputSharpness", 1 } });
    // Pixel 20 has its middle at 20.5, exactly on the centre. There 230 / 255 = 0.9 is below the
    // pattern's 1 and turns black; five pixels on in x and y it is above 0 and turns white.
    EXPECT_EQ(probe(out, 20, 20)[0], 0);
    EXPECT_EQ(probe(out, 25, 25)[0], 255);
}

TEST(Generators, AreInfiniteLight)
{
    Filter constant("CIConstantColorGenerator");
    constant.setValue("inputColor", QVariant::fromValue(FilterColor { 0, 1, 0, 1 }));
    EXPECT_TRUE(constant.outputImage().isInfinite());
    // A point far from the origin shows that the colour really has no bounds.
    EXPECT_EQ(probe(constant.outputImage(), -50000, 70000), (Rgba { 0, 255, 0, 255 }));

    Filter star("CIStarShineGenerator");
    star.setValue("inputCenter", QPointF(0.5, 0.5));
    EXPECT_TRUE(star.outputImage().isInfinite());
    const Rgba core = probe(star.outputImage(), 0, 0);
    EXPECT_EQ(core[3], 255);
    // The default colour (1, 0.8, 0.6) is stronger in red than in blue, and the core must keep
    // that tint.
    EXPECT_GT(core[0], core[2]);
    EXPECT_EQ(probe(star.outputImage(), 5000, 3000)[3], 0);
    // Along a ray of the cross the light reaches farther than beside it.
    star.setValue("inputCrossAngle", 0);
    // Both points are about 150 from the centre, since 106 x sqrt(2) = 149.9, so only the ray
    // along x can make the difference. outputImage is called again because the angle was set after
    // the earlier images were made.
    EXPECT_GT(probe(star.outputImage(), 150, 0)[3], probe(star.outputImage(), 106, 106)[3]);

    Filter halo("CILenticularHaloGenerator");
    halo.setValue("inputCenter", QPointF(0.5, 0.5));
    // Without striations the ring has an even strength, so one probe can be held to an exact
    // value.
    halo.setValue("inputStriationStrength", 0);
    EXPECT_EQ(probe(halo.outputImage(), 0, 0)[3], 0);
    // On the ring, green (the middle ring) has the colour's 0.9.
    EXPECT_NEAR(probe(halo.outputImage(), 70, 0)[1], 0.9 * 255, 1);
    EXPECT_EQ(probe(halo.outputImage(), 500, 0)[3], 0);
}

} // namespace
