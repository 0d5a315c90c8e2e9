/*
 * Keeps a button's title in step with a menu of tagged actions. A click opens the menu below the
 * button; the chosen action comes back through QMenu::triggered to performItem, which selects it
 * in a pop-up and then runs the callback. Changes to the items, the selection or the mode end in
 * updateTitle.
 */
#include "platform/appkit/PopUpButton.h"

namespace platform {

qint64 menuItemTag(const QAction* item)
{
    // Data that was never set reads as 0, so an item without a tag is found under tag 0.
    return item ? item->data().toLongLong() : 0;
}

void setMenuItemTag(QAction* item, qint64 tag)
{
    item->setData(tag);
}

QAction* menuItemWithTag(const QMenu* menu, qint64 tag)
{
    if (!menu)
        return nullptr;
    for (QAction* item : menu->actions())
        if (!item->isSeparator() && menuItemTag(item) == tag)
            return item;
    return nullptr;
}

PopUpButton::PopUpButton(bool pullsDown, QWidget* parent)
    : QPushButton(parent)
    , _menu(new QMenu(this))
    , _pullsDown(pullsDown)
{
    connect(this, &QPushButton::clicked, this, [this] {
        _menu->popup(mapToGlobal(QPoint(0, height())));
    });
    connect(_menu, &QMenu::triggered, this, [this](QAction* item) { performItem(item); });
}

void PopUpButton::setPullsDown(bool pullsDown)
{
    _pullsDown = pullsDown;
    updateTitle();
}

QAction* PopUpButton::addItemWithTitle(const QString& title, qint64 tag)
{
    auto* item = new QAction(title, _menu);
    setMenuItemTag(item, tag);
    addItem(item);
    return item;
}

void PopUpButton::addItem(QAction* item)
{
    _menu->addAction(item);
    // A pop-up selects its first real item by itself; later items leave the selection alone.
    if (!_selectedItem && !_pullsDown && !item->isSeparator())
        _selectedItem = item;
    updateTitle();
}

void PopUpButton::removeAllItems()
{
    // Deletes the items the menu owns.
    _menu->clear();
    // The selected item may just have been deleted, so the pointer must go before updateTitle
    // reads it.
    _selectedItem = nullptr;
    updateTitle();
}

QList<QAction*> PopUpButton::items() const
{
    return _menu->actions();
}

QString PopUpButton::titleOfSelectedItem() const
{
    return _selectedItem ? _selectedItem->text() : QString();
}

void PopUpButton::selectItem(QAction* item)
{
    _selectedItem = item;
    updateTitle();
}

bool PopUpButton::selectItemWithTag(qint64 tag)
{
    QAction* item = itemWithTag(tag);
    if (!item)
        return false;
    selectItem(item);
    return true;
}

void PopUpButton::performItem(QAction* item)
{
    if (!_pullsDown)
        selectItem(item);
    // Runs after the selection, so the callback already sees the new selectedItem.
    if (_action)
        _action(item);
}

void PopUpButton::updateTitle()
{
    if (_pullsDown) {
        const QList<QAction*> all = _menu->actions();
        setText(all.isEmpty() ? QString() : all.first()->text());
    } else {
        setText(titleOfSelectedItem());
        // A pop-up shows the selected item's image as well.
        setIcon(_selectedItem ? _selectedItem->icon() : QIcon());
    }
    update();
}

} // namespace platform
