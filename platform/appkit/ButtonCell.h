// A table cell that is a borderless image button: a click on it runs the
// cell's action with the clicked row and stores nothing.
#pragma once

#include "platform/appkit/ImageCell.h"

#include <functional>

namespace platform {

class ButtonCell : public ImageCell {
public:
    explicit ButtonCell(QObject* parent = nullptr);

    void setAction(std::function<void(int row)> action) { _action = std::move(action); }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    std::function<void(int row)> _action;
};

} // namespace platform
