// RBWindowController: the window's commands (most forward to the design
// editor or its selected canvas, and only in design mode), their validation
// for menus and toolbar, the text lock of preview mode and its notices.
#include "labelora/shell/RBStringTables.h"
#include "labelora/shell/RBWindowController.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBLine.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBAppController.h"
#include "labelora/shell/RBWindowToolbarItems.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/SavePanel.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTableView>

namespace {

// Shorthand for the one shared preferences object. The notices below both read and write their
// "show again" switches through it, so a choice made in one window holds for the others.
platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Where a user keeps designs: the documents folder, made when missing.
QString userDocumentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    return folder;
}

// Looks a key up in the MenuStrings table. Menu titles, including those rebuilt during validation,
// come from here, while toolbar titles use their own table.
QString menuString(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("MenuStrings"));
}

// 0 unless exactly one unlocked graphic is selected; 1 when it is a picture.
qint64 cropUncropCommandType(const QList<RBGraphicRef>& unlocked)
{
    // The size test comes first because first() must not be called on an empty list. With no
    // selection the result is 0, with one picture 1, and with two pictures 0 again.
    return unlocked.size() == 1 && dynamic_cast<const RBImage*>(unlocked.first().get()) ? 1 : 0;
}

// 0 unless two unlocked graphics are selected; 1 for a picture and a shape
// or line, 2 for a picture and a text box.
qint64 cropWithShapeCommandType(const QList<RBGraphicRef>& unlocked)
{
    if (unlocked.size() != 2)
        return 0;
    const RBGraphic* first = unlocked[0].get();
    const RBGraphic* second = unlocked[1].get();
    // Puts the picture in first whatever the selection order, so the tests below need to handle
    // one arrangement. A text box followed by a picture is swapped, then yields 2, just as a
    // picture followed by a text box does.
    if (dynamic_cast<const RBImage*>(second))
        std::swap(first, second);
    // After the swap, a first that is no picture means neither was one, and a second that is still
    // a picture means both were. Neither pair has a shape to crop with, so both give 0.
    if (!dynamic_cast<const RBImage*>(first) || dynamic_cast<const RBImage*>(second))
        return 0;
    // Tested ahead of the casts below, since a text box may itself be an RBTextArea and would
    // otherwise be reported as 1, a plain shape.
    if (second->isTextBox())
        return 2;
    return dynamic_cast<const RBTextArea*>(second) || dynamic_cast<const RBLine*>(second) ? 1 : 0;
}

} // namespace

// Gate for the design commands. It runs the command before returning, or drops it silently in
// another mode or without an editor. Callers may therefore capture by reference, and may use
// _editController inside the command without testing it again.
void RBWindowController::designOnly(const std::function<void()>& command) const
{
    if (_mode == RBDocumentWindowDelegate::DesignMode && _editController)
        command();
}

// A missing sender gives 0, and so does one without a platformTag property, because an invalid
// QVariant converts to 0. Commands that take a tag must therefore treat 0 as "none given".
qint64 RBWindowController::senderTag(QObject* sender)
{
    return sender ? sender->property("platformTag").toLongLong() : 0;
}

// Ties command names to handlers. The handlers run long after this method has returned, so each
// one copies the names and numbers it needs instead of referring to locals here. Mode and editor
// are looked up when a command fires, so no re-registration is needed when they change.
void RBWindowController::registerActions()
{
    // Each command is handed to the canvas or the editor that carries it out,
    // never sent into the chain again, which would lead back here.
    const auto onCanvas = [this](const QString& action, const QString& canvasAction) {
        // canvasAction is captured by value because it must outlive the loop that supplies it. The
        // selected canvas is asked for at each call and may be null, in which case the command
        // does nothing.
        addAction(action, [this, canvasAction](QObject* sender) {
            designOnly([&] {
                if (RBGraphicView* canvas = _editController->selectedGraphicView())
                    canvas->performAction(canvasAction, sender);
            });
        });
    };
    // Canvas commands of the same name, on the editor's selected canvas.
    for (const char* name : { "bringForward:", "sendBackward:", "bringToFront:", "sendToBack:", "ungroup:",
             "unlock:", "defineAsPlaceholder:", "editPlaceholderSettings:", "trimToPageAction:",
             "postalGuidelinesAction:" })
        onCanvas(QString::fromLatin1(name), QString::fromLatin1(name));
    addAction(QStringLiteral("group:"), [this](QObject* sender) {
        designOnly([&] {
            RBGraphicView* canvas = _editController->selectedGraphicView();
            if (!canvas)
                return;
            // One command serves both directions, and grouping wins when both are possible.
            // Ungrouping is chosen just when it is the sole option. validateToolbarItem uses the
            // same rule for the button's label, so the two must change together.
            const bool ungroup = canvas->ungroupCommandEnabled() && !canvas->groupCommandEnabled();
            canvas->performAction(ungroup ? QStringLiteral("ungroup:") : QStringLiteral("group:"), sender);
        });
    });
    addAction(QStringLiteral("lock:"), [this](QObject* sender) {
        designOnly([&] {
            RBGraphicView* canvas = _editController->selectedGraphicView();
            if (!canvas)
                return;
            // The argument says whether locked graphics are included, so all minus unlocked is the
            // number of locked ones. Three locked graphics give all 3 and unlocked 0, which
            // unlocks. If one of the three is unlocked, the counts are 3 and 1 and the command
            // locks. The toolbar label follows the same test.
            const qint64 unlocked = canvas->selectedGraphics(false).size();
            const qint64 all = canvas->selectedGraphics(true).size();
            canvas->performAction(
                all > unlocked && unlocked == 0 ? QStringLiteral("unlock:") : QStringLiteral("lock:"),
                sender);
        });
    });
    addAction(QStringLiteral("cropToolbarAction:"), [this](QObject* sender) {
        designOnly([&] {
            RBGraphicView* canvas = _editController->selectedGraphicView();
            if (!canvas)
                return;
            // A lone unlocked picture is cropped or uncropped by itself. Any other selection goes
            // to the canvas as a crop with a shape, whose valid pairs are described by
            // cropWithShapeCommandType.
            const bool uncrop = cropUncropCommandType(canvas->selectedGraphics(false)) > 0;
            canvas->performAction(
                uncrop ? QStringLiteral("cropUncrop:") : QStringLiteral("cropWithShape:"), sender);
        });
    });
    // Editor commands of the same name.
    const auto onEditor = [this](const char* action, std::function<void(RBEditController&, QObject*)> run) {
        // The handler is moved into the stored lambda, which then owns it. The editor is passed as
        // a reference, as designOnly has already checked the pointer by the time run is called.
        addAction(QString::fromLatin1(action), [this, run = std::move(run)](QObject* sender) {
            designOnly([&] { run(*_editController, sender); });
        });
    };
    onEditor("toggleRulers:", [](RBEditController& editor, QObject* sender) { editor.toggleRulers(sender); });
    onEditor("hideGrid:", [](RBEditController& editor, QObject* sender) { editor.hideGrid(sender); });
    onEditor("toggleGridAbove:",
        [](RBEditController& editor, QObject* sender) { editor.toggleGridAbove(sender); });
    onEditor("toggleGridBelow:",
        [](RBEditController& editor, QObject* sender) { editor.toggleGridBelow(sender); });
    onEditor("snapToGrid:", [](RBEditController& editor, QObject* sender) { editor.snapToGrid(sender); });
    onEditor("drawAlignmentGuides:",
        [](RBEditController& editor, QObject* sender) { editor.drawAlignmentGuides(sender); });
    onEditor("toggleTextFlow:", [](RBEditController& editor, QObject*) { editor.toggleTextFlow(); });
    onEditor("addPage:", [](RBEditController& editor, QObject*) { editor.addPage(); });
    onEditor("removePage:", [](RBEditController& editor, QObject*) { editor.removePage(); });
    onEditor("disconnectOnePage:", [](RBEditController& editor, QObject*) { editor.disconnectOnePage(); });
    onEditor(
        "disconnectPageRange:", [](RBEditController& editor, QObject*) { editor.disconnectPageRange(); });
    onEditor("reconnectOnePage:", [](RBEditController& editor, QObject*) { editor.reconnectOnePage(); });
    onEditor("reconnectPageRange:", [](RBEditController& editor, QObject*) { editor.reconnectPageRange(); });
    // The sender's tag is the command's parameter, so a menu entry can vary the text box through
    // its tag. A call without a sender passes 0.
    onEditor("createTextBoxAction:",
        [](RBEditController& editor, QObject* sender) { editor.createTextBoxAction(senderTag(sender)); });
    onEditor("moveGraphicsAction:", [](RBEditController& editor, QObject*) { editor.moveGraphicsAction(); });
    // Background commands reach the editor in either mode.
    const auto onBackground
        = [this](const char* action, std::function<void(RBEditController&, QObject*)> run) {
              // The null check is repeated here because these commands skip designOnly, which
              // would otherwise have done it.
              addAction(QString::fromLatin1(action), [this, run = std::move(run)](QObject* sender) {
                  if (_editController)
                      run(*_editController, sender);
              });
          };
    onBackground("backgroundColorSheetAction:",
        [](RBEditController& editor, QObject*) { editor.backgroundColorSheetAction(); });
    onBackground("chooseBackgroundImageAction:",
        [](RBEditController& editor, QObject*) { editor.chooseBackgroundImageAction(); });
    onBackground("backgroundImageSheetAction:",
        [](RBEditController& editor, QObject*) { editor.backgroundImageSheetAction(); });
    onBackground("clearBackgroundImageAction:",
        [](RBEditController& editor, QObject*) { editor.clearBackgroundImageAction(); });
    onBackground("defineBackgroundPlaceholderAction:",
        [](RBEditController& editor, QObject*) { editor.defineBackgroundPlaceholderAction(); });
    onBackground("clearBackgroundPlaceholderAction:",
        [](RBEditController& editor, QObject*) { editor.clearBackgroundPlaceholderAction(); });
    // The editor learns merely whether someone triggered the command from a sender, not which
    // object it was.
    onBackground("useSelectedImageAsBackgroundAction:", [](RBEditController& editor, QObject* sender) {
        editor.useSelectedImageAsBackgroundAction(sender != nullptr);
    });
    // Pairs each insert command with the drawer mode it selects, so the three commands share one
    // handler.
    const struct {
        const char* action;
        qint64 mode;
    } inserts[]
        = { { "insertShapeAction:", 0 }, { "insertPhotoAction:", 2 }, { "insertVellumarkImageAction:", 3 } };
    for (const auto& insert : inserts) {
        // A copy for the lambda to keep, since the table is a local that is gone when the command
        // runs.
        const qint64 drawerMode = insert.mode;
        addAction(QString::fromLatin1(insert.action), [this, drawerMode](QObject*) {
            // Nothing is inserted here. The drawer is opened and switched to the matching kind,
            // then a notice explains that the item has to be dragged onto the canvas.
            designOnly([&] {
                openGraphicsDrawer();
                _editController->setGraphicsDrawerMode(drawerMode);
                openInsertMenuAlert();
            });
        });
    }
    // The design's changes, undone and redone by name in design mode.
    addAction(QStringLiteral("undo:"), [this](QObject*) {
        // Outside design mode the undo history is left alone, which matches validateMenuItem,
        // where both commands are disabled in that mode.
        designOnly([&] {
            if (RBDocument* design = document())
                design->undoManager()->undo();
        });
    });
    addAction(QStringLiteral("redo:"), [this](QObject*) {
        designOnly([&] {
            if (RBDocument* design = document())
                design->undoManager()->redo();
        });
    });
    // In preview mode the contact table with the keyboard focus selects all its rows.
    addAction(QStringLiteral("selectAll:"), [this](QObject*) {
        // focusedContactTable returns null outside preview mode or when the focus is elsewhere, so
        // the command then has no effect.
        if (QAbstractItemView* table = focusedContactTable())
            table->selectAll();
    });
    addAction(QStringLiteral("switchToDesignMode:"), [this](QObject*) { switchToDesignMode(); });
    addAction(QStringLiteral("switchToViewMode:"), [this](QObject*) { switchToViewMode(); });
    addAction(QStringLiteral("zoomIn:"), [this](QObject*) { zoomIn(); });
    addAction(QStringLiteral("zoomOut:"), [this](QObject*) { zoomOut(); });
    addAction(QStringLiteral("zoomToActualSize:"), [this](QObject*) { zoomToActualSize(); });
    addAction(QStringLiteral("toggleGraphicsDrawer:"), [this](QObject*) { toggleGraphicsDrawer(); });
    addAction(QStringLiteral("toggleContactInfoDrawer:"), [this](QObject*) { toggleContactInfoDrawer(); });
    addAction(QStringLiteral("toggleFavoritesDrawer:"), [this](QObject*) { toggleFavoritesDrawer(); });
    addAction(QStringLiteral("toggleTextDrawer:"), [this](QObject*) { toggleTextDrawer(); });
    addAction(QStringLiteral("openLayoutSheet:"), [this](QObject* sender) { openLayoutSheet(sender); });
    addAction(QStringLiteral("lockTextAction:"), [this](QObject* sender) { lockTextAction(sender); });
    // The tag is passed along so that entries sharing this action can ask for different kinds of
    // import.
    addAction(QStringLiteral("importText:"), [this](QObject* sender) { importText(senderTag(sender)); });
    addAction(QStringLiteral("clearImportText:"), [this](QObject*) { clearImportText(); });
    registerOutputActions();
}

// Commands on the document as a whole. They bypass designOnly and so work in either mode. The
// results of the two save commands are dropped here, as both methods report their own errors.
void RBWindowController::registerDocumentActions()
{
    addAction(QStringLiteral("printDocument:"), [this](QObject*) {
        if (RBDocument* design = document())
            design->printShowingPrintPanel(true);
    });
    addAction(QStringLiteral("saveDocument:"), [this](QObject*) { saveDocument(); });
    addAction(QStringLiteral("saveDocumentAs:"), [this](QObject*) { saveDocumentAs(); });
    addAction(QStringLiteral("performClose:"), [this](QObject*) { _window->close(); });
}

// Returns true when the design was written. A design that has no file name yet is sent to
// saveDocumentAs, so false can also mean that the user cancelled the panel.
bool RBWindowController::saveDocument()
{
    RBDocument* design = document();
    if (!design)
        return false;
    if (design->fileName().isEmpty())
        return saveDocumentAs();
    platform::Error error;
    if (design->saveDocument(&error))
        return true;
    // A failure without a description shows no alert, but the caller still gets false and must not
    // treat the design as saved.
    if (!error.localizedDescription().isEmpty())
        platform::Alert::presentError(error);
    return false;
}

// Picks the extension offered first in the save panel. Without a document it is empty.
QString RBWindowController::saveExtension() const
{
    const RBDocument* design = document();
    if (!design)
        return {};
    // A design type keeps its extension; a work order or an older design takes its layout's.
    const std::optional<platform::DocumentType> type = design->documentType(design->fileType());
    // The order of the tests matters: the type must be known before its fields are read, and its
    // list must be non-empty before first() is called. A type that fails any test, or whose first
    // extension is quomh, falls through to the extension of the selected layout.
    if (type && type->isWritable && !type->extensions.isEmpty() && RBDocument::isDesignType(type->name)
        && type->extensions.first() != QLatin1String("quomh"))
        return type->extensions.first();
    return design->docExtensionForSelectedCardType();
}

// Asks for a path, then saves under the type that the chosen extension stands for. False covers a
// missing document, a cancelled panel and a failed write, and just the last of these can bring up
// an alert.
bool RBWindowController::saveDocumentAs()
{
    RBDocument* design = document();
    if (!design)
        return false;
    const QString extension = saveExtension();
    // The preferred extension goes first and the rest follow without repeats. If saveExtension
    // gives B and the known ones are A, B and C, the panel receives B, A, C.
    QStringList extensions { extension };
    for (const QString& other : RBAppController::designExtensions()) {
        if (!extensions.contains(other))
            extensions.append(other);
    }
    // A name without a design's extension gets this kind's; the extension names the type.
    platform::SavePanel panel(_window.get(), menuString(QStringLiteral("Save As\u2026")), extensions);
    // A saved design opens the panel at its own folder and file name. An unsaved one starts in the
    // documents folder under its display name, because an empty path has no folder to offer.
    const QFileInfo current(design->fileName());
    panel.setDirectory(design->fileName().isEmpty() ? userDocumentsFolder() : current.absolutePath());
    panel.selectFile(design->fileName().isEmpty() ? design->displayName() : current.fileName());
    const QString path = panel.runModal();
    // An empty path means that no file was chosen. It is not an error, so nothing is shown.
    if (path.isEmpty())
        return false;
    platform::Error error;
    // The type is derived from the path the panel returned and not from the design's present type,
    // so picking another extension also changes the kind of file. QFileInfo::suffix takes the part
    // after the last dot: "a.b.c" gives "c".
    if (design->saveDocumentAs(
            path, RBDocument::documentTypeStringForExtension(QFileInfo(path).suffix()), &error))
        return true;
    if (!error.localizedDescription().isEmpty())
        platform::Alert::presentError(error);
    return false;
}

// Finds the contact table that select-all should act on. Both the command and its menu validation
// call it, so the entry is enabled exactly when there is a table to act on.
QAbstractItemView* RBWindowController::focusedContactTable() const
{
    if (_mode != RBDocumentWindowDelegate::PreviewMode)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    // The casts give both tables one element type, which the braced list needs.
    for (QAbstractItemView* table : { static_cast<QAbstractItemView*>(_window->groupTable()),
             static_cast<QAbstractItemView*>(_window->personTable()) }) {
        // Focus often sits on a child of the table, such as a cell editor, hence the ancestor
        // test. A hidden table is passed over so that rows the user can't see are not selected.
        if (focus && (focus == table || table->isAncestorOf(focus)) && table->isVisible())
            return table;
    }
    return nullptr;
}

void RBWindowController::setBezierMode(bool on)
{
    _bezierMode = on;
}

// Direct entry to the same editor sheet as the command of that name. Like the command, it works in
// either mode and does nothing without an editor.
void RBWindowController::backgroundImageSheetAction()
{
    if (_editController)
        _editController->backgroundImageSheetAction();
}

// ---- Validation ----

bool RBWindowController::validateUserInterfaceItem(platform::ValidatedItem& item)
{
    // A non-empty identifier marks a toolbar item. Menu items have none and are told apart by
    // their action.
    if (!item.itemIdentifier().isEmpty())
        return validateToolbarItem(item);
    return validateMenuItem(item);
}

// Returns whether the item is enabled and, for items with two meanings, also rewrites the title
// and sometimes the image. Identifiers that no branch handles stay enabled.
bool RBWindowController::validateToolbarItem(platform::ValidatedItem& item)
{
    // Outside design mode, or without an editor or canvas, there is no selection to judge by, so
    // items stay enabled and keep their current labels.
    if (_mode != RBDocumentWindowDelegate::DesignMode || !_editController)
        return true;
    RBGraphicView* canvas = _editController->selectedGraphicView();
    if (!canvas)
        return true;
    const QString identifier = item.itemIdentifier();
    const QList<RBGraphicRef> unlockedSelection = canvas->selectedGraphics(false);
    // u counts the selected graphics that are unlocked and a counts all selected ones, so a > u
    // means that at least one is locked.
    const qint64 u = unlockedSelection.size();
    const qint64 a = canvas->selectedGraphics(true).size();
    // Sets title and image together so that a button switching between two meanings can't show the
    // words of one with the picture of the other.
    const auto relabel = [&item](const QString& label, const QString& image) {
        item.setTitle(RBWindowToolbarItems::toolbarString(label));
        item.setImage(RBWindowToolbarItems::toolbarImage(image));
    };
    if (identifier == QLatin1String("RBBringForwardID") || identifier == QLatin1String("RBSendBackwardID")
        || identifier == QLatin1String("RBBringToFrontID") || identifier == QLatin1String("RBSendToBackID"))
        return u > 0;
    if (identifier == QLatin1String("RBGroupID")) {
        const bool group = canvas->groupCommandEnabled();
        const bool ungroup = canvas->ungroupCommandEnabled();
        // Mirrors the choice made by the group: command. When neither direction is possible the
        // item falls back to "Group" and is disabled.
        if (ungroup && !group)
            relabel(QStringLiteral("Ungroup"), QStringLiteral("TBUngroup"));
        else
            relabel(QStringLiteral("Group"), QStringLiteral("TBGroup"));
        return group || ungroup;
    }
    if (identifier == QLatin1String("RBUngroupID"))
        return canvas->ungroupCommandEnabled();
    if (identifier == QLatin1String("RBLockID")) {
        // "Unlock" appears when everything selected is locked, for example a = 2 and u = 0. A
        // mixed selection such as a = 3 and u = 1 reads "Lock", as does an empty one, which is
        // disabled below.
        if (a > u && u == 0)
            relabel(QStringLiteral("Unlock"), QStringLiteral("TBUnlock"));
        else
            relabel(QStringLiteral("Lock"), QStringLiteral("TBLock"));
        return u > 0 || a > u;
    }
    if (identifier == QLatin1String("RBUnlockID"))
        return a > u;
    if (identifier == QLatin1String("RBCropID")) {
        // At most one of these is above 0, because the first needs exactly one unlocked graphic
        // and the second exactly two.
        const qint64 c = cropUncropCommandType(unlockedSelection);
        const qint64 m = cropWithShapeCommandType(unlockedSelection);
        const QString table = QStringLiteral("Toolbar");
        // No shape crop is possible here. The item reads "Crop" and is enabled for a lone picture,
        // where c is 1, and disabled for anything else.
        if (c <= 1 && m == 0) {
            item.setTitle(RBWindowToolbarItems::toolbarString(QStringLiteral("Crop")));
            return c == 1;
        }
        const QString label = c == 2 ? QStringLiteral("Uncrop")
            : m == 1                 ? QStringLiteral("Crop w/ Shape")
            : m == 2                 ? QStringLiteral("Crop w/ Text")
                                     : QString();
        if (label.isEmpty())
            return false;
        item.setTitle(platform::localizedString(label, table));
        return true;
    }
    if (identifier == QLatin1String("RBPostalGuidelinesID")) {
        // Guidelines apply to envelopes. For other layouts the item reads "Show Postal Guidelines"
        // and is disabled, even if the canvas has the setting on.
        const bool envelope = isEnvelope();
        item.setTitle(RBWindowToolbarItems::toolbarString(envelope && canvas->drawPostalGuidelines()
                ? QStringLiteral("Hide Postal Guidelines")
                : QStringLiteral("Show Postal Guidelines")));
        return envelope;
    }
    if (identifier == QLatin1String("RBTrimToPageID")) {
        if (canvas->trimToPage())
            relabel(QStringLiteral("Trim Off       "), QStringLiteral("TBTrimOff"));
        else
            relabel(QStringLiteral("Trim To Page"), QStringLiteral("TBTrimOn"));
    }
    return true;
}

bool RBWindowController::isEnvelope() const
{
    // The document is tested first so that layoutSetup is not asked when there is none.
    return document() && layoutSetup().isEnvelope();
}

// True when the guidelines are really to be drawn: design mode, an envelope layout, a selected
// canvas and the canvas's own setting must all agree.
bool RBWindowController::drawsPostalRegions() const
{
    const RBGraphicView* canvas = _editController ? _editController->selectedGraphicView() : nullptr;
    return mode() == DesignMode && isEnvelope() && canvas && canvas->drawPostalGuidelines();
}

// Returns whether the entry is enabled and updates its title or check mark on the way. The order
// of the tests counts: commands that work outside design mode have to be answered before the mode
// check halfway down, which refuses everything after it.
bool RBWindowController::validateMenuItem(platform::ValidatedItem& item)
{
    const QString action = item.action();
    // Enabled in either mode and even without a document. The list is static, so it is built once,
    // on the first call.
    static const QStringList always { QStringLiteral("openPrinterCalibrationSheet:"),
        QStringLiteral("printOnline:"), QStringLiteral("exportAction:"), QStringLiteral("printOneCopy:"),
        QStringLiteral("exportPanelAccessoryAction:"), QStringLiteral("launchQUOMApplication:"),
        QStringLiteral("zoomToActualSize:"), QStringLiteral("zoomIn:"), QStringLiteral("zoomOut:"),
        QStringLiteral("importText:"), QStringLiteral("openLayoutSheet:"), QStringLiteral("printDocument:"),
        QStringLiteral("saveDocumentAs:"), QStringLiteral("performClose:") };
    RBDocument* design = document();
    if (always.contains(action))
        return true;
    if (action == QLatin1String("saveDocument:"))
        return design && design->validateMenuItem(action);
    if (action == QLatin1String("clearImportText:")) {
        // Needed for the call, but its value is not used. What matters is whether there is an
        // imported text at all.
        qint64 columns = 0;
        return design && design->importTextArrayAndColumnCount(&columns).has_value();
    }
    if (action == QLatin1String("undo:") || action == QLatin1String("redo:")) {
        const bool undo = action == QLatin1String("undo:");
        const platform::UndoManager* manager = design ? design->undoManager() : nullptr;
        // The manager is null without a document, and the test for it precedes the calls through
        // it. One block serves both commands, with undo choosing which half of the manager is
        // asked.
        const bool enabled = _mode == RBDocumentWindowDelegate::DesignMode && manager
            && (undo ? manager->canUndo() : manager->canRedo());
        const QString name = !enabled ? QString()
            : undo                    ? manager->undoActionName()
                                      : manager->redoActionName();
        const QString title = menuString(undo ? QStringLiteral("Undo") : QStringLiteral("Redo"));
        // Adds the name of the change when there is one: "Undo" and a change named "Move" give
        // "Undo Move". A disabled entry has an empty name and returns to the plain title, so no
        // old name lingers.
        item.setTitle(name.isEmpty() ? title : title + QLatin1Char(' ') + name);
        return enabled;
    }
    if (action == QLatin1String("selectAll:"))
        return focusedContactTable() != nullptr;
    if (action == QLatin1String("switchToViewMode:"))
        return _mode == RBDocumentWindowDelegate::DesignMode;
    if (action == QLatin1String("switchToDesignMode:"))
        return _mode == RBDocumentWindowDelegate::PreviewMode;
    // Everything below depends on the design editor, and from here on _editController may be used
    // without a check.
    if (_mode != RBDocumentWindowDelegate::DesignMode || !_editController)
        return false;
    RBGraphicView* canvas = _editController->selectedGraphicView();
    // A missing canvas is turned into an empty selection, so the selection tests below need no
    // null check. canvas itself can still be null and has to be tested where it is used.
    const QList<RBGraphicRef> unlocked = canvas ? canvas->selectedGraphics(false) : QList<RBGraphicRef>();
    if (action == QLatin1String("importAction:") || action == QLatin1String("addPage:")
        || action == QLatin1String("createTextBoxAction:") || action == QLatin1String("insertShapeAction:")
        || action == QLatin1String("insertPhotoAction:")
        || action == QLatin1String("insertVellumarkImageAction:")
        || action == QLatin1String("backgroundColorSheetAction:")
        || action == QLatin1String("chooseBackgroundImageAction:")
        || action == QLatin1String("backgroundImageSheetAction:")
        || action == QLatin1String("defineBackgroundPlaceholderAction:"))
        return true;
    if (action == QLatin1String("snapToGrid:")) {
        item.setState(_editController->snapToGrid());
        return true;
    }
    if (action == QLatin1String("drawAlignmentGuides:")) {
        item.setState(defaults().boolForKey(QStringLiteral("Draw Dynamic Guides")));
        return true;
    }
    // Each of the three grid commands is disabled while showsGrid() already returns its own
    // number, so the entry for the current state is the one greyed out.
    if (action == QLatin1String("hideGrid:"))
        return _editController->showsGrid() != 0;
    if (action == QLatin1String("toggleGridAbove:"))
        return _editController->showsGrid() != 1;
    if (action == QLatin1String("toggleGridBelow:"))
        return _editController->showsGrid() != 2;
    if (action == QLatin1String("toggleRulers:")) {
        item.setState(_editController->rulersAreVisible());
        return true;
    }
    if (action == QLatin1String("trimToPageAction:")) {
        item.setState(canvas && canvas->trimToPage());
        return true;
    }
    if (action == QLatin1String("moveGraphicsAction:"))
        return !unlocked.isEmpty();
    if (action == QLatin1String("useSelectedImageAsBackgroundAction:"))
        return unlocked.size() == 1 && dynamic_cast<const RBImage*>(unlocked.first().get());
    if (action == QLatin1String("clearBackgroundImageAction:"))
        return design && !design->backgroundImage().isNull();
    // Page numbers count from 0 here but from 1 in the title. Page 0 can't be removed, and page 1
    // gives "Remove Page 2".
    if (action == QLatin1String("removePage:")) {
        const qint64 page = _editController->selectedPageNum();
        if (page < 1)
            return false;
        // The %d is replaced after the lookup, so a translation may put the number anywhere in the
        // phrase.
        item.setTitle(menuString(QStringLiteral("Remove Page %d"))
                          .replace(QStringLiteral("%d"), QString::number(page + 1)));
        return true;
    }
    if (action == QLatin1String("cropWithShape:"))
        return cropWithShapeCommandType(unlocked) > 0;
    if (action == QLatin1String("clearBackgroundPlaceholderAction:"))
        return design && design->hasBackgroundPlaceholder();
    return false;
}

// ---- Text lock ----

void RBWindowController::lockTextAction(QObject* sender)
{
    if (_mode != RBDocumentWindowDelegate::PreviewMode)
        return;
    if (_textIsLocked) {
        // Explains what unlocking allows. It is skipped for calls without a sender, so code can
        // unlock without bringing up a sheet.
        if (sender && defaults().boolForKey(QStringLiteral("Show Unlock Info Sheet"))) {
            auto alert = std::make_shared<platform::Alert>();
            alert->setAlertStyle(platform::AlertStyle::Informational);
            alert->setMessageText(RBDialogString(QStringLiteral("Unlock Text")));
            alert->setInformativeText(RBDialogString(QStringLiteral(
                                          "With text unlocked, you change any of the text you see in this "
                                          "preview. Click a text box to "
                                          "change its contents. To discard your changes and return to the "
                                          "original text, click the Lock "
                                          "Text button again."))
                + QStringLiteral("\r\r")
                + RBDialogString(QStringLiteral(
                    "To make changes to the overall design of your document, you should switch to "
                    "Design mode.")));
            alert->addButtonWithTitle(RBDialogString(QStringLiteral("OK")));
            alert->addButtonWithTitle(RBDialogString(QStringLiteral("Don't tell me again")));
            // The callback holds a share of the alert, which keeps it alive until the sheet is
            // answered. The second button turns the notice off for later.
            alert->beginSheetModalForWindow(_window.get(), [alert](qint64 code) {
                if (code == platform::AlertSecondButtonReturn)
                    defaults().setBool(false, QStringLiteral("Show Unlock Info Sheet"));
            });
        }
        // Outside the callback on purpose of the flow: the text is unlocked whichever button is
        // pressed, or when no sheet is shown.
        lockToggle();
        return;
    }
    // With the question turned off, the text is locked at once and edits are discarded without
    // asking.
    if (!defaults().boolForKey(QStringLiteral("Show Lock Info Sheet"))) {
        lockToggle();
        return;
    }
    auto alert = std::make_shared<platform::Alert>();
    alert->setAlertStyle(platform::AlertStyle::Informational);
    alert->setMessageText(RBDialogString(QStringLiteral("Are you sure you want to lock the text?")));
    alert->setInformativeText(
        RBDialogString(
            QStringLiteral("Any changes you've made to the text will be discarded and your document will be "
                           "locked in its original format."))
        + QStringLiteral("\r\r")
        + RBDialogString(
            QStringLiteral("If you're happy with the text as it now appears, you can leave the text "
                           "unlocked. Your changes will be saved with the document."))
        + QStringLiteral("\r\r")
        + RBDialogString(QStringLiteral("Do you want to discard your changes and lock the text?")));
    // The order of the buttons fixes their return codes: lock is first, lock without asking
    // second, cancel third. Reordering them would change what the callback does.
    alert->addButtonWithTitle(RBDialogString(QStringLiteral("Lock text")));
    alert->addButtonWithTitle(RBDialogString(QStringLiteral("Lock text without asking")));
    alert->addButtonWithTitle(RBDialogString(QStringLiteral("Cancel")));
    alert->beginSheetModalForWindow(_window.get(), [this, alert](qint64 code) {
        // The second button both stores the preference and locks, so it passes both tests. Cancel
        // matches neither and leaves the text unlocked with its edits.
        if (code == platform::AlertSecondButtonReturn)
            defaults().setBool(false, QStringLiteral("Show Lock Info Sheet"));
        if (code == platform::AlertFirstButtonReturn || code == platform::AlertSecondButtonReturn)
            lockToggle();
    });
}

// Flips the lock and brings toolbar, graphics and preview into line with it. It does not check the
// mode or ask anything, which is left to callers such as lockTextAction.
void RBWindowController::lockToggle()
{
    if (_textIsLocked && _createController)
        _createController->closeTextEditor();
    // Flipped before the steps below, which all read the new value.
    _textIsLocked = !_textIsLocked;
    if (_toolbar) {
        const auto& items = _toolbar->items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->itemIdentifier() != QLatin1String("RBUnlockTextID"))
                continue;
            // The toolbar finds the action by the item's position, so i must index the same list
            // that is being searched.
            QAction* action = _toolbar->actionForItem(qsizetype(i));
            // The title names what the next press will do: locked text offers "Unlock Text".
            action->setText(RBWindowToolbarItems::toolbarString(
                _textIsLocked ? QStringLiteral("Unlock Text") : QStringLiteral("Lock Text")));
            action->setIcon(RBWindowToolbarItems::toolbarImage(
                _textIsLocked ? QStringLiteral("TBLockText") : QStringLiteral("TBUnlockText")));
        }
    }
    if (RBDocument* design = document()) {
        for (const RBPage& page : design->graphicsArray()) {
            for (const RBLayer& layer : page) {
                for (const RBGraphicRef& graphic : layer) {
                    auto* text = dynamic_cast<RBTextArea*>(graphic.get());
                    // Limits the lock to text boxes and shapes that carry text. Other text areas,
                    // such as plain shapes, are left as they are.
                    if (!text || !(graphic->isTextBox() || graphic->isShapeWithText()))
                        continue;
                    text->setTextIsLocked(_textIsLocked);
                    // Locking drops the user's edits so that the original text returns. Unlocking
                    // skips this step and leaves any edited text in place.
                    if (_textIsLocked && text->editedTextArray())
                        text->setEditedTextArray(nullptr);
                }
            }
        }
    }
    // Comes after the loop so that the preview is redrawn with the new lock state and without the
    // discarded edits.
    if (_createController)
        _createController->refreshRenderingView();
}

// ---- Notices and imported text ----

void RBWindowController::openInsertMenuAlert()
{
    // This key has the opposite sense to the two lock keys: true means that the notice stays away,
    // so an unset key shows it.
    if (defaults().boolForKey(QStringLiteral("DisableInsertMenuAlert")))
        return;
    auto alert = std::make_shared<platform::Alert>();
    alert->addButtonWithTitle(RBDialogString(QStringLiteral("OK")));
    alert->setMessageText(RBDialogString(QStringLiteral("Insert")));
    alert->setInformativeText(RBDialogString(QStringLiteral(
        "To insert a shape, photo or Vellumark image, drag an item from the browser on the right side of "
        "the window and drop it on the design canvas.")));
    alert->setShowsSuppressionButton(true);
    alert->beginSheetModalForWindow(_window.get(), [alert](qint64) {
        // The checkbox is read when the sheet closes. Leaving it unticked writes nothing, and the
        // notice appears again at the next insert command.
        if (alert->suppressionButtonState())
            defaults().setBool(true, QStringLiteral("DisableInsertMenuAlert"));
    });
}

// Removes the imported text and leaves the text locked. No confirmation is asked, although edits
// made in the preview go with it.
void RBWindowController::clearImportText()
{
    RBDocument* design = document();
    if (!design)
        return;
    design->setImportTextArray(std::nullopt, 0);
    // lockToggle flips the state, so it may be called here just when the text is unlocked. Calling
    // it on locked text would unlock it.
    if (!_textIsLocked)
        lockToggle();
    // The preview is rebuilt after the text is gone and locked, and the page count after that,
    // since it may depend on the new view. In design mode there is no preview on show to update.
    if (_mode == RBDocumentWindowDelegate::PreviewMode && _createController) {
        _createController->updateViewWithNewRenderingView(false);
        _createController->updatePageCountText(_window->rightDescriptionText());
    }
}

// Shows a document's alert request as a sheet on this window. The call doesn't return the answer;
// it reaches the caller through didEnd, which may be left empty if the answer is of no interest.
void RBWindowController::beginAlertSheet(
    const RBDocumentAlert& request, std::function<void(qint64 returnCode)> didEnd)
{
    auto alert = std::make_shared<platform::Alert>();
    alert->setMessageText(request.messageText);
    alert->setInformativeText(request.informativeText);
    alert->setAlertStyle(
        request.warningStyle ? platform::AlertStyle::Warning : platform::AlertStyle::Informational);
    // Buttons are added in the order of the titles, and the return code refers to that order, so
    // the requester has to read the code against its own list.
    for (const QString& title : request.buttonTitles)
        alert->addButtonWithTitle(title);
    // The callback owns both the alert and the moved didEnd, as this method may have returned by
    // the time the sheet is answered.
    alert->beginSheetModalForWindow(_window.get(), [alert, didEnd = std::move(didEnd)](qint64 code) {
        if (didEnd)
            didEnd(code);
    });
}
