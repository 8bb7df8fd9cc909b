#pragma once

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IFormat.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "platform/os/Export.h"

#include <QLocale>
#include <QStringList>

#include <memory>

namespace Vesk {
class TreeModel;
}

namespace Vesk::Document {
class ITocNode;
}

namespace Vesk::Document::StringListDocument {

class StringDocument;

// The one story of a string document: its main text.
class VESK_EXPORT StringStory : public IStory
{
public:
    StoryType getType() const override { return StoryType::MainText; }
    QString getName() const override { return QString(); }
};

// One string of the list: a paragraph. Its id is the document's first id
// plus its index; its serial number is the index plus one.
class VESK_EXPORT StringItem : public IDocItem, public std::enable_shared_from_this<StringItem>
{
public:
    StringItem(std::weak_ptr<const StringDocument> document, int index, QString markup);

    QString getItemId() const override;
    int getSerialNo() const override { return m_index + 1; }
    std::shared_ptr<IRange> getRange() const override;
    std::shared_ptr<IStory> getStory() const override;
    std::shared_ptr<ISection> getSection() const override { return nullptr; }
    std::shared_ptr<IDocItem> next() const override;
    std::shared_ptr<IDocItem> previous() const override;
    std::shared_ptr<const IDocument> getDocument() const override;
    QString getContext() const override { return m_markup; }
    int getLength() const override;

private:
    std::weak_ptr<const StringDocument> m_document;
    int m_index;
    QString m_markup;
    mutable int m_length = -1;
};

// A stretch of a string document's text.
class VESK_EXPORT StringRange : public IRange
{
public:
    StringRange() = default;
    StringRange(Item startItem, int startOffset, Item endItem, int endOffset);

    QVector<Item> getItems() const override;
    Item getStartItem() const override { return m_start; }
    Item getEndItem() const override { return m_end; }
    Item getItem(int index) const override { return getItems().value(index); }
    using IRange::getStartOffset;
    int getStartOffset() const override { return m_startOffset; }
    using IRange::getEndOffset;
    int getEndOffset() const override { return m_endOffset; }
    std::shared_ptr<const IStory> getStory() const override;
    bool isInSameStory(const IRange& other) const override;
    QVector<std::shared_ptr<IPage>> getPages() const override;
    std::shared_ptr<ISection> getStartSection() const override { return nullptr; }
    std::shared_ptr<IPage> getStartPage() const override;
    std::shared_ptr<IPage> getEndPage() const override { return getStartPage(); }
    bool setRange(const Item& startItem, int startOffset, const Item& endItem, int endOffset) override;
    using IRange::setStartItem;
    bool setStartItem(const Item& item, int offset) override;
    using IRange::setEndItem;
    bool setEndItem(const Item& item, int offset) override;
    QVector<std::shared_ptr<IResearch>> getResearches(IResearch::Types) const override { return {}; }
    std::shared_ptr<IResearch> getNextResearch(IResearch::Types) const override { return nullptr; }
    std::shared_ptr<IResearch> getPreviousResearch(IResearch::Types) const override { return nullptr; }
    std::shared_ptr<IResearch> createResearch(IResearch::Type, const QString&) override { return nullptr; }
    std::shared_ptr<IRange> clone() const override { return std::make_shared<StringRange>(*this); }

private:
    std::shared_ptr<const StringDocument> document() const;

    Item m_start;
    Item m_end;
    int m_startOffset = 0;
    int m_endOffset = 0;
};

// The whole text is one page, numbered 1, so that page marks and the page
// queries of the book view have something to stand on.
class VESK_EXPORT StringPage : public IPage, public std::enable_shared_from_this<StringPage>
{
public:
    explicit StringPage(std::weak_ptr<const StringDocument> document) : m_document(std::move(document)) {}

    int getSerialNo() const override { return 1; }
    QString getNumber() const override { return QStringLiteral("1"); }
    int getPosition() const override { return 0; }
    std::shared_ptr<IPageBreak> getBreak(const std::shared_ptr<const IStory>& story) const override;
    QVector<std::shared_ptr<IPageBreak>> getBreaks() const override;
    std::shared_ptr<IPageLayout> getLayout() const override { return nullptr; }
    std::shared_ptr<const ISection> getTopmostSection() const override { return nullptr; }
    std::shared_ptr<const IDocItem> getStartItem(const std::shared_ptr<const IStory>& story) const override;
    QVector<std::shared_ptr<IRange>> getRanges() const override;
    std::shared_ptr<IRange> getRange(const std::shared_ptr<const IStory>& story) const override;
    std::shared_ptr<IPage> next(const std::shared_ptr<const IStory>&) const override { return nullptr; }
    std::shared_ptr<IPage> next() const override { return nullptr; }
    std::shared_ptr<IPage> previous(const std::shared_ptr<const IStory>&) const override { return nullptr; }
    std::shared_ptr<IPage> previous() const override { return nullptr; }
    QUrl getImage() const override { return QUrl(); }
    bool isMarked() const override { return m_marked; }
    void setMark(bool marked) override { m_marked = marked; }

private:
    std::weak_ptr<const StringDocument> m_document;
    bool m_marked = false;
};

// A footnote or endnote mark of a string: <lfootnote noteId="..."> or
// <lendnote noteId="...">. A string document carries no note texts, so the
// mark leads nowhere.
class VESK_EXPORT StringNote : public IFootnote
{
public:
    StringNote(std::shared_ptr<IRange> range, QString refId)
        : m_range(std::move(range)), m_refId(std::move(refId))
    {}
    std::shared_ptr<IRange> getRange() const override { return m_range; }
    QString getRefId() const override { return m_refId; }
    std::shared_ptr<IRange> getReferenceRange() const override { return nullptr; }

private:
    std::shared_ptr<IRange> m_range;
    QString m_refId;
};

// The marks a string document knows: footnote links and headings.
class VESK_EXPORT StringFormatFactory : public IFormatFactory
{
public:
    static StringFormatFactory* instance();
    Xml::XmlElementFilter createXmlElementFilter(FormatType type) const override;
    Xml::XmlElementFilter createXmlElementFilterWithId(FormatType type, const QString& id) const override;
    std::shared_ptr<IFormat> createFormat(const Xml::XmlElement& element,
                                          const std::shared_ptr<IRange>& range) const override;
    FormatType getFormatType(const Xml::XmlElement& element) const override;
};

// A book kept in memory, made from a list of strings: one paragraph each,
// in one main story on one page, with an optional table of contents. A
// string is read as book markup (the HTML-like markup of items, such as
// <b>, <br/>, <span> or a footnote link) when it is well formed, and as
// plain text otherwise, so that any text shows as it was written.
//
// Hold it in a std::shared_ptr: its items refer back to it.
class VESK_EXPORT StringDocument : public IDocument, public std::enable_shared_from_this<StringDocument>
{
public:
    explicit StringDocument(const QStringList& texts, const QLocale& locale = QLocale());
    // Items get the ids firstId, firstId + 1, ... in order; a table of
    // contents refers to them by these ids.
    StringDocument(const QStringList& texts, std::shared_ptr<ITocNode> toc, const QLocale& locale,
                   int firstId);
    ~StringDocument() override;

    // The markup an item holds for a string.
    static QString toMarkup(const QString& text);

    const QLocale& locale() const { return m_locale; }
    int firstId() const { return m_firstId; }
    std::shared_ptr<ITocNode> getTocRoot() const { return m_toc; }
    int itemCount() const { return m_texts.size(); }
    std::shared_ptr<StringItem> itemAt(int index) const;
    std::shared_ptr<StringStory> story() const { return m_story; }
    std::shared_ptr<StringPage> page() const;

    // Metadata: a string document has none but its language.
    QString getId() const override { return QString(); }
    std::shared_ptr<Identifier> getIdentifier(const QString&) const override { return nullptr; }
    QVector<std::shared_ptr<Identifier>> getIdentifiers() const override { return {}; }
    QVector<std::shared_ptr<Metadata::LinkInfo>> getLinkInfos() const override { return {}; }
    QString getTitle(TitleType, QLocale::Language) const override { return QString(); }
    QString getTitle(TitleType) const override { return QString(); }
    std::shared_ptr<Metadata::ICreator> getMainCreator() const override { return nullptr; }
    QVector<std::shared_ptr<Metadata::ICreator>> getCreators(const QString&) const override { return {}; }
    std::shared_ptr<Metadata::ICreator> getPublisher() const override { return nullptr; }
    std::shared_ptr<Metadata::ICreator> getOwner() const override { return nullptr; }
    QLocale::Language getLanguage() const override { return m_locale.language(); }
    QVector<QLocale::Language> getLanguages() const override { return {m_locale.language()}; }
    QString getEdition() const override { return QString(); }
    QString getDescription(QLocale::Language) const override { return QString(); }
    QString getDescription() const override { return QString(); }
    QUrl getUrl() const override { return QUrl(); }
    DocumentType getDocumentType() const override { return DocumentType::Book; }
    std::shared_ptr<Metadata::ISeriesInfo> getSeriesInfo() const override { return nullptr; }
    int getSerialNo() const override { return 1; }
    int getPageCount() const override { return 1; }
    QString getPublishDate() const override { return QString(); }
    QString getPublishPlace() const override { return QString(); }
    QDate getModifiedDate() const override { return QDate(); }
    // A text book: the book view shows only text formats in its text view,
    // and a format of none would leave it blank.
    DocumentFormat getFormat() const override { return DocumentFormat::Vbk; }
    QString getSchemaVersion() const override { return QString(); }
    int getDataVersion() const override { return 0; }
    int getMetadataVersion() const override { return 0; }
    std::vector<BookletInfo> getBooklets() const override { return {}; }

    bool open() override { return true; }
    bool isOpen() const override { return true; }
    void close() override {}
    std::shared_ptr<IDocItem> getItemById(const QString& id) const override;
    std::shared_ptr<IDocItem> getItemBySerialNo(const std::shared_ptr<const IStory>& story,
                                                int serialNo) const override;
    // A tree model over the table of contents; null without one.
    QAbstractItemModel* getTOC() const override;
    QVector<std::shared_ptr<IPageLayout>> getPageLayouts() const override { return {}; }
    // A short text is not paged: its one page begins nowhere, so the book
    // view draws no page line over it.
    QVector<StoryPageBreak> getStoryPageBreaks(const std::shared_ptr<const IStory>&) const override
    {
        return {};
    }
    QVector<std::shared_ptr<IPage>> getPages() const override { return {page()}; }
    std::shared_ptr<IPage> getPageByPosition(int position) const override;
    std::shared_ptr<IPage> getPageByNo(const QString& sectionTitle, const QString& pageNumber) const override;
    QVector<std::shared_ptr<IStory>> getStories(StoryType type) const override;
    QVector<std::shared_ptr<IStory>> getStories() const override { return {m_story}; }
    std::shared_ptr<IStory> getStory(StoryType type, const QString& name) const override;
    std::shared_ptr<IStory> getMainStory() const override { return m_story; }
    QVector<std::shared_ptr<IRange>> getStoryRanges() const override;
    std::shared_ptr<IRange> getStoryRange(const std::shared_ptr<const IStory>& story) const override;
    std::shared_ptr<IRange> getMainContext() const override { return getStoryRange(m_story); }
    bool isFullText() const override { return true; }
    QVector<std::shared_ptr<ISection>> getSections(const QString&, SectionType) const override { return {}; }
    QVector<std::shared_ptr<ISection>> getSections() const override { return {}; }
    std::shared_ptr<ISection> getSectionByNo(int) const override { return nullptr; }
    QByteArray getExtraData(const QString&) const override { return QByteArray(); }
    QUrl getImage(const QString&) const override { return QUrl(); }
    QUrl getCoverImage() const override { return QUrl(); }
    bool hasResearch(IResearch::Types) const override { return false; }
    std::shared_ptr<IResearch> getResearch(QString) const override { return nullptr; }
    std::shared_ptr<IResearch> getFirstResearch(IResearch::Types) const override { return nullptr; }
    std::shared_ptr<IResearch> getEndResearch(IResearch::Types) const override { return nullptr; }
    // Page marks live with the document: it is in no library.
    bool isPageMarked(const IPage* page) const override;
    void setPageMark(const IPage* page, bool marked) override;
    QVector<std::shared_ptr<IPage>> getPageMarks(const QString& documentId) const override;
    IFormatFactory* getFormatFactory() const override { return StringFormatFactory::instance(); }
    std::shared_ptr<SearchIndex::IItemReader> getSearchIndexItemReader(ItemUnit unit) const override;

private:
    // Items and the page are made on first use, once the document is owned.
    void makeParts() const;

    QStringList m_texts;
    std::shared_ptr<ITocNode> m_toc;
    QLocale m_locale;
    int m_firstId = 0;
    std::shared_ptr<StringStory> m_story = std::make_shared<StringStory>();
    mutable std::shared_ptr<StringPage> m_page;
    mutable QVector<std::shared_ptr<StringItem>> m_items;
    mutable std::unique_ptr<TreeModel> m_tocModel;
};

} // namespace Vesk::Document::StringListDocument
