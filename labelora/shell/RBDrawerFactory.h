// The application's drawers beside the design canvas, made for the design
// editor when it first opens each one.
#pragma once

#include "labelora/canvas/RBEditorDrawer.h"

// The drawer of the index (graphics, fields, favourites, text); null for any other.
std::unique_ptr<RBEditorDrawer> RBMakeDrawer(qint64 index);
