#pragma once

#include "core/library/PackageImporter.h"
#include "platform/os/Export.h"

#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QObject;
class QThreadPool;

namespace Vesk {
class Progress;
}

namespace Vesk::Library {

// Imports wait for each other here: they run one after another on a thread
// of the queue's own, so that two imports never write the library at once.
class VESK_EXPORT ImportQueue
{
public:
    using Import = std::function<ImportResult(const QString& file)>;
    using Done = std::function<void(const QVector<ImportResult>&)>;

    ImportQueue();
    // Waits for what is queued.
    ~ImportQueue();

    // Runs `job` once the jobs queued before it have ended.
    void add(std::function<void()> job);
    // Imports the files through `import`, one after another, once the jobs
    // queued before have ended. `progress` (may be null; it must live until
    // `done` is called) follows them and is finished at the end; `done`
    // gets each file's outcome, in order, on the thread of `receiver`,
    // which must outlive the call. An import that throws is reported and
    // counts as refused.
    void addFiles(const QStringList& files, Import import, Progress* progress, QObject* receiver, Done done);
    // False when jobs still run after `msecs` (-1 waits for ever).
    bool waitForDone(int msecs = -1);

    // The queue of the library's imports, one per process.
    static ImportQueue& shared();

private:
    std::unique_ptr<QThreadPool> m_pool;
};

} // namespace Vesk::Library
