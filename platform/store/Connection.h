// One SQLite connection as the store uses it: write-ahead logging, foreign
// keys, a busy timeout, and the folding function and collation of TextFolding.
#pragma once

#include "platform/store/Statement.h"

#include "platform/foundation/Error.h"

#include <QString>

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

    // Opens (creating when missing) the file; the result code on failure is in the error.
    bool open(const QString& path, Error* error);
    void close();
    bool isOpen() const { return _db != nullptr; }
    sqlite3* handle() const { return _db; }

    // An invalid statement and an error when the text does not compile.
    Statement prepare(const QString& sql, Error* error);
    // Runs statements without results.
    bool execute(const QString& sql, Error* error);

    // The name of the collation that orders ignoring case, and of the function
    // that folds a text for searching.
    static const char* caseInsensitiveCollation();
    static const char* foldFunction();

private:
    sqlite3* _db = nullptr;
};

} // namespace platform
