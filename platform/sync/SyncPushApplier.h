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

    // Applies and removes every staged change of the client; false with
    // nothing changed when the store fails.
    bool apply();

    // Entities of records the push changed, and the truth records it wrote.
    const QSet<QString>& changedEntities() const { return _changedEntities; }
    const QSet<QString>& pushedTruthIds() const { return _pushedTruthIds; }

    // The identity of a record (truth identifiers in relationships) as one text.
    static QString identityKey(const SyncEntity& entity, const QVariantMap& data);

private:
    struct Item;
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
