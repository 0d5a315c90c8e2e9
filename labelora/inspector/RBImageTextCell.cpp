/*
 * Splits each cell into an image part and a text part, and gives the base delegate only the text
 * part for painting and editing. The image belongs to the delegate, not to an index, so cells
 * painted between two setImage calls show the same one.
 */
#include "labelora/inspector/RBImageTextCell.h"

#include "labelora/inspector/HUDImages.h"

#include <QPainter>

#include <cmath>

RBImageTextCell::RBImageTextCell(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

double RBImageTextCell::imageWidth() const
{
    return hudImageSize(_image).width();
}

QRectF RBImageTextCell::imageFrameForCellFrame(const QRectF& cellFrame) const
{
    if (_image.isNull())
        return {};
    const QSizeF size = hudImageSize(_image);
    // For a 100 x 20 cell at the origin and a 16 x 15 image this is (2, 3, 16, 15), and the text
    // starts at 19, one point after the image.
    return { cellFrame.x() + 2, cellFrame.y() + std::ceil((cellFrame.height() - size.height()) / 2), size.width(),
        size.height() };
}

QRectF RBImageTextCell::textFrameForCellFrame(const QRectF& cellFrame) const
{
    return cellFrame.adjusted(3 + imageWidth(), 0, 0, 0);
}

void RBImageTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (_image.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRectF frame(option.rect);
    stretchHUDImage(*painter, _image, imageFrameForCellFrame(frame));
    QStyleOptionViewItem textOption(option);
    textOption.rect = textFrameForCellFrame(frame).toRect();
    QStyledItemDelegate::paint(painter, textOption, index);
}

QSize RBImageTextCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Rounded up so that a fractional image width cannot take room from the text.
    return { size.width() + 3 + int(std::ceil(imageWidth())), size.height() };
}

void RBImageTextCell::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem textOption(option);
    // The same rectangle as in paint, so the editor opens exactly over the text.
    textOption.rect = textFrameForCellFrame(QRectF(option.rect)).toRect();
    QStyledItemDelegate::updateEditorGeometry(editor, textOption, index);
}
