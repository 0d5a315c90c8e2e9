/*
 * Draws selected rows in two layers: a gradient over the row, then the base view's own drawing on
 * top with the selection hidden from it. Unselected rows go straight to the base view. The
 * gradient is a static function of the row and focus, so other views can share it.
 */
#include "frameworks/QKAppKit/QKGradientOutlineView.h"

#include <QLinearGradient>
#include <QPainter>

QKGradientOutlineView::QKGradientOutlineView(QWidget* parent)
    : platform::OutlineView(parent)
{
}

QLinearGradient QKGradientOutlineView::selectionGradient(const QRectF& rowRect, bool focused)
{
    QLinearGradient gradient(rowRect.topLeft(), rowRect.bottomLeft());
    if (focused) {
        gradient.setColorAt(0, QColor(92, 147, 213));
        gradient.setColorAt(1, QColor(22, 83, 170));
    } else {
        gradient.setColorAt(0, QColor(162, 177, 207));
        gradient.setColorAt(1, QColor(113, 133, 171));
    }
    return gradient;
}

void QKGradientOutlineView::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!(option.state & QStyle::State_Selected)) {
        platform::OutlineView::drawRow(painter, option, index);
        return;
    }
    // Spans the viewport from its left edge, so the fill also covers the indentation.
    const QRectF row(0, option.rect.top(), viewport()->width(), option.rect.height());
    painter->fillRect(row, selectionGradient(row, hasFocus()));
    QStyleOptionViewItem plain = option;
    // With the selected state left on, the base view could paint its own highlight over the
    // gradient.
    plain.state &= ~QStyle::State_Selected;
    plain.palette.setColor(QPalette::Text, Qt::white);
    plain.palette.setColor(QPalette::Base, Qt::transparent);
    platform::OutlineView::drawRow(painter, plain, index);
}
