#pragma once

#include "core/document/IParser.h"

namespace Vesk::Document {

// Renders book markup as the paragraph HTML of the text views.
//
// Each item becomes a div carrying its story name, serial number (id) and
// offset 0, and each run of its text a <vesktext offset="n"> element whose
// offset counts the countable characters before it in the item
// (Utility::CharProcess), so the page can map a point back to a place.
// Marks: span.vesk-lfootnote[noteid] and span.vesk-lendnote[noteid] for note
// references, span.vesk-heading[level], span.ayah[surah][ayah][toayah],
// span.hadith, span.vesk-related-link, span.vesk-destination-link[linkid],
// span.vesk-note for notes, div.poem[veskPoemObjectArray][veskPoemGap],
// span.vesk-page[number] for page breaks (inside div.vesk-page-layout with
// its div.vesk-page-header and div.vesk-page-footer when a page is laid
// out), span.vesk-mnote[noteid] around a footnote's text there.
//
// All text and attribute values from a book are escaped. The only scripts
// are the click protocol, onclick="myqt.onClickItem('action,args')", whose
// arguments are numbers or texts without commas, escaped for the script.
// Poems: a line break ends a line, a tab separates the hemistichs of one.
class PageBreakIndex;

class VESK_EXPORT VBKParser : public IParser
{
public:
    explicit VBKParser(ParserSettings settings = ParserSettings::DEFAULT_SETTINGS);
    ~VBKParser() override;

    QString parseRanges(const RangeList& ranges, Utility::IHighlighter* highlighter,
                        const RangeList& highlighted) override;
    QString parse(const QVariant& data, Utility::IHighlighter* highlighter,
                  const RangeList& highlighted) override;

private:
    // Where the pages of the book last rendered break, by item.
    std::unique_ptr<PageBreakIndex> m_pageBreaks;
};

// An argument of an item click event as it goes into a script literal in an
// HTML attribute; empty with `ok` false when the text cannot be one (it
// holds a comma, which would split it).
VESK_EXPORT QString clickEventArgument(const QString& text, bool* ok = nullptr);

} // namespace Vesk::Document
