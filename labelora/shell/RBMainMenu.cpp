#include "labelora/shell/RBMainMenu.h"

#include "platform/appkit/MenuValidation.h"
#include "platform/appkit/Responder.h"
#include "platform/foundation/StringTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace RBMainMenu {

namespace {

struct Item {
    const char* title; // null: a separator
    const char* action;
    QKeySequence shortcut;
    qint64 tag = 0;
};

struct Menu {
    const char* title;
    std::vector<Item> items;
};

const std::vector<Menu>& menus()
{
    static const std::vector<Menu> table {
        { "Labelora",
            { { "Preferences\u2026", "showPrefsPanel:", QKeySequence(QStringLiteral("Ctrl+,")) } } },
        { "File",
            { { "New", "newDocument:", QKeySequence::New }, { "Close", "performClose:", QKeySequence::Close },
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
        { "View",
            { { "Design", "switchToDesignMode:", QKeySequence(QStringLiteral("Ctrl+1")) },
                { "Preview", "switchToViewMode:", QKeySequence(QStringLiteral("Ctrl+2")) },
                { nullptr, nullptr, {} }, { "Zoom In", "zoomIn:", QKeySequence::ZoomIn },
                { "Zoom Out", "zoomOut:", QKeySequence::ZoomOut },
                { "Actual Size", "zoomToActualSize:", QKeySequence(QStringLiteral("Ctrl+0")) },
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

} // namespace

void install(QMainWindow& window, std::function<platform::Responder*()> firstResponder)
{
    QMenuBar* bar = window.menuBar();
    const QString table = QStringLiteral("MenuStrings");
    for (const Menu& menu : menus()) {
        QMenu* qMenu = bar->addMenu(platform::localizedString(QString::fromUtf8(menu.title), table));
        for (const Item& item : menu.items) {
            if (!item.title) {
                qMenu->addSeparator();
                continue;
            }
            QAction* action
                = qMenu->addAction(platform::localizedString(QString::fromUtf8(item.title), table));
            action->setShortcut(item.shortcut);
            platform::ValidatedItem::setAction(action, QString::fromLatin1(item.action), item.tag);
        }
        platform::attachMenuToResponderChain(qMenu, firstResponder);
    }
}

} // namespace RBMainMenu
