/*
 * Paints the control without the base class's drawing, and corrects a pop-up's width while
 * painting: a paint that finds the wrong width resizes the widget and returns, and the paint that
 * follows draws.
 */
#include "labelora/inspector/HUDTextPopUpButton.h"

#include "labelora/inspector/HUDImages.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

HUDTextPopUpButton::HUDTextPopUpButton(bool pullsDown, QWidget* parent)
    : platform::PopUpButton(pullsDown, parent)
    , _arrowImage(hudImage(pullsDown ? QStringLiteral("HUDPullDownArrow") : QStringLiteral("HUDPopUpArrow")))
{
    setFlat(true);
}

void HUDTextPopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF A = hudImageSize(_arrowImage);
    const double h = height();
    // Widget y grows downwards: the arrow's lower edge sits (h - A.h) / 2 above the bottom.
    const double arrowBottom = h - (h - A.height()) / 2;
    if (pullsDown()) {
        compositeHUDImage(painter, _arrowImage, QPointF(0, arrowBottom));
        return;
    }
    const QString title = titleOfSelectedItem();
    if (title.isEmpty())
        return;
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(10);
    const QFontMetricsF metrics(bold);
    const QSizeF T(metrics.horizontalAdvance(title), metrics.height());
    // Keep the centre and fit the title.
    const double wanted = std::trunc(T.width() + 7 + A.width());
    // With a title 60.4 wide and an arrow 8 wide, wanted is trunc(75.4) = 75. A button 100 wide
    // then gives d = 25, moves right by 12 and becomes 75 wide, so the next paint finds d = 0 and
    // goes on to draw.
    const int d = int(std::trunc(width() - wanted));
    if (d != 0) {
        setGeometry(x() + d / 2, y(), width() - d, height());
        return; // drawn again at the new size
    }
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(0, (h - T.height()) / 2 + _tag + metrics.ascent()), title);
    compositeHUDImage(painter, _arrowImage, QPointF(T.width() + 7, arrowBottom));
}
