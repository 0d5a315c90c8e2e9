// A pair of arrows that step a value up and down between its bounds, once per
// click and repeatedly while held; the upper half steps up.
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

namespace platform {

class Stepper : public QWidget {
public:
    explicit Stepper(QWidget* parent = nullptr);

    double doubleValue() const { return _value; }
    void setDoubleValue(double value);
    double minValue() const { return _minValue; }
    void setMinValue(double value);
    double maxValue() const { return _maxValue; }
    void setMaxValue(double value);
    double increment() const { return _increment; }
    void setIncrement(double increment) { _increment = increment; }
    // Past a bound the value wraps to the other one instead of stopping.
    void setValueWraps(bool wraps) { _valueWraps = wraps; }
    // Held down, the highlighted look is on.
    bool isHighlighted() const { return _highlighted; }

    void setAction(std::function<void(Stepper&)> action) { _action = std::move(action); }

    QSize sizeHint() const override { return { 13, 22 }; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void step();

    double _value = 0;
    double _minValue = 0;
    double _maxValue = 59;
    double _increment = 1;
    bool _valueWraps = false;
    bool _highlighted = false;
    int _direction = 0;
    QTimer _repeat;
    std::function<void(Stepper&)> _action;
};

} // namespace platform
