/*
 * Lays controls out in a horizontal row and paints the bar's background and top line itself.
 */
#include "platform/appkit/BottomBar.h"

#include <QHBoxLayout>
#include <QPainter>

namespace platform {

BottomBar::BottomBar(QWidget* parent, int height)
    : QWidget(parent)
    , _layout(new QHBoxLayout(this))
{
    setFixedHeight(height);
    // The top margin of 1 keeps the controls off the line that paintEvent() draws at y 0.
    _layout->setContentsMargins(4, 1, 4, 0);
    _layout->setSpacing(4);
}

void BottomBar::addItem(QWidget* control)
{
    _layout->addWidget(control);
}

void BottomBar::addFlexibleSpace()
{
    _layout->addStretch(1);
}

void BottomBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
}

} // namespace platform
