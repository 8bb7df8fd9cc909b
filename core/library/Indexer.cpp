#include "core/library/Indexer.h"

#include "core/xml/PlainCharReader.h"

namespace Vesk::Library {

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

std::shared_ptr<Xml::PlainCharReader> Indexer::createPlainCharReader(const Document::IFormatFactory*)
{
    return std::make_shared<Xml::PlainCharReader>();
}

} // namespace Vesk::Library
