#include "apps/reader/BookStore.h"

#include "core/settings/Settings.h"
#include "core/search/IAbstractFactory.h"
#include "document/odb/DocumentFactory.h"
#include "search/lucene/Factory.h"

namespace Reader {

void bindBookStore()
{
    // The store registers itself for its format as it is loaded (it is linked
    // here); only the mapping of ids to files is the reader's.
    Vesk::Document::ODB::DocumentFactory::instance()->setIdToDocumentMapFunc(
        &Vesk::Settings::getDocumentFilePath);
}

void bindSearchEngine()
{
    Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance());
}

} // namespace Reader
