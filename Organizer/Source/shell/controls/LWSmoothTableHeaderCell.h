// The contact list's header cell, drawn with the images "TableMiddle" and,
// highlighted, "TableMiddleBlue"; its title sits 7 points narrower.
#pragma once

#include "frameworks/QKAppKit/QKImageTableHeaderCell.h"

class LWSmoothTableHeaderCell : public QKImageTableHeaderCell {
public:
    LWSmoothTableHeaderCell();
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const QString& title) override;
};
