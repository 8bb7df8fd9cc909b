#pragma once

#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Xml {
class PlainCharReader;
}

namespace Vesk::Document {
class IFormatFactory;
}

namespace Vesk::Library {

// Services of the library's indexing.
class VESK_EXPORT Indexer
{
public:
    // A reader of the plain characters of book markup of a document kind
    // (its format factory, which may be null). Every character of the text
    // is read, so its offsets are the book's.
    static std::shared_ptr<Xml::PlainCharReader>
    createPlainCharReader(const Document::IFormatFactory* factory);
};

} // namespace Vesk::Library
