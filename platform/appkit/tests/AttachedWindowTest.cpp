/*
 * Checks a window that hangs beside a point with an arrow towards it: the placement arithmetic,
 * the mask, and what happens when the parent or the window goes. Placement is computed from plain
 * values without a window; the other tests build real windows over a parent widget and read back
 * size, mask and positions.
 */
#include "platform/appkit/AttachedWindow.h"

#include <QPointer>
#include <QRegion>

#include <gmock/gmock.h>

using platform::AttachedWindow;

namespace {

TEST(AttachedWindow, TheWindowSitsBesideThePointAndStaysInsideTheAvailableScreen)
{
    const QRect available(0, 0, 1000, 800);
    // The frame is in the coordinates of the point, the tip in those of the window. First case: x
    // is 500 - 5 - 230 = 265 and y is 400 - 50 = 350, with the tip halfway down the right edge.
    // For the point at y 20 the top would be -30; it moves to 0 and the tip goes to 20 to stay
    // level with the point.
    struct Case {
        QPointF point;
        AttachedWindow::Side side;
        QRect frame;
        QPointF tip;
    };
    // Content 200 × 100, arrow 30, distance 5, no border: the window is 230 × 100.
    const Case cases[] = {
        { { 500, 400 }, AttachedWindow::Side::Left, { 265, 350, 230, 100 }, { 230, 50 } },
        { { 500, 400 }, AttachedWindow::Side::Right, { 505, 350, 230, 100 }, { 0, 50 } },
        { { 500, 20 }, AttachedWindow::Side::Left, { 265, 0, 230, 100 }, { 230, 20 } },
        { { 500, 790 }, AttachedWindow::Side::Right, { 505, 700, 230, 100 }, { 0, 90 } },
        { { 100, 400 }, AttachedWindow::Side::Left, { 0, 350, 230, 100 }, { 230, 50 } },
        { { 900, 400 }, AttachedWindow::Side::Right, { 770, 350, 230, 100 }, { 0, 50 } },
    };
    for (const Case& c : cases) {
        const AttachedWindow::Placement placement
            = AttachedWindow::placement(QSize(200, 100), c.point, c.side, 5, 30, 0, available);
        EXPECT_EQ(placement.frame, c.frame) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(placement.arrowTip, c.tip) << c.point.x() << "," << c.point.y();
        EXPECT_TRUE(available.contains(placement.frame));
    }
}

// Without a compositor the see-through rest of the window would show black:
// the window is masked to its body and arrow.
TEST(AttachedWindow, TheWindowIsMaskedToItsBodyAndArrow)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* content = new QWidget;
    content->resize(200, 100);
    AttachedWindow window(content, QPointF(20, 150), &parent, AttachedWindow::Side::Right, 0);
    window.setBorderWidth(0);
    window.setArrowHeight(30);
    window.setArrowBaseWidth(50);
    // The mask points below are in window coordinates and count on this size: the arrow takes x 0
    // to 29, the body the rest.
    ASSERT_EQ(window.size(), QSize(230, 100));
    const QRegion mask = window.mask();
    EXPECT_TRUE(mask.contains(QPoint(130, 50))) << "the body";
    // The arrow is 50 high at its base and 30 long, so 3 pixels from the tip it is about 5 high,
    // around y 50.
    EXPECT_TRUE(mask.contains(QPoint(3, 50))) << "the arrow near its tip";
    EXPECT_FALSE(mask.contains(QPoint(3, 5))) << "beside the arrow";
    EXPECT_FALSE(mask.contains(QPoint(229, 0))) << "the rounded corner";
    window.setCornerRadius(0);
    EXPECT_TRUE(window.mask().contains(QPoint(229, 0))) << "a square corner";
}

TEST(AttachedWindow, ADetachedWindowOutlivesItsParentAndKeepsItsPoint)
{
    auto* parent = new QWidget;
    parent->move(100, 50);
    parent->resize(400, 300);
    QPointer<AttachedWindow> window
        = new AttachedWindow(new QWidget, QPointF(20, 30), parent, AttachedWindow::Side::Right, 5);
    // Worked out while the parent still exists; afterwards there is nothing to map from.
    const QPointF global = QPointF(parent->mapToGlobal(QPoint(0, 0))) + QPointF(20, 30);
    window->detachFromParentWindow();
    EXPECT_EQ(window->parentWindow(), nullptr);
    EXPECT_EQ(window->point(), global);
    EXPECT_TRUE(window->isWindow());
    delete parent;
    // The QPointer turns null if deleting the parent took the window along.
    ASSERT_TRUE(window);
    // Detaching a second time must do no harm, even with the parent gone.
    window->detachFromParentWindow();
    delete window.data();
}

TEST(AttachedWindow, TheContentViewIsHeldAndGivenBack)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* content = new QWidget;
    content->resize(120, 80);
    {
        AttachedWindow window(content, QPointF(200, 150), &parent, AttachedWindow::Side::Right, 0);
        window.setArrowHeight(20);
        window.setBorderWidth(2);
        EXPECT_EQ(window.size(), QSize(120 + 20 + 4, 80 + 4));
        EXPECT_EQ(content->parentWidget(), &window);
        EXPECT_EQ(content->pos(), QPoint(22, 2)) << "right of the arrow, inside the border";
        // From here the content belongs to the test again, which is why it is deleted by hand
        // below.
        EXPECT_EQ(window.takeView(), content);
    }
    EXPECT_EQ(content->parentWidget(), nullptr) << "survives the window";
    delete content;
}

} // namespace
