/*
 * Gives read access to a book's printed pages, their layouts and the places where they begin in
 * each story. A break points to its page and its item, while a page keeps no field for its breaks,
 * so they are reached through its methods. The fields are private and have no setters; the
 * Db::Traits specialisations, as friends, are the way in for the row mapping.
 */
#pragma once

#include "core/document/IPage.h"
#include "platform/db/Object.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Document::ODB {

// Declarations are enough here, since the classes below hold these types through shared pointers;
// PageBreak also names Page before its definition.
class DocItem;
class Page;

// A page layout of a book database (table PageLayout).
class VESK_EXPORT PageLayout : public IPageLayout, public BaseDaoEnabled
{
public:
    int getStartPageNumber() const override { return startPageNumber; }
    int getId() const { return id; }

private:
    friend struct Db::Traits<PageLayout>;
    int id = 0;
    int startPageNumber = 0;
};

// Where a page begins in one story (table PageBreak).
class VESK_EXPORT PageBreak : public IPageBreak, public BaseDaoEnabled
{
public:
    std::shared_ptr<IPage> getPage() const override;
    // An empty range at the place where the page begins.
    std::shared_ptr<IRange> getRange() const override;
    std::shared_ptr<DocItem> getItem() const { return item; }
    int getStartOffset() const { return startOffset; }

private:
    friend struct Db::Traits<PageBreak>;
    // Ownership runs from break to page and not back, so the two cannot keep each other alive in a
    // cycle.
    std::shared_ptr<Page> page;
    std::shared_ptr<DocItem> item;
    int startOffset = 0;
};

// A printed page of a book database (table Page).
class VESK_EXPORT Page : public IPage, public BaseDaoEnabled
{
public:
    Page() = default;
    // A copy keeps the id and shares the layout object with its source.
    Page(const Page&) = default;
    Page& operator=(const Page&) = default;

    int getSerialNo() const override { return serialNo; }
    QString getNumber() const override { return number; }
    // Positions count from 0 and are derived from the row id, so ids must run from 1 without gaps
    // in page order: id 1 gives 0, id 12 gives 11. A page that was never loaded has id 0 and gives
    // -1.
    int getPosition() const override { return id - 1; }
    std::shared_ptr<IPageBreak> getBreak(const std::shared_ptr<const IStory>& story) const override;
    QVector<std::shared_ptr<IPageBreak>> getBreaks() const override;
    std::shared_ptr<IPageLayout> getLayout() const override { return layout; }
    std::shared_ptr<const ISection> getTopmostSection() const override;
    std::shared_ptr<const IDocItem> getStartItem(const std::shared_ptr<const IStory>& story) const override;
    QVector<std::shared_ptr<IRange>> getRanges() const override;
    std::shared_ptr<IRange> getRange(const std::shared_ptr<const IStory>& story) const override;
    using IPage::next;
    using IPage::previous;
    std::shared_ptr<IPage> next(const std::shared_ptr<const IStory>& story) const override;
    std::shared_ptr<IPage> next() const override;
    std::shared_ptr<IPage> previous(const std::shared_ptr<const IStory>& story) const override;
    std::shared_ptr<IPage> previous() const override;
    // There is no picture of the page to offer, so callers get an empty URL.
    QUrl getImage() const override { return QUrl(); }
    bool isMarked() const override;
    // The call is accepted and nothing is stored.
    void setMark(bool) override {}

    int getId() const { return id; }

private:
    friend struct Db::Traits<Page>;
    QVector<std::shared_ptr<PageBreak>> breaks() const;
    std::shared_ptr<PageBreak> breakIn(const std::shared_ptr<const IStory>& story) const;
    std::shared_ptr<IPage> stepInStory(const std::shared_ptr<const IStory>& story, bool forward) const;

    int id = 0;
    int serialNo = 0;
    QString number;
    std::shared_ptr<PageLayout> layout;
};

} // namespace Vesk::Document::ODB
