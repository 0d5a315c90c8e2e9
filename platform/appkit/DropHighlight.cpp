/*
 * Holds either a frame or a line, never both set by one call: showing one drops the other, asks
 * for a repaint of the old place and then of the new, and the view later calls paint() to draw it.
 */
#include "platform/appkit/DropHighlight.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace platform {

void DropHighlight::showFrame(QWidget* viewport, const QRect& frame)
{
    if (_frame == frame && !_line)
        return;
    // Called before the change, while the members still tell where the old mark is; otherwise it
    // would stay on screen.
    update(viewport);
    _frame = frame;
    _line.reset();
    update(viewport);
}

void DropHighlight::showLine(QWidget* viewport, int y)
{
    if (_line == y && !_frame.isValid())
        return;
    update(viewport);
    _frame = {};
    _line = y;
    update(viewport);
}

void DropHighlight::clear(QWidget* viewport)
{
    if (!isShown())
        return;
    update(viewport);
    _frame = {};
    _line.reset();
}

void DropHighlight::update(QWidget* viewport)
{
    // Without a viewport the state still changes, but nothing is repainted.
    if (!viewport)
        return;
    if (_frame.isValid())
        viewport->update(_frame.adjusted(-2, -2, 2, 2));
    if (_line)
        viewport->update(QRect(0, *_line - 3, viewport->width(), 7));
}

void DropHighlight::paint(QPainter& painter, const QWidget& viewport) const
{
    if (!isShown())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = viewport.palette().color(QPalette::Highlight);
    painter.setPen(QPen(colour, 2));
    if (_frame.isValid()) {
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path, so the inset of 1 keeps the stroke inside the
        // frame.
        painter.drawRoundedRect(QRectF(_frame).adjusted(1, 1, -1, -1), 3, 3);
    } else {
        painter.drawLine(QPointF(4, *_line), QPointF(viewport.width() - 2, *_line));
        // The white knob comes after the line and covers its left end.
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(4, *_line), 3, 3);
    }
    painter.restore();
}

} // namespace platform
