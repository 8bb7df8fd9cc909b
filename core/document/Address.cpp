/*
 * Reduces a boundary to plain values, so an address holds no pointer into the book. The
 * constructor goes from item to document, page and section, and stops early when there is no item
 * or no page, leaving the fields not yet set at their defaults.
 */
#include "core/document/Address.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/document/IStory.h"

namespace Vesk::Document {

Address::Address(const RangeBoundary& boundary)
{
    const auto& item = boundary.getItem();
    if (!item)
        return;
    // Set before the page is looked up, so a boundary on no page still tells its book.
    if (auto document = item->getDocument())
        m_documentId = document->getId();
    auto here = boundary.toRange(RangeBoundary());
    auto page = here ? here->getStartPage() : nullptr;
    if (!page)
        return;
    if (auto section = page->getTopmostSection())
        m_sectionTitle = section->getTitle();
    m_pageNumber = page->getNumber();
    // Counted in the page's text of the boundary's own story, so that a
    // place in a footnote is an offset into the page's footnotes.
    auto pageRange = page->getRange(item->getStory());
    const int offset = pageRange ? pageRange->findBoundary(boundary, RangeUnit::Countable) : -1;
    // A place outside the page's range comes back as -1 and is stored as 0.
    m_offset = offset < 0 ? 0 : offset;
}

Address::Address(const QString& documentId, const QString& sectionTitle, const QString& pageNumber,
                 int offset)
    : m_documentId(documentId), m_sectionTitle(sectionTitle), m_pageNumber(pageNumber), m_offset(offset)
{}

bool Address::operator==(const Address& other) const
{
    return m_documentId == other.m_documentId && m_sectionTitle == other.m_sectionTitle &&
           m_pageNumber == other.m_pageNumber && m_offset == other.m_offset;
}

} // namespace Vesk::Document
