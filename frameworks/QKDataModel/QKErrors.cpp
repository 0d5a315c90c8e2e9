// Errors of the data model.
#include "frameworks/QKDataModel/QKErrors.h"

// Builds the data model's errors, all in one domain, with the database's own result code added
// where there is one.
const QString QKCocoaErrorDomain = QStringLiteral("NSCocoaErrorDomain");
const QString QKSQLiteErrorCodeKey = QStringLiteral("NSSQLiteErrorDomain");

platform::Error qkError(qint64 code, const QString& description)
{
    return platform::Error::withDescription(QKCocoaErrorDomain, code, description);
}

platform::Error qkSQLiteError(int sqliteCode, const QString& description)
{
    platform::Error error = qkError(qkPersistentStoreSaveError, description);
    // The outer code is the save error even when opening fails; a closed connection's lastError
    // gives 134030 with SQLITE_CANTOPEN here.
    error.userInfo().insert(QKSQLiteErrorCodeKey, sqliteCode);
    return error;
}
