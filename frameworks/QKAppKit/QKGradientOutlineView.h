// An outline view whose selected rows are filled with a blue gradient and
// drawn with white text, as source lists are.
#pragma once

#include "platform/appkit/OutlineView.h"

#include <QLinearGradient>

class QKGradientOutlineView : public platform::OutlineView {
    Q_OBJECT
public:
    explicit QKGradientOutlineView(QWidget* parent = nullptr);

    // The gradient of selected rows; dimmer while the view is not focused.
    static QLinearGradient selectionGradient(const QRectF& rowRect, bool focused);

protected:
    void drawRow(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
