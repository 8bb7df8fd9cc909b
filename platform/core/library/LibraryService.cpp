#include "platform/core/library/LibraryService.h"

#include <QMutex>

namespace Vesk::Library {

namespace {
QMutex g_mutex;
std::shared_ptr<LibraryService>& slot()
{
    static std::shared_ptr<LibraryService> service;
    return service;
}
} // namespace

LibraryService* LibraryService::getInstance()
{
    QMutexLocker lock(&g_mutex);
    if (!slot())
        slot() = std::make_shared<LibraryService>();
    return slot().get();
}

void LibraryService::setInstance(std::shared_ptr<LibraryService> service)
{
    QMutexLocker lock(&g_mutex);
    slot() = std::move(service);
}

LibraryService::LibraryService() = default;
LibraryService::~LibraryService() = default;

void LibraryService::import(const QStringList&) {}

QStringList LibraryService::notIndexedDocuments() const
{
    return {};
}

Indexer* Indexer::libraryIndexerInstance()
{
    static Indexer* indexer = new Indexer();
    return indexer;
}

Indexer* Indexer::searchIndexerInstance()
{
    static Indexer* indexer = new Indexer();
    return indexer;
}

} // namespace Vesk::Library
