// The canvas side of editing text areas in place: it makes the text views
// that edit them, lays them into the canvas, gives them the keyboard and
// records the edit with the canvas. One host serves the process while any
// canvas exists; the first canvas installs it, the last one takes it away.
#pragma once

#include "labelora/model/RBTextArea.h"

#include <memory>
#include <vector>

class RBGraphicView;
class RBTextView;

class RBCanvasEditingHost : public RBTextArea::EditingHost {
public:
    using TextEditor = RBTextArea::TextEditor;

    RBCanvasEditingHost() = default;
    ~RBCanvasEditingHost() override;
    RBCanvasEditingHost(const RBCanvasEditingHost&) = delete;
    RBCanvasEditingHost& operator=(const RBCanvasEditingHost&) = delete;

    // A canvas joins and leaves. Joining installs the shared host unless
    // another host is installed; when the last canvas leaves, the shared host
    // is taken away with the editors it made.
    static void attachCanvas(RBGraphicView* view);
    static void detachCanvas(RBGraphicView* view);

    TextEditor* makeTextEditor(
        const QRectF& frame, const std::shared_ptr<platform::TextContainer>& container) override;
    void freeTextEditor(TextEditor* editor) override;
    TextEditor* textEditorForContainer(const platform::TextContainer* container) const override;
    void addSubview(RBGraphicView* view, TextEditor* editor) override;
    void makeFirstResponder(RBGraphicView* view, TextEditor* editor) override;
    RBGraphic* editingGraphic(RBGraphicView* view) const override;
    TextEditor* editorView(RBGraphicView* view) const override;
    void setEditingGraphic(RBGraphicView* view, RBGraphic* graphic, TextEditor* editor) override;

private:
    // The text views of the host lying in the canvas.
    std::vector<RBTextView*> editorsInCanvas(const RBGraphicView* view) const;
    // A canvas going away: its edit ends without undo, the shared editor leaves
    // it and the other editors in it (those of the linked flow) are freed.
    void releaseCanvas(RBGraphicView* view);

    std::vector<std::unique_ptr<RBTextView>> _editors;
};
