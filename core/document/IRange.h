#pragma once

#include "core/document/IFormat.h"
#include "core/document/IPage.h"
#include "core/document/IResearch.h"
#include "core/document/Types.h"
#include "core/xml/SubXml.h"
#include "platform/os/Export.h"

#include <QMetaType>
#include <QModelIndex>
#include <QString>
#include <QVector>

#include <memory>

class QAbstractItemModel;

namespace Vesk::Document {

class IDocItem;
class IDocument;
class ISection;
class ISound;
class IStory;

// A stretch of text of one story: from an offset in a start item to an
// offset in an end item. Offsets are counted (RangeUnit::Countable, the
// unit stored in books) unless a unit is given.
//
// A document kind implements the items, offsets, story and its queries; the
// operations with a body here work through those alone. Positions compare by
// the items' serial numbers first and offsets second.
class VESK_EXPORT IRange
{
public:
    using Item = std::shared_ptr<const IDocItem>;

    virtual ~IRange();
    virtual QVector<Item> getItems() const = 0;
    virtual Item getStartItem() const = 0;
    virtual Item getEndItem() const = 0;
    virtual Item getItem(int index) const = 0;
    // The part of this range inside one of its items; empty for other items.
    virtual std::shared_ptr<IRange> getItemRange(const Item& item) const;
    virtual QVector<std::shared_ptr<IRange>> getItemRanges() const;
    virtual int getStartOffset(RangeUnit unit) const;
    virtual int getStartOffset() const = 0;
    virtual int getEndOffset(RangeUnit unit) const;
    virtual int getEndOffset() const = 0;
    virtual std::shared_ptr<const IStory> getStory() const = 0;
    // Both items set and the end not before the start.
    virtual bool isValid() const;
    // No items at all.
    virtual bool isNull() const;
    // Not valid, or starting and ending at one place.
    virtual bool isEmpty() const;
    // `other` lies wholly inside this range.
    virtual bool isInRange(const IRange& other) const;
    virtual bool hasOverlap(const IRange& other) const;
    // This range begins where `other` ends.
    virtual bool isFollowing(const IRange& other) const;
    virtual bool isEqual(const IRange& other, RangeUnit unit) const;
    virtual bool isInSameStory(const IRange& other) const = 0;
    virtual QVector<std::shared_ptr<IEndnote>> getEndnotes() const;
    virtual QVector<std::shared_ptr<IFootnote>> getFootnotes() const;
    virtual std::shared_ptr<IDestinationLink> getDestinationLink(const QString& id) const;
    // The formats of the given types that touch this range, in text order;
    // at most `limit` of them when it is above 0.
    virtual QVector<std::shared_ptr<IFormat>> getFormats(const QVector<FormatType>& types, int limit) const;
    virtual QVector<std::shared_ptr<IPage>> getPages() const = 0;
    virtual std::shared_ptr<ISection> getStartSection() const = 0;
    virtual QModelIndex getStartToc(QAbstractItemModel* model) const;
    virtual QString getTocTitle(QAbstractItemModel* model) const;
    virtual std::shared_ptr<IPage> getStartPage() const = 0;
    virtual std::shared_ptr<IPage> getEndPage() const = 0;
    // The text of the range; items are joined by a line break.
    virtual QString getPlainText() const;
    // The markup of the range.
    virtual Xml::SubXml getXml() const;
    // Moves one end by `count` units within the story (negative: backwards),
    // stopping at the story's ends; false when it had to stop early. The
    // other end follows when it would be passed.
    virtual bool moveStart(int count, RangeUnit unit);
    virtual bool moveEnd(int count, RangeUnit unit);
    virtual bool setRange(const Item& startItem, int startOffset, const Item& endItem, int endOffset) = 0;
    virtual bool setStartItem(const Item& item, int offset, RangeUnit unit);
    virtual bool setStartItem(const Item& item, int offset) = 0;
    virtual bool setEndItem(const Item& item, int offset, RangeUnit unit);
    virtual bool setEndItem(const Item& item, int offset) = 0;
    virtual QVector<std::shared_ptr<IResearch>> getResearches(IResearch::Types types) const;
    virtual std::shared_ptr<IResearch> getNextResearch(IResearch::Types types) const;
    virtual std::shared_ptr<IResearch> getPreviousResearch(IResearch::Types types) const;
    virtual std::shared_ptr<IResearch> createResearch(IResearch::Type type, const QString& data);
    virtual QVector<std::shared_ptr<ISound>> getSounds() const;
    virtual int getLength(RangeUnit unit) const;
    virtual std::shared_ptr<IRange> clone() const = 0;
    // The common part of two ranges; empty when they do not meet.
    virtual std::shared_ptr<IRange> getIntersectionRange(const IRange& other) const;
    // How many units after the range's start a place lies; -1 outside the range.
    virtual int findBoundary(const RangeBoundary& boundary, RangeUnit unit) const;
    // Makes the range `length` units long from its start (as far as the story goes).
    virtual void resize(int length, RangeUnit unit);
    // A start at the very end of an item moves to the next item's start, an
    // end at the very start of an item to the previous item's end.
    virtual void normalize();
    // Widens both ends to the edges of the words they fall in.
    virtual void normalizeToWordBoundary();
    virtual std::shared_ptr<const IDocument> getDocument() const;
    virtual bool operator<(const IRange& other) const;
    virtual bool operator==(const IRange& other) const;

    RangeBoundary getStartBoundary() const { return RangeBoundary(getStartItem(), getStartOffset()); }
    RangeBoundary getEndBoundary() const { return RangeBoundary(getEndItem(), getEndOffset()); }
    bool setStartBoundary(const RangeBoundary& b) { return setStartItem(b.getItem(), b.getOffset()); }
    bool setEndBoundary(const RangeBoundary& b) { return setEndItem(b.getItem(), b.getOffset()); }
};

using RangeList = QVector<std::shared_ptr<const IRange>>;

} // namespace Vesk::Document

Q_DECLARE_METATYPE(std::shared_ptr<const Vesk::Document::IRange>)
Q_DECLARE_METATYPE(std::shared_ptr<Vesk::Document::IRange>)
Q_DECLARE_METATYPE(Vesk::Document::RangeList)
