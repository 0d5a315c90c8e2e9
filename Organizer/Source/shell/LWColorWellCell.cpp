// The colour swatch button.
#include "Organizer/Source/shell/LWColorWellCell.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

// Draws a push button with an optional colour filled in, kept in _color apart from the base
// class's own colour.
LWColorWellCell::LWColorWellCell(QWidget* parent)
    : platform::ColorWell(parent)
{
    setText({});
}

void LWColorWellCell::setColor(const platform::ColorRef& color)
{
    if (color == _color)
        return;
    _color = color;
    // Clearing is not passed on: the base class keeps its last colour while _color is empty and
    // the button is drawn plain.
    if (color)
        platform::ColorWell::setColor(color);
    update();
}

void LWColorWellCell::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.features = QStyleOptionButton::None;
    if (isDown())
        option.state |= QStyle::State_Sunken;
    painter.drawControl(QStyle::CE_PushButton, option);
    if (_color)
        painter.fillRect(rect().adjusted(4, 4, -4, -4), _color->toQColor());
}
