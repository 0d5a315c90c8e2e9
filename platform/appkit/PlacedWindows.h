// Floating panels must be placed by the program. Wayland does not let a
// program place its windows, so under Wayland X11 (through XWayland) is asked
// for (Wayland only where X11 is missing) unless the user chose a platform.
// Call before the application is made.
#pragma once

namespace platform {

void requestPlaceableWindows();

} // namespace platform
