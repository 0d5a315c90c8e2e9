// Columns sized to fit fill the table within their bounds, once the table
// has its size, and leave widths the user or a saved layout gave alone.
#include "platform/appkit/TableView.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Builds a column with its bounds and starting width; ownership goes to the caller, who moves it
// into a table.
std::unique_ptr<platform::TableColumn> fitColumn(const char* identifier, double width, double min, double max)
{
    auto column = std::make_unique<platform::TableColumn>(QString::fromLatin1(identifier));
    column->setMinWidth(min);
    column->setMaxWidth(max);
    column->setWidth(width);
    return column;
}

// Adds up the widths the columns report, to be compared with the width of the viewport.
double columnsWidth(const platform::TableView& table)
{
    double sum = 0;
    for (const platform::TableColumn* column : table.tableColumns())
        sum += column->width();
    return sum;
}

// Handling one event can post others, such as layout after a show or resize, so several passes are
// made.
void settleTable()
{
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
}

// The fixed 30 and the capped 60 come off first, and the other two share the rest 50 to 100. A
// viewport of 600 would leave 510, split into 170 and 340.
TEST(TableViewSizeToFit, ColumnsShareTheWidthByTheirsWithinTheirBounds)
{
    platform::TableView table;
    table.addTableColumn(fitColumn("icon", 30, 30, 30));
    table.addTableColumn(fitColumn("first", 50, 50, 100000));
    table.addTableColumn(fitColumn("street", 100, 50, 100000));
    table.addTableColumn(fitColumn("short", 50, 50, 60));
    table.resize(600, 300);
    table.show();
    settleTable();
    table.sizeToFit();
    const int width = table.viewport()->width();
    EXPECT_DOUBLE_EQ(columnsWidth(table), width);
    EXPECT_DOUBLE_EQ(table.tableColumnWithIdentifier("icon")->width(), 30)
        << "a fixed column keeps its width";
    EXPECT_DOUBLE_EQ(table.tableColumnWithIdentifier("short")->width(), 60) << "no wider than its maximum";
    // The tolerance of one pixel leaves room for rounding.
    EXPECT_NEAR(table.tableColumnWithIdentifier("street")->width(),
        2 * table.tableColumnWithIdentifier("first")->width(), 1.0)
        << "shares by width";

    // Narrower than the minimums: each column at its minimum.
    table.resize(100, 300);
    settleTable();
    table.sizeToFit();
    // The minimums add up to 180, more than the table is wide, so the columns overflow instead of
    // shrinking further.
    EXPECT_DOUBLE_EQ(columnsWidth(table), 30 + 50 + 50 + 50);
}

TEST(TableViewSizeToFit, ATableNotYetShownFitsOnceItHasItsSizeUnlessASavedLayoutCameFirst)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("NSTableView Columns FitTest");
    // The defaults outlast a run, so the entry is removed both before and after the test.
    defaults.removeObjectForKey(key);
    {
        platform::TableView table;
        table.addTableColumn(fitColumn("a", 50, 50, 100000));
        table.addTableColumn(fitColumn("b", 50, 50, 100000));
        // Asked before the table has its size, the fit has to wait until the table is shown.
        table.sizeToFit();
        table.resize(500, 200);
        table.show();
        settleTable();
        EXPECT_DOUBLE_EQ(columnsWidth(table), table.viewport()->width());
        EXPECT_GT(table.tableColumnWithIdentifier("a")->width(), 50);
        // Later resizes of the table leave the columns as they are.
        table.resize(800, 200);
        settleTable();
        // The fit happens once: after growing from 500 to 800 the columns still have their earlier
        // total.
        EXPECT_LT(columnsWidth(table), table.viewport()->width());
    }
    // This is the form in which a layout is stored: one map per column with its identifier and
    // width, under a key ending in the autosave name.
    defaults.setObject(QVariantList { QVariantMap { { QStringLiteral("Identifier"), QStringLiteral("a") },
                                          { QStringLiteral("Width"), 70.0 } },
                           QVariantMap { { QStringLiteral("Identifier"), QStringLiteral("b") },
                               { QStringLiteral("Width"), 90.0 } } },
        key);
    platform::TableView table;
    table.addTableColumn(fitColumn("a", 50, 50, 100000));
    table.addTableColumn(fitColumn("b", 50, 50, 100000));
    table.sizeToFit();
    // Restoring the saved widths must cancel the fit still waiting from the line before; otherwise
    // 70 and 90 would be stretched to fill the table.
    table.setAutosaveName(QStringLiteral("FitTest"));
    table.resize(500, 200);
    table.show();
    settleTable();
    EXPECT_DOUBLE_EQ(table.tableColumnWithIdentifier("a")->width(), 70);
    EXPECT_DOUBLE_EQ(table.tableColumnWithIdentifier("b")->width(), 90);
    defaults.removeObjectForKey(key);
}

} // namespace
