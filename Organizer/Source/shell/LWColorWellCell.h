// A colour swatch drawn as a square button with its colour inset by 4
// points; none at first, when it is a plain button.
#pragma once

#include "platform/appkit/ColorWell.h"

class LWColorWellCell : public platform::ColorWell {
public:
    explicit LWColorWellCell(QWidget* parent = nullptr);

    platform::ColorRef color() const { return _color; }
    // The same colour again changes nothing.
    void setColor(const platform::ColorRef& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::ColorRef _color;
};
