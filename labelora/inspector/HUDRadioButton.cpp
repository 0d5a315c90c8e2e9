/*
 * Paints the button itself from one ready-made image and a title, and keeps a mixed mark beside
 * Qt's own checked state.
 */
#include "labelora/inspector/HUDRadioButton.h"

#include "labelora/inspector/HUDImages.h"
#include "labelora/inspector/HUDText.h"

#include <QPainter>

HUDRadioButton::HUDRadioButton(const QString& title, QWidget* parent)
    : QRadioButton(title, parent)
{
    // toggled comes only with a change of the checked state, by click or by setChecked; either way
    // the mark goes and a repaint follows.
    connect(this, &QAbstractButton::toggled, this, [this] { setMixed(false); });
}

void HUDRadioButton::setMixed(bool mixed)
{
    _mixed = mixed;
    update();
}

QImage HUDRadioButton::buttonImageSelected(int selected, bool hilited)
{
    const QString look = hilited ? QStringLiteral("H") : QStringLiteral("N");
    switch (selected) {
    case 0: return hudImage(QStringLiteral("HUDRadioButton0") + look);
    case 1: return hudImage(QStringLiteral("HUDRadioButton1") + look);
    default: return {};
    }
}

void HUDRadioButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Mixed wins over checked: -1 reaches the default case of buttonImageSelected, which gives an
    // empty image.
    const int state = _mixed ? -1 : (isChecked() ? 1 : 0);
    compositeHUDImage(painter, buttonImageSelected(state, isDown()), QPointF(2, height() - 2));
    if (!text().isEmpty())
        drawHUDTitle(painter, text(), font(), QPointF(20, (height() - fontMetrics().height()) / 2.0), width() - 20);
}
