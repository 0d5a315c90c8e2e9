// Where windows and sheets go on the screen: a window's frame (its title bar
// and borders included) is centred on its parent's frame, or on the screen
// without one, and kept inside the screen's free area, title bar first.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace platform {

// The frame moved as little as possible to lie inside the area; a frame larger
// than the area keeps its top left corner in it.
QRect frameInsideArea(const QRect& frame, const QRect& area);
// A frame of the size centred on the other frame.
QRect frameCentredOn(const QSize& size, const QRect& on);
// The window's title bar and borders; before the window is shown, those of
// its parent's window, or of any shown window.
QMargins windowFrameMargins(const QWidget* window);
// The frame the window has, or will have once shown, with its decorations.
QRect windowFrame(const QWidget* window);
// Moves the window so that its frame is centred on the parent's window (on its
// screen's free area when there is none) and lies inside the screen. A parent
// the window manager has not placed yet is followed until it has been.
void placeWindow(QWidget* window, const QWidget* parent);
// Moves the window so that its frame's top left corner lies 20 right of and
// 20 below that of the other window's frame; a frame that would leave the
// screen's free area starts again at the area's top left corner.
void cascadeWindow(QWidget* window, const QWidget* from);
// Moves the window's frame to the rectangle's top left corner and gives the
// window the size that frame leaves, kept inside the screen.
void setWindowFrame(QWidget* window, const QRect& frame);

} // namespace platform
