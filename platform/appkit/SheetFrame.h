// Changes of a sheet's size that keep its top edge and horizontal centre,
// animated when the sheet is on screen, with the size limits of the new
// content.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The frame of the new size whose top edge and horizontal centre are those of the old frame.
QRect frameKeepingTopAndCentre(const QRect& old, const QSize& size);

// Sets the limits (an empty maximum means none) and moves the sheet to the
// size, animated when asked and the sheet is visible. A size outside the
// limits is brought inside them, and a frame reaching below the screen is
// made shorter, down to the minimum.
void setSheetFrame(QWidget* sheet, QSize size, const QSize& minimum, const QSize& maximum, bool animate);

} // namespace platform
