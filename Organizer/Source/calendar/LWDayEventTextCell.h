// The day event table's cell: the row's two lines, the time line in the bold
// small system font and the title below it in the small system font, in the
// row's text colour.
#pragma once

#include "platform/appkit/BackgroundCell.h"
#include <QFont>

class LWDayEventTextCell : public platform::BackgroundCell {
public:
    explicit LWDayEventTextCell(QObject* parent = nullptr);

    static QFont timeLineFont();
    static QFont titleFont();
    // The height of both lines with the cell's margins.
    static double rowHeight();

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
