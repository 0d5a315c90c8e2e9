// Menus whose items are validated through the responder chain just before
// the menu shows, and whose items send their actions along the chain.
#pragma once

#include <QList>

#include <functional>

class QMenu;
class QMenuBar;

namespace platform {

class Responder;

using FirstResponderProvider = std::function<Responder*()>;

// Every item of the menu (and of its submenus, when they show) that carries
// an action is validated before showing and, when triggered, sends its
// action to the first responder the provider answers at that moment.
void attachMenuToResponderChain(QMenu* menu, FirstResponderProvider firstResponder);
// Validates the menu's items now.
void validateMenu(QMenu* menu, Responder* first);
// Just before a key of the bar's window is matched against the items'
// shortcuts, the menus (and their submenus) are validated again, so that a
// key reaches an item in the state the chain gives it at that moment.
void validateMenusBeforeShortcuts(
    QMenuBar* bar, const QList<QMenu*>& menus, FirstResponderProvider firstResponder);

} // namespace platform
