#pragma once

#include "core/models/ITreeNode.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Document {

class IDocItem;
class IRange;

// An entry of a document's table of contents.
class VESK_EXPORT ITocNode : public ITreeNode
{
public:
    // The stretch of text the entry stands for.
    virtual std::shared_ptr<IRange> getReferenceRange() const = 0;
    virtual std::shared_ptr<IDocItem> getDocItem() const = 0;
};

} // namespace Vesk::Document
