/*
 * Ties Qt menus to a chain of responders: items that name an action are validated before their
 * menu shows or a shortcut is matched, and a triggered item sends its action. The provider is
 * asked for the first responder at each of these moments, so the answer is never kept from an
 * earlier one. Showing a menu validates one level and attaches its submenus, which then validate
 * themselves when they show, while the shortcut path walks whole menu trees.
 */
#include "platform/appkit/MenuValidation.h"

#include "platform/appkit/Responder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace platform {

namespace {

void validateMenuTree(QMenu* menu, Responder* first)
{
    validateMenu(menu, first);
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu())
            validateMenuTree(submenu, first);
    }
}

// Validates the bar's menus before Qt matches a key of the bar's window.
class ShortcutValidator : public QObject {
public:
    ShortcutValidator(QMenuBar* bar, const QList<QMenu*>& menus, FirstResponderProvider firstResponder)
        : QObject(bar)
        , _bar(bar)
        , _menus(menus.begin(), menus.end())
        , _firstResponder(std::move(firstResponder))
    {
        // The filter sits on the application because ShortcutOverride goes to the focused widget,
        // not to the bar.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ShortcutValidator() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        if (static_cast<QWidget*>(watched)->window() != _bar->window())
            return false;
        Responder* first = _firstResponder();
        for (const QPointer<QMenu>& menu : _menus) {
            if (menu)
                validateMenuTree(menu, first);
        }
        // The event is never consumed; shortcut matching goes on with the refreshed items.
        return false;
    }

private:
    QMenuBar* _bar;
    std::vector<QPointer<QMenu>> _menus;
    FirstResponderProvider _firstResponder;
};

} // namespace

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
            // Looking for submenus at each showing also finds those added later. The property
            // keeps a second showing from connecting a submenu again, which would send its actions
            // twice.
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

void validateMenusBeforeShortcuts(
    QMenuBar* bar, const QList<QMenu*>& menus, FirstResponderProvider firstResponder)
{
    // The bar becomes the validator's QObject parent and deletes it.
    new ShortcutValidator(bar, menus, std::move(firstResponder));
}

} // namespace platform
