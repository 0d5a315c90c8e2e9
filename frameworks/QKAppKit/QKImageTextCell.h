// A list cell that shows the row's image (its decoration) beside its text,
// in the row's font and colour; a QPoint(start, length) under Qt::UserRole
// draws that part of the text in bold.
#pragma once

#include "platform/appkit/BackgroundCell.h"

class QKImageTextCell : public platform::BackgroundCell {
public:
    explicit QKImageTextCell(QObject* parent = nullptr);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Room between the image and the text, and left of the image.
    static constexpr int gap = 4;
};
