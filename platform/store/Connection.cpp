/*
 * Opens and closes one SQLite database and runs SQL text on it. Opening goes through fixed steps:
 * the raw open, the limits, the folding collation and function, the caller's check of the file,
 * and last the write-ahead log, which is the first step here that may write. The private handle is
 * null while nothing is open, and prepare, execute and close test it first. Failures reach the
 * caller as a false result or an invalid statement, with the details in the error.
 */
#include "platform/store/Connection.h"

#include "platform/store/StoreError.h"
#include "platform/store/TextFolding.h"

#include <QFile>

#include <sqlite3.h>

namespace platform {

namespace {

int collate(void*, int aLength, const void* a, int bLength, const void* b)
{
    return compareUtf8IgnoringCase(
        static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

// A null stays null, so a folded column and a folded query value treat missing text alike. For
// other types SQLite converts the value to text first.
void fold(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    // The byte count is asked for after the text, because the conversion to UTF-8 can change it.
    const QByteArray folded
        = foldedForSearch(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the folded array dies
    // when this function returns.
    sqlite3_result_text64(context, folded.constData(), static_cast<sqlite3_uint64>(folded.size()),
        SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

Connection::~Connection()
{
    close();
}

const char* Connection::caseInsensitiveCollation()
{
    return "store_nocase";
}

const char* Connection::foldFunction()
{
    return "store_fold";
}

bool Connection::open(const QString& path, Error* error)
{
    return open(path, Options(), error);
}

bool Connection::open(const QString& path, const Options& options, Error* error)
{
    // Opening again replaces the earlier connection, even when the new open then fails.
    close();
    const QByteArray name = QFile::encodeName(path);
    // With readOnly set, create has no effect. The default options give READWRITE with CREATE.
    const int flags = SQLITE_OPEN_NOFOLLOW
        | (options.readOnly ? SQLITE_OPEN_READONLY
                            : SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message is read from it
        // before it is closed, and _db stays null.
        setError(error, storeError(db, rc, QStringLiteral("Cannot open the store at %1").arg(path)));
        sqlite3_close_v2(db);
        return false;
    }
    _db = db;
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, options.busyTimeoutMilliseconds);
    guard(options);
    sqlite3_create_collation_v2(_db, caseInsensitiveCollation(), SQLITE_UTF8, nullptr, collate, nullptr);
    sqlite3_create_function_v2(_db, foldFunction(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
        nullptr, fold, nullptr, nullptr, nullptr);
    // The check gets a connection that already has its limits, collation and folding function, so
    // its queries can use them.
    if (options.checkFile && !options.checkFile(*this, error)) {
        closeLeavingFile();
        return false;
    }
    if (options.writeAheadLog && !options.readOnly && !turnOnWriteAheadLog(error)) {
        close();
        return false;
    }
    return true;
}

// Runs before the first query, so that the limits also hold while checkFile reads the file.
void Connection::guard(const Options& options)
{
    if (options.defensive) {
        sqlite3_db_config(_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        sqlite3_db_config(_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_limit(_db, SQLITE_LIMIT_SQL_LENGTH, 1'000'000);
        sqlite3_limit(_db, SQLITE_LIMIT_COLUMN, 200);
        sqlite3_limit(_db, SQLITE_LIMIT_EXPR_DEPTH, 100);
        sqlite3_limit(_db, SQLITE_LIMIT_COMPOUND_SELECT, 10);
        sqlite3_limit(_db, SQLITE_LIMIT_ATTACHED, 0);
    }
    if (options.maximumValueLength > 0)
        sqlite3_limit(_db, SQLITE_LIMIT_LENGTH, options.maximumValueLength);
}

bool Connection::turnOnWriteAheadLog(Error* error)
{
    Statement mode = prepare(QStringLiteral("PRAGMA journal_mode = WAL"), error);
    if (!mode.isValid())
        return false;
    const int rc = mode.step();
    if (rc != SQLITE_ROW) {
        setError(error, storeError(_db, rc, QStringLiteral("Cannot set up the store")));
        return false;
    }
    return true;
}

void Connection::close()
{
    if (_db) {
        // The v2 close accepts statements that are still unfinalized and frees the connection once
        // the last of them is gone.
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

void Connection::closeLeavingFile()
{
    // Closing the last connection normally checkpoints the log into the file. This has to be
    // switched off while the handle is still open.
    if (_db)
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
}

Statement Connection::prepare(const QString& sql, Error* error)
{
    if (!_db) {
        setError(error, storeError(nullptr, SQLITE_MISUSE, QStringLiteral("The store is not open")));
        return Statement();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // Only the first statement of the text is compiled, as the tail is not asked for. Use execute
    // for several statements in one text.
    const int rc
        = sqlite3_prepare_v2(_db, text.constData(), static_cast<int>(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        setError(error, storeError(_db, rc, QStringLiteral("Cannot prepare a query")));
        sqlite3_finalize(statement);
        return Statement();
    }
    return Statement(_db, statement);
}

bool Connection::execute(const QString& sql, Error* error)
{
    if (!_db) {
        setError(error, storeError(nullptr, SQLITE_MISUSE, QStringLiteral("The store is not open")));
        return false;
    }
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(_db, text.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        setError(error, storeError(_db, rc, QStringLiteral("The store could not run a statement")));
        return false;
    }
    return true;
}

QString Connection::lastError() const
{
    return _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("The database is not open.");
}

} // namespace platform
