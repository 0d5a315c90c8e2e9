// The contacts tab: making and editing smart groups.
#include "Organizer/Source/contacts/LWContactGroupOutline.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWSmartGroupEditorWindowController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"
#include "platform/appkit/Sheet.h"

#include <QDialog>

namespace {

// Opens the smart group editor as a sheet on the tab's window, for a new group or the selected
// one. Both entry points go through openSmartGroupEditor, where a null group means a new one and
// no selected library gives a null result. The cast here yields null for any other kind of group;
// edit then opens nothing, and the sheet's callback skips its update.
std::shared_ptr<QKSmartGroup> selectedSmartGroupOf(const LWContactGroupOutline& outline)
{
    return std::dynamic_pointer_cast<QKSmartGroup>(outline.selectedGroup());
}

} // namespace

LWSmartGroupEditorWindowController* LWContactViewController::addNewSmartGroup()
{
    return openSmartGroupEditor(nullptr);
}

LWSmartGroupEditorWindowController* LWContactViewController::edit()
{
    const std::shared_ptr<QKSmartGroup> group = selectedSmartGroupOf(*_groupOutline);
    return group ? openSmartGroupEditor(group) : nullptr;
}

LWSmartGroupEditorWindowController* LWContactViewController::openSmartGroupEditor(
    const std::shared_ptr<QKSmartGroup>& group)
{
    QKLibrary* library = selectedLibrary();
    if (!library)
        return nullptr;
    auto* editor = new LWSmartGroupEditorWindowController;
    // The window goes when it closes, and its editor after it.
    editor->window()->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor->window(), &QObject::destroyed, editor, &QObject::deleteLater);
    editor->setLibrary(library);
    if (group)
        editor->setGroup(group);
    if (LWAppController* controller = LWAppController::sharedController())
        controller->registerOtherWindowController(editor->window());
    // A guarded pointer, since the window deletes itself on close and may be gone when the
    // callback runs.
    QPointer<QDialog> window = editor->window();
    editor->beginSheet(tabWindow(), [this, window](qint64 returnCode) {
        if (window)
            window->close();
        // Asks for the selection again, as it may have changed while the sheet was open.
        if (returnCode == LWSmartGroupEditorWindowController::okReturnCode
            && selectedSmartGroupOf(*_groupOutline))
            groupSelectionDidChange();
    });
    return editor;
}
