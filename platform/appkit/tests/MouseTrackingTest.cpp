/*
 * Covers mouse input below the level of widgets: the loop that follows a drag inside the press
 * handler, the choice among overlapping cursor rectangles, and the hook that replaces a context
 * menu. The tracking tests rely on order, since the press handler doesn't return until the release
 * has been delivered.
 */
#include "platform/appkit/ContextMenu.h"
#include "platform/appkit/CursorRects.h"
#include "platform/appkit/MouseTracking.h"
#include "platform/foundation/RunLoop.h"

#include "testing/MouseGestures.h"

#include <QMenu>

#include <gmock/gmock.h>

namespace {

// Tracks every press and records what the loop delivered.
class TrackingView : public QWidget {
public:
    struct Seen {
        QEvent::Type type;
        QPointF point;
        Qt::KeyboardModifiers modifiers;
        // The view's flag as it was when the event came, so a deferred call that ran too early
        // shows up in the record.
        bool deferredRan;
    };
    std::vector<Seen> seen;
    bool deferredRan = false;
    int pressesAfterTracking = 0;

    // The deferred call holds a pointer to this view and must not run after the view is gone.
    ~TrackingView() override { platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this); }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        // Queued before the tracking starts, so it is already waiting while the loop runs and
        // would show if the loop let it through.
        platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this] { deferredRan = true; });
        platform::trackMouse(this, [this](const QMouseEvent& e) {
            seen.push_back({ e.type(), e.position(), e.modifiers(), deferredRan });
        });
    }
};

TEST(MouseTracking, DeliversMovesAndReleaseInsideTheHandlerWhileDeferredCallsWait)
{
    TrackingView view;
    view.resize(200, 200);
    // The press at (10, 10) only starts the tracking and isn't recorded. Modifiers go with the
    // points by position, so the move to (20, 15) has Shift and the release at (30, 40) has Alt.
    testing_support::drag(&view, { { 10, 10 }, { 20, 15 }, { 30, 40 } },
        { Qt::NoModifier, Qt::ShiftModifier, Qt::AltModifier });
    ASSERT_EQ(view.seen.size(), 3u);
    EXPECT_EQ(view.seen[0].type, QEvent::MouseMove);
    EXPECT_EQ(view.seen[0].point, QPointF(20, 15));
    EXPECT_EQ(view.seen[0].modifiers, Qt::ShiftModifier);
    EXPECT_EQ(view.seen[2].type, QEvent::MouseButtonRelease);
    EXPECT_EQ(view.seen[2].point, QPointF(30, 40));
    EXPECT_EQ(view.seen[2].modifiers, Qt::AltModifier);
    for (const auto& s : view.seen)
        EXPECT_FALSE(s.deferredRan) << "a deferred call ran during the gesture";
    EXPECT_FALSE(platform::isTrackingMouse());
    EXPECT_TRUE(platform::runUntil([&] { return view.deferredRan; }, 5));
    EXPECT_EQ(platform::currentMouseLocation(&view), QPointF(30, 40));
}

TEST(MouseTracking, PositionsArriveInTheTrackingViewsCoordinates)
{
    QWidget window;
    window.resize(300, 300);
    TrackingView view;
    view.setParent(&window);
    view.setGeometry(50, 60, 100, 100);
    // Events for the parent window are mapped into the tracking view.
    testing_support::postMouse(&window, QEvent::MouseMove, { 70, 90 }, Qt::NoButton, Qt::LeftButton, {});
    testing_support::postMouse(&window, QEvent::MouseButtonRelease, { 70, 90 }, Qt::LeftButton, {}, {});
    // The move and the release are posted first and wait in the queue. This press is delivered at
    // once, and the loop it starts takes them from there; posted afterwards, they would come too
    // late.
    testing_support::sendMouse(&view, QEvent::MouseButtonPress, { 5, 5 }, Qt::LeftButton, Qt::LeftButton, {});
    ASSERT_EQ(view.seen.size(), 2u);
    // The view lies at (50, 60) in its parent, so (70, 90) becomes (20, 30).
    EXPECT_EQ(view.seen[0].point, QPointF(20, 30));
}

TEST(CursorRects, SmallestRectangleWinsAndLaterWinsAmongEqual)
{
    platform::CursorRects rects;
    rects.add({ 0, 0, 10, 10 }, { QStringLiteral("field"), {} });
    rects.add({ 0, 0, 100, 100 }, platform::Cursor::arrow());
    rects.add({ 2, 2, 4, 4 }, { QStringLiteral("knob a"), {} });
    rects.add({ 2, 2, 4, 4 }, { QStringLiteral("knob b"), {} });
    // A rectangle with no width can't be hit and isn't kept, which is why four entries remain out
    // of five.
    rects.add({ 50, 50, 0, 10 }, { QStringLiteral("empty"), {} });
    EXPECT_EQ(rects.entries().size(), 4);
    EXPECT_EQ(rects.cursorAt({ 8, 8 })->name, "field");
    // The point lies in all four rectangles. The two knobs are the smallest and equal in size, so
    // the one added later wins.
    EXPECT_EQ(rects.cursorAt({ 3, 3 })->name, "knob b");
    EXPECT_EQ(rects.cursorAt({ 50, 55 })->name, "Arrow");
    EXPECT_FALSE(rects.cursorAt({ 150, 5 }).has_value());
}

TEST(ContextMenu, PresenterChoosesInsteadOfTheRealMenu)
{
    QWidget view;
    QMenu menu;
    int chosen = -1;
    for (int i = 0; i < 3; ++i)
        QObject::connect(menu.addAction(QString::number(i)), &QAction::triggered, [&chosen, i] { chosen = i; });
    QPointF shownAt;
    // Triggering an action here takes the place of the user's choice, so no menu is opened that
    // would wait for one.
    platform::setContextMenuPresenter([&](QMenu& m, QWidget*, const QPointF& p) {
        shownAt = p;
        m.actions().at(1)->trigger();
    });
    platform::popUpContextMenu(menu, &view, { 12, 34 });
    // The presenter refers to locals of this test and must not stay installed after it.
    platform::setContextMenuPresenter({});
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(shownAt, QPointF(12, 34));
}

} // namespace
