#pragma once

#include "core/xml/MarkupText.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Document {

class IDocItem;

// The parsed markup of an item; recently read items are kept per thread.
VESK_EXPORT std::shared_ptr<const Xml::MarkupText> itemMarkup(const IDocItem& item);

} // namespace Vesk::Document
