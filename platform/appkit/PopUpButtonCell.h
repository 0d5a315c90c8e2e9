// A table cell that shows its image and, when pressed, pops up a menu of the
// row's choices with the selected one checked; the index of the chosen item
// goes through the model to the data source. Each row brings its own menu
// and selected index with its display (setMenu), so rows may differ.
#pragma once

#include "platform/appkit/ImageCell.h"

class QMenu;

namespace platform {

struct CellDisplay;

class PopUpButtonCell : public ImageCell {
public:
    explicit PopUpButtonCell(QObject* parent = nullptr);

    // The cell of that display offers a copy of the menu, with the item at
    // the index selected. The menu must outlive the display.
    static void setMenu(CellDisplay& cell, QMenu* menu, int selectedIndex);
    // The index of the item whose tag (its data) is the value, or -1.
    static int indexOfItemWithTag(const QMenu* menu, qint64 tag);

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};

} // namespace platform
