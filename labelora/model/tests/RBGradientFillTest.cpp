// The gradient renderer: the axis of each shading for angles and centres,
// and the shadings drawn for linear and radial gradients.
#include "labelora/model/RBGradientFill.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

// One drawing call as drawGradientInRect issues it. For a linear shading center holds the end of
// the axis and radius carries nothing; for a radial one center and radius give the circle.
struct ShadingCall {
    QPointF start;
    QPointF center;
    double radius;
};

// Records the shadings instead of painting them.
class RecordingGradientFill : public RBGradientFill {
public:
    void drawGradientFromStartPoint(const QPointF& start, const QPointF& center, double radius) const override
    {
        // The base method isn't called, so nothing is painted. The tests compare by index, so the
        // order of the calls counts.
        calls.push_back({start, center, radius});
    }
    // Mutable because the override has to stay const. The list grows over several draws until a
    // test clears it.
    mutable std::vector<ShadingCall> calls;
};

void expectPoint(const QPointF& actual, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), x, tolerance);
    EXPECT_NEAR(actual.y(), y, tolerance);
}

// With sides of 100, a centre of 0.25 lies 25 units along a vertical axis and a centre size of
// 0.01 makes a band 1 unit wide.
const QRectF kSquare(0, 0, 100, 100);

struct LinearCase {
    double angle;
    double center;
    QPointF firstStart, firstEnd;
    QPointF mirroredStart, mirroredEnd;
    // The rows for 90 and 270 list their points to two decimals, so they need 0.01 where the
    // others take 1e-9.
    double tolerance;
};

class LinearGradientTest : public testing::TestWithParam<LinearCase> {};

TEST_P(LinearGradientTest, TwoShadingsMirroredThroughTheCentre)
{
    const LinearCase& c = GetParam();
    RecordingGradientFill fill;
    fill.setGradientType(2, c.center, 0.01, c.angle);
    fill.drawGradientInRect(kSquare);
    // Must be fatal: the lines below index both calls.
    ASSERT_EQ(fill.calls.size(), 2u);
    expectPoint(fill.calls[0].start, c.firstStart.x(), c.firstStart.y(), c.tolerance);
    expectPoint(fill.calls[0].center, c.firstEnd.x(), c.firstEnd.y(), c.tolerance);
    expectPoint(fill.calls[1].start, c.mirroredStart.x(), c.mirroredStart.y(), c.tolerance);
    expectPoint(fill.calls[1].center, c.mirroredEnd.x(), c.mirroredEnd.y(), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, LinearGradientTest,
    testing::Values(LinearCase{0, 1, {50, 0}, {50, 99.5}, {50, 100}, {50, 100.5}, 1e-9},
                    LinearCase{180, 1, {50, 0}, {50, 0.5}, {50, 100}, {50, -0.5}, 1e-9},
                    LinearCase{0, 0.5, {50, 0}, {50, 49.5}, {50, 100}, {50, 50.5}, 1e-9},
                    LinearCase{180, 0.5, {50, 0}, {50, 50.5}, {50, 100}, {50, 49.5}, 1e-9},
                    LinearCase{45, 1, {100, 0}, {0.5, 99.5}, {0, 100}, {-0.5, 100.5}, 1e-9},
                    LinearCase{315, 1, {0, 0}, {99.5, 99.5}, {100, 100}, {100.5, 100.5}, 1e-9},
                    // 135 is laid out like 315 and 225 like 45, with the centre reversed.
                    LinearCase{135, 1, {0, 0}, {0.5, 0.5}, {100, 100}, {-0.5, -0.5}, 1e-9},
                    LinearCase{225, 1, {100, 0}, {99.5, 0.5}, {0, 100}, {100.5, -0.5}, 1e-9},
                    LinearCase{90, 1, {100.04, 49.96}, {0.46, 50.04}, {-0.04, 50.04}, {-0.54, 50.04}, 0.01},
                    LinearCase{270, 1, {-0.04, 49.96}, {99.54, 50.04}, {100.04, 50.04}, {100.54, 50.04}, 0.01}));

TEST(RBGradientFillTest, NegativeAnglesKeepTheirSign)
{
    // a <= 0 is used as it is: -45 leans like 45 after the mirror of negative working angles.
    RBGradientFill fill;
    fill.setGradientType(2, 1, 0.01, -45);
    QPointF start, center;
    double radius = 0;
    // Called directly, without drawGradientInRect, so no band is taken off: the end is (0, 100),
    // where the row for 45 has (0.5, 99.5).
    fill.calculateGradientStartPoint(&start, &center, &radius, 1, kSquare);
    expectPoint(start, 100, 0);
    expectPoint(center, 0, 100);
    EXPECT_EQ(radius, 0);  // written for radial gradients only
}

// A centre of -1 stands for none and acts like 1 here: the first shading ends at 100 - 0.5 = 99.5.
TEST(RBGradientFillTest, NoCentreIsTheFarEdgeForLinearGradients)
{
    RecordingGradientFill fill;
    fill.setGradientType(2, -1, 0.01, 0);
    fill.drawGradientInRect(kSquare);
    ASSERT_EQ(fill.calls.size(), 2u);
    expectPoint(fill.calls[0].center, 50, 99.5);
}

TEST(RBGradientFillTest, CentresOutsideTheAxisDropAShading)
{
    RecordingGradientFill fill;
    fill.setGradientType(2, 1.5, 0.01, 0);  // beyond the far edge: no mirrored shading
    fill.drawGradientInRect(kSquare);
    EXPECT_EQ(fill.calls.size(), 1u);
    // Without this the second count would include the shading of the first draw.
    fill.calls.clear();
    fill.setGradientType(2, -0.5, 0.01, 0);  // before the start edge: no first shading
    fill.drawGradientInRect(kSquare);
    EXPECT_EQ(fill.calls.size(), 1u);
}

// A centre size of 0 takes nothing off either side, so both shadings end at 0.25 * 100 = 25.
TEST(RBGradientFillTest, WithoutBandTheShadingsMeetAtTheCentre)
{
    RecordingGradientFill fill;
    fill.setGradientType(2, 0.25, 0, 0);
    fill.drawGradientInRect(kSquare);
    ASSERT_EQ(fill.calls.size(), 2u);
    expectPoint(fill.calls[0].center, 50, 25);
    expectPoint(fill.calls[1].center, 50, 25);
}

struct RadialCase {
    double center;
    double centerSize;
    QPointF circleCenter;
    double radius;
};

class RadialGradientTest : public testing::TestWithParam<RadialCase> {};

TEST_P(RadialGradientTest, OneShadingAboutTheCentre)
{
    const RadialCase& c = GetParam();
    RecordingGradientFill fill;
    fill.setGradientType(3, c.center, c.centerSize, 0);
    fill.drawGradientInRect(QRectF(0, 0, 100, 60));
    ASSERT_EQ(fill.calls.size(), 1u);
    expectPoint(fill.calls[0].center, c.circleCenter.x(), c.circleCenter.y());
    EXPECT_DOUBLE_EQ(fill.calls[0].radius, c.radius);
}

// The centre moves the circle down the height only: 1 gives y = 60 while x stays at 50. For radial
// gradients -1 means the middle, unlike the far edge of linear ones, so the last row expects the
// circle of the first.
INSTANTIATE_TEST_SUITE_P(Circles, RadialGradientTest,
                         testing::Values(RadialCase{0.5, 0.01, {50, 30}, 30}, RadialCase{1, 0.01, {50, 60}, 45},
                                         RadialCase{-1, 0.2, {50, 30}, 30}));

TEST(RBGradientFillTest, AFreshRendererIsAnUncentredLinearGradient)
{
    const RBGradientFill fill;
    EXPECT_EQ(fill.gradientType(), 2);
    EXPECT_EQ(fill.gradientCenter(), -1);
    EXPECT_EQ(fill.gradientCenterSize(), 0);
    EXPECT_EQ(fill.gradientAngle(), 0);
    EXPECT_EQ(fill.startColor(), nullptr);
}

TEST(RBGradientFillTest, OtherTypesDrawNothing)
{
    RecordingGradientFill fill;
    fill.setGradientType(5, 0.5, 0.01, 0);
    fill.drawGradientInRect(kSquare);
    fill.setGradientType(1, -1, 0.01, 0);
    fill.drawGradientInRect(kSquare);
    // One check covers both draws, as the recorder was not cleared between them.
    EXPECT_TRUE(fill.calls.empty());
}

}  // namespace
