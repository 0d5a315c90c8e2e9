/*
 * Steps once through a list of planned numbers and has the session build each change on request,
 * so the session must outlive the enumerator.
 */
#include "platform/sync/SyncChangeEnumerator.h"

#include "platform/sync/SyncSession.h"

namespace platform {

SyncChangeEnumerator::SyncChangeEnumerator(SyncSession* session, QList<int> planned)
    : _session(session)
    , _planned(std::move(planned))
{
}

std::optional<SyncChange> SyncChangeEnumerator::nextObject()
{
    while (_position < _planned.size()) {
        // The position moves on before the result is known, so a number that yields no change is
        // skipped for good.
        std::optional<SyncChange> change = _session->plannedChange(_planned[_position++]);
        if (change)
            return change;
    }
    return std::nullopt;
}

} // namespace platform
