/*
 * Adjusts the gradient outline in four places: it marks when a reload is running, keeps Return
 * from ending an edit in the base's usual way, lets the delegate hide disclosure cells, and
 * colours the background by whether the window is active.
 */
#include "Organizer/Source/shell/controls/LWOutlineView.h"

#include <QApplication>
#include <QEvent>

LWOutlineView::LWOutlineView(QWidget* parent)
    : QKGradientOutlineView(parent)
{
    lwWindowChangedSomehow();
}

void LWOutlineView::reloadData()
{
    // The destructor clears the flag on every way out, also when the base's reload throws.
    struct ReloadFlag {
        bool& flag;
        explicit ReloadFlag(bool& set)
            : flag(set)
        {
            flag = true;
        }
        ~ReloadFlag() { flag = false; }
    } reloading(_LWIsReloading);
    QKGradientOutlineView::reloadData();
}

void LWOutlineView::textDidEndEditing(int textMovement)
{
    if (textMovement != platform::TextMovementReturn) {
        QKGradientOutlineView::textDidEndEditing(textMovement);
        return;
    }
    // The base is told of some other movement so that it does not act on Return; the focus then
    // goes from the closed editor back to the outline.
    QKGradientOutlineView::textDidEndEditing(platform::TextMovementOther);
    setFocus(Qt::OtherFocusReason);
}

QRect LWOutlineView::frameOfOutlineCellAtRow(int row) const
{
    // Only an explicit false from the delegate empties the frame; no delegate, no answer or true
    // leaves the base's frame.
    if (delegate())
        if (const std::optional<bool> shows
            = delegate()->shouldShowOutlineCellForItem(const_cast<LWOutlineView*>(this), itemAtRow(row));
            shows && !*shows)
            return {};
    return QKGradientOutlineView::frameOfOutlineCellAtRow(row);
}

QColor LWOutlineView::keyBackgroundColor()
{
    return QColor(231, 237, 246);
}

QColor LWOutlineView::inactiveBackgroundColor()
{
    return QColor::fromRgbF(0.92f, 0.92f, 0.92f);
}

void LWOutlineView::lwWindowChangedSomehow()
{
    const bool key
        = window() && window()->isActiveWindow() && QApplication::applicationState() == Qt::ApplicationActive;
    setBackgroundColor(key ? keyBackgroundColor() : inactiveBackgroundColor());
}

bool LWOutlineView::event(QEvent* event)
{
    // The base handles the event first, and its answer is returned unchanged after the colour is
    // updated.
    const bool handled = QKGradientOutlineView::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        lwWindowChangedSomehow();
    return handled;
}
