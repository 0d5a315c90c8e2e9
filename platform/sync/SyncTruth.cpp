/*
 * Opens the SQLite file, sets up its tables once, and turns rows into the structs of the header
 * and back. open() has to come first: isTruthFile decides whether the file is acceptable and
 * whether it is still empty, and only an empty file goes on to createTables. The row methods after
 * that share the cached statements of statement(), which belong to the one open connection. Apart
 * from createTables they start no transaction, so a caller whose writes must hold together has to
 * wrap them itself. Structured values pass through encode and decode as binary property lists.
 */
#include "platform/sync/SyncTruth.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/store/Transaction.h"
#include "platform/sync/SyncSchema.h"

#include <QFileInfo>

#include <unistd.h>

namespace platform {

namespace {

const char* const formatName = "VarimelSyncTruth";

// Every process of the user shares the file; a session may hold it a while.
constexpr int busyTimeoutMilliseconds = 30000;

// Run only on an empty file, so an edit here does not reach stores that already exist. A deleted
// record keeps its row with the deleted flag set. The unique index on mappings, together with the
// primary key, allows one local identifier per truth record and one truth record per local
// identifier for each client.
const char* const tables = R"sql(
CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE schemas (name TEXT PRIMARY KEY, plist BLOB NOT NULL);
CREATE TABLE clients (id TEXT PRIMARY KEY, description BLOB NOT NULL, alert_tool TEXT);
CREATE TABLE client_entities (client TEXT NOT NULL, entity TEXT NOT NULL, enabled INTEGER NOT NULL,
  synced INTEGER NOT NULL, slow INTEGER NOT NULL, reset INTEGER NOT NULL, replace INTEGER NOT NULL,
  last_seq INTEGER NOT NULL, PRIMARY KEY (client, entity));
CREATE TABLE client_values (client TEXT NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL,
  PRIMARY KEY (client, key));
CREATE TABLE records (id TEXT PRIMARY KEY, entity TEXT NOT NULL, data BLOB NOT NULL, identity TEXT NOT NULL,
  seq INTEGER NOT NULL, writer TEXT NOT NULL, deleted INTEGER NOT NULL);
CREATE INDEX records_identity ON records (entity, identity);
CREATE INDEX records_seq ON records (entity, seq);
CREATE TABLE property_writes (record TEXT NOT NULL, property TEXT NOT NULL, seq INTEGER NOT NULL,
  client TEXT NOT NULL, PRIMARY KEY (record, property));
CREATE TABLE property_history (record TEXT NOT NULL, property TEXT NOT NULL, seq INTEGER NOT NULL, value BLOB,
  PRIMARY KEY (record, property, seq));
CREATE TABLE mappings (client TEXT NOT NULL, local_id TEXT NOT NULL, truth_id TEXT NOT NULL,
  PRIMARY KEY (client, local_id));
CREATE UNIQUE INDEX mappings_truth ON mappings (client, truth_id);
CREATE TABLE redeliveries (client TEXT NOT NULL, record TEXT NOT NULL, properties BLOB NOT NULL,
  PRIMARY KEY (client, record));
CREATE TABLE staged_pushes (id INTEGER PRIMARY KEY AUTOINCREMENT, client TEXT NOT NULL, slow INTEGER NOT NULL,
  entity TEXT NOT NULL,
  change BLOB NOT NULL);
CREATE TABLE conflicts (id INTEGER PRIMARY KEY AUTOINCREMENT, record TEXT NOT NULL, property TEXT NOT NULL,
  winner TEXT NOT NULL, loser TEXT NOT NULL, winner_value BLOB, loser_value BLOB, time TEXT NOT NULL);
)sql";

Error storeError(qint64 code, const QString& description, const QString& path)
{
    Error error = Error::withDescription(SyncErrorDomain, code, description);
    error.userInfo().insert(FilePathErrorKey, path);
    return error;
}

} // namespace

bool SyncTruth::open(const QString& path, Error* error)
{
    _path = path;
    // The cached statements belong to the old connection, so they have to go before it is closed.
    _statements.clear();
    _db.close();
    if (!ensureFolder(QFileInfo(path).absolutePath(), error))
        return false;
    // The file is made here rather than by SQLite, which is opened with create off; an empty file
    // is a valid empty database.
    if (!itemExists(path)) {
        Error createError;
        const int fd = createFileExclusively(path, &createError);
        if (fd >= 0)
            ::close(fd);
        else if (!itemExists(path)) {
            // Creation counts as failed only if the file is still missing: when another process
            // made it between the check and the call, opening simply goes on.
            setError(error, createError);
            return false;
        }
    }
    bool fresh = false;
    Connection::Options options;
    options.create = false;
    options.busyTimeoutMilliseconds = busyTimeoutMilliseconds;
    // The check writes to a local variable of this call, so it may run only while open() is on the
    // stack.
    options.checkFile
        = [this, &fresh](Connection&, Error* checkError) { return isTruthFile(&fresh, checkError); };
    options.writeAheadLog = true;
    Error openError;
    if (!_db.open(path, options, &openError)) {
        // Refusals from isTruthFile already carry a synchronisation error code and pass through
        // unchanged; other failures are wrapped as an unavailable store.
        if (openError.domain() != SyncErrorDomain)
            openError = storeError(SyncStoreUnavailableError,
                QStringLiteral("The synchronisation store %1 cannot be opened: %2")
                    .arg(path, openError.localizedDescription()),
                path);
        setError(error, openError);
        return false;
    }
    // With the write-ahead log, NORMAL keeps the file consistent after a power loss, though the
    // latest commits may be missing; it saves a disk flush on each commit.
    if (!_db.execute(QStringLiteral("PRAGMA synchronous=NORMAL")) || (fresh && !createTables())) {
        setError(error,
            storeError(SyncStoreUnavailableError,
                QStringLiteral("The synchronisation store %1 cannot be set up: %2")
                    .arg(path, _db.lastError()),
                path));
        _db.close();
        return false;
    }
    return true;
}

bool SyncTruth::isTruthFile(bool* fresh, Error* error)
{
    // SQLite reads a file's content only at the first query, so a file that is no database shows
    // itself here and not at opening.
    Statement count = _db.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!count.next()) {
        setError(error,
            storeError(SyncStoreNotOursError,
                QStringLiteral("The file %1 is not a synchronisation store.").arg(_path), _path));
        return false;
    }
    *fresh = count.integer(0) == 0;
    if (*fresh)
        return true;
    Statement meta
        = _db.prepare(QStringLiteral("SELECT key, value FROM meta WHERE key IN ('format', 'version')"));
    QMap<QString, QString> values;
    while (meta.next())
        values.insert(meta.text(0), meta.text(1));
    // ok() separates the end of the rows from a failed query, such as one on a foreign database
    // that has no meta table.
    if (!meta.ok() || values.value("format") != formatName) {
        setError(error,
            storeError(SyncStoreNotOursError,
                QStringLiteral("The file %1 is not a synchronisation store.").arg(_path), _path));
        return false;
    }
    // With formatVersion at 1, a stored "1" passes and a stored "2" is refused.
    if (values.value("version").toInt() > formatVersion) {
        setError(error,
            storeError(SyncStoreNewerVersionError,
                QStringLiteral("The synchronisation store %1 was written by a newer version.").arg(_path),
                _path));
        return false;
    }
    return true;
}

bool SyncTruth::createTables()
{
    Transaction transaction(_db);
    // Another process may have set the file up meanwhile.
    Statement count = _db.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'meta'"));
    if (!transaction.isActive() || !count.next())
        return false;
    // The tables are there already, and this transaction wrote nothing, so leaving without a
    // commit loses nothing.
    if (count.integer(0) > 0)
        return true;
    if (!_db.execute(QString::fromUtf8(tables)))
        return false;
    Statement meta = _db.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES (?, ?)"));
    // The sequence row must exist from the start because setCurrentSeq only updates it. Its 0
    // matches the default lastSeq of a client that has received nothing.
    if (!meta.bind(1, "format").bind(2, formatName).exec()
        || !meta.bind(1, "version").bind(2, QString::number(formatVersion)).exec()
        || !meta.bind(1, "seq").bind(2, "0").exec())
        return false;
    return transaction.commit();
}

// The cache is keyed by the address of the text, not its content, so pass string literals and
// never a temporary buffer. Each call hands out the same statement again and resets it, which ends
// any reading still going on through an earlier reference; the methods here therefore copy their
// rows out before they return.
Statement& SyncTruth::statement(const char* sql)
{
    auto it = _statements.find(sql);
    if (it == _statements.end())
        it = _statements.insert(sql, std::make_shared<Statement>(_db.prepare(QString::fromUtf8(sql))));
    it.value()->reset();
    return *it.value();
}

qint64 SyncTruth::currentSeq()
{
    Statement& select = statement("SELECT value FROM meta WHERE key = 'seq'");
    const qint64 seq = select.next() ? select.text(0).toLongLong() : 0;
    // A select stopped after its first row keeps a read open in SQLite, which can hold up other
    // work on the file; the reset ends it. Loops that read until next() fails have already reached
    // that end.
    select.reset();
    return seq;
}

bool SyncTruth::setCurrentSeq(qint64 seq)
{
    return statement("UPDATE meta SET value = ? WHERE key = 'seq'").bind(1, QString::number(seq)).exec();
}

// A record marked deleted is returned like any other, so the caller must look at the flag; nullopt
// means that no row was read.
std::optional<TruthRecord> SyncTruth::record(const QString& truthId)
{
    Statement& select = statement("SELECT entity, data, seq, writer, deleted FROM records WHERE id = ?");
    select.bind(1, truthId);
    if (!select.next())
        return std::nullopt;
    // Filled by position: the columns of the select must stay in the order of the fields of
    // TruthRecord.
    TruthRecord record { select.text(0), decode(select.blob(1)).toMap(), select.integer(2), select.text(3),
        select.integer(4) != 0 };
    select.reset();
    return record;
}

// Replaces the whole row. The identity is not part of TruthRecord and record() does not read it
// back, so the caller has to supply it again at each write.
bool SyncTruth::writeRecord(const QString& truthId, const TruthRecord& record, const QString& identity)
{
    return statement("INSERT OR REPLACE INTO records (id, entity, data, identity, seq, writer, deleted) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(1, truthId)
        .bind(2, record.entity)
        .bind(3, encode(record.data))
        .bind(4, identity)
        .bind(5, record.seq)
        .bind(6, record.writer)
        .bind(7, record.deleted ? 1 : 0)
        .exec();
}

// An empty result stands for "no mapping", here and in localIdForTruth.
QString SyncTruth::truthIdForLocal(const QString& client, const QString& localId)
{
    Statement& select = statement("SELECT truth_id FROM mappings WHERE client = ? AND local_id = ?");
    select.bind(1, client).bind(2, localId);
    const QString truthId = select.next() ? select.text(0) : QString();
    select.reset();
    return truthId;
}

QString SyncTruth::localIdForTruth(const QString& client, const QString& truthId)
{
    Statement& select = statement("SELECT local_id FROM mappings WHERE client = ? AND truth_id = ?");
    select.bind(1, client).bind(2, truthId);
    const QString localId = select.next() ? select.text(0) : QString();
    select.reset();
    return localId;
}

// Keeps the mapping one to one. With A for T1 and B for T2, mapping A to T2 first removes B's row,
// then the primary key makes the insert replace A's old row; only A for T2 is left, and T1 has no
// mapping.
bool SyncTruth::setMapping(const QString& client, const QString& localId, const QString& truthId)
{
    return removeMappingOfTruth(client, truthId)
        && statement("INSERT OR REPLACE INTO mappings (client, local_id, truth_id) VALUES (?, ?, ?)")
               .bind(1, client)
               .bind(2, localId)
               .bind(3, truthId)
               .exec();
}

bool SyncTruth::removeMappingOfTruth(const QString& client, const QString& truthId)
{
    return statement("DELETE FROM mappings WHERE client = ? AND truth_id = ?")
        .bind(1, client)
        .bind(2, truthId)
        .exec();
}

std::optional<PropertyWrite> SyncTruth::lastWrite(const QString& truthId, const QString& property)
{
    Statement& select
        = statement("SELECT seq, client FROM property_writes WHERE record = ? AND property = ?");
    select.bind(1, truthId).bind(2, property);
    if (!select.next())
        return std::nullopt;
    PropertyWrite write { select.integer(0), select.text(1) };
    select.reset();
    return write;
}

// Holds just the latest write of each property; an earlier one is overwritten, and its value
// survives only where addHistory kept it.
bool SyncTruth::setLastWrite(const QString& truthId, const QString& property, const PropertyWrite& write)
{
    return statement(
        "INSERT OR REPLACE INTO property_writes (record, property, seq, client) VALUES (?, ?, ?, ?)")
        .bind(1, truthId)
        .bind(2, property)
        .bind(3, write.seq)
        .bind(4, write.client)
        .exec();
}

// The sequence number is that of the write which set the value, not of the one replacing it. An
// absent property is stored as NULL, so that its absence is history too.
bool SyncTruth::addHistory(const QString& truthId, const QString& property, qint64 seq, const QVariant& value)
{
    return statement(
        "INSERT OR REPLACE INTO property_history (record, property, seq, value) VALUES (?, ?, ?, ?)")
        .bind(1, truthId)
        .bind(2, property)
        .bind(3, seq)
        .bind(4, value.isValid() ? QVariant(encode(value)) : QVariant())
        .exec();
}

// Takes the newest kept value not later than the number. With "a" kept at 3 and NULL at 7, asking
// for 5 gives "a", while 8 gives nullopt for the NULL and 2 gives nullopt for want of a row. The
// current value is not in this table unless it was added, which is why the property must have been
// written since.
std::optional<QVariant> SyncTruth::valueAsOf(const QString& truthId, const QString& property, qint64 seq)
{
    Statement& select = statement("SELECT value FROM property_history WHERE record = ? AND property = ? "
                                  "AND seq <= ? ORDER BY seq DESC LIMIT 1");
    select.bind(1, truthId).bind(2, property).bind(3, seq);
    std::optional<QVariant> value;
    if (select.next() && !select.isNull(0))
        value = decode(select.blob(0));
    select.reset();
    return value;
}

QMap<QString, ClientEntityState> SyncTruth::clientEntities(const QString& client)
{
    Statement& select = statement("SELECT entity, enabled, synced, slow, reset, replace, last_seq "
                                  "FROM client_entities WHERE client = ?");
    select.bind(1, client);
    QMap<QString, ClientEntityState> states;
    while (select.next()) {
        // Filled by position as well; a new column has to go to the same place in the select and
        // in ClientEntityState.
        states.insert(select.text(0),
            ClientEntityState { select.integer(1) != 0, select.integer(2) != 0, select.integer(3) != 0,
                select.integer(4) != 0, select.integer(5) != 0, select.integer(6) });
    }
    return states;
}

// Writes all flags and the sequence number at once, so to change one field, start from the state
// that was read, or the others fall back to their defaults.
bool SyncTruth::setClientEntity(const QString& client, const QString& entity, const ClientEntityState& state)
{
    return statement("INSERT OR REPLACE INTO client_entities "
                     "(client, entity, enabled, synced, slow, reset, replace, last_seq) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, client)
        .bind(2, entity)
        .bind(3, state.enabled)
        .bind(4, state.synced)
        .bind(5, state.slow)
        .bind(6, state.reset)
        .bind(7, state.replace)
        .bind(8, state.lastSeq)
        .exec();
}

QMap<QString, QStringList> SyncTruth::redeliveries(const QString& client)
{
    Statement& select = statement("SELECT record, properties FROM redeliveries WHERE client = ?");
    select.bind(1, client);
    QMap<QString, QStringList> found;
    while (select.next())
        found.insert(select.text(0), decode(select.blob(1)).toStringList());
    return found;
}

// Merges with what is already waiting: stored a and b plus new b and c become a, b, c. An empty
// list still leaves a row, so the record stays marked for redelivery.
bool SyncTruth::addRedelivery(const QString& client, const QString& truthId, const QStringList& properties)
{
    Statement& select = statement("SELECT properties FROM redeliveries WHERE client = ? AND record = ?");
    select.bind(1, client).bind(2, truthId);
    QStringList all = select.next() ? decode(select.blob(0)).toStringList() : QStringList();
    select.reset();
    for (const QString& property : properties) {
        if (!all.contains(property))
            all.append(property);
    }
    return statement("INSERT OR REPLACE INTO redeliveries (client, record, properties) VALUES (?, ?, ?)")
        .bind(1, client)
        .bind(2, truthId)
        .bind(3, encode(all))
        .exec();
}

bool SyncTruth::removeRedelivery(const QString& client, const QString& truthId)
{
    return statement("DELETE FROM redeliveries WHERE client = ? AND record = ?")
        .bind(1, client)
        .bind(2, truthId)
        .exec();
}

// Must stay the counterpart of decode, since records, history and redeliveries already in the file
// are read back through it.
QByteArray SyncTruth::encode(const QVariant& value)
{
    return dataFromPropertyList(value, PropertyListFormat::Binary);
}

QVariant SyncTruth::decode(const QByteArray& data)
{
    return propertyListFromBinaryData(data);
}

} // namespace platform
