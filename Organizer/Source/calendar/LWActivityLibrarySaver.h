// Saving a library after an event or task changed: a success asks for a
// sync of the local library (unless told not to), a failure shows its error
// and asks for none.
#pragma once

#include "platform/foundation/Error.h"

#include <functional>

class QKLibrary;
class QWidget;

class LWActivityLibrarySaver {
public:
    // YES when saved. A failure shows the error as a sheet on the window (none:
    // modally) and keeps the staged changes for another try.
    static bool save(QKLibrary& library, QWidget* window = nullptr, platform::Error* error = nullptr);
    // The same, asking for no sync after a success (changes the next sync takes along).
    static bool saveWithoutSyncRequest(QKLibrary& library, QWidget* window = nullptr);

    // Tests: what a successful save asks for instead of the sync launcher.
    using SyncRequester = std::function<void(QKLibrary&)>;
    static SyncRequester setSyncRequesterForTesting(SyncRequester requester);

private:
    static bool saveLibrary(QKLibrary& library, QWidget* window, platform::Error* error, bool requestSync);
};
