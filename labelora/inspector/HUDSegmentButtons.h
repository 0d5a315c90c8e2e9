// Buttons drawn as segments of a bar: the first with the left cap, the last
// with the right cap, dividers between; a highlighted segment takes the
// highlighted pieces.
#pragma once

#include <QList>
#include <QString>

class RBCompImageButton;

enum class HUDSegmentPosition { First, Middle, Last };

// The component image string of a segment button.
QString hudSegmentImageString(HUDSegmentPosition position, bool highlighted);
void setHUDSegmentHighlighted(RBCompImageButton* button, HUDSegmentPosition position, bool highlighted);
// Highlights the button of the index in a row of segment buttons (none for -1).
void highlightHUDSegment(const QList<RBCompImageButton*>& row, qint64 index);
