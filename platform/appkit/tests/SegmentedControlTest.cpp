/*
 * Checks how a segmented control turns presses and releases into selection changes and actions.
 * The tests share one layout: three segments 30 pixels wide, so x 0 to 29 is segment 0, 30 to 59
 * is segment 1 and 60 to 89 is segment 2. The action records the clicked segment, while the
 * tracking mode decides what stays selected afterwards.
 */
#include "platform/appkit/SegmentedControl.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gmock/gmock.h>

using platform::SegmentedCell;
using platform::SegmentedControl;

namespace {

void mouse(QWidget& widget, QEvent::Type type, const QPoint& at)
{
    // Qt reports the buttons still held after the event, so a release carries none while a press
    // carries the left one.
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget, const QPoint& at)
{
    mouse(widget, QEvent::MouseButtonPress, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

struct Clicks {
    QList<int> segments;
};

// The action keeps a reference to clicks, so the control must get no more clicks once that object
// is gone.
void makeThree(SegmentedControl& control, Clicks& clicks)
{
    control.setSegmentCount(3);
    for (int i = 0; i < 3; ++i) {
        control.setWidth(30, i);
        control.setLabel(QString::number(i), i);
    }
    control.resize(90, 22);
    control.setAction(
        [&clicks](SegmentedControl& sender) { clicks.segments.append(sender.clickedSegment()); });
}

TEST(SegmentedControl, AClickRunsTheActionWithTheSegmentUnderTheMouse)
{
    struct Case {
        SegmentedCell::TrackingMode mode;
        int x;
        int clicked;
        int selectedAfter;
    };
    // x 89 is the last pixel of the last segment. A momentary control still reports its click but
    // ends with no selection, -1.
    const Case cases[] = {
        { SegmentedCell::TrackingMode::SelectOne, 5, 0, 0 },
        { SegmentedCell::TrackingMode::SelectOne, 45, 1, 1 },
        { SegmentedCell::TrackingMode::SelectOne, 89, 2, 2 },
        { SegmentedCell::TrackingMode::Momentary, 45, 1, -1 },
    };
    for (const Case& c : cases) {
        SegmentedControl control;
        Clicks clicks;
        makeThree(control, clicks);
        control.cell().setTrackingMode(c.mode);
        click(control, QPoint(c.x, 10));
        EXPECT_EQ(clicks.segments, QList<int> { c.clicked }) << c.x;
        EXPECT_EQ(control.selectedSegment(), c.selectedAfter) << c.x;
    }
}

TEST(SegmentedControl, APressThatEndsOnAnotherSegmentRunsNothingAndKeepsTheSelection)
{
    SegmentedControl control;
    Clicks clicks;
    makeThree(control, clicks);
    control.setSelectedSegment(2);
    mouse(control, QEvent::MouseButtonPress, QPoint(5, 10));
    EXPECT_EQ(control.selectedSegment(), 0) << "pressed shows as selected";
    // Letting go over segment 1 cancels the press on segment 0, so the earlier selection of 2
    // comes back and no action runs.
    mouse(control, QEvent::MouseButtonRelease, QPoint(45, 10));
    EXPECT_TRUE(clicks.segments.isEmpty());
    EXPECT_EQ(control.selectedSegment(), 2);
    // The segments end at x 90, so 95 belongs to none.
    EXPECT_EQ(control.cell().segmentAtX(95), -1);
}

TEST(SegmentedControl, TheSelectedSegmentIsDrawnInItsOwnLook)
{
    SegmentedControl control;
    Clicks clicks;
    makeThree(control, clicks);
    control.setSelectedSegment(1);
    const QImage shot = control.grab().toImage();
    // The points lie at the middle of each segment at the same height, so a difference comes from
    // the selection. The two unselected segments must match.
    EXPECT_NE(shot.pixelColor(45, 3), shot.pixelColor(15, 3));
    EXPECT_EQ(shot.pixelColor(15, 3), shot.pixelColor(75, 3));
}

TEST(SegmentedControl, SelectAnySegmentsToggleOnTheirOwnAndDisabledOnesTakeNoClick)
{
    SegmentedControl control;
    Clicks clicks;
    makeThree(control, clicks);
    control.cell().setTrackingMode(SegmentedCell::TrackingMode::SelectAny);
    control.setSelected(true, 1);
    control.setSelected(true, 2);
    // Segments 1 and 2 are both on, which this mode allows, and a click flips just the one under
    // the mouse.
    click(control, QPoint(45, 10));
    EXPECT_FALSE(control.isSelectedForSegment(1)) << "a click turns the segment off";
    EXPECT_TRUE(control.isSelectedForSegment(2)) << "the other keeps its state";
    click(control, QPoint(45, 10));
    EXPECT_TRUE(control.isSelectedForSegment(1));
    EXPECT_EQ(clicks.segments, (QList<int> { 1, 1 }));

    // A press that ends elsewhere changes nothing.
    mouse(control, QEvent::MouseButtonPress, QPoint(45, 10));
    mouse(control, QEvent::MouseButtonRelease, QPoint(75, 10));
    EXPECT_TRUE(control.isSelectedForSegment(1));

    control.setEnabled(false, 0);
    click(control, QPoint(5, 10));
    // A click from code is refused for a disabled segment just like one from the mouse, so the
    // count stays at the two earlier clicks.
    control.performClick(0);
    EXPECT_EQ(clicks.segments.size(), 2) << "a disabled segment runs no action";
    EXPECT_FALSE(control.isSelectedForSegment(0));
    EXPECT_TRUE(control.isEnabledForSegment(1));

    control.setTag(7, 2);
    EXPECT_EQ(control.tagForSegment(2), 7);
    // There is no segment 5, and its tag reads as 0.
    EXPECT_EQ(control.tagForSegment(5), 0);
}

} // namespace
