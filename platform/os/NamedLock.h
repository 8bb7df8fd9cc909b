#pragma once

#include "platform/os/Export.h"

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
    explicit NamedLock(const QString& name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // True when this object now holds the lock; false when another holder
    // has it (or the runtime folder is unusable).
    bool tryLock();
    bool isLocked() const;
    void unlock();

    QString name() const { return m_name; }
    QString filePath() const { return m_path; }

private:
    QString m_name;
    QString m_path;
    std::unique_ptr<QLockFile> m_file;
};

} // namespace Vesk::Os
