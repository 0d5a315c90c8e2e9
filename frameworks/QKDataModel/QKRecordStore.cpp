// Record reads and writes of a library file.
#include "frameworks/QKDataModel/QKRecordStore.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKErrors.h"
#include "frameworks/QKDataModel/QKRecordClasses.h"
#include "frameworks/QKDataModel/QKValueCoding.h"

namespace {

// Floating and all-day times are local: the widest offset either way keeps them in.
constexpr qint64 spanMargin = 14 * 3600;

// Runs an already bound query to its end and collects its first column, in the order of the rows.
QStringList column(QKStatement& statement)
{
    QStringList values;
    while (statement.next())
        values.append(statement.text(0));
    return values;
}

// Binds a list of ids as one value, read back with json_each.
QString jsonList(const QStringList& ids)
{
    // Written by hand: a document of thousands of strings costs more than the query.
    QString json;
    // Two brackets, and for each id two quotes and a comma. For the ids A and B this reserves 2 +
    // 4 + 4 = 10, and ["A","B"] takes 9. Escapes can need more, and then the string grows by
    // itself.
    qsizetype size = 2;
    for (const QString& id : ids)
        size += id.size() + 3;
    json.reserve(size);
    json += QLatin1Char('[');
    for (const QString& id : ids) {
        if (json.size() > 1)
            json += QLatin1Char(',');
        json += QLatin1Char('"');
        for (const QChar c : id) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
                json += QLatin1Char('\\');
                json += c;
            } else if (c.unicode() < 0x20) {
                json += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            } else {
                json += c;
            }
        }
        json += QLatin1Char('"');
    }
    json += QLatin1Char(']');
    return json;
}

// Carries the record's id in the user info, so that a handler can find the record in conflict.
// When the whole record is gone, update passes the word "record" in place of a property name.
platform::Error conflictError(const QString& uniqueId, const QString& property)
{
    platform::Error error = qkError(qkOptimisticLockingError,
        QStringLiteral("Another program changed “%1” of a record since it was read.").arg(property));
    error.userInfo().insert(QStringLiteral("conflictRecordUniqueId"), uniqueId);
    return error;
}

} // namespace

// Returns false in every case, so that callers can write "return fail(...)" or "run() ||
// fail(...)".
bool QKRecordStore::fail(QKStatement& statement, platform::Error* error) const
{
    platform::setError(error, statement.error(QStringLiteral("save the library")));
    return false;
}

// Gives null when there is no row or when its class is not in the list. The record is made with
// the uid as stored, not as the caller spelled it, and refresh then fills in values, versions and
// members.
QKRecordRef QKRecordStore::load(const QString& uniqueId) const
{
    QKStatement row
        = _database.prepare(QStringLiteral("SELECT uid, class, owner FROM qk_records WHERE uid = ?"));
    row.bind(1, uniqueId);
    if (!row.next())
        return nullptr;
    const QKRecordClass* recordClass = qkRecordClass(row.text(1));
    if (!recordClass)
        return nullptr;
    QKRecordRef record = recordClass->make(row.text(0));
    record->_ownerId = row.text(2);
    refresh(*record);
    return record;
}

// Does the work of load for many ids with three queries in all, instead of several for each
// record. The result follows the order of the argument, leaving out ids that are not found. An id
// given twice yields the same object twice.
QKRecordList QKRecordStore::loadAll(const QStringList& uniqueIds) const
{
    if (uniqueIds.isEmpty())
        return {};
    const QString ids = jsonList(uniqueIds);
    QHash<QString, QKRecordRef> byId;
    QKStatement rows = _database.prepare(QStringLiteral(
        "SELECT uid, class, owner FROM qk_records WHERE uid IN (SELECT value FROM json_each(?1))"));
    rows.bind(1, ids);
    while (rows.next()) {
        const QKRecordClass* recordClass = qkRecordClass(rows.text(1));
        if (!recordClass)
            continue;
        QKRecordRef record = recordClass->make(rows.text(0));
        record->_ownerId = rows.text(2);
        // Keyed by qkRecordKey here and at each lookup, so that the caller's ids and the uids in
        // the three tables meet under one form.
        byId.insert(qkRecordKey(record->uniqueId()), record);
    }
    if (byId.isEmpty())
        return {};
    // As `refresh` reads them into a record without changes.
    QKStatement values = _database.prepare(
        QStringLiteral("SELECT uid, name, CASE name WHEN 'contents' THEN NULL ELSE value END, version "
                       "FROM qk_values WHERE uid IN (SELECT value FROM json_each(?1))"));
    values.bind(1, ids);
    QString lastUid;
    QKRecord* record = nullptr;
    while (values.next()) {
        const QString uid = values.text(0);
        // Rows of one uid mostly come together, so the last record is remembered to save a lookup
        // per row. The query promises no order, and none is needed: a change of uid just looks the
        // record up again.
        if (!record || uid != lastUid) {
            const QKRecordRef found = byId.value(qkRecordKey(uid));
            // The plain pointer stays valid after the local reference ends, because byId holds the
            // record until the function returns.
            record = found.get();
            lastUid = uid;
        }
        if (!record)
            continue;
        const QString name = values.text(1);
        const QVariant value = qkDecodeValue(values.blob(2));
        if (value.isValid())
            record->_values.insert(name, value);
        // The version is kept even when no value was decoded. That is the case for 'contents',
        // read as NULL: update can still check its version if the text is changed without having
        // been loaded.
        record->_versions.insert(name, values.integer(3));
    }
    // Sorted by position within each relation, so that appending row by row rebuilds the saved
    // order. The member id decides between equal positions.
    QKStatement members = _database.prepare(
        QStringLiteral("SELECT owner, relation, member FROM qk_members WHERE owner IN (SELECT value FROM "
                       "json_each(?1)) ORDER BY owner, relation, position, member"));
    members.bind(1, ids);
    record = nullptr;
    lastUid.clear();
    while (members.next()) {
        const QString owner = members.text(0);
        if (!record || owner != lastUid) {
            const QKRecordRef found = byId.value(qkRecordKey(owner));
            record = found.get();
            lastUid = owner;
        }
        if (record)
            record->_members[members.text(1)].append(members.text(2));
    }
    QKRecordList result;
    result.reserve(uniqueIds.size());
    for (const QString& uniqueId : uniqueIds) {
        if (QKRecordRef found = byId.value(qkRecordKey(uniqueId)))
            result.append(found);
    }
    return result;
}

// Brings a record up to the file while keeping its unsaved changes: changed properties, a changed
// owner, and pending member adds and removes all win over what is stored. Returns false, with the
// record untouched, when the file no longer has it.
bool QKRecordStore::refresh(QKRecord& record) const
{
    if (!contains(record.uniqueId()))
        return false;
    // Note contents load only when asked for.
    QKStatement values
        = _database.prepare(QStringLiteral("SELECT name, CASE name WHEN 'contents' THEN NULL ELSE value END, "
                                           "version FROM qk_values WHERE uid = ?"));
    values.bind(1, record.uniqueId());
    QHash<QString, QVariant> stored;
    QHash<QString, qint64> versions;
    while (values.next()) {
        const QVariant value = qkDecodeValue(values.blob(1));
        if (value.isValid())
            stored.insert(values.text(0), value);
        else
            stored.insert(values.text(0), QVariant());
        versions.insert(values.text(0), values.integer(2));
    }
    record.settleOwnValues();
    // Drops values whose row is gone from the file. Changed properties stay, and so do values that
    // are not saved properties, since those would never have a row.
    for (auto it = record._values.begin(); it != record._values.end();) {
        if (!record._changed.contains(it.key()) && record.isSavedProperty(it.key())
            && !stored.contains(it.key()))
            it = record._values.erase(it);
        else
            ++it;
    }
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (record._changed.contains(it.key()))
            continue;
        // A row without a decoded value, as for 'contents', removes the value held in memory, so
        // that an outdated text is not kept.
        if (it.value().isValid())
            record._values.insert(it.key(), it.value());
        else
            record._values.remove(it.key());
    }
    // A changed property keeps the version it was read at, which is what lets update see a
    // conflict. Read at 3 and changed here, then saved as 4 by another program: the record still
    // says 3, and update refuses to write. Taking over the 4 would silently overwrite the other
    // change.
    for (auto it = versions.begin(); it != versions.end(); ++it) {
        if (!record._changed.contains(it.key()))
            record._versions.insert(it.key(), it.value());
    }
    // keys() returns a separate list, so entries can be removed from the hash during the loop.
    for (const QString& property : record._versions.keys()) {
        if (!versions.contains(property) && !record._changed.contains(property))
            record._versions.remove(property);
    }
    if (!record._ownerChanged) {
        QKStatement owner = _database.prepare(QStringLiteral("SELECT owner FROM qk_records WHERE uid = ?"));
        owner.bind(1, record.uniqueId());
        if (owner.next())
            record._ownerId = owner.text(0);
    }
    QKStatement members = _database.prepare(QStringLiteral(
        "SELECT relation, member FROM qk_members WHERE owner = ? ORDER BY relation, position, member"));
    members.bind(1, record.uniqueId());
    QHash<QString, QStringList> lists;
    while (members.next())
        lists[members.text(0)].append(members.text(1));
    // Replays the unsaved adds on the stored lists, at the end and without doubling a member the
    // file already has. The removes follow, so the record goes on showing its own pending state.
    for (auto it = record._memberAdds.begin(); it != record._memberAdds.end(); ++it) {
        for (const QString& member : it.value()) {
            if (!lists[it.key()].contains(member, Qt::CaseInsensitive))
                lists[it.key()].append(member);
        }
    }
    for (auto it = record._memberRemoves.begin(); it != record._memberRemoves.end(); ++it) {
        for (const QString& member : it.value())
            lists[it.key()].removeAll(member);
    }
    record._members = lists;
    return true;
}

QStringList QKRecordStore::uniqueIdsOfClass(const QString& className) const
{
    QKStatement statement
        = _database.prepare(QStringLiteral("SELECT uid FROM qk_records WHERE class = ? ORDER BY rowid"));
    statement.bind(1, className);
    return column(statement);
}

QStringList QKRecordStore::uniqueIdsOwnedBy(const QString& uniqueId) const
{
    QKStatement statement
        = _database.prepare(QStringLiteral("SELECT uid FROM qk_records WHERE owner = ? ORDER BY rowid"));
    statement.bind(1, uniqueId);
    return column(statement);
}

// Each owner asked for gets an entry, with an empty list if it owns nothing. The keys are in the
// form of qkRecordKey, so callers must look up with that and not with the plain id.
QHash<QString, QStringList> QKRecordStore::uniqueIdsOwnedByEach(const QStringList& owners) const
{
    QHash<QString, QStringList> result;
    for (const QString& owner : owners)
        result.insert(qkRecordKey(owner), {});
    if (owners.isEmpty())
        return result;
    QKStatement statement = _database.prepare(QStringLiteral(
        "SELECT owner, uid FROM qk_records WHERE owner IN (SELECT value FROM json_each(?1)) ORDER BY rowid"));
    statement.bind(1, jsonList(owners));
    while (statement.next())
        result[qkRecordKey(statement.text(0))].append(statement.text(1));
    return result;
}

// DISTINCT because one owner can hold the same member under several relations.
QStringList QKRecordStore::ownersOfMember(const QString& uniqueId) const
{
    QKStatement statement
        = _database.prepare(QStringLiteral("SELECT DISTINCT owner FROM qk_members WHERE member = ?"));
    statement.bind(1, uniqueId);
    return column(statement);
}

bool QKRecordStore::contains(const QString& uniqueId) const
{
    QKStatement statement = _database.prepare(QStringLiteral("SELECT 1 FROM qk_records WHERE uid = ?"));
    statement.bind(1, uniqueId);
    return statement.next();
}

// Writes a record that has no row yet: first its own row, then values, members and span. It opens
// no transaction itself, so when a later step fails, undoing the earlier ones is up to the caller.
bool QKRecordStore::insert(const QKRecord& record, platform::Error* error)
{
    QKStatement row
        = _database.prepare(QStringLiteral("INSERT INTO qk_records(uid, class, owner) VALUES (?, ?, ?)"));
    row.bind(1, record.uniqueId()).bind(2, record.className());
    // No owner is stored as NULL, not as an empty string.
    row.bind(3, record.ownerId().isEmpty() ? QVariant() : QVariant(record.ownerId()));
    if (!row.run())
        return fail(row, error);
    QKStatement value = _database.prepare(
        QStringLiteral("INSERT INTO qk_values(uid, name, value, version) VALUES (?, ?, ?, 1)"));
    for (const QString& property : record.properties()) {
        const QVariant stored = record.valueForProperty(property);
        // A property without a value gets no row. In update, a missing row counts as version 0,
        // and the rows written here start at 1.
        if (!stored.isValid())
            continue;
        // SQLite takes new bindings only on a statement that has been reset, so this must come
        // before each reuse.
        value.reset();
        if (!value.bind(1, record.uniqueId()).bind(2, property).bind(3, qkEncodeValue(stored)).run())
            return fail(value, error);
    }
    return writeMembers(record, error) && writeSpan(record, error);
}

// Writes only what changed, and only if nobody else changed the same properties since they were
// read. All versions are compared before the first write, so a conflict leaves the file as it was.
// Properties not changed here are not compared, so two programs can save different properties of
// one record.
bool QKRecordStore::update(const QKRecord& record, platform::Error* error)
{
    if (!contains(record.uniqueId())) {
        platform::setError(error, conflictError(record.uniqueId(), QStringLiteral("record")));
        return false;
    }
    const QHash<QString, qint64> current = versions(record.uniqueId());
    const QStringList changed = record.changedProperties();
    for (const QString& property : changed) {
        // Zero stands for no row. If both are 0 the property is new. With 0 in the file and 2 in
        // the record, another program removed the value; with 1 in the file and 0 here, another
        // program added it. Both of these are conflicts.
        if (current.value(property, 0) != record._versions.value(property, 0)) {
            platform::setError(error, conflictError(record.uniqueId(), property));
            return false;
        }
    }
    // A new row starts at version 1, and an existing one goes up by one, from 4 to 5 for example.
    // This step is what makes the change visible to the check above in other programs.
    QKStatement write = _database.prepare(
        QStringLiteral("INSERT INTO qk_values(uid, name, value, version) VALUES (?1, ?2, ?3, 1) "
                       "ON CONFLICT(uid, name) DO UPDATE SET value = excluded.value, version = version + 1"));
    QKStatement erase = _database.prepare(QStringLiteral("DELETE FROM qk_values WHERE uid = ? AND name = ?"));
    for (const QString& property : changed) {
        const QVariant value = record.valueForProperty(property);
        // A property changed to no value loses its row, in keeping with insert, which writes none
        // for it.
        QKStatement& statement = value.isValid() ? write : erase;
        statement.reset();
        statement.bind(1, record.uniqueId()).bind(2, property);
        if (value.isValid())
            statement.bind(3, qkEncodeValue(value));
        if (!statement.run())
            return fail(statement, error);
    }
    if (record._ownerChanged) {
        QKStatement owner
            = _database.prepare(QStringLiteral("UPDATE qk_records SET owner = ? WHERE uid = ?"));
        owner.bind(1, record.ownerId().isEmpty() ? QVariant() : QVariant(record.ownerId()))
            .bind(2, record.uniqueId());
        if (!owner.run())
            return fail(owner, error);
    }
    // Membership has no version check: only this record's own adds and removes are applied, so
    // members added by others stay. The span is written anew each time, since a changed property
    // can move it.
    return writeMembers(record, error) && writeSpan(record, error);
}

// Keeps the row in qk_spans by which uniqueIdsOfActivitiesMeeting finds events and tasks by time.
// Records of other classes have no span and succeed at once. It must run after each change of
// dates or recurrence, or range queries search by the old times.
bool QKRecordStore::writeSpan(const QKRecord& record, platform::Error* error)
{
    const auto* activity = dynamic_cast<const QKCalendarActivity*>(&record);
    if (!activity)
        return true;
    // A series spans its start to the end of its last occurrence (none for a
    // series without end), marked 2; files of before kept 1: the whole of time.
    const bool recurring = activity->recurrenceRule().isValid();
    const QDateTime start = activity->spanStart();
    // An invalid end, as for a series that never stops, is stored as NULL, which the range query
    // reads as open.
    const QDateTime end = recurring ? activity->absoluteEndDate() : activity->spanEnd();
    QKStatement span = _database.prepare(
        QStringLiteral("INSERT OR REPLACE INTO qk_spans(uid, start, end, recurring) VALUES (?, ?, ?, ?)"));
    span.bind(1, record.uniqueId());
    // Both ends are widened by the margin of 50400 seconds. An event from 100000 to 103600 is
    // stored as 49600 to 154000.
    span.bind(2, start.isValid() ? QVariant(start.toSecsSinceEpoch() - spanMargin) : QVariant());
    span.bind(3, end.isValid() ? QVariant(end.toSecsSinceEpoch() + spanMargin) : QVariant());
    span.bind(4, recurring ? 2 : 0);
    return span.run() || fail(span, error);
}

// Gives the activities of a class whose stored span meets the range, in rowid order. A span that
// starts exactly at the range's end is left out, and one that ends exactly at its start is
// included. As stored spans are wider than the real times, the result can hold activities up to 14
// hours outside the range, so a caller that needs exact times must test them again.
QStringList QKRecordStore::uniqueIdsOfActivitiesMeeting(
    const QString& className, const QDateTime& start, const QDateTime& end) const
{
    // SQLite keeps the order of a CROSS JOIN, so the spans are read first and their records looked
    // up after. The three parts exclude one another: series, single spans with a missing end or
    // start, and single spans with both. For the last, with a range starting at 1000000 and a
    // longest single span of 187200, only starts from 812800 on are examined.
    QKStatement statement = _database.prepare(QStringLiteral(
        // From the spans, each event and task has one: far fewer meet a range than the class holds.
        // Series and spans without an end are few; a single one that ends in the range began at
        // most the longest single span before it, so its start's index finds it.
        "SELECT r.uid FROM qk_spans s CROSS JOIN qk_records r ON r.uid = s.uid WHERE r.class = ?1 AND "
        "s.rowid IN ("
        "SELECT rowid FROM qk_spans WHERE recurring <> 0 AND "
        "(recurring = 1 OR start IS NULL OR (start < ?2 AND (end IS NULL OR end >= ?3))) "
        "UNION ALL SELECT rowid FROM qk_spans WHERE recurring = 0 AND end - start IS NULL AND "
        "(start IS NULL OR (start < ?2 AND (end IS NULL OR end >= ?3))) "
        "UNION ALL SELECT rowid FROM qk_spans WHERE recurring = 0 AND start < ?2 AND end >= ?3 AND "
        "start >= ?3 - (SELECT coalesce(max(end - start), 0) FROM qk_spans WHERE recurring = 0)) "
        "ORDER BY r.rowid"));
    // The range's end is ?2 and its start ?3, since a span's start is compared with the end of the
    // range and its end with the start.
    statement.bind(1, className).bind(2, end.toSecsSinceEpoch()).bind(3, start.toSecsSinceEpoch());
    return column(statement);
}

QStringList QKRecordStore::uniqueIdsOfActivitiesWithVCalUID(const QString& uid) const
{
    QKStatement statement = _database.prepare(
        QStringLiteral("SELECT r.uid FROM qk_values v CROSS JOIN qk_records r ON r.uid = v.uid WHERE "
                       "v.name = 'vCalUID' AND v.value = ? AND r.class IN ('QKDMCalendarEvent', "
                       "'QKDMCalendarTask') ORDER BY r.rowid"));
    // The column holds encoded values, so the text is encoded the same way and compared as a
    // whole. This relies on equal strings encoding to equal bytes.
    statement.bind(1, qkEncodeValue(uid));
    return column(statement);
}

// Saves the pending removes first, then the pending adds. Members that are merely present in the
// record's list are not written again.
bool QKRecordStore::writeMembers(const QKRecord& record, platform::Error* error)
{
    // The new member goes after the last: with positions 1, 2 and 5 it gets 6. In an empty
    // relation max() is NULL and coalesce makes it 0, so the first member gets 1. A member already
    // there is left with its old position.
    QKStatement add = _database.prepare(
        QStringLiteral("INSERT OR IGNORE INTO qk_members(owner, relation, member, position) "
                       "SELECT ?1, ?2, ?3, coalesce(max(position), 0) + 1 FROM qk_members WHERE owner = ?1 "
                       "AND relation = ?2"));
    QKStatement drop = _database.prepare(
        QStringLiteral("DELETE FROM qk_members WHERE owner = ? AND relation = ? AND member = ?"));
    for (auto it = record._memberRemoves.begin(); it != record._memberRemoves.end(); ++it) {
        for (const QString& member : it.value()) {
            drop.reset();
            if (!drop.bind(1, record.uniqueId()).bind(2, it.key()).bind(3, member).run())
                return fail(drop, error);
        }
    }
    // Walks the ordered lists and not the set of adds, which has no order, so that several new
    // members get positions in the order the record shows them.
    for (auto it = record._members.begin(); it != record._members.end(); ++it) {
        const QSet<QString> adds = record._memberAdds.value(it.key());
        for (const QString& member : it.value()) {
            if (!adds.contains(member))
                continue;
            // A member without a row in the file is passed over without an error. Records saved
            // together must therefore all be inserted before the members that refer to them are
            // written.
            if (!contains(member))
                continue;
            add.reset();
            if (!add.bind(1, record.uniqueId()).bind(2, it.key()).bind(3, member).run())
                return fail(add, error);
        }
    }
    return true;
}

// Goes down the ownership level by level, so that an owner comes before what it owns. If A owns B
// and C, and B owns D, the result is A, B, C, D. The id passed in comes first, whether or not it
// has a row.
QStringList QKRecordStore::uniqueIdsWithOwned(const QString& uniqueId) const
{
    QStringList result;
    QStringList pending { uniqueId };
    while (!pending.isEmpty()) {
        const QString next = pending.takeFirst();
        result.append(next);
        pending.append(uniqueIdsOwnedBy(next));
    }
    return result;
}

// Issues the delete for this one row of qk_records. An id that has no row deletes nothing and
// still counts as success.
bool QKRecordStore::remove(const QString& uniqueId, platform::Error* error)
{
    QKStatement statement = _database.prepare(QStringLiteral("DELETE FROM qk_records WHERE uid = ?"));
    statement.bind(1, uniqueId);
    return statement.run() || fail(statement, error);
}

// Properties without a row are missing from the result. update reads them as version 0.
QHash<QString, qint64> QKRecordStore::versions(const QString& uniqueId) const
{
    QKStatement statement
        = _database.prepare(QStringLiteral("SELECT name, version FROM qk_values WHERE uid = ?"));
    statement.bind(1, uniqueId);
    QHash<QString, qint64> result;
    while (statement.next())
        result.insert(statement.text(0), statement.integer(1));
    return result;
}

// Reads a single value straight from the file, including the 'contents' that load, loadAll and
// refresh leave out. The result is invalid when there is no row.
QVariant QKRecordStore::storedValue(const QString& uniqueId, const QString& property) const
{
    QKStatement statement
        = _database.prepare(QStringLiteral("SELECT value FROM qk_values WHERE uid = ? AND name = ?"));
    statement.bind(1, uniqueId).bind(2, property);
    return statement.next() ? qkDecodeValue(statement.blob(0)) : QVariant();
}
