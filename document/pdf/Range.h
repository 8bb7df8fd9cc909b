/*
 * Declares a span over consecutive PDF pages and a note that remembers where such a span lay. The
 * span shares ownership of its two end items but not of the document, which it asks the start item
 * for. The note saves numbers and texts instead of items, and needs setDocument() before its
 * addresses can carry a document id.
 */
#pragma once

#include "core/document/IRange.h"
#include "core/document/IResearch.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Document::PDF {

class DocItem;
class Document;

// A span of page items: offset 0 is the start of a page, and an end offset
// above 0 takes the end page in.
class VESK_EXPORT Range : public IRange
{
public:
    // Has no items and no story; setRange() must come before setStartItem() or setEndItem(), which
    // each need the other end.
    Range() = default;
    Range(std::shared_ptr<const DocItem> startItem, int startOffset, std::shared_ptr<const DocItem> endItem,
          int endOffset);
    static std::shared_ptr<Range> CreateEmptyRange();

    QVector<Item> getItems() const override;
    Item getStartItem() const override;
    Item getEndItem() const override;
    // Index 0 is the start item; past the end item the result is null.
    Item getItem(int index) const override;
    using IRange::getStartOffset;
    int getStartOffset() const override { return m_startOffset; }
    using IRange::getEndOffset;
    int getEndOffset() const override { return m_endOffset; }
    std::shared_ptr<const IStory> getStory() const override { return m_story; }
    bool isInSameStory(const IRange& other) const override;
    QVector<std::shared_ptr<IPage>> getPages() const override;
    std::shared_ptr<ISection> getStartSection() const override { return {}; }
    std::shared_ptr<IPage> getStartPage() const override;
    std::shared_ptr<IPage> getEndPage() const override;
    Xml::SubXml getXml() const override;
    bool setRange(const Item& startItem, int startOffset, const Item& endItem, int endOffset) override;
    using IRange::setStartItem;
    bool setStartItem(const Item& item, int offset) override;
    using IRange::setEndItem;
    bool setEndItem(const Item& item, int offset) override;
    // Notes can't be made or found through a range here: the lookups answer empty and
    // createResearch() gives null.
    QVector<std::shared_ptr<IResearch>> getResearches(IResearch::Types) const override { return {}; }
    std::shared_ptr<IResearch> getNextResearch(IResearch::Types) const override { return {}; }
    std::shared_ptr<IResearch> getPreviousResearch(IResearch::Types) const override { return {}; }
    std::shared_ptr<IResearch> createResearch(IResearch::Type, const QString&) override { return {}; }
    std::shared_ptr<IRange> clone() const override;

private:
    // Null when there is no start item, when its document is gone, or when the document is of
    // another class.
    std::shared_ptr<const Document> startDocument() const;

    std::shared_ptr<const IStory> m_story;
    std::shared_ptr<const DocItem> m_startItem;
    int m_startOffset = 0;
    std::shared_ptr<const DocItem> m_endItem;
    int m_endOffset = 0;
};

// A note remembered with the places of its range; PDF books store none.
class VESK_EXPORT Research : public IResearch
{
public:
    static const int SCHEMA_VERSION;

    Research(Type type, const QString& data, const Range& range);

    QString getId() const override { return QString::number(m_id); }
    Type getType() const override { return m_type; }
    QString getData() const override { return m_data; }
    Address getStartAddress() const override;
    Address getEndAddress() const override;
    // The saved positions aren't turned back into a range.
    std::shared_ptr<IRange> getRange() const override { return {}; }
    std::shared_ptr<const IDocument> getDocument() const override;
    std::shared_ptr<IResearch> getNext(Types) const override { return {}; }
    std::shared_ptr<IResearch> getPrevious(Types) const override { return {}; }
    void remove() override {}
    // The constructor leaves the document unset, so getDocument() is null until this is called.
    void setDocument(std::weak_ptr<const Document> document) { m_document = std::move(document); }

private:
    // No member changes this, so getId() answers "0".
    int m_id = 0;
    Type m_type = Note;
    QString m_data;
    QString m_startSectionTitle, m_endSectionTitle;
    QString m_startPageNumber, m_endPageNumber;
    int m_startAddressOffset = 0, m_endAddressOffset = 0;
    int m_startSerial = 0, m_endSerial = 0;
    int m_startOffset = 0, m_endOffset = 0;
    // Weak, so a note doesn't keep its document alive.
    std::weak_ptr<const Document> m_document;
};

} // namespace Vesk::Document::PDF
