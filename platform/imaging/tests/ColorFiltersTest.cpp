// Colour filters against values worked out by hand from their definitions.
#include "ImagingTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::test;

namespace {

struct ColorCase {
    const char* filter;
    QVariantMap inputs;
    // Premultiplied like probe's result; with alpha 255 throughout, these are also the plain
    // colour values.
    Rgba expected;
};

class ColorFilterTest : public ::testing::TestWithParam<ColorCase> { };

// The source is uniform, so which pixel is probed does not matter for these filters. The tolerance
// of one level absorbs rounding: luma 0.461353 x 255 = 117.65 is expected as 118.
TEST_P(ColorFilterTest, GivesTheDefinedColour)
{
    // (200, 100, 50) = (0.784314, 0.392157, 0.196078).
    const FilterImage source = FilterImage::imageWithImage(solidImage(4, 4, QColor(200, 100, 50)));
    const Rgba got = probe(apply(GetParam().filter, source, GetParam().inputs), 1, 2);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(got[c], GetParam().expected[c], 1) << GetParam().filter << " component " << c;
}

// Unequal channels show that each is scaled by its own factor: (200, 100, 50) becomes (200, 50,
// 10).
const QVariant white = QVariant::fromValue(FilterColor { 1, 0.5, 0.2, 1 });

// Each case sets only the inputs it is about; the empty ones check that the defaults leave a
// colour alone or give the full effect. Brightness 0.2 adds 51 to each channel. One exposure step
// doubles, so red's 400 is cut to 255. Posterizing picks the nearest level: with four, 0.196 is
// closer to 1/3 than to 0 and gives 85; with two, 0.392 falls to 0.
INSTANTIATE_TEST_SUITE_P(Definitions, ColorFilterTest,
    ::testing::Values(
        // luma 0.2125 r + 0.7154 g + 0.0721 b = 0.461353.
        ColorCase { "CIColorControls", { { "inputSaturation", 0 } }, { 118, 118, 118, 255 } },
        ColorCase { "CIColorControls", { { "inputBrightness", 0.2 } }, { 251, 151, 101, 255 } },
        // (v - 0.5) x 1.5 + 0.5.
        ColorCase { "CIColorControls", { { "inputContrast", 1.5 } }, { 236, 86, 11, 255 } },
        ColorCase { "CIColorControls", {}, { 200, 100, 50, 255 } },
        // The hue matrix at pi: rows (-0.574, 1.43, 0.144), (0.426, 0.43, 0.144), (0.426, 1.43, -0.856).
        ColorCase { "CIHueAdjust", { { "inputAngle", 3.14159265358979 } }, { 35, 135, 185, 255 } },
        ColorCase { "CIExposureAdjust", { { "inputEV", 1 } }, { 255, 200, 100, 255 } },
        ColorCase { "CIExposureAdjust", { { "inputEV", -1 } }, { 100, 50, 25, 255 } },
        ColorCase { "CIColorInvert", {}, { 55, 155, 205, 255 } },
        ColorCase { "CISepiaTone", {}, { 165, 147, 114, 255 } },
        ColorCase { "CISepiaTone", { { "inputIntensity", 0 } }, { 200, 100, 50, 255 } },
        // Four levels: 0, 1/3, 2/3, 1.
        ColorCase { "CIColorPosterize", { { "inputLevels", 4 } }, { 170, 85, 85, 255 } },
        // Zero levels are raised to the minimum of two.
        ColorCase { "CIColorPosterize", { { "inputLevels", 0 } }, { 255, 0, 0, 255 } },
        ColorCase { "CIWhitePointAdjust", { { "inputColor", white } }, { 200, 50, 10, 255 } },
        ColorCase { "CIWhitePointAdjust", {}, { 200, 100, 50, 255 } }));

TEST(ColorFilters, WorkOnUnpremultipliedColourAndKeepAlpha)
{
    // Half-transparent (200, 100, 50): inverted (55, 155, 205) at alpha 128, premultiplied.
    const FilterImage source = FilterImage::imageWithImage(solidImage(2, 2, QColor(200, 100, 50, 128)));
    // The order matters: divide by alpha, invert, multiply again. Inverting the premultiplied red
    // directly would give 255 - 100 = 155, where about 28 is right.
    const Rgba got = probe(apply("CIColorInvert", source), 0, 0);
    EXPECT_NEAR(got[0], 55 * 128 / 255.0, 1);
    EXPECT_NEAR(got[1], 155 * 128 / 255.0, 1);
    EXPECT_NEAR(got[2], 205 * 128 / 255.0, 1);
    EXPECT_EQ(got[3], 128);
}

TEST(ColorFilters, LeaveTransparencyTransparent)
{
    const FilterImage source = FilterImage::imageWithImage(solidImage(2, 2, Qt::transparent));
    // Brightness 1 would turn any visible colour white. With alpha 0 there is no colour to recover
    // by division, and multiplying by alpha afterwards must bring the result back to zero.
    EXPECT_EQ(
        probe(apply("CIColorControls", source, { { "inputBrightness", 1 } }), 0, 0), (Rgba { 0, 0, 0, 0 }));
}

TEST(Filter, HasThePlatformsDefaults)
{
    // Nothing is set on these filters, so valueForKey reports the registered defaults. Changing
    // one alters every use that leaves the input out; the halo generator's test, for example,
    // counts on the green of 0.9.
    EXPECT_EQ(Filter("CICircularWrap").valueForKey("inputCenter").toPointF(), QPointF(150, 150));
    EXPECT_EQ(Filter("CIDotScreen").valueForKey("inputCenter").toPointF(), QPointF(150, 150));
    EXPECT_EQ(Filter("CIStarShineGenerator").valueForKey("inputColor").value<FilterColor>(),
        (FilterColor { 1, 0.8, 0.6, 1 }));
    EXPECT_EQ(Filter("CILenticularHaloGenerator").valueForKey("inputColor").value<FilterColor>(),
        (FilterColor { 1, 0.9, 0.8, 1 }));
    EXPECT_EQ(Filter("CIWhitePointAdjust").valueForKey("inputColor").value<FilterColor>(),
        (FilterColor { 1, 1, 1, 1 }));
    // Tests that want the full effect therefore have to set the intensity to 1 themselves.
    EXPECT_DOUBLE_EQ(Filter("CIUnsharpMask").valueForKey("inputIntensity").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(Filter("CIColorControls").valueForKey("inputContrast").toDouble(), 1);
}

TEST(Filter, RaisesNumbersToTheInputsMinimum)
{
    Filter posterize("CIColorPosterize");
    posterize.setValue("inputLevels", 0);
    // The levels are 0, 1 / (n - 1) and so on up to 1, so fewer than two would leave no valid
    // step. The caller sees the raised value, not the 0 that was set.
    EXPECT_DOUBLE_EQ(posterize.valueForKey("inputLevels").toDouble(), 2);
    Filter crystallize("CICrystallize");
    crystallize.setValue("inputRadius", -5);
    // A negative radius is raised to the minimum too, not turned into its absolute value of 5.
    EXPECT_DOUBLE_EQ(crystallize.valueForKey("inputRadius").toDouble(), 1);
}

TEST(Filter, KnowsEveryNameTheEffectsUse)
{
    // This list is kept by hand: a filter name that an effect starts to use has to be added here
    // to be covered.
    const QStringList names = { "CIColorControls", "CIHueAdjust", "CIUnsharpMask", "CIGaussianBlur",
        "CIExposureAdjust", "CIColorInvert", "CISepiaTone", "CIColorPosterize", "CICircleSplashDistortion",
        "CICrystallize", "CIEdgeWork", "CIBumpDistortion", "CIDotScreen", "CINoiseReduction", "CIMotionBlur",
        "CIZoomBlur", "CICircularWrap", "CIHoleDistortion", "CIPinchDistortion", "CITwirlDistortion",
        "CIVortexDistortion", "CIPointillize", "CIPixellate", "CIBloom", "CIGloom", "CIEdges", "CIOpTile",
        "CIKaleidoscope", "CITriangleTile", "CICircularScreen", "CIStarShineGenerator",
        "CILenticularHaloGenerator", "CIWhitePointAdjust", "CIPerspectiveTransform", "CIBlendWithMask",
        "CILanczosScaleTransform", "CIAffineTransform", "CIConstantColorGenerator", "CICrop",
        "CISourceOverCompositing", "CISourceAtopCompositing", "CIAffineClamp" };
    for (const QString& name : names)
        EXPECT_TRUE(Filter(name).isValid()) << name.toStdString();
    // An unknown name is no error at construction: the filter reports itself invalid and its
    // output is a null image.
    EXPECT_FALSE(Filter("CINoSuchFilter").isValid());
    EXPECT_TRUE(Filter("CINoSuchFilter").outputImage().isNull());
}

} // namespace
