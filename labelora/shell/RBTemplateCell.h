// A cell of the wizard's template matrix: the thumbnail on white paper with a
// soft shadow, a selection frame, and the template's name below it.
#pragma once

#include <QStyledItemDelegate>

class RBTemplateCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The thumbnail's place in a cell: centred, six points above the middle.
    static QRectF imageRect(const QRectF& cell, const QSizeF& image);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
