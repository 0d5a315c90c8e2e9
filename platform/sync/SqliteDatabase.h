// A small wrapper of one SQLite connection of the truth store: prepared
// statements with bound values only, and transactions that roll back unless
// committed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return _statement != nullptr; }
    // Binds by position from 1: a null variant as NULL, integers as integers,
    // byte arrays as blobs, everything else as text.
    SqliteStatement& bind(int position, const QVariant& value);
    // True while a row is there; false at the end or on an error (see ok()).
    bool next();
    // Runs a statement that gives no rows; false on an error.
    bool exec();
    void reset();
    bool ok() const { return _ok; }

    qint64 integer(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt* _statement = nullptr;
    bool _ok = true;
};

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens an existing file (create false) or creates it; no URI names.
    bool open(const QString& path, bool create);
    void close();
    bool isOpen() const { return _db != nullptr; }
    sqlite3* handle() const { return _db; }

    // Runs statements without values (schema and pragmas only).
    bool execute(const char* sql);
    // The last error of the connection.
    QString lastError() const;
    int lastErrorCode() const;

private:
    sqlite3* _db = nullptr;
};

// A transaction taken at once for writing (BEGIN IMMEDIATE); rolled back when
// it goes out of scope uncommitted.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool isActive() const { return _active; }
    bool commit();

private:
    SqliteDatabase& _db;
    bool _active = false;
};

} // namespace platform
