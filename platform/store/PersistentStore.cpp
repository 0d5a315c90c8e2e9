#include "platform/store/PersistentStore.h"

#include "platform/store/StoreError.h"

#include "platform/foundation/Log.h"

#include <QFile>

#include <sqlite3.h>

namespace platform {

namespace {

bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The code of the first row's first column, or the error code.
int queryInteger(Connection& connection, const QString& sql, qint64* value, Error* error)
{
    Statement statement = connection.prepare(sql, nullptr);
    if (!statement.isValid()) {
        const int rc = sqlite3_errcode(connection.handle());
        setError(error, storeError(connection.handle(), rc, QStringLiteral("Cannot read the store")));
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    const int rc = statement.step();
    if (rc == SQLITE_ROW) {
        *value = statement.integer(0);
        return SQLITE_OK;
    }
    if (rc == SQLITE_DONE) {
        *value = 0;
        return SQLITE_OK;
    }
    setError(error, storeError(connection.handle(), rc, QStringLiteral("Cannot read the store")));
    return rc;
}

int run(Connection& connection, const QString& sql, Error* error)
{
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(connection.handle(), text.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        setError(error, storeError(connection.handle(), rc, QStringLiteral("Cannot set up the store")));
    return rc;
}

} // namespace

PersistentStore::PersistentStore(std::shared_ptr<const ObjectModel> model, QString path)
    : _model(std::move(model))
    , _path(std::move(path))
{
}

std::shared_ptr<PersistentStore> PersistentStore::open(
    std::shared_ptr<const ObjectModel> model, const QString& path, Error* error)
{
    std::shared_ptr<PersistentStore> store(new PersistentStore(std::move(model), path));
    Error first;
    int rc = store->openConnection(&first);
    if (rc == SQLITE_OK)
        return store;
    if (!isDamage(static_cast<int>(rc))) {
        setError(error, first);
        return nullptr;
    }
    logWarning(QStringLiteral("The store at %1 is damaged and is made anew: %2")
                   .arg(path, first.localizedDescription()));
    store->_connection.close();
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        QFile::remove(path + suffix);
    Error second;
    rc = store->openConnection(&second);
    if (rc != SQLITE_OK) {
        setError(error, second);
        return nullptr;
    }
    store->_replacedDamagedFile = true;
    return store;
}

int PersistentStore::openConnection(Error* error)
{
    int rc = SQLITE_OK;
    Connection::Options options;
    options.checkFile = [this, &rc](Connection&, Error* checkError) {
        rc = checkFile(checkError);
        return rc == SQLITE_OK;
    };
    options.writeAheadLog = true;
    if (!_connection.open(_path, options, error))
        return rc != SQLITE_OK ? rc : static_cast<int>(error->code());
    rc = run(_connection, QStringLiteral("PRAGMA foreign_keys = ON"), error);
    return rc == SQLITE_OK ? createSchemaIfEmpty(error) : rc;
}

int PersistentStore::checkFile(Error* error)
{
    qint64 tables = 0;
    // Reading the schema is the first read of the file: damage shows here.
    int rc = queryInteger(_connection, QStringLiteral("SELECT count(*) FROM sqlite_master"), &tables, error);
    if (rc != SQLITE_OK)
        return rc;
    qint64 version = 0;
    rc = queryInteger(_connection, QStringLiteral("PRAGMA user_version"), &version, error);
    if (rc != SQLITE_OK || version == _model->version() || (version == 0 && tables == 0))
        return rc;
    return refuseVersion(version, error);
}

int PersistentStore::refuseVersion(qint64 version, Error* error) const
{
    setError(error,
        Error::withDescription(StoreErrorDomain, SQLITE_MISMATCH,
            QStringLiteral("The store at %1 has version %2, not %3.")
                .arg(_path)
                .arg(version)
                .arg(_model->version())));
    return SQLITE_MISMATCH;
}

int PersistentStore::createSchemaIfEmpty(Error* error)
{
    qint64 version = 0;
    int rc = queryInteger(_connection, QStringLiteral("PRAGMA user_version"), &version, error);
    if (rc != SQLITE_OK || version == _model->version())
        return rc;
    // Only a new file takes the write lock, and it looks again under it.
    rc = run(_connection, QStringLiteral("BEGIN IMMEDIATE"), error);
    if (rc != SQLITE_OK)
        return rc;
    qint64 tables = 0;
    rc = queryInteger(_connection, QStringLiteral("PRAGMA user_version"), &version, error);
    if (rc == SQLITE_OK)
        rc = queryInteger(_connection, QStringLiteral("SELECT count(*) FROM sqlite_master"), &tables, error);
    if (rc == SQLITE_OK && version == 0 && tables == 0) {
        for (const QString& statement : _model->schemaStatements()) {
            rc = run(_connection, statement, error);
            if (rc != SQLITE_OK)
                break;
        }
        if (rc == SQLITE_OK)
            rc = run(_connection, QStringLiteral("PRAGMA user_version = %1").arg(_model->version()), error);
    } else if (rc == SQLITE_OK && version != _model->version()) {
        rc = refuseVersion(version, error);
    }
    if (rc != SQLITE_OK) {
        sqlite3_exec(_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    return run(_connection, QStringLiteral("COMMIT"), error);
}

} // namespace platform
