// A 1-point line across the top of the box, over the agenda's background.
#include "Chimewell/Source/ui/LWCustomColorDividerBox.h"

#include "Chimewell/Source/ui/LWDesktopActivityContentView.h"

#include <QPainter>

LWCustomColorDividerBox::LWCustomColorDividerBox(QWidget* parent)
    : QWidget(parent)
{
}

void LWCustomColorDividerBox::setBorderColor(const QColor& color)
{
    _borderColor = color;
    update();
}

void LWCustomColorDividerBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Replace what lies beneath, so the translucent background is not painted twice.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), desktopActivityBackgroundBehind(this));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(_borderColor, 1));
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}
