/*
 * Builds the address line shown for a place in a book, and turns a book's items into the records
 * the indexer takes. A read fills the reader's queue with document items, and next() converts them
 * one by one, so formats and page lookups are paid for only when an item is handed out. Each read
 * starts the queue over, so a new read drops whatever was not yet fetched. The address line of
 * each record goes through the same display address code that any IAddress uses.
 */
#include "core/document/ItemReader.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IFormat.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/text/TextDirection.h"

#include <QDebug>

namespace Vesk::Document {

IAddress::~IAddress() = default;

QString IAddress::getDisplayAddress(const QVector<DisplayAddressFields>& fields) const
{
    const auto document = getDocument();
    QStringList parts;
    for (DisplayAddressFields field : fields) {
        QString part;
        switch (field) {
        case DisplayAddressFields::Title:
            if (document) {
                part = document->getTitle(TitleType::Short);
                if (part.isEmpty())
                    part = document->getTitle(TitleType::Main);
            }
            break;
        case DisplayAddressFields::Volume:
            // A serial number of 0 or less leaves the part empty, so neither a number nor a
            // separator appears for it.
            if (document && document->getSerialNo() > 0)
                part = QString::number(document->getSerialNo());
            break;
        case DisplayAddressFields::Page:
            part = getPageNumber();
            break;
        }
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral("، "));
}

namespace SearchIndex {

IItem::~IItem() = default;
IItemReader::~IItemReader() = default;

SimpleItem::SimpleItem(ItemUnit unit, int serialNo, StoryType storyType, QString storyName)
    : unit(unit), serialNo(serialNo), storyType(storyType), storyName(std::move(storyName))
{}

namespace {

// Lends the formatting of IAddress to a document and page number already at hand, without a
// booklet.
class ItemAddress : public IAddress
{
public:
    ItemAddress(std::shared_ptr<const IDocument> document, QString page)
        : m_document(std::move(document)), m_page(std::move(page))
    {}
    std::shared_ptr<const IDocument> getDocument() const override { return m_document; }
    std::shared_ptr<Library::Booklet> getBooklet() const override { return nullptr; }
    QString getPageNumber() const override { return m_page; }

private:
    std::shared_ptr<const IDocument> m_document;
    QString m_page;
};

// Stories are compared by type and name, not by pointer. An item without a story matches none.
bool sameStory(const IDocItem& item, const IStory& story)
{
    const auto own = item.getStory();
    return own && own->getType() == story.getType() && own->getName() == story.getName();
}

} // namespace

QString itemAddressTitle(std::shared_ptr<const IDocument> document, const QString& pageNumber)
{
    const ItemAddress address(std::move(document), pageNumber);
    QString title = address.getDisplayAddress({DisplayAddressFields::Title});
    // A title in Latin letters, such as the file name of a PDF book without
    // a title of its own, would take the numbers after it into its run and
    // have its own reordered in a right-to-left line: it goes apart as a
    // left-to-right run, whose digits the views leave as written.
    if (Utility::firstLetterDirection(title, Qt::RightToLeft) == Qt::LeftToRight)
        title = Utility::isolateLeftToRight(title);
    // Volume and page are fetched apart from the title so that the isolation above wraps the title
    // alone.
    const QString place =
        address.getDisplayAddress({DisplayAddressFields::Volume, DisplayAddressFields::Page});
    // With one side empty the sum is just the other side, so no separator is left dangling: an
    // empty title with volume 3 and page 12 gives "3، 12".
    if (title.isEmpty() || place.isEmpty())
        return title + place;
    return title + QStringLiteral("، ") + place;
}

SimpleItemReader::SimpleItemReader(std::shared_ptr<const IDocument> document, ItemUnit unit)
    : m_document(std::move(document)), m_unit(unit)
{}

void SimpleItemReader::readAll()
{
    m_queue.clear();
    m_next = 0;
    if (m_document) {
        for (const auto& range : m_document->getStoryRanges()) {
            const auto story = range ? range->getStory() : nullptr;
            if (!story)
                continue;
            // Items of other stories may lie between a story's first and last.
            for (const auto& item : range->getItems())
                if (sameStory(*item, *story))
                    m_queue << item;
        }
    }
    m_count = m_queue.size();
}

// A missing document or story, or a position without an item, leaves the queue empty: count() is
// then 0 and the first next() returns null.
void SimpleItemReader::readOne(int position, const std::shared_ptr<const IStory>& story)
{
    m_queue.clear();
    m_next = 0;
    if (m_document && story)
        if (auto item = m_document->getItemBySerialNo(story, position))
            m_queue << item;
    m_count = m_queue.size();
}

std::shared_ptr<IItem> SimpleItemReader::next()
{
    if (m_next >= m_queue.size())
        return nullptr;
    const auto docItem = m_queue.at(m_next);
    // The slot is emptied but not removed, so m_next stays a valid index while the queue lets go
    // of items already handed out. docItem holds its own reference, which keeps the item alive for
    // the rest of the call.
    m_queue[m_next++].reset();
    const auto story = docItem->getStory();
    auto item = std::make_shared<SimpleItem>(m_unit, docItem->getSerialNo(),
                                             story ? story->getType() : StoryType::MainText,
                                             story ? story->getName() : QString());
    const auto range = docItem->getRange();
    // An item without a range is still returned, with only its unit, serial number and story,
    // because a null result would tell the caller that the queue has ended.
    if (!range)
        return item;
    item->texts << range->getPlainText();
    const QVector<FormatType> kinds{FormatType::Heading, FormatType::Ayah, FormatType::Hadith, FormatType::Poem};
    for (const auto& format : range->getFormats(kinds, 0)) {
        // A format without a range adds an empty string, so each list keeps one entry per format.
        const QString text = format->getRange() ? format->getRange()->getPlainText() : QString();
        switch (format->getType()) {
        case FormatType::Heading:
            item->titles << text;
            break;
        case FormatType::Ayah:
            item->ayat << text;
            break;
        case FormatType::Hadith:
            item->hadithes << text;
            break;
        // Stands for Poem, the one kind requested above that has no case of its own. A kind added
        // to that list needs its own case, or its text lands among the poems.
        default:
            item->poems << text;
            break;
        }
    }
    const auto page = range->getStartPage();
    item->addressTitle = itemAddressTitle(m_document, page ? page->getNumber() : QString());
    return item;
}

} // namespace SearchIndex

} // namespace Vesk::Document
