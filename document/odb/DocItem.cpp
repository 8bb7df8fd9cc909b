/*
 * Gives a database item its links to story, section, neighbours and document, and its text. The
 * section and the text are fetched on the first call and kept in mutable members, so const getters
 * may fill them. Section and neighbour lookups go through the calling thread's transaction of the
 * registered document, and throw if the item's database has none.
 */
#include "document/odb/DocItem.h"

#include "document/odb/Document.h"
#include "document/odb/Mapping.h"
#include "document/odb/Range.h"
#include "document/odb/Story.h"

#include <stdexcept>

namespace Vesk::Document::ODB {

// The sharing base starts afresh, so a copy has to be put in a shared_ptr of its own before
// getRange() can be called on it.
DocItem::DocItem(const DocItem& other)
    : IDocItem(other), BaseDaoEnabled(other), std::enable_shared_from_this<DocItem>(),
      contextText(other.contextText), contextRead(other.contextRead), context(other.context), id(other.id),
      itemNo(other.itemNo), section(other.section), m_story(other.m_story), length(other.length)
{}

DocItem& DocItem::operator=(const DocItem& other)
{
    if (this != &other) {
        BaseDaoEnabled::operator=(other);
        contextText = other.contextText;
        contextRead = other.contextRead;
        context = other.context;
        id = other.id;
        itemNo = other.itemNo;
        section = other.section;
        m_story = other.m_story;
        length = other.length;
    }
    return *this;
}

std::shared_ptr<IStory> DocItem::getStory() const
{
    return m_story;
}

std::shared_ptr<ISection> DocItem::getSection() const
{
    auto tm = Document::getTransaction(this);
    if (!section.loaded() && !section.isNull()) {
        try {
            section.load();
        } catch (const Db::ObjectNotPersistent&) {
            // A link to a section that is not stored counts as no section.
            return nullptr;
        }
    }
    return section.get();
}

std::shared_ptr<IRange> DocItem::getRange() const
{
    if (!m_story)
        throw std::runtime_error("item's story is null!");
    auto self = shared_from_this();
    // The item is both ends of the range, from offset 0 to its length.
    return std::make_shared<Range>(self, 0, self, length);
}

std::shared_ptr<IDocItem> DocItem::neighbour(int step) const
{
    if (!m_story)
        return nullptr;
    // Ids of several stories interleave and may leave gaps: the neighbour is
    // the nearest id of this story in the walk's direction.
    auto tm = Document::getTransaction(this);
    // Only the sign of step matters. With story ids 3, 7 and 12, a step forward from 7 asks for
    // ids above 7 in rising order and gets 12; a step back asks for those below in falling order
    // and gets 3.
    const Db::Query condition =
        m_story->itemCondition() && (step > 0 ? col("DocItem", "id") > id : col("DocItem", "id") < id);
    return Db::queryOne<DocItem>(tm.database(),
                                 condition + "ORDER BY" + col("DocItem", "id") + (step > 0 ? "ASC" : "DESC"));
}

std::shared_ptr<IDocItem> DocItem::next() const
{
    return neighbour(1);
}

std::shared_ptr<IDocItem> DocItem::previous() const
{
    return neighbour(-1);
}

std::shared_ptr<const IDocument> DocItem::getDocument() const
{
    return Document::getDocument(getDB());
}

QString DocItem::getContext() const
{
    // The flag marks an empty text as read, so that it is not queried again at each call.
    if (!contextText.isEmpty() || contextRead)
        return contextText;
    // Joins the thread's open read transaction on this database, if any.
    TransactionManager tm(getDB()->begin());
    const auto rows = Db::view<DocItemContext>(tm.database(), col("DocItem", "id") == id);
    context = rows.isEmpty() ? QByteArray() : rows.first().context;
    if (!context.isEmpty()) {
        contextText = QString::fromUtf8(context);
        // The decoded text is kept, so the bytes need not be held as well.
        context.clear();
    }
    // Set only after the query has succeeded: if it throws, the next call tries again.
    contextRead = true;
    return contextText;
}

bool DocItem::operator==(const DocItem& other) const
{
    // Databases are compared by pointer, not by file name.
    return getDB() == other.getDB() && id == other.id;
}

} // namespace Vesk::Document::ODB
