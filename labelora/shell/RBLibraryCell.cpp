/*
 * Fits a thumbnail into its grid cell and paints it over the selection outline; imageRect()
 * supplies the rectangle that drawInteriorWithFrame() draws the picture into.
 */
#include "labelora/shell/RBLibraryCell.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

QRectF RBLibraryCell::imageRect(const QRectF& frame, const QSize& imageSize)
{
    const QRectF inner = frame.adjusted(6, 6, -6, -6);
    // Keeps zero sizes out of the divisions below; a frame 12 points wide or less leaves nothing
    // inside the inset.
    if (imageSize.isEmpty() || inner.isEmpty())
        return {};
    // The 1.0 keeps small pictures at their own size. A 96×48 picture in a 60×60 frame at the
    // origin gets min(1, 0.5, 1) = 0.5, so 48×24 at (6, 18).
    const double f
        = std::min({ 1.0, inner.width() / imageSize.width(), inner.height() / imageSize.height() });
    const QSizeF size(imageSize.width() * f, imageSize.height() * f);
    return QRectF(inner.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void RBLibraryCell::drawInteriorWithFrame(
    QPainter& painter, const QRectF& frame, const QImage& image, bool highlighted, bool drawsSelectionFrame)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlighted && drawsSelectionFrame) {
        QPainterPath outline;
        outline.addRoundedRect(frame.adjusted(3, 3, -3, -3), 7, 7);
        painter.setPen(QPen(QPalette().color(QPalette::Highlight), 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }
    if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageRect(frame, image.size()), image);
    }
    painter.restore();
}
