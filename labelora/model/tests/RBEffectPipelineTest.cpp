// The effect pipeline: every adjustment and effect kind through the real
// filters, probed at pixels against values worked out from each definition.
#include "labelora/model/RBEffectKinds.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/FilterImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <new>

using platform::Color;

namespace {

// D and DL in a slot leave the choice to the effect kind, so a case that passes them also pins
// that kind's defaults. A tint added with nothing but defaults, for instance, is expected to mix
// in 30 percent red.
constexpr qint64 D = RBDefaultEffectModifier;
const QPointF DL(RBDefaultEffectLocationX, 0);
// As fractions this is 0.4, 0.298 and 0.2. The channels differ, so swapped channels show up, and
// doubling them stays below 1, so the exposure case is not clipped.
const QColor Base(102, 76, 51);

QImage flat(int w, int h, QColor c = Base)
{
    // ARGB32 holds colour not multiplied by alpha, so pixelColor gives back the exact values
    // filled in.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

// Red twice the x and green twice the y of the pixel, y up: a pixel tells where it was read.
QImage gradient(int w = 100, int h = 100)
{
    // Sides must stay at 128 or less: 2 * 127 = 254 still fits a channel, while 2 * 128 would make
    // the QColor invalid.
    QImage image(w, h, QImage::Format_ARGB32);
    // QImage counts rows from the top, so the row is turned round for green. With h = 100 the top
    // row gets 198 and the bottom row 0.
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, row, QColor(2 * x, 2 * (h - 1 - row), 128));
    }
    return image;
}

// Vertical stripes of black and white, four pixels each.
QImage stripes(int w, int h)
{
    // x / 4 numbers the stripes and the even ones are black: x = 3 is the last black pixel before
    // the first edge and x = 4 the first white one. The blur and focus tests probe by this count.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, row, (x / 4) % 2 ? Qt::white : Qt::black);
    }
    return image;
}

// The arrays are spread over the positional arguments of addEffect in order, m[0] to m[5] as
// modifiers and u[0] to u[3] as locations. A case that changes one modifier still has to spell out
// all six.
void add(RBGraphic& g, qint64 kind, std::array<qint64, 6> m = { D, D, D, D, D, D },
    const platform::ColorRef& color = nullptr, std::array<QPointF, 4> u = { DL, DL, DL, DL })
{
    g.addEffect(kind, m[0], m[1], m[2], m[3], m[4], m[5], u[0], u[1], u[2], u[3], color, false);
}

// The processed picture of an image graphic showing the picture at its own size.
QImage process(const QImage& picture, const std::function<void(RBGraphic&)>& setUp)
{
    RBImage g;
    g.setImage(picture, 0);
    // Bounds equal to the picture's size keep the working size at the picture's own pixels, so
    // radii worked out in the tests need no scaling.
    g.setBounds(QRectF(QPointF(), picture.size()));
    // The picture and the bounds are in place before setUp runs, so a case may also read the
    // graphic back inside its lambda, as the test of bounded values does.
    setUp(g);
    // This call builds the cache that the next line reads, so the two must stay in this order.
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_FALSE(g.transformedCImage(false).isNull());
    return g.cachedCIBitmap().convertToFormat(QImage::Format_ARGB32);
}

// The pixel at (x, y) with y up.
QColor at(const QImage& image, int x, int y)
{
    // y = 0 reads the last row of the image. Coordinates in the tests thus run the same way as the
    // effect locations, where y also points up.
    return image.pixelColor(x, image.height() - 1 - y);
}

// Clamping comes before rounding, so expected values may be written as the bare formula. Contrast
// 50 on blue gives (0.2 - 0.5) * 2.5 + 0.5 = -0.25, which is compared as 0.
int byte(double v)
{
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// One step of tolerance covers rounding in the filters. Alpha is not compared here; tests that
// depend on it check it themselves.
void expectColor(const QColor& c, double r, double g, double b, int tolerance = 1)
{
    EXPECT_NEAR(c.red(), byte(r), tolerance);
    EXPECT_NEAR(c.green(), byte(g), tolerance);
    EXPECT_NEAR(c.blue(), byte(b), tolerance);
}

// Where a gradient pixel was read from.
QPointF source(const QColor& c)
{
    // The inverse of gradient(). Because its colours rise linearly, a pixel interpolated between
    // neighbours still gives the position between them, to half a pixel. The result means nothing
    // for other pictures.
    return { c.red() / 2.0, c.green() / 2.0 };
}

// Expected positions are mostly measured from pixel centres, while source() gives pixel indices,
// which lie half a pixel lower. The tolerance takes up that half together with interpolation.
void expectReadFrom(const QImage& out, int x, int y, QPointF expected, double tolerance = 1.5)
{
    const QPointF s = source(at(out, x, y));
    EXPECT_NEAR(s.x(), expected.x(), tolerance) << x << "," << y;
    EXPECT_NEAR(s.y(), expected.y(), tolerance) << x << "," << y;
}

// Globals in one source file are initialized from top to bottom, so these must stay below Base and
// above Luma, which is computed from them.
const double R = Base.redF(), G = Base.greenF(), B = Base.blueF();

// Colour effects and adjustments on a flat picture: exact to one step.
struct ColorCase {
    // Becomes part of the test's name once other characters are turned into underscores, so two
    // cases must still differ after that.
    const char* name;
    std::function<void(RBGraphic&)> setUp;
    // Fractions of full intensity in the order red, green, blue. They may lie outside 0 to 1,
    // since expectColor clamps them.
    std::array<double, 3> expected;
};

class RBEffectColorTest : public testing::TestWithParam<ColorCase> { };

TEST_P(RBEffectColorTest, FlatPictureGetsTheDefinedColour)
{
    const ColorCase& c = GetParam();
    const QImage out = process(flat(20, 20), c.setUp);
    // Blurs spread past the picture's edges, so the size shows that the result was cut back.
    // ASSERT stops here, because the probe below assumes a 20 x 20 picture.
    ASSERT_EQ(out.size(), QSize(20, 20));
    expectColor(at(out, 10, 10), c.expected[0], c.expected[1], c.expected[2]);
}

// 24 levels have 23 steps between them, hence the 23. Blue 0.2 * 23 = 4.6 rounds to 5, and 5 / 23
// = 0.217 is byte 55 instead of the original 51.
double posterized(double v)
{
    return std::round(v * 23) / 23; // 30 - 30 x 20 / 100 = 24 levels
}

// The weights add up to 1, so a grey keeps its value when its saturation is removed. For Base the
// sum is about 0.313, byte 80 in all three channels.
const double Luma = 0.2125 * R + 0.7154 * G + 0.0721 * B;

std::array<double, 3> hueTurnedHalf()
{
    // At half a turn c is -1 and s is practically 0, so the red row becomes -0.574 R + 1.43 G +
    // 0.144 B, about 0.225 for Base. Each row's factors still add up to 1, which leaves greys
    // unturned.
    const double c = std::cos(std::numbers::pi), s = std::sin(std::numbers::pi);
    return {
        (0.213 + c * 0.787 - s * 0.213) * R + (0.715 - c * 0.715 - s * 0.715) * G
            + (0.072 - c * 0.072 + s * 0.928) * B,
        (0.213 - c * 0.213 + s * 0.143) * R + (0.715 + c * 0.285 + s * 0.140) * G
            + (0.072 - c * 0.072 - s * 0.283) * B,
        (0.213 - c * 0.213 - s * 0.787) * R + (0.715 - c * 0.715 + s * 0.715) * G
            + (0.072 + c * 0.928 + s * 0.072) * B,
    };
}

INSTANTIATE_TEST_SUITE_P(Kinds, RBEffectColorTest,
    testing::Values(
        ColorCase { "invert", [](RBGraphic& g) { add(g, rbeffects::Invert); }, { 1 - R, 1 - G, 1 - B } },
        ColorCase { "sepia",
            [](RBGraphic& g) {
                // 50 stands for half strength: the result lies midway between the picture and its
                // full sepia colour. Red goes from 0.4 towards 0.424 and ends at about 0.412.
                add(g, rbeffects::Sepia, { 50, D, D, D, D, D });
            },
            { R + 0.5 * (0.393 * R + 0.769 * G + 0.189 * B - R),
                G + 0.5 * (0.349 * R + 0.686 * G + 0.168 * B - G),
                B + 0.5 * (0.272 * R + 0.534 * G + 0.131 * B - B) } },
        ColorCase {
            "tint", [](RBGraphic& g) { add(g, rbeffects::Tint); }, { 0.3 + 0.7 * R, 0.7 * G, 0.7 * B } },
        ColorCase { "last tint only, once",
            [](RBGraphic& g) {
                // This first tint must leave no trace. Had both been applied, red would be 0.4 *
                // 0.2 * 0.5 = 0.04, whereas the expected value is 0.4 * 0.5 = 0.2.
                add(g, rbeffects::Tint, { 80, D, D, D, D, D }, Color::greenColor());
                add(g, rbeffects::Tint, { 50, D, D, D, D, D }, Color::blueColor());
            },
            { 0.5 * R, 0.5 * G, 0.5 + 0.5 * B } },
        ColorCase { "posterize", [](RBGraphic& g) { add(g, rbeffects::Posterize); },
            { posterized(R), posterized(G), posterized(B) } },
        ColorCase { "white point",
            [](RBGraphic& g) {
                // A different factor for each channel shows that the white point multiplies
                // channel by channel: 0.4, 0.298 and 0.2 become 0.2, 0.298 and 0.05.
                add(g, rbeffects::WhitePoint, { D, D, D, D, D, D },
                    Color::colorWithCalibratedRed(0.5, 1, 0.25, 1));
            },
            { 0.5 * R, G, 0.25 * B } },
        ColorCase { "brightness", [](RBGraphic& g) { g.setBrightness(20); }, { R + 0.2, G + 0.2, B + 0.2 } },
        ColorCase { "contrast", [](RBGraphic& g) { g.setContrast(50); },
            { (R - 0.5) * 2.5 + 0.5, (G - 0.5) * 2.5 + 0.5, (B - 0.5) * 2.5 + 0.5 } },
        ColorCase { "contrast back to 0 with brightness",
            [](RBGraphic& g) {
                // Brightness is set first, so the contrast's way up to 50 and back must neither
                // drop it nor leave any contrast behind.
                g.setBrightness(10);
                g.setContrast(50);
                g.setContrast(0);
            },
            { R + 0.1, G + 0.1, B + 0.1 } },
        ColorCase { "saturation", [](RBGraphic& g) { g.setSaturation(-100); }, { Luma, Luma, Luma } },
        ColorCase { "hue", [](RBGraphic& g) { g.setHue(100); }, hueTurnedHalf() },
        ColorCase { "exposure", [](RBGraphic& g) { g.setExposure(20); }, { 2 * R, 2 * G, 2 * B } },
        ColorCase { "sharpness on a flat picture", [](RBGraphic& g) { g.setSharpness(50); }, { R, G, B } },
        ColorCase { "noise reduction", [](RBGraphic& g) { add(g, rbeffects::NoiseReduction); }, { R, G, B } },
        ColorCase { "crystallize keeps a flat colour", [](RBGraphic& g) { add(g, rbeffects::Crystallize); },
            { R, G, B } },
        ColorCase { "edge work on black", [](RBGraphic& g) { add(g, rbeffects::EdgeWork); }, { 0, 0, 0 } },
        ColorCase { "edges", [](RBGraphic& g) { add(g, rbeffects::Edges); }, { 0, 0, 0 } },
        ColorCase { "bloom",
            [](RBGraphic& g) {
                // On a flat picture the blurred copy equals the picture, so bloom at 100 is the
                // picture screened with itself: red 0.4 + 0.4 - 0.16 = 0.64.
                add(g, rbeffects::Bloom, { 14, 100, D, D, D, D });
            },
            { R + R - R * R, G + G - G* G, B + B - B* B } },
        ColorCase { "gloom",
            [](RBGraphic& g) {
                // The counterpart of bloom: the picture multiplied by its equal blurred copy, so
                // red becomes 0.4 * 0.4 = 0.16.
                add(g, rbeffects::Gloom, { 14, 100, D, D, D, D });
            },
            { R * R, G* G, B* B } },
        ColorCase { "blur",
            [](RBGraphic& g) {
                // Averaging equal pixels gives the same colour, so the blur cases show that the
                // weights add up to 1 and brightness is kept.
                add(g, rbeffects::Blur, { 100, D, D, D, D, D });
            },
            { R, G, B } },
        ColorCase { "motion blur", [](RBGraphic& g) { add(g, rbeffects::MotionBlur); }, { R, G, B } },
        ColorCase { "zoom blur",
            [](RBGraphic& g) {
                add(g, rbeffects::ZoomBlur, { 5, D, D, D, D, D });
            },
            { R, G, B } }),
    [](const testing::TestParamInfo<ColorCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name. "last tint
        // only, once" becomes last_tint_only__once.
        std::string name;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char may hold.
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace

TEST(RBEffectPipeline, WithoutProcessingTheCacheIsThePictureItself)
{
    RBImage g;
    const QImage picture = flat(30, 20);
    g.setImage(picture, 0);
    g.setBounds(QRectF(0, 0, 30, 20));
    // Equal cache keys mean that both QImages share the same pixel data, so this proves more than
    // equal content: nothing was copied or drawn.
    EXPECT_EQ(g.transformedImage(false).cacheKey(), picture.cacheKey());
    EXPECT_TRUE(g.transformedCImage(false).isNull());
    // At another zoom the same pixels stand for another size; no filter work.
    g.setZoomFactor(2);
    EXPECT_EQ(g.transformedImage(false).cacheKey(), picture.cacheKey());
    EXPECT_EQ(g.cachedImageSize(), QSizeF(60, 40));
    EXPECT_TRUE(g.transformedCImage(false).isNull());
}

TEST(RBEffectPipeline, TheCacheIsNotRebuiltWhileValidAndPrintingKeepsThePicturesPixels)
{
    RBImage g;
    // The picture has twice the pixels of the bounds in each direction, so the two working sizes
    // can be told apart.
    g.setImage(flat(300, 200), 0);
    g.setBounds(QRectF(0, 0, 150, 100));
    add(g, rbeffects::Invert);
    const platform::FilterImage screen = g.transformedCImage(false);
    EXPECT_EQ(screen.extent(), QRectF(0, 0, 150, 100)) << "scaled first to the size shown";
    // The same node means that no new filter graph was built, even though printing was asked for
    // this time.
    EXPECT_EQ(g.transformedCImage(true).node(), screen.node()) << "a valid cache stays";
    // Without this the printing call below would be answered from the cache made for the screen,
    // at 150 x 100.
    g.clearCachedImage();
    const QImage print = g.transformedImage(true);
    EXPECT_EQ(print.size(), QSize(300, 200));
    // The size to draw at remains that of the bounds; printing only puts more pixels into it.
    EXPECT_EQ(g.cachedImageSize(), QSizeF(150, 100));
    expectColor(print.pixelColor(5, 5), 1 - R, 1 - G, 1 - B);
}

TEST(RBEffectPipeline, BlurRadiusFollowsTheWorkingSizeAndTheResultIsCropped)
{
    // 100 x 50 with m0 100: radius 2 pixels; a step edge gets a ramp of that width only.
    const QImage out = process(stripes(100, 50), [](RBGraphic& g) {
        add(g, rbeffects::Blur, { 100, D, D, D, D, D });
    });
    ASSERT_EQ(out.size(), QSize(100, 50));
    // Pixel 3 is black, with its centre half a pixel from the white stripe. The ramp must lighten
    // it clearly, but to less than the middle value, which belongs to the edge itself.
    EXPECT_GT(at(out, 3, 25).red(), 40);
    EXPECT_LT(at(out, 3, 25).red(), 128);
    EXPECT_LT(at(out, 0, 25).red(), 20) << "four pixels on, the other side of the ramp";
    // Negative sharpness blurs, positive sharpens past the original values.
    const QImage blurred = process(stripes(100, 50), [](RBGraphic& g) { g.setSharpness(-100); });
    EXPECT_GT(at(blurred, 3, 25).red(), 20);
    const QImage sharpened = process(stripes(100, 50), [](RBGraphic& g) { g.setSharpness(100); });
    // Sharpening pushes the two sides of an edge apart. Black and white cannot go further and are
    // clipped, so the pixels at the edge stay pure where the blur above made them grey.
    EXPECT_EQ(at(sharpened, 3, 25).red(), 0);
    EXPECT_EQ(at(sharpened, 4, 25).red(), 255);
}

TEST(RBEffectPipeline, DistortionsMovePixelsWithinTheirRadiusOnly)
{
    // The default location is the middle of the picture. A pixel's centre lies half a pixel on, so
    // pixel 60 is at distance 10.5, the figure used below.
    const QPointF c(50, 50);
    // Bump: radius 25, scale 60 / 5 - 10 = 2; at distance 10.5 read at 10.5 / (1 + 2 (1 - 0.1764)^2).
    QImage out = process(gradient(), [](RBGraphic& g) { add(g, rbeffects::Bump); });
    // 1 - 0.1764 = 0.8236, squared 0.678, so the pixel is read at 10.5 / 2.357 = 4.46 from the
    // centre. Reading nearer to the centre is what enlarges the middle.
    const double bump = 1 - (10.5 / 25) * (10.5 / 25);
    expectReadFrom(out, 60, 50, c + QPointF(10.5 / (1 + 2 * bump * bump), 0.5));
    expectReadFrom(out, 80, 50, QPointF(80, 50));
    // Circle splash: radius 50 / 100 x 100 / 2.2; inside stays, beyond shows the circle's edge.
    out = process(gradient(), [](RBGraphic& g) { add(g, rbeffects::CircleSplash); });
    expectReadFrom(out, 55, 50, QPointF(55, 50));
    // The radius is about 22.7, so every point to the right of the circle on this row shows the
    // column near 72.7.
    expectReadFrom(out, 90, 50, QPointF(50 + 100 / 2.2 / 2, 50));
    // Hole: radius 20; transparent inside, pushed out beyond.
    out = process(gradient(), [](RBGraphic& g) { add(g, rbeffects::Hole); });
    EXPECT_EQ(at(out, 50, 50).alpha(), 0);
    // The distance read is the root of d squared minus 20 squared: 30.5 gives about 23. At the rim
    // it is 0, so the picture's centre is pushed out to the hole's edge and not cut away.
    expectReadFrom(out, 80, 50, c + QPointF(std::sqrt(30.5 * 30.5 - 400), 0));
    // Pinch: radius (100 - 80) / 100 x 100 = 20, scale 0.5: read at 20 (d / 20)^(2/3).
    out = process(gradient(), [](RBGraphic& g) { add(g, rbeffects::Pinch); });
    // 10.5 / 20 = 0.525 to the power 2/3 is about 0.651, so the pixel is read 13 from the centre.
    // Reading further out than the pixel itself shrinks the middle.
    expectReadFrom(out, 60, 50, c + QPointF(20 * std::pow(10.5 / 20, 1 / 1.5), 0.5));
    expectReadFrom(out, 75, 50, QPointF(75, 50));
    // Twirl: radius 25, angle 63 / 100 x 25.14 - 12.57, turning by the angle (1 - d / r)^2.
    out = process(gradient(), [](RBGraphic& g) { add(g, rbeffects::Twirl); });
    // 0.63 * 25.14 - 12.57 is about 3.27 radians at the centre. Halfway out a quarter of it is
    // left, 0.82, so the pixel is read near (58.6, 59.1).
    const double twirl = (0.63 * 25.14 - 12.57) * std::pow(1 - 12.5 / 25, 2);
    expectReadFrom(out, 62, 50, c + QPointF(12.5 * std::cos(twirl), 12.5 * std::sin(twirl)), 2);
    expectReadFrom(out, 80, 50, QPointF(80, 50));
    // Vortex: radius 37.5; beyond it nothing moves, within it pixels turn.
    out = process(gradient(), [](RBGraphic& g) { add(g, rbeffects::Vortex); });
    expectReadFrom(out, 95, 50, QPointF(95, 50));
    // Without a turn this row would be read at y = 50. Only the fact of turning is checked, not
    // its direction or amount.
    EXPECT_GT(std::abs(source(at(out, 60, 50)).y() - 50), 2);
}

TEST(RBEffectPipeline, CircularWrapBendsThePictureAroundTheDefaultCentre)
{
    // Radius min(600, 2 x 50 / 100 x 100) = 100 about (150, 150); the whole wrap scaled into 100 x 100.
    const QImage out = process(gradient(), [](RBGraphic& g) { add(g, rbeffects::CircularWrap); });
    ASSERT_EQ(out.size(), QSize(100, 100));
    EXPECT_EQ(at(out, 50, 50).alpha(), 0) << "inside the circle";
    // The middle column lies at the angle -3.14, to the left of the centre.
    EXPECT_GT(at(out, 13, 50).alpha(), 200);
    // Beyond the ends of a picture shorter than the circle its edge shows: only the circle is clear.
    EXPECT_EQ(at(out, 87, 50).alpha(), 255);
}

TEST(RBEffectPipeline, CellAndScreenEffectsFollowTheirWidths)
{
    // Pixellate: squares of integer part of (20 / 100 x 100 / 10 + 1) = 3 from the centre.
    QImage out = process(gradient(), [](RBGraphic& g) { add(g, rbeffects::Pixellate); });
    // Squares counted from 50 hold the pixels 50 to 52, then 53 to 55. The gradient changes with
    // every pixel, so equal colours can only come from a shared square.
    EXPECT_EQ(at(out, 50, 50), at(out, 52, 50));
    EXPECT_NE(at(out, 52, 50), at(out, 53, 50));
    EXPECT_EQ(at(out, 53, 50), at(out, 55, 52));
    // Pointillize: dots of radius 3 on white.
    out = process(flat(40, 40), [](RBGraphic& g) { add(g, rbeffects::Pointillize); });
    int white = 0, dots = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QColor p = at(out, x, y);
            // The comparison adds 0 or 1. Pixels on the soft rim of a dot count neither as white
            // nor as dot, so the two counts need not add up to 1600.
            white += p == QColor(Qt::white);
            dots += std::abs(p.red() - Base.red()) <= 1 && std::abs(p.green() - Base.green()) <= 1;
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(dots, 400);
    // Crystallize: cells of radius 3 in colours of the picture.
    out = process(gradient(), [](RBGraphic& g) { add(g, rbeffects::Crystallize); });
    EXPECT_LT(std::abs(source(at(out, 30, 30)).x() - 30), 7);
    // Blue is 128 all over the gradient, so a cell colour mixed with something from outside the
    // picture would show here.
    EXPECT_EQ(at(out, 30, 30).blue(), 128);
    // Dot and circular screens of width (100 x 200) / 2000 + 2 = 12 turn mid grey into dark and light.
    for (const qint64 kind : { rbeffects::DotScreen, rbeffects::CircularScreen }) {
        out = process(flat(200, 200, QColor(128, 128, 128)), [kind](RBGraphic& g) {
            add(g, kind, { 100, 100, D, D, D, D });
        });
        int dark = 0, light = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                dark += at(out, x, y).red() < 40;
                light += at(out, x, y).red() > 215;
            }
        }
        // Mid grey asks for ink and paper in similar amounts. A fifth of the pixels for each
        // leaves room for the grey edges between them.
        EXPECT_GT(dark, 200 * 200 / 5) << kind;
        EXPECT_GT(light, 200 * 200 / 5) << kind;
    }
}

TEST(RBEffectPipeline, TilesShowOnlyColoursOfThePicture)
{
    QImage quarters(60, 60, QImage::Format_ARGB32);
    const QColor colours[4] = { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    for (int y = 0; y < 60; ++y) {
        // The index counts quarters along the rows: x = 45, y = 10 gives 1 + 2 * 0 = 1, green.
        for (int x = 0; x < 60; ++x)
            quarters.setPixelColor(x, y, colours[(x / 30) + 2 * (y / 30)]);
    }
    for (const qint64 kind : { rbeffects::OpTile, rbeffects::Kaleidoscope, rbeffects::TriangleTile }) {
        const QImage out = process(quarters, [kind](RBGraphic& g) { add(g, kind); });
        int known = 0, changed = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) {
                const QColor p = out.pixelColor(x, y);
                // A tolerance of 8 accepts small interpolation differences, but not the blends
                // along the seams between two colours.
                known += std::any_of(std::begin(colours), std::end(colours), [&p](const QColor& c) {
                    return std::abs(p.red() - c.red()) < 8 && std::abs(p.green() - c.green()) < 8
                        && std::abs(p.blue() - c.blue()) < 8;
                });
                changed += p != quarters.pixelColor(x, y);
            }
        }
        // 2520 of the 3600 pixels must keep a colour of the picture; the rest is left for seams.
        EXPECT_GT(known, 60 * 60 * 7 / 10) << kind;
        // An effect that did nothing would pass the count above, so at least a tenth of the pixels
        // must also have changed.
        EXPECT_GT(changed, 60 * 6) << kind;
    }
}

TEST(RBEffectPipeline, GeneratorsShineOverTheLocation)
{
    for (const qint64 kind : { rbeffects::StarShine, rbeffects::LenticularHalo }) {
        const QImage out = process(flat(100, 100, Qt::black), [kind](RBGraphic& g) {
            // Locations are fractions of the picture with y up, so (0.25, 0.75) is pixel (25, 75).
            // A place away from the middle shows that the location is used and that y is not
            // turned round.
            add(g, kind, { D, D, D, D, D, D }, nullptr, { QPointF(0.25, 0.75), DL, DL, DL });
        });
        const auto light = [&out](int x, int y) { return at(out, x, y).red() + at(out, x, y).green(); };
        int brightest = 0;
        QPoint where;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                // Among equally bright pixels the first one found is kept, so the distance below
                // allows for a wide, saturated middle.
                if (light(x, y) > brightest) {
                    brightest = light(x, y);
                    where = QPoint(x, y);
                }
            }
        }
        EXPECT_GT(brightest, 150) << kind;
        EXPECT_LT(QLineF(where, QPointF(25, 75)).length(), 12) << kind;
        EXPECT_LT(light(95, 5), 40) << kind;
    }
}

TEST(RBEffectPipeline, PerspectiveMovesTheCornersAndKeepsItsOffset)
{
    // The default corners leave the picture as it is.
    QImage out = process(gradient(), [](RBGraphic& g) { add(g, rbeffects::Perspective); });
    expectReadFrom(out, 20, 70, QPointF(20, 70));
    // The top edge drawn in to a half: the upper corners are empty, the bottom row stays.
    RBImage g;
    // The graphic is set up by hand here because process() does not hand it out, and the drawing
    // offset has to be read from it afterwards.
    g.setImage(gradient(), 0);
    g.setBounds(QRectF(0, 0, 100, 100));
    // The corners come as upper left, upper right, lower left and lower right, in fractions with y
    // up.
    add(g, rbeffects::Perspective, { D, D, D, D, D, D }, nullptr,
        { QPointF(0.25, 1), QPointF(0.75, 1), QPointF(0, 0), QPointF(1, 0) });
    // The offset and the bitmap below are read only after this call has run the effect.
    g.transformedCImage(false);
    out = g.cachedCIBitmap();
    // The lower corners still reach from (0, 0) to (1, 0), so the outline begins at the origin and
    // the picture is not shifted.
    EXPECT_EQ(g.perspectiveDrawingOffset(), QPointF(0, 0));
    // At this height the left edge has moved in to about x = 24, so x = 3 lies outside the
    // outline.
    EXPECT_EQ(at(out, 3, 96).alpha(), 0);
    EXPECT_GT(at(out, 50, 96).alpha(), 200);
    expectReadFrom(out, 50, 1, QPointF(50, 1), 2);
    // Corners that collapse to a line leave the picture unchanged.
    out = process(gradient(), [](RBGraphic& g) {
        // All four corners share y = 0.5, so the outline has no area and there is no mapping to
        // draw through.
        add(g, rbeffects::Perspective, { D, D, D, D, D, D }, nullptr,
            { QPointF(0, 0.5), QPointF(1, 0.5), QPointF(0, 0.5), QPointF(1, 0.5) });
    });
    expectReadFrom(out, 20, 70, QPointF(20, 70));
}

TEST(RBEffectPipeline, ShapedMasksCoverTheShapeAroundTheLocation)
{
    // Kind 33 on 400 x 300: s = 0.685, base 533.33 x 400, mask 365.33 x 274 about (200, 150), black outside.
    const QImage picture = flat(400, 300);
    QImage out = process(picture, [](RBGraphic& g) { add(g, rbeffects::BlackMask); });
    expectColor(at(out, 200, 150), R, G, B);
    expectColor(at(out, 5, 5), 0, 0, 0);
    // Opaque black is what sets this kind apart from kind 34, which leaves the same place
    // transparent.
    EXPECT_EQ(at(out, 5, 5).alpha(), 255);
    // Without blur the edge is sharp: x = 40 lies inside the oval, and outside once turned a
    // quarter (kind 34 keeps a rotation: base 400 x 533.33, mask 274 x 365.33).
    out = process(picture, [](RBGraphic& g) { add(g, rbeffects::BlackMask, { D, 0, D, D, D, D }); });
    // The half axes are about 182.7 and 137. x = 40 is 160 from the centre, so it is inside the
    // wide oval and outside the upright one.
    expectColor(at(out, 40, 150), R, G, B);
    out = process(picture, [](RBGraphic& g) {
        g.addEffect(rbeffects::ClearMask, 65, 0, 0, 1, 0, 0, DL, DL, DL, DL, nullptr, false);
    });
    EXPECT_EQ(at(out, 40, 150).alpha(), 0);
    // y = 290 is 140 above the centre: just beyond the 137 of the oval lying flat, but within the
    // 182.7 of the turned one.
    EXPECT_EQ(at(out, 200, 290).alpha(), 255) << "taller once turned";
    // Kind 34: transparent outside, and reversed: transparent inside.
    out = process(picture, [](RBGraphic& g) { add(g, rbeffects::ClearMask); });
    EXPECT_EQ(at(out, 5, 5).alpha(), 0);
    EXPECT_EQ(at(out, 200, 150).alpha(), 255);
    out = process(picture, [](RBGraphic& g) {
        g.addEffect(rbeffects::ClearMask, 60, 0, 1, 0, 0, 1, DL, DL, DL, DL, nullptr, false);
    });
    EXPECT_EQ(at(out, 200, 150).alpha(), 0);
    EXPECT_EQ(at(out, 5, 5).alpha(), 255);
    // Kind 35: sharp inside the circle, blurred outside.
    out = process(stripes(400, 300), [](RBGraphic& g) { add(g, rbeffects::FocusMask); });
    // 200 / 4 = 50 is an even stripe, black, and 204 / 4 = 51 is white. Both keep their pure
    // values only if no blur reaches the middle.
    EXPECT_EQ(at(out, 200, 150).red(), 0);
    EXPECT_EQ(at(out, 204, 150).red(), 255);
    // Pixel 10 lies in a black stripe, so a value between the two limits can only come from mixing
    // with its neighbours.
    EXPECT_GT(at(out, 10, 10).red(), 40);
    EXPECT_LT(at(out, 10, 10).red(), 215);
}

TEST(RBEffectPipeline, MaskShapesFillTheirRectangle)
{
    RBImage g;
    // Shape, rotation, a point inside and a point outside (y up) of the rectangle (0, 0, 100, 60).
    struct Shape {
        qint64 shape, rotation;
        QPoint inside, outside;
    };
    // The outside points mostly lie within the rectangle, which tells the shapes from a filled
    // one; shape 1 fills it, so its outside point is past the right edge. Shape 6 has (10, 50)
    // outside unturned and inside at rotation 2.
    const Shape shapes[] = {
        { 0, 0, { 50, 30 }, { 5, 5 } },
        { 1, 0, { 5, 5 }, { 105, 30 } },
        { 4, 0, { 50, 30 }, { 10, 5 } },
        { 5, 0, { 50, 2 }, { 2, 2 } },
        { 6, 0, { 50, 50 }, { 10, 50 } },
        { 6, 2, { 10, 50 }, { 10, 10 } },
        { 7, 0, { 5, 50 }, { 90, 10 } },
        { 7, 1, { 90, 50 }, { 10, 10 } },
    };
    for (const Shape& s : shapes) {
        // The area rendered is 10 pixels wider than the rectangle, to hold the point at x = 105.
        // With no blur each probe must be exactly white or black.
        const QImage mask = g.imageForMaskEffect(QRectF(0, 0, 100, 60), 0, false, s.rotation, s.shape)
                                .render(QRect(0, 0, 110, 60));
        const auto grey
            = [&mask](QPoint p) { return mask.pixelColor(p.x(), mask.height() - 1 - p.y()).red(); };
        EXPECT_EQ(grey(s.inside), 255) << s.shape << "/" << s.rotation;
        EXPECT_EQ(grey(s.outside), 0) << s.shape << "/" << s.rotation;
    }
    // A blurred shape larger than 300 pixels is drawn small and enlarged back.
    const platform::FilterImage large = g.imageForMaskEffect(QRectF(100, 50, 600, 400), 10, false, 0, 1);
    const QImage probe = large.render(QRect(0, 0, 800, 500));
    // (400, 250) is the middle of the rectangle and (20, 20) lies 80 pixels left of it, far
    // outside a blur of 10. Both would be off if the enlarged shape lost its size or place.
    EXPECT_EQ(probe.pixelColor(400, 500 - 1 - 250).red(), 255);
    EXPECT_EQ(probe.pixelColor(20, 500 - 1 - 20).red(), 0);
}

TEST(RBEffectPipeline, EffectValuesFromAFileAreBoundedWhereTheyAreKeptAndRead)
{
    // A motion blur of the largest modifier, as a hostile design file holds it.
    const QImage out = process(gradient(64, 64), [](RBGraphic& g) {
        add(g, rbeffects::MotionBlur, { 2147483647, -2147483647, D, D, D, D });
        add(g, rbeffects::Twirl, { D, D, D, D, D, D }, nullptr, { QPointF(1e300, std::nan("")), DL, DL, DL });
        // The checks stand inside the lambda because the graphic lives only as long as process()
        // runs. They show that the values are bounded when stored, before anything is drawn.
        EXPECT_EQ(g.effectDictionaryAtIndex(0).value("modifier0").toLongLong(), rbeffects::MaximumModifier);
        EXPECT_EQ(g.effectDictionaryAtIndex(0).value("modifier1").toLongLong(), rbeffects::MinimumModifier);
        // One unusable coordinate is enough: the stored location is the centre as a whole.
        EXPECT_EQ(g.effectDictionaryAtIndex(1).value("location0").toString(), "{0.5, 0.5}");
        // Changing an existing modifier is a second way in, and it must apply the same bounds as
        // adding an effect.
        g.setEffectModifier(2147483647, "modifier1", 0, false);
        EXPECT_EQ(g.effectDictionaryAtIndex(0).value("modifier1").toLongLong(), rbeffects::MaximumModifier);
    });
    EXPECT_EQ(out.size(), QSize(64, 64));

    // A stack read without the setters is bounded when drawn.
    RBImage g;
    g.setImage(gradient(64, 64), 0);
    g.setBounds(QRectF(0, 0, 64, 64));
    // Starting from a real graphic's property list keeps its picture and bounds, so that only the
    // effect stack is replaced and the loaded graphic has something to draw.
    QVariantMap d = g.propertyListRepresentation();
    d.insert(
        "EffectsArray", QVariantList { QVariantMap { { "effect", "11" }, { "modifier0", "2147483647" } } });
    const auto loaded = RBGraphic::graphicWithPropertyListRepresentation(d);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->transformedCImage(false).isNull());
    EXPECT_EQ(loaded->cachedCIBitmap().size(), QSize(64, 64));
}

namespace {

TEST(RBEffectPipeline, ScreensAtTheirDefaultsAreTwoTone)
{
    // A halftone is ink or paper: only the edges of its dots and rings are grey, on flat
    // greys and on a ramp from black to white alike.
    QImage ramp(256, 200, QImage::Format_ARGB32);
    // Column x holds grey x, so a width of 256 covers every grey once.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 256; ++x)
            ramp.setPixelColor(x, y, QColor(x, x, x));
    }
    const std::pair<const char*, QImage> pictures[] = { { "dark grey", flat(200, 200, QColor(64, 64, 64)) },
        { "grey", flat(200, 200, QColor(100, 100, 100)) },
        { "light grey", flat(200, 200, QColor(190, 190, 190)) }, { "ramp", ramp } };
    for (const qint64 kind : { rbeffects::DotScreen, rbeffects::CircularScreen }) {
        for (const auto& [name, picture] : pictures) {
            const QImage out = process(picture, [kind](RBGraphic& g) { add(g, kind); });
            int extreme = 0;
            for (int y = 0; y < out.height(); ++y) {
                for (int x = 0; x < out.width(); ++x) {
                    const int v = at(out, x, y).red();
                    // Values in the lowest or highest tenth of the range count as ink or paper.
                    // The two are counted together, since a dark grey rightly gives far more ink
                    // than a light one.
                    extreme += v < 26 || v > 229;
                }
            }
            EXPECT_GE(extreme, out.width() * out.height() * 9 / 10) << kind << " on " << name;
        }
    }
}

TEST(RBEffectPipeline, WrapsAndKaleidoscopesOfOpaquePicturesLeaveNoTransparentCorners)
{
    // 120 is close to the widest gradient() can hold, 2 * 119 = 238. Unequal sides show corners
    // that a square picture might happen to fill.
    const QImage picture = gradient(120, 80);
    for (const qint64 kind : { rbeffects::CircularWrap, rbeffects::Kaleidoscope }) {
        const QImage out = process(picture, [kind](RBGraphic& g) { add(g, kind); });
        // The corners are taken from the result's own size, so the check holds even where an
        // effect changes it.
        const int w = out.width() - 1, h = out.height() - 1;
        for (const QPoint corner : { QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h) })
            EXPECT_EQ(at(out, corner.x(), corner.y()).alpha(), 255)
                << kind << " at " << corner.x() << ", " << corner.y();
    }
}

} // namespace

namespace {

// A step of the filter graph whose memory cannot be had.
class NodeWithoutMemory : public platform::FilterNode {
public:
    // An extent that matches the picture gives the drawing code an area to render, so that
    // render() is reached.
    QRectF extent() const override { return QRectF(0, 0, 64, 64); }
    // Building the node succeeds; the failure comes only when its pixels are asked for, as when a
    // large buffer cannot be allocated.
    void render(platform::PixelBuffer&) const override { throw std::bad_alloc(); }
};

TEST(RBEffectPipeline, EffectsWithoutMemoryLeaveThePictureAsItIsWithAWarning)
{
    QStringList warnings;
    // The handler is global and refers to the local list, so it must be put back before this test
    // ends.
    const platform::LogHandler previous
        = platform::setLogHandler([&](platform::LogLevel, const QString& text) { warnings.append(text); });
    const QImage picture = gradient(64, 64);
    const QImage drawn = RBGraphic::renderedWithoutFailure(
        platform::FilterImage(std::make_shared<NodeWithoutMemory>()), picture);
    // Restored ahead of the checks, because a failing ASSERT returns at once and would leave a
    // handler pointing to a list that is gone.
    platform::setLogHandler(previous);
    // QImage compares the pixels here, so the picture passed as the second argument must come back
    // unaltered.
    EXPECT_EQ(drawn, picture);
    // One failure gives one message, and the size must be certain before the first entry is read.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("memory"))) << warnings[0].toStdString();
}

} // namespace
