#include "platform/os/NamedLock.h"

#include "platform/os/Paths.h"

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
    const QString dir = Paths::runtimeDir();
    if (dir.isEmpty())
        return;
    m_path = dir + QLatin1Char('/') + fileNameFor(name);
    m_file = std::make_unique<QLockFile>(m_path);
    // A running holder keeps its lock however long it runs; only a dead
    // holder's lock is stale.
    m_file->setStaleLockTime(0);
}

NamedLock::~NamedLock() = default;

bool NamedLock::tryLock()
{
    return m_file && (m_file->isLocked() || m_file->tryLock(0));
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
