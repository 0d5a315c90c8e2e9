// The frame of one session of a folder client: the client found or
// registered with its description, a session of its enabled entities, the
// pull prepared, and the close.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class SyncClient;
class SyncManager;
class SyncSession;

struct FolderSyncSession {
    // Finds the client or registers it; its description is registered anew
    // each time, so that an edited one takes effect. The alert tool is set
    // where one is given. No session when there is no client, no entity is
    // enabled or none could begin.
    static FolderSyncSession begin(SyncManager& manager, const QString& identifier,
        const QString& descriptionPath, const QString& alertToolPath);

    // Prepares the pull of the entities; the session is cancelled when it cannot be.
    bool preparePull(const QStringList& names);
    // Commits the accepted changes and finishes; a session that did not
    // finish is logged under the owner ("The calendar folders'") and false.
    bool finish(const QString& owner);

    std::shared_ptr<SyncClient> client;
    std::shared_ptr<SyncSession> session;
    QStringList enabledNames;
};

} // namespace platform
