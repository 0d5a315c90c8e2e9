// The thumbnail cell of the favourites grid: the picture inset by 6 points,
// and around a highlighted one a rounded focus-coloured frame.
#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

class RBLibraryCell {
public:
    // The frame is the cell's; drawsSelectionFrame is off for a plain image cell.
    static void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const QImage& image,
        bool highlighted, bool drawsSelectionFrame);
    // Where the picture goes, fitted and centred in the frame inset by 6 points.
    static QRectF imageRect(const QRectF& frame, const QSize& imageSize);
};
