/*
 * Builds the page-sized pieces by which a PDF book is walked. Items, pages and sections hold a
 * weak reference to the document and lock it when a call needs it, so they don't keep the book
 * alive; once it is gone, such calls return empty, or throw for a section's range. A page index is
 * nearly the whole state, so stepping to a neighbour or asking for a break makes a fresh object.
 */
#include "document/pdf/Items.h"

#include "document/pdf/Document.h"
#include "document/pdf/Range.h"

#include <stdexcept>

namespace Vesk::Document::PDF {

DocItem::DocItem(std::weak_ptr<const Document> document, int serialNo)
    : m_document(std::move(document)), m_serialNo(serialNo), m_story(std::make_shared<Story>())
{}

// The shared-from-this part is not copied.
DocItem::DocItem(const DocItem& other)
    : IDocItem(other), std::enable_shared_from_this<DocItem>(), m_document(other.m_document),
      m_serialNo(other.m_serialNo), m_story(other.m_story), m_content(other.m_content),
      m_length(other.m_length)
{}

DocItem& DocItem::operator=(const DocItem& other)
{
    m_document = other.m_document;
    m_serialNo = other.m_serialNo;
    m_story = other.m_story;
    m_content = other.m_content;
    m_length = other.m_length;
    return *this;
}

QString DocItem::getItemId() const
{
    return QString::number(m_serialNo);
}

std::shared_ptr<IRange> DocItem::getRange() const
{
    if (!m_story)
        throw std::runtime_error("item's story is null!");
    // The range gets a copy because this item may be a temporary, as in Page::getRange(), and
    // shared_from_this() needs a shared_ptr owner. Start and end are the same copy, from 0 to the
    // item's length.
    auto self = std::shared_ptr<const DocItem>(new DocItem(*this));
    return std::make_shared<Range>(self, 0, self, getLength());
}

std::shared_ptr<IStory> DocItem::getStory() const
{
    return m_story;
}

std::shared_ptr<IDocItem> DocItem::next() const
{
    auto document = m_document.lock();
    // The last index is the page count less 1: in a book of 3 pages, item 2 has no next.
    if (!document || m_serialNo >= document->getPageCount() - 1)
        return {};
    return std::shared_ptr<IDocItem>(new DocItem(m_document, m_serialNo + 1));
}

std::shared_ptr<IDocItem> DocItem::previous() const
{
    if (m_serialNo < 1)
        return {};
    return std::shared_ptr<IDocItem>(new DocItem(m_document, m_serialNo - 1));
}

std::shared_ptr<const IDocument> DocItem::getDocument() const
{
    return m_document.lock();
}

QString DocItem::getContext() const
{
    return QString::fromUtf8(m_content);
}

int DocItem::getLength() const
{
    // Counted once and kept; -1 means not counted yet. The length is in UTF-16 units of the
    // decoded text, not in bytes: an "é" of two UTF-8 bytes counts as 1.
    if (m_length == -1)
        m_length = getContext().size();
    return m_length;
}

bool DocItem::operator==(const DocItem& other) const
{
    return getDocument() == other.getDocument() && m_serialNo == other.m_serialNo;
}

PageBreak::PageBreak(std::shared_ptr<IPage> page, std::shared_ptr<const DocItem> item)
    : m_page(std::move(page)), m_item(std::move(item))
{}

std::shared_ptr<IRange> PageBreak::getRange() const
{
    // A break is the empty span at the very start of its page, so both ends are the same item at
    // offset 0.
    return std::make_shared<Range>(m_item, 0, m_item, 0);
}

Page::Page(std::weak_ptr<const Document> document, int index)
    : m_document(std::move(document)), m_serialNo(index), m_number(QString::number(index + 1))
{}

Page::Page(std::weak_ptr<const Document> document, const QString& number)
    : m_document(std::move(document)), m_number(number)
{
    bool ok = false;
    const int value = number.toInt(&ok);
    // "12" gives index 11. Text that is no number, such as "iv", gives -1 while the number text is
    // kept; next() from there leads to page 0 if the book has pages.
    m_serialNo = ok ? value - 1 : -1;
}

std::shared_ptr<IPageBreak> Page::getBreak(const std::shared_ptr<const IStory>&) const
{
    return std::make_shared<PageBreak>(std::shared_ptr<IPage>(new Page(*this)),
                                       std::shared_ptr<const DocItem>(new DocItem(m_document, m_serialNo)));
}

QVector<std::shared_ptr<IPageBreak>> Page::getBreaks() const
{
    QVector<std::shared_ptr<IPageBreak>> breaks;
    auto document = m_document.lock();
    if (!document)
        return breaks;
    const int count = document->getPageCount();
    // These are the breaks of the whole book, not just of this page; the story can be empty since
    // getBreak() ignores it.
    for (int i = 0; i < count; ++i)
        breaks.append(Page(m_document, i).getBreak({}));
    return breaks;
}

std::shared_ptr<const ISection> Page::getTopmostSection() const
{
    const auto breaks = getBreaks();
    if (breaks.isEmpty())
        return {};
    const auto item = breaks.first()->getRange()->getStartItem();
    // DocItem::getSection() returns null, so for page items the result is null as well.
    const auto section = item ? item->getSection() : nullptr;
    return section ? section->getTopmostParent() : nullptr;
}

std::shared_ptr<const IDocItem> Page::getStartItem(const std::shared_ptr<const IStory>& story) const
{
    return getBreak(story)->getRange()->getStartItem();
}

QVector<std::shared_ptr<IRange>> Page::getRanges() const
{
    auto document = m_document.lock();
    if (!document)
        return {};
    return {getRange(document->getMainStory())};
}

std::shared_ptr<IRange> Page::getRange(const std::shared_ptr<const IStory>& story) const
{
    if (!story)
        return {};
    return DocItem(m_document, m_serialNo).getRange();
}

std::shared_ptr<IPage> Page::next() const
{
    auto document = m_document.lock();
    if (!document || m_serialNo >= document->getPageCount() - 1)
        return {};
    return std::shared_ptr<IPage>(new Page(m_document, m_serialNo + 1));
}

std::shared_ptr<IPage> Page::previous() const
{
    if (m_serialNo < 1)
        return {};
    return std::shared_ptr<IPage>(new Page(m_document, m_serialNo - 1));
}

std::shared_ptr<const Story> Story::fromStory(const std::shared_ptr<const IStory>& story)
{
    if (!story)
        return {};
    if (auto own = std::dynamic_pointer_cast<const Story>(story))
        return own;
    // A story of another class is matched by value: unnamed main text is rebuilt as a Story, and
    // the rest is refused with null.
    if (story->getType() == StoryType::MainText && story->getName().isEmpty())
        return std::make_shared<Story>(story->getType(), story->getName());
    return {};
}

QVector<std::shared_ptr<IStory>> Story::fromType(StoryType type)
{
    if (type == StoryType::MainText)
        return {std::make_shared<Story>()};
    return {};
}

std::shared_ptr<const ISection> Section::getTopmostParent() const
{
    // Needs the section to be held by a shared_ptr already.
    return shared_from_this();
}

std::shared_ptr<IRange> Section::getRange(const std::shared_ptr<const IStory>& story) const
{
    const auto own = Story::fromStory(story);
    auto document = m_document.lock();
    if (!own || !document)
        throw std::runtime_error("The document does not include this story");
    return document->getStoryRange(own);
}

bool Section::operator==(const ISection& other) const
{
    const auto* section = dynamic_cast<const Section*>(&other);
    // Parent, type and title are constant here, so it is the document that tells two sections
    // apart.
    return section && section->m_document.lock() == m_document.lock() &&
           section->getParent() == getParent() && section->getType() == getType() &&
           section->getTitle() == getTitle();
}

} // namespace Vesk::Document::PDF
