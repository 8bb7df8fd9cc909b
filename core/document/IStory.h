#pragma once

#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Document {

// A text stream of a document: the main text, footnotes and so on.
class VESK_EXPORT IStory
{
public:
    virtual ~IStory();
    virtual StoryType getType() const = 0;
    virtual QString getName() const = 0;
    // Same type and name.
    virtual bool operator==(const IStory& other) const;
    // Stories sort by type, then by name.
    virtual bool operator<(const IStory& other) const;
    virtual bool operator>(const IStory& other) const;
    bool operator!=(const IStory& other) const { return !(*this == other); }
};

} // namespace Vesk::Document
