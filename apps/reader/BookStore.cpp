#include "apps/reader/BookStore.h"

#include "core/settings/Settings.h"
#include "document/odb/DocumentFactory.h"

namespace Reader {

void bindBookStore()
{
    // The store registers itself for its format as it is loaded (it is linked
    // here); only the mapping of ids to files is the reader's.
    Vesk::Document::ODB::DocumentFactory::instance()->setIdToDocumentMapFunc(
        &Vesk::Settings::getDocumentFilePath);
}

} // namespace Reader
