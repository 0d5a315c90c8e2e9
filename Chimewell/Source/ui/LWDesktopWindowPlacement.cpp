// The agenda's nine places on the screen.
#include "Chimewell/Source/ui/LWDesktopWindowPlacement.h"

#include <cmath>

// Splits the location into a column (remainder by 3) and a row (quotient by 3) that index the two
// origin tables, so location 5 gives column 2, row 1: right edge, middle height.
LWDesktopWindowPlacement desktopWindowPlacement(
    qint64 location, const QRectF& visibleFrame, const QRectF& frame, int currentGrowDirection)
{
    if (location < 0 || location > 8)
        return { frame.topLeft(), currentGrowDirection };
    const QRectF& v = visibleFrame;
    const double w = frame.width();
    const double h = frame.height();
    const double xs[3]
        = { v.x() + 10, v.x() + std::floor(v.width() / 2) - std::floor(w / 2), v.x() + v.width() - w - 10 };
    const double ys[3]
        = { v.y() + v.height() - h - 10, v.y() + std::floor(v.height() / 2) - std::floor(h / 2), v.y() + 10 };
    // Also returned as the grow direction, so row 2 keeps its bottom edge.
    const int row = int(location / 3);
    return { QPointF(xs[location % 3], ys[row]), row };
}
