/*
 * Draws an image centred in its cell and turns a left click into a call of the action with the
 * cell's index. Painting and size hint take the image from the same lookup, so they agree on its
 * size. The press is only claimed; the action waits for the release.
 */
#include "Organizer/Source/shell/controls/LWBackgroundlessButtonCell.h"

#include <QMouseEvent>
#include <QPainter>

LWBackgroundlessButtonCell::LWBackgroundlessButtonCell(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QImage LWBackgroundlessButtonCell::imageFor(const QModelIndex& index) const
{
    // The cell's own image wins over the row's decoration, for all rows alike.
    if (!_image.isNull())
        return _image;
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QImage>())
        return decoration.value<QImage>();
    return {};
}

void LWBackgroundlessButtonCell::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QImage image = imageFor(index);
    if (image.isNull())
        return;
    // Sizes are in logical units: a 32 by 32 pixel image with a pixel ratio of 2 counts as 16 by
    // 16, and in a 40 by 20 cell it starts 12 from the left and 2 from the top.
    const QSizeF size = image.deviceIndependentSize();
    const QRectF target(QPointF(option.rect.x() + (option.rect.width() - size.width()) / 2.0,
                            option.rect.y() + (option.rect.height() - size.height()) / 2.0),
        size);
    painter->drawImage(target, image);
}

QSize LWBackgroundlessButtonCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return imageFor(index).deviceIndependentSize().toSize() + QSize(4, 4);
}

bool LWBackgroundlessButtonCell::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Releasing outside the cell cancels the click, yet the event still counts as handled.
        if (option.rect.contains(mouse->position().toPoint()) && _action)
            _action(index);
        return true;
    }
    default:
        return false;
    }
}
