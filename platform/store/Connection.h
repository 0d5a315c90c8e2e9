// One SQLite connection: a busy timeout, the folding function and collation of
// TextFolding, and write-ahead logging turned on only once the file is known.
#pragma once

#include "platform/store/Statement.h"

#include "platform/foundation/Error.h"

#include <QString>

#include <functional>

struct sqlite3;

namespace platform {

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // How long a statement waits for another connection's lock before it fails.
    static constexpr int BusyTimeoutMilliseconds = 10000;

    struct Options {
        // Creates a missing file; otherwise a missing file fails to open.
        bool create = true;
        // Opens the file for reading only (never creating it); writes fail.
        bool readOnly = false;
        int busyTimeoutMilliseconds = BusyTimeoutMilliseconds;
        // Runs before anything is written to the file. When it returns false
        // (having filled the error) the file is closed as it was found.
        std::function<bool(Connection&, Error*)> checkFile;
        // Turned on after checkFile has accepted the file.
        bool writeAheadLog = false;
        // For a file from outside: SQLite's defensive mode, a schema that is
        // not trusted (no functions of ours in it), no triggers and no views.
        bool defensive = false;
        // The longest text or blob a value may be, in bytes; 0 keeps SQLite's.
        int maximumValueLength = 0;
    };

    // Opens the file (not through a symbolic link); the result code on failure
    // is in the error, unless checkFile filled it.
    bool open(const QString& path, Error* error);
    bool open(const QString& path, const Options& options, Error* error);
    void close();
    // Closes without folding the write-ahead log into the file, so a file that
    // was refused stays as it was found.
    void closeLeavingFile();
    bool isOpen() const { return _db != nullptr; }
    sqlite3* handle() const { return _db; }

    // An invalid statement and an error when the text does not compile.
    Statement prepare(const QString& sql, Error* error = nullptr);
    // Runs statements without results.
    bool execute(const QString& sql, Error* error = nullptr);
    // The message of the connection's last failure.
    QString lastError() const;

    // The name of the collation that orders ignoring case, and of the function
    // that folds a text for searching.
    static const char* caseInsensitiveCollation();
    static const char* foldFunction();

private:
    bool turnOnWriteAheadLog(Error* error);
    void guard(const Options& options);

    sqlite3* _db = nullptr;
};

} // namespace platform
