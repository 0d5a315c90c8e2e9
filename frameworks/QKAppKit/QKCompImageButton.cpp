// A rounded button with a coloured title.
#include "frameworks/QKAppKit/QKCompImageButton.h"

#include <QPainter>
#include <QPainterPath>

QKCompImageButton::QKCompImageButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
}

void QKCompImageButton::setTitleColor(const QColor& color)
{
    _titleColor = color;
    update();
}

void QKCompImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    painter.fillPath(path, isDown() ? QColor(70, 70, 70) : QColor(40, 40, 40));
    painter.setPen(QColor(120, 120, 120));
    painter.drawPath(path);
    painter.setPen(_titleColor);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
