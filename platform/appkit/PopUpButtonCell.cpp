/*
 * Lets a table cell offer a menu of choices without an editor widget. setMenu puts a row's menu
 * and selected index in its display; on a left press editorEvent takes a menu from Qt::UserRole
 * and the index from Qt::EditRole, shows a copy, and writes the chosen index back through the
 * model.
 */
#include "platform/appkit/PopUpButtonCell.h"

#include "platform/appkit/ContextMenu.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/TableView.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QPointer>

namespace platform {

PopUpButtonCell::PopUpButtonCell(QObject* parent)
    : ImageCell(parent)
{
}

void PopUpButtonCell::setMenu(CellDisplay& cell, QMenu* menu, int selectedIndex)
{
    // Stored as QObject*, the type that editorEvent asks the variant for before casting back to
    // QMenu.
    cell.userData = QVariant::fromValue(static_cast<QObject*>(menu));
    cell.value = selectedIndex;
}

int PopUpButtonCell::indexOfItemWithTag(const QMenu* menu, qint64 tag)
{
    if (!menu)
        return -1;
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i)
        if (!items[i]->isSeparator() && menuItemTag(items[i]) == tag)
            return i;
    return -1;
}

bool PopUpButtonCell::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!model || !index.isValid() || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    // The release that ends the press is the menu's, not a second click.
    if (isLeftClickInside(event, option, QEvent::MouseButtonRelease))
        return true;
    if (!isLeftClickInside(event, option, QEvent::MouseButtonPress))
        return false;
    const QPointer<QMenu> source = qobject_cast<QMenu*>(index.data(Qt::UserRole).value<QObject*>());
    // The press counts as handled even when there is no menu to show.
    if (!source || source->isEmpty())
        return true;
    const int selected = index.data(Qt::EditRole).toInt();
    QMenu menu;
    int chosen = -1;
    const QList<QAction*> items = source->actions();
    // The index i counts separators too, as in indexOfItemWithTag: in a menu of A, a separator and
    // B, choosing B gives 2. Check marks are set on the copies, so the row's own menu stays as it
    // was.
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->isSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* item = menu.addAction(items[i]->icon(), items[i]->text());
        item->setData(items[i]->data());
        item->setEnabled(items[i]->isEnabled());
        item->setCheckable(true);
        item->setChecked(i == selected);
        QObject::connect(item, &QAction::triggered, item, [&chosen, i] { chosen = i; });
    }
    // The menu opens over the cell, its selected item under the pointer's row.
    const QPersistentModelIndex cell(index);
    QWidget* view = option.widget ? const_cast<QWidget*>(option.widget) : nullptr;
    // The option's rectangle is in the coordinates of the viewport, not of the item view around
    // it.
    if (auto* itemView = qobject_cast<QAbstractItemView*>(view))
        view = itemView->viewport();
    popUpContextMenu(menu, view, option.rect.bottomLeft());
    if (chosen >= 0 && cell.isValid())
        model->setData(cell, chosen, Qt::EditRole);
    return true;
}

} // namespace platform
