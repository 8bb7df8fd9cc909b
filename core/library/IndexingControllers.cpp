#include "core/library/IndexingControllers.h"

#include "core/search/Analyzer.h"
#include "core/search/IIndexModel.h"

#include <QDebug>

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
    Search::IIndexModel* model = m_factory(Search::Analyzer());
    if (!model)
        return;
    m_indexing = true;
    bool succeeded = false;
    if (model->startTransaction()) {
        try {
            succeeded = model->commitTransaction();
        } catch (const std::exception& error) {
            qWarning() << "The subject index could not be built:" << error.what();
            try {
                model->rollbackTransaction();
            } catch (const std::exception&) {
                // Already ended by the failure.
            }
        }
    }
    m_indexing = false;
    emit indexingFinished(succeeded);
}

SubjectTreeIndexingController* SubjectTreeIndexingController::instance()
{
    static auto* controller = new SubjectTreeIndexingController();
    return controller;
}

void SubjectTreeIndexingController::startIndexing() {}

} // namespace Vesk::Import
