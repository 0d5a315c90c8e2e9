// A column removed from its table takes its cell along; reloading one row
// asks the data source again for that row's values.
#include "platform/appkit/TableView.h"

#include <QPointer>
#include <QStyledItemDelegate>

#include <gtest/gtest.h>

namespace {

// Puts its version into every value, so a changed text proves that the source was asked again.
struct CountingSource : platform::TableViewDataSource {
    int numberOfRowsInTableView(platform::TableView*) override { return 2; }
    QVariant objectValue(platform::TableView*, platform::TableColumn*, int row) override
    {
        return QStringLiteral("%1:%2").arg(row).arg(version);
    }
    int version = 0;
};

TEST(TableViewColumns, ARemovedColumnsCellGoesWithTheColumn)
{
    platform::TableView table;
    auto column = std::make_unique<platform::TableColumn>(QStringLiteral("a"));
    QPointer<QAbstractItemDelegate> cell = new QStyledItemDelegate;
    column->setDataCell(cell);
    // Kept because the unique_ptr is moved into the table, while removal needs the column's
    // address.
    platform::TableColumn* added = column.get();
    table.addTableColumn(std::move(column));
    // The table becomes the cell's QObject parent, yet the cell must go with its column, before
    // the table does.
    EXPECT_EQ(cell->parent(), &table);
    std::unique_ptr<platform::TableColumn> removed = table.removeTableColumn(added);
    // Removal hands ownership of the column back, and the cell lives on until that column is
    // destroyed.
    ASSERT_TRUE(cell);
    removed.reset();
    EXPECT_FALSE(cell);
}

TEST(TableViewColumns, ReloadingARowAsksForItsValuesAgain)
{
    platform::TableView table;
    CountingSource source;
    table.addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("a")));
    table.setDataSource(&source);
    const QModelIndex second = table.model()->index(1, 0);
    EXPECT_EQ(table.model()->data(second).toString(), QStringLiteral("1:0"));
    source.version = 1;
    table.reloadDataForRow(1);
    EXPECT_EQ(table.model()->data(second).toString(), QStringLiteral("1:1"));
    // Row 5 lies beyond the two rows, and the call must simply pass.
    table.reloadDataForRow(5);
    // The source is declared after the table and so is destroyed first; it is detached before that
    // happens.
    table.setDataSource(nullptr);
}

} // namespace
