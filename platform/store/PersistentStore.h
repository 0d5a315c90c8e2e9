// The SQLite file of an object store: opened with its model, its schema made
// in an empty file, and a file SQLite finds damaged replaced by an empty one.
#pragma once

#include "platform/store/Connection.h"
#include "platform/store/ObjectModel.h"

#include "platform/foundation/Error.h"

#include <QString>

#include <memory>

namespace platform {

class PersistentStore {
public:
    struct Options {
        // The file came from outside (copied or restored by the user): opened
        // defensively, used only when its schema is exactly the model's and
        // SQLite's quick check passes, and never replaced; a refused file is
        // left byte for byte as it was.
        bool outsideFile = false;
        // Nothing is written; a missing file is refused.
        bool readOnly = false;
        // The longest text or blob a value may be, in bytes; 0 keeps SQLite's.
        int maximumValueLength = 0;
    };

    // The store at path for the model, or nullptr with an error. A file that
    // is not a database or is damaged is moved aside (to "<path>.damaged",
    // with its -wal) with a warning and made anew once; a busy file is waited
    // for and never replaced; a file of another model version, or whose
    // tables are not the model's, is refused untouched.
    static std::shared_ptr<PersistentStore> open(
        std::shared_ptr<const ObjectModel> model, const QString& path, Error* error);
    static std::shared_ptr<PersistentStore> open(
        std::shared_ptr<const ObjectModel> model, const QString& path, const Options& options, Error* error);

    // The store at path for reading only (Options::readOnly): the file must
    // exist with the model's version; it is never created, replaced or written.
    static std::shared_ptr<PersistentStore> openReadOnly(
        std::shared_ptr<const ObjectModel> model, const QString& path, Error* error);

    const ObjectModel& model() const { return *_model; }
    const QString& path() const { return _path; }
    Connection& connection() { return _connection; }

    // Whether the store replaced a damaged file when it opened.
    bool replacedDamagedFile() const { return _replacedDamagedFile; }

private:
    PersistentStore(std::shared_ptr<const ObjectModel> model, QString path);
    // SQLite's result code, or SQLITE_OK.
    int openConnection(Error* error);
    // Before anything is written: a damaged file, or one of another version
    // (another program's file, too), shows here and is left as it is.
    int checkFile(Error* error);
    int createSchemaIfEmpty(Error* error);
    int refuseVersion(qint64 version, Error* error) const;
    // An outside file: SQLite's quick check, then its schema compared with
    // the model's, table by table and index by index.
    int checkOutsideFile(qint64 tables, Error* error);
    // SQLite's quick check; SQLITE_CORRUPT when it finds damage.
    int quickCheck(Error* error);
    // Our own file of the model's version: its tables and their columns are
    // the model's (another program's file may carry the same version).
    int checkTables(Error* error);
    // An empty database in memory with the model's schema.
    bool openReference(Connection& reference, Error* error) const;
    int refuse(const QString& reason, Error* error) const;

    std::shared_ptr<const ObjectModel> _model;
    QString _path;
    Options _options;
    Connection _connection;
    bool _replacedDamagedFile = false;
};

} // namespace platform
