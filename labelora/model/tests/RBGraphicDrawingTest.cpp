// Graphic drawing, probed at a few pixels of small renders: fills, gradients,
// strokes, shadows, the placeholder look and rendering into an image.
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "platform/foundation/Color.h"

#include <gmock/gmock.h>

using graphic_test::pixel;
using graphic_test::render;
using graphic_test::TestShape;
using platform::Color;

namespace {

// Both colours are opaque, so any half tone a probe finds comes from an opacity the test sets
// itself.
const platform::ColorRef kRed = Color::colorWithCalibratedRed(1, 0, 0, 1);
const platform::ColorRef kBlue = Color::colorWithCalibratedRed(0, 0, 1, 1);

// All three channels must be high, so a bright colour does not pass: pure red fails with green and
// blue at 0.
bool isWhite(const QColor& c)
{
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

// Half-transparent red over white fails here, because its green and blue come out near 128.
bool isRed(const QColor& c)
{
    return c.red() > 230 && c.green() < 25 && c.blue() < 25;
}

// The integer mean of the channels, with alpha ignored. Opaque red gives 255 / 3 = 85, so a red
// fill counts as ink at the default threshold of inkBox.
int gray(const QColor& c)
{
    return (c.red() + c.green() + c.blue()) / 3;
}

// Stands for a canvas: drawing only asks whether there is one.
RBGraphicView* someView()
{
    // Static storage keeps the address non-null and valid after the return. There is no view
    // object behind it, so the pointer may be compared with null but must not be dereferenced.
    static int canvas;
    return reinterpret_cast<RBGraphicView*>(&canvas);
}

// The box of pixels darker than the threshold; null when there are none.
QRect inkBox(const QImage& image, int threshold = 160)
{
    // A default QRect is null, and uniting a null rectangle with another gives the other, so the
    // first dark pixel starts the box. Pixels (20, 20) and (79, 79) unite to QRect(20, 20, 60,
    // 60).
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (gray(image.pixelColor(x, y)) < threshold)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Renders one graphic into a 100 by 100 image, where one point is one pixel. A null view stands
// for output, while someView() stands for the screen. The framework builds a new fixture for each
// test, so settings made on the shape do not leak into the next one.
class RBGraphicDrawingTest : public testing::Test {
protected:
    QImage draw(RBGraphic& g, RBGraphicView* view = nullptr) const
    {
        return render({100, 100}, [&] { g.drawInView(view, false); });
    }
    TestShape shape;
};

// Uses a bare RBGraphic because TestShape brings an outline of its own. The threshold of 250 makes
// even a faint mark count as ink.
TEST_F(RBGraphicDrawingTest, AGraphicWithoutOutlineDrawsOnlyAsAPlaceholder)
{
    RBGraphic plain;
    plain.setBounds({20, 20, 60, 60});
    plain.setStrokeLineWidth(2);
    EXPECT_TRUE(inkBox(draw(plain), 250).isNull());

    // A placeholder's outline is its frame inset by half the stroke.
    plain.setIsPlaceholder(true);
    // The inset is 1, so the outline runs from 21 to 79 and its stroke of 2 covers 20 to 80. The
    // outermost dark pixels are 20 and 79, which makes the box exactly the frame.
    const QImage image = draw(plain);
    EXPECT_EQ(inkBox(image), QRect(20, 20, 60, 60));
    EXPECT_TRUE(isWhite(pixel(image, 50, 50)));
}

TEST_F(RBGraphicDrawingTest, APlaceholderOutlineIsDashedByTheStrokeWidth)
{
    RBGraphic plain;
    plain.setBounds({20, 20, 60, 60});
    plain.setStrokeLineWidth(2);
    plain.setLineDash({2, 2, 0, 0}, 2);  // 4 points on, 4 off
    plain.setIsPlaceholder(true);
    // The top edge starts at x 21, so the line is on from 21 to 25, off to 29 and on again to 33.
    // The probes at 23, 27 and 31 sit mid-run, clear of blurred dash ends, and row 20 is inside
    // the stroke.
    const QImage image = draw(plain);
    EXPECT_LT(gray(pixel(image, 23, 20)), 100);
    EXPECT_TRUE(isWhite(pixel(image, 27, 20)));
    EXPECT_LT(gray(pixel(image, 31, 20)), 100);
}

TEST_F(RBGraphicDrawingTest, SolidFillInsideBackgroundOutside)
{
    shape.setBounds({20, 20, 60, 60});
    shape.setDrawsStroke(false);
    shape.setFillType(RBGraphic::SolidFill);
    shape.setFillColor(kRed);
    const QImage image = draw(shape);
    EXPECT_TRUE(isRed(pixel(image, 50, 50)));
    // One pixel inside the corner: with the stroke off, the fill has to reach the frame itself.
    EXPECT_TRUE(isRed(pixel(image, 21, 21)));
    EXPECT_TRUE(isWhite(pixel(image, 10, 10)));
    EXPECT_TRUE(isWhite(pixel(image, 85, 50)));
}

TEST_F(RBGraphicDrawingTest, ATurnedShapeIsFilledWhereItIsTurned)
{
    shape.setBounds({30, 30, 40, 40});
    shape.setDrawsStroke(false);
    shape.setFillType(RBGraphic::SolidFill);
    shape.setFillColor(kRed);
    shape.setRotation(45);
    // Half the diagonal is 20 * 1.414, about 28.3, so the turned square spans roughly 21.7 to 78.3
    // along the middle row. That takes in x 25, left of the frame's edge at 30, and leaves (32,
    // 32) outside.
    const QImage image = draw(shape);
    EXPECT_TRUE(isWhite(pixel(image, 32, 32)));  // the unturned corner
    EXPECT_TRUE(isRed(pixel(image, 50, 50)));
    EXPECT_TRUE(isRed(pixel(image, 25, 50)));  // beyond the unturned frame
}

TEST_F(RBGraphicDrawingTest, TheShadowDarkensBelowTheGraphic)
{
    shape.setBounds({20, 20, 60, 60});
    shape.setDrawsStroke(false);
    shape.setFillType(RBGraphic::SolidFill);
    shape.setFillColor(kRed);
    shape.setShadowInfo(1, 6, 0, 90, 0.25, nullptr);
    const QImage image = draw(shape);
    // The frame ends at 80 and the shadow lies 6 lower, so it shows between 80 and 86. Row 83 is
    // in the middle of that strip, row 88 is past it, and row 17 shows that nothing is cast
    // upwards.
    const QColor under = pixel(image, 50, 83);
    EXPECT_LT(gray(under), 120);
    EXPECT_NEAR(under.red(), under.blue(), 5);  // grey, not the fill
    EXPECT_TRUE(isWhite(pixel(image, 50, 17)));
    EXPECT_TRUE(isWhite(pixel(image, 50, 88)));
    EXPECT_TRUE(isRed(pixel(image, 50, 50)));
}

TEST_F(RBGraphicDrawingTest, AShadowedStrokeWithoutFillIsStrokedOnce)
{
    shape.setBounds({20, 20, 60, 60});
    // The half-transparent colour is what makes a second pass visible: one pass over white leaves
    // about 128, while opaque black would look the same after one pass or two.
    shape.setStrokeColor(Color::colorWithCalibratedRed(0, 0, 0, 0.5));
    shape.setStrokeLineWidth(4);
    shape.setShadowInfo(1, 30, 0, 90, 0.25, nullptr);  // far below the probed edge
    const QImage image = draw(shape);
    EXPECT_NEAR(gray(pixel(image, 50, 21)), 128, 12);  // twice would be about 64
}

TEST_F(RBGraphicDrawingTest, AShadowedFillIsStrokedAgainOnTop)
{
    shape.setBounds({20, 20, 60, 60});
    // The stroke covers 20 to 24 with the outline at 22, so row 23 belongs to the half that the
    // fill also covers. Had the fill been left on top, that pixel would be red with a grey value
    // of 85, well above the limit of 20.
    shape.setStrokeLineWidth(4);
    shape.setFillType(RBGraphic::SolidFill);
    shape.setFillColor(kRed);
    shape.setShadowInfo(1, 30, 0, 90, 0.25, nullptr);
    const QImage image = draw(shape);
    // The inner half of the stroke lies under the fill and is stroked over it.
    EXPECT_LT(gray(pixel(image, 50, 23)), 20);
    EXPECT_TRUE(isRed(pixel(image, 50, 40)));
}

TEST_F(RBGraphicDrawingTest, ALinearGradientRunsAlongItsAxis)
{
    shape.setBounds({20, 20, 60, 60});
    shape.setDrawsStroke(false);
    shape.setFillType(RBGraphic::LinearGradientFill);
    shape.setFillColor(Color::blackColor());
    shape.setFillColor1(Color::whiteColor());
    const QImage image = draw(shape);
    // Pixel centres give the expected tones: row 21 is 1.5 / 60 of the way down, about 6; row 50
    // is just past half, about 130; row 78 is 58.5 / 60, about 249.
    const int top = gray(pixel(image, 50, 21));
    const int middle = gray(pixel(image, 50, 50));
    const int bottom = gray(pixel(image, 50, 78));
    EXPECT_LT(top, 15);
    EXPECT_NEAR(middle, 128, 12);
    EXPECT_GT(bottom, 235);
    EXPECT_TRUE(isWhite(pixel(image, 10, 50)));  // clipped to the outline
    // Across the axis the colour does not change.
    EXPECT_NEAR(gray(pixel(image, 25, 50)), middle, 2);

    // Angle 90 runs from right to left.
    shape.setGradientAngle(90);
    // The same shape is drawn a second time, so a changed angle must replace the gradient of the
    // first render. Column 78 is now 1.5 / 60 from the start, and column 22 is 57.5 / 60 along,
    // about 244.
    const QImage turned = draw(shape);
    EXPECT_LT(gray(pixel(turned, 78, 50)), 15);
    EXPECT_GT(gray(pixel(turned, 22, 50)), 235);
}

TEST_F(RBGraphicDrawingTest, ARadialGradientIsCentred)
{
    shape.setBounds({20, 20, 60, 60});
    shape.setDrawsStroke(false);
    shape.setFillType(RBGraphic::RadialGradientFill);
    shape.setFillColor(Color::blackColor());   // outer circle
    shape.setFillColor1(Color::whiteColor());  // inner circle
    shape.setGradientCenter(0.5);
    shape.setGradientCenterSize(0.2);
    // The radii are 60 / 2 = 30 and 0.2 of that, 6. The probe at (68, 50) is 18.5 from the centre,
    // so (18.5 - 6) / 24 = 0.52 of the way from white to black, about 122. The probe at (22, 22)
    // is about 39 away.
    const QImage image = draw(shape);
    EXPECT_GT(gray(pixel(image, 50, 50)), 245);
    EXPECT_GT(gray(pixel(image, 53, 50)), 245);   // inside the inner circle (radius 6)
    EXPECT_LT(gray(pixel(image, 22, 22)), 10);    // outside the outer circle (radius 30)
    EXPECT_NEAR(gray(pixel(image, 68, 50)), 128, 16);  // half way between the circles
}

TEST_F(RBGraphicDrawingTest, AGradientWithoutShadowHasNoSolidFillUnderneath)
{
    shape.setBounds({20, 20, 60, 60});
    shape.setDrawsStroke(false);
    shape.setFillType(RBGraphic::LinearGradientFill);
    // Both ends share one colour, so the place of the probe does not matter. Half red over white
    // leaves green at 128, and a second layer would halve it again.
    shape.setFillColor(Color::colorWithCalibratedRed(1, 0, 0, 0.5));
    shape.setFillColor1(Color::colorWithCalibratedRed(1, 0, 0, 0.5));
    const QImage image = draw(shape);
    EXPECT_NEAR(pixel(image, 50, 50).green(), 128, 8);  // a plain fill under it would give about 64
}

TEST_F(RBGraphicDrawingTest, TheGradientFollowsTheOpacity)
{
    shape.setBounds({20, 20, 60, 60});
    shape.setDrawsStroke(false);
    shape.setFillType(RBGraphic::LinearGradientFill);
    shape.setGraphicAlpha(0.5);
    shape.setFillColor(kRed);
    shape.setFillColor1(kRed);
    // Green is the channel to watch: red adds none, so what remains is the half of the white
    // ground that shows through.
    EXPECT_NEAR(pixel(draw(shape), 50, 50).green(), 128, 8);

    // Colours and opacity changed after the first draw still reach the gradient.
    shape.setFillColor(kBlue);
    shape.setFillColor1(kBlue);
    // Half blue over white keeps blue at full and leaves red at 128. A gradient kept from the red
    // draw would show the reverse.
    const QColor halfBlue = pixel(draw(shape), 50, 50);
    EXPECT_NEAR(halfBlue.red(), 128, 8);
    EXPECT_GT(halfBlue.blue(), 245);
    shape.setGraphicAlpha(1);
    EXPECT_LT(pixel(draw(shape), 50, 50).red(), 10);
}

// The frame fills the whole image, so frame coordinates are pixel coordinates, and with the stroke
// off any ink comes from the placeholder decorations. Tests that need an outline turn the stroke
// back on.
class PlaceholderDrawingTest : public RBGraphicDrawingTest {
protected:
    PlaceholderDrawingTest()
    {
        shape.setBounds({0, 0, 100, 100});
        shape.setDrawsStroke(false);
        shape.setIsPlaceholder(true);
        shape.setDrawPlaceholderText(true);
    }
};

TEST_F(PlaceholderDrawingTest, DecorationsShowOnScreenOnly)
{
    const QImage onScreen = draw(shape, someView());
    EXPECT_LT(gray(pixel(onScreen, 50, 28)), 230);  // the silhouette's head
    EXPECT_FALSE(inkBox(onScreen).isNull());          // the label

    // The same shape drawn without a view must leave nothing darker than 250, which rules out the
    // pale silhouette as well as the label.
    EXPECT_TRUE(inkBox(draw(shape), 250).isNull());
}

TEST(RBGraphicPlaceholderTest, TheSilhouetteSquareFitsTheFrame)
{
    EXPECT_EQ(RBGraphic::placeholderSilhouetteRect({10, 20, 100, 100}), QRectF(18, 28, 84, 84));
    // The square is sized by the shorter side and centred: x is 10 + (100 - 44) / 2 = 38 and y is
    // 20 + (50 - 44) / 2 = 23. The side is no fixed share of the frame, being 84 for 100 but 44
    // for 50.
    EXPECT_EQ(RBGraphic::placeholderSilhouetteRect({10, 20, 100, 50}), QRectF(38, 23, 44, 44));
}

TEST_F(PlaceholderDrawingTest, OtherKindsShowNoSilhouette)
{
    // The fixture sets no type, and the silhouette appears in that state; naming another type is
    // what removes it.
    shape.setPlaceholderTypeString(QStringLiteral("Logo"));
    shape.setPlaceholderLabel(QStringLiteral(""));
    EXPECT_TRUE(inkBox(draw(shape, someView()), 250).isNull());
}

TEST_F(PlaceholderDrawingTest, TheOutlineCanBeHiddenInOutput)
{
    shape.setDrawsStroke(true);
    shape.setStrokeLineWidth(2);
    // A stroke of 2 inset by half its width covers rows 0 and 1, so row 0 shows whether the
    // outline was drawn. Hiding takes effect only without a view; the last draw still finds the
    // outline on screen.
    EXPECT_LT(gray(pixel(draw(shape), 50, 0)), 100);
    shape.setHidePlaceholderOutline(true);
    EXPECT_TRUE(isWhite(pixel(draw(shape), 50, 0)));
    EXPECT_LT(gray(pixel(draw(shape, someView()), 50, 0)), 100);
}

// One label position with the check its ink box must pass. Positions 1 to 4 are top, bottom, left
// and right, 8 is the bottom right corner, and both 0 and the unknown 42 centre the label.
struct LabelCase {
    qint64 position;
    bool vertical;
    std::function<void(const QRect&)> check;
};

TEST_F(PlaceholderDrawingTest, TheLabelSitsWhereItsPositionSays)
{
    shape.setPlaceholderTypeString(QStringLiteral("Logo"));
    shape.setPlaceholderLabel(QStringLiteral("Logo"));
    shape.setPlaceholderLabelColor(Color::blackColor());
    const LabelCase cases[] = {
        {0, false, [](const QRect& b) { EXPECT_NEAR(b.center().y(), 50, 4); EXPECT_NEAR(b.center().x(), 50, 4); }},
        {1, false, [](const QRect& b) { EXPECT_LT(b.top(), 12); }},
        {2, false, [](const QRect& b) { EXPECT_GT(b.bottom(), 88); }},
        {3, false, [](const QRect& b) { EXPECT_LT(b.left(), 8); EXPECT_NEAR(b.center().y(), 50, 4); }},
        {4, false, [](const QRect& b) { EXPECT_GT(b.right(), 92); }},
        {8, false, [](const QRect& b) { EXPECT_GT(b.right(), 92); EXPECT_GT(b.bottom(), 88); }},
        {42, false, [](const QRect& b) { EXPECT_NEAR(b.center().y(), 50, 4); EXPECT_NEAR(b.center().x(), 50, 4); }},
        {0, true, [](const QRect& b) { EXPECT_GT(b.height(), b.width()); }},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.position);
        shape.setPlaceholderLabelPosition(c.position);
        shape.setPlaceholderLabelIsVertical(c.vertical);
        // The box holds the label alone, because this type has no silhouette and the stroke is
        // off. A null box ends the whole test, since its edges would mean nothing to the checks.
        const QRect box = inkBox(draw(shape, someView()));
        ASSERT_FALSE(box.isNull());
        c.check(box);
    }
}

TEST_F(PlaceholderDrawingTest, TheLabelShrinksToFitTheWidth)
{
    shape.setPlaceholderTypeString(QStringLiteral("Logo"));
    shape.setPlaceholderLabelColor(Color::blackColor());
    shape.setBounds({0, 0, 60, 100});
    // No label is set, so the default text is measured. Growing along with the frame shows that
    // the narrow label was limited by its width and not merely short.
    const QRect narrow = inkBox(draw(shape, someView()));
    EXPECT_LT(narrow.width(), 54);
    shape.setBounds({0, 0, 100, 100});
    const QRect wide = inkBox(draw(shape, someView()));
    EXPECT_GT(wide.width(), narrow.width());
}

TEST_F(RBGraphicDrawingTest, CopyToImageLaysTheGraphicInItsDrawingBounds)
{
    shape.setBounds({100, 100, 10, 10});
    shape.setDrawsStroke(false);
    shape.setFillType(RBGraphic::SolidFill);
    shape.setFillColor(kRed);
    // The size is 2 * (10 + 5 on either side) = 40. The call also changes the graphic: its bounds
    // are scaled and moved to start behind the margin, at (10, 10). The margin stays transparent.
    const QImage image = shape.copyToImageWithScale(2, 1, false, true);
    EXPECT_EQ(image.size(), QSize(40, 40));
    EXPECT_EQ(shape.bounds(), QRectF(10, 10, 20, 20));
    EXPECT_TRUE(isRed(pixel(image, 20, 20)));
    EXPECT_EQ(pixel(image, 5, 5).alpha(), 0);
}

TEST_F(RBGraphicDrawingTest, CopyToImageWithoutFlippedImageIsUpsideDownUnlessFlipped)
{
    // Builds a new shape for each call, because copyToImageWithScale changes the bounds of the
    // graphic it draws.
    const auto topOf = [](bool flipVertically, bool flippedImage) {
        TestShape g;
        g.setBounds({0, 0, 20, 20});
        g.setDrawsStroke(false);
        g.setFillType(RBGraphic::LinearGradientFill);  // black at the top, white at the bottom
        g.setFillColor(Color::blackColor());
        g.setFillColor1(Color::whiteColor());
        const QImage image = g.copyToImageWithScale(1, 1, flipVertically, flippedImage);
        // The image is 30 wide and high with a margin of 5, so row 6 is 1.5 / 20 into the
        // gradient, about 19. Upside down, the same row shows 18.5 / 20, about 236.
        return gray(image.pixelColor(15, 6));
    };
    EXPECT_LT(topOf(false, true), 30);
    EXPECT_GT(topOf(false, false), 225);
    EXPECT_LT(topOf(true, false), 30);
}

TEST_F(RBGraphicDrawingTest, CopyToImageScalesOpacity)
{
    shape.setBounds({0, 0, 10, 10});
    shape.setDrawsStroke(false);
    shape.setFillType(RBGraphic::SolidFill);
    shape.setFillColor(kRed);
    // The image starts transparent, so the opacity ends up in the alpha channel: 0.5 * 255 is
    // about 128.
    const QImage image = shape.copyToImageWithScale(1, 0.5, false, true);
    EXPECT_NEAR(pixel(image, 10, 10).alpha(), 128, 4);
}

TEST(RBGraphicImageDpiTest, ResolutionOfAPictureInItsDrawingSize)
{
    // Across, 300 pixels over 72 points are 300 dpi; down, 150 pixels over 72 points are 150, and
    // the lower figure is returned. A null image has no pixels to measure and gives 72.
    EXPECT_EQ(RBGraphic::dpiOfImage(QImage(300, 150, QImage::Format_RGB32), {72, 72}), 150);
    EXPECT_EQ(RBGraphic::dpiOfImage(QImage(), {72, 72}), 72);
}

}  // namespace
