/*
 * Checks a dial's angle and distance arithmetic, its snapping and its response to the mouse. The
 * fixture holds one dial and a counter that the dial's action raises, so a test can read both the
 * resulting position and how often the owner was told. Some tests set values directly, while
 * others send press, move and release through one helper and compare the angle with atan2 of the
 * pointer's offset from the centre. Widget y grows downwards but radian angles grow upwards from 3
 * o'clock, so a pointer at (51, 22) counts as 19 right and 10 up.
 */
#include "labelora/inspector/JQCircularSlider.h"

#include "testing/MouseGestures.h"

#include "platform/graphics/ImageResources.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

double radians(double degrees)
{
    return degrees * pi / 180;
}

// A 64-point dial: its track's centre at (32, 32), the knob 18.5 points out at full distance.
class JQCircularSliderTest : public ::testing::Test {
protected:
    JQCircularSliderTest()
    {
        // Must come before the grab() below, so that the first drawing can find its images.
        platform::ImageResources::sharedResources().setResourceFolder(
            QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
        slider.resize(64, 64);
        slider.setAction([this](JQCircularSlider*) { ++actions; });
        slider.grab(); // the first drawing sets the knob's hit radius
    }
    // The result is in the slider's current units: radians, unless the test has called
    // setAngleUnits().
    double angle() const
    {
        double a = 0;
        slider.getAngle(&a, nullptr);
        return a;
    }
    double distance() const
    {
        double d = 0;
        slider.getAngle(nullptr, &d);
        return d;
    }
    void send(QEvent::Type type, QPointF point, Qt::KeyboardModifiers modifiers = {})
    {
        // A release reports no button as still held, while a press and a move report the left one,
        // as in a real drag.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        testing_support::sendMouse(&slider, type, point, Qt::LeftButton, buttons, modifiers);
    }

    JQCircularSlider slider;
    int actions = 0;
};

TEST_F(JQCircularSliderTest, DegreesAreClockwiseFromTheTop)
{
    slider.setAngleUnits(JQCircularSlider::Degrees);
    // At 0 degrees the knob is straight above the centre, at y = 32 - 18.5 = 13.5; at 90 it is to
    // the right, at x = 32 + 18.5 = 50.5.
    const struct {
        double degrees;
        QPointF knob;
    } cases[] = { { 0, { 32, 13.5 } }, { 90, { 50.5, 32 } }, { 270, { 13.5, 32 } }, { 180, { 32, 50.5 } } };
    for (const auto& c : cases) {
        slider.setAngle(c.degrees, 1);
        EXPECT_NEAR(angle(), c.degrees, 1e-9) << c.degrees;
        EXPECT_NEAR(slider.knobCenter().x(), c.knob.x(), 1e-9) << c.degrees;
        EXPECT_NEAR(slider.knobCenter().y(), c.knob.y(), 1e-9) << c.degrees;
    }
}

TEST_F(JQCircularSliderTest, SnappingTakesTheNearerMarkAndTheUpperOnATie)
{
    slider.setSnapBehavior(JQCircularSlider::AlwaysSnap);
    // The marks lie 45 degrees apart. 50 is 5 from 45 and 40 from 90, so it goes to 45; 22.5 is
    // halfway between 0 and 45 and goes up. 225 also checks the range, since it comes back as 225
    // - 360 = -135.
    const struct {
        double degrees;
        double snapped;
    } cases[] = { { 50, 45 }, { 100, 90 }, { 22.5, 45 }, { 359.9, 0 }, { 225, -135 }, { -100, -90 }, { 180, 180 } };
    for (const auto& c : cases) {
        // snapAngle() changes both values in place and takes radians, so each case is converted on
        // the way in and again for the comparison.
        double a = radians(c.degrees);
        double d = 1;
        EXPECT_TRUE(slider.snapAngle(&a, &d));
        EXPECT_NEAR(a, radians(c.snapped), 1e-12) << c.degrees;
        EXPECT_GT(a, -pi) << "snapped angles lie in (-pi, pi]";
        EXPECT_LE(a, pi);
        EXPECT_EQ(d, 1);
    }
    slider.setSnapBehavior(JQCircularSlider::NeverSnap);
    double a = radians(50);
    double d = 1;
    EXPECT_FALSE(slider.snapAngle(&a, &d));
    // Exact equality on purpose: with snapping off the angle must come back untouched, not merely
    // close.
    EXPECT_EQ(a, radians(50));
}

TEST_F(JQCircularSliderTest, ConstraintsKeepTheKnobOnTheRimOrTheCentre)
{
    slider.setMaximumDistance(10);
    slider.setAllowsNonEdgePositions(false);
    // With the maximum at 10 and only rim or centre allowed, the nearer of the two wins: 3 falls
    // to 0, 6 goes out to 10, and 14 comes back to 10. Without the centre every distance ends on
    // the rim, even 0.
    const struct {
        bool allowsCenter;
        double distance;
        double result;
    } cases[] = { { true, 3, 0 }, { true, 6, 10 }, { true, 14, 10 }, { false, 3, 10 }, { false, 0, 10 } };
    for (const auto& c : cases) {
        slider.setAllowsCenterPoint(c.allowsCenter);
        slider.setXOffset(c.distance, 0);
        EXPECT_EQ(distance(), c.result) << c.distance << (c.allowsCenter ? " with centre" : "");
    }
    // Anywhere inside, but never beyond the rim; no centre point: 0.01 out.
    slider.setAllowsNonEdgePositions(true);
    // The last case above left the centre point disallowed, and the 0.01 expected below depends on
    // that.
    slider.setXOffset(25, 0);
    EXPECT_EQ(distance(), 10);
    slider.setXOffset(0, 0);
    EXPECT_EQ(distance(), 0.01);
    EXPECT_EQ(angle(), 0);
}

TEST_F(JQCircularSliderTest, MaximumDistanceMustBeAboveZero)
{
    slider.setMaximumDistance(4);
    // NaN needs its own case because every ordered comparison with it is false, so a plain "<= 0"
    // check would let it through.
    for (double bad : { 0.0, -2.0, std::nan("") }) {
        slider.setMaximumDistance(bad);
        EXPECT_EQ(slider.maximumDistance(), 4) << bad;
    }
    slider.setXOffset(3, 0);
    // The knob's place depends on the distance relative to the maximum, so a zero or NaN maximum
    // would show up here as a coordinate that is not finite.
    EXPECT_TRUE(std::isfinite(slider.knobCenter().x()));
}

TEST_F(JQCircularSliderTest, SettingTheSameValuesDoesNotRedraw)
{
    slider.setAngle(1.0, 0.5);
    const int redraws = slider.redrawCount();
    slider.setAngle(1.0, 0.5);
    // The same point as above given as x and y: angle 1.0 at distance 0.5. It must count as
    // unchanged although it arrives by another setter.
    slider.setXOffset(0.5 * std::cos(1.0), 0.5 * std::sin(1.0));
    // Eight marks is what the dial already has, which fits the 45-degree steps in the snapping
    // test.
    slider.setNumberOfSnapMarks(8);
    EXPECT_EQ(slider.redrawCount(), redraws);
}

TEST_F(JQCircularSliderTest, AltDragMovesTheKnobAtATenth)
{
    slider.setContinuous(false);
    // The knob at 3 o'clock, grabbed at its centre.
    send(QEvent::MouseButtonPress, QPointF(51, 32));
    ASSERT_TRUE(slider.isBallHighlighted());
    // The pointer is now 19 right of the centre and 10 above it, and without Alt the knob follows
    // it exactly.
    send(QEvent::MouseMove, QPointF(51, 22));
    EXPECT_NEAR(angle(), std::atan2(10, 19), 1e-9);
    // Alt pressed here: from now on a tenth of the way.
    send(QEvent::MouseMove, QPointF(51, 22), Qt::AltModifier);
    // Fine mode counts from where Alt went down, at height 10: ten more points up add only one,
    // giving 11. Counting from the click instead would give 2.
    send(QEvent::MouseMove, QPointF(51, 12), Qt::AltModifier);
    EXPECT_NEAR(angle(), std::atan2(11, 19), 1e-9);
    // Released: the knob jumps back under the pointer.
    send(QEvent::MouseMove, QPointF(51, 12));
    EXPECT_NEAR(angle(), std::atan2(20, 19), 1e-9);
    EXPECT_EQ(actions, 0) << "a non-continuous dial acts only at mouse-up";
    send(QEvent::MouseButtonRelease, QPointF(51, 12));
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(slider.isBallHighlighted());
}

TEST_F(JQCircularSliderTest, AltAtTheClickStartsFineModeThere)
{
    // With Alt already held at the press, the click itself is the starting point: 20 points up
    // become 2.
    send(QEvent::MouseButtonPress, QPointF(51, 32), Qt::AltModifier);
    send(QEvent::MouseMove, QPointF(51, 12), Qt::AltModifier);
    EXPECT_NEAR(angle(), std::atan2(2, 19), 1e-9);
    send(QEvent::MouseButtonRelease, QPointF(51, 12), Qt::AltModifier);
}

TEST_F(JQCircularSliderTest, ContinuousDialActsAtTheClickEveryStepAndTheRelease)
{
    // A click on the track moves the knob there at once.
    send(QEvent::MouseButtonPress, QPointF(32, 14));
    EXPECT_NEAR(angle(), pi / 2, 1e-9);
    // Three kinds of event each fire the action once here: the press makes 1, the two moves make 3
    // and the release makes 4.
    EXPECT_EQ(actions, 1);
    send(QEvent::MouseMove, QPointF(20, 20));
    send(QEvent::MouseMove, QPointF(14, 32));
    EXPECT_EQ(actions, 3);
    send(QEvent::MouseButtonRelease, QPointF(14, 32));
    EXPECT_EQ(actions, 4);
    // Straight left is the seam of the angle range, where pi and -pi mean the same direction, so
    // only the size is compared.
    EXPECT_NEAR(std::abs(angle()), pi, 1e-9);
}

TEST_F(JQCircularSliderTest, ClicksOffTheRimAndOnADisabledDialDoNothing)
{
    slider.setAllowsNonEdgePositions(false);
    slider.setAngle(0, 1);
    send(QEvent::MouseButtonPress, QPointF(32, 25)); // 7 points from the centre: inside the ring
    send(QEvent::MouseButtonRelease, QPointF(32, 25));
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(angle(), 0);

    // Position rules are relaxed again so that only the disabled state can be what stops this
    // click; on an enabled dial the same point turns the knob to pi / 2.
    slider.setAllowsNonEdgePositions(true);
    slider.setEnabled(false);
    send(QEvent::MouseButtonPress, QPointF(32, 14));
    send(QEvent::MouseButtonRelease, QPointF(32, 14));
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(angle(), 0);
}

TEST_F(JQCircularSliderTest, ShiftSnapsWhileDragging)
{
    slider.setSnapBehavior(JQCircularSlider::SnapWithShift);
    send(QEvent::MouseButtonPress, QPointF(51, 32));
    // The pointer is 13 right and 12 up, about 42.7 degrees, so the nearest mark is 45.
    send(QEvent::MouseMove, QPointF(45, 20), Qt::ShiftModifier);
    EXPECT_NEAR(angle(), pi / 4, 1e-9);
    // The pointer has not moved, only Shift is gone: the modifier is read anew at each move and
    // the free angle returns.
    send(QEvent::MouseMove, QPointF(45, 20));
    EXPECT_NEAR(angle(), std::atan2(12, 13), 1e-9);
    send(QEvent::MouseButtonRelease, QPointF(45, 20));
}

TEST_F(JQCircularSliderTest, DisabledDialDrawsTheInactiveKnobAtReducedOpacity)
{
    slider.setAngle(0, 1);
    const auto knobPixel = [&] {
        QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so the image keeps the alpha the
        // dial itself painted. The sampled pixel lies in the knob, which at angle 0 and full
        // distance is centred on (50.5, 32).
        slider.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixelColor(50, 32);
    };
    EXPECT_NEAR(knobPixel().alphaF(), 1.0, 0.01);
    slider.setEnabled(false);
    // Two layers at 0.6 each let 0.4 through, so 0.4 * 0.4 = 0.16 remains see-through and the
    // expected alpha is 0.84.
    const QColor disabled = knobPixel();
    // The knob at 0.6 over the track at 0.6.
    EXPECT_NEAR(disabled.alphaF(), 1 - 0.4 * 0.4, 0.02);
    // The inactive knob is grey.
    EXPECT_NEAR(disabled.redF(), disabled.blueF(), 0.05);
}

} // namespace
