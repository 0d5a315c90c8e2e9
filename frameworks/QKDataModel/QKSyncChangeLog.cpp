// Change records of a library.
#include "frameworks/QKDataModel/QKSyncChangeLog.h"

// Keeps at most one row per identifier in qk_changes and folds each new change into the row
// already there, so the table holds the net effect of the changes. record() runs in a transaction
// its caller has opened, while remove() opens its own and cannot be called inside another. A
// reader takes entries from changes() and hands the same maps to remove(), which needs their
// stamps.
const QString QKSyncEntityNameKey = QStringLiteral("syncEntityName");
const QString QKSyncEntityUniqueIDKey = QStringLiteral("syncEntityUniqueID");
const QString QKSyncRecurrenceRuleEntityName = QStringLiteral("RecurrenceRule");

namespace {

const QString stampKey = QStringLiteral("syncChangeStamp");

} // namespace

bool QKSyncChangeLog::record(
    const QString& entity, const QString& uniqueId, Kind kind, qint64 stamp, platform::Error* error)
{
    QKStatement read = _database.prepare(QStringLiteral("SELECT kind FROM qk_changes WHERE uid = ?"));
    read.bind(1, uniqueId);
    int folded = kind;
    if (read.next()) {
        const int before = int(read.integer(0));
        // 0 means that no row is left: a record added and deleted between two syncs was never seen
        // outside. Deleted and then added again, it is a modification to whoever still has it. In
        // the remaining cases the new kind replaces the old.
        if (before == Add && kind == Delete)
            folded = 0;
        else if (before == Add)
            folded = Add;
        else if (before == Delete && kind == Add)
            folded = Modify;
    }
    QKStatement write = folded == 0
        ? _database.prepare(QStringLiteral("DELETE FROM qk_changes WHERE uid = ?"))
        : _database.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO qk_changes(uid, entity, kind, stamp) VALUES (?, ?, ?, ?)"));
    // Both statements take the identifier first; only the insert has the other three parameters.
    write.bind(1, uniqueId);
    if (folded != 0)
        write.bind(2, entity).bind(3, folded).bind(4, stamp);
    if (!write.run()) {
        platform::setError(error, write.error(QStringLiteral("record a change")));
        return false;
    }
    return true;
}

int QKSyncChangeLog::count() const
{
    return int(_database.scalar(QStringLiteral("SELECT count(*) FROM qk_changes")).toLongLong());
}

QVariantList QKSyncChangeLog::changes(Kind kind) const
{
    QKStatement statement = _database.prepare(
        QStringLiteral("SELECT entity, uid, stamp FROM qk_changes WHERE kind = ? ORDER BY stamp, uid"));
    statement.bind(1, int(kind));
    QVariantList entries;
    while (statement.next()) {
        entries.append(QVariantMap { { QKSyncEntityNameKey, statement.text(0) },
            { QKSyncEntityUniqueIDKey, statement.text(1) }, { stampKey, statement.integer(2) } });
    }
    return entries;
}

bool QKSyncChangeLog::remove(const QVariantList& entries, platform::Error* error)
{
    if (!_database.execute(QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    QKStatement statement
        = _database.prepare(QStringLiteral("DELETE FROM qk_changes WHERE uid = ? AND stamp = ?"));
    // A row read at stamp 7 and changed since at 9 matches no DELETE and stays for the next sync;
    // that is no error.
    for (const QVariant& entry : entries) {
        const QVariantMap map = entry.toMap();
        statement.reset();
        if (!statement.bind(1, map.value(QKSyncEntityUniqueIDKey).toString())
                 .bind(2, map.value(stampKey).toLongLong())
                 .run()) {
            platform::setError(error, statement.error(QStringLiteral("remove change records")));
            // One failure brings back the rows deleted before it.
            _database.execute(QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
    }
    return _database.execute(QStringLiteral("COMMIT"), error);
}

bool QKSyncChangeLog::removeAll(platform::Error* error)
{
    return _database.execute(QStringLiteral("DELETE FROM qk_changes"), error);
}
