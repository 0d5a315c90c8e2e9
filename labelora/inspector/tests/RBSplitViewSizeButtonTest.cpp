/*
 * Checks a handle that lies outside a split view and moves the view's first divider when dragged.
 * The test sends the mouse events to the handle but gives their positions in points of the split
 * view, then compares the divider with its starting place and listens for the resize
 * notifications.
 */
#include "labelora/inspector/RBSplitViewSizeButton.h"

#include "labelora/inspector/RBSplitView.h"
#include "platform/appkit/SplitView.h"
#include "platform/foundation/NotificationCenter.h"
#include "testing/MouseGestures.h"

#include <gtest/gtest.h>

namespace {

TEST(RBSplitViewSizeButtonTest, DraggingMovesTheDividerWithinTheMinimums)
{
    QWidget window;
    window.resize(400, 200);
    platform::SplitView split(true, &window);
    split.setGeometry(0, 0, 300, 200);
    for (int i = 0; i < 3; ++i)
        split.addSubview(new QWidget);
    split.setSubviewLengths({ 100, 100, 100 });
    RBSplitViewSizeButton handle(&window);
    handle.setGeometry(350, 0, 20, 20);
    handle.setSplitter(&split);
    window.show();
    // Read instead of assumed, since the dividers' own thickness takes part in the layout.
    const double start = split.positionOfDivider(0);
    platform::ScopedObserver observer;
    QStringList heard;
    for (const QString& name : { RBSplitView::willResizeSubviewsNotification, RBSplitView::didResizeSubviewsNotification })
        observer.observe(name, &split, [&](const platform::Notification& n) { heard << n.name; });
    const auto drag = [&](double splitX) {
        // Points of the split view, sent to the handle.
        const QPointF local = handle.mapFromGlobal(split.mapToGlobal(QPointF(splitX, 10)));
        testing_support::sendMouse(&handle, QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton, {});
    };
    testing_support::sendMouse(&handle, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
    // The first move only sets the reference point. The divider moves by 130 - 100 = 30 with the
    // next one, and just one pair of notifications is heard for both.
    drag(100);
    drag(130);
    EXPECT_DOUBLE_EQ(split.positionOfDivider(0), start + 30);
    EXPECT_EQ(heard, QStringList({ RBSplitView::willResizeSubviewsNotification, RBSplitView::didResizeSubviewsNotification }));
    // The first pane keeps 15 points.
    drag(2);
    // The pointer is held at 15, so its travel from the reference at 100 is 15 - 100 = -85,
    // counted from the start and not from the previous step.
    EXPECT_DOUBLE_EQ(split.positionOfDivider(0), start + 15 - 100);
    testing_support::sendMouse(&handle, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, {});
}

} // namespace
