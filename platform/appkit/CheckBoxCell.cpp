/*
 * Draws a centred check box over the row background and turns clicks and Space into model edits.
 * boxRect() serves both paint() and editorEvent(), so the area that reacts is the one drawn. The
 * cell keeps no state: it reads the value from the model under Qt::EditRole and writes the toggled
 * one back there.
 */
#include "platform/appkit/CheckBoxCell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform {

CheckBoxCell::CheckBoxCell(QObject* parent)
    : BackgroundCell(parent)
{
}

QRect CheckBoxCell::boxRect(const QStyleOptionViewItem& option) const
{
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton button;
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &button, option.widget);
    // In a cell at x 100 and 40 wide, an indicator 16 wide starts at 100 + 24 / 2 = 112.
    return QRect(option.rect.x() + (option.rect.width() - indicator.width()) / 2,
        option.rect.y() + (option.rect.height() - indicator.height()) / 2, indicator.width(),
        indicator.height());
}

void CheckBoxCell::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);

    QStyleOptionButton box;
    box.rect = boxRect(option);
    box.state = QStyle::State_Enabled;
    // A value that does not convert to a number reads as 0 and shows as off; a number other than 0
    // and 1 shows as mixed.
    const int state = index.data(Qt::EditRole).toInt();
    box.state |= state == 1 ? QStyle::State_On : state == 0 ? QStyle::State_Off : QStyle::State_NoChange;
    if (!(index.flags() & Qt::ItemIsEnabled))
        box.state &= ~QStyle::State_Enabled;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_CheckBox, &box, painter, option.widget);
}

QSize CheckBoxCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return boxRect(option).size() + QSize(4, 4);
}

bool CheckBoxCell::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!model || !index.isValid() || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // The press would start a selection or an edit; the release toggles.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press beside the box is not taken, and the view handles it as usual.
        return mouse->button() == Qt::LeftButton && boxRect(option).contains(mouse->position().toPoint());
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !boxRect(option).contains(mouse->position().toPoint()))
            return false;
    } else if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space)
            return false;
    } else {
        return false;
    }
    // The result is the model's: where it refuses the value, the event counts as not handled.
    return model->setData(index, toggledState(index.data(Qt::EditRole).toInt()), Qt::EditRole);
}

} // namespace platform
