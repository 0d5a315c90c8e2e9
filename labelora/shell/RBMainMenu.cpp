/*
 * Fills a window's menu bar from a fixed table and connects its items to the responder chain.
 * Items carry an action name and a tag instead of a direct connection, so the target is found
 * through the first responder function given to install. The submenu of recent designs is rebuilt
 * whenever it is about to show. Menus owned by the application controller are added last, placed
 * by means of the menus already built from the table.
 */
#include "labelora/shell/RBMainMenu.h"

#include "labelora/shell/RBAppController.h"
#include "labelora/shell/RBSettings.h"

#include "platform/appkit/DocumentController.h"
#include "platform/appkit/MenuValidation.h"
#include "platform/appkit/Responder.h"
#include "platform/foundation/StringTable.h"

#include <QAction>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace RBMainMenu {

// Holds the full path on each recent item, since the item's text shows only the file name.
const char* const RBRecentDocumentPathProperty = "RBRecentDocumentPath";

namespace {

// One row of a menu. The tag tells apart items that share an action: both text imports send
// importText:, with 0 for tabs and 1 for commas. An empty shortcut means none.
struct Item {
    const char* title; // null: a separator
    const char* action; // null with a title: the recent designs
    QKeySequence shortcut;
    qint64 tag = 0;
};

struct Menu {
    const char* title;
    std::vector<Item> items;
};

// The titles serve twice, as keys for the translation and as the untranslated names by which
// addApplicationMenus finds File, View and Help. Renaming one of those three here without changing
// the lookups would lose the menu's additions or its placement.
const std::vector<Menu>& menus()
{
    // Filled on the first call rather than at program start, because standard keys such as
    // QKeySequence::Save are resolved through the platform theme, which needs the application
    // object to exist.
    static const std::vector<Menu> table {
        { "Labelora",
            { { "Preferences\u2026", "showPrefsPanel:", QKeySequence(QStringLiteral("Ctrl+,")) } } },
        { "File",
            { { "New", "newDocument:", QKeySequence::New },
                { "Open\u2026", "openDocument:", QKeySequence::Open }, { "Open Recent", nullptr, {} },
                { "Close", "performClose:", QKeySequence::Close },
                { "Save", "saveDocument:", QKeySequence::Save },
                { "Save As\u2026", "saveDocumentAs:", QKeySequence::SaveAs }, { nullptr, nullptr, {} },
                { "Change Layout\u2026", "openLayoutSheet:", {} },
                { "Import Tab-Separated Text\u2026", "importText:", {}, 0 },
                { "Import Comma-Separated Text\u2026", "importText:", {}, 1 },
                { "Clear Imported Text", "clearImportText:", {} }, { nullptr, nullptr, {} },
                { "Export\u2026", "exportAction:", {} }, { nullptr, nullptr, {} },
                { "Print\u2026", "printDocument:", QKeySequence::Print },
                { "Print One Copy", "printOneCopy:", {} },
                { "Printer Calibration\u2026", "openPrinterCalibrationSheet:", {} },
                { "Print Online\u2026", "printOnline:", {} }, { nullptr, nullptr, {} },
                { "Quit", "myTerminateAction:", QKeySequence::Quit } } },
        { "Edit",
            { { "Undo", "undo:", QKeySequence::Undo }, { "Redo", "redo:", QKeySequence::Redo },
                { nullptr, nullptr, {} }, { "Cut", "cut:", QKeySequence::Cut },
                { "Copy", "copy:", QKeySequence::Copy }, { "Paste", "paste:", QKeySequence::Paste },
                { "Duplicate", "duplicate:", QKeySequence(QStringLiteral("Ctrl+D")) },
                { "Delete", "delete:", QKeySequence::Delete }, { nullptr, nullptr, {} },
                { "Select All", "selectAll:", QKeySequence::SelectAll } } },
        { "View",
            { { "Design", "switchToDesignMode:", QKeySequence(QStringLiteral("Ctrl+Alt+1")) },
                { "Preview", "switchToViewMode:", QKeySequence(QStringLiteral("Ctrl+Alt+2")) },
                { nullptr, nullptr, {} }, { "Zoom In", "zoomIn:", QKeySequence::ZoomIn },
                { "Zoom Out", "zoomOut:", QKeySequence::ZoomOut },
                { "Actual Size", "zoomToActualSize:", QKeySequence(QStringLiteral("Ctrl+Alt+0")) },
                { nullptr, nullptr, {} },
                { "Show Rulers", "toggleRulers:", QKeySequence(QStringLiteral("Ctrl+R")) },
                { "Hide Grid", "hideGrid:", {} }, { "Show Grid ABOVE Artwork", "toggleGridAbove:", {} },
                { "Show Grid BELOW Artwork", "toggleGridBelow:", {} }, { "Snap to Grid", "snapToGrid:", {} },
                { "Dynamic Guides", "drawAlignmentGuides:", {} }, { "Trim To Page", "trimToPageAction:", {} },
                { nullptr, nullptr, {} }, { "Graphics", "toggleGraphicsDrawer:", {} },
                { "Fields", "toggleContactInfoDrawer:", {} }, { "Favorites", "toggleFavoritesDrawer:", {} },
                { "Text Library", "toggleTextDrawer:", {} } } },
        { "Insert",
            { { "Text Box", "createTextBoxAction:", {}, 1 },
                { "Curved Text Box", "createTextBoxAction:", {}, 2 }, { "Shape", "insertShapeAction:", {} },
                { "Photo", "insertPhotoAction:", {} },
                { "Vellumark Image", "insertVellumarkImageAction:", {} }, { nullptr, nullptr, {} },
                { "Add Page", "addPage:", {} }, { "Remove Page", "removePage:", {} } } },
        { "Arrange",
            { { "Bring Forward", "bringForward:", {} }, { "Send Backward", "sendBackward:", {} },
                { "Bring to Front", "bringToFront:", QKeySequence(QStringLiteral("Ctrl+Shift+]")) },
                { "Send to Back", "sendToBack:", QKeySequence(QStringLiteral("Ctrl+Shift+[")) },
                { nullptr, nullptr, {} }, { "Group", "group:", QKeySequence(QStringLiteral("Ctrl+G")) },
                { "Ungroup", "ungroup:", QKeySequence(QStringLiteral("Ctrl+Shift+G")) },
                { "Lock", "lock:", QKeySequence(QStringLiteral("Ctrl+L")) }, { "Unlock", "unlock:", {} } } },
        { "Help",
            { { "Labelora Help", "myShowHelp:", QKeySequence::HelpContents, 0 },
                { "Home Page", "myShowHelp:", {}, 1 }, { "Support", "myShowHelp:", {}, 2 },
                { nullptr, nullptr, {} }, { "Daymora", "launchQUOMApplication:", {}, 0 },
                { "Quillane", "launchQUOMApplication:", {}, 1 } } },
    };
    return table;
}

// The application controller's own menus, which every window shares: the
// preferred printer under File, the inspector's toggle under View and its
// tools menu before Help. Their items act on the application controller.
void addApplicationMenus(QMenuBar& bar, const QHash<QString, QMenu*>& menusByTitle, const QString& table)
{
    // Without an application controller the bar simply keeps the menus of the table.
    RBAppController* app = RBSharedAppController;
    if (!app)
        return;
    if (QMenu* printers = app->preferredPrinterMenu(); printers && menusByTitle.contains("File")) {
        printers->setTitle(platform::localizedString(QStringLiteral("Preferred Printer"), table));
        QMenu* file = menusByTitle.value("File");
        // Relies on the File table ending with a separator and Quit: of its 20 actions, the one at
        // 18 is that separator. With fewer than two actions the null makes insertMenu append
        // instead.
        const QList<QAction*> items = file->actions();
        // Before the separator that precedes Quit.
        QAction* before = items.size() >= 2 ? items.at(items.size() - 2) : nullptr;
        file->insertMenu(before, printers);
    }
    // The very same action goes into the View menu of each window, so its text, checked and
    // enabled state are the same everywhere. Adding it does not pass its ownership to the menu.
    if (QAction* toggle = app->toggleInspectorMenuItem(); toggle && menusByTitle.contains("View")) {
        QMenu* view = menusByTitle.value("View");
        view->addSeparator();
        view->addAction(toggle);
    }
    if (QMenu* tools = app->inspectorToolsMenu()) {
        tools->setTitle(platform::localizedString(QStringLiteral("Tools"), table));
        // A lookup that finds no Help menu gives null, and the tools menu is then appended at the
        // end of the bar.
        QMenu* help = menusByTitle.value("Help");
        bar.insertMenu(help ? help->menuAction() : nullptr, tools);
    }
}

// The designs opened or saved last, newest first, and the item that forgets them.
void fillRecentMenu(QMenu* menu, const QString& table)
{
    // The menu is refilled each time it is about to show, so the old items have to go first or the
    // list would grow with every opening.
    menu->clear();
    for (const QString& path :
        platform::DocumentController::sharedDocumentController().recentDocumentPaths()) {
        QAction* item = menu->addAction(QFileInfo(path).fileName());
        item->setToolTip(path);
        item->setProperty(RBRecentDocumentPathProperty, path);
        platform::ValidatedItem::setAction(item, QStringLiteral("openRecentDocument:"));
    }
    // The separator and the clearing item are added even when there are no recent designs.
    menu->addSeparator();
    QAction* clear = menu->addAction(platform::localizedString(QStringLiteral("Clear Menu"), table));
    platform::ValidatedItem::setAction(clear, QStringLiteral("clearRecentDocuments:"));
}

} // namespace

// Each table menu is filled, attached to the responder chain and then recorded under its title;
// the lookups in addApplicationMenus depend on that record being complete. The first responder is
// passed as a function, not a pointer, so it can be asked for again as the focus moves.
void install(QMainWindow& window, std::function<platform::Responder*()> firstResponder)
{
    QMenuBar* bar = window.menuBar();
    const QString table = QStringLiteral("MenuStrings");
    // Keyed by the untranslated title, so that looking up "File" works in any language.
    QHash<QString, QMenu*> menusByTitle;
    for (const Menu& menu : menus()) {
        QMenu* qMenu = bar->addMenu(platform::localizedString(QString::fromUtf8(menu.title), table));
        for (const Item& item : menu.items) {
            // This test has to come before the one for the action, since a separator has neither
            // title nor action and would otherwise be taken for the recent designs.
            if (!item.title) {
                qMenu->addSeparator();
                continue;
            }
            if (!item.action) {
                QMenu* recent
                    = qMenu->addMenu(platform::localizedString(QString::fromUtf8(item.title), table));
                // The menu is also the context object, so the connection ends when the menu is
                // destroyed. The table name is captured by value because the function outlives
                // this call.
                QObject::connect(
                    recent, &QMenu::aboutToShow, recent, [recent, table] { fillRecentMenu(recent, table); });
                // Filled once now as well, so that the submenu has its items before it is first
                // shown.
                fillRecentMenu(recent, table);
                continue;
            }
            // Titles are read as UTF-8 because some contain an ellipsis, which Latin-1 would turn
            // into several wrong characters; the action names are plain ASCII.
            QAction* action
                = qMenu->addAction(platform::localizedString(QString::fromUtf8(item.title), table));
            action->setShortcut(item.shortcut);
            platform::ValidatedItem::setAction(action, QString::fromLatin1(item.action), item.tag);
        }
        platform::attachMenuToResponderChain(qMenu, firstResponder);
        menusByTitle.insert(QString::fromUtf8(menu.title), qMenu);
    }
    // Runs before the application's own menus are added, so only the menus of the table are handed
    // over here; the others act on the application controller.
    platform::validateMenusBeforeShortcuts(bar, menusByTitle.values(), firstResponder);
    addApplicationMenus(*bar, menusByTitle, table);
}

} // namespace RBMainMenu
