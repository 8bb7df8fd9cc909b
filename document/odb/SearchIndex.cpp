/*
 * Turns a book's database into items for the full-text index, one for each stretch of a story that
 * begins at a page break. A read first fills a queue with items that hold only cutting
 * instructions: pieces of markup and the offsets to stop at. The text is made in next(), which
 * runs one shared filter over the entries of the head item. That filter keeps its place between
 * items, and the open regions, the contents title and the booklet index are carried along too, so
 * items have to be taken in queue order. Each new read begins with reset(), which drops this
 * carried state.
 */
#include "document/odb/SearchIndex.h"

#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/library/Booklet.h"
#include "core/library/Indexer.h"
#include "core/library/LibraryService.h"
#include "core/settings/AppConfig.h"
#include "core/xml/PlainCharReader.h"
#include "core/xml/XmlRegionFilter.h"
#include "document/odb/Document.h"
#include "document/odb/Mapping.h"
#include "document/odb/MappingPages.h"
#include "document/odb/PageViews.h"

#include <algorithm>

namespace Vesk::Document::ODB::SearchIndex {

namespace {

// The values are positions in the filter list built in the PageItemReader constructor, and the
// callbacks and isInRegion() use the same numbers. A change of order here must be made there as
// well.
enum Region
{
    Headings = 0,
    Verses = 1,
    Hadiths = 2,
    Poems = 3,
    Introduction = 4
};

// The address of an item while its title is made.
class SearchAddress : public IAddress
{
public:
    SearchAddress(std::shared_ptr<const IDocument> document, std::shared_ptr<Library::Booklet> booklet,
                  QString pageNumber)
        : m_document(std::move(document)), m_booklet(std::move(booklet)), m_pageNumber(std::move(pageNumber))
    {}
    std::shared_ptr<const IDocument> getDocument() const override { return m_document; }
    std::shared_ptr<Library::Booklet> getBooklet() const override { return m_booklet; }
    QString getPageNumber() const override { return m_pageNumber; }

private:
    std::shared_ptr<const IDocument> m_document;
    std::shared_ptr<Library::Booklet> m_booklet;
    QString m_pageNumber;
};

} // namespace

Item::Item(ItemUnit unit, int serialNo, QString pageNumber, StoryType storyType, QString storyName)
    : unit(unit), serialNo(serialNo), pageNumber(std::move(pageNumber)), storyType(storyType),
      storyName(std::move(storyName))
{}

// The markup comes from the first row of an item. Further rows with the same id add only their
// page break.
DocItemWithPageBreaks::DocItemWithPageBreaks(const DocItemWithPageBreak& row)
    : docItemId(row.getId()), storyType(row.getStoryType()), storyName(row.getStoryName()),
      markup(QString::fromUtf8(row.getContext()))
{
    if (row.hasPageBreak())
        addPageBreak(row);
}

// Breaks keep the order of the rows. readAll() cuts from one break to the next and the filter only
// moves forward, so the offsets have to come in rising order.
void DocItemWithPageBreaks::addPageBreak(const DocItemWithPageBreak& row)
{
    auto info = std::make_shared<PageBreakInfo>();
    info->pagePosition = row.getPagePosition();
    info->pageNumber = row.getPageNumber();
    info->startOffset = row.getStartOffset();
    pageBreaks << info;
}

PageItemReader::PageItemReader(std::shared_ptr<const Document> document) : m_document(std::move(document))
{
    IFormatFactory* factory = m_document->getFormatFactory();
    // The order must match Region. The introduction takes two filters because separate elements
    // mark its beginning and its end.
    const QVector<Xml::XmlRegionFilter> regions{
        Xml::XmlRegionFilter(factory->createXmlElementFilter(FormatType::Heading)),
        Xml::XmlRegionFilter(factory->createXmlElementFilter(FormatType::Ayah)),
        Xml::XmlRegionFilter(factory->createXmlElementFilter(FormatType::Hadith)),
        Xml::XmlRegionFilter(factory->createXmlElementFilter(FormatType::Poem)),
        Xml::XmlRegionFilter(factory->createXmlElementFilter(FormatType::BeginIntroduction),
                             factory->createXmlElementFilter(FormatType::EndIntroduction)),
    };
    m_filter = std::make_shared<Xml::XmlRegionPlainFilter>(Library::Indexer::createPlainCharReader(factory),
                                                           regions);
    m_filter->setRegionOpenedCallback(
        [this](int region, const Xml::XmlElement& element) { onRegionOpened(region, element); });
    m_filter->setRegionClosedCallback(
        [this](int region, const Xml::XmlElement& element) { onRegionClosed(region, element); });
    if (AppConfig::instance()->hasConfig(Feature::Booklets)) {
        m_booklets = Library::LibraryService::getInstance()->getBookletsOfDocument(m_document->getId());
        // Null entries go first because the sort below dereferences each pointer. The sort by
        // start page is what lets setBookletOfCurrentPage() walk the list with a single index.
        m_booklets.erase(std::remove(m_booklets.begin(), m_booklets.end(), nullptr), m_booklets.end());
        std::sort(m_booklets.begin(), m_booklets.end(), [](const auto& a, const auto& b) {
            return a->getStartPagePosition() < b->getStartPagePosition();
        });
    }
}

PageItemReader::~PageItemReader() = default;

// Clears what one read leaves for the next. The filter is not touched, since the first entry
// queued by either kind of read carries text and restarts it; the booklet list does not depend on
// the read and stays.
void PageItemReader::reset()
{
    m_queue.resize(0);
    m_first = 0;
    m_count = 0;
    m_regionsOpenState.clear();
    m_bookletIndex = 0;
    m_currentTocTitle.clear();
    m_tocTitlePending = false;
    m_pageTocTitles.clear();
    m_passedAtEnd = false;
}

void PageItemReader::readAll()
{
    reset();
    auto tm = Document::getTransaction(m_document->database().get());
    const auto rows = Db::view<DocItemWithPageBreak>(tm.database());

    // The items with their page breaks; leading items on no page are left out.
    QVector<std::shared_ptr<DocItemWithPageBreaks>> items;
    for (const DocItemWithPageBreak& row : rows) {
        if (items.isEmpty() && !row.hasPageBreak()) {
            Library::LibraryService::getInstance()->logImport(
                QStringLiteral("Warning: DocItem %1 of Document %2 is not in any page!")
                    .arg(row.getId())
                    .arg(m_document->getId()));
            continue;
        }
        // Only the last item is compared, so the rows of one item must be adjacent. Otherwise its
        // markup would be queued twice.
        if (!items.isEmpty() && items.last()->docItemId == row.getId()) {
            if (row.hasPageBreak())
                items.last()->addPageBreak(row);
            continue;
        }
        items << std::make_shared<DocItemWithPageBreaks>(row);
    }

    // Pages are cut from the items at their breaks; text before an item's
    // first break ends the page open before it, in the same kind of story.
    std::shared_ptr<Item> open;
    for (int i = 0; i < items.size(); ++i) {
        const DocItemWithPageBreaks& entry = *items.at(i);
        const auto& breaks = entry.pageBreaks;
        // An item without a break lies wholly on the page already open and is added to it in full.
        if (breaks.isEmpty()) {
            if (open)
                open->addParag(entry.markup);
            continue;
        }
        // At the start of the book or of another kind of story, the text before the first break
        // belongs to no earlier page. It then goes to the new page, whatever the offset of that
        // first break.
        const bool fresh = i == 0 || entry.storyType != items.at(i - 1)->storyType;
        if (!fresh && open)
            open->addParag(entry.markup, breaks.first()->startOffset);
        // With breaks at 40 and 90, an item that is not fresh gives the open page its text up to
        // 40, the first new page goes on to 90 and the second takes the rest. A fresh item gives
        // its first page everything up to 90. Only the first entry carries the markup; the later
        // ones go on from where the filter stopped.
        for (int k = 0; k < breaks.size(); ++k) {
            const PageBreakInfo& at = *breaks.at(k);
            open = std::make_shared<Item>(ItemUnit::Page, at.pagePosition, at.pageNumber, entry.storyType,
                                          entry.storyName);
            m_queue << open;
            const bool hasNext = k + 1 < breaks.size();
            if (k == 0 && fresh) {
                if (hasNext)
                    open->addParag(entry.markup, breaks.at(k + 1)->startOffset);
                else
                    open->addParag(entry.markup);
            } else if (hasNext) {
                open->addParag(breaks.at(k + 1)->startOffset);
            } else {
                open->addParag();
            }
        }
    }
    // The total of the read; it does not shrink as next() hands items out.
    m_count = m_queue.size();
}

void PageItemReader::readOne(int position, const std::shared_ptr<const IStory>& story)
{
    reset();
    const auto page = m_document->getPageByPosition(position);
    const auto range = page && story ? page->getRange(story) : nullptr;
    // A null story or an empty range also ends here, with an empty queue and a count of 0.
    if (!range || range->isEmpty())
        return;
    auto item = std::make_shared<Item>(ItemUnit::Page, position, page->getNumber(), story->getType(),
                                       story->getName());
    for (const auto& part : range->getItemRanges())
        item->addParag(part->getXml().getStructuredContent());
    // No earlier pages are read here that could supply the title in force, so it is taken from the
    // range. It has to be set after reset(), which clears it.
    m_currentTocTitle = range->getTocTitle(nullptr);
    m_queue << item;
    m_count = 1;
}

// The head stays in place until its formats, booklet and address are set, because those steps and
// the filter's callbacks find the item through m_first. After the last item the result is null.
std::shared_ptr<IItem> PageItemReader::next()
{
    if (m_first >= m_queue.size())
        return nullptr;
    setFormatsOfCurrentPage();
    setAddressOfCurrentPage(setBookletOfCurrentPage());
    auto item = std::move(m_queue[m_first++]);
    return item;
}

void PageItemReader::setFormatsOfCurrentPage()
{
    Item& item = *m_queue.at(m_first);
    // Another item with the same page position may have been read before, for instance from
    // another story. Its title is used again in place of the one left by the page read last.
    if (m_pageTocTitles.contains(item.serialNo))
        m_currentTocTitle = m_pageTocTitles.value(item.serialNo);
    item.tocTitle = m_currentTocTitle;
    // Stays set until a character outside a heading is read or a heading closes, so only a heading
    // at the very top can replace the page's title.
    m_tocTitlePending = true;
    item.titles.insertNewString();
    item.ayat.insertNewString();
    item.hadithes.insertNewString();
    item.poems.insertNewString();

    Xml::XmlRegionPlainFilter& filter = *m_filter;
    for (const Item::Parag& parag : qAsConst(item.parags)) {
        item.texts.insertNewString();
        if (parag.hasText) {
            filter.reset(parag.text);
            m_passedAtEnd = false;
            // A region may span several items, as an introduction does, so those open at the end
            // of the last entry are opened again in the new markup.
            if (!m_regionsOpenState.isEmpty())
                filter.setRegionsOpenState(m_regionsOpenState);
        }
        while (!filter.atEnd()) {
            if (parag.hasEnd) {
                // The character an entry stopped at is the next page's first:
                // passing on again would lose it.
                if (!m_passedAtEnd && filter.gotoNext().isNull())
                    break;
                // The offset is checked again even when no new character was passed. With two
                // breaks at 40, the page between them stops at once and stays empty, and the
                // waiting character goes on to the page after it.
                m_passedAtEnd = filter.offset() >= parag.endOffset;
                if (m_passedAtEnd)
                    break;
            }
            m_passedAtEnd = false;
            if (!filter.readNext())
                continue;
            // On a page that begins inside an item, characters with no source text behind them are
            // dropped until the page has some text, so that it does not start with one.
            if (!parag.hasText && filter.resultSourceText().isEmpty() && item.texts.getResult().isEmpty())
                continue;
            const QChar c = filter.resultCharacter();
            item.texts.appendToRecentString(c);
            if (filter.isInRegion(Headings))
                item.titles.appendToRecentString(c);
            else
                m_tocTitlePending = false;
            if (filter.isInRegion(Verses))
                item.ayat.appendToRecentString(c);
            if (filter.isInRegion(Hadiths))
                item.hadithes.appendToRecentString(c);
            if (filter.isInRegion(Poems))
                item.poems.appendToRecentString(c);
            if (!item.preface && filter.isInRegion(Introduction))
                item.preface = true;
        }
        m_regionsOpenState = filter.getRegionsOpenState();
    }
    item.parags.clear();
    // Stored after the entries are read, since a heading at the top may have changed the title
    // meanwhile.
    m_pageTocTitles.insert(item.serialNo, item.tocTitle);
}

void PageItemReader::onRegionOpened(int region, const Xml::XmlElement&)
{
    if (m_first >= m_queue.size())
        return;
    Item& item = *m_queue.at(m_first);
    switch (region) {
    case Headings:
        item.titles.insertNewString();
        break;
    case Verses:
        item.ayat.insertNewString();
        break;
    case Hadiths:
        item.hadithes.insertNewString();
        break;
    case Poems:
        item.poems.insertNewString();
        break;
    default:
        break;
    }
}

// If title A is in force and a page opens with heading B, the page gets B. If other text comes
// before B, the page keeps A and B counts from the next page on. A second heading on the page also
// changes only the title carried forward.
void PageItemReader::onRegionClosed(int region, const Xml::XmlElement&)
{
    if (region != Headings || m_first >= m_queue.size())
        return;
    Item& item = *m_queue.at(m_first);
    const QStringList titles = item.titles.getResult();
    if (!titles.isEmpty())
        m_currentTocTitle = titles.last();
    if (m_tocTitlePending) {
        item.tocTitle = m_currentTocTitle;
        m_tocTitlePending = false;
    }
}

// The index never steps back before reset(). With booklets on pages 1 to 10 and 15 to 20, page 12
// passes the first and stops before the second, which page 15 then matches. On a match the index
// stays on that booklet, as the following pages may belong to it too.
bool PageItemReader::setBookletOfCurrentPage()
{
    if (!AppConfig::instance()->hasConfig(Feature::Booklets))
        return false;
    Item& item = *m_queue.at(m_first);
    const int position = item.serialNo;
    while (m_bookletIndex < m_booklets.size()) {
        const auto& booklet = m_booklets.at(m_bookletIndex);
        if (position < booklet->getStartPagePosition())
            return false;
        if (position <= booklet->getEndPagePosition()) {
            item.extraDocumentTypes.push_back(DocumentType::Booklet);
            item.extraDocumentIds << booklet->getId();
            item.extraSeriesIds << booklet->getSeriesId();
            return true;
        }
        ++m_bookletIndex;
    }
    return false;
}

// Relies on m_bookletIndex still pointing at the match, so it has to run straight after
// setBookletOfCurrentPage(). Without a match the address is made with a null booklet.
void PageItemReader::setAddressOfCurrentPage(bool hasBooklet)
{
    Item& item = *m_queue.at(m_first);
    const auto booklet = hasBooklet ? m_booklets.at(m_bookletIndex) : nullptr;
    item.addressTitle = SearchAddress(m_document, booklet, item.pageNumber)
                            .getDisplayAddress({DisplayAddressFields::Title, DisplayAddressFields::Volume,
                                                DisplayAddressFields::Page});
}

} // namespace Vesk::Document::ODB::SearchIndex
