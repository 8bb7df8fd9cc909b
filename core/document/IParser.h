#pragma once

#include "core/document/IRange.h"
#include "platform/os/Export.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Vesk::Utility {
class IHighlighter;
}

namespace Vesk {

// How a parser renders book markup. The flags are bits of `flags`.
struct VESK_EXPORT ParserSettings
{
    enum Flag
    {
        ShowDiacritics = 0x1,        // vowel marks are kept in the text
        ShowRelatedLinks = 0x2,      // links to the books of `bookSymbols` are active
        ShowEndOfLine = 0x4,         // line ends carry a mark
        PageLayout = 0x10,           // the ranges are a page: a page block with head and foot
        MainTextCopy = 0x20,         // footnote references are written as superscript numbers
        NoPageMarks = 0x40,          // no page marks
        HideFootnoteLinks = 0x80,    // footnote references are left out
        NoScripts = 0x100,           // no click or hover events
        NoOffsets = 0x200,           // no item, story and offset markers: plain HTML
        HidePageMarkSymbols = 0x400, // page marks carry no symbol to mark the page
        NoMarks = 0x800              // no end-of-line, note or search marks
    };

    int flags = 0;
    // Symbols of the related books whose links are shown (flag 2).
    QStringList bookSymbols;
    // Relation types the related books are chosen by; links to books of
    // these symbols are shown too.
    QStringList relatedBooksTypeFilter;

    bool has(Flag flag) const { return (flags & flag) != 0; }
    bool operator==(const ParserSettings& other) const
    {
        return flags == other.flags && bookSymbols == other.bookSymbols &&
               relatedBooksTypeFilter == other.relatedBooksTypeFilter;
    }

    // Diacritics shown, page marks with their symbols, nothing else.
    static const ParserSettings DEFAULT_SETTINGS;
};

// Turns book markup into the HTML of the text views.
class VESK_EXPORT IParser
{
public:
    using RangeList = Document::RangeList;

    virtual ~IParser();
    // The HTML of the ranges in order. Parts of them inside `highlighted`
    // carry the highlighter's marks; with no highlighted ranges the
    // highlighter marks everything. No highlighter, no marks.
    virtual QString parseRanges(const RangeList& ranges, Utility::IHighlighter* highlighter,
                                const RangeList& highlighted) = 0;
    // The same for a value of the range role (a list of ranges or one
    // range) or for a text of book markup.
    virtual QString parse(const QVariant& data, Utility::IHighlighter* highlighter,
                          const RangeList& highlighted) = 0;
    virtual void setFlags(int flags);
    virtual void resetFlags(int flags);
    virtual void resetAllFlags();
    virtual void setParserSettings(const ParserSettings& settings);

    const ParserSettings& getParserSettings() const { return m_settings; }

protected:
    explicit IParser(ParserSettings settings = {}) : m_settings(std::move(settings)) {}
    ParserSettings m_settings;
};

} // namespace Vesk
