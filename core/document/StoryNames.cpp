#include "core/document/StoryNames.h"

namespace Vesk::Document {

const EnumNameTable<StoryType>& storyNames()
{
    static const EnumNameTable<StoryType> table{
        {StoryType::Header, "StoryType::Header"},     {StoryType::MainText, "StoryType::MainText"},
        {StoryType::Comment, "StoryType::Comment"},   {StoryType::Commentary, "StoryType::Commentary"},
        {StoryType::Footnote, "StoryType::Footnote"}, {StoryType::Endnote, "StoryType::Endnote"},
        {StoryType::Footer, "StoryType::Footer"}};
    return table;
}

} // namespace Vesk::Document
