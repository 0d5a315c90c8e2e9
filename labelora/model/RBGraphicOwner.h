// What a graphic needs of the document that holds it: the undo manager its
// setters record their inverses with, the redraw of its area, and the text
// and layout manager of the linked flow that a flow box shows.
#pragma once

#include <memory>

class RBGraphic;

namespace platform {
class LayoutManager;
class TextStorage;
class UndoManager;
} // namespace platform

class RBGraphicOwner {
public:
    virtual ~RBGraphicOwner() = default;

    virtual platform::UndoManager* undoManager() = 0;
    // Redraws the graphic wherever it is shown.
    virtual void invalidateGraphic(const RBGraphic* graphic) = 0;
    // The flow's text and its layout manager; null while there is no flow.
    virtual std::shared_ptr<platform::TextStorage> multitextStorage() const = 0;
    virtual std::shared_ptr<platform::LayoutManager> multitextLayoutManager() const = 0;
};
