/*
 * Sends made-up drag, drop and tooltip events to a table's viewport and checks how the table turns
 * positions into delegate calls. The delegate answers a drop first with an operation and, if that
 * is not zero, is then asked to take it. Row -1 stands for the space below the last row. One
 * object serves as data source and delegate, and it is declared before the table so that it
 * outlives it.
 */
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/TableView.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Takes drops of "text/plain" only, copying on rows and moving below them.
struct DropDelegate : platform::TableViewDataSource, platform::TableViewDelegate {
    int numberOfRowsInTableView(platform::TableView*) override { return 3; }
    QVariant objectValue(platform::TableView*, platform::TableColumn*, int row) override { return row; }
    int tableViewValidateDrop(platform::TableView*, const QMimeData& data, int row) override
    {
        validated.append(row);
        // 1 comes out as a copy, 16 as a move and 0 refuses the drop; a negative row is the space
        // below the rows.
        return data.hasText() ? (row < 0 ? 16 : 1) : 0;
    }
    bool tableViewAcceptDrop(platform::TableView*, const QMimeData& data, int row) override
    {
        accepted.append(row);
        return true;
    }
    bool tableViewWriteRows(
        platform::TableView*, const QList<int>& rows, platform::Pasteboard& pasteboard) override
    {
        written = rows;
        // The type is declared before its string is set, and the result of setString() becomes the
        // answer to the table.
        pasteboard.declareTypes({ QStringLiteral("public.utf8-plain-text") });
        return pasteboard.setString(QStringLiteral("rows"), QStringLiteral("public.utf8-plain-text"));
    }
    QList<int> validated;
    QList<int> accepted;
    QList<int> written;
};

} // namespace

TEST(TableViewDrops, TheDelegateDecidesAndTakesDrops)
{
    DropDelegate delegate;
    platform::TableView table;
    table.addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("value")));
    table.setDataSource(&delegate);
    table.setDelegate(&delegate);
    table.setRowHeight(20);
    table.resize(200, 200);
    table.setAcceptDrops(true);
    table.show();
    table.reloadData();

    QMimeData text;
    text.setText(QStringLiteral("hello"));
    // Taken after reloadData(), since a row's position is known only once the table has its rows.
    const QPointF onSecondRow(10, table.rowViewportPosition(1) + 5);
    QDragEnterEvent enter(
        onSecondRow.toPoint(), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(table.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The source offers both copy and move, so the action comes from the delegate's answer for a
    // row.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    EXPECT_EQ(
        table.dropHighlight().frame(), QRect(0, table.rowViewportPosition(1), table.viewport()->width(), 20))
        << "the row taking the drop is framed";

    // Three rows of 20 end at 60, so y 190 is below them and the delegate sees row -1.
    QDropEvent below(
        QPointF(10, 190), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(table.viewport(), &below);
    EXPECT_TRUE(below.isAccepted());
    EXPECT_EQ(below.dropAction(), Qt::MoveAction);
    // Holds the drop alone: entering with the drag only validates and takes nothing.
    EXPECT_EQ(delegate.accepted, QList<int> { -1 });
    EXPECT_FALSE(table.dropHighlight().isShown()) << "gone with the drop";

    QMimeData other;
    other.setData(QStringLiteral("application/x-other"), "x");
    // Without text the delegate answers 0, so it is never asked to accept and the list of accepted
    // rows stays at one entry.
    QDropEvent refused(onSecondRow, Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(table.viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(delegate.accepted.size(), 1);

    platform::Pasteboard pasteboard;
    // With no rows there is nothing to write, and the result is false.
    EXPECT_FALSE(table.writeRowsToPasteboard({}, pasteboard));
    EXPECT_TRUE(table.writeRowsToPasteboard({ 0, 2 }, pasteboard));
    EXPECT_EQ(delegate.written, (QList<int> { 0, 2 }));
    EXPECT_EQ(pasteboard.stringForType(QStringLiteral("public.utf8-plain-text")), "rows");
}

namespace {

struct TipDelegate : platform::TableViewDataSource, platform::TableViewDelegate {
    int numberOfRowsInTableView(platform::TableView*) override { return 2; }
    QVariant objectValue(platform::TableView*, platform::TableColumn*, int row) override { return row; }
    QString toolTipForCell(platform::TableView*, platform::TableColumn* column, int row) override
    {
        // Records each question, so the test can tell a cell that was asked from one that merely
        // had no tip.
        asked.append(row);
        return row == 1 ? column->identifier() : QString();
    }
    QList<int> asked;
};

} // namespace

TEST(TableViewToolTips, EachCellAsksItsDelegate)
{
    TipDelegate delegate;
    platform::TableView table;
    table.addTableColumn(std::make_unique<platform::TableColumn>(QStringLiteral("value")));
    table.setDataSource(&delegate);
    table.setDelegate(&delegate);
    table.setRowHeight(20);
    table.resize(200, 200);
    table.show();
    table.reloadData();
    const QPoint onSecondRow(10, table.rowViewportPosition(1) + 5);
    QHelpEvent help(QEvent::ToolTip, onSecondRow, table.viewport()->mapToGlobal(onSecondRow));
    QCoreApplication::sendEvent(table.viewport(), &help);
    // Two rows of 20 end at 40; there is no cell at y 190, so the delegate must not be asked a
    // second time.
    QHelpEvent below(QEvent::ToolTip, QPoint(10, 190), table.viewport()->mapToGlobal(QPoint(10, 190)));
    QCoreApplication::sendEvent(table.viewport(), &below);
    EXPECT_EQ(delegate.asked, QList<int> { 1 });
}
