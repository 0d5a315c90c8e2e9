/*
 * Paints the row's background, then the image from the decoration role at its own size, aligned
 * within the frame less a small margin.
 */
#include "platform/appkit/ImageCell.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace platform {

ImageCell::ImageCell(QObject* parent)
    : BackgroundCell(parent)
{
}

QRect ImageCell::imageRect(const QRect& frame, const QSize& imageSize) const
{
    return QStyle::alignedRect(Qt::LeftToRight, _imageAlignment, imageSize, frame.adjusted(2, 1, -2, -1));
}

void ImageCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);
    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    if (!image.isNull())
        painter->drawImage(imageRect(option.rect, image.size()), image);
}

QSize ImageCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    // Adds back the margin imageRect takes off, 2 on the left and right and 1 above and below, so
    // a cell without an image hints 20 by 18.
    return (image.isNull() ? QSize(16, 16) : image.size()) + QSize(4, 2);
}

bool ImageCell::isLeftClickInside(const QEvent* event, const QStyleOptionViewItem& option, QEvent::Type type)
{
    // The type is compared before the cast, which is valid only if callers pass a mouse event
    // type.
    if (event->type() != type)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
}

} // namespace platform
