// A pop-up button without bezel.
#include "frameworks/QKAppKit/QKTransparentPopUpButton.h"

#include <QPainter>
#include <QPainterPath>

QKTransparentPopUpButton::QKTransparentPopUpButton(QWidget* parent)
    : QComboBox(parent)
{
    setFrame(false);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

bool QKTransparentPopUpButton::selectItemWithRepresentedObject(const QVariant& value)
{
    const int index = findData(value);
    // When no item matches, the current selection stays as it was.
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

// The base class's painting is not called, so neither frame nor background is drawn here.
void QKTransparentPopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // The right margin makes room for the arrow: at a width of 100 the text runs from 4 to 86 and
    // the arrow from 86.5 to 93.5.
    const QRect text = rect().adjusted(4, 0, -14, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
        fontMetrics().elidedText(currentText(), Qt::ElideRight, text.width()));
    const double x = width() - 10.0;
    const double y = height() / 2.0;
    QPainterPath arrow;
    arrow.moveTo(x - 3.5, y - 1.5);
    arrow.lineTo(x + 3.5, y - 1.5);
    arrow.lineTo(x, y + 2.5);
    arrow.closeSubpath();
    // Filling ignores the pen, so its colour is passed on to dim the arrow with the text.
    painter.fillPath(arrow, painter.pen().color());
}
