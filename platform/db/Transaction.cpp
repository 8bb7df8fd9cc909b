/*
 * Runs SQL transactions on a connection as scoped objects and tracks, per thread, which one is
 * current. A TransactionImpl issues BEGIN, COMMIT and ROLLBACK itself, but only if it found the
 * connection idle; a nested one leaves them to the outer one. Transaction owns an Impl and throws
 * NotInTransaction when asked to commit, roll back or give its database without one.
 * TransactionManager keeps a Transaction on the thread's stack while it lives, so it must be
 * destroyed on the thread that made it.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Database.h"

#include <vector>

namespace Vesk::Db {

TransactionImpl::TransactionImpl(std::shared_ptr<Database> db, std::shared_ptr<Connection> connection)
    : m_db(std::move(db)), m_connection(std::move(connection))
{
    if (!m_connection->inTransaction()) {
        m_connection->execute(QStringLiteral("BEGIN"));
        m_began = true;
    }
}

TransactionImpl::~TransactionImpl()
{
    if (m_active && m_began && m_connection->inTransaction()) {
        // An exception leaving a destructor would end the program, so a failed ROLLBACK is
        // swallowed.
        try {
            m_connection->execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
}

void TransactionImpl::commit()
{
    if (!m_active)
        return;
    m_active = false;
    // A joined transaction only turns inactive here: its changes last only if the outer one
    // commits.
    if (m_began && m_connection->inTransaction())
        m_connection->execute(QStringLiteral("COMMIT"));
}

void TransactionImpl::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_began && m_connection->inTransaction())
        m_connection->execute(QStringLiteral("ROLLBACK"));
}

// --- Transaction ------------------------------------------------------------

namespace {
thread_local std::vector<Transaction*> t_current;
}

Transaction::Transaction(Impl* impl) : m_impl(impl) {}

Transaction::~Transaction() = default; // the Impl rolls back when still active

Transaction::Transaction(Transaction&& other) noexcept = default;
Transaction& Transaction::operator=(Transaction&& other) noexcept = default;

void Transaction::reset(Impl* impl)
{
    m_impl.reset(impl);
}

void Transaction::commit()
{
    if (!m_impl)
        throw NotInTransaction();
    m_impl->commit();
}

void Transaction::rollback()
{
    if (!m_impl)
        throw NotInTransaction();
    m_impl->rollback();
}

bool Transaction::finalized() const
{
    return !m_impl || !m_impl->active();
}

Database& Transaction::database() const
{
    if (!m_impl)
        throw NotInTransaction();
    return m_impl->database();
}

Transaction& Transaction::current()
{
    if (t_current.empty())
        throw NotInTransaction();
    return *t_current.back();
}

bool Transaction::hasCurrent()
{
    return !t_current.empty();
}

namespace detail {
void pushCurrent(Transaction* t)
{
    t_current.push_back(t);
}
void popCurrent(Transaction* t)
{
    // Searched from the top, so a transaction pushed twice loses its innermost entry, and managers
    // may go in any order.
    for (auto it = t_current.rbegin(); it != t_current.rend(); ++it) {
        if (*it == t) {
            // erase() needs a forward iterator, and base() points one element further on. In {A,
            // B, C} with it at B, it.base() is C and std::next(it).base() is B.
            t_current.erase(std::next(it).base());
            return;
        }
    }
}
} // namespace detail

} // namespace Vesk::Db

namespace Vesk {

TransactionManager::TransactionManager(Db::Transaction& transaction, bool owner)
    : m_transaction(&transaction), m_owner(owner)
{
    Db::detail::pushCurrent(m_transaction);
    m_current = true;
}

TransactionManager::TransactionManager(Db::Transaction::Impl* impl)
    : m_own(std::make_unique<Db::Transaction>(impl)), m_transaction(m_own.get()), m_owner(true)
{
    Db::detail::pushCurrent(m_transaction);
    m_current = true;
}

TransactionManager::TransactionManager(TransactionManager&& other) noexcept
    : m_own(std::move(other.m_own)), m_transaction(other.m_transaction), m_owner(other.m_owner),
      m_current(other.m_current)
{
    // The emptied manager's destructor must neither pop the entry nor roll back what the new one
    // now holds.
    other.m_transaction = nullptr;
    other.m_current = false;
    other.m_owner = false;
}

TransactionManager::~TransactionManager()
{
    if (m_current)
        Db::detail::popCurrent(m_transaction);
    if (m_owner && m_transaction && !m_transaction->finalized()) {
        try {
            m_transaction->rollback();
        } catch (...) {
        }
    }
}

Db::Database& TransactionManager::database() const
{
    return m_transaction->database();
}

void TransactionManager::commitIfOwner()
{
    if (m_owner && !m_transaction->finalized())
        m_transaction->commit();
}

} // namespace Vesk
