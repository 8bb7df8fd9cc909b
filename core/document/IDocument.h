#pragma once

#include "core/document/IResearch.h"
#include "core/document/Metadata.h"
#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace Vesk::Document {

class IDocItem;
class IFormatFactory;
class IPage;
class IPageLayout;
class IRange;
class ISection;
class ISound;
class ISoundFactory;
class IStory;

namespace SearchIndex {
class IItemReader;
}

// Where a page begins in one story: the page's position, and the serial
// number of the item and the offset in it.
struct StoryPageBreak
{
    int pagePosition = 0;
    int itemSerialNo = 0;
    int startOffset = 0;
};

// One volume of a book, whatever it is stored in.
class VESK_EXPORT IDocument : public Metadata::IDocumentInfo
{
public:
    ~IDocument() override;

    virtual bool open() = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    virtual std::shared_ptr<IDocItem> getItemById(const QString& id) const = 0;
    virtual std::shared_ptr<IDocItem> getItemBySerialNo(const std::shared_ptr<const IStory>& story,
                                                        int serialNo) const = 0;
    virtual QAbstractItemModel* getTOC() const = 0;
    // A document without a flat contents list has none.
    virtual QAbstractProxyModel* getTOCList() const;
    virtual std::function<void(QString)> getTOCListFilterFunction() const;
    virtual QVector<std::shared_ptr<IPageLayout>> getPageLayouts() const = 0;
    virtual QVector<std::shared_ptr<IPage>> getPages() const = 0;
    virtual std::shared_ptr<IPage> getPageByPosition(int position) const = 0;
    virtual std::shared_ptr<IPage> getPageByNo(const QString& sectionTitle,
                                               const QString& pageNumber) const = 0;
    virtual QVector<std::shared_ptr<IStory>> getStories(StoryType type) const = 0;
    virtual QVector<std::shared_ptr<IStory>> getStories() const = 0;
    virtual std::shared_ptr<IStory> getStory(StoryType type, const QString& name) const = 0;
    virtual std::shared_ptr<IStory> getMainStory() const = 0;
    virtual QVector<std::shared_ptr<IRange>> getStoryRanges() const = 0;
    virtual std::shared_ptr<IRange> getStoryRange(const std::shared_ptr<const IStory>& story) const = 0;
    // Serial number of the story's last item less that of its first.
    virtual int getStoryItemsCount(const std::shared_ptr<const IStory>& story) const;
    // What each item's getContext gives, in the order given. Whoever reads
    // a book whole asks for many at a time, which a store may read together.
    virtual QStringList getItemContexts(const QVector<std::shared_ptr<const IDocItem>>& items) const;
    // The number of the start page of each item's own range (getRange, then
    // getStartPage), in the order given; a null string for an item without
    // a range or a start page.
    virtual QStringList getItemStartPageNumbers(const QVector<std::shared_ptr<const IDocItem>>& items) const;
    virtual std::shared_ptr<IRange> getMainContext() const = 0;
    virtual bool isFullText() const = 0;
    virtual QVector<std::shared_ptr<ISection>> getSections(const QString& title, SectionType type) const = 0;
    virtual QVector<std::shared_ptr<ISection>> getSections() const = 0;
    virtual std::shared_ptr<ISection> getSectionByNo(int number) const = 0;
    virtual QByteArray getExtraData(const QString& key) const = 0;
    virtual QUrl getImage(const QString& name) const = 0;
    virtual QUrl getCoverImage() const = 0;
    virtual bool hasResearch(IResearch::Types types) const = 0;
    virtual std::shared_ptr<IResearch> getResearch(QString id) const = 0;
    virtual std::shared_ptr<IResearch> getFirstResearch(IResearch::Types types) const = 0;
    virtual std::shared_ptr<IResearch> getEndResearch(IResearch::Types types) const = 0;
    virtual void setSoundFactory(std::shared_ptr<ISoundFactory> factory);
    virtual QVector<std::shared_ptr<ISound>> getSounds(const IRange* range) const;
    virtual std::shared_ptr<ISound> getSound(const QString& id) const;
    virtual bool hasSound() const;
    virtual bool isPageMarked(const IPage* page) const;
    virtual void setPageMark(const IPage* page, bool marked);
    virtual QVector<std::shared_ptr<IPage>> getPageMarks(const QString& documentId) const;
    // No inline formats unless the document kind has them.
    virtual IFormatFactory* getFormatFactory() const;
    virtual std::shared_ptr<SearchIndex::IItemReader> getSearchIndexItemReader(ItemUnit unit) const = 0;
    // Where each page begins in `story`, by page position: each page's
    // getBreak(story), none for a page without one. A store may read them all
    // at once rather than page by page.
    virtual QVector<StoryPageBreak> getStoryPageBreaks(const std::shared_ptr<const IStory>& story) const;

private:
    std::shared_ptr<ISoundFactory> m_soundFactory;
};

} // namespace Vesk::Document
