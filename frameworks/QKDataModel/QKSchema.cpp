// Tables and migrations of a library file.
#include "frameworks/QKDataModel/QKSchema.h"

#include "frameworks/QKDataModel/QKErrors.h"
#include "platform/foundation/Uuid.h"

#include <QStringList>

namespace {

// Creates the tables of a new library file and brings an older one up step by step, with the
// version held in SQLite's user_version. qkPrepareSchema reads that version, refuses foreign or
// newer files, configures the connection and hands the gap to qkMigrateSchema, which runs the
// outstanding steps in one transaction. The length of the step list is the current version, so
// list and number cannot drift apart. The check in isOurs relies on the format row that a
// migration from version 0 writes.
const QString formatName = QStringLiteral("QKDataModel");

// Step n brings a file from version n - 1 to n.
const QStringList& migrationSteps()
{
    // Position matters: the entry at index n runs on a file whose user_version is n, so a file at
    // version 2 starts with the qk_spans step. Files skip the entries they have passed, so an edit
    // to an old entry reaches only files that have yet to run it; a new table or index belongs in
    // a further entry at the end.
    static const QStringList steps {
        QStringLiteral(
            "CREATE TABLE qk_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
            "CREATE TABLE qk_records(uid TEXT PRIMARY KEY COLLATE NOCASE, class TEXT NOT NULL,"
            "  owner TEXT COLLATE NOCASE REFERENCES qk_records(uid) ON DELETE CASCADE);"
            "CREATE TABLE qk_values(uid TEXT NOT NULL COLLATE NOCASE REFERENCES qk_records(uid) ON DELETE "
            "CASCADE,"
            "  name TEXT NOT NULL, value BLOB NOT NULL, version INTEGER NOT NULL, PRIMARY KEY(uid, name));"
            "CREATE TABLE qk_members(owner TEXT NOT NULL COLLATE NOCASE REFERENCES qk_records(uid) ON DELETE "
            "CASCADE,"
            "  relation TEXT NOT NULL, member TEXT NOT NULL COLLATE NOCASE REFERENCES qk_records(uid) ON "
            "DELETE CASCADE,"
            "  position INTEGER NOT NULL, PRIMARY KEY(owner, relation, member));"
            "CREATE TABLE qk_journal(seq INTEGER PRIMARY KEY AUTOINCREMENT, process TEXT NOT NULL,"
            "  added TEXT NOT NULL, modified TEXT NOT NULL, deleted TEXT NOT NULL);"),
        QStringLiteral("CREATE INDEX qk_records_owner ON qk_records(owner);"
                       "CREATE INDEX qk_records_class ON qk_records(class);"
                       "CREATE INDEX qk_members_member ON qk_members(member);"
                       "CREATE TABLE qk_changes(uid TEXT PRIMARY KEY COLLATE NOCASE, entity TEXT NOT NULL,"
                       "  kind INTEGER NOT NULL, stamp INTEGER NOT NULL);"),
        // The span of each event and task, so that a query over a time loads only
        // the records that may meet it; older records count as recurring (always loaded).
        QStringLiteral(
            "CREATE TABLE qk_spans(uid TEXT PRIMARY KEY COLLATE NOCASE REFERENCES qk_records(uid) ON DELETE "
            "CASCADE,"
            "  start INTEGER, end INTEGER, recurring INTEGER NOT NULL);"
            "CREATE INDEX qk_spans_start ON qk_spans(start);"
            "INSERT INTO qk_spans(uid, start, end, recurring) SELECT uid, NULL, NULL, 1 FROM qk_records"
            "  WHERE class IN ('QKDMCalendarEvent', 'QKDMCalendarTask');"),
        // Events and tasks found by their iCalendar UID without a scan.
        QStringLiteral("CREATE INDEX qk_values_vcaluid ON qk_values(value) WHERE name = 'vCalUID';"),
        // A range's single events and tasks found from their starts: none lasts longer
        // than the longest, which its own index answers; series kept apart.
        QStringLiteral("CREATE INDEX qk_spans_length ON qk_spans(end - start) WHERE recurring = 0;"
                       "CREATE INDEX qk_spans_series ON qk_spans(recurring) WHERE recurring <> 0;"),
    };
    return steps;
}

// The table is looked up in sqlite_master first and the || stops there if it is absent, so qk_meta
// is queried only when it exists. A read error, no such table and another format value all give
// the same not-ours error.
bool isOurs(const QKDatabase& database, platform::Error* error)
{
    platform::Error readError;
    const QVariant tables = database.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='qk_meta'"),
        &readError);
    if (!readError.isNull() || tables.toLongLong() != 1
        || database.scalar(QStringLiteral("SELECT value FROM qk_meta WHERE key='format'")).toString()
            != formatName) {
        platform::setError(error,
            qkError(qkPersistentStoreNotOursError,
                QStringLiteral("The file “%1” is not a library of this program.").arg(database.path())));
        return false;
    }
    return true;
}

platform::Error unknownVersionError(const QKDatabase& database, qint64 version)
{
    return qkError(qkPersistentStoreIncompatibleVersionError,
        QStringLiteral("The library “%1” has version %2, which no version of this program writes.")
            .arg(database.path())
            .arg(version));
}

} // namespace

QString qkLibraryFormatName()
{
    return formatName;
}

int qkCurrentModelVersion()
{
    // Five entries make version 5; adding one raises it without another edit.
    return int(migrationSteps().size());
}

bool qkMigrateSchema(QKDatabase& database, int fromVersion, int toVersion, platform::Error* error)
{
    if (fromVersion < 0 || toVersion > qkCurrentModelVersion() || fromVersion > toVersion) {
        platform::setError(error, unknownVersionError(database, fromVersion));
        return false;
    }
    // IMMEDIATE takes the write lock at once, so no other process can move user_version between
    // the read below and the COMMIT.
    if (!database.execute(QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    // Another process may have migrated the file since it was checked.
    const int current = int(database.scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
    // Nothing is left to do, but the transaction is open and has to be ended.
    if (current >= toVersion)
        return database.execute(QStringLiteral("COMMIT"), error);
    if (current < 0) {
        platform::setError(error, unknownVersionError(database, current));
        database.execute(QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    // The start only moves forward. Asked to go from 2 to 5 on a file that is at 4 by now, the
    // loop runs index 4 alone; repeating index 2 would fail on a table that exists.
    if (current > fromVersion)
        fromVersion = current;
    bool ok = true;
    for (int step = fromVersion; ok && step < toVersion; ++step)
        ok = database.execute(migrationSteps().at(step), error);
    // Only a file built from nothing gets a format row and a library id of its own; an upgraded
    // file keeps those it has. The rows need qk_meta, which the first step creates, so they come
    // after the loop.
    if (ok && fromVersion == 0) {
        QKStatement insert
            = database.prepare(QStringLiteral("INSERT INTO qk_meta(key, value) VALUES (?, ?)"));
        ok = insert.bind(1, QStringLiteral("format")).bind(2, formatName).run();
        // The statement is used for both rows and has to be reset before new values are bound.
        insert.reset();
        ok = ok
            && insert.bind(1, QStringLiteral("persistentLibraryID")).bind(2, platform::uuidString()).run();
        if (!ok)
            platform::setError(error, insert.error(QStringLiteral("create the library")));
    }
    ok = ok && database.execute(QStringLiteral("PRAGMA user_version=%1").arg(toVersion), error);
    ok = ok && database.execute(QStringLiteral("COMMIT"), error);
    // Also reached after a failed COMMIT, which can leave the transaction open. The rollback gets
    // no error object, so the first error stays the one reported.
    if (!ok)
        database.execute(QStringLiteral("ROLLBACK"), nullptr);
    return ok;
}

bool qkPrepareSchema(QKDatabase& database, bool isNewFile, platform::Error* error)
{
    platform::Error readError;
    const QVariant version = database.scalar(QStringLiteral("PRAGMA user_version"), &readError);
    // SQLite looks into a file only when the first statement runs, so a file that is no database
    // at all shows up here.
    if (!readError.isNull()) {
        platform::setError(error,
            qkError(qkPersistentStoreNotOursError,
                QStringLiteral("The file “%1” is not a library of this program.").arg(database.path())));
        return false;
    }
    const qint64 fileVersion = version.toLongLong();
    // An existing file with no schema objects and version 0 is handled like a new one, since
    // SQLite opens a zero-length file as an empty database.
    const bool empty = database.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toLongLong() == 0
        && fileVersion == 0;
    if (!(isNewFile || empty)) {
        if (fileVersion < 0) {
            platform::setError(error, unknownVersionError(database, fileVersion));
            return false;
        }
        if (fileVersion > qkCurrentModelVersion()) {
            platform::setError(error,
                qkError(qkPersistentStoreIncompatibleVersionError,
                    QStringLiteral("The library “%1” was written by a newer version of this program.")
                        .arg(database.path())));
            return false;
        }
        if (!isOurs(database, error))
            return false;
    }
    // Comes after the checks, so a refused file is left before its connection is configured.
    if (!database.configure(error))
        return false;
    const int from = (isNewFile || empty) ? 0 : int(fileVersion);
    // The || skips the migration, and with it the write lock, for a file that is already current.
    return from == qkCurrentModelVersion() || qkMigrateSchema(database, from, qkCurrentModelVersion(), error);
}
