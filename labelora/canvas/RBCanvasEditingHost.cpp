/*
 * Runs in-place text editing for the canvases through one shared host that the text areas reach by
 * way of RBTextArea::editingHost(). The host owns the text views it makes, while Qt parents them
 * to a canvas for display, so they have to be taken out of a canvas before that canvas is
 * destroyed; detachCanvas does this. An editor is made first, then laid into a canvas, and only
 * then can it take the keyboard. The canvas itself keeps the record of which graphic is being
 * edited.
 */
#include "labelora/canvas/RBCanvasEditingHost.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBTextView.h"

#include "platform/text/TextContainer.h"

#include <algorithm>

namespace {

struct SharedHostState {
    std::unique_ptr<RBCanvasEditingHost> host;
    qint64 canvases = 0;
};

SharedHostState& sharedState()
{
    static SharedHostState state;
    return state;
}

RBTextView* textViewOf(RBTextArea::TextEditor* editor)
{
    return dynamic_cast<RBTextView*>(editor);
}

} // namespace

RBCanvasEditingHost::~RBCanvasEditingHost()
{
    // A different host may have been installed in the meantime, and that one stays in place.
    if (RBTextArea::editingHost() == this)
        RBTextArea::setEditingHost(nullptr);
}

void RBCanvasEditingHost::attachCanvas(RBGraphicView*)
{
    SharedHostState& state = sharedState();
    // Counted even when another host is installed, so that attach and detach calls stay paired.
    ++state.canvases;
    if (!state.host && !RBTextArea::editingHost()) {
        state.host = std::make_unique<RBCanvasEditingHost>();
        RBTextArea::setEditingHost(state.host.get());
    }
}

void RBCanvasEditingHost::detachCanvas(RBGraphicView* view)
{
    SharedHostState& state = sharedState();
    // The canvas is released before the count drops, because resetting the host destroys the
    // editors that releaseCanvas walks through. With two canvases, the first detach leaves 1 and
    // keeps the host; the second reaches 0 and frees it.
    if (state.host)
        state.host->releaseCanvas(view);
    if (--state.canvases <= 0) {
        state.canvases = 0;
        state.host.reset();
    }
}

void RBCanvasEditingHost::releaseCanvas(RBGraphicView* view)
{
    if (RBGraphic* edited = view->editingGraphic()) {
        // The canvas holds the edited graphic as a plain pointer, so the weak reference must
        // confirm it is still the same living object before it is called.
        const RBGraphicRef alive = view->_editingGraphicRef.lock();
        if (alive.get() == edited && RBTextArea::editingHost() == this)
            alive->endEditingInView(view);
        view->setEditingGraphic(nullptr, nullptr);
        view->_editingGraphicRef.reset();
    }
    RBTextView* const shared
        = RBTextArea::editingHost() == this ? textViewOf(RBTextArea::sharedTextEditor()) : nullptr;
    for (RBTextView* editor : editorsInCanvas(view)) {
        // The shared editor outlives the canvas and must not keep the undo manager of that
        // canvas's document.
        editor->setUndoManager(nullptr);
        if (editor == shared)
            editor->removeFromSuperview();
        else
            freeTextEditor(editor);
    }
}

// Answers a separate list, so releaseCanvas can free editors, which erases them from _editors,
// while it loops.
std::vector<RBTextView*> RBCanvasEditingHost::editorsInCanvas(const RBGraphicView* view) const
{
    std::vector<RBTextView*> inCanvas;
    for (const auto& editor : _editors) {
        if (editor->parentWidget() == view)
            inCanvas.push_back(editor.get());
    }
    return inCanvas;
}

RBTextArea::TextEditor* RBCanvasEditingHost::makeTextEditor(
    const QRectF& frame, const std::shared_ptr<platform::TextContainer>& container)
{
    if (!container)
        return nullptr;
    _editors.push_back(std::make_unique<RBTextView>(frame, container));
    return _editors.back().get();
}

void RBCanvasEditingHost::freeTextEditor(TextEditor* editor)
{
    // Erasing the entry destroys the view; an editor this host didn't make matches nothing.
    std::erase_if(_editors, [editor](const std::unique_ptr<RBTextView>& made) {
        return static_cast<TextEditor*>(made.get()) == editor;
    });
}

RBTextArea::TextEditor* RBCanvasEditingHost::textEditorForContainer(
    const platform::TextContainer* container) const
{
    const auto found = std::find_if(
        _editors.begin(), _editors.end(), [container](const std::unique_ptr<RBTextView>& editor) {
            return container && editor->textContainer() == container;
        });
    return found != _editors.end() ? found->get() : nullptr;
}

void RBCanvasEditingHost::addSubview(RBGraphicView* view, TextEditor* editor)
{
    RBTextView* textView = textViewOf(editor);
    if (!view || !textView)
        return;
    textView->setParent(view);
    // The frame is in canvas coordinates; the canvas shows them zoomed.
    textView->setScale(view->zoomFactor());
    if (RBDocument* document = view->document())
        textView->setUndoManager(document->undoManager());
    // Qt hides a widget when it is given a new parent, so it has to be shown again.
    textView->show();
    textView->raise();
}

void RBCanvasEditingHost::makeFirstResponder(RBGraphicView* view, TextEditor* editor)
{
    // Does nothing until addSubview has put the editor into this very canvas.
    if (RBTextView* textView = textViewOf(editor); textView && view && textView->parentWidget() == view)
        textView->setFocus(Qt::OtherFocusReason);
}

RBGraphic* RBCanvasEditingHost::editingGraphic(RBGraphicView* view) const
{
    return view ? view->editingGraphic() : nullptr;
}

RBTextArea::TextEditor* RBCanvasEditingHost::editorView(RBGraphicView* view) const
{
    return view ? dynamic_cast<RBTextView*>(view->editorView()) : nullptr;
}

void RBCanvasEditingHost::setEditingGraphic(RBGraphicView* view, RBGraphic* graphic, TextEditor* editor)
{
    if (!view)
        return;
    view->setEditingGraphic(graphic, textViewOf(editor));
    view->_editingGraphicRef = graphic ? graphic->weak_from_this() : std::weak_ptr<RBGraphic>();
}
