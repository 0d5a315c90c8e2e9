// Where a preview goes beside a grid cell: its size for a picture of a given
// height, never taller than 90 percent of the visible screen, and the point
// its arrow touches, left or right of the cell so that it fits the screen.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

struct YTPreviewPlacement {
    QSizeF previewSize;
    QPointF point; // window coordinates
    QPointF origPoint; // the middle of the cell's left edge
    bool onLeft = true;
};

// visible: the screen's visible frame inset by 10 on every side (global);
// previewSize and imageViewHeight: the preview view and its picture's view
// now; cell: the cell frame in window coordinates; windowOrigin: where the
// window's origin lies on the screen. Coordinates grow downward.
YTPreviewPlacement YTPlacePreview(const QRectF& visible, const QSizeF& previewSize, double imageViewHeight,
    const QRectF& cell, const QPointF& windowOrigin, double imageHeight);
