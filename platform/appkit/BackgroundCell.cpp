/*
 * Draws an item's background by handing the style an item option stripped of its content.
 */
#include "platform/appkit/BackgroundCell.h"

#include <QApplication>
#include <QStyle>

namespace platform {

void BackgroundCell::paintBackground(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Stripped after initStyleOption(), which fills text, icon and features from the model and
    // would undo an earlier clearing.
    background.text.clear();
    background.icon = QIcon();
    background.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
}

} // namespace platform
