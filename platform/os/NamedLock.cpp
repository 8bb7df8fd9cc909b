#include "platform/os/NamedLock.h"

#include <QFileInfo>
#include <QLockFile>

namespace Vesk::Os {

namespace {
// Lock names come from application ids; keep them one plain file name.
QString fileNameFor(const QString& name)
{
    QString safe;
    for (const QChar c : name)
        safe +=
            (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-'))
                ? c
                : QLatin1Char('_');
    return safe + QStringLiteral(".lock");
}
} // namespace

NamedLock::NamedLock(const QString& name) : m_name(name)
{
    const QString dir = Paths::runtimeDir(&m_problem);
    if (dir.isEmpty())
        return;
    m_path = dir + QLatin1Char('/') + fileNameFor(name);
    m_file = std::make_unique<QLockFile>(m_path);
    // A running holder keeps its lock however long it runs; only a dead
    // holder's lock is stale.
    m_file->setStaleLockTime(0);
}

NamedLock::~NamedLock() = default;

NamedLock::Outcome NamedLock::tryLock()
{
    if (!m_file)
        return Outcome::NoPlace;
    if (m_file->isLocked() || m_file->tryLock(0))
        return Outcome::Held;
    if (m_file->error() == QLockFile::LockFailedError)
        return Outcome::HeldElsewhere;
    m_problem.kind = RuntimeProblem::CannotLock;
    m_problem.path = QFileInfo(m_path).path();
    return Outcome::NoPlace;
}

bool NamedLock::isLocked() const
{
    return m_file && m_file->isLocked();
}

void NamedLock::unlock()
{
    if (m_file && m_file->isLocked())
        m_file->unlock();
}

} // namespace Vesk::Os
