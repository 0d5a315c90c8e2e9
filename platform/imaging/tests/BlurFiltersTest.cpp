// Blurs: the radius is the standard deviation, extents grow by the blur's
// reach, and a rectangle reads no more of the input than it needs.
#include "ImagingTestSupport.h"

#include "platform/imaging/Parallel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

using namespace platform;
using namespace platform::test;

namespace {

// A white dot at (cx, cy) in a transparent picture.
QImage dotImage(int size, int cx, int cy)
{
    QImage image = solidImage(size, size, Qt::transparent);
    // QImage rows run downwards while the filters' y runs up, so cy turns into row size - 1 - cy;
    // in a picture of 9, cy = 4 is row 4.
    image.setPixelColor(cx, size - 1 - cy, Qt::white);
    return image;
}

// A source that remembers every rectangle asked of it.
class RecordingNode : public FilterNode {
public:
    // Without a box the node is an ordinary picture bounded by its extent. The clamped tests pass
    // an infinite extent together with the box that holds the real pixels.
    RecordingNode(QRectF extent, std::optional<QRectF> box = std::nullopt)
        : _extent(extent)
        , _box(box)
    {
    }
    QRectF extent() const override { return _extent; }
    std::optional<QRectF> clampBox() const override { return _box; }
    // Fills the rectangle with one opaque grey, so whatever weights a filter uses, a correctly
    // normalised result inside the picture is again 0.5 with alpha 1.
    void render(PixelBuffer& out) const override
    {
        // Rendering can run on several threads and render() is const, hence the mutable mutex
        // around the shared list. Tests read the list without the lock, so they must do it after
        // renderPixels has returned.
        std::lock_guard lock(_mutex);
        asked.push_back(out.rect());
        for (int y = out.rect().y(); y < out.rect().y() + out.rect().height(); ++y)
            for (int x = out.rect().x(); x < out.rect().x() + out.rect().width(); ++x)
                out.at(x, y) = { 0.5f, 0.5f, 0.5f, 1 };
    }
    mutable std::vector<QRect> asked;

private:
    QRectF _extent;
    std::optional<QRectF> _box;
    mutable std::mutex _mutex;
};

// Treats the blurred dot as a distribution: its alphas must sum to the dot's own 1, and their
// spread along x must be the radius squared, 4 x 4 = 16. The reach of four deviations is 16
// pixels, so the blur covers 14 to 46 and nothing is cut off by the 61 pixels rendered.
TEST(GaussianBlur, RadiusIsTheStandardDeviation)
{
    const FilterImage blurred = apply(
        "CIGaussianBlur", FilterImage::imageWithImage(dotImage(61, 30, 30)), { { "inputRadius", 4 } });
    const PixelBuffer pixels = blurred.renderPixels(QRect(0, 0, 61, 61));
    double mass = 0, variance = 0;
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 61; ++x) {
            const double a = pixels.pixel(x, y).a;
            mass += a;
            variance += a * ((x - 30) * (x - 30));
        }
    EXPECT_NEAR(mass, 1, 1e-3);
    // Each tap integrates the Gaussian over its pixel, which adds 1/12 to the variance.
    EXPECT_NEAR(variance / mass, 16 + 1.0 / 12, 0.1);
    // Equal distances left and right, then along y and along x, must give equal alphas: the kernel
    // is symmetric and the same in both directions.
    EXPECT_FLOAT_EQ(pixels.pixel(27, 30).a, pixels.pixel(33, 30).a);
    EXPECT_FLOAT_EQ(pixels.pixel(30, 27).a, pixels.pixel(27, 30).a);
}

TEST(GaussianBlur, ExtentGrowsByFourDeviations)
{
    const FilterImage blurred = apply(
        "CIGaussianBlur", FilterImage::imageWithImage(solidImage(10, 10, Qt::red)), { { "inputRadius", 2 } });
    // Radius 2 reaches 8 pixels on each side: the origin moves to -8 and the size becomes 10 + 2 x
    // 8 = 26.
    EXPECT_EQ(blurred.extent(), QRectF(-8, -8, 26, 26));
}

TEST(GaussianBlur, HugeRadiusReadsOnlyTheInputsOwnPixels)
{
    // The test keeps its own shared pointer beside the FilterImage's, so that it can read the
    // recorded rectangles after rendering.
    const auto source = std::make_shared<RecordingNode>(QRectF(0, 0, 100, 100));
    const FilterImage blurred = apply("CIGaussianBlur", FilterImage(source), { { "inputRadius", 1e7 } });
    EXPECT_GT(blurred.extent().width(), 1e7);
    const PixelBuffer pixels = blurred.renderPixels(QRect(40, 40, 4, 4));
    // The blur's reach is cut down to the source's extent and fetched in a single request; a
    // second request for the same pixels would fail here.
    ASSERT_EQ(source->asked.size(), 1u);
    EXPECT_EQ(source->asked[0], QRect(0, 0, 100, 100));
    // The 10000 opaque pixels are spread over a Gaussian of deviation 1e7, which leaves about
    // 10000 / (2 pi x 1e14) = 1.6e-11: tiny, but it must not vanish to zero.
    EXPECT_GT(pixels.pixel(41, 41).a, 0);
    EXPECT_LT(pixels.pixel(41, 41).a, 1e-4);
}

struct HugeCase {
    const char* filter;
    QVariantMap inputs;
};

class HugeInputTest : public ::testing::TestWithParam<HugeCase> { };

// Whatever a radius, scale or amount says, a small rectangle reads no more than the input has.
TEST_P(HugeInputTest, ReadsOnlyTheInputsOwnPixels)
{
    const auto source = std::make_shared<RecordingNode>(QRectF(0, 0, 100, 100));
    const FilterImage out = apply(GetParam().filter, FilterImage(source), GetParam().inputs);
    out.renderPixels(QRect(0, 0, 4, 4));
    // The loop below would pass on an empty list, so the filter must first be shown to have read
    // its source at all.
    ASSERT_FALSE(source->asked.empty()) << GetParam().filter;
    for (const QRect& rect : source->asked)
        EXPECT_TRUE(QRect(0, 0, 100, 100).contains(rect)) << GetParam().filter;
}

// Inputs not named in a case keep the filter's defaults. The Lanczos case is huge by being small:
// at 1e-6 one output pixel spans a million input pixels. The twirl is centred in the 4 x 4
// rectangle that the test renders.
INSTANTIATE_TEST_SUITE_P(Filters, HugeInputTest,
    ::testing::Values(HugeCase { "CIUnsharpMask", { { "inputRadius", 1e6 } } },
        HugeCase { "CIBloom", { { "inputRadius", 1e6 } } },
        HugeCase { "CIGloom", { { "inputRadius", 1e6 } } },
        HugeCase { "CIMotionBlur", { { "inputRadius", 1e7 }, { "inputAngle", 0.3 } } },
        HugeCase { "CIZoomBlur", { { "inputAmount", 1e6 } } },
        HugeCase { "CIPixellate", { { "inputScale", 1e6 } } },
        HugeCase { "CICrystallize", { { "inputRadius", 1e6 } } },
        HugeCase { "CIPointillize", { { "inputRadius", 1e6 } } },
        HugeCase { "CIEdgeWork", { { "inputRadius", 1e6 } } },
        HugeCase { "CILanczosScaleTransform", { { "inputScale", 1e-6 } } },
        HugeCase { "CITwirlDistortion",
            { { "inputRadius", 1e7 }, { "inputAngle", 1e4 }, { "inputCenter", QPointF(2, 2) } } }));

TEST(GaussianBlur, OfAClampedPictureReadsOnlyTheBoxAndKeepsItsColour)
{
    // A clamped uniform picture is uniform everywhere, so its blur is too, at any radius.
    const auto source = std::make_shared<RecordingNode>(FilterImage::infiniteRect(), QRectF(0, 0, 10, 10));
    const FilterImage blurred = apply("CIGaussianBlur", FilterImage(source), { { "inputRadius", 1e6 } });
    // The rectangle lies far outside the box, where only the repeated edge pixels can supply
    // colour. If the surroundings counted as transparent, the 10 x 10 box would weigh next to
    // nothing at this radius and both values would drop to about zero.
    const PixelBuffer pixels = blurred.renderPixels(QRect(5000, -300, 3, 3));
    for (const QRect& rect : source->asked)
        EXPECT_TRUE(QRect(0, 0, 10, 10).contains(rect)) << rect.x() << "," << rect.y();
    EXPECT_NEAR(pixels.pixel(5001, -299).r, 0.5, 1e-4);
    EXPECT_NEAR(pixels.pixel(5001, -299).a, 1, 1e-4);
}

TEST(LanczosScale, AnyReductionOfAClampedPictureCostsBoundedTaps)
{
    // A clamped uniform picture stays uniform when shrunk by a million.
    const auto source = std::make_shared<RecordingNode>(FilterImage::infiniteRect(), QRectF(0, 0, 10, 10));
    const FilterImage out = apply("CILanczosScaleTransform", FilterImage(source),
        { { "inputScale", 1e-6 }, { "inputAspectRatio", 1 } });
    // At this scale output x = 1e6 stands for input x = 1e12, beyond the range of a 32-bit int, so
    // positions must be brought into the box before they become pixel indices.
    const PixelBuffer pixels = out.renderPixels(QRect(1000000, -1000000, 2, 2));
    EXPECT_NEAR(pixels.pixel(1000000, -1000000).r, 0.5, 1e-4);
    for (const QRect& rect : source->asked)
        EXPECT_TRUE(QRect(0, 0, 10, 10).contains(rect));
}

TEST(Rendering, SamePixelsOnAnyNumberOfThreads)
{
    const FilterImage image = FilterImage::imageWithImage(coordinateImage(128));
    // Builds the whole chain afresh for each thread count, so the second run cannot reuse anything
    // held by the first chain's nodes. The source differs from pixel to pixel, so a misplaced
    // strip would show.
    const auto render = [&](int threads) {
        setFilterThreadCount(threads);
        FilterImage chain = apply("CIGaussianBlur", image, { { "inputRadius", 3 } });
        chain = apply(
            "CITwirlDistortion", chain, { { "inputCenter", QPointF(64, 64) }, { "inputRadius", 50 } });
        chain = apply("CIBloom", chain, { { "inputRadius", 4 } });
        chain = apply("CILanczosScaleTransform", chain, { { "inputScale", 0.7 } });
        return chain.render(QRect(0, 0, 90, 90));
    };
    const QImage one = render(1), eight = render(8);
    // The thread count outlives this test; without this call later tests would run with the 8 set
    // by the last render.
    setFilterThreadCount(0);
    EXPECT_EQ(one, eight);
}

TEST(UnsharpMask, LeavesFlatAreasAndOvershootsEdges)
{
    QImage step = solidImage(40, 40, QColor(64, 64, 64));
    for (int row = 0; row < 40; ++row)
        for (int x = 20; x < 40; ++x)
            step.setPixelColor(x, row, QColor(192, 192, 192));
    const FilterImage sharpened = apply("CIUnsharpMask", FilterImage::imageWithImage(step),
        { { "inputRadius", 2 }, { "inputIntensity", 1 } });
    // Pixels 10 and 30 are at least 10 away from the step and from the borders, more than the
    // blur's reach of 8, so the blur equals the picture and there is no difference to add.
    EXPECT_NEAR(probe(sharpened, 10, 20)[0], 64, 1);
    EXPECT_NEAR(probe(sharpened, 30, 20)[0], 192, 1);
    // By the usual rule, v + intensity x (v - blurred), pixel 19 has a blur of about 64 + 0.4 x
    // 128 = 115 and falls to about 13. Pixel 20 mirrors this upwards, so both limits leave ample
    // room.
    EXPECT_LT(probe(sharpened, 19, 20)[0], 60);
    EXPECT_GT(probe(sharpened, 20, 20)[0], 196);
}

TEST(MotionBlur, SpreadsADotEvenlyAlongTheAngle)
{
    const FilterImage image = FilterImage::imageWithImage(dotImage(41, 20, 20));
    const PixelBuffer across
        = apply("CIMotionBlur", image, { { "inputRadius", 5 } }).renderPixels(QRect(0, 0, 41, 41));
    // Radius 5 covers the dot's pixel and five on either side, 15 to 25, which makes 11 equal
    // shares. Pixel 26 and the next row get nothing.
    EXPECT_NEAR(across.pixel(15, 20).a, 1 / 11.0, 1e-4);
    EXPECT_NEAR(across.pixel(25, 20).a, 1 / 11.0, 1e-4);
    EXPECT_NEAR(across.pixel(26, 20).a, 0, 1e-6);
    EXPECT_NEAR(across.pixel(20, 21).a, 0, 1e-6);
    const PixelBuffer down
        = apply("CIMotionBlur", image, { { "inputRadius", 5 }, { "inputAngle", M_PI / 2 } })
              .renderPixels(QRect(0, 0, 41, 41));
    // A quarter turn moves the same streak onto the y axis, so the pixel that was lit at (25, 20)
    // is now empty.
    EXPECT_NEAR(down.pixel(20, 25).a, 1 / 11.0, 1e-4);
    EXPECT_NEAR(down.pixel(25, 20).a, 0, 1e-6);
}

TEST(ZoomBlur, KeepsTheCentreAndStreaksTowardsIt)
{
    QImage image = solidImage(101, 101, Qt::black);
    image.setPixelColor(80, 100 - 50, Qt::white);
    const FilterImage zoomed = apply("CIZoomBlur", FilterImage::imageWithImage(image),
        { { "inputCenter", QPointF(50.5, 50.5) }, { "inputAmount", 50 } });
    // The centre is the middle of pixel 50, which the zoom leaves in place, so it reads only
    // itself.
    EXPECT_EQ(probe(zoomed, 50, 50), (Rgba { 0, 0, 0, 255 }));
    // The dot 30 pixels right of the centre streaks over the pixels up to 30 / (1 - 0.5) = 60 away.
    EXPECT_GT(probe(zoomed, 90, 50)[0], 0);
    // A pixel gathers from its own distance down to half of it: 40 to 20 at x = 90, which takes in
    // the dot at 30, but 20 to 10 at x = 70, which misses it.
    EXPECT_EQ(probe(zoomed, 70, 50)[0], 0);
}

TEST(BloomAndGloom, BlendAFlatColourWithItsBlur)
{
    // 0.5 screened with itself is 0.75; multiplied, 0.25.
    const FilterImage grey = FilterImage::imageWithImage(solidImage(60, 60, QColor(128, 128, 128)));
    const QVariantMap inputs { { "inputRadius", 3 }, { "inputIntensity", 1 } };
    // Pixel (30, 30) is 30 from the borders and the blur reaches 12, so the blurred value there is
    // the flat 128 / 255 = 0.502 itself.
    EXPECT_NEAR(probe(apply("CIBloom", grey, inputs), 30, 30)[0], 0.7510 * 255, 1);
    EXPECT_NEAR(probe(apply("CIGloom", grey, inputs), 30, 30)[0], 0.2520 * 255, 1);
}

TEST(NoiseReduction, AtFullLevelIsTheMeanOfTheNeighbours)
{
    const FilterImage image = FilterImage::imageWithImage(dotImage(9, 4, 4));
    const FilterImage smoothed
        = apply("CINoiseReduction", image, { { "inputNoiseLevel", 1 }, { "inputSharpness", 0 } });
    const PixelBuffer pixels = smoothed.renderPixels(QRect(0, 0, 9, 9));
    // The diagonal neighbour gets a full ninth, as the dot itself does, so the mean is over a 3 x
    // 3 square and not a cross; two pixels away the dot no longer counts.
    EXPECT_NEAR(pixels.pixel(3, 5).a, 1 / 9.0, 1e-5);
    EXPECT_NEAR(pixels.pixel(4, 4).a, 1 / 9.0, 1e-5);
    EXPECT_NEAR(pixels.pixel(2, 4).a, 0, 1e-6);
}

} // namespace
