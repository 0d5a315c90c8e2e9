/*
 * Turns a SQLite result code and a description of the failed step into one Error.
 */
#include "platform/store/StoreError.h"

#include <sqlite3.h>

namespace platform {

const QString StoreErrorDomain = QStringLiteral("StoreErrorDomain");

Error storeError(sqlite3* db, int code, const QString& what)
{
    // sqlite3_errmsg() tells of the connection's latest result, so it is used only while that
    // result is this code.
    const char* message = db && sqlite3_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return Error::withDescription(
        StoreErrorDomain, code, QStringLiteral("%1: %2").arg(what, QString::fromUtf8(message)));
}

} // namespace platform
