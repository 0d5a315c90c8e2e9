// The preferred-printer menu: the system's own choice, a separator, then one
// item per installed printer; the choice goes to "Preferred Printer", which
// the document reads when it prints.
#include "labelora/shell/RBAppController.h"

#include "platform/appkit/Printers.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QMenu>

namespace {

const QString preferredPrinterKey = QStringLiteral("Preferred Printer");

} // namespace

void RBAppController::buildPreferredPrinterMenu()
{
    if (!_preferredPrinterMenu) {
        _preferredPrinterMenu = std::make_unique<QMenu>();
        addPreferredPrinterItem(
            platform::localizedString(QStringLiteral("Default Printer"), QStringLiteral("MenuStrings")));
        _preferredPrinterMenu->addSeparator();
    }
    const QList<QAction*> fixed = _preferredPrinterMenu->actions();
    fixed.first()->setChecked(false);
    for (qsizetype index = fixed.size() - 1; index > 1; --index)
        delete fixed[index];
    const QStringList names = platform::Printers::printerNames();
    for (const QString& name : names)
        addPreferredPrinterItem(name);
    const qint64 preferred = platform::UserDefaults::standardUserDefaults().integerForKey(preferredPrinterKey);
    // A printer removed since ticks the system's choice and leaves the setting alone.
    _preferredPrinterMenu->actions()
        .at(preferred >= 1 && preferred <= names.size() ? preferred + 1 : 0)
        ->setChecked(true);
}

void RBAppController::addPreferredPrinterItem(const QString& title)
{
    QAction* item = _preferredPrinterMenu->addAction(title);
    item->setCheckable(true);
    QObject::connect(item, &QAction::triggered, item, [this, item] { preferredPrinterAction(item); });
}

void RBAppController::preferredPrinterAction(QAction* item)
{
    if (!_preferredPrinterMenu)
        return;
    const QList<QAction*> items = _preferredPrinterMenu->actions();
    const qsizetype index = items.indexOf(item);
    if (index < 0)
        return;
    for (QAction* other : items)
        other->setChecked(other == item);
    platform::UserDefaults::standardUserDefaults().setInteger(index >= 1 ? index - 1 : 0, preferredPrinterKey);
}
