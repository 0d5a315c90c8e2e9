// The standard key bindings: the action a key press stands for, named by its
// selector ("moveLeft:", "deleteBackward:", "insertText:", ...).
#pragma once

#include <QString>

class QKeyEvent;

namespace platform {

// The empty string for a key without a binding (a modifier key alone, a function key).
QString actionForKeyEvent(const QKeyEvent& event);

} // namespace platform
