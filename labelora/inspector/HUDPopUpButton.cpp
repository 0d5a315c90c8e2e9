/*
 * Draws the pop-up from three images instead of the platform's button frame. paintEvent() asks
 * getButtonImage() for the normal or pressed set, lays them across the full width, then adds the
 * text: a drawn title for ordinary pop-ups, the style's own label for the rest.
 */
#include "labelora/inspector/HUDPopUpButton.h"

#include "labelora/inspector/HUDImages.h"
#include "labelora/inspector/HUDText.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

HUDPopUpButton::HUDPopUpButton(bool pullsDown, QWidget* parent)
    : platform::PopUpButton(pullsDown, parent)
{
    setFlat(true);
}

void HUDPopUpButton::getButtonImage(QImage* left, QImage* right, QImage* center, bool pullDown, bool hilited)
{
    const QString suffix = hilited ? QStringLiteral("1") : QStringLiteral("0");
    *left = hudImage(QStringLiteral("HUDPopUpButtonLeft") + suffix);
    *center = hudImage(QStringLiteral("HUDPopUpButtonCenter") + suffix);
    *right = hudImage((pullDown ? QStringLiteral("HUDPullDownButtonRight") : QStringLiteral("HUDPopUpButtonRight")) + suffix);
}

void HUDPopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QImage left, right, center;
    getButtonImage(&left, &right, &center, pullsDown(), isDown());
    const double h = height();
    // The caps' lower edges sit 2 points above the widget's: at height 22 they end at 20.
    drawThreePieces(painter, 0, width(), left, center, right, h - 2, 0, h - 2);
    const QString title = titleOfSelectedItem();
    // Items with an empty title and an icon, as in the line panel's menus, fall through to the
    // style's label, which can draw the icon.
    if (!pullsDown() && title.size() >= 2) {
        drawHUDTitle(painter, title, font(), QPointF(11, 3), width() - 26);
        return;
    }
    // The standard interior: the pull-down's title and any image.
    QStylePainter style(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.features |= QStyleOptionButton::Flat;
    option.palette.setColor(QPalette::ButtonText, Qt::white);
    style.drawControl(QStyle::CE_PushButtonLabel, option);
}
