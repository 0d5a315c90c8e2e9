// Small operations on the synchronisation service's classes that the driver
// and the engines share.
#pragma once

#include "platform/sync/SyncChange.h"
#include "platform/sync/SyncRecordSnapshot.h"

#include <QStringList>

namespace platform {
class SyncClient;
class SyncManager;
class SyncSession;
} // namespace platform

// The client's enabled entity names.
QStringList safeEnabledEntityNames(const platform::SyncClient& client);
// YES when the client should replace its records of every name (also of none).
bool shouldReplaceClientRecordsForEntityNames(const platform::SyncClient& client, const QStringList& names);
// The names, in order, whose changes the session will deliver.
QStringList shouldPullChangesForEntityNames(const platform::SyncSession& session, const QStringList& names);

platform::SyncRecordSnapshot snapshotOfRecordsInTruthWithEntityName(
    platform::SyncManager& manager, const QString& entityName, const platform::SyncClient& client);
QVariantMap recordWithIdentifier(const platform::SyncRecordSnapshot& snapshot, const QString& identifier);
bool recordExistsWithIdentifier(const platform::SyncRecordSnapshot& snapshot, const QString& identifier);
QString entityNameOfRecordWithIdentifier(
    const platform::SyncRecordSnapshot& snapshot, const QString& identifier);
QStringList recordIdentifiersForEntityNames(
    const platform::SyncRecordSnapshot& snapshot, const QStringList& names);

// A change for the log: its type, entity, record identifier and the names of
// the properties it changes, never their values.
QString describeChange(const platform::SyncChange& change);
