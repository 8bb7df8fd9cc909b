#pragma once

#include "platform/os/Export.h"

#include <QThread>

#include <memory>

namespace Vesk::Xml {
class PlainCharReader;
}

namespace Vesk::Document {
class IFormatFactory;
}

namespace Vesk::Library {

// The library's background indexers (one for the library's own index, one
// for the full-text search index) and the services their work relies on.
class VESK_EXPORT Indexer : public QThread
{
    Q_OBJECT
public:
    static Indexer* libraryIndexerInstance();
    static Indexer* searchIndexerInstance();

    // A reader of the plain characters of book markup of a document kind
    // (its format factory, which may be null). Every character of the text
    // is read, so its offsets are the book's.
    static std::shared_ptr<Xml::PlainCharReader>
    createPlainCharReader(const Document::IFormatFactory* factory);

protected:
    // No index is built yet: a started indexer ends at once.
    void run() override {}
};

} // namespace Vesk::Library
