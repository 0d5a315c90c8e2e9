/*
 * Wraps one prepared SQLite statement: binds Qt values, steps through rows and reads columns back.
 * A failed bind is remembered until reset(), so calls can be chained and the failure shows at
 * step(), next() or exec().
 */
#include "platform/store/Statement.h"

#include <sqlite3.h>

#include <utility>

namespace platform {

Statement::~Statement()
{
    // Finalizing null does nothing, so a moved-from statement can be destroyed.
    sqlite3_finalize(_statement);
}

Statement::Statement(Statement&& other) noexcept
    : _db(std::exchange(other._db, nullptr))
    , _statement(std::exchange(other._statement, nullptr))
    , _ok(std::exchange(other._ok, true))
    , _bindError(std::exchange(other._bindError, 0))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(_statement);
        _db = std::exchange(other._db, nullptr);
        _statement = std::exchange(other._statement, nullptr);
        _ok = std::exchange(other._ok, true);
        _bindError = std::exchange(other._bindError, 0);
    }
    return *this;
}

Statement& Statement::bind(int position, const QVariant& value)
{
    if (!_statement)
        return *this;
    if (const int rc = bindValue(position, value); rc != SQLITE_OK) {
        _ok = false;
        // A later successful bind does not clear this, so one bad value keeps the statement from
        // running.
        _bindError = rc;
    }
    return *this;
}

int Statement::bindValue(int position, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(_statement, position);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(_statement, position, value.toLongLong());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local array is
        // gone after the return.
        return sqlite3_bind_blob64(_statement, position, data.constData(),
            static_cast<sqlite3_uint64>(data.size()), SQLITE_TRANSIENT);
    }
    // Types not listed above are stored as the text QVariant converts them to.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(_statement, position, text.constData(),
            static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

int Statement::step()
{
    if (_bindError != SQLITE_OK)
        return _bindError;
    return sqlite3_step(_statement);
}

bool Statement::next()
{
    if (!ok())
        return false;
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW)
        return true;
    // The end of the rows also returns false; only ok() tells it from an error.
    if (rc != SQLITE_DONE)
        _ok = false;
    return false;
}

bool Statement::exec()
{
    next();
    // The outcome is read before reset(), which sets the flag back to true.
    const bool succeeded = ok();
    reset();
    return succeeded;
}

void Statement::reset()
{
    if (!_statement)
        return;
    sqlite3_reset(_statement);
    // sqlite3_reset keeps the bound values; clearing them makes parameters that are not bound
    // again null.
    sqlite3_clear_bindings(_statement);
    _ok = true;
    _bindError = 0;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    if (!data)
        return QString();
    // The byte count is asked for after the text call, so it is the length in UTF-8.
    return QString::fromUtf8(data, sqlite3_column_bytes(_statement, column));
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(_statement, column);
}

QByteArray Statement::blob(int column) const
{
    const void* data = sqlite3_column_blob(_statement, column);
    return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(_statement, column));
}

} // namespace platform
