#pragma once

#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QString>
#include <QUrl>
#include <QVector>

#include <memory>

namespace Vesk::Document {

class IDocItem;
class IPage;
class IRange;
class ISection;
class IStory;

// A place in a document: an item and a counted offset in it.
class VESK_EXPORT RangeBoundary
{
public:
    RangeBoundary() = default;
    RangeBoundary(std::shared_ptr<const IDocItem> item, int offset)
        : m_item(std::move(item)), m_offset(offset)
    {}

    const std::shared_ptr<const IDocItem>& getItem() const { return m_item; }
    int getOffset() const { return m_offset; }
    bool isNull() const { return !m_item; }
    // At (or past) the last counted offset of its item.
    bool isEndOfItem() const;

    // The range from this place to `end`; with an empty `end` an empty range
    // at this place. Empty when this place is empty or `end` lies before it.
    std::shared_ptr<IRange> toRange(const RangeBoundary& end) const;

private:
    std::shared_ptr<const IDocItem> m_item;
    int m_offset = 0;
};

class VESK_EXPORT IPageLayout
{
public:
    virtual ~IPageLayout();
    virtual int getStartPageNumber() const = 0;
};

// Where a page begins in one story.
class VESK_EXPORT IPageBreak
{
public:
    virtual ~IPageBreak();
    virtual std::shared_ptr<IPage> getPage() const = 0;
    virtual std::shared_ptr<IRange> getRange() const = 0;
};

// A printed page of a document.
class VESK_EXPORT IPage
{
public:
    virtual ~IPage();
    virtual int getSerialNo() const = 0;
    virtual QString getNumber() const = 0;
    virtual int getPosition() const = 0;
    virtual std::shared_ptr<IPageBreak> getBreak(const std::shared_ptr<const IStory>& story) const = 0;
    virtual QVector<std::shared_ptr<IPageBreak>> getBreaks() const = 0;
    virtual std::shared_ptr<IPageLayout> getLayout() const = 0;
    virtual std::shared_ptr<const ISection> getTopmostSection() const = 0;
    virtual std::shared_ptr<const IDocItem>
    getStartItem(const std::shared_ptr<const IStory>& story) const = 0;
    virtual QVector<std::shared_ptr<IRange>> getRanges() const = 0;
    virtual std::shared_ptr<IRange> getRange(const std::shared_ptr<const IStory>& story) const = 0;
    // The place `offset` units into the page's text (its main-text range,
    // else its first range), counted from the page's start when `fromStart`
    // is set, else back from its end. Empty for a page without text.
    virtual RangeBoundary getRangeBoundary(int offset, RangeUnit unit, bool fromStart) const;
    virtual std::shared_ptr<IPage> next(const std::shared_ptr<const IStory>& story) const = 0;
    virtual std::shared_ptr<IPage> next() const = 0;
    virtual std::shared_ptr<IPage> previous(const std::shared_ptr<const IStory>& story) const = 0;
    virtual std::shared_ptr<IPage> previous() const = 0;
    virtual QUrl getImage() const = 0;
    // How many units into the page's text a place lies; -1 when outside it.
    virtual int findRangeBoundary(const RangeBoundary& boundary, RangeUnit unit) const;
    virtual bool isMarked() const;
    virtual void setMark(bool marked);

protected:
    // The range that getRangeBoundary and findRangeBoundary count in.
    std::shared_ptr<IRange> textRange() const;
};

} // namespace Vesk::Document
