#include "core/library/IndexingControllers.h"

namespace Vesk::Import {

DedazedIndexingController* DedazedIndexingController::instance()
{
    static auto* controller = new DedazedIndexingController();
    return controller;
}

void DedazedIndexingController::startIndexing() {}

SubjectTreeIndexingController* SubjectTreeIndexingController::instance()
{
    static auto* controller = new SubjectTreeIndexingController();
    return controller;
}

void SubjectTreeIndexingController::startIndexing() {}

} // namespace Vesk::Import
