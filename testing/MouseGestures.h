// Synthetic mouse gestures for widget tests. A gesture that the widget tracks
// inside its mouse-down handler must find the rest of its events queued:
// drag() posts the movements and the release, then sends the press.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

namespace testing_support {

inline void postMouse(QWidget* widget, QEvent::Type type, const QPointF& point, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QCoreApplication::postEvent(widget,
        new QMouseEvent(type, point, widget->mapToGlobal(point), button, buttons, modifiers));
}

inline void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& point, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, point, widget->mapToGlobal(point), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline Qt::KeyboardModifiers modifiersAt(const std::vector<Qt::KeyboardModifiers>& modifiers, size_t i)
{
    return modifiers.size() > i ? modifiers[i] : modifiers.front();
}

// Press at the first point, move through the others, release at the last;
// the modifiers may change per point (one entry per point, else the first holds).
// For a widget that tracks the gesture from its mouse-down handler.
inline void drag(QWidget* widget, const std::vector<QPointF>& points,
    const std::vector<Qt::KeyboardModifiers>& modifiers = { Qt::NoModifier })
{
    for (size_t i = 1; i < points.size(); ++i)
        postMouse(widget, QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton, modifiersAt(modifiers, i));
    postMouse(widget, QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton,
        modifiersAt(modifiers, points.size() - 1));
    sendMouse(widget, QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton,
        modifiersAt(modifiers, 0));
    QCoreApplication::processEvents(); // what the widget did not track
}

// The same for a widget that starts tracking on the first movement: a loop run
// while a posted event is delivered does not see the other posted events, so
// the press and the first movement (the second point) are sent, the rest posted.
inline void dragTrackedFromFirstMove(QWidget* widget, const std::vector<QPointF>& points,
    const std::vector<Qt::KeyboardModifiers>& modifiers = { Qt::NoModifier })
{
    for (size_t i = 2; i < points.size(); ++i)
        postMouse(widget, QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton, modifiersAt(modifiers, i));
    postMouse(widget, QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton,
        modifiersAt(modifiers, points.size() - 1));
    sendMouse(widget, QEvent::MouseButtonPress, points[0], Qt::LeftButton, Qt::LeftButton,
        modifiersAt(modifiers, 0));
    sendMouse(widget, QEvent::MouseMove, points[1], Qt::NoButton, Qt::LeftButton, modifiersAt(modifiers, 1));
    QCoreApplication::processEvents();
}

inline void click(QWidget* widget, const QPointF& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    drag(widget, { point }, { modifiers });
}

// The second click of a double click: press, double-click event, release.
inline void doubleClick(QWidget* widget, const QPointF& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    click(widget, point, modifiers);
    postMouse(widget, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, modifiers);
    sendMouse(widget, QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::processEvents();
}

} // namespace testing_support
