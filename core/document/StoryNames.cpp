/*
 * Holds the two fixed tables that pair story types and section types with their names, each built
 * on the first call and shared by reference afterwards.
 */
#include "core/document/StoryNames.h"

namespace Vesk::Document {

const EnumNameTable<StoryType>& storyNames()
{
    // A local static is initialised once even when several threads make the first call together,
    // so the returned reference can be kept. Each name is the enumerator with its type in front;
    // new entries need the same form.
    static const EnumNameTable<StoryType> table{
        {StoryType::Header, "StoryType::Header"},     {StoryType::MainText, "StoryType::MainText"},
        {StoryType::Comment, "StoryType::Comment"},   {StoryType::Commentary, "StoryType::Commentary"},
        {StoryType::Footnote, "StoryType::Footnote"}, {StoryType::Endnote, "StoryType::Endnote"},
        {StoryType::Footer, "StoryType::Footer"}};
    return table;
}

const EnumNameTable<SectionType>& sectionNames()
{
    // Endnote is both a section type and a story type; separate tables keep the two apart.
    static const EnumNameTable<SectionType> table{
        {SectionType::Volume, "SectionType::Volume"},
        {SectionType::Part, "SectionType::Part"},
        {SectionType::Chapter, "SectionType::Chapter"},
        {SectionType::SubChapter, "SectionType::SubChapter"},
        {SectionType::Division, "SectionType::Division"},
        {SectionType::Cover, "SectionType::Cover"},
        {SectionType::Body, "SectionType::Body"},
        {SectionType::Acknowledgments, "SectionType::Acknowledgments"},
        {SectionType::Toc, "SectionType::Toc"},
        {SectionType::Bibliography, "SectionType::Bibliography"},
        {SectionType::Preface, "SectionType::Preface"},
        {SectionType::Conclusion, "SectionType::Conclusion"},
        {SectionType::Index, "SectionType::Index"},
        {SectionType::Glossary, "SectionType::Glossary"},
        {SectionType::Endnote, "SectionType::Endnote"},
    };
    return table;
}

} // namespace Vesk::Document
