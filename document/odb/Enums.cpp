#include "document/odb/Enums.h"

#include "core/document/StoryNames.h"

namespace Vesk::Document::ODB {

// The core's tables, which the importer also checks books against: a book
// it lets in reads here without "the conversion failed".
const EnumNameTable<StoryType>& storyTypeNames()
{
    return storyNames();
}

const EnumNameTable<SectionType>& sectionTypeNames()
{
    return sectionNames();
}

} // namespace Vesk::Document::ODB
