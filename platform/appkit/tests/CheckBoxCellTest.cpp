// The check-box cell: a click on the box stores the other state, on from mixed;
// a click beside the box changes nothing.
#include "platform/appkit/CheckBoxCell.h"

#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

TEST(CheckBoxCell, AClickOnTheBoxStoresTheOtherStateAndBesideItNothing)
{
    QStandardItemModel model(1, 1);
    QTableView table;
    table.setModel(&model);
    table.setColumnWidth(0, 120);
    platform::CheckBoxCell cell;
    table.setItemDelegateForColumn(0, &cell);
    const QModelIndex index = model.index(0, 0);
    const QRect rect = table.visualRect(index);
    // The delegate is called directly, so the rect and widget that a view would fill in are set by
    // hand.
    QStyleOptionViewItem option;
    option.rect = rect;
    option.widget = &table;
    const auto click = [&](QPoint at) {
        // A release alone is enough for the cell to act. No button is listed as held, since the
        // left one has just gone up.
        QMouseEvent release(QEvent::MouseButtonRelease, at, table.viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        return cell.editorEvent(&release, &model, option, index);
    };
    const struct {
        int before;
        // The state is stored as a number: 0 is off, 1 is on and -1 is mixed, so -1 becomes 1 and
        // not 0.
        int after;
    } cases[] = { { 0, 1 }, { 1, 0 }, { -1, 1 } };
    for (const auto& c : cases) {
        model.setData(index, c.before, Qt::EditRole);
        EXPECT_TRUE(click(rect.center())) << c.before;
        EXPECT_EQ(model.data(index, Qt::EditRole).toInt(), c.after) << c.before;
    }
    // Starts from off, so a wrong toggle would show as 1. The click lands 2 pixels from the left
    // edge, well away from the box in the middle.
    model.setData(index, 0, Qt::EditRole);
    EXPECT_FALSE(click(QPoint(rect.left() + 2, rect.center().y())));
    EXPECT_EQ(model.data(index, Qt::EditRole).toInt(), 0);
}

} // namespace
