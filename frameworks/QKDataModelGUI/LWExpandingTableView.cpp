// A table that grows with its rows.
#include "frameworks/QKDataModelGUI/LWExpandingTableView.h"

#include <QHeaderView>

LWExpandingTableView::LWExpandingTableView(QWidget* parent)
    : QTableWidget(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    verticalHeader()->hide();
    // Only inserted and removed rows refit the height by themselves; after other changes, such as
    // a new row height, call fitHeightToRows().
    connect(model(), &QAbstractItemModel::rowsInserted, this, &LWExpandingTableView::fitHeightToRows);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &LWExpandingTableView::fitHeightToRows);
}

int LWExpandingTableView::rowsHeight() const
{
    // Asks isHidden() because isVisible() is also false for a table not yet shown. A header of 24,
    // three rows of 30 and a frame of 1 give 24 + 90 + 2 = 116.
    int height = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    for (int row = 0; row < rowCount(); ++row)
        height += rowHeight(row);
    return height + 2 * frameWidth();
}

void LWExpandingTableView::fitHeightToRows()
{
    setFixedHeight(rowsHeight());
    updateGeometry();
}

QSize LWExpandingTableView::sizeHint() const
{
    return { QTableWidget::sizeHint().width(), rowsHeight() };
}
