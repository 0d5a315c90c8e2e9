// Operations on the synchronisation service's classes.
#include "Tandrel/Source/LWSyncServicesExtensions.h"

#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncSession.h"

// Thin helpers that put questions to a sync client, session, manager or record snapshot and return
// plain lists, maps and flags. The snapshot helpers read the records by identifier, each record
// being a property map that also carries its entity name under a reserved key. None of them keeps
// state between calls.
QStringList safeEnabledEntityNames(const platform::SyncClient& client)
{
    return client.enabledEntityNames();
}

bool shouldReplaceClientRecordsForEntityNames(const platform::SyncClient& client, const QStringList& names)
{
    // One name that refuses is enough to answer false; an empty list never enters the loop and
    // gives true.
    for (const QString& name : names) {
        if (!client.shouldReplaceClientRecordsForEntityName(name))
            return false;
    }
    return true;
}

QStringList shouldPullChangesForEntityNames(const platform::SyncSession& session, const QStringList& names)
{
    QStringList result;
    for (const QString& name : names) {
        if (session.shouldPullChangesForEntityName(name))
            result.append(name);
    }
    return result;
}

platform::SyncRecordSnapshot snapshotOfRecordsInTruthWithEntityName(
    platform::SyncManager& manager, const QString& entityName, const platform::SyncClient& client)
{
    return manager.snapshotOfRecordsInTruthWithEntityNames({ entityName }, client);
}

// An unknown identifier gives an empty map, so use recordExistsWithIdentifier() to tell a missing
// record from an empty one.
QVariantMap recordWithIdentifier(const platform::SyncRecordSnapshot& snapshot, const QString& identifier)
{
    return snapshot.records().value(identifier);
}

bool recordExistsWithIdentifier(const platform::SyncRecordSnapshot& snapshot, const QString& identifier)
{
    return snapshot.records().contains(identifier);
}

QString entityNameOfRecordWithIdentifier(
    const platform::SyncRecordSnapshot& snapshot, const QString& identifier)
{
    // Both lookups fall back to empty defaults, so a missing record and a record without an entity
    // name each give an empty string.
    return snapshot.records().value(identifier).value(platform::ISyncRecordEntityNameKey).toString();
}

QStringList recordIdentifiersForEntityNames(
    const platform::SyncRecordSnapshot& snapshot, const QStringList& names)
{
    QStringList identifiers;
    for (auto it = snapshot.records().constBegin(); it != snapshot.records().constEnd(); ++it) {
        // A record without an entity name matches only if the names include an empty string.
        if (names.contains(it.value().value(platform::ISyncRecordEntityNameKey).toString()))
            identifiers.append(it.key());
    }
    return identifiers;
}

QString describeChange(const platform::SyncChange& change)
{
    // Indexed by the numeric change type, so the order of the words must match its values 0 to 3.
    // The range check below turns other values into "unknown" instead of reading past the array.
    static const char* const types[] = { "none", "add", "modify", "delete" };
    const int type = change.type();
    QStringList properties;
    for (const QVariant& entry : change.changes()) {
        const QString name = entry.toMap().value(platform::ISyncChangePropertyNameKey).toString();
        // The entity name is left out of the properties because it has its own field in the text.
        if (name != platform::ISyncRecordEntityNameKey)
            properties.append(name);
    }
    const QString entity = change.recordEntityName();
    // All four values go into one arg() call, so a "%1" inside an identifier or property name
    // isn't taken for a placeholder.
    return QStringLiteral("{type = %1; entity = %2; identifier = %3; properties = (%4)}")
        .arg(QLatin1String(type >= 0 && type <= 3 ? types[type] : "unknown"),
            entity.isEmpty() ? QStringLiteral("?") : entity, change.recordIdentifier(),
            properties.join(QStringLiteral(", ")));
}
