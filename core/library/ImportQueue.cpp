/*
 * Runs jobs in the background through a thread pool limited to one thread, which is what puts them
 * in order. Plain jobs and file imports share that pool, so they wait for each other too. An
 * import's results are gathered on the pool's thread and handed over to the receiver's thread at
 * the end.
 */
#include "core/library/ImportQueue.h"
#include "core/text/TextDirection.h"

#include "core/base/Guard.h"
#include "core/base/Progress.h"
#include "core/i18n/Translation.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QThreadPool>

namespace Vesk::Library {

ImportQueue::ImportQueue() : m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(1);
}

ImportQueue::~ImportQueue()
{
    m_pool->waitForDone();
}

void ImportQueue::add(std::function<void()> job)
{
    m_pool->start(std::move(job));
}

void ImportQueue::addFiles(const QStringList& files, Import import, Progress* progress, QObject* receiver,
                           Done done)
{
    m_pool->start([files, import, progress, receiver, done] {
        QVector<ImportResult> results;
        if (progress)
            progress->setRange(files.size(), files.size());
        for (int i = 0; i < files.size(); ++i) {
            if (progress) {
                progress->setLabelText(
                    vesk::tr("Importing %1")
                        .arg(Utility::isolateLeftToRight(QFileInfo(files.at(i)).fileName())));
                // Counts the files already dealt with: for three files it shows 0, 1 and 2, and 3
                // after the loop.
                progress->setValue(i, i);
            }
            ImportResult result;
            // Set before the import runs, so that one that throws leaves this message as its
            // outcome.
            result.message = vesk::tr("The book could not be imported.");
            guarded("An import", [&] { result = import(files.at(i)); });
            results << result;
        }
        if (progress) {
            progress->setValue(files.size(), files.size());
            progress->finish();
        }
        QMetaObject::invokeMethod(receiver, [results, done] {
            if (done)
                done(results);
        });
    });
}

bool ImportQueue::waitForDone(int msecs)
{
    // True does not mean that `done` has run: its call may still wait in the receiver's event
    // loop.
    return m_pool->waitForDone(msecs);
}

ImportQueue& ImportQueue::shared()
{
    static ImportQueue queue;
    return queue;
}

} // namespace Vesk::Library
