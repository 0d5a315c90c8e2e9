/*
 * Begins a transaction on construction and rolls it back on destruction unless commit() succeeded.
 */
#include "platform/store/Transaction.h"

#include "platform/store/Connection.h"

namespace platform {

Transaction::Transaction(Connection& connection)
    : _connection(connection)
{
    _active = _connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (_active)
        _connection.execute(QStringLiteral("ROLLBACK"));
}

bool Transaction::commit()
{
    if (!_active || !_connection.execute(QStringLiteral("COMMIT")))
        return false;
    // Cleared only after COMMIT succeeds; after a failed one the destructor still sends ROLLBACK.
    _active = false;
    return true;
}

} // namespace platform
