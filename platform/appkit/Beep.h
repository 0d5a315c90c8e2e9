// The beep that tells the user an action was refused. Models sound it without
// knowing how: the application installs the system beep at start-up
// (installSystemBeep() of the widget library), tests a handler of their own.
#pragma once

#include <functional>

namespace platform {

// Calls the installed handler; without one nothing sounds.
void beep();
using BeepHandler = std::function<void()>;
// Installs the handler (an empty one silences the beep); returns the previous one.
BeepHandler setBeepHandler(BeepHandler handler);

} // namespace platform
