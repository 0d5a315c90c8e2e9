/*
 * Shows a colour as a button and lets one shared panel edit it. A click makes the well the active
 * one and loads its colour into the panel; the panel's changes pass through a zero timer to
 * whichever well is active then, which stores the new colour and runs its action. Opening the
 * panel from another well therefore redirects it without any reconnecting.
 */
#include "platform/appkit/ColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

QPointer<ColorWell>& activeWell()
{
    static QPointer<ColorWell> well;
    return well;
}

} // namespace

ColorWell::ColorWell(QWidget* parent)
    : QAbstractButton(parent)
    , _color(Color::blackColor())
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { activate(); });
}

ColorWell::~ColorWell()
{
    // The base destructors would empty the pointer too, but only after this class's part is gone.
    if (activeWell() == this)
        activeWell() = nullptr;
}

void ColorWell::setColor(const ColorRef& color)
{
    // A null colour becomes black, because painting and activation use _color without a test.
    _color = color ? color : Color::blackColor();
    update();
}

void ColorWell::takeColor(const ColorRef& color)
{
    setColor(color);
    if (_action)
        _action();
}

QColorDialog* ColorWell::sharedColorPanel()
{
    static QPointer<QColorDialog> panel;
    // The panel has no parent widget and is made anew on the next call if it was deleted.
    if (!panel) {
        panel = new QColorDialog;
        panel->setObjectName(QStringLiteral("ColorPanel"));
        panel->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::NoButtons);
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        // The panel reports colour and opacity one after the other; what it
        // holds once they are through is one change of the well.
        auto* settle = new QTimer(panel);
        settle->setSingleShot(true);
        settle->setInterval(0);
        connect(panel.data(), &QColorDialog::currentColorChanged, settle, [settle] { settle->start(); });
        connect(settle, &QTimer::timeout, panel.data(), [] {
            if (ColorWell* well = activeWell())
                well->panelColorChanged(panel->currentColor());
        });
    }
    return panel;
}

void ColorWell::activate()
{
    QColorDialog* panel = sharedColorPanel();
    // The well's own colour shown in the panel is no change of it.
    activeWell() = this;
    // The change signal this may cause reaches this well, and panelColorChanged() drops it when
    // the colours are equal.
    panel->setCurrentColor(_color->toQColor());
    panel->show();
    panel->raise();
}

bool ColorWell::isActive() const
{
    return activeWell() == this;
}

void ColorWell::panelColorChanged(const QColor& color)
{
    if (!color.isValid() || color == _color->toQColor())
        return;
    takeColor(Color::fromQColor(color));
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // drawRect() with a one-pixel pen covers one pixel more than the rectangle's width and height.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(isActive() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRect(frame);
    const QRect swatch = frame.adjusted(4, 4, -3, -3);
    // A colour that is not opaque shows over a checkerboard.
    const int square = 4;
    for (int y = swatch.top(); y <= swatch.bottom(); y += square) {
        for (int x = swatch.left(); x <= swatch.right(); x += square) {
            // Offsets (4, 0) give 1 + 0, odd and grey; (4, 4) give 1 + 1, even and white.
            const bool dark = ((x - swatch.left()) / square + (y - swatch.top()) / square) % 2;
            painter.fillRect(
                QRect(x, y, square, square).intersected(swatch), dark ? Qt::lightGray : Qt::white);
        }
    }
    painter.fillRect(swatch, _color->toQColor());
}

} // namespace platform
