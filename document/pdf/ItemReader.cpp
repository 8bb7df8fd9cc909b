/*
 * Feeds page texts to the search index through a small queue of page indexes. readAll() or
 * readOne() fills the queue and sets the cursor back to its start, then next() reads one page's
 * text at a time until it returns null.
 */
#include "document/pdf/ItemReader.h"

#include "document/pdf/Document.h"
#include "document/pdf/Items.h"

namespace Vesk::Document::PDF {

ItemReader::ItemReader(std::shared_ptr<const Document> document, ItemUnit unit)
    : m_document(std::move(document)), m_unit(unit)
{}

void ItemReader::readAll()
{
    m_pages.clear();
    m_next = 0;
    const int count = m_document->getPageCount();
    for (int i = 0; i < count; ++i)
        m_pages << i;
}

void ItemReader::readOne(int position, const std::shared_ptr<const IStory>& story)
{
    m_pages.clear();
    m_next = 0;
    // A story the book lacks, or a position with no item, leaves the queue empty, so the first
    // next() returns null.
    if (Story::fromStory(story) && m_document->getItemBySerialNo(story, position))
        m_pages << position;
}

std::shared_ptr<SearchIndex::IItem> ItemReader::next()
{
    if (m_next >= m_pages.size())
        return nullptr;
    const int page = m_pages.at(m_next++);
    auto item = std::make_shared<SearchIndex::SimpleItem>(m_unit, page, StoryType::MainText, QString());
    item->texts << m_document->getPageText(page);
    // A page's number is its index from 1, as the viewer counts.
    item->addressTitle = SearchIndex::itemAddressTitle(m_document, QString::number(page + 1));
    return item;
}

} // namespace Vesk::Document::PDF
