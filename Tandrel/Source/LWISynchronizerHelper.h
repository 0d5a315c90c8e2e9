// What the session driver asks of each of its three mapping engines: the
// protocol's three calls, and the handler of each kind of pulled change.
#pragma once

#include "platform/sync/SyncChange.h"

namespace platform {
class SyncClient;
class SyncSession;
} // namespace platform

class LWISynchronizerHelper {
public:
    virtual ~LWISynchronizerHelper() = default;

    virtual void clientWantsToPullTruth(platform::SyncClient& client) = 0;
    virtual void clientWillPullChanges(platform::SyncClient& client) = 0;
    // Writes what the engine gathered during the pull to the local database.
    virtual void clientDidPullChanges(platform::SyncClient& client, platform::SyncSession& session) = 0;
};
