// Errors of the object store: the SQLite result code and its message.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

struct sqlite3;

namespace platform {

extern const QString StoreErrorDomain; // "StoreErrorDomain", codes are SQLite result codes

// An error of the store domain for the result code, with the connection's
// message when there is one, prefixed by what was being done.
Error storeError(sqlite3* db, int code, const QString& what);

} // namespace platform
