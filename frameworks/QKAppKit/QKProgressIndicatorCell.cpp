/*
 * Draws a spinner in the middle of a cell, rendering the image anew at each paint from the shared
 * animation's phase. The cell's display value decides between running and stopped; a stopped
 * spinner is drawn at frame 0 or left out.
 */
#include "frameworks/QKAppKit/QKProgressIndicatorCell.h"

#include "frameworks/QKAppKit/QKProgressIndicatorCellAnimation.h"

#include <QPainter>

#include <algorithm>

QKProgressIndicatorCell::QKProgressIndicatorCell(QKProgressIndicatorCellAnimation* animation, QObject* parent)
    : QStyledItemDelegate(parent)
    , _animation(animation)
{
}

QImage QKProgressIndicatorCell::spinnerImage(int frame)
{
    // Twelve spokes, the one at the frame's position darkest and the ones
    // behind it fading.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(8, 8);
    for (int spoke = 0; spoke < 12; ++spoke) {
        // The remainder can be negative in C++, so 12 is added and the remainder taken again. At
        // frame 3, spoke 2 is 1 behind and spoke 4 is 11 behind.
        const int behind = ((frame - spoke) % 12 + 12) % 12;
        QColor color(Qt::black);
        // Opacity falls by an eighth per step to a floor of 0.15: 1 at the frame's spoke, 0.875
        // one behind, 0.25 six behind, and 0.15 from seven on.
        color.setAlphaF(std::max(0.15, 1.0 - behind / 8.0));
        // Saving and restoring keeps the rotations from adding up, so each spoke turns from the
        // upright by its own multiple of 30 degrees.
        painter.save();
        painter.rotate(spoke * 30.0);
        painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -3.5), QPointF(0, -7));
        painter.restore();
    }
    return image;
}

void QKProgressIndicatorCell::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool running = index.data(Qt::DisplayRole).toBool();
    if (!running && !_displayedWhenStopped)
        return;
    // The QPointer turns null when the animation is destroyed; a running cell then shows frame 0.
    const int frame = running && _animation ? _animation->phase() : 0;
    const QImage image = spinnerImage(frame);
    const QSize size = image.size();
    painter->drawImage(QPoint(option.rect.x() + (option.rect.width() - size.width()) / 2,
                           option.rect.y() + (option.rect.height() - size.height()) / 2),
        image);
}

QSize QKProgressIndicatorCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Leaves 2 points around the 16-point spinner.
    return { 20, 20 };
}
