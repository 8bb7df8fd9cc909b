#pragma once

#include "platform/os/Export.h"
#include "platform/os/Paths.h"

#include <QString>

#include <memory>

class QLockFile;

namespace Vesk::Os {

// A lock that one process of the user holds by name, the stand-in for a
// named mutex. It lives as a lock file in the private runtime folder; a lock
// left behind by a process that died is recovered. The runtime folder goes
// when the last lock in it is released and nothing else is in it.
class VESK_EXPORT NamedLock
{
public:
    enum class Outcome
    {
        Held,          // this object holds the lock now
        HeldElsewhere, // a live process of this user holds it
        NoPlace,       // there is no folder to lock in: see problem()
    };

    // With no private runtime folder the lock is taken in `fallbackFolder`,
    // when one is given: a folder of the user's own that what the lock
    // guards lies in.
    explicit NamedLock(const QString& name, const QString& fallbackFolder = {});
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    Outcome tryLock();
    bool isLocked() const;
    void unlock();

    QString name() const { return m_name; }
    QString filePath() const { return m_path; }
    // Why there is no private runtime folder: the lock cannot be had
    // (Outcome::NoPlace), or it lies in the fallback folder.
    RuntimeProblem problem() const { return m_problem; }
    bool inFallbackFolder() const { return m_inFallback; }

private:
    void place();

    QString m_name;
    QString m_fallback;
    QString m_path;
    RuntimeProblem m_problem;
    bool m_inFallback = false;
    std::unique_ptr<QLockFile> m_file;
};

} // namespace Vesk::Os
