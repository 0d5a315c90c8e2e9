/*
 * The lit look is the push button's own down state, switched by the enter and leave callbacks of a
 * tracking rectangle. The rectangle has a fixed size, so showing, moving, resizing or scrolling
 * removes it and makes a new one. A tag of -1 means there is none, and at most one exists at a
 * time.
 */
#include "Organizer/Source/shell/controls/LWAutohighlightingButton.h"

#include "platform/appkit/TrackingAreas.h"

#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>

#include <stdexcept>

LWAutohighlightingButton::LWAutohighlightingButton(QWidget* parent)
    : QPushButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    _tracking = std::make_unique<platform::TrackingAreas>(
        this, [this](qint64) { setDown(true); }, [this](qint64) { setDown(false); });
}

// Defined here because the header only declares TrackingAreas, and the unique_ptr needs the
// complete type to delete it.
LWAutohighlightingButton::~LWAutohighlightingButton() = default;

void LWAutohighlightingButton::removeTrackingRect()
{
    if (_trackingRectTag < 0)
        return;
    _tracking->removeTrackingRect(_trackingRectTag);
    _trackingRectTag = -1;
}

void LWAutohighlightingButton::createTrackingRect()
{
    // A second rectangle would overwrite the tag of the first, which could then no longer be
    // removed; adjustTrackingRect therefore removes before it creates.
    if (_trackingRectTag >= 0)
        throw std::logic_error("Tracking rect already exists");
    _trackingRectTag = _tracking->addTrackingRect(QRectF(QPointF(0, 0), QSizeF(size())));
    // Made under the pointer: lit at once.
    setDown(rect().contains(mapFromGlobal(QCursor::pos())) && underMouse());
}

void LWAutohighlightingButton::adjustTrackingRect()
{
    removeTrackingRect();
    if (window() && parentWidget())
        createTrackingRect();
}

void LWAutohighlightingButton::frameDidChange()
{
    adjustTrackingRect();
}

void LWAutohighlightingButton::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    adjustTrackingRect();
    // Scrolling moves the button under the pointer as well.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            // This runs at each showing, and the unique connection keeps repeated showings from
            // adding further calls per scroll step. The search ends at the nearest enclosing
            // scroll area.
            for (QScrollBar* bar : { scroll->verticalScrollBar(), scroll->horizontalScrollBar() })
                connect(bar, &QScrollBar::valueChanged, this, &LWAutohighlightingButton::frameDidChange,
                    Qt::UniqueConnection);
            break;
        }
}

void LWAutohighlightingButton::hideEvent(QHideEvent* event)
{
    removeTrackingRect();
    // The leave callback is not relied on once the rectangle is gone, so the button is unlit here
    // and does not reappear lit.
    setDown(false);
    QPushButton::hideEvent(event);
}

void LWAutohighlightingButton::moveEvent(QMoveEvent* event)
{
    QPushButton::moveEvent(event);
    if (isVisible())
        frameDidChange();
}

void LWAutohighlightingButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    if (isVisible())
        frameDidChange();
}
