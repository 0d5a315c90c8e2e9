#include "platform/store/Statement.h"

#include <sqlite3.h>

#include <utility>

namespace platform {

Statement::~Statement()
{
    sqlite3_finalize(_statement);
}

Statement::Statement(Statement&& other) noexcept
    : _db(std::exchange(other._db, nullptr))
    , _statement(std::exchange(other._statement, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(_statement);
        _db = std::exchange(other._db, nullptr);
        _statement = std::exchange(other._statement, nullptr);
    }
    return *this;
}

void Statement::bind(int position, const QVariant& value)
{
    if (value.isNull()) {
        sqlite3_bind_null(_statement, position);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(_statement, position, value.toLongLong());
        return;
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        sqlite3_bind_blob64(_statement, position, data.constData(), static_cast<sqlite3_uint64>(data.size()),
            SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text64(_statement, position, text.constData(), static_cast<sqlite3_uint64>(text.size()),
            SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

int Statement::step()
{
    return sqlite3_step(_statement);
}

void Statement::reset()
{
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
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
