// One synchronisation session of one client: it pushes its changes, the
// service prepares what the client is to pull, the client answers each pulled
// change, commits and finishes (or cancels). Only one session runs at a time.
// Pushed changes are kept in the store as soon as pushChange returns; what
// the client pulled counts as delivered only once it committed and finished.
#pragma once

#include "platform/sync/SyncChange.h"
#include "platform/sync/SyncChangeEnumerator.h"
#include "platform/sync/SyncClientDescription.h"
#include "platform/sync/SyncPushApplier.h"
#include "platform/sync/SyncRecordSnapshot.h"
#include "platform/sync/SyncTruth.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {

class SyncClient;
class SyncManager;
class SyncSessionLock;

class SyncSession {
public:
    SyncSession(SyncManager* manager, std::shared_ptr<SyncClient> client, const QStringList& entityNames,
        std::unique_ptr<SyncSessionLock> lock);
    // A session dropped without finishing is cancelled.
    ~SyncSession();
    SyncSession(const SyncSession&) = delete;
    SyncSession& operator=(const SyncSession&) = delete;

    const std::shared_ptr<SyncClient>& client() const { return _client; }
    // The entity names of the session that the client has enabled.
    const QStringList& entityNames() const { return _entityNames; }

    // Push modes: a slow sync (the client pushes every record), a refresh (the
    // client's records of the entities are treated as new, then a slow sync).
    void clientWantsToPushAllRecordsForEntityNames(const QStringList& entityNames);
    void clientDidResetEntityNames(const QStringList& entityNames);
    bool shouldPushAllRecordsForEntityName(const QString& entityName) const;
    bool shouldPushChangesForEntityName(const QString& entityName) const;
    bool shouldPullChangesForEntityName(const QString& entityName) const;
    bool shouldReplaceAllRecordsOnClientForEntityName(const QString& entityName) const;

    // Checks the change against the schema and the client's description and
    // keeps it; throws SyncException (nothing kept) when it does not fit.
    void pushChange(const SyncChange& change);

    bool isCancelled() const { return _cancelled; }
    // The truth records of the session's entities, under the client's identifiers.
    SyncRecordSnapshot snapshotOfRecordsInTruth();

    // Applies the pushed changes and prepares the changes of the entities for
    // the client; NO when the session is over or the store fails.
    bool prepareToPullChangesForEntityNames(const QStringList& entityNames, const QDateTime& beforeDate);
    SyncChangeEnumerator changeEnumeratorForEntityNames(const QStringList& entityNames);

    // Answers to pulled changes, by the record identifier of the change. An
    // accepted add keeps the new identifier, or the one delivered when empty;
    // the formatted record is the client's own form and does not change the truth.
    void clientAcceptedChangesForRecordWithIdentifier(const QString& recordIdentifier,
        const QVariantMap& formattedRecord, const QString& newRecordIdentifier);
    void clientRefusedChangesForRecordWithIdentifier(const QString& recordIdentifier);
    void clientCommittedAcceptedChanges();
    // Ends the session; throws SyncException when what was pulled could not be
    // recorded (it is then delivered again).
    void finishSyncing();
    void cancelSyncing();
    // Tells the service that the client is still working.
    void ping() { }

    // Used by the enumerator: the change of one planned entry, built now.
    std::optional<SyncChange> plannedChange(int index);

private:
    struct Planned {
        QString truthId;
        QString entity;
        int type = ISyncChangeTypeNone;
        QStringList properties;
        QString deliveredId;
        bool dropsMapping = false; // an add of a record the client had under an old mapping
        enum { Unanswered, Accepted, Refused } answer = Unanswered;
    };
    struct ProvisionalReference {
        QString record;
        QString property;
        QString target;
    };

    void throwIfOver(const char* operation) const;
    // Changes the stored state of each named entity of the session, in one transaction.
    void updateStates(const QStringList& entityNames,
        const std::function<void(const QString&, ClientEntityState&)>& change);
    bool applyStagedPushes(SyncPushApplier::Staged which = SyncPushApplier::Staged::All);
    // The redeliveries are the client's, of every entity.
    bool planEntity(const QString& entityName, const QMap<QString, QStringList>& redeliveries);
    QStringList inRelationshipOrder(const QStringList& names) const;
    QVariant toClient(
        const QString& truthId, const QString& entity, const QString& property, const QVariant& value);
    void end(bool cancelled);
    bool recordDelivery();

    SyncManager* _manager;
    std::shared_ptr<SyncClient> _client;
    QString _clientId;
    QStringList _entityNames;
    std::unique_ptr<SyncSessionLock> _lock;
    QMap<QString, ClientEntityState> _states;
    SyncClientDescription _description;
    bool _cancelled = false;
    bool _finished = false;
    bool _committed = false;
    bool _prepared = false;
    std::optional<SyncRecordSnapshot> _snapshot; // the truth does not change while changes are pushed
    QHash<QString, QString> _pushedEntities; // local identifier to entity, for this session's pushes
    QSet<QString> _changedEntities;
    QSet<QString> _pushedTruthIds;
    QStringList _pullEntities;
    qint64 _planSeq = 0;
    QList<Planned> _plan;
    QHash<QString, int> _planByDeliveredId;
    QSet<QString> _plannedAdds;
    QHash<QString, QString> _accepted; // truth identifier to the client's new identifier
    QMultiHash<QString, QString> _acceptedByLocal; // the same, the other way
    QList<ProvisionalReference> _provisional;
};

} // namespace platform
