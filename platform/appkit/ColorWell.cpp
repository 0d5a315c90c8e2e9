#include "platform/appkit/ColorWell.h"

#include <QColorDialog>
#include <QPainter>

namespace platform {

ColorWell::ColorWell(QWidget* parent)
    : QAbstractButton(parent)
    , _color(Color::blackColor())
{
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { chooseColor(); });
}

void ColorWell::setColor(const ColorRef& color)
{
    _color = color ? color : Color::blackColor();
    update();
}

void ColorWell::takeColor(const ColorRef& color)
{
    setColor(color);
    if (_action)
        _action(*this);
}

void ColorWell::chooseColor()
{
    const QColor chosen
        = QColorDialog::getColor(_color->toQColor(), this, QString(), QColorDialog::ShowAlphaChannel);
    if (chosen.isValid())
        takeColor(
            Color::colorWithCalibratedRed(chosen.redF(), chosen.greenF(), chosen.blueF(), chosen.alphaF()));
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(0x8a, 0x8a, 0x8a));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.fillRect(frame.adjusted(2.5, 2.5, -2, -2), _color->toQColor());
}

} // namespace platform
