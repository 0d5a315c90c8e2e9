// The look of the browser's path bars: every segment a middle piece between
// a cap or an arrow on each side, neighbours overlapping at their joints,
// and the home segment "W" drawn as the home icon.
#pragma once

#include "platform/appkit/SegmentedControl.h"

#include <QImage>

class YTPathCell : public platform::SegmentedCell {
public:
    YTPathCell();

    // The five pieces of the normal or the highlighted look, loaded once.
    static void getCellImageLeft(QImage* capLeft, QImage* capRight, QImage* arrowLeft, QImage* arrowRight,
        QImage* middle, bool hilited);
    static const QImage& homeImage();

    // The label of the home segment.
    static const QString& homeLabel();

    void drawWithFrame(
        QPainter& painter, const QRectF& frame, const platform::SegmentedControl& control) override;
    void drawSegment(QPainter& painter, int segment, const QRectF& frame,
        const platform::SegmentedControl& control) override;

    // The rectangle segment i is drawn in, for a frame of that height.
    QRectF segmentDrawingFrame(int segment, double height) const;
    // The label of a segment other than home as it is drawn in that frame:
    // cut short with an ellipsis where a shrunk segment leaves too little
    // room, so that no text runs under its neighbour.
    QString shownLabel(int segment, const QRectF& frame) const;
};
