// What the shell's tests share: Daymora's bundle and the address book's
// resources from the source tree, a private session bus, and an emptied
// settings domain.
#pragma once

#include <QString>

namespace daymora_testing {

// Points the main and address-book bundles at the source resources and
// starts a private session bus once per process.
void useDaymoraResources();
// Removes every stored key of the standard domain.
void emptySettingsDomain();
// A quit that an earlier test asked for ends every later modal run at once;
// one pass of the application's own loop takes it back.
void clearPendingQuit();

} // namespace daymora_testing
