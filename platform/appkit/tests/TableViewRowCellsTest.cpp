// Cells chosen per row: a pop-up cell offers the row's menu and hands the
// chosen index to the data source; a button cell runs its action and stores
// nothing; other rows keep the column's cell.
#include "platform/appkit/ButtonCell.h"
#include "platform/appkit/ContextMenu.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/PopUpButtonCell.h"
#include "platform/appkit/TableView.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Row 0 pops up the menu, row 1 is a button, row 2 has the column's cell.
struct RowCellsDelegate : platform::TableViewDataSource, platform::TableViewDelegate {
    // Tags differ from positions on purpose: "Done" has tag 3 but index 1, which shows whether an
    // index or a tag is passed on. The button's action captures this, so the delegate has to stay
    // where it was built.
    RowCellsDelegate()
    {
        for (const auto& [title, tag] : { std::pair { "Open", 0 }, { "Done", 3 }, { "Dropped", 4 } })
            platform::setMenuItemTag(menu.addAction(QString::fromLatin1(title)), tag);
        button.setAction([this](int row) { buttonRows.append(row); });
    }
    int numberOfRowsInTableView(platform::TableView*) override { return 3; }
    QVariant objectValue(platform::TableView*, platform::TableColumn*, int) override { return {}; }
    void setObjectValue(platform::TableView*, const QVariant& value, platform::TableColumn*, int row) override
    {
        // For the pop-up cell the value is the index of the chosen item.
        stored.append({ row, value.toInt() });
    }
    void willDisplayCell(
        platform::TableView*, platform::CellDisplay& cell, platform::TableColumn*, int row) override
    {
        // Runs for each cell about to be shown; only row 0 gets the menu, with the item tagged 3,
        // at index 1, as its selection.
        if (row == 0)
            platform::PopUpButtonCell::setMenu(
                cell, &menu, platform::PopUpButtonCell::indexOfItemWithTag(&menu, 3));
    }
    QAbstractItemDelegate* dataCellForRow(platform::TableView*, platform::TableColumn*, int row) override
    {
        // The cast gives both cell classes a common pointer type for the conditional. Null means
        // that the row uses the column's own cell.
        return row == 0 ? static_cast<QAbstractItemDelegate*>(&popUp) : row == 1 ? &button : nullptr;
    }

    QMenu menu;
    platform::PopUpButtonCell popUp;
    platform::ButtonCell button;
    QList<std::pair<int, int>> stored;
    QList<int> buttonRows;
};

// Sends a press and a release to the viewport at a point just inside the row. The release reports
// no button as still held, as a real one does.
void clickRow(platform::TableView& table, int row)
{
    const QPoint at(8, table.rowViewportPosition(row) + 4);
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, at, table.viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(table.viewport(), &event);
    }
}

} // namespace

TEST(TableViewRowCells, APopUpRowStoresTheChosenIndexAndAButtonRowRunsItsAction)
{
    RowCellsDelegate delegate;
    platform::TableView table;
    table.addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("status")));
    table.setDataSource(&delegate);
    table.setDelegate(&delegate);
    table.setRowHeight(20);
    table.resize(200, 120);
    table.show();

    QStringList offered;
    QString checked;
    // Stands in for showing the menu, which would wait for a user: it notes the items and the
    // checked one, then triggers the third.
    platform::setContextMenuPresenter([&](QMenu& menu, QWidget*, const QPointF&) {
        for (QAction* item : menu.actions()) {
            offered.append(item->text());
            if (item->isChecked())
                checked = item->text();
        }
        menu.actions().at(2)->trigger();
    });
    clickRow(table, 0);
    EXPECT_EQ(offered, (QStringList { "Open", "Done", "Dropped" }));
    EXPECT_EQ(checked, "Done") << "the row's selected item";
    // Choosing "Dropped" stores its index 2, not its tag 4.
    EXPECT_EQ(delegate.stored, (QList<std::pair<int, int>> { { 0, 2 } }));

    // Emptied so that anything found after the next click would mean that the button row opened a
    // menu too.
    offered.clear();
    clickRow(table, 1);
    EXPECT_EQ(delegate.buttonRows, QList<int> { 1 });
    EXPECT_TRUE(offered.isEmpty());
    clickRow(table, 2);
    EXPECT_EQ(delegate.stored.size(), 1) << "the column's own cell stores nothing on a click";
    EXPECT_EQ(delegate.buttonRows.size(), 1);
    // Row 2 got null from the delegate, so the view falls back to its general item delegate.
    EXPECT_EQ(table.itemDelegateForIndex(table.model()->index(2, 0)), table.itemDelegate());
    // The presenter is set globally and captures locals of this test by reference, so it has to be
    // cleared before they go.
    platform::setContextMenuPresenter({});
}
