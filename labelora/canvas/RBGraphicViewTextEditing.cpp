// Starting and ending the in-place editing of a graphic's text, each an undo step.
#include "labelora/canvas/RBCanvasEditingHost.h"
#include "labelora/canvas/RBGraphicView.h"

#include "platform/foundation/UndoManager.h"

#include <QMouseEvent>

void RBGraphicView::startEditingGraphic(
    const RBGraphicRef& graphic, const QMouseEvent* event, bool selectContents)
{
    if (!graphic)
        return;
    // Undoing the start ends the editing, and endEditing registers a new start in turn, so undo
    // and redo alternate.
    if (RBDocument* doc = document())
        doc->undoManager()->registerUndo(this, [this] { endEditing(); });
    nameUndoAction(QStringLiteral("Start Editing"));
    graphic->startEditingWithEvent(event, this, selectContents);
    invalidateCursorRects();
}

void RBGraphicView::endEditing()
{
    RBGraphic* const edited = _editingGraphic;
    if (!edited)
        return;
    RBGraphicRef graphic = _editingGraphicRef.lock();
    // The stored reference may be empty or belong to another graphic; then the edited graphic is
    // asked for its own.
    if (graphic.get() != edited)
        graphic = edited->weak_from_this().lock();
    RBDocument* doc = document();
    if (doc && graphic) {
        // The step shares ownership of the graphic, so it can be edited again even after leaving
        // the page.
        doc->undoManager()->registerUndo(
            this, [this, graphic] { startEditingGraphic(graphic, nullptr, false); });
    }
    nameUndoAction(QStringLiteral("End Editing"));
    edited->endEditingInView(this);
    setEditingGraphic(nullptr, nullptr);
    _editingGraphicRef.reset();
    invalidateCursorRects();
}

RBGraphicView::EditingSession::EditingSession(RBGraphicView* canvas)
    : view(canvas)
{
    // Attachment lasts exactly as long as the session object, whichever way the session ends.
    RBCanvasEditingHost::attachCanvas(view);
}

RBGraphicView::EditingSession::~EditingSession()
{
    RBCanvasEditingHost::detachCanvas(view);
}
