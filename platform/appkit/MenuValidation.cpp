#include "platform/appkit/MenuValidation.h"

#include "platform/appkit/Responder.h"

#include <QMenu>

namespace platform {

void validateMenu(QMenu* menu, Responder* first)
{
    for (QAction* item : menu->actions()) {
        if (!ValidatedItem(item).action().isEmpty())
            validateItem(first, item);
    }
}

void attachMenuToResponderChain(QMenu* menu, FirstResponderProvider firstResponder)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, firstResponder] {
        validateMenu(menu, firstResponder());
        for (QAction* item : menu->actions()) {
            if (QMenu* submenu = item->menu(); submenu && !submenu->property("platformAttached").toBool())
                attachMenuToResponderChain(submenu, firstResponder);
        }
    });
    menu->setProperty("platformAttached", true);
    QObject::connect(menu, &QMenu::triggered, menu, [menu, firstResponder](QAction* item) {
        // A submenu reports its items to its parents too; only the item's own menu sends.
        if (!menu->actions().contains(item))
            return;
        const QString action = ValidatedItem(item).action();
        if (!action.isEmpty())
            sendAction(firstResponder(), action, item);
    });
}

} // namespace platform
