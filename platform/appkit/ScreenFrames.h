// Window and screen rectangles in screen coordinates with the origin at the
// bottom left of the primary screen and y growing upwards, and back to Qt's
// global geometry.
#pragma once

#include <QRectF>

class QScreen;
class QWidget;

namespace platform {

QRectF screenFrameFromGlobal(const QRectF& globalRect);
QRectF globalRectFromScreenFrame(const QRectF& screenFrame);
// The widget's rectangle (in its own coordinates) on the screen.
QRectF screenFrameOfWidgetRect(const QWidget* widget, const QRectF& rect);
// The screen's area without panels and docks; the primary screen's for null.
QRectF visibleScreenFrame(const QScreen* screen);

} // namespace platform
