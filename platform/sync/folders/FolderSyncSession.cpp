// The frame of a folder client's session.
#include "platform/sync/folders/FolderSyncSession.h"

#include "platform/foundation/Log.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncException.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncSession.h"

#include <QDateTime>

namespace platform {

// A caller has to test session before calling preparePull or finish, as both dereference it. It
// stays null on the two early returns and also when beginSessionWithClient gives nothing; client
// and enabledNames still hold whatever was found up to then.
FolderSyncSession FolderSyncSession::begin(SyncManager& manager, const QString& identifier,
    const QString& descriptionPath, const QString& alertToolPath)
{
    FolderSyncSession run;
    run.client = manager.clientWithIdentifier(identifier);
    if (!run.client)
        run.client = manager.registerClientWithIdentifier(identifier, descriptionPath);
    else
        manager.registerClientWithIdentifier(identifier, descriptionPath);
    if (!run.client)
        return run;
    if (!alertToolPath.isEmpty())
        run.client->setSyncAlertToolPath(alertToolPath);
    run.enabledNames = run.client->enabledEntityNames();
    if (run.enabledNames.isEmpty())
        return run;
    // The date passed lies 3600 seconds, one hour, ahead in UTC.
    run.session = manager.beginSessionWithClient(
        run.client, run.enabledNames, QDateTime::currentDateTimeUtc().addSecs(3600));
    return run;
}

bool FolderSyncSession::preparePull(const QStringList& names)
{
    if (session->prepareToPullChangesForEntityNames(names, QDateTime()))
        return true;
    // A session whose pull was not prepared ends here, so after false the caller must not go on to
    // finish.
    session->cancelSyncing();
    return false;
}

bool FolderSyncSession::finish(const QString& owner)
{
    // Accepted changes are committed before the session closes. This call stands outside the try,
    // so an exception from it would reach the caller instead of the log.
    session->clientCommittedAcceptedChanges();
    try {
        session->finishSyncing();
    } catch (const SyncException& exception) {
        logWarning(QStringLiteral("%1 session did not finish: %2").arg(owner, exception.reason()));
        return false;
    }
    return true;
}

} // namespace platform
