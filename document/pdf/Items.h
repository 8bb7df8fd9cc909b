/*
 * Declares the handles callers get for parts of a PDF book: items and pages by index, a single
 * story and one flat section. The working constructors of items, pages and sections are private,
 * so friend classes make them or they come from one another. The document is held weakly, while a
 * break holds its page and item strongly. Since one page is one item, the item serial, page serial
 * and page position are the same number.
 */
#pragma once

#include "core/document/IDocItem.h"
#include "core/document/IPage.h"
#include "core/document/ISection.h"
#include "core/document/IStory.h"
#include "platform/os/Export.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

namespace Vesk::Document::PDF {

class Document;
class Range;

// The item of one PDF page; its serial number is the page index.
class VESK_EXPORT DocItem : public IDocItem, public std::enable_shared_from_this<DocItem>
{
public:
    DocItem(const DocItem& other);
    DocItem& operator=(const DocItem& other);

    QString getItemId() const override;
    int getSerialNo() const override { return m_serialNo; }
    std::shared_ptr<IRange> getRange() const override;
    std::shared_ptr<IStory> getStory() const override;
    std::shared_ptr<ISection> getSection() const override { return {}; }
    std::shared_ptr<IDocItem> next() const override;
    std::shared_ptr<IDocItem> previous() const override;
    std::shared_ptr<const IDocument> getDocument() const override;
    QString getContext() const override;
    int getLength() const override;
    using IDocItem::operator==;
    bool operator==(const DocItem& other) const;

private:
    friend class Document;
    friend class Page;
    friend class Range;
    friend class PageBreak;
    // Private, so std::make_shared can't reach it; the friends use new inside a shared_ptr. The
    // index isn't checked against the page count.
    DocItem(std::weak_ptr<const Document> document, int serialNo);

    // Weak, so that an item still in use doesn't keep the document alive.
    std::weak_ptr<const Document> m_document;
    int m_serialNo = 0;
    // Each newly built item makes its own Story, while copies share it; compare stories by value,
    // not by pointer.
    std::shared_ptr<IStory> m_story;
    // UTF-8 bytes, decoded anew on each getContext() call.
    QByteArray m_content;
    // Mutable so the const getLength() can store its count; a copy takes the count along. Whatever
    // changes m_content must set this back to -1, or the old length stays.
    mutable int m_length = -1;
};

// Holds fixed zeros with no way to set them; Page::getLayout() returns null rather than one of
// these.
class VESK_EXPORT PageLayout : public IPageLayout
{
public:
    PageLayout() = default;
    int getStartPageNumber() const override { return m_startPageNumber; }
    int getId() const { return m_id; }

private:
    int m_id = 0;
    int m_startPageNumber = 0;
};

class VESK_EXPORT PageBreak : public IPageBreak
{
public:
    PageBreak(std::shared_ptr<IPage> page, std::shared_ptr<const DocItem> item);
    std::shared_ptr<IPage> getPage() const override { return m_page; }
    std::shared_ptr<IRange> getRange() const override;

private:
    // Page::getBreak() puts a copy of the page here, so the break stays usable after the page that
    // made it is gone.
    std::shared_ptr<IPage> m_page;
    std::shared_ptr<const DocItem> m_item;
};

// One PDF page; serial number = page index, number text = index + 1.
class VESK_EXPORT Page : public IPage
{
public:
    int getSerialNo() const override { return m_serialNo; }
    QString getNumber() const override { return m_number; }
    // Counts from 0, unlike getNumber(): the first page has position 0 and number "1".
    int getPosition() const override { return m_serialNo; }
    std::shared_ptr<IPageBreak> getBreak(const std::shared_ptr<const IStory>& story) const override;
    QVector<std::shared_ptr<IPageBreak>> getBreaks() const override;
    std::shared_ptr<IPageLayout> getLayout() const override { return {}; }
    std::shared_ptr<const ISection> getTopmostSection() const override;
    std::shared_ptr<const IDocItem> getStartItem(const std::shared_ptr<const IStory>& story) const override;
    QVector<std::shared_ptr<IRange>> getRanges() const override;
    std::shared_ptr<IRange> getRange(const std::shared_ptr<const IStory>& story) const override;
    // With one story in the book, the neighbour is the same whichever story is asked for.
    std::shared_ptr<IPage> next(const std::shared_ptr<const IStory>&) const override { return next(); }
    std::shared_ptr<IPage> next() const override;
    std::shared_ptr<IPage> previous(const std::shared_ptr<const IStory>&) const override
    {
        return previous();
    }
    std::shared_ptr<IPage> previous() const override;
    QUrl getImage() const override { return {}; }

private:
    friend class Document;
    friend class Range;
    Page(std::weak_ptr<const Document> document, int index);
    // Takes the number as text and keeps it unchanged; a text that doesn't parse gives serial -1.
    Page(std::weak_ptr<const Document> document, const QString& number);

    std::weak_ptr<const Document> m_document;
    int m_serialNo = 0;
    QString m_number;
};

// The one story of a PDF book: the main text without name.
class VESK_EXPORT Story : public IStory
{
public:
    Story() = default;
    // Accepts other types and names too; fromStory() is what limits stories of other classes to
    // unnamed main text.
    Story(StoryType type, QString name) : m_type(type), m_name(std::move(name)) {}
    StoryType getType() const override { return m_type; }
    QString getName() const override { return m_name; }
    using IStory::operator==;
    bool operator==(const Story& other) const { return m_type == other.m_type && m_name == other.m_name; }
    bool operator!=(const Story& other) const { return !(*this == other); }

    // The story as one of this book's; empty for a story the book lacks.
    static std::shared_ptr<const Story> fromStory(const std::shared_ptr<const IStory>& story);
    // Makes a new Story on each call for main text, and gives an empty list for other types.
    static QVector<std::shared_ptr<IStory>> fromType(StoryType type);

private:
    StoryType m_type = StoryType::MainText;
    QString m_name;
};

// A PDF book has no sections; this answers as a single untitled body.
class VESK_EXPORT Section : public ISection, public std::enable_shared_from_this<Section>
{
public:
    QString getTitle() const override { return {}; }
    // The section is its own topmost parent, since getParent() is empty.
    std::shared_ptr<const ISection> getTopmostParent() const override;
    std::shared_ptr<ISection> getParent() const override { return {}; }
    SectionType getType() const override { return SectionType::Body; }
    std::shared_ptr<IRange> getRange(const std::shared_ptr<const IStory>& story) const override;
    int getSectionNumber() const override { return 1; }
    QVector<std::shared_ptr<ISection>> subSections() const override { return {}; }
    int subSectionCount() const override { return 0; }
    std::shared_ptr<ISection> getSubSectionAt(int) const override { return {}; }
    std::shared_ptr<ISection> getSubSectionByTitle(const QString&) const override { return {}; }
    std::shared_ptr<ISection> getSubSectionByType(SectionType) const override { return {}; }
    // The section has no children, so there is no index to give, and -1 stands for that.
    int indexOf(const ISection&) const override { return -1; }
    int getIndexInParent() const override { return -1; }
    bool operator==(const ISection& other) const;
    bool operator!=(const Section& other) const { return !(*this == other); }

private:
    explicit Section(std::weak_ptr<const Document> document) : m_document(std::move(document)) {}
    std::weak_ptr<const Document> m_document;
};

class VESK_EXPORT ExtraData
{
public:
    ExtraData() = default;
    const QString& getKey() const { return m_key; }
    const QByteArray& getValue() const { return m_value; }

private:
    QString m_key;
    QByteArray m_value;
};

} // namespace Vesk::Document::PDF
