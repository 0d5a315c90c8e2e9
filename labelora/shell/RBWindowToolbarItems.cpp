/*
 * Builds toolbar items on demand, each from its identifier: plain buttons come from a constant
 * table, while the mode switch, the grid, the text lock and the search are put together in code.
 * itemForIdentifier is the way in; it hands over to buttonItem or gridItem or fills in the item
 * itself, drawing texts through toolbarString and pictures through toolbarImage. The identifier
 * lists must spell their strings as itemForIdentifier compares them, since an unknown one yields a
 * bare item. Nothing is kept between calls: the text lock and size mode are read from the Context
 * when an item is made.
 */
#include "labelora/shell/RBWindowToolbarItems.h"

#include "frameworks/QKAppKit/QKImagePopUpButton.h"
#include "platform/appkit/MenuValidation.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>

namespace RBWindowToolbarItems {

// Compared as a prefix, so an identifier with more characters after it still counts as a preview
// toolbar.
const QString viewModeToolbarPrefix = QStringLiteral("RBViewModeToolbarID");
const QString editModeToolbarIdentifier = QStringLiteral("RBEditModeToolbarID2");

namespace {

// One row per plain button. The label and tool tip are keys into the string table, not final text,
// so rewording one here changes the key that is looked up.
struct ItemSpec {
    const char* identifier;
    const char* label;
    const char* toolTip;
    const char* action;
    const char* image;
    // Tells apart items that share an action: createTextBoxAction: serves both text buttons, with
    // 1 for the straight box and 2 for the curved one.
    qint64 tag;
};

// The button items; the mode switch, the grid, the text lock and the search are made apart.
const ItemSpec buttonItems[] = {
    { "RBTrimToPageID", "Trim To Page", "Show/hide graphics that lie outside of the card boundaries",
        "trimToPageAction:", "TBTrimOn", 0 },
    { "RBInsertTextID", "New Text", "Create a new text box", "createTextBoxAction:", "TBInsertText", 1 },
    { "RBInsertCurvedTextID", "Curved Text", "Create a new curved text box",
        "createTextBoxAction:", "TBInsertCurvedText", 2 },
    { "RBShowRulersID", "Rulers", "Toggle the text rulers", "toggleRulers:", "TBRulers", 0 },
    { "RBBringForwardID", "Forward", "Bring the selected object(s) forward",
        "bringForward:", "TBBringForward", 0 },
    { "RBSendBackwardID", "Backward", "Send the selected object(s) backward",
        "sendBackward:", "TBSendBackward", 0 },
    { "RBBringToFrontID", "Front", "Bring the selected object(s) to the front (top)",
        "bringToFront:", "TBBringToFront", 0 },
    { "RBSendToBackID", "Back", "Send the selected object(s) to the back (bottom)",
        "sendToBack:", "TBSendToBack", 0 },
    { "RBGroupID", "Group", "Group the selected objects into one item - or ungroup the selected group",
        "group:", "TBGroup", 0 },
    { "RBUngroupID", "Ungroup", "Separate grouped objects into separate objects", "ungroup:", "TBUngroup",
        0 },
    { "RBLockID", "Lock",
        "Lock the selected object(s) so they can't be modified - or unlock the selected object(s)",
        "lock:", "TBLock", 0 },
    { "RBUnlockID", "Unlock", "Unlock the selected object(s)", "unlock:", "TBUnlock", 0 },
    { "RBCropID", "Crop", "Crop or uncrop the selected image", "cropToolbarAction:", "TBCrop", 0 },
    { "RBPostalGuidelinesID", "Show Postal Guidelines",
        "Show/hide the USPS recommended address layout regions.",
        "postalGuidelinesAction:", "TBPostalGuidelines", 0 },
    { "RBPrintID", "Print", "Print the document", "printDocument:", "TBPrint", 0 },
};

// Every string of the row is read as Latin-1, so the table must hold no characters outside it.
std::unique_ptr<platform::ToolbarItem> buttonItem(const ItemSpec& spec)
{
    auto item = std::make_unique<platform::ToolbarItem>(QString::fromLatin1(spec.identifier));
    item->setLabel(toolbarString(QString::fromLatin1(spec.label)));
    item->setToolTip(toolbarString(QString::fromLatin1(spec.toolTip)));
    item->setAction(QString::fromLatin1(spec.action));
    item->setImage(toolbarImage(QString::fromLatin1(spec.image)));
    item->setTag(spec.tag);
    return item;
}

// The item itself gets no action; the commands sit in the menu of the button that serves as its
// view.
std::unique_ptr<platform::ToolbarItem> gridItem(const Context& context)
{
    auto item = std::make_unique<platform::ToolbarItem>(QStringLiteral("RBShowGridID"));
    item->setLabel(toolbarString(QStringLiteral("Grid")));
    item->setToolTip(toolbarString(QStringLiteral("Show or hide the grid")));
    item->setImage(toolbarImage(QStringLiteral("TBGrid")));
    // Only the height follows the size mode; the button is 38 wide in both.
    const int height = context.smallSizeMode ? 24 : 32;
    auto* button = new QKImagePopUpButton(QRect(0, 0, 38, height), true);
    button->setPopupImage(platform::imageNamed(QStringLiteral("TBGrid"), 2.0));
    QFont font = button->font();
    font.setPointSizeF(QApplication::font().pointSizeF() - 2);
    button->setFont(font);
    // Parented to the button, so the menu is deleted with it.
    auto* menu = new QMenu(button);
    // Takes the first place in the menu and has no action; the three real entries follow from
    // index 1.
    QAction* dummy = menu->addAction(QStringLiteral("(dummy)"));
    dummy->setProperty("platformTag", 9999);
    const struct {
        const char* title;
        const char* action;
    } entries[] = { { "Hide Grid", "hideGrid:" }, { "Show Grid ABOVE Artwork", "toggleGridAbove:" },
        { "Show Grid BELOW Artwork", "toggleGridBelow:" } };
    // The action name is stored on the entry instead of being connected to a slot here; the
    // responder chain attached below is what gives it a target.
    for (const auto& entry : entries) {
        QAction* action = menu->addAction(toolbarString(QString::fromLatin1(entry.title)));
        platform::ValidatedItem::setAction(action, QString::fromLatin1(entry.action));
    }
    // The context supplies a function and not a fixed responder, so the first responder can be
    // asked for after the menu is built.
    platform::attachMenuToResponderChain(menu, context.firstResponder);
    button->setPopupMenu(menu);
    item->setView(button);
    // Equal minimum and maximum sizes pin the item to the button's own size.
    item->setMinSize(button->size());
    item->setMaxSize(button->size());
    return item;
}

// A holder of its own for a view that outlives the toolbar: the holder goes
// with the toolbar, the view moves on into the next one. No view, no holder.
QWidget* holderFor(QWidget* view)
{
    if (!view)
        return nullptr;
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    // Without this the style's default margins would take room from the view inside the item's
    // small fixed size.
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the view makes the holder its parent and takes it out of any earlier holder, so only
    // the item made last for a view contains it.
    layout->addWidget(view);
    // Qt hides a widget when its parent changes; without this call the view could stay invisible
    // in its new holder.
    view->show();
    return holder;
}

} // namespace

// Goes through QPixmap, so it needs a running QGuiApplication.
QIcon toolbarImage(const QString& name)
{
    return QIcon(QPixmap::fromImage(platform::imageNamed(name, 2.0)));
}

QString toolbarString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("Toolbar"));
}

QStringList allowedItemIdentifiers()
{
    return { QStringLiteral("RBDesignPreviewID"), QStringLiteral("RBInsertTextID"),
        QStringLiteral("RBInsertCurvedTextID"), QStringLiteral("RBCropID"),
        QStringLiteral("RBBringForwardID"), QStringLiteral("RBSendBackwardID"),
        QStringLiteral("RBBringToFrontID"), QStringLiteral("RBSendToBackID"), QStringLiteral("RBGroupID"),
        QStringLiteral("RBUngroupID"), QStringLiteral("RBLockID"), QStringLiteral("RBUnlockID"),
        QStringLiteral("RBShowRulersID"), QStringLiteral("RBShowGridID"), QStringLiteral("RBTrimToPageID"),
        platform::ToolbarSeparatorItemIdentifier, platform::ToolbarSpaceItemIdentifier,
        platform::ToolbarFlexibleSpaceItemIdentifier };
}

// Together with allowedItemIdentifiers this covers every identifier in both default sets; an item
// added to a default set belongs in one of the two lists.
QStringList unofferedItemIdentifiers()
{
    // Shown by the default sets, not offered for customisation.
    return { QStringLiteral("RBSearchID"), QStringLiteral("RBPrintID"), QStringLiteral("RBUnlockTextID"),
        QStringLiteral("RBPostalGuidelinesID") };
}

// Any identifier without the view-mode prefix, even an empty one, gets the design set.
QStringList defaultItemIdentifiers(const QString& toolbarIdentifier)
{
    const QString& space = platform::ToolbarSpaceItemIdentifier;
    if (toolbarIdentifier.startsWith(viewModeToolbarPrefix))
        return { QStringLiteral("RBSearchID"), QStringLiteral("RBDesignPreviewID"), space,
            QStringLiteral("RBPrintID"), platform::ToolbarFlexibleSpaceItemIdentifier,
            QStringLiteral("RBUnlockTextID") };
    // Front, Back, Ungroup and Unlock are allowed but left out here, so they appear only when
    // added by customisation.
    return { QStringLiteral("RBDesignPreviewID"), space, QStringLiteral("RBInsertTextID"),
        QStringLiteral("RBInsertCurvedTextID"), QStringLiteral("RBCropID"), space,
        QStringLiteral("RBBringForwardID"), QStringLiteral("RBSendBackwardID"), space,
        QStringLiteral("RBGroupID"), QStringLiteral("RBLockID"), space, QStringLiteral("RBShowRulersID"),
        QStringLiteral("RBShowGridID"), QStringLiteral("RBTrimToPageID"),
        QStringLiteral("RBPostalGuidelinesID") };
}

std::unique_ptr<platform::ToolbarItem> itemForIdentifier(const QString& identifier, const Context& context)
{
    // The table is searched first, by exact and case-sensitive match, so a row added with one of
    // the identifiers handled below would hide that branch.
    for (const ItemSpec& spec : buttonItems) {
        if (identifier == QLatin1String(spec.identifier))
            return buttonItem(spec);
    }
    // Made before the special cases so that an identifier matching none of them falls through with
    // this bare item; the grid branch drops it and returns its own.
    auto item = std::make_unique<platform::ToolbarItem>(identifier);
    if (identifier == QLatin1String("RBShowGridID"))
        return gridItem(context);
    if (identifier == QLatin1String("RBDesignPreviewID")) {
        // The leading and inner spaces are part of the string-table key and must match it exactly.
        item->setLabel(toolbarString(QStringLiteral(" Design   Preview")));
        item->setToolTip(toolbarString(QStringLiteral("Design/Preview your document")));
        item->setView(holderFor(context.modeButtons));
        item->setMinSize(QSize(100, 31));
        item->setMaxSize(QSize(100, 32));
    } else if (identifier == QLatin1String("RBUnlockTextID")) {
        // The label names what a click will do, while the image below shows the present state:
        // locked text reads "Unlock Text" beside TBLockText.
        item->setLabel(toolbarString(
            context.textIsLocked ? QStringLiteral("Unlock Text") : QStringLiteral("Lock Text")));
        item->setToolTip(toolbarString(QStringLiteral("Unlock text so it can be modified")));
        item->setAction(QStringLiteral("lockTextAction:"));
        item->setImage(toolbarImage(
            context.textIsLocked ? QStringLiteral("TBLockText") : QStringLiteral("TBUnlockText")));
    } else if (identifier == QLatin1String("RBSearchID")) {
        item->setLabel(toolbarString(QStringLiteral("Search Contacts")));
        item->setToolTip(toolbarString(QStringLiteral("Search the contact list")));
        // Moves the shared search field out of the previous toolbar's item, if it was in one.
        item->setView(holderFor(context.searchField));
        item->setMinSize(QSize(128, 32));
        item->setMaxSize(QSize(128, 32));
    }
    return item;
}

} // namespace RBWindowToolbarItems
