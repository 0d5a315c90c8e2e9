/*
 * Opens the SQLite file of an object model and decides whether it can be used, is refused or is
 * replaced. open() calls openConnection(), which has the connection run checkFile() on the file
 * and then, unless the store is read-only, calls createSchemaIfEmpty(). Outcomes travel back as
 * SQLite result codes, and the code decides the fate of the file: only SQLITE_NOTADB and
 * SQLITE_CORRUPT let open() move it aside and try once more. Refusals therefore use
 * SQLITE_MISMATCH, which leaves the file where it is.
 */
#include "platform/store/PersistentStore.h"

#include "platform/store/StoreError.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"

#include <QFile>

#include <sqlite3.h>

namespace platform {

namespace {

bool isDamage(int code)
{
    // An extended result code keeps its primary code in the low byte: SQLITE_CORRUPT_VTAB is 267,
    // and 267 & 0xff is 11, SQLITE_CORRUPT.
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
        // A failed prepare must not come back as SQLITE_OK, or callers would go on with a value
        // that was never read.
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    const int rc = statement.step();
    if (rc == SQLITE_ROW) {
        *value = statement.integer(0);
        return SQLITE_OK;
    }
    // A query without rows counts as 0 and succeeds; on an error the value is left untouched.
    if (rc == SQLITE_DONE) {
        *value = 0;
        return SQLITE_OK;
    }
    setError(error, storeError(connection.handle(), rc, QStringLiteral("Cannot read the store")));
    return rc;
}

// Without a callback sqlite3_exec drops any rows, so this suits statements whose result is not
// needed.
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
    return open(std::move(model), path, Options(), error);
}

std::shared_ptr<PersistentStore> PersistentStore::open(
    std::shared_ptr<const ObjectModel> model, const QString& path, const Options& options, Error* error)
{
    std::shared_ptr<PersistentStore> store(new PersistentStore(std::move(model), path));
    store->_options = options;
    Error first;
    int rc = store->openConnection(&first);
    if (rc == SQLITE_OK)
        return store;
    // These stores leave before the damage test below, so their file is never moved or made anew,
    // whatever the code says.
    if (options.outsideFile || options.readOnly) {
        // The user is told which file could not be used.
        const QString description = first.localizedDescription();
        setError(error,
            description.contains(path)
                ? first
                : Error::withDescription(StoreErrorDomain, first.code(),
                    QStringLiteral("The store at %1 cannot be used: %2").arg(path, description)));
        return nullptr;
    }
    // Anything but damage, such as a busy file or another model version, ends here with the file
    // in place.
    if (!isDamage(static_cast<int>(rc))) {
        setError(error, first);
        return nullptr;
    }
    // The connection has to let go of the file before it is moved and a new one is made under the
    // same path.
    store->_connection.close();
    // The damaged file is kept beside the new one (with its log, so that it opens as it was).
    Error asideError;
    const std::optional<QString> aside = moveItemAside(path, QStringLiteral(".damaged"), &asideError);
    if (!aside) {
        setError(error, asideError);
        return nullptr;
    }
    // The log may hold committed changes that the main file lacks, so it follows the file under
    // the matching name; it also must not stay beside the new database.
    if (itemExists(path + QStringLiteral("-wal")))
        moveItemNoReplace(path + QStringLiteral("-wal"), *aside + QStringLiteral("-wal"));
    // This file is only a shared index of the log, which SQLite can rebuild, so it is not kept.
    QFile::remove(path + QStringLiteral("-shm"));
    logWarning(QStringLiteral("The store at %1 is damaged (%2); it was moved to %3 and is made anew.")
                   .arg(path, first.localizedDescription(), *aside));
    // The same store object opens the path again, now finding no file there, and so creates the
    // schema. There is no loop: a second failure is final.
    Error second;
    rc = store->openConnection(&second);
    if (rc != SQLITE_OK) {
        setError(error, second);
        return nullptr;
    }
    store->_replacedDamagedFile = true;
    return store;
}

std::shared_ptr<PersistentStore> PersistentStore::openReadOnly(
    std::shared_ptr<const ObjectModel> model, const QString& path, Error* error)
{
    Options options;
    options.readOnly = true;
    return open(std::move(model), path, options, error);
}

int PersistentStore::openConnection(Error* error)
{
    int rc = SQLITE_OK;
    Connection::Options options;
    // The check can only answer yes or no to the connection, so its result code is carried out
    // through the captured rc.
    options.checkFile = [this, &rc](Connection&, Error* checkError) {
        rc = checkFile(checkError);
        return rc == SQLITE_OK;
    };
    options.writeAheadLog = true;
    options.readOnly = _options.readOnly;
    options.create = !_options.readOnly;
    options.defensive = _options.outsideFile;
    options.maximumValueLength = _options.maximumValueLength;
    Error openError;
    if (!_connection.open(_path, options, &openError)) {
        setError(error, openError);
        // If checkFile() failed, its code is returned; if rc is still SQLITE_OK, the opening
        // itself failed and the error's own code is used. open() tells damage from other failures
        // by this value.
        return rc != SQLITE_OK ? rc : static_cast<int>(openError.code());
    }
    // SQLite keeps this setting per connection and not in the file, so it is made at each opening.
    rc = run(_connection, QStringLiteral("PRAGMA foreign_keys = ON"), error);
    if (rc != SQLITE_OK || _options.readOnly)
        return rc;
    return createSchemaIfEmpty(error);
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
    if (rc != SQLITE_OK)
        return rc;
    // A new file has user_version 0 and an empty schema. With a model of version 5, a file with
    // version 0 but three tables is not new: it goes on to the version test and is refused.
    if (version == 0 && tables == 0)
        return _options.readOnly ? refuse(QStringLiteral("it is empty"), error) : SQLITE_OK;
    if (version != _model->version())
        return refuseVersion(version, error);
    if (_options.outsideFile)
        return checkOutsideFile(tables, error);
    // Damage deeper than the schema shows here, while the file may still be replaced.
    if (!_options.readOnly && (rc = quickCheck(error)) != SQLITE_OK)
        return rc;
    return checkTables(error);
}

int PersistentStore::quickCheck(Error* error)
{
    Statement check = _connection.prepare(QStringLiteral("PRAGMA quick_check"), nullptr);
    const int rc = check.isValid() ? check.step() : sqlite3_errcode(_connection.handle());
    if (rc != SQLITE_ROW) {
        setError(error,
            storeError(_connection.handle(), rc, QStringLiteral("Cannot check the store at %1").arg(_path)));
        // Both damage codes become SQLITE_CORRUPT. SQLITE_OK or SQLITE_DONE here means that no
        // verdict came, which must not pass as success; other codes, such as SQLITE_BUSY, are
        // kept.
        return isDamage(rc) ? SQLITE_CORRUPT : (rc == SQLITE_OK || rc == SQLITE_DONE ? SQLITE_ERROR : rc);
    }
    if (check.text(0) != QStringLiteral("ok")) {
        // Only the error text of refuse() is used; its SQLITE_MISMATCH is dropped, because open()
        // replaces a file only on a damage code.
        refuse(QStringLiteral("it is damaged"), error);
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

bool PersistentStore::openReference(Connection& reference, Error* error) const
{
    if (!reference.open(QStringLiteral(":memory:"), Connection::Options(), error))
        return false;
    // Running the model's own statements lets both schemas be read back through the same queries,
    // in the form SQLite reports them.
    for (const QString& statement : _model->schemaStatements()) {
        if (!reference.execute(statement, error))
            return false;
    }
    return true;
}

int PersistentStore::checkTables(Error* error)
{
    Connection reference;
    // A reference that cannot be built says nothing about the file, so the code is not one of
    // damage.
    if (!openReference(reference, error))
        return SQLITE_ERROR;
    // Each table with its columns: name, type, not-null flag and key position.
    auto tablesOf = [](Connection& connection) {
        QStringList rows;
        // Only tables are listed, so a differing index does not refuse the file. The escaped
        // underscore is literal and leaves out SQLite's own tables such as sqlite_stat1; the
        // ordering makes the order of creation irrelevant.
        Statement statement = connection.prepare(
            QStringLiteral("SELECT m.name, c.name, c.type, c.\"notnull\", c.pk FROM sqlite_master AS m,"
                           " pragma_table_info(m.name) AS c WHERE m.type = 'table'"
                           " AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, c.cid"),
            nullptr);
        while (statement.isValid() && statement.step() == SQLITE_ROW) {
            // The null character keeps neighbouring fields apart: "ab", "c" and "a", "bc" would
            // otherwise give the same row.
            rows.append(QStringList { statement.text(0), statement.text(1), statement.text(2),
                statement.text(3), statement.text(4) }
                            .join(QChar(0)));
        }
        return rows;
    };
    if (tablesOf(_connection) != tablesOf(reference))
        return refuse(QStringLiteral("its tables are not those of this program"), error);
    return SQLITE_OK;
}

int PersistentStore::refuse(const QString& reason, Error* error) const
{
    setError(error,
        Error::withDescription(StoreErrorDomain, SQLITE_MISMATCH,
            QStringLiteral("The store at %1 cannot be used: %2.").arg(_path, reason)));
    // Returning the code lets callers refuse in one statement; isDamage() does not accept it, so
    // the file stays.
    return SQLITE_MISMATCH;
}

int PersistentStore::checkOutsideFile(qint64 tables, Error* error)
{
    // Damage in an outside file is reported as a refusal, since such a file is not replaced.
    if (const int rc = quickCheck(error); rc != SQLITE_OK)
        return rc == SQLITE_CORRUPT ? SQLITE_MISMATCH : rc;

    Connection reference;
    if (!openReference(reference, error))
        return SQLITE_ERROR;
    // The sql column holds the text of each CREATE statement, so constraints and indexes have to
    // match too, not just names.
    const QString schemaQuery
        = QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    auto schemaOf = [&schemaQuery](Connection& connection) {
        QStringList rows;
        Statement statement = connection.prepare(schemaQuery, nullptr);
        while (statement.isValid() && statement.step() == SQLITE_ROW) {
            rows.append(
                QStringList { statement.text(0), statement.text(1), statement.text(2), statement.text(3) }
                    .join(QChar(0)));
        }
        return rows;
    };
    const QStringList expected = schemaOf(reference);
    // The count comes from checkFile() and covers a list that ended early on an error: if five
    // rows are expected and reading stops after five of seven, the lists agree but 7 differs from
    // 5.
    if (tables != expected.size() || schemaOf(_connection) != expected)
        return refuse(QStringLiteral("its tables are not those of this program"), error);
    return SQLITE_OK;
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
    // A file that already has its schema returns here without asking for a write lock.
    if (rc != SQLITE_OK || version == _model->version())
        return rc;
    // Only a new file takes the write lock, and it looks again under it.
    rc = run(_connection, QStringLiteral("BEGIN IMMEDIATE"), error);
    if (rc != SQLITE_OK)
        return rc;
    // Another process may have made the schema before the lock was granted. The version then
    // equals the model's, neither branch below runs, and the COMMIT closes an empty transaction.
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
        // The version is written last and in the same transaction as the tables, so a file shows
        // either the whole schema with its version or nothing.
        if (rc == SQLITE_OK)
            rc = run(_connection, QStringLiteral("PRAGMA user_version = %1").arg(_model->version()), error);
    } else if (rc == SQLITE_OK && version != _model->version()) {
        rc = refuseVersion(version, error);
    }
    if (rc != SQLITE_OK) {
        // The rollback bypasses run(), which could overwrite the error that caused it.
        sqlite3_exec(_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    return run(_connection, QStringLiteral("COMMIT"), error);
}

} // namespace platform
