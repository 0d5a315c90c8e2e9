// Errors of the data model, in the Cocoa error domain with its codes.
#pragma once

#include "platform/foundation/Error.h"

extern const QString QKCocoaErrorDomain; // "NSCocoaErrorDomain"
extern const QString QKSQLiteErrorCodeKey; // "NSSQLiteErrorDomain"

enum QKErrorCode : qint64 {
    qkValidationError = 1550, // a value or record the model cannot take
    qkOptimisticLockingError = 133020, // another process changed what this one saves
    qkPersistentStoreOpenError = 134080, // the file cannot be opened as a library
    qkPersistentStoreIncompatibleVersionError = 134100, // a newer model wrote the file
    qkPersistentStoreSaveError = 134030, // the database refused the save
    qkPersistentStoreNotOursError = 134110, // the file is not a library of this model
};

platform::Error qkError(qint64 code, const QString& description);
// A save or open failure that carries SQLite's own result code.
platform::Error qkSQLiteError(int sqliteCode, const QString& description);
