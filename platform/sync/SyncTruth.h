// The truth store: one SQLite file that every process of the user shares,
// holding schemas, clients, truth records, each client's identifier mapping,
// the property write log, pushed changes not yet applied, and conflicts.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/Connection.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace platform {

struct TruthRecord {
    QString entity;
    QVariantMap data; // relationships as lists of truth identifiers
    qint64 seq = 0;
    QString writer;
    bool deleted = false;
};

struct PropertyWrite {
    qint64 seq = 0;
    QString client;
};

// What the store keeps of one client for one entity.
struct ClientEntityState {
    bool enabled = false;
    bool synced = false; // a session of it has finished once
    bool slow = false; // the client asked to push all records
    bool reset = false; // the client reset its records (refresh)
    bool replace = false; // the client's records are to be replaced by the truth
    qint64 lastSeq = 0; // changes up to here were delivered
};

class SyncTruth {
public:
    static constexpr int formatVersion = 1;

    // Opens the file, creating it (mode 0600) when missing. A file that is not
    // a truth store, or of a newer version, is refused untouched.
    bool open(const QString& path, Error* error = nullptr);
    const QString& path() const { return _path; }
    Connection& database() { return _db; }

    // A prepared statement kept for the life of the store, reset for reuse.
    Statement& statement(const char* sql);

    // The last number of the write sequence, and its update (inside a transaction).
    qint64 currentSeq();
    bool setCurrentSeq(qint64 seq);

    std::optional<TruthRecord> record(const QString& truthId);
    bool writeRecord(const QString& truthId, const TruthRecord& record, const QString& identity);

    QString truthIdForLocal(const QString& client, const QString& localId);
    QString localIdForTruth(const QString& client, const QString& truthId);
    bool setMapping(const QString& client, const QString& localId, const QString& truthId);
    bool removeMappingOfTruth(const QString& client, const QString& truthId);

    std::optional<PropertyWrite> lastWrite(const QString& truthId, const QString& property);
    bool setLastWrite(const QString& truthId, const QString& property, const PropertyWrite& write);

    // The value a property had from the write of the sequence number on, kept
    // when a later write replaces it (an invalid value: the property was absent).
    bool addHistory(const QString& truthId, const QString& property, qint64 seq, const QVariant& value);
    // The value the property had at the sequence number, or nullopt when it
    // was absent; only for a property written since.
    std::optional<QVariant> valueAsOf(const QString& truthId, const QString& property, qint64 seq);

    QMap<QString, ClientEntityState> clientEntities(const QString& client);
    bool setClientEntity(const QString& client, const QString& entity, const ClientEntityState& state);

    // Redelivery of a record to a client at its next session, with the
    // properties to send again.
    QMap<QString, QStringList> redeliveries(const QString& client);
    bool addRedelivery(const QString& client, const QString& truthId, const QStringList& properties);
    bool removeRedelivery(const QString& client, const QString& truthId);

    // The values of property lists kept as binary property-list data.
    static QByteArray encode(const QVariant& value);
    static QVariant decode(const QByteArray& data);

    QString lastError() const { return _db.lastError(); }

private:
    // Reads only: whether the file is a truth store of this version or still empty.
    bool isTruthFile(bool* fresh, Error* error);
    bool createTables();

    QString _path;
    Connection _db;
    QHash<const char*, std::shared_ptr<Statement>> _statements;
};

} // namespace platform
