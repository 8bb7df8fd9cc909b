/*
 * Declares the item record whose fields come from the database mapping and whose getters answer
 * from them or read further on demand. The serial number orders items within a story, while the
 * item number is the text key by which a document looks one up.
 */
#pragma once

#include "core/document/IDocItem.h"
#include "platform/db/Object.h"
#include "platform/os/Export.h"

#include <QByteArray>

#include <memory>

namespace Vesk::Document::ODB {

class Section;
class Story;

// An item of a book database (table DocItem). Its content and its section
// are read on first use.
class VESK_EXPORT DocItem : public IDocItem,
                            public BaseDaoEnabled,
                            public std::enable_shared_from_this<DocItem>
{
public:
    DocItem(const DocItem& other);
    DocItem& operator=(const DocItem& other);

    QString getItemId() const override { return itemNo; }
    int getSerialNo() const override { return id; }
    std::shared_ptr<IRange> getRange() const override;
    std::shared_ptr<IStory> getStory() const override;
    std::shared_ptr<ISection> getSection() const override;
    std::shared_ptr<IDocItem> next() const override;
    std::shared_ptr<IDocItem> previous() const override;
    std::shared_ptr<const IDocument> getDocument() const override;
    QString getContext() const override;
    int getLength() const override { return length; }
    using IDocItem::operator==;
    // Same database and serial number.
    bool operator==(const DocItem& other) const;

    const std::shared_ptr<Story>& story() const { return m_story; }

private:
    // Private, so that blank items are made only by the mapping, which also fills in the fields.
    DocItem() = default;
    friend struct Db::Traits<DocItem>;
    std::shared_ptr<IDocItem> neighbour(int step) const;

    mutable QString contextText;
    mutable bool contextRead = false;
    // Raw UTF-8 bytes, held only until getContext() has decoded them into contextText.
    mutable QByteArray context;
    int id = 0;
    QString itemNo;
    mutable Db::LazyPtr<Section> section;
    // May be null: next() and previous() then return null, while getRange() throws.
    std::shared_ptr<Story> m_story;
    int length = 0;
};

} // namespace Vesk::Document::ODB
