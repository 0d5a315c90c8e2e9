/*
 * Wraps SQLite's C interface so that handles and open transactions are released by destructors. A
 * database opens the connection, statements are prepared on its handle, bound and stepped, and a
 * transaction brackets several of them. Failures are reported by return values and by a flag in
 * each statement, not by exceptions, so callers have to check them.
 */
#include "platform/sync/SqliteDatabase.h"

#include <sqlite3.h>

namespace platform {

// After a failed prepare the statement pointer is null and _ok is false. bind() then does nothing
// and next() returns false, so a caller may chain calls and check once at the end.
SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
{
    if (!db || sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) {
        _statement = nullptr;
        _ok = false;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(_statement);
}

SqliteStatement& SqliteStatement::bind(int position, const QVariant& value)
{
    if (!_statement)
        return *this;
    int result = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        result = sqlite3_bind_null(_statement, position);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        result = sqlite3_bind_int64(_statement, position, value.toLongLong());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy; the local byte array is gone before the
        // statement is stepped.
        result = sqlite3_bind_blob64(
            _statement, position, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    // Types not listed above end up here, so a double of 1.5 is bound as the text "1.5".
    default: {
        const QByteArray text = value.toString().toUtf8();
        result = sqlite3_bind_text64(_statement, position, text.constData(), sqlite3_uint64(text.size()),
            SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    // The failure sticks: next() refuses to step from now on, so the statement never runs with a
    // value left out.
    if (result != SQLITE_OK)
        _ok = false;
    return *this;
}

bool SqliteStatement::next()
{
    if (!_statement || !_ok)
        return false;
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW)
        return true;
    // The end of the rows and an error both return false; only _ok tells them apart.
    if (result != SQLITE_DONE)
        _ok = false;
    return false;
}

bool SqliteStatement::exec()
{
    next();
    const bool ok = _ok;
    reset();
    return ok;
}

// sqlite3_reset() alone keeps the bound values, so they are cleared as well and cannot leak into
// the next run. _ok is left as it is.
void SqliteStatement::reset()
{
    if (_statement) {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(_statement, column);
}

QString SqliteStatement::text(int column) const
{
    // The text is fetched before its length, because sqlite3_column_bytes() counts the bytes of
    // the form last converted to. A NULL column gives a null string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(_statement, column));
}

QByteArray SqliteStatement::blob(int column) const
{
    const void* data = sqlite3_column_blob(_statement, column);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(_statement, column));
}

bool SqliteStatement::isNull(int column) const
{
    // Ask this before text() or blob() on the same column, since the reported type is not defined
    // after a conversion.
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

bool SqliteDatabase::open(const QString& path, bool create)
{
    close();
    // NOMUTEX drops SQLite's lock on the connection, so two threads must not use it at the same
    // time. Without CREATE a missing file is an error.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.toUtf8().constData(), &_db, flags, nullptr) != SQLITE_OK) {
        return false;
    }
    // lastErrorCode() then gives the detailed code, for example 2067 for a broken UNIQUE
    // constraint instead of the general 19.
    sqlite3_extended_result_codes(_db, 1);
    // A lock held by another connection is waited for up to 30 seconds before a call fails as
    // busy.
    sqlite3_busy_timeout(_db, 30000);
    return true;
}

void SqliteDatabase::close()
{
    if (_db)
        sqlite3_close_v2(_db);
    _db = nullptr;
}

bool SqliteDatabase::execute(const char* sql)
{
    return _db && sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString SqliteDatabase::lastError() const
{
    return _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("The database is not open.");
}

int SqliteDatabase::lastErrorCode() const
{
    return _db ? sqlite3_errcode(_db) : SQLITE_MISUSE;
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db)
    : _db(db)
{
    // Taking the write lock here avoids failing later, when a read would have to become a write.
    // Inside an open transaction BEGIN fails, _active stays false and the destructor leaves the
    // outer transaction alone.
    _active = _db.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    if (_active)
        _db.execute("ROLLBACK");
}

bool SqliteTransaction::commit()
{
    // A failed COMMIT leaves _active set, so the destructor still rolls back.
    if (!_active || !_db.execute("COMMIT"))
        return false;
    _active = false;
    return true;
}

} // namespace platform
