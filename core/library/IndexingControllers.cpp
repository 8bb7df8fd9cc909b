/*
 * Runs a rebuild on a worker thread and reports its outcome through the controller's event loop.
 * The worker makes its own model, then opens and commits one transaction. The running flag has no
 * lock, so the factory must be set and rebuilds requested on the controller's thread.
 */
#include "core/library/IndexingControllers.h"

#include "core/search/Analyzer.h"
#include "core/search/IIndexModel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <exception>

namespace Vesk::Import {

DedazedIndexingController* DedazedIndexingController::instance()
{
    static auto* controller = new DedazedIndexingController();
    return controller;
}

void DedazedIndexingController::setSearchIndexerFactoryMethod(SearchIndexerFactory factory)
{
    m_factory = std::move(factory);
}

void DedazedIndexingController::startIndexing()
{
    if (m_indexing || !m_factory)
        return;
    m_indexing = true;
    // The factory is captured by copy, so installing another one does not affect a rebuild already
    // running.
    QThread* thread = QThread::create([this, factory = m_factory] {
        // Stays false on a null model, a refused transaction or a standard exception.
        bool succeeded = false;
        try {
            if (const std::unique_ptr<Search::IIndexModel> model = factory(Search::Analyzer())) {
                if (model->startTransaction()) {
                    try {
                        succeeded = model->commitTransaction();
                    } catch (const std::exception&) {
                        // A rollback that throws is swallowed here, so the commit's own error is
                        // the one rethrown and logged.
                        try {
                            model->rollbackTransaction();
                        } catch (const std::exception&) {
                            // Already ended by the failure.
                        }
                        throw;
                    }
                }
            }
        } catch (const std::exception& error) {
            qWarning() << "The subject index could not be built:" << error.what();
        }
        // Queued, so the flag changes only on the controller's thread.
        QMetaObject::invokeMethod(
            this,
            [this, succeeded] {
                // Cleared before the signal, so a directly connected slot can start the next
                // rebuild.
                m_indexing = false;
                emit indexingFinished(succeeded);
            },
            Qt::QueuedConnection);
    });
    thread->setObjectName(QStringLiteral("Subject index"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // With the thread as context, the connection goes away when the thread object is deleted.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, thread, [thread] { thread->wait(); });
    thread->start(QThread::LowestPriority);
}

SubjectTreeIndexingController* SubjectTreeIndexingController::instance()
{
    static auto* controller = new SubjectTreeIndexingController();
    return controller;
}

void SubjectTreeIndexingController::startIndexing() {}

} // namespace Vesk::Import
