#pragma once

#include "platform/os/Export.h"
#include "platform/os/Paths.h"

#include <QString>

#include <memory>

class QLockFile;

namespace Vesk::Os {

// A lock that one process of the user holds by name, the stand-in for a
// named mutex. It lives as a lock file in the private runtime folder; a lock
// left behind by a process that died is recovered.
class VESK_EXPORT NamedLock
{
public:
    enum class Outcome
    {
        Held,          // this object holds the lock now
        HeldElsewhere, // a live process of this user holds it
        NoPlace,       // there is no private folder to lock in: see problem()
    };

    explicit NamedLock(const QString& name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    Outcome tryLock();
    bool isLocked() const;
    void unlock();

    QString name() const { return m_name; }
    QString filePath() const { return m_path; }
    // Why the lock cannot be had (Outcome::NoPlace).
    RuntimeProblem problem() const { return m_problem; }

private:
    QString m_name;
    QString m_path;
    RuntimeProblem m_problem;
    std::unique_ptr<QLockFile> m_file;
};

} // namespace Vesk::Os
