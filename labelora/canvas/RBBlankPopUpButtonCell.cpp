/*
 * Keeps a pop-up's items and runs the borderless button that shows them. On a click the button has
 * its cell build a fresh menu, turns the chosen entry back into an item index, selects it and runs
 * the action. Then the cell asks the graphic view, or else the create controller, to remove the
 * button on a later turn of the run loop.
 */
#include "labelora/canvas/RBBlankPopUpButtonCell.h"

#include "labelora/canvas/RBGraphicView.h"

#include "platform/appkit/ContextMenu.h"
#include "platform/foundation/RunLoop.h"

#include <QPointer>

RBBlankPopUpButtonCell::RBBlankPopUpButtonCell(const QString& title, bool pullsDown)
    : _pullsDown(pullsDown)
{
    if (!title.isEmpty())
        addItemWithTitle(title);
}

void RBBlankPopUpButtonCell::setGraphicView(RBGraphicView* view)
{
    _graphicView = view;
}

void RBBlankPopUpButtonCell::setCreateController(PopupOwner* controller)
{
    _createController = controller;
    // The raw pointer cannot tell when its owner is gone; this token can. A null controller gets
    // an empty token, which counts as expired.
    _createControllerLifetime = controller ? controller->popupOwnerLifetime() : std::weak_ptr<const int>();
}

void RBBlankPopUpButtonCell::addItemWithTitle(const QString& title)
{
    _items.append(Item { title });
}

void RBBlankPopUpButtonCell::addItemsWithTitles(const QStringList& titles)
{
    for (const QString& title : titles)
        addItemWithTitle(title);
}

void RBBlankPopUpButtonCell::insertSeparatorAtIndex(qint64 index)
{
    // An index out of range is moved to the nearest end: 9 among three items appends at 3.
    _items.insert(std::clamp<qint64>(index, 0, _items.size()), Item { QString(), true });
}

QString RBBlankPopUpButtonCell::itemTitleAtIndex(qint64 index) const
{
    return index >= 0 && index < _items.size() ? _items[index].title : QString();
}

bool RBBlankPopUpButtonCell::itemIsSeparator(qint64 index) const
{
    return index >= 0 && index < _items.size() && _items[index].separator;
}

void RBBlankPopUpButtonCell::selectItemAtIndex(qint64 index)
{
    // An index out of range clears the selection.
    _selectedIndex = index >= 0 && index < _items.size() ? index : -1;
}

void RBBlankPopUpButtonCell::setItemStateAtIndex(qint64 index, bool on)
{
    if (index >= 0 && index < _items.size())
        _items[index].on = on;
}

bool RBBlankPopUpButtonCell::itemStateAtIndex(qint64 index) const
{
    return index >= 0 && index < _items.size() && _items[index].on;
}

std::unique_ptr<QMenu> RBBlankPopUpButtonCell::makeMenu() const
{
    auto menu = std::make_unique<QMenu>();
    for (qint64 i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        QAction* action = item.separator ? menu->addSeparator() : menu->addAction(item.title);
        // Separators carry their index too, so an action's number is its place in _items.
        action->setData(i);
        if (item.on) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Only a pop-up opens on its selected item; a pull-down menu marks none.
        if (i == _selectedIndex && !_pullsDown)
            menu->setActiveAction(action);
    }
    return menu;
}

void RBBlankPopUpButtonCell::dismissPopUp()
{
    if (_graphicView) {
        QPointer<RBGraphicView> view = _graphicView;
        // Removal waits for the next turn so that performClick is not still running in a button
        // being removed. The view may go in the meantime, so it is checked again then.
        platform::RunLoop::mainRunLoop().performOnNextTurn(view.data(), [view] {
            if (view)
                view->removeTextPopupButton();
        });
    } else if (_createController && !_createControllerLifetime.expired()) {
        PopupOwner* owner = _createController;
        platform::RunLoop::mainRunLoop().performOnNextTurn(
            owner, [owner, lifetime = _createControllerLifetime] {
                // The owner may be gone by the next turn, so the token is checked again before the
                // pointer is used.
                if (!lifetime.expired())
                    owner->removeTextPopupButton();
            });
    }
}

RBPopUpButton::RBPopUpButton(
    const QRectF& frame, std::unique_ptr<RBBlankPopUpButtonCell> cell, QWidget* parent)
    : QToolButton(parent)
    , _cell(std::move(cell))
{
    setGeometry(frame.toRect());
    setAutoRaise(true); // no border
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
}

void RBPopUpButton::performClick()
{
    const std::unique_ptr<QMenu> menu = _cell->makeMenu();
    // Stays -1 when the menu is closed without a choice.
    qint64 chosen = -1;
    QObject::connect(menu.get(), &QMenu::triggered, menu.get(),
        [&chosen](QAction* action) { chosen = action->data().toLongLong(); });
    // The button can be deleted while the menu is open or by its action, so members are touched
    // again only after checking this pointer.
    QPointer<RBPopUpButton> self(this);
    // pos() is in the parent's coordinates, hence the parent is passed. chosen is read right
    // afterwards, so this relies on the call returning once the menu has closed.
    platform::popUpContextMenu(*menu, parentWidget(), QPointF(pos()));
    if (!self)
        return;
    if (chosen >= 0 && !_cell->itemIsSeparator(chosen)) {
        _cell->selectItemAtIndex(chosen);
        if (_action)
            _action(this);
    }
    // Runs without a choice as well, so closing the menu also removes the button.
    if (self)
        _cell->dismissPopUp();
}
