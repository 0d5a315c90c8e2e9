// For tests that drive the program through a real X server: when the
// environment names a socket in SUITE_WIDGET_PROBE, every connection to it
// receives one line per visible widget, menu action and item-view row, with
// its global rectangle, so that a test finds what to click by name. Off
// unless that variable is set. The programs it starts listen at the socket
// named in SUITE_WIDGET_PROBE_OF_STARTED, when that is set.
#pragma once

namespace platform {

// Call once the application object exists.
void startWidgetProbeIfAsked();

} // namespace platform
