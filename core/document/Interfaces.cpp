/*
 * Supplies the shared behaviour of the document interfaces: ordering stories, comparing items,
 * turning places into ranges and back, and answering sound and page-mark queries. Places on a page
 * are worked out by IRange, after IPage has picked the range that stands for its text. Sound
 * queries pass to the factory set on the document. Page marks are kept by LibraryService, and the
 * document only translates between its pages and the stored section and page numbers.
 */
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IFormat.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/IResearch.h"
#include "core/document/ISection.h"
#include "core/document/ISound.h"
#include "core/document/IStory.h"
#include "core/library/LibraryService.h"

#include <QtGlobal>

#include <exception>

namespace Vesk::Document {

IStory::~IStory() = default;

bool IStory::operator==(const IStory& other) const
{
    return getType() == other.getType() && getName() == other.getName();
}

bool IStory::operator<(const IStory& other) const
{
    // The numeric values of StoryType decide the order, so reordering its enumerators reorders the
    // stories. Names only break ties.
    if (getType() != other.getType())
        return int(getType()) < int(other.getType());
    return getName() < other.getName();
}

bool IStory::operator>(const IStory& other) const
{
    return other < *this;
}

ISection::~ISection() = default;
IDocItem::~IDocItem() = default;

bool IDocItem::operator==(const IDocItem& other) const
{
    // A serial number places an item within its own document, so the document has to match as
    // well.
    return getSerialNo() == other.getSerialNo() && getDocument() == other.getDocument();
}

IPageLayout::~IPageLayout() = default;
IPageBreak::~IPageBreak() = default;
IPage::~IPage() = default;
IFormat::~IFormat() = default;
IFormatFactory::~IFormatFactory() = default;
IResearch::~IResearch() = default;
ISound::~ISound() = default;
ISoundFactory::~ISoundFactory() = default;

bool RangeBoundary::isEndOfItem() const
{
    // With a length of 10, offsets 10 and above are at the end and 9 is not. In an item of length
    // 0, offset 0 is already the end.
    return m_item && m_offset >= m_item->getLength();
}

std::shared_ptr<IRange> RangeBoundary::toRange(const RangeBoundary& end) const
{
    if (!m_item)
        return nullptr;
    auto range = m_item->getRange();
    if (!range)
        return nullptr;
    // A null end gives a range that starts and ends at this place.
    const RangeBoundary& last = end.isNull() ? *this : end;
    if (!range->setRange(m_item, m_offset, last.getItem(), last.getOffset()))
        return nullptr;
    return range;
}

std::shared_ptr<IRange> IPage::textRange() const
{
    const auto ranges = getRanges();
    for (const auto& r : ranges) {
        auto story = r ? r->getStory() : nullptr;
        if (story && story->getType() == StoryType::MainText)
            return r;
    }
    // Without main text the page's first range stands in, so a page holding only other stories
    // still has a text range. That entry may itself be null, which callers check.
    return ranges.isEmpty() ? nullptr : ranges.first();
}

RangeBoundary IPage::getRangeBoundary(int offset, RangeUnit unit, bool fromStart) const
{
    auto range = textRange();
    if (!range || !range->isValid())
        return {};
    // Work on a clone, because moving the page's own range would change what the page covers.
    auto moved = range->clone();
    if (fromStart) {
        moved->moveStart(offset, unit);
        return moved->getStartBoundary();
    }
    // An offset of 5 means five units back from the page's end here, but five units forward from
    // its start above. Moves are bounded by the story, not by the page, so a large offset can land
    // on another page.
    moved->moveEnd(-offset, unit);
    return moved->getEndBoundary();
}

int IPage::findRangeBoundary(const RangeBoundary& boundary, RangeUnit unit) const
{
    // Counts from the start of the same range that getRangeBoundary uses, so it reverses that
    // method's fromStart case for places on the page.
    auto range = textRange();
    return range ? range->findBoundary(boundary, unit) : -1;
}

bool IPage::isMarked() const
{
    return false;
}

void IPage::setMark(bool) {}

IDocument::~IDocument() = default;

QAbstractProxyModel* IDocument::getTOCList() const
{
    return nullptr;
}

std::function<void(QString)> IDocument::getTOCListFilterFunction() const
{
    // An empty function: callers must test it before calling, since invoking it throws
    // std::bad_function_call.
    return {};
}

int IDocument::getStoryItemsCount(const std::shared_ptr<const IStory>& story) const
{
    auto range = getStoryRange(story);
    if (!range || !range->isValid())
        return 0;
    return range->getEndItem()->getSerialNo() - range->getStartItem()->getSerialNo();
}

QStringList IDocument::getItemContexts(const QVector<std::shared_ptr<const IDocItem>>& items) const
{
    QStringList contexts;
    contexts.reserve(items.size());
    // A null item still adds an empty string, so that contexts[i] belongs to items[i].
    for (const auto& item : items)
        contexts << (item ? item->getContext() : QString());
    return contexts;
}

QStringList IDocument::getItemStartPageNumbers(const QVector<std::shared_ptr<const IDocItem>>& items) const
{
    QStringList numbers;
    numbers.reserve(items.size());
    for (const auto& item : items) {
        const auto range = item ? item->getRange() : nullptr;
        const auto page = range ? range->getStartPage() : nullptr;
        // A missing item, range or page adds an empty number instead of being skipped, which keeps
        // the two lists aligned.
        numbers << (page ? page->getNumber() : QString());
    }
    return numbers;
}

QVector<StoryPageBreak> IDocument::getStoryPageBreaks(const std::shared_ptr<const IStory>& story) const
{
    QVector<StoryPageBreak> breaks;
    if (!story)
        return breaks;
    for (const auto& page : getPages()) {
        const auto pageBreak = page ? page->getBreak(story) : nullptr;
        const auto at = pageBreak ? pageBreak->getRange() : nullptr;
        // Pages without a break in this story are left out, so an entry's index is not its page's;
        // the stored position tells which page it belongs to.
        if (at && at->getStartItem())
            breaks.push_back({page->getPosition(), at->getStartItem()->getSerialNo(), at->getStartOffset()});
    }
    return breaks;
}

void IDocument::setSoundFactory(std::shared_ptr<ISoundFactory> factory)
{
    m_soundFactory = std::move(factory);
}

QVector<std::shared_ptr<ISound>> IDocument::getSounds(const IRange* range) const
{
    return m_soundFactory ? m_soundFactory->getSounds(range) : QVector<std::shared_ptr<ISound>>();
}

std::shared_ptr<ISound> IDocument::getSound(const QString& id) const
{
    return m_soundFactory ? m_soundFactory->getSound(id) : nullptr;
}

bool IDocument::hasSound() const
{
    // True as soon as a factory is set, even if it holds no recordings; setting a null factory
    // turns sound off again.
    return m_soundFactory != nullptr;
}

namespace {

// A mark names the section its page starts in; the page-mark symbol in the
// text names the page's topmost section. Both count.
QVector<std::shared_ptr<const ISection>> markSections(const IDocument& document, const IPage& page)
{
    QVector<std::shared_ptr<const ISection>> sections;
    // The start section goes in first when there is one, and setPageMark relies on that order to
    // choose where a new mark is stored.
    if (const auto range = page.getRange(document.getMainStory()))
        if (const auto start = range->getStartSection())
            sections << start;
    if (const auto top = page.getTopmostSection())
        if (sections.isEmpty() || sections.first()->getSectionNumber() != top->getSectionNumber())
            sections << top;
    return sections;
}

} // namespace

bool IDocument::isPageMarked(const IPage* page) const
{
    if (!page)
        return false;
    auto* service = Library::LibraryService::getInstance();
    const QString number = page->getNumber();
    // The text is drawn with or without the marks: a page-mark store that
    // cannot be read must not keep the book from being read.
    try {
        for (const auto& section : markSections(*this, *page))
            if (service->isPageMarked(getId(), section->getSectionNumber(), number))
                return true;
    } catch (const std::exception& e) {
        qWarning("Page marks cannot be read: %s", e.what());
    }
    return false;
}

void IDocument::setPageMark(const IPage* page, bool marked)
{
    if (!page)
        return;
    const auto sections = markSections(*this, *page);
    if (sections.isEmpty())
        return;
    auto* service = Library::LibraryService::getInstance();
    if (marked) {
        // A new mark is written under one section only, since isPageMarked accepts a match on
        // either. Errors from the store are not caught here and reach the caller.
        const auto& section = sections.first();
        service->addPageMark(getId(), section->getSectionNumber(), section->getTitle(), page->getNumber(),
                             QString());
        return;
    }
    // Removal has to cover both sections: a mark left under the other one would keep the page
    // marked.
    for (const auto& section : sections)
        service->removePageMark(getId(), section->getSectionNumber(), page->getNumber(), true, true);
}

QVector<std::shared_ptr<IPage>> IDocument::getPageMarks(const QString& documentId) const
{
    QVector<std::shared_ptr<IPage>> pages;
    for (const auto& mark :
         Library::LibraryService::getInstance()->getPageMarks(documentId.isEmpty() ? getId() : documentId))
        if (auto page = getPageByNo(mark.getSectionTitle(), mark.getPageNumber()))
            pages << page;
    return pages;
}

IFormatFactory* IDocument::getFormatFactory() const
{
    return nullptr;
}

} // namespace Vesk::Document
