// The base of table cells that draw their own content: it draws the row's
// background (selection, alternate colour, focus) without the text or image
// the model holds.
#pragma once

#include <QStyledItemDelegate>

namespace platform {

class BackgroundCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void paintBackground(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace platform
