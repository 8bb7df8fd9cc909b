#pragma once

#include "core/document/ItemReader.h"
#include "core/text/StringListBuilder.h"
#include "core/xml/XmlElement.h"
#include "platform/os/Export.h"

#include <QMap>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

namespace Vesk::Library {
class Booklet;
}
namespace Vesk::Xml {
class XmlRegionPlainFilter;
}

namespace Vesk::Document::ODB {

class Document;
class DocItemWithPageBreak;

namespace SearchIndex {

using Vesk::Document::SearchIndex::IItem;
using Vesk::Document::SearchIndex::IItemReader;

// One page of one story as the indexer takes it. Its paragraph entries
// hold the markup it is cut from; the reader turns them into text when it
// hands the item out.
class VESK_EXPORT Item : public IItem
{
public:
    Item(ItemUnit unit, int serialNo, QString pageNumber, StoryType storyType, QString storyName);

    ItemUnit getUnit() const override { return unit; }
    int getSerialNo() const override { return serialNo; }
    StoryType getStoryType() const override { return storyType; }
    QString getStoryName() const override { return storyName; }
    QStringList getTexts() const override { return texts.getResult(); }
    QStringList getTitles() const override { return titles.getResult(); }
    QStringList getAyat() const override { return ayat.getResult(); }
    QStringList getHadithes() const override { return hadithes.getResult(); }
    QStringList getPoems() const override { return poems.getResult(); }
    bool isPreface() const override { return preface; }
    QString getAddressTitle() const override { return addressTitle; }
    QString getTocTitle() const override { return tocTitle; }
    QStringList getExtraDocumentId() const override { return extraDocumentIds; }
    QStringList getExtraSeriesId() const override { return extraSeriesIds; }
    std::vector<DocumentType> getExtraDocumentType() const override { return extraDocumentTypes; }
    QString getPageNumber() const { return pageNumber; }

protected:
    friend class PageItemReader;

    // A stretch of an item's markup: with text, it starts the markup anew;
    // without, it goes on where the entry before (on this page or the one
    // before) stopped. With an end it stops at that counted offset.
    struct Parag
    {
        bool hasText = false;
        QString text;
        bool hasEnd = false;
        int endOffset = 0;
    };
    void addParag(const QString& text) { parags.push_back({true, text, false, 0}); }
    void addParag(const QString& text, int endOffset) { parags.push_back({true, text, true, endOffset}); }
    void addParag() { parags.push_back({false, QString(), false, 0}); }
    void addParag(int endOffset) { parags.push_back({false, QString(), true, endOffset}); }

    ItemUnit unit;
    int serialNo;
    QString pageNumber;
    StoryType storyType;
    QString storyName;
    QVector<Parag> parags;
    Utility::StringListBuilder texts{true, 6000};
    Utility::StringListBuilder titles{true, 2500};
    Utility::StringListBuilder ayat{true, 2500};
    Utility::StringListBuilder hadithes{true, 2500};
    Utility::StringListBuilder poems{true, 2500};
    bool preface = false;
    QStringList extraDocumentIds;
    QStringList extraSeriesIds;
    std::vector<DocumentType> extraDocumentTypes;
    QString addressTitle;
    QString tocTitle;
};

// A page break inside an item while the book is read whole.
struct VESK_EXPORT PageBreakInfo
{
    int pagePosition = 0;
    QString pageNumber;
    int startOffset = 0;
};

// An item of the book and the page breaks inside it.
struct VESK_EXPORT DocItemWithPageBreaks
{
    explicit DocItemWithPageBreaks(const DocItemWithPageBreak& row);
    void addPageBreak(const DocItemWithPageBreak& row);

    int docItemId = 0;
    StoryType storyType = StoryType::MainText;
    QString storyName;
    QString markup;
    QVector<std::shared_ptr<PageBreakInfo>> pageBreaks;
};

// Reads a book database page by page for the full-text index: one item per
// page and story, with the page's headings, verses, hadiths and poems, the
// contents title in force at its top, whether it lies in the introduction,
// its address and its booklet.
class VESK_EXPORT PageItemReader : public IItemReader
{
public:
    explicit PageItemReader(std::shared_ptr<const Document> document);
    ~PageItemReader() override;

    ItemUnit itemUnit() const override { return ItemUnit::Page; }
    void readAll() override;
    // A position with no page queues nothing.
    void readOne(int position, const std::shared_ptr<const IStory>& story) override;
    int count() const override { return m_count; }
    std::shared_ptr<IItem> next() override;

protected:
    void reset();
    void setFormatsOfCurrentPage();
    bool setBookletOfCurrentPage();
    void setAddressOfCurrentPage(bool hasBooklet);
    void onRegionOpened(int region, const Xml::XmlElement& element);
    void onRegionClosed(int region, const Xml::XmlElement& element);

private:
    std::shared_ptr<const Document> m_document;
    QVector<std::shared_ptr<Item>> m_queue;
    int m_first = 0; // the queue's head; handed-out items are dropped
    int m_count = 0;
    QVector<int> m_regionsOpenState;
    std::shared_ptr<Xml::XmlRegionPlainFilter> m_filter;
    QVector<std::shared_ptr<Library::Booklet>> m_booklets;
    int m_bookletIndex = 0;
    QString m_currentTocTitle;
    bool m_tocTitlePending = false;
    QMap<int, QString> m_pageTocTitles;
    // The filter stopped on a character it passed but did not take.
    bool m_passedAtEnd = false;
};

} // namespace SearchIndex

} // namespace Vesk::Document::ODB
