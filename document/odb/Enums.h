#pragma once

#include "core/base/EnumNameTable.h"
#include "core/document/Types.h"
#include "platform/os/Export.h"

namespace Vesk::Document::ODB {

// Story and section types are stored by their bare names ("MainText").
VESK_EXPORT const EnumNameTable<StoryType>& storyTypeNames();
VESK_EXPORT const EnumNameTable<SectionType>& sectionTypeNames();

} // namespace Vesk::Document::ODB
