/*
 * Dragging with the left button scrolls the document, and the cursor tells whether there is
 * anything to scroll. A press records the pointer and the visible rectangle, each move scrolls
 * relative to that record, and the release ends the drag.
 */
#include "Organizer/Source/calendar-exchange/printing/LWDraggablePDFView.h"

#include <QMouseEvent>

#include <cstdlib>

LWDraggablePDFView::LWDraggablePDFView(QWidget* parent)
    : platform::PDFView(parent)
{
    // Without tracking, Qt sends moves only while a button is down, and the hand cursor could not
    // follow changes while hovering.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

bool LWDraggablePDFView::canScroll() const
{
    const QRect visible = documentVisibleRect();
    const QSize document = documentView()->size();
    return document.height() > visible.height() || document.width() > visible.width();
}

void LWDraggablePDFView::cursorUpdate()
{
    viewport()->setCursor(canScroll() ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

bool LWDraggablePDFView::viewportEvent(QEvent* event)
{
    // During a drag the closed hand has to stay.
    if (event->type() == QEvent::Enter && !_dragging)
        cursorUpdate();
    return platform::PDFView::viewportEvent(event);
}

void LWDraggablePDFView::mousePressEvent(QMouseEvent* event)
{
    // The document moves; the pages' own mouse handling does not run.
    if (event->button() != Qt::LeftButton)
        return;
    _dragging = true;
    _moved = false;
    _startLocation = event->position().toPoint();
    _startVisibleRect = documentVisibleRect();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void LWDraggablePDFView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dragging) {
        cursorUpdate();
        return;
    }
    const QPoint location = event->position().toPoint();
    // Qt's y grows downwards as in a flipped document view.
    const int dx = _startLocation.x() - location.x();
    // Going from y 100 to y 80 gives dy 20: the visible part shifts down by 20, so the sheet
    // follows the hand up. Once _moved is set it stays set until the next press, so a drag can
    // return to its exact start.
    const int dy = _startLocation.y() - location.y();
    if (std::abs(dx) > 1 || std::abs(dy) > 1)
        _moved = true;
    // A hand that shakes by a point does not move the sheet.
    if (_moved)
        scrollRectToVisible(_startVisibleRect.translated(dx, dy));
}

void LWDraggablePDFView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_dragging || event->button() != Qt::LeftButton)
        return;
    _dragging = false;
    viewport()->setCursor(Qt::OpenHandCursor);
}
