// A table cell that shows its value as a check box: 1 on, 0 off, -1 mixed.
// A click on the box, or Space, stores the other state (on from mixed) through
// the model, which hands it to the data source.
#pragma once

#include "platform/appkit/BackgroundCell.h"

namespace platform {

class CheckBoxCell : public BackgroundCell {
public:
    explicit CheckBoxCell(QObject* parent = nullptr);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }

    // The state a click gives a cell in the given state.
    static int toggledState(int state) { return state == 1 ? 0 : 1; }

private:
    QRect boxRect(const QStyleOptionViewItem& option) const;
};

} // namespace platform
