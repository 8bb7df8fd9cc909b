#include "platform/os/NamedLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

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

// Another program's last lock may take an empty runtime folder away
// between finding it and locking in it; it is then made again, a few times.
constexpr int kPlaceAttempts = 3;
} // namespace

NamedLock::NamedLock(const QString& name, const QString& fallbackFolder)
    : m_name(name), m_fallback(fallbackFolder.isEmpty() ? QString() : QDir::cleanPath(fallbackFolder))
{
    place();
}

NamedLock::~NamedLock()
{
    unlock();
}

void NamedLock::place()
{
    m_file.reset();
    m_path.clear();
    m_inFallback = false;
    QString dir = Paths::runtimeDir(&m_problem);
    if (dir.isEmpty()) {
        if (m_fallback.isEmpty())
            return;
        dir = m_fallback;
        m_inFallback = true;
    }
    m_path = dir + QLatin1Char('/') + fileNameFor(m_name);
    m_file = std::make_unique<QLockFile>(m_path);
    // A running holder keeps its lock however long it runs; only a dead
    // holder's lock is stale.
    m_file->setStaleLockTime(0);
}

NamedLock::Outcome NamedLock::tryLock()
{
    for (int attempt = 1;; ++attempt) {
        if (!m_file)
            return Outcome::NoPlace;
        if (m_file->isLocked() || m_file->tryLock(0))
            return Outcome::Held;
        if (m_file->error() == QLockFile::LockFailedError)
            return Outcome::HeldElsewhere;
        struct stat st
        {
        };
        const QString dir = QFileInfo(m_path).path();
        const bool gone = ::lstat(QFile::encodeName(dir).constData(), &st) != 0 && errno == ENOENT;
        if (!gone || m_inFallback || attempt == kPlaceAttempts)
            break;
        place();
    }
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
    if (!m_file || !m_file->isLocked())
        return;
    m_file->unlock();
    // The runtime folder goes with the last thing in it: rmdir removes only
    // an empty folder, and never one a link stands for. A program starting
    // meanwhile makes it again (tryLock).
    if (!m_inFallback)
        ::rmdir(QFile::encodeName(QFileInfo(m_path).path()).constData());
}

} // namespace Vesk::Os
