// The changes a session delivers for some entities, built one at a time when
// asked for, so that the identifiers a client gave when accepting earlier
// changes already appear in the later ones.
#pragma once

#include "platform/sync/SyncChange.h"

#include <QList>

#include <optional>

namespace platform {

class SyncSession;

class SyncChangeEnumerator {
public:
    SyncChangeEnumerator(SyncSession* session, QList<int> planned);

    // The next change, or nullopt after the last.
    std::optional<SyncChange> nextObject();

private:
    SyncSession* _session;
    QList<int> _planned;
    int _position = 0;
};

} // namespace platform
