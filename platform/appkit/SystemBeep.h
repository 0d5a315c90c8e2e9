// The system beep of the window system, as the handler of platform::beep().
#pragma once

namespace platform {

// Makes beep() sound the system beep; called once by an application with windows.
void installSystemBeep();

} // namespace platform
