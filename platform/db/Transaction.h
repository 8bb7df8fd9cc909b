#pragma once

#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Db {

class Connection;
class Database;

// A begun transaction on one thread's connection. When the connection is
// already inside a transaction, the new one joins it: it neither begins nor
// ends anything, so that a nested read never needs a second transaction.
class VESK_EXPORT TransactionImpl
{
public:
    TransactionImpl(std::shared_ptr<Database> db, std::shared_ptr<Connection> connection);
    ~TransactionImpl();
    TransactionImpl(const TransactionImpl&) = delete;
    TransactionImpl& operator=(const TransactionImpl&) = delete;

    void commit();
    void rollback();
    bool active() const { return m_active; }
    // True when this transaction began (and so ends) the connection's transaction.
    bool ownsBegin() const { return m_began; }
    Database& database() const { return *m_db; }
    Connection& connection() const { return *m_connection; }

private:
    std::shared_ptr<Database> m_db;
    std::shared_ptr<Connection> m_connection;
    bool m_began = false;
    bool m_active = true;
};

// A transaction handle. An active transaction that is destroyed or reset
// without commit is rolled back.
class VESK_EXPORT Transaction
{
public:
    using Impl = TransactionImpl;

    Transaction() = default;
    explicit Transaction(Impl* impl);
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Ends the held transaction (rolling it back when active) and adopts `impl`.
    void reset(Impl* impl = nullptr);
    void commit();
    void rollback();
    // True when there is nothing to commit: never begun, committed or rolled back.
    bool finalized() const;
    Database& database() const;

    // The innermost transaction made current by a TransactionManager on this thread.
    static Transaction& current();
    static bool hasCurrent();

private:
    friend class ::Vesk::Db::Connection;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vesk::Db

namespace Vesk {

// Holds a transaction for one operation and makes it the thread's current
// transaction while it lives.
class VESK_EXPORT TransactionManager
{
public:
    // Wraps an existing transaction. An owner ends it: when the manager goes
    // without commitIfOwner, the transaction is rolled back. A manager that
    // is not the owner leaves the transaction open for the next operation.
    TransactionManager(Db::Transaction& transaction, bool owner);
    // Adopts a transaction just begun with Database::begin() and ends it.
    explicit TransactionManager(Db::Transaction::Impl* impl);
    ~TransactionManager();
    TransactionManager(TransactionManager&& other) noexcept;
    TransactionManager(const TransactionManager&) = delete;
    TransactionManager& operator=(const TransactionManager&) = delete;
    TransactionManager& operator=(TransactionManager&&) = delete;

    Db::Database& database() const;
    Db::Transaction& transaction() const { return *m_transaction; }
    bool isOwner() const { return m_owner; }
    void commitIfOwner();

private:
    std::unique_ptr<Db::Transaction> m_own;
    Db::Transaction* m_transaction = nullptr;
    bool m_owner = false;
    bool m_current = false;
};

} // namespace Vesk
