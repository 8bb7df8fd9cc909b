#pragma once

#include <QHash>
#include <QMetaType>

namespace Vesk::Document {

// How a document is stored; the numbers are kept in the library.
enum class DocumentFormat
{
    None = 0,
    Vbk = 1,
    Mbk = 2, // book database
    Pbk = 3  // PDF book
};

inline uint qHash(DocumentFormat format, uint seed = 0)
{
    return ::qHash(int(format), seed);
}

// The text streams of a book; stored by name.
enum class StoryType
{
    Header = 0,
    MainText = 1,
    Comment = 2,
    Commentary = 3,
    Footnote = 4,
    Endnote = 5,
    Footer = 6
};

// Kinds of sections; stored by name.
enum class SectionType
{
    Volume = 0,
    Part = 1,
    Chapter = 2,
    SubChapter = 3,
    Division = 4,
    Cover = 5,
    Body = 6,
    Acknowledgments = 7,
    Toc = 8,
    Bibliography = 9,
    Preface = 10,
    Conclusion = 11,
    Index = 12,
    Glossary = 13,
    Endnote = 14
};

// Marked parts of an item's text.
enum class FormatType
{
    Footnote = 0,
    Endnote = 1,
    SourceLink = 2,
    DestinationLink = 3,
    Heading = 4,
    Ayah = 5,
    Hadith = 6,
    Poem = 7,
    BeginIntroduction = 8,
    EndIntroduction = 9,
    BeginFT = 10,
    EndFT = 11
};

enum class ItemUnit
{
    Parag = 0,
    Page = 1
};

// Units of offsets inside an item. Stored offsets and counted offsets are
// the same unit: countable characters (Utility::CharProcess). PlainText
// counts the UTF-16 units of the item's plain text.
enum class RangeUnit
{
    Stored = 0,
    PlainText = 1,
    Countable = 2
};

enum class TitleType
{
    Main = 0,
    Short = 1
};

enum class DocumentType
{
    Book = 0,
    Booklet = 1
};

} // namespace Vesk::Document
