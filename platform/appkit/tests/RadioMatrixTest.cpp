/*
 * Checks that a radio matrix starts without a selection, keeps its selection when asked for a row
 * it lacks, and runs its action on clicks.
 */
#include "platform/appkit/RadioMatrix.h"

#include <gtest/gtest.h>

TEST(RadioMatrix, OneRowIsSelectedAndClicksRunTheAction)
{
    platform::RadioMatrix matrix({ "Left", "Center", "Right" });
    EXPECT_EQ(matrix.numberOfRows(), 3);
    EXPECT_EQ(matrix.selectedRow(), -1);
    matrix.selectCellAtRow(2);
    EXPECT_EQ(matrix.selectedRow(), 2);
    matrix.selectCellAtRow(7);
    EXPECT_EQ(matrix.selectedRow(), 2);
    QList<qint64> rows;
    matrix.setAction([&](platform::RadioMatrix* sender) { rows.append(sender->selectedRow()); });
    matrix.performClickOnRow(0);
    // Clicking the selected row runs the action again.
    matrix.performClickOnRow(0);
    EXPECT_EQ(rows, QList<qint64>({ 0, 0 }));
    EXPECT_EQ(matrix.selectedRow(), 0);
}
