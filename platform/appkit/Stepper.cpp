/*
 * Steps a value when either half of the widget is pressed and again on each timer tick until the
 * button is released. These steps call the action; setting the value or a bound from code does
 * not.
 */
#include "platform/appkit/Stepper.h"

#include <QMouseEvent>

#include <algorithm>

namespace platform {

Stepper::Stepper(QWidget* parent)
    : QWidget(parent)
{
    _repeat.setInterval(100);
    connect(&_repeat, &QTimer::timeout, this, [this] { step(); });
}

void Stepper::setDoubleValue(double value)
{
    // The inner max keeps the bounds in order while the minimum is above the maximum.
    _value = std::clamp(value, _minValue, std::max(_minValue, _maxValue));
    update();
}

void Stepper::setMinValue(double value)
{
    _minValue = value;
    setDoubleValue(_value);
}

void Stepper::setMaxValue(double value)
{
    _maxValue = value;
    setDoubleValue(_value);
}

void Stepper::step()
{
    // With the default bounds, 59 plus 1 gives 60, which becomes 0 when wrapping and 59 otherwise.
    double value = _value + _direction * _increment;
    if (value > _maxValue)
        value = _valueWraps ? _minValue : _maxValue;
    else if (value < _minValue)
        value = _valueWraps ? _maxValue : _minValue;
    _value = value;
    update();
    if (_action)
        _action(*this);
}

void Stepper::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    _direction = event->position().y() <= height() * 0.5 ? 1 : -1;
    _highlighted = true;
    step();
    _repeat.start(400);
}

void Stepper::mouseReleaseEvent(QMouseEvent*)
{
    _repeat.stop();
    _highlighted = false;
    update();
}

} // namespace platform
