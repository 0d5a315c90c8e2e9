// A button that opens a menu of tagged items: as a pop-up it shows the
// selected item's title and selects what is chosen; as a pull-down it shows
// its first item as its title and selects nothing. Items are QActions, so
// they carry images, separators, check marks and key equivalents.
#pragma once

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace platform {

// The tag of a menu item, kept in its data; 0 for none.
qint64 menuItemTag(const QAction* item);
void setMenuItemTag(QAction* item, qint64 tag);
// The item of the menu with the tag, or null.
QAction* menuItemWithTag(const QMenu* menu, qint64 tag);

class PopUpButton : public QPushButton {
public:
    explicit PopUpButton(bool pullsDown = false, QWidget* parent = nullptr);

    bool pullsDown() const { return _pullsDown; }
    void setPullsDown(bool pullsDown);
    QMenu* itemMenu() const { return _menu; }

    QAction* addItemWithTitle(const QString& title, qint64 tag = 0);
    void addItem(QAction* item);
    void removeAllItems();
    QList<QAction*> items() const;
    qint64 numberOfItems() const { return items().size(); }
    QAction* itemWithTag(qint64 tag) const { return menuItemWithTag(_menu, tag); }

    QAction* selectedItem() const { return _selectedItem; }
    QString titleOfSelectedItem() const;
    void selectItem(QAction* item);
    // False when no item has the tag; the selection then stays.
    bool selectItemWithTag(qint64 tag);

    // Run after the user chose an item (once the pop-up selected it).
    void setAction(std::function<void(QAction* item)> action) { _action = std::move(action); }
    // Chooses the item as the user would.
    void performItem(QAction* item);

private:
    void updateTitle();

    QMenu* _menu;
    QAction* _selectedItem = nullptr;
    bool _pullsDown;
    std::function<void(QAction*)> _action;
};

} // namespace platform
