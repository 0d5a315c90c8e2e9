// Saves the graphics state of a context for the life of a scope.
#pragma once

#include "platform/graphics/GraphicsContext.h"

namespace platform {

class GraphicsStateGuard {
public:
    // Guards the current context; does nothing when there is none.
    GraphicsStateGuard() : GraphicsStateGuard(GraphicsContext::current()) {}
    explicit GraphicsStateGuard(GraphicsContext* context) : _context(context)
    {
        if (_context) {
            _context->saveGraphicsState();
            _depth = _context->savedStateCount();
        }
    }
    GraphicsStateGuard(const GraphicsStateGuard&) = delete;
    GraphicsStateGuard& operator=(const GraphicsStateGuard&) = delete;
    ~GraphicsStateGuard()
    {
        // States saved inside the scope and left unrestored go with it.
        while (_context && _context->savedStateCount() >= _depth)
            _context->restoreGraphicsState();
    }

private:
    GraphicsContext* _context;
    int _depth = 0;
};

}  // namespace platform
