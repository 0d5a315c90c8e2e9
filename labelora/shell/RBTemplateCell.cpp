/*
 * Paints one item of a grid from its model's decoration icon and display text, in layers that
 * depend on their order: shadow, white paper, thumbnail, selection frame, name. Both the shadow
 * and the frame follow the rectangle that imageRect computes from the thumbnail's size. The size
 * hint is the constant cell of the matrix layout.
 */
#include "labelora/shell/RBTemplateCell.h"

#include "labelora/shell/RBTemplateMatrixLayout.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>

namespace {

// The shadow below the paper: black, one point down, spread over four points.
void drawShadow(QPainter* painter, const QRectF& paper)
{
    constexpr int blur = 4;
    painter->setPen(Qt::NoPen);
    // The four translucent rectangles overlap, so the shadow is darkest at the paper's edge, where
    // all four lie, and faintest where just the widest reaches.
    for (int i = blur; i >= 1; --i) {
        painter->setBrush(QColor(0, 0, 0, 18));
        painter->drawRect(paper.translated(0, 1).adjusted(-i, -i, i, i));
    }
}

} // namespace

QRectF RBTemplateCell::imageRect(const QRectF& cell, const QSizeF& image)
{
    // In a 154 by 164 cell a 120 by 120 image lands at x 17 and y 16, ending at 136, above the
    // name, which starts at 146.
    return QRectF(cell.x() + (cell.width() - image.width()) / 2,
        cell.y() + (cell.height() - image.height()) / 2 - 6, image.width(), image.height());
}

void RBTemplateCell::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (icon.isNull())
        return;
    // An icon that lists no sizes is asked for 120 by 120.
    const QSize size = icon.availableSizes().value(0, QSize(120, 120)).boundedTo(QSize(120, 120));
    const QPixmap image = icon.pixmap(size);
    const QRectF cell(option.rect);
    const QRectF paper = imageRect(cell, image.size());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    drawShadow(painter, paper);
    painter->fillRect(paper, Qt::white);
    painter->drawPixmap(paper.topLeft(), image);
    if (option.state & QStyle::State_Selected) {
        QPen pen(option.palette.color(QPalette::Highlight), 3);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(paper);
    }
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRectF(cell.x(), cell.y() + cell.height() - 18, cell.width(), 14),
        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize RBTemplateCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(int(rbtemplatematrix::cellWidth), int(rbtemplatematrix::cellHeight));
}
