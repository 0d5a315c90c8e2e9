// A colour well: a swatch of its colour that opens the one colour panel of the
// application, with opacity, on a click. The panel works for the well that
// opened it last; each colour it picks becomes that well's colour and runs
// the well's action, once the event that changed the panel is through.
#pragma once

#include "platform/foundation/Color.h"

#include <QAbstractButton>

#include <functional>

class QColorDialog;

namespace platform {

class ColorWell : public QAbstractButton {
public:
    explicit ColorWell(QWidget* parent = nullptr);
    ~ColorWell() override;

    ColorRef color() const { return _color; }
    // Shows the colour; runs no action.
    void setColor(const ColorRef& color);
    void setAction(std::function<void()> action) { _action = std::move(action); }
    void setAction(std::function<void(ColorWell&)> action)
    {
        _action = [this, action = std::move(action)] { action(*this); };
    }
    // Takes the colour as the user's choice: shows it and runs the action.
    void takeColor(const ColorRef& color);

    // The panel now works for this well and shows its colour.
    void activate();
    bool isActive() const;
    // The application's colour panel, made on first use.
    static QColorDialog* sharedColorPanel();

    QSize sizeHint() const override { return { 44, 24 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void panelColorChanged(const QColor& color);

    ColorRef _color;
    std::function<void()> _action;
};

} // namespace platform
