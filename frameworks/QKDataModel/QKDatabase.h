// One SQLite connection of the data model: prepared statements with bound
// values only, WAL, a long busy timeout and foreign keys. A statement done
// with goes back to the connection to be used again for the same text.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

class QKStatement;
struct QKStatementCache;

class QKDatabase {
public:
    QKDatabase() = default;
    ~QKDatabase();
    QKDatabase(const QKDatabase&) = delete;
    QKDatabase& operator=(const QKDatabase&) = delete;

    // Opens the file without changing it; `create` makes it when missing.
    bool open(const QString& path, bool create, platform::Error* error);
    // Turns on WAL, the busy timeout and foreign keys; this may write the file.
    bool configure(platform::Error* error);
    void close();
    // Closes without folding the write-ahead log into the file, so that a file
    // that was refused (and a stray log beside it) stays byte for byte.
    void closeLeavingFile();
    bool isOpen() const { return _db != nullptr; }

    // Runs statements without parameters (schema, pragmas, transactions).
    bool execute(const QString& sql, platform::Error* error);
    QKStatement prepare(const QString& sql) const;

    // A single value from a pragma or query without parameters; invalid on failure.
    QVariant scalar(const QString& sql, platform::Error* error = nullptr) const;

    platform::Error lastError(const QString& what) const;
    const QString& path() const { return _path; }

private:
    sqlite3* _db = nullptr;
    QString _path;
    std::shared_ptr<QKStatementCache> _cache;
};

// A prepared statement; bind values by position from 1, step through rows.
class QKStatement {
public:
    QKStatement(
        sqlite3* db, sqlite3_stmt* statement, std::shared_ptr<QKStatementCache> cache = {}, QString sql = {});
    ~QKStatement();
    QKStatement(QKStatement&& other) noexcept;
    QKStatement(const QKStatement&) = delete;
    QKStatement& operator=(const QKStatement&) = delete;
    QKStatement& operator=(QKStatement&&) = delete;

    bool isValid() const { return _statement != nullptr; }
    QKStatement& bind(int index, const QVariant& value);
    // Steps once: true while a row is there; `ok` turns false on an error.
    bool next();
    // Runs to the end; false on an error.
    bool run();
    bool failed() const { return _failed; }
    void reset();

    QVariant value(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;
    QByteArray blob(int column) const;
    platform::Error error(const QString& what) const;

private:
    sqlite3* _db;
    sqlite3_stmt* _statement;
    bool _failed = false;
    std::shared_ptr<QKStatementCache> _cache;
    QString _sql;
};
