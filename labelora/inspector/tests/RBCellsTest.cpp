#include "labelora/inspector/RBFieldCell.h"
#include "labelora/inspector/RBImageTextCell.h"

#include <QLineEdit>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

TEST(RBImageTextCellTest, ImageFrameAndTheRoomKeptLeftOfTheText)
{
    RBImageTextCell cell;
    EXPECT_EQ(cell.imageFrameForCellFrame(QRectF(10, 20, 100, 17)), QRectF());
    // Without an image 3 points stay free for editing and sizing.
    EXPECT_EQ(cell.textFrameForCellFrame(QRectF(10, 20, 100, 17)), QRectF(13, 20, 97, 17));
    QStandardItemModel model(1, 1);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 20, 100, 17);
    const int plain = QStyledItemDelegate().sizeHint(option, model.index(0, 0)).width();
    EXPECT_EQ(cell.sizeHint(option, model.index(0, 0)).width(), plain + 3);

    QImage image(12, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    cell.setImage(image);
    EXPECT_EQ(cell.imageFrameForCellFrame(QRectF(10, 20, 100, 17)), QRectF(12, 24, 12, 10));
    EXPECT_EQ(cell.sizeHint(option, model.index(0, 0)).width(), plain + 15);
    QLineEdit editor;
    cell.updateEditorGeometry(&editor, option, model.index(0, 0));
    EXPECT_GE(editor.geometry().left(), 25) << "the field editor never covers the image";
}

TEST(RBFieldCellTest, ChipEndsThirteenPointsShortOfTheScrollView)
{
    // A view 300 wide in a scroll view of 290: a full-width cell is shortened by 23.
    EXPECT_EQ(RBFieldCell::narrowedWidth(300, 300, 290), 277);
    // A view well inside its scroll view keeps the width.
    EXPECT_EQ(RBFieldCell::narrowedWidth(200, 250, 263), 200);
}

} // namespace
