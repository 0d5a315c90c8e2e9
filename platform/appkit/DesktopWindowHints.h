// Windows that belong to the desktop rather than to the work on it: frameless,
// see-through for the mouse, never focused, stacked below ordinary windows,
// shown on every virtual desktop and listed in no task bar or pager. Qt's
// window flags carry what they can; on X11 the rest goes into the EWMH hints.
#pragma once

class QWidget;

namespace platform {

// Call before the window is first shown.
void makeDesktopWindow(QWidget* window);

} // namespace platform
