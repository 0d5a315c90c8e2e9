// Distortions, tilings and geometry, by where probe pixels read the input:
// the coordinate picture's red is x and green is y, so a probe tells its source.
#include "ImagingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform;
using namespace platform::test;

namespace {

constexpr double pi = std::numbers::pi;
// On a pixel centre, so that probes at whole distances along the axes are exact.
const QPointF centre(128.5, 128.5);

struct WarpCase {
    const char* name;
    const char* filter;
    QVariantMap inputs;
    QPointF probe; // a point of the output (the pixel whose centre is nearest)
    QPointF source; // where the definition says it reads; NaN for transparency
};

// The pixel whose centre is the point, as the probe reads it.
Rgba probeAt(const FilterImage& image, QPointF p)
{
    return probe(image, static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

class WarpTest : public ::testing::TestWithParam<WarpCase> { };

TEST_P(WarpTest, ReadsWhereTheDefinitionSays)
{
    const WarpCase& c = GetParam();
    QVariantMap inputs = c.inputs;
    if (!inputs.contains("inputCenter") && Filter(c.filter).inputKeys().contains("inputCenter"))
        inputs.insert("inputCenter", centre);
    const FilterImage out = apply(c.filter, FilterImage::imageWithImage(coordinateImage()), inputs);
    const Rgba got = probeAt(out, c.probe);
    if (std::isnan(c.source.x())) {
        EXPECT_EQ(got[3], 0) << c.name;
        return;
    }
    EXPECT_EQ(got[3], 255) << c.name;
    // A pixel centre (x + 0.5) holds the value x.
    EXPECT_NEAR(got[0], c.source.x() - 0.5, 1.01) << c.name << " x";
    EXPECT_NEAR(got[1], c.source.y() - 0.5, 1.01) << c.name << " y";
}

QPointF at(double distance, double degrees)
{
    return centre + QPointF(std::cos(degrees * pi / 180), std::sin(degrees * pi / 180)) * distance;
}

const QPointF none(NAN, NAN);

INSTANTIATE_TEST_SUITE_P(Definitions, WarpTest,
    ::testing::Values(
        // Twirl: a turn of angle (1 - d/r)^2; at d = r/2 a quarter of the angle.
        WarpCase { "twirl inside", "CITwirlDistortion", { { "inputRadius", 100 }, { "inputAngle", pi } },
            at(50, 0), at(50, 45) },
        WarpCase { "twirl beyond", "CITwirlDistortion", { { "inputRadius", 100 }, { "inputAngle", pi } },
            QPointF(240.5, 128.5), QPointF(240.5, 128.5) },
        // Vortex: a turn of angle (1 - d/r)^3.
        WarpCase { "vortex inside", "CIVortexDistortion",
            { { "inputRadius", 100 }, { "inputAngle", 8 * pi } }, at(50, 0), at(50, 180) },
        WarpCase { "vortex beyond", "CIVortexDistortion",
            { { "inputRadius", 100 }, { "inputAngle", 8 * pi } }, QPointF(10.5, 240.5),
            QPointF(10.5, 240.5) },
        // Bump, scale 1: read at 1 / (1 + (1 - (d/r)^2)^2) of the distance: 50 -> 32.
        WarpCase { "bump inside", "CIBumpDistortion", { { "inputRadius", 100 }, { "inputScale", 1 } },
            at(50, 0), at(32, 0) },
        WarpCase { "bump beyond", "CIBumpDistortion", { { "inputRadius", 100 }, { "inputScale", 1 } },
            at(110, 90), at(110, 90) },
        // Pinch, scale 1: read at r (d/r)^(1/2): 25 -> 50.
        WarpCase { "pinch inside", "CIPinchDistortion", { { "inputRadius", 100 }, { "inputScale", 1 } },
            at(25, 90), at(50, 90) },
        WarpCase { "pinch beyond", "CIPinchDistortion", { { "inputRadius", 100 }, { "inputScale", 1 } },
            at(110, 0), at(110, 0) },
        // Hole of radius 30: transparent inside, read at sqrt(d^2 - r^2) outside: 50 -> 40.
        WarpCase { "hole inside", "CIHoleDistortion", { { "inputRadius", 30 } }, at(10, 0), none },
        WarpCase { "hole outside", "CIHoleDistortion", { { "inputRadius", 30 } }, at(50, 180), at(40, 180) },
        // Circle splash of radius 40: the circle's edge beyond it.
        WarpCase {
            "splash inside", "CICircleSplashDistortion", { { "inputRadius", 40 } }, at(20, 0), at(20, 0) },
        WarpCase { "splash beyond", "CICircleSplashDistortion", { { "inputRadius", 40 } }, at(80, 270),
            at(40, 270) },
        // Circular wrap, radius 50: inside transparent; the bottom row on the circle, arc
        // length as x from the middle column.
        WarpCase { "wrap inside", "CICircularWrap", { { "inputRadius", 50 } }, at(40, 0), none },
        WarpCase {
            "wrap at the angle", "CICircularWrap", { { "inputRadius", 50 } }, at(60, 0), QPointF(128, 10.5) },
        WarpCase { "wrap a quarter on", "CICircularWrap", { { "inputRadius", 50 } }, at(60, 90),
            QPointF(128 + pi / 2 * 50, 10.5) },
        // Kaleidoscope of 6: 50 degrees folds to 10.
        WarpCase { "kaleidoscope", "CIKaleidoscope", { { "inputCount", 6 } }, at(60, 50), at(60, 10) },
        WarpCase { "kaleidoscope wedge", "CIKaleidoscope", { { "inputCount", 6 } }, at(60, 20), at(60, 20) },
        // Op tile, width 20, scale 1: 25 to the right is 5 into its tile.
        WarpCase { "op tile", "CIOpTile", { { "inputWidth", 20 }, { "inputScale", 1 } },
            centre + QPointF(25, 0.5), centre + QPointF(5, 0.5) },
        // Triangle tile, width 40: (50, 30) is (10, 30) in its square, folded to (30, 10).
        WarpCase { "triangle tile", "CITriangleTile", { { "inputWidth", 40 } }, centre + QPointF(50, 30),
            centre + QPointF(30, 10) },
        WarpCase { "affine", "CIAffineTransform",
            { { "inputTransform", QVariant::fromValue(AffineTransform({ 1, 0, 0, 1, 10, -5 })) } },
            QPointF(60.5, 60.5), QPointF(50.5, 65.5) },
        // The whole picture onto the rectangle (0, 0)-(128, 64): halves both ways.
        WarpCase { "perspective as a scale", "CIPerspectiveTransform",
            { { "inputTopLeft", QPointF(0, 64) }, { "inputTopRight", QPointF(128, 64) },
                { "inputBottomLeft", QPointF(0, 0) }, { "inputBottomRight", QPointF(128, 0) } },
            QPointF(32.5, 16.5), QPointF(65, 66) },
        WarpCase { "perspective outside", "CIPerspectiveTransform",
            { { "inputTopLeft", QPointF(0, 64) }, { "inputTopRight", QPointF(128, 64) },
                { "inputBottomLeft", QPointF(0, 0) }, { "inputBottomRight", QPointF(128, 0) } },
            QPointF(130, 10), none }));

TEST(PerspectiveTransform, PutsTheCornersOnTheGivenPoints)
{
    const FilterImage out = apply("CIPerspectiveTransform", FilterImage::imageWithImage(coordinateImage()),
        { { "inputTopLeft", QPointF(20, 180) }, { "inputTopRight", QPointF(200, 220) },
            { "inputBottomLeft", QPointF(0, 0) }, { "inputBottomRight", QPointF(150, 40) } });
    EXPECT_EQ(out.extent(), QRectF(0, 0, 200, 220));
    const Rgba topLeft = probe(out, 21, 178), bottomRight = probe(out, 148, 41);
    EXPECT_LT(topLeft[0], 12);
    EXPECT_GT(topLeft[1], 240);
    EXPECT_GT(bottomRight[0], 240);
    EXPECT_LT(bottomRight[1], 12);
}

TEST(LanczosScale, ScalesTheExtentAndKeepsFlatColour)
{
    Filter scale("CILanczosScaleTransform");
    scale.setValue(
        "inputImage", QVariant::fromValue(FilterImage::imageWithImage(solidImage(300, 200, Qt::red))));
    scale.setValue("inputScale", 0.5);
    scale.setValue("inputAspectRatio", 2);
    const FilterImage out = scale.outputImage();
    EXPECT_EQ(out.extent(), QRectF(0, 0, 300, 100));
    EXPECT_EQ(probe(out, 150, 50), (Rgba { 255, 0, 0, 255 }));
    // A ramp halved keeps its slope in the source's units.
    scale.setValue("inputImage", QVariant::fromValue(FilterImage::imageWithImage(coordinateImage())));
    scale.setValue("inputAspectRatio", 1);
    EXPECT_NEAR(probe(scale.outputImage(), 32, 40)[0], 64.5, 1);
    EXPECT_NEAR(probe(scale.outputImage(), 32, 40)[1], 80.5, 1);
}

TEST(CropAndClamp, LimitAndExtendTheExtent)
{
    const FilterImage source = FilterImage::imageWithImage(coordinateImage());
    const FilterImage cropped = apply("CICrop", source, { { "inputRectangle", QRectF(10, 20, 30, 40) } });
    EXPECT_EQ(cropped.extent(), QRectF(10, 20, 30, 40));
    EXPECT_EQ(probe(cropped, 9, 30)[3], 0);
    EXPECT_EQ(probe(cropped, 10, 30)[0], 10);
    const FilterImage clamped = apply("CIAffineClamp", source);
    EXPECT_TRUE(clamped.isInfinite());
    EXPECT_EQ(probe(clamped, -1000, 50), probe(source, 0, 50));
    EXPECT_EQ(probe(clamped, 5000, 9000), probe(source, 255, 255));
}

TEST(Compositing, FollowsThePorterDuffFormulas)
{
    // Image (1, 0, 0) at half opacity over or atop (0, 0, 1) at half opacity.
    Filter over("CISourceOverCompositing"), atop("CISourceAtopCompositing");
    const auto red = QVariant::fromValue(FilterImage::imageWithColor({ 1, 0, 0, 0.5 }));
    const auto blue
        = QVariant::fromValue(FilterImage::imageWithImage(solidImage(10, 10, QColor(0, 0, 255, 128))));
    for (Filter* filter : { &over, &atop }) {
        filter->setValue("inputImage", red);
        filter->setValue("inputBackgroundImage", blue);
    }
    const auto near = [](Rgba got, Rgba expected) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got[c], expected[c], 1) << c;
    };
    near(probe(over.outputImage(), 5, 5), { 128, 0, 64, 192 });
    near(probe(atop.outputImage(), 5, 5), { 64, 0, 64, 128 });
    EXPECT_EQ(atop.outputImage().extent(), QRectF(0, 0, 10, 10));
    near(probe(over.outputImage(), 50, 50), { 128, 0, 0, 128 });
}

TEST(BlendWithMask, TakesTheImageWhereTheMaskIsWhite)
{
    QImage mask = solidImage(20, 10, Qt::black);
    for (int row = 0; row < 10; ++row)
        for (int x = 0; x < 10; ++x)
            mask.setPixelColor(x, row, Qt::white);
    mask.setPixelColor(15, 5, QColor(128, 128, 128));
    Filter blend("CIBlendWithMask");
    blend.setValue(
        "inputImage", QVariant::fromValue(FilterImage::imageWithImage(solidImage(20, 10, Qt::red))));
    blend.setValue("inputBackgroundImage",
        QVariant::fromValue(FilterImage::imageWithImage(solidImage(20, 10, Qt::blue))));
    blend.setValue("inputMaskImage", QVariant::fromValue(FilterImage::imageWithImage(mask)));
    EXPECT_EQ(probe(blend.outputImage(), 3, 3), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(probe(blend.outputImage(), 13, 3), (Rgba { 0, 0, 255, 255 }));
    const Rgba half = probe(blend.outputImage(), 15, 4);
    EXPECT_NEAR(half[0], 128, 1);
    EXPECT_NEAR(half[2], 127, 1);
}

} // namespace
