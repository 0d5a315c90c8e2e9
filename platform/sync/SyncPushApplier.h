// Applies the changes a client pushed, in one transaction: identifiers mapped
// to truth identifiers (unknown ones get new truth records, or, in a slow sync,
// the unmapped truth record with equal identity properties), relationships
// turned into truth identifiers, the write log kept per property, conflicts
// recorded.
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantMap>

namespace platform {

class SyncManager;
class SyncTruth;
struct SyncEntity;

class SyncPushApplier {
public:
    SyncPushApplier(SyncManager& manager, SyncTruth& truth, QString client);

    // A push that did not reach its end (its session was cancelled, or its
    // process died) may hold only part of a slow push. Its slow records that
    // name a record it lacks wait for the next slow push, which sends them in
    // full: applied now, the record named would get a truth identifier of its
    // own, and a duplicate of its truth record when it comes.
    enum class Staged { All, OfAnUnfinishedPush };

    bool apply(Staged which = Staged::All);

    // Entities of records the push changed, and the truth records it wrote.
    const QSet<QString>& changedEntities() const { return _changedEntities; }
    const QSet<QString>& pushedTruthIds() const { return _pushedTruthIds; }

    // The identity of a record (truth identifiers in relationships) as one text.
    static QString identityKey(const SyncEntity& entity, const QVariantMap& data);

private:
    struct Item;
    void dropSlowItemsNamingMissingRecords(QList<Item>& items);
    bool resolveIdentifiers(QList<Item>& items);
    bool write(const Item& item);
    QString truthIdCreatingPlaceholder(const QString& localId);
    QVariant toTruth(const SyncEntity& entity, const QString& property, const QVariant& value);

    SyncManager& _manager;
    SyncTruth& _truth;
    QString _client;
    QMap<QString, qint64> _lastSeqs;
    qint64 _seq = 0;
    QSet<QString> _changedEntities;
    QSet<QString> _pushedTruthIds;
};

} // namespace platform
