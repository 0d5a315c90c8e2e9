// One prepared statement of a connection, with bound values only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* statement)
        : _db(db)
        , _statement(statement)
    {
    }
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return _statement != nullptr; }

    // Binds by position from 1: a null variant as NULL, integers, byte arrays
    // as blobs, everything else as text. A failed binding (a value longer than
    // the connection allows, say) fails step(), next() and exec().
    Statement& bind(int position, const QVariant& value);
    // SQLITE_ROW, SQLITE_DONE or an error code; the binding's error when one failed.
    int step();
    // True while a row is there; false at the end or on an error (see ok()).
    bool next();
    // Runs a statement that gives no rows and resets it; false on an error.
    bool exec();
    // Makes the statement ready to run again, without bindings or a past failure.
    void reset();
    // Whether the statement compiled and nothing bound or run since the last
    // reset has failed.
    bool ok() const { return _statement && _ok; }

    bool isNull(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;
    QByteArray blob(int column) const;

private:
    int bindValue(int position, const QVariant& value);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _statement = nullptr;
    bool _ok = true;
    int _bindError = 0;
};

} // namespace platform
