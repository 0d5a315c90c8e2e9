// The items of the document window's toolbars: the identifiers each mode
// allows and shows, and each item's label, tool tip, action and image from
// the string table "Toolbar".
#pragma once

#include "platform/appkit/Responder.h"
#include "platform/appkit/ToolbarItem.h"

#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace RBWindowToolbarItems {

extern const QString viewModeToolbarPrefix; // "RBViewModeToolbarID"
extern const QString editModeToolbarIdentifier; // "RBEditModeToolbarID2"

QStringList allowedItemIdentifiers();
QStringList unofferedItemIdentifiers();
// Preview toolbars are those whose identifier begins with the view-mode prefix.
QStringList defaultItemIdentifiers(const QString& toolbarIdentifier);

// What the items depend on.
struct Context {
    bool textIsLocked = true;
    bool smallSizeMode = false;
    QWidget* modeButtons = nullptr;
    QWidget* searchField = nullptr;
    // Where the grid menu sends its actions.
    std::function<platform::Responder*()> firstResponder;
};

// A new item; an identifier not in the table gives an item with only its
// identifier. The mode switch and the search take the context's views into
// holders of their own; without the view the item has none.
std::unique_ptr<platform::ToolbarItem> itemForIdentifier(const QString& identifier, const Context& context);

// A named toolbar image.
QIcon toolbarImage(const QString& name);
QString toolbarString(const QString& key);

} // namespace RBWindowToolbarItems
