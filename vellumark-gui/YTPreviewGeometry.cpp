// Preview geometry beside a cell.
#include "vellumark-gui/YTPreviewGeometry.h"

YTPreviewPlacement YTPlacePreview(const QRectF& visible, const QSizeF& previewSize, double imageViewHeight,
    const QRectF& cell, const QPointF& windowOrigin, double imageHeight)
{
    YTPreviewPlacement placement;
    // With 1000 visible, a preview 600 tall and an image view of 500, k starts at 1.5. A picture
    // 400 tall would be enlarged to 750, so k drops to 0.8 and the preview becomes 440 by 480.
    double k = 0.9 * visible.height() / previewSize.height();
    if (imageViewHeight * k > imageHeight)
        k = imageHeight / imageViewHeight;
    const double height = k * previewSize.height();
    const double width = imageViewHeight * k + 40;
    placement.previewSize = QSizeF(width, height);

    QPointF point(cell.left(), cell.top() + cell.height() / 2);
    placement.origPoint = point;
    const QPointF screen = windowOrigin + point;
    // The height is at most nine tenths of the visible one, so no more than one of these two
    // shifts applies.
    if (screen.y() - height / 2 < visible.top())
        point.ry() += visible.top() - (screen.y() - height / 2);
    if (screen.y() + height / 2 > visible.bottom())
        point.ry() -= (screen.y() + height / 2) - visible.bottom();

    // The left side wins whenever it has room for the width plus 50. Otherwise the side with more
    // space is taken, and the point is moved over the cell until the preview fits.
    if (visible.left() <= screen.x() - width - 50) {
        placement.onLeft = true;
    } else if (visible.right() - screen.x() > screen.x() - visible.left()) {
        point.setX(cell.left() + cell.width());
        const double screenX = windowOrigin.x() + point.x();
        if (screenX + width + 50 > visible.right())
            point.rx() -= screenX + width + 50 - visible.right();
        placement.onLeft = false;
    } else {
        point.rx() += visible.left() - (screen.x() - width - 50);
        placement.onLeft = true;
    }
    placement.point = point;
    return placement;
}
