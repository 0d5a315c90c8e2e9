// The inspector's segmented control: equal segments cut to whole points, the
// left cap in the first, dividers between, the end cap in the last, and white
// labels cut with an ellipsis.
#pragma once

#include "platform/appkit/SegmentedControl.h"

class HUDSegmentedCell : public platform::SegmentedCell {
public:
    // Suffix 1 when highlighted, else 0; no left piece after the first segment,
    // the divider (which has no highlighted form) as the right piece of every
    // segment but the last.
    static void getButtonImage(QImage* left, QImage* right, QImage* center, int segmentIndex, int segmentCount, bool hilited);

    void drawWithFrame(QPainter& painter, const QRectF& frame, const platform::SegmentedControl& control) override;

    // Drawn highlighted as a whole (while pressed).
    void setHighlighted(bool highlighted) { _highlighted = highlighted; }

private:
    bool _highlighted = false;
};

class HUDSegmentedControl : public platform::SegmentedControl {
public:
    explicit HUDSegmentedControl(QWidget* parent = nullptr);
};
