/*
 * Exercises a three-column split view whose delegate fixes the first two widths and limits the
 * first divider. A resize asks the delegate for lengths, and a divider move asks it for limits;
 * after either, the delegate is told and stores the widths it finds. Those stored widths feed the
 * next resize, so a dragged column keeps its new size. Dividers are one pixel wide in all the
 * expected geometry.
 */
#include "platform/appkit/SplitView.h"

#include "platform/appkit/ResizeObserver.h"
#include "platform/foundation/RunLoop.h"
#include "testing/MouseGestures.h"

#include <algorithm>

#include <gmock/gmock.h>

using platform::SplitView;

namespace {

// Keeps the first two columns at their widths, as the document window does.
class Columns : public platform::SplitViewDelegate {
public:
    double first = 100;
    double second = 150;
    int didResize = 0;
    bool resizeSubviewsWithOldSize(SplitView* view, QSize) override
    {
        // Only two lengths are given; the view hands what is left to the third column. Returning
        // true tells it that the layout is done.
        view->setSubviewLengths({ first, second });
        return true;
    }
    double constrainMinCoordinate(SplitView*, double proposed, int divider) override
    {
        // Only divider 0 is limited, to 60 through 200; other dividers keep the proposed position.
        return divider == 0 ? 60 : proposed;
    }
    double constrainMaxCoordinate(SplitView*, double proposed, int divider) override
    {
        return divider == 0 ? 200 : proposed;
    }
    void splitViewDidResizeSubviews(SplitView* view) override
    {
        ++didResize;
        // Writes the real widths back; without this the next resize would undo a drag by applying
        // the old values.
        first = view->subviews()[0]->width();
        second = view->subviews()[1]->width();
    }
};

struct Fixture {
    Columns delegate;
    SplitView split;
    QWidget* views[3] = { new QWidget, new QWidget, new QWidget };
    Fixture()
    {
        split.show(); // a hidden widget hears of its resizes only when shown
        split.resize(600, 400);
        for (QWidget* view : views)
            split.addSubview(view);
        // Set after the subviews exist, because the delegate indexes them. The resize that follows
        // is the first one it lays out.
        split.setDelegate(&delegate);
        split.resize(700, 400);
    }
};

TEST(SplitView, DelegateSizesTheColumnsAndTheLastTakesTheRest)
{
    Fixture f;
    EXPECT_EQ(f.views[0]->geometry(), QRect(0, 0, 100, 400));
    EXPECT_EQ(f.views[1]->geometry(), QRect(101, 0, 150, 400));
    // 100 + 1 + 150 + 1 puts the third column at 252, which leaves 448 of 700.
    EXPECT_EQ(f.views[2]->geometry(), QRect(252, 0, 448, 400));
    f.split.resize(900, 300);
    EXPECT_EQ(f.views[1]->geometry(), QRect(101, 0, 150, 300));
    EXPECT_EQ(f.views[2]->width(), 648);
}

TEST(SplitView, DividersStayWithinTheDelegatesLimits)
{
    Fixture f;
    const struct {
        double proposed;
        int firstWidth;
    } cases[] = { { 150, 150 }, { 20, 60 }, { 500, 200 } };
    for (const auto& c : cases) {
        const int didResize = f.delegate.didResize;
        // Moving the first divider trades width between the first two columns: at 150 the second
        // one spans 151 to 250, so it has 100 left.
        const int secondEnd = f.views[1]->geometry().right();
        f.split.setPositionOfDivider(c.proposed, 0);
        EXPECT_EQ(f.views[0]->width(), c.firstWidth) << c.proposed;
        EXPECT_EQ(f.views[1]->geometry().right(), secondEnd) << "the third column keeps its place";
        EXPECT_EQ(f.delegate.didResize, didResize + 1);
    }
}

TEST(SplitView, DraggingADividerMovesIt)
{
    Fixture f;
    // The press at x 100 lands on the first divider, just right of the 100 pixel column.
    testing_support::drag(&f.split, { { 100, 50 }, { 130, 50 }, { 170, 60 } });
    EXPECT_EQ(f.views[0]->width(), 170);
    EXPECT_EQ(f.delegate.first, 170);
}

TEST(SplitView, AnAnimatedChangePassesBetweenAndEndsExactlyOnTheAskedLengths)
{
    Fixture f;
    const int didResize = f.delegate.didResize;
    // The target 40 lies below the delegate's minimum of 60 and is still reached: the limits apply
    // to divider moves, not to lengths set this way.
    f.split.animateSubviewLengths({ 40, 273 }, 0.2);
    EXPECT_TRUE(f.split.isAnimating());
    EXPECT_EQ(f.views[0]->width(), 100) << "the call returns before the first frame";
    std::vector<int> firstWidths;
    QObject probe;
    // Observing can start after the call because no frame has been applied yet.
    platform::observeResize(f.views[0], &probe, [&] { firstWidths.push_back(f.views[0]->width()); });
    ASSERT_TRUE(platform::runUntil([&] { return !f.split.isAnimating(); }, 5));
    EXPECT_EQ(f.views[0]->geometry(), QRect(0, 0, 40, 400));
    EXPECT_EQ(f.views[1]->geometry(), QRect(41, 0, 273, 400));
    // 40 + 1 + 273 + 1 gives 315, and 700 - 315 leaves 385.
    EXPECT_EQ(f.views[2]->geometry(), QRect(315, 0, 385, 400)) << "the last takes the rest";
    EXPECT_GT(f.delegate.didResize, didResize + 1) << "the delegate hears every frame";
    ASSERT_FALSE(firstWidths.empty());
    EXPECT_TRUE(std::any_of(firstWidths.begin(), firstWidths.end(), [](int w) { return w > 40 && w < 100; }))
        << "frames between";

    // No time: at once.
    f.split.animateSubviewLengths({ 120, 100 }, 0);
    EXPECT_FALSE(f.split.isAnimating());
    EXPECT_EQ(f.views[0]->width(), 120);
}

} // namespace
