/*
 * Checks the split view's dividers: where they can be grabbed, how they are drawn and how far a
 * drag may push them. The geometry tests ask for the rectangles directly, while the drag tests
 * share a window with three equal panes and send real mouse events to whichever widget lies under
 * the press. A drag step holds the pointer within limits taken from the panes' minimum widths,
 * then moves the divider by the pointer's travel, so the divider keeps its offset from the
 * pointer.
 */
#include "labelora/inspector/RBSplitView.h"

#include "platform/foundation/NotificationCenter.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(RBSplitViewTest, GrabStripsLieInTheFollowingPaneAndDisabledDividersHaveNone)
{
    RBSplitView split(true);
    split.resize(300, 200);
    for (int i = 0; i < 3; ++i)
        split.addSubview(new QWidget);
    split.setSubviewLengths({ 100, 100, 100 });
    // Taken from the pane's real geometry, because the default divider thickness shifts the panes
    // away from round hundreds.
    const QRectF second = split.subviews().at(1)->geometry();
    EXPECT_EQ(split.dividerRectAtIndex(0), QRectF(second.x(), second.y(), 8, second.height()));
    // The array lists the dividers that stay enabled, so divider 0 loses its strip and divider 1
    // keeps it.
    split.setDividerEnabledArray({ 1 });
    EXPECT_TRUE(split.dividerRectAtIndex(0).isEmpty());
    const QRectF third = split.subviews().at(2)->geometry();
    EXPECT_EQ(split.dividerRectAtIndex(1), QRectF(third.x(), third.y(), 8, third.height()));
    EXPECT_TRUE(split.dividerRectAtIndex(2).isEmpty()) << "no divider after the last pane";

    // With false the panes are stacked, so the strip is 8 points high and runs across the full
    // width.
    RBSplitView rows(false);
    rows.resize(200, 300);
    rows.addSubview(new QWidget);
    rows.addSubview(new QWidget);
    rows.setSubviewLengths({ 120, 180 });
    const QRectF lower = rows.subviews().at(1)->geometry();
    EXPECT_EQ(rows.dividerRectAtIndex(0), QRectF(lower.x(), lower.y(), lower.width(), 8));
}

TEST(RBSplitViewTest, OnePointDividerIsAGreyLine)
{
    RBSplitView split(true);
    split.resize(200, 50);
    split.setDividerThickness(1);
    split.addSubview(new QWidget);
    split.addSubview(new QWidget);
    // 80 + 1 + 119 fills the 200 points exactly, so the lengths need no adjusting and the line
    // sits on a whole pixel.
    split.setSubviewLengths({ 80, 119 });
    QImage image(split.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    split.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int at = int(split.positionOfDivider(0));
    EXPECT_EQ(image.pixelColor(at, 25), QColor(155, 155, 155));
}

// Three panes of 200 side by side, no divider thickness, the drawn divider on.
struct DrawnSplit {
    // Must stay above split: members are destroyed in reverse order, so split leaves its parent
    // before the window deletes its remaining children.
    QWidget window;
    RBSplitView split { true, &window };
    DrawnSplit()
    {
        window.resize(600, 100);
        split.setGeometry(0, 0, 600, 100);
        split.setDividerThickness(0);
        for (int i = 0; i < 3; ++i)
            split.addSubview(new QWidget);
        split.setSubviewLengths({ 200, 200, 200 });
        split.setUseArtificialDivider(true);
        window.show();
    }
    // Press at x, one move where it went down, then moves to each x; released at the end.
    void drag(int pressX, const std::vector<int>& toX)
    {
        // The press goes to the widget really under the pointer, a grab strip or a pane, and later
        // moves go to the same one even when the pointer has left it, as Qt does while a button is
        // held.
        QWidget* under = split.childAt(pressX, 50);
        QWidget* target = under ? under : &split;
        const auto at = [&](int x) { return target->mapFrom(&split, QPoint(x, 50)); };
        QTest::mousePress(target, Qt::LeftButton, {}, at(pressX));
        // Travel is counted from the press position: pressing at 205 and moving on to 255 is 50
        // points.
        QTest::mouseMove(target, at(pressX));
        for (int x : toX)
            QTest::mouseMove(target, at(x));
        QTest::mouseRelease(target, Qt::LeftButton, {}, at(toX.empty() ? pressX : toX.back()));
    }
};

TEST(RBSplitViewTest, DrawnDividerDragStaysWithinThePaneMinimums)
{
    struct Case {
        const char* name;
        // A minimum of 0 stands for the default of 100, as the first cases show.
        double min0, min1, min2;
        // An empty list leaves both dividers enabled; { 1 } enables only the second.
        QList<int> enabled;
        int pressX;
        int toX;
        double divider0, divider1;
    };
    // A drag step moves the divider by the clamped pointer's travel; the first divider starts
    // at 200, the second at 400, and a press 5 points into a strip is 5 points past it.
    const Case cases[] = {
        { "follows the pointer", 0, 0, 0, {}, 205, 255, 250, 400 },
        { "first pane keeps 100", 0, 0, 0, {}, 205, 20, 95, 400 },
        { "second pane keeps 100", 0, 0, 0, {}, 205, 390, 295, 400 },
        { "own minimums", 50, 150, 0, {}, 205, 20, 45, 400 },
        { "own minimum of the pane after", 50, 150, 0, {}, 205, 390, 245, 400 },
        { "lower limit wins when they cross", 300, 300, 0, {}, 205, 150, 295, 400 },
        { "second divider uses the second and third minimums", 0, 50, 120, {}, 405, 200, 200, 245 },
        { "second divider, third pane keeps its minimum", 0, 50, 120, {}, 405, 590, 200, 475 },
        { "disabled divider does not move", 0, 0, 0, { 1 }, 205, 255, 200, 400 },
        { "enabled divider still moves", 0, 0, 0, { 1 }, 405, 455, 200, 450 },
        { "press before the divider drags nothing", 0, 0, 0, {}, 197, 255, 200, 400 },
    };
    // Traced for "first pane keeps 100": the pointer is held at 100, its travel is 100 - 205 =
    // -105, and the divider goes from 200 to 95. When 300 and 300 cross, the lower limit is 300
    // and the upper 400 - 300 = 100; the lower wins, so the travel is 95 and the divider ends at
    // 295. For the second divider the limits start from the second pane: 200 + 50 = 250 gives 250
    // - 405 = -155 and ends at 245.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view for each case, as a drag leaves the panes changed.
        DrawnSplit s;
        s.split.setViewMinWidth0(c.min0, c.min1, c.min2);
        s.split.setDividerEnabledArray(c.enabled);
        s.drag(c.pressX, { c.toX });
        EXPECT_DOUBLE_EQ(s.split.positionOfDivider(0), c.divider0);
        EXPECT_DOUBLE_EQ(s.split.positionOfDivider(1), c.divider1);
        EXPECT_EQ(s.split.draggingDividerIndex(), -1) << "the release ends the drag";
    }
}

TEST(RBSplitViewTest, DragStepsAreAnnouncedAndEachDragFindsFreshLimits)
{
    DrawnSplit s;
    platform::ScopedObserver observer;
    QStringList heard;
    for (const QString& name : { RBSplitView::willResizeSubviewsNotification, RBSplitView::didResizeSubviewsNotification })
        observer.observe(name, static_cast<platform::SplitView*>(&s.split),
            [&](const platform::Notification& n) { heard << n.name; });
    // A clamped step that moves nothing is not announced.
    s.drag(205, { 255, 600, 650 });
    // Two steps move the divider, to 250 and then to 295, where the pointer is held at 300. The
    // step to 650 is held at 300 as well, so it adds nothing: two moves with two notifications
    // each make 4.
    EXPECT_EQ(heard.size(), 4);
    EXPECT_EQ(heard.front(), RBSplitView::willResizeSubviewsNotification);
    EXPECT_EQ(heard.back(), RBSplitView::didResizeSubviewsNotification);
    EXPECT_DOUBLE_EQ(s.split.positionOfDivider(0), 295);
    // A press and release without moving ends that drag; the next starts from the new frames.
    s.drag(300, {});
    // The divider stands at 295, so 300 is again 5 points into its strip. The pointer is held at
    // 100 and travels -200, which ends at 95.
    s.drag(300, { 100 });
    EXPECT_DOUBLE_EQ(s.split.positionOfDivider(0), 95);
}

TEST(RBSplitViewTest, GrabStripsShowTheResizeCursorAndFollowThePanes)
{
    DrawnSplit s;
    // Three points into the second pane the strip is found and not the pane, so it is a widget of
    // its own lying on top.
    QWidget* strip = s.split.childAt(203, 50);
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(s.split.subviews().at(1) == strip);
    EXPECT_EQ(strip->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(strip->geometry(), QRect(200, 0, 8, 100));
    s.split.setSubviewLengths({ 150, 250, 200 });
    // The same widget has moved with its pane; the pointer taken above is still good after a new
    // layout.
    EXPECT_EQ(strip->geometry(), QRect(150, 0, 8, 100));
    s.split.setUseArtificialDivider(false);
    // With the drawn divider off, the point at 203 belongs to the second pane itself, which now
    // spans 150 to 400.
    EXPECT_EQ(s.split.childAt(203, 50), s.split.subviews().at(1));
}

} // namespace
