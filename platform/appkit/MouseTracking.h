// Mouse gestures tracked inside the mouse-down handler, and what a view reads
// of the event being handled.
#pragma once

#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

#include <functional>

namespace platform {

// Runs until the left button goes up: every movement of the mouse and the final
// release reach the handler, positions in the view's coordinates, and nothing
// else of the mouse reaches other views. Deferred calls and delayed performs
// wait until the gesture ends, so all it changes falls into the undo group of
// the mouse-down. Ends at once when the view goes away.
void trackMouse(QWidget* view, const std::function<void(const QMouseEvent& event)>& handler);
bool isTrackingMouse();

// The pointer of the event being handled (the latest tracked or delivered mouse
// event) in the view's coordinates; the cursor's position when there is none.
QPointF currentMouseLocation(const QWidget* view);

} // namespace platform
