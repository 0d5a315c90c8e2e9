// Server libraries.
#include "frameworks/QKDataModel/QKDAVLibrary.h"

#include "frameworks/QKDataModel/QKErrors.h"

// Refuses to connect: the caller gets false and a store-open error whose text quotes path() as the
// server.
bool QKDAVLibrary::connectWithError(platform::Error* error)
{
    platform::setError(error,
        qkError(qkPersistentStoreOpenError,
            QStringLiteral("Connecting to the server “%1” is not supported.").arg(path())));
    return false;
}
