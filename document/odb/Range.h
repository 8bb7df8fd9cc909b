#pragma once

#include "core/document/IRange.h"
#include "document/odb/DocItem.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Document::ODB {

class Toc;

// A stretch of text of one book database.
class VESK_EXPORT Range : public IRange
{
public:
    // An empty range.
    Range() = default;
    // Both items given: their stories must be equal ("startItem and
    // lastItems should be in the same Story"); the start item's story
    // becomes the range's. The order of the two places is not checked.
    Range(std::shared_ptr<const DocItem> startItem, int startOffset, std::shared_ptr<const DocItem> endItem,
          int endOffset);
    Range(const Range&) = default;
    Range& operator=(const Range&) = default;
    Range& operator=(Range&&) = default;

    static std::shared_ptr<Range> CreateEmptyRange();

    QVector<Item> getItems() const override;
    Item getStartItem() const override { return startItem; }
    Item getEndItem() const override { return endItem; }
    Item getItem(int index) const override;
    using IRange::getEndOffset;
    using IRange::getStartOffset;
    int getStartOffset() const override { return startOffset; }
    int getEndOffset() const override { return endOffset; }
    std::shared_ptr<const IStory> getStory() const override { return story; }
    bool isInSameStory(const IRange& other) const override;
    QVector<std::shared_ptr<IPage>> getPages() const override;
    std::shared_ptr<ISection> getStartSection() const override;
    QModelIndex getStartToc(QAbstractItemModel* model) const override;
    // Without a model, read from the entry itself: the book's contents model
    // lives on the GUI thread and loads as its views ask, and the indexer
    // asks for titles on a thread of its own.
    QString getTocTitle(QAbstractItemModel* model) const override;
    std::shared_ptr<IPage> getStartPage() const override;
    std::shared_ptr<IPage> getEndPage() const override;
    bool setRange(const Item& startItem, int startOffset, const Item& endItem, int endOffset) override;
    using IRange::setEndItem;
    using IRange::setStartItem;
    bool setStartItem(const Item& item, int offset) override;
    bool setEndItem(const Item& item, int offset) override;
    std::shared_ptr<IRange> clone() const override;
    // The researches of the book that overlap this range; the nearest one
    // that starts after, or before, its start; a new one over it.
    QVector<std::shared_ptr<IResearch>> getResearches(IResearch::Types types) const override;
    std::shared_ptr<IResearch> getNextResearch(IResearch::Types types) const override;
    std::shared_ptr<IResearch> getPreviousResearch(IResearch::Types types) const override;
    std::shared_ptr<IResearch> createResearch(IResearch::Type type, const QString& data) override;

private:
    std::shared_ptr<IResearch> nearestResearch(IResearch::Types types, bool forward) const;
    // For a range outside the main text, the main-text range whose entry it
    // sits under (or null); for one in it, null and `inMainText` set.
    std::shared_ptr<IRange> tocAnchor(bool* inMainText) const;
    // The contents entry a main-text range starts under.
    std::shared_ptr<Toc> startTocEntry() const;
    // The condition that keeps the items of the range's story between its ends.
    Db::Query storyItems() const;

    std::shared_ptr<const IStory> story;
    std::shared_ptr<const DocItem> startItem;
    int startOffset = 0;
    std::shared_ptr<const DocItem> endItem;
    int endOffset = 0;
};

} // namespace Vesk::Document::ODB
