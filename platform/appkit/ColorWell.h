// A colour well: a small button showing its colour; a click opens the colour
// chooser, and a colour taken from it becomes the well's colour and sends
// the well's action.
#pragma once

#include "platform/foundation/Color.h"

#include <QAbstractButton>

#include <functional>

namespace platform {

class ColorWell : public QAbstractButton {
public:
    explicit ColorWell(QWidget* parent = nullptr);

    ColorRef color() const { return _color; }
    // Shows the colour; sends nothing.
    void setColor(const ColorRef& color);
    void setAction(std::function<void(ColorWell&)> action) { _action = std::move(action); }
    // Takes the colour as the user's choice: shows it and sends the action.
    void takeColor(const ColorRef& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void chooseColor();

    ColorRef _color;
    std::function<void(ColorWell&)> _action;
};

} // namespace platform
