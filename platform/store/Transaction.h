// A write transaction of one connection, taken at once (BEGIN IMMEDIATE) and
// rolled back when it goes out of scope uncommitted.
#pragma once

namespace platform {

class Connection;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return _active; }
    bool commit();

private:
    Connection& _connection;
    bool _active = false;
};

} // namespace platform
