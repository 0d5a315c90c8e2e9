#include "labelora/shell/RBTemplateMatrixLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace rbtemplatematrix;

TEST(RBTemplateMatrixLayout, ColumnsAndSpaceForTheWidth)
{
    struct Case {
        double width;
        qint64 columns;
        double space;
    };
    for (const Case c : { Case { 400, 2, 92 }, { 154, 1, 0 }, { 300, 1, 73 }, { 462, 3, 0 }, { 500, 3, 19 },
             { 100, 1, -27 } }) {
        const Columns got = columnsForWidth(c.width);
        EXPECT_EQ(got.columns, c.columns) << c.width;
        EXPECT_DOUBLE_EQ(got.space, c.space) << c.width;
    }
}

TEST(RBTemplateMatrixLayout, RowsOfTheMatrix)
{
    EXPECT_EQ(rowsForTemplates(1, 2, true), 1);
    EXPECT_EQ(rowsForTemplates(7, 3, true), 3);
    EXPECT_EQ(rowsForTemplates(7, 3, false), 1);
    EXPECT_EQ(rowsForTemplates(0, 3, true), 1);
}

TEST(RBTemplateMatrixLayout, FirstLoadCoversThreeScreensOfRowsAndThreeMore)
{
    // 300 points show one whole row: (1 + 1) × 3 rows of 3 columns.
    FirstLoad load = firstLoad(100, 3, 300);
    EXPECT_EQ(load.index, 18);
    EXPECT_TRUE(load.observe);
    // Everything fits: load to the last cell of the last row, observe nothing.
    load = firstLoad(10, 3, 300);
    EXPECT_EQ(load.index, 11);
    EXPECT_FALSE(load.observe);
}

TEST(RBTemplateMatrixLayout, ScrollingLoadsFromTheVisibleTop)
{
    EXPECT_EQ(loadTargetForScroll(3, 34, 300, 0), 18);
    EXPECT_EQ(loadTargetForScroll(3, 34, 300, 1640), 48); // ten rows down
    EXPECT_EQ(loadTargetForScroll(3, 8, 300, 1640), 24); // no further than the rows
}

} // namespace
