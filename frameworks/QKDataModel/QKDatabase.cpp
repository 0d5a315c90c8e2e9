// SQLite connection and statements of the data model.
#include "frameworks/QKDataModel/QKDatabase.h"

#include "frameworks/QKDataModel/QKErrors.h"

#include <QHash>
#include <QList>

#include <sqlite3.h>

namespace {

// Wraps one SQLite connection and its prepared statements, and turns SQLite failures into errors.
// A caller opens the database, configures it, then prepares a statement, binds values, steps
// through the rows and lets it go out of scope. The destructor puts the statement into a cache
// shared with the connection, under its SQL text, and a later prepare of the same text takes it
// from there. Closing marks the cache as closed, so statements still in use are finalized by their
// own destructors.
constexpr int busyTimeoutMilliseconds = 15000;
// Statements kept per text: more than one is used at once only when nested.
constexpr qsizetype idleStatementsPerText = 4;

} // namespace

// The idle statements of an open connection; statements still out when it
// closes are finalized by their owners.
struct QKStatementCache {
    bool open = true;
    QHash<QString, QList<sqlite3_stmt*>> idle;

    // Handles only the idle statements. Clearing `open` tells the ones still out, which share this
    // cache, not to come back to it.
    void finalizeAll()
    {
        for (const QList<sqlite3_stmt*>& statements : std::as_const(idle)) {
            for (sqlite3_stmt* statement : statements)
                sqlite3_finalize(statement);
        }
        idle.clear();
        open = false;
    }
};

QKDatabase::~QKDatabase()
{
    close();
}

bool QKDatabase::open(const QString& path, bool create, platform::Error* error)
{
    close();
    // NOMUTEX leaves out SQLite's own lock on the connection, and the statement cache has none
    // either, so one connection must not be used by two threads at once.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &_db, flags, nullptr);
    _path = path;
    if (rc != SQLITE_OK) {
        // The error is read before close() drops the handle, since SQLite usually hands one out
        // even when opening fails, and it holds the message.
        platform::setError(error, lastError(QStringLiteral("open the database")));
        close();
        return false;
    }
    // A locked database is retried for up to 15 seconds before a call fails as busy.
    sqlite3_busy_timeout(_db, busyTimeoutMilliseconds);
    sqlite3_extended_result_codes(_db, 1);
    _cache = std::make_shared<QKStatementCache>();
    return true;
}

bool QKDatabase::configure(platform::Error* error)
{
    const QVariant mode = scalar(QStringLiteral("PRAGMA journal_mode=WAL"), error);
    if (mode.toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        // A failure inside scalar has already filled the error with SQLite's reason, which this
        // general text must not replace.
        if (error && error->isNull())
            *error = qkError(
                qkPersistentStoreOpenError, QStringLiteral("The database cannot use write-ahead logging."));
        return false;
    }
    return execute(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL"), error);
}

// May be called repeatedly, as open and the destructor do. The cache goes first because its
// statements belong to the connection; sqlite3_close_v2 then lets the connection linger until
// statements still out are finalized.
void QKDatabase::close()
{
    if (_cache) {
        _cache->finalizeAll();
        _cache.reset();
    }
    if (_db)
        sqlite3_close_v2(_db);
    _db = nullptr;
}

void QKDatabase::closeLeavingFile()
{
    // Must be set while the handle still exists: by default the last connection to close copies
    // the log into the file and deletes it.
    if (_db)
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
}

bool QKDatabase::execute(const QString& sql, platform::Error* error)
{
    char* message = nullptr;
    if (sqlite3_exec(_db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // The text is freed unused because lastError reads the same message from the connection.
    sqlite3_free(message);
    platform::setError(error, lastError(QStringLiteral("run a statement")));
    return false;
}

QKStatement QKDatabase::prepare(const QString& sql) const
{
    if (_cache) {
        const auto idle = _cache->idle.find(sql);
        // The statement is taken out of the list, so nested uses of one text each get their own.
        if (idle != _cache->idle.end() && !idle->isEmpty())
            return QKStatement(_db, idle->takeLast(), _cache, sql);
    }
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(_db, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK)
        statement = nullptr;
    // A text that does not compile yields an invalid statement without the cache; the caller must
    // test isValid() and can ask lastError for the reason.
    return QKStatement(_db, statement, statement ? _cache : nullptr, sql);
}

QVariant QKDatabase::scalar(const QString& sql, platform::Error* error) const
{
    QKStatement statement = prepare(sql);
    if (!statement.isValid()) {
        platform::setError(error, lastError(QStringLiteral("prepare a statement")));
        return {};
    }
    if (statement.next())
        return statement.value(0);
    if (statement.failed()) {
        platform::setError(error, statement.error(QStringLiteral("read the database")));
        return {};
    }
    // No row is not a failure: it gives a valid, empty string, whereas a failure gives an invalid
    // variant. A row holding NULL is also invalid but sets no error.
    return QVariant(QString());
}

platform::Error QKDatabase::lastError(const QString& what) const
{
    const int code = _db ? sqlite3_extended_errcode(_db) : SQLITE_CANTOPEN;
    const QString message = _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("cannot open");
    // All three parts are filled in by one arg call, so a percent sign in the path or message is
    // not taken for a placeholder.
    return qkSQLiteError(code, QStringLiteral("Could not %1 at “%2”: %3").arg(what, _path, message));
}

QKStatement::QKStatement(
    sqlite3* db, sqlite3_stmt* statement, std::shared_ptr<QKStatementCache> cache, QString sql)
    : _db(db)
    , _statement(statement)
    , _cache(std::move(cache))
    , _sql(std::move(sql))
{
}

QKStatement::~QKStatement()
{
    if (!_statement)
        return;
    // Up to four idle statements are kept per text; a fifth is finalized. Resetting ends a read
    // left halfway, and clearing the bindings keeps old values from reaching the next user.
    if (_cache && _cache->open) {
        QList<sqlite3_stmt*>& idle = _cache->idle[_sql];
        if (idle.size() < idleStatementsPerText) {
            sqlite3_reset(_statement);
            sqlite3_clear_bindings(_statement);
            idle.append(_statement);
            return;
        }
    }
    sqlite3_finalize(_statement);
}

QKStatement::QKStatement(QKStatement&& other) noexcept
    : _db(other._db)
    , _statement(other._statement)
    , _failed(other._failed)
    , _cache(std::move(other._cache))
    , _sql(std::move(other._sql))
{
    // Leaves the source without a statement, so its destructor does not release the same one
    // twice.
    other._statement = nullptr;
}

QKStatement& QKStatement::bind(int index, const QVariant& value)
{
    if (!_statement)
        return *this;
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(_statement, index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        rc = sqlite3_bind_int64(_statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(_statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // The bytes are local to this block, so SQLITE_TRANSIENT makes SQLite copy them before
        // they are gone.
        rc = sqlite3_bind_blob64(
            _statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        rc = sqlite3_bind_text64(
            _statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    // A failed bind is remembered and next() then refuses to step, so a chain of binds needs only
    // one check at the end.
    if (rc != SQLITE_OK)
        _failed = true;
    return *this;
}

bool QKStatement::next()
{
    if (!_statement || _failed) {
        _failed = true;
        return false;
    }
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        _failed = true;
    return false;
}

bool QKStatement::run()
{
    while (next()) { }
    return !_failed;
}

// Needed before binding again once the statement has been stepped, as SQLite refuses a bind until
// then. It also forgets an earlier failure.
void QKStatement::reset()
{
    if (_statement) {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    _failed = false;
}

QVariant QKStatement::value(int column) const
{
    // The type comes from the stored value, so a bool bound as true returns as the integer 1.
    switch (sqlite3_column_type(_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(_statement, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(blob(column));
    default:
        return {};
    }
}

QString QKStatement::text(int column) const
{
    // The text is fetched before its length, because fetching may convert the value and change the
    // byte count. NULL becomes a null string.
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(_statement, column)) : QString();
}

qint64 QKStatement::integer(int column) const
{
    return sqlite3_column_int64(_statement, column);
}

QByteArray QKStatement::blob(int column) const
{
    const void* bytes = sqlite3_column_blob(_statement, column);
    return bytes ? QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(_statement, column))
                 : QByteArray();
}

platform::Error QKStatement::error(const QString& what) const
{
    const int code = sqlite3_extended_errcode(_db);
    return qkSQLiteError(
        code, QStringLiteral("Could not %1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(_db))));
}
