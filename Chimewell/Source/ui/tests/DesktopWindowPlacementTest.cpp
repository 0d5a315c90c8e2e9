#include "Chimewell/Source/ui/LWDesktopWindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopWindowPlacement, NinePlacesTenPointsInAndTheirGrowDirections)
{
    // A visible area with a panel of 23 points at the top and a dock of 41 at the left, y up.
    const QRectF visible(41, 0, 1239, 777);
    const QRectF frame(500, 500, 481, 201);
    const struct {
        qint64 location;
        QPointF origin;
        int grow;
    } cases[] = {
        { 0, { 51, 566 }, 0 },
        { 1, { 41 + 619 - 240, 566 }, 0 },
        { 2, { 41 + 1239 - 481 - 10, 566 }, 0 },
        { 3, { 51, 388 - 100 }, 1 },
        { 4, { 420, 288 }, 1 },
        { 5, { 789, 288 }, 1 },
        { 6, { 51, 10 }, 2 },
        { 7, { 420, 10 }, 2 },
        { 8, { 789, 10 }, 2 },
        { 9, { 500, 500 }, 1 },
        { -1, { 500, 500 }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        const LWDesktopWindowPlacement placed = desktopWindowPlacement(c.location, visible, frame, 1);
        EXPECT_EQ(placed.origin, c.origin);
        EXPECT_EQ(placed.growDirection, c.grow);
    }
}

} // namespace
