#pragma once

#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

namespace Vesk::Library {
class Booklet;
}

namespace Vesk::Document {

class IDocItem;
class IDocument;
class IStory;

// Parts of a place that a display address names, in the order given.
enum class DisplayAddressFields
{
    Title = 1,  // the book's short title, else its title
    Volume = 2, // the volume number, for a volume of several
    Page = 3    // the printed page number
};

// A place as the full-text index shows it.
class VESK_EXPORT IAddress
{
public:
    virtual ~IAddress();
    virtual std::shared_ptr<const IDocument> getDocument() const = 0;
    // The booklet the place lies in; empty for none.
    virtual std::shared_ptr<Library::Booklet> getBooklet() const = 0;
    virtual QString getPageNumber() const = 0;
    // The fields joined by "، "; fields without a value are left out.
    QString getDisplayAddress(const QVector<DisplayAddressFields>& fields) const;
};

namespace SearchIndex {

// One unit of a book's text as the full-text indexer takes it: its plain
// text in paragraph strings, and beside it the text of its headings, verses,
// hadiths and poems.
class VESK_EXPORT IItem
{
public:
    virtual ~IItem();
    virtual ItemUnit getUnit() const = 0;
    virtual int getSerialNo() const = 0;
    virtual StoryType getStoryType() const = 0;
    virtual QString getStoryName() const = 0;
    virtual QStringList getTexts() const = 0;
    virtual QStringList getTitles() const = 0;
    virtual QStringList getAyat() const = 0;
    virtual QStringList getHadithes() const = 0;
    virtual QStringList getPoems() const = 0;
    // The item lies in the book's introduction.
    virtual bool isPreface() const = 0;
    virtual QString getAddressTitle() const = 0;
    virtual QString getTocTitle() const = 0;
    virtual QStringList getExtraDocumentId() const = 0;
    virtual QStringList getExtraSeriesId() const = 0;
    virtual std::vector<DocumentType> getExtraDocumentType() const = 0;
};

// The address the index shows for an item on a page of a book: the book's
// title, its volume and the page's number. A title in Latin letters (a PDF
// book's file name) comes as a left-to-right run of its own.
VESK_EXPORT QString itemAddressTitle(std::shared_ptr<const IDocument> document, const QString& pageNumber);

// Hands a book's items to the indexer: a read queues them, next() finishes
// and hands out one at a time, in order, until it returns an empty pointer.
class VESK_EXPORT IItemReader
{
public:
    virtual ~IItemReader();
    virtual ItemUnit itemUnit() const = 0;
    // Queues every item of the book.
    virtual void readAll() = 0;
    // Queues at most the one item at `position` of the story.
    virtual void readOne(int position, const std::shared_ptr<const IStory>& story) = 0;
    // How many items the last read queued.
    virtual int count() const = 0;
    virtual std::shared_ptr<IItem> next() = 0;
};

// A plain item: the fields as given.
class VESK_EXPORT SimpleItem : public IItem
{
public:
    SimpleItem(ItemUnit unit, int serialNo, StoryType storyType, QString storyName);
    ItemUnit getUnit() const override { return unit; }
    int getSerialNo() const override { return serialNo; }
    StoryType getStoryType() const override { return storyType; }
    QString getStoryName() const override { return storyName; }
    QStringList getTexts() const override { return texts; }
    QStringList getTitles() const override { return titles; }
    QStringList getAyat() const override { return ayat; }
    QStringList getHadithes() const override { return hadithes; }
    QStringList getPoems() const override { return poems; }
    bool isPreface() const override { return preface; }
    QString getAddressTitle() const override { return addressTitle; }
    QString getTocTitle() const override { return tocTitle; }
    QStringList getExtraDocumentId() const override { return {}; }
    QStringList getExtraSeriesId() const override { return {}; }
    std::vector<DocumentType> getExtraDocumentType() const override { return {}; }

    ItemUnit unit;
    int serialNo;
    StoryType storyType;
    QString storyName;
    QStringList texts, titles, ayat, hadithes, poems;
    bool preface = false;
    QString addressTitle;
    QString tocTitle;
};

// The reader of any document kind: one item per document item (paragraph),
// story by story, with the formats its format factory knows. Positions of
// readOne are serial numbers of items.
class VESK_EXPORT SimpleItemReader : public IItemReader
{
public:
    SimpleItemReader(std::shared_ptr<const IDocument> document, ItemUnit unit);
    ItemUnit itemUnit() const override { return m_unit; }
    void readAll() override;
    void readOne(int position, const std::shared_ptr<const IStory>& story) override;
    int count() const override { return m_count; }
    std::shared_ptr<IItem> next() override;

private:
    std::shared_ptr<const IDocument> m_document;
    ItemUnit m_unit;
    QVector<std::shared_ptr<const IDocItem>> m_queue;
    int m_next = 0;
    int m_count = 0;
};

} // namespace SearchIndex

} // namespace Vesk::Document
