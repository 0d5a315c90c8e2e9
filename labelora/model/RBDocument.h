// A design document: owns the pages, layers and graphics of one design and the
// undo manager that records every change made to them.
#pragma once

#include "platform/foundation/UndoManager.h"

#include <functional>

class RBGraphic;

class RBDocument {
public:
    RBDocument() = default;
    RBDocument(const RBDocument&) = delete;
    RBDocument& operator=(const RBDocument&) = delete;

    platform::UndoManager* undoManager() { return &_undoManager; }

    // Asks for the graphic to be drawn again where it is shown.
    void invalidateGraphic(const RBGraphic* graphic);
    // Where redraw requests go.
    void setInvalidateGraphicHandler(std::function<void(const RBGraphic*)> handler);

private:
    platform::UndoManager _undoManager;
    std::function<void(const RBGraphic*)> _invalidateGraphicHandler;
};
