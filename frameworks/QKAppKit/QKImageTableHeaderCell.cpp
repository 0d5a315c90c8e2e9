/*
 * Paints a header cell in two steps, the background and then the title over it, so a subclass can
 * replace the title step alone.
 */
#include "frameworks/QKAppKit/QKImageTableHeaderCell.h"

#include <QApplication>
#include <QPainter>

void QKImageTableHeaderCell::drawWithFrame(
    QPainter& painter, const QRectF& frame, const QString& title, bool highlighted)
{
    const QImage& image = highlighted && !_highlighted.isNull() ? _highlighted : _background;
    // Without an image the base class draws the header. It gets an empty title because the title
    // is drawn below in both cases and would otherwise appear twice.
    if (image.isNull())
        platform::TableHeaderCell::drawWithFrame(painter, frame, {}, highlighted);
    else
        painter.drawImage(frame, image);
    drawInteriorWithFrame(painter, frame, title);
}

void QKImageTableHeaderCell::drawInteriorWithFrame(
    QPainter& painter, const QRectF& frame, const QString& title)
{
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    painter.drawText(frame.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
}
