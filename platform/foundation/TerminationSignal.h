// SIGTERM as an event: the handler runs on the main thread's event loop, the
// way a program's Quit would, instead of the process ending at once.
#pragma once

#include <functional>

namespace platform {

// Installs the signal handler; a later call replaces the handler.
void setTerminationSignalHandler(std::function<void()> handler);

} // namespace platform
