// The link between the design editor and the inspectors: the refresh once per
// pass of the event loop, the direct refreshes of drags, text editing and
// explicit requests, and the text views the text tools act on.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBZoomScrollView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"

#include "platform/text/TextView.h"

#include <QWidget>

namespace {

// The cast from the untyped object is unchecked, so pass only notifications posted by a text area.
// A missing object, or an editor that is not a platform text view, gives null.
platform::TextView* textViewOf(const platform::Notification& notification)
{
    const auto* area = static_cast<const RBTextArea*>(notification.object);
    return area ? dynamic_cast<platform::TextView*>(area->textEditor()) : nullptr;
}

} // namespace

void RBEditController::updateInspectorsFromSelectedView()
{
    for (HUDWindowController* inspector : RBAllInspectors())
        inspector->updateFromGraphicView(_selectedGraphicView);
}

void RBEditController::windowDidUpdate(const QWidget* window)
{
    // graphicSelectionChanged only raises this flag, so five selection changes before the next
    // window update cost one refresh.
    if (!_needsUpdate)
        return;
    // An update of another window leaves the flag raised for the own window to handle; a null
    // window counts as a match.
    if (window && window != _scrollView->window())
        return;
    // Lowered before the refresh, so that a selection change raised during it asks for another
    // pass instead of being lost.
    _needsUpdate = false;
    updateInspectorsFromSelectedView();
    rememberStyleOfSelection();
}

void RBEditController::updateHUD(const platform::Notification& notification)
{
    if (!isSameDocument(notification))
        return;
    // An inspector showing the crop tool is left out of the refresh during a drag.
    for (HUDWindowController* inspector : RBAllInspectors())
        if (inspector->selectedToolsTag() != HUDWindowController::CropToolTag)
            inspector->updateSelectedTools();
}

void RBEditController::updateUtilityWindowsForSelection()
{
    const QWidget* window = _scrollView->window();
    // A main view that is its own window has not been placed in a document window yet, and
    // inactive windows must not take over the shared inspectors.
    if (window == _mainView.get() || !window->isActiveWindow())
        return;
    updateInspectorsFromSelectedView();
}

void RBEditController::centerInspectorWindow()
{
    if (RBSmartInspectorController)
        RBSmartInspectorController->centerWindowUnderSelectedGraphics();
}

void RBEditController::startEditingText(const platform::Notification* notification)
{
    // Without a notification there is no text area to follow, so only the mode changes.
    if (!notification) {
        setTextMode(true);
        return;
    }
    if (!isSameDocument(*notification))
        return;
    setTextMode(true);
    platform::TextView* editor = textViewOf(*notification);
    if (!editor)
        return;
    // The previous editor is let go first, so that selection changes of one editor at a time reach
    // the inspectors.
    stopObservingTextEditor();
    _textEditorObserver.observe(platform::TextViewDidChangeSelectionNotification, editor,
        [this](const auto&) { updateTextControlsForSelection(); });
    for (HUDWindowController* inspector : RBAllInspectors())
        inspector->addTextView(editor);
}

void RBEditController::stopEditingText(const platform::Notification& notification)
{
    if (!isSameDocument(notification))
        return;
    // The inspectors drop the editor before they are refreshed from the selected canvas, so the
    // refresh does not act on text views whose editing has ended.
    for (HUDWindowController* inspector : RBAllInspectors())
        inspector->clearTextViews();
    stopObservingTextEditor();
    updateInspectorsFromSelectedView();
}

void RBEditController::stopEditingTextDuringDrag(const platform::Notification* notification)
{
    if (notification && !isSameDocument(*notification))
        return;
    // Repeated calls in one drag end here once the first has switched text mode off.
    if (!_textMode)
        return;
    for (HUDWindowController* inspector : RBAllInspectors())
        inspector->clearTextViews();
    setTextMode(false);
    updateInspectorsFromSelectedView();
}

void RBEditController::updateTextControlsForSelection()
{
    for (HUDWindowController* inspector : RBAllInspectors()) {
        inspector->updateFontTools();
        inspector->updateFontPreviewTools();
        inspector->updateTypographyTools();
    }
}

void RBEditController::stopObservingTextEditor()
{
    _textEditorObserver.stopObserving();
}

void RBEditController::forgetInspectorCanvases()
{
    // Inspectors showing a canvas of another controller keep it; the others are given null so that
    // they hold no pointer to a canvas of this one.
    for (HUDWindowController* inspector : RBAllInspectors())
        for (RBGraphicView* view : _graphicViews)
            if (inspector->graphicView() == view)
                inspector->updateFromGraphicView(nullptr);
}
