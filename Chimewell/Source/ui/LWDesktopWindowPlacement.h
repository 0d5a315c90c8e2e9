// Where the agenda goes on the screen: a 3 by 3 grid counted by rows from the
// top left, 10 points in from the edges of the screen's visible area, and
// which edge stays put when the agenda's height changes there.
#pragma once

#include <QPointF>
#include <QRectF>

struct LWDesktopWindowPlacement {
    QPointF origin; // bottom left, y up
    int growDirection; // 0 top edge stays, 1 middle, 2 bottom edge
};

// The frame and visible area are in screen coordinates with y up. A location
// outside 0 to 8 keeps the frame's origin and the current grow direction.
LWDesktopWindowPlacement desktopWindowPlacement(
    qint64 location, const QRectF& visibleFrame, const QRectF& frame, int currentGrowDirection);
