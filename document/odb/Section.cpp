/*
 * Answers questions about a section tree by querying the database at each call; nothing read for
 * the children is kept in the object. Lookups run downward through the ParentId column, while the
 * way up follows the parent pointers already in memory. Positions, in getSubSectionAt and indexOf,
 * rest on the result order of subSections.
 */
#include "document/odb/Section.h"

#include "document/odb/DocItem.h"
#include "document/odb/Document.h"
#include "document/odb/Enums.h"
#include "document/odb/Mapping.h"
#include "document/odb/Range.h"

#include <stdexcept>

namespace Vesk::Document::ODB {

std::shared_ptr<const ISection> Section::getTopmostParent() const
{
    // shared_from_this needs the section to be owned by a shared_ptr; a section without a parent
    // returns itself.
    std::shared_ptr<const Section> top = shared_from_this();
    while (top->parent)
        top = top->parent;
    return top;
}

std::shared_ptr<IRange> Section::getRange(const std::shared_ptr<const IStory>& story) const
{
    auto own = Story::fromStory(story, getDB());
    // fromStory gives null for a null story and for one this database lacks, so both end in the
    // exception, whereas a section without items of the story gives a null range.
    if (!own)
        throw std::runtime_error("The document does not include this story");
    auto tm = Document::getTransaction(this);
    const Db::Query condition =
        col("DocItem", "SectionId") == id && col("DocItem", "StoryId") == own->getId();
    auto start = Db::queryOne<DocItem>(tm.database(), condition);
    if (!start)
        return nullptr;
    // The highest id marks the last item: of ids 12, 13 and 14 the range ends at 14, at that
    // item's own end offset. No null test is needed, as start shows that a row matches.
    auto end = Db::queryOne<DocItem>(tm.database(), condition + "ORDER BY" + col("DocItem", "id") + "DESC");
    return std::make_shared<Range>(start, 0, end, end->getRange()->getEndOffset());
}

QVector<std::shared_ptr<ISection>> Section::subSections() const
{
    auto tm = Document::getTransaction(this);
    QVector<std::shared_ptr<ISection>> sections;
    for (auto& s : Db::query<Section>(tm.database(), col("Section", "ParentId") == id))
        sections << s;
    return sections;
}

int Section::subSectionCount() const
{
    return subSections().size();
}

std::shared_ptr<ISection> Section::getSubSectionAt(int index) const
{
    const auto sections = subSections();
    if (index < 0 || index >= sections.size())
        return nullptr;
    return sections.at(index);
}

std::shared_ptr<ISection> Section::getSubSectionByTitle(const QString& title) const
{
    auto tm = Document::getTransaction(this);
    return Db::queryOne<Section>(tm.database(),
                                 col("Section", "ParentId") == id && col("Section", "title") == title);
}

std::shared_ptr<ISection> Section::getSubSectionByType(SectionType type) const
{
    auto tm = Document::getTransaction(this);
    return Db::queryOne<Section>(tm.database(), col("Section", "ParentId") == id &&
                                                    col("Section", "type") == sectionTypeNames().name(type));
}

int Section::indexOf(const ISection& section) const
{
    // Only a section of this store can be one of the subsections.
    const auto* other = dynamic_cast<const Section*>(&section);
    if (!other)
        return -1;
    const auto sections = subSections();
    for (int i = 0; i < sections.size(); ++i) {
        const auto* candidate = dynamic_cast<const Section*>(sections.at(i).get());
        // Compared by database and id, not by pointer, because subSections builds its list from a
        // new query.
        if (candidate && candidate->getDB() == other->getDB() && candidate->id == other->id)
            return i;
    }
    return -1;
}

int Section::getIndexInParent() const
{
    // A top section has no parent and gives -1.
    return parent ? parent->indexOf(*this) : -1;
}

bool Section::operator==(const ISection& other) const
{
    const auto* section = dynamic_cast<const Section*>(&other);
    return section && section->getDB() == getDB() && section->id == id;
}

} // namespace Vesk::Document::ODB
