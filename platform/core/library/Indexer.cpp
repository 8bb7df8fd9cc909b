/*
 * Returns a new reader on each call, the same kind whatever factory is passed.
 */
#include "platform/core/library/Indexer.h"

#include "platform/core/xml/PlainCharReader.h"

namespace Vesk::Library {

std::shared_ptr<Xml::PlainCharReader> Indexer::createPlainCharReader(const Document::IFormatFactory*)
{
    return std::make_shared<Xml::PlainCharReader>();
}

} // namespace Vesk::Library
