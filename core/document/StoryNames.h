#pragma once

#include "core/base/EnumNameTable.h"
#include "core/document/Types.h"
#include "platform/os/Export.h"

namespace Vesk::Document {

// The names of the story types as paragraph HTML and selection records
// carry them ("MainText"); exact and case-sensitive. An unknown name is the
// error "the conversion failed"; a value without a name has the empty name.
VESK_EXPORT const EnumNameTable<StoryType>& storyNames();

// The names of the section types as book databases store them ("Chapter");
// the same rules.
VESK_EXPORT const EnumNameTable<SectionType>& sectionNames();

} // namespace Vesk::Document
