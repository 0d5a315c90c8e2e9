/*
 * Paints in layers: the highlight first, then the auxiliary image, then the inherited image and
 * text on top in whatever width is left.
 */
#include "Organizer/Source/shell/controls/LWImageAndTextCell.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

LWImageAndTextCell::LWImageAndTextCell(QObject* parent)
    : QKImageTextCell(parent)
{
}

void LWImageAndTextCell::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRectF frame = option.rect;
    if (_drawIndicator) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(frame, indicatorRadius, indicatorRadius);
        painter->fillPath(rounded, indicatorColor());
        painter->restore();
    }
    if (_auxiliaryImage.isNull()) {
        QKImageTextCell::paint(painter, option, index);
        return;
    }
    const double aw = _auxiliaryImage.width();
    const double ah = _auxiliaryImage.height();
    // In a cell at x 0 and 100 wide, an image 16 wide starts at 82, leaving a margin of 2, and the
    // inherited drawing gets a width of 82.
    const double ax = frame.x() + frame.width() - aw - 2;
    // Top-down coordinates: the image is centred in the row.
    const double ay = frame.y() + std::ceil((frame.height() - ah) * 0.5);
    const QImage ownImage = index.data(Qt::DecorationRole).value<QImage>();
    // The auxiliary image is left out where it would touch the row's own image, but the text is
    // narrowed all the same.
    if (ax > frame.x() + ownImage.width())
        painter->drawImage(QPointF(ax, ay), _auxiliaryImage);
    QStyleOptionViewItem narrower = option;
    narrower.rect.setWidth(int(frame.width() - aw - 2));
    QKImageTextCell::paint(painter, narrower, index);
}
