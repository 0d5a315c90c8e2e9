/*
 * Leaves opening the menu to QToolButton and replaces its painting. The image setters store a
 * picture and ask for a repaint, and paintEvent picks between the two by the button's down state.
 */
#include "frameworks/QKAppKit/QKImagePopUpButton.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

QKImagePopUpButton::QKImagePopUpButton(const QRect& frame, bool pullsDown, QWidget* parent)
    : QToolButton(parent)
    , _pullsDown(pullsDown)
{
    setGeometry(frame);
    setFixedSize(frame.size());
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
}

void QKImagePopUpButton::setPopupImage(const QImage& image)
{
    _image = image;
    update();
}

void QKImagePopUpButton::setAlternatePopupImage(const QImage& image)
{
    _alternateImage = image;
    update();
}

void QKImagePopUpButton::setPopupMenu(QMenu* menu)
{
    _menu = menu;
    // The title action is hidden but stays in the menu at index 0, so the other items keep their
    // indexes.
    if (_pullsDown && menu && !menu->actions().isEmpty())
        menu->actions().first()->setVisible(false);
    setMenu(menu);
}

void QKImagePopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage& shown = isDown() && !_alternateImage.isNull() ? _alternateImage : _image;
    if (!shown.isNull()) {
        // The image is fitted into the button less 8 pixels kept at the right for the arrow. In a
        // 40 by 20 button, a 64 by 64 image of pixel ratio 2 counts as 32 by 32, shrinks to 20 by
        // 20 and lands at (6, 0).
        const QSizeF size = QSizeF(shown.size()) / shown.devicePixelRatio();
        const QSizeF fitted = size.scaled(QSizeF(width() - 8, height()), Qt::KeepAspectRatio);
        painter.drawImage(
            QRectF(QPointF((width() - 8 - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
            shown);
    }
    QPainterPath arrow;
    const QPointF tip(width() - 4, height() / 2.0 + 2);
    arrow.moveTo(tip + QPointF(-3, -3));
    arrow.lineTo(tip + QPointF(3, -3));
    arrow.lineTo(tip);
    arrow.closeSubpath();
    painter.fillPath(arrow, palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
}
