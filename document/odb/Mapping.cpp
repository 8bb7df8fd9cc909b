/*
 * Builds stories, sections, items and extra data from rows of a book database. Each fromRow reads
 * its columns by position, so querySql and findSql of a class must list the same columns in the
 * same order, and a change to one list means a change to the other and to fromRow. Stories,
 * sections and items get their fields first and init with PostLoad last. A section brings its
 * parents along and an item its story, while the item's section is held through a LazyPtr.
 */
#include "document/odb/Mapping.h"

#include "document/odb/Enums.h"

#include <array>

namespace Vesk::Db {

using namespace Vesk::Document;
using namespace Vesk::Document::ODB;

namespace {
// A NULL type column leaves the type the object was made with.
template <class E> void readEnum(const QVariant& value, const EnumNameTable<E>& table, E& target)
{
    if (value.isValid())
        target = table.value(value.toString());
}
} // namespace

QString Traits<Story>::querySql()
{
    return QStringLiteral("SELECT \"Story\".\"id\", \"Story\".\"type\", \"Story\".\"name\" FROM \"Story\"");
}

QString Traits<Story>::findSql()
{
    // Built on querySql, so the column positions that fromRow relies on can't drift apart.
    return querySql() + QStringLiteral(" WHERE \"Story\".\"id\"=?");
}

std::shared_ptr<Story> Traits<Story>::fromRow(Database& db, const Row& row)
{
    auto story = std::make_shared<Story>();
    story->id = row.value(0).toInt();
    readEnum(row.value(1), storyTypeNames(), story->type);
    story->name = row.value(2).toString();
    story->init(CallbackEvent::PostLoad, db);
    return story;
}

QString Traits<Section>::querySql()
{
    // The self join adds no columns; it lets conditions reach the parent's row under the name
    // "ParentId". As a left join it keeps sections without a parent.
    return QStringLiteral(
        "SELECT\n"
        "\"Section\".\"id\",\n"
        "\"Section\".\"type\",\n"
        "\"Section\".\"title\",\n"
        "\"Section\".\"sectionNumber\",\n"
        "\"Section\".\"ParentId\"\n"
        "FROM \"Section\"\n"
        "LEFT JOIN \"Section\" AS \"ParentId\" ON \"ParentId\".\"id\"=\"Section\".\"ParentId\"");
}

QString Traits<Section>::findSql()
{
    return QStringLiteral("SELECT \"Section\".\"id\", \"Section\".\"type\", \"Section\".\"title\", "
                          "\"Section\".\"sectionNumber\", \"Section\".\"ParentId\" FROM \"Section\" WHERE "
                          "\"Section\".\"id\"=?");
}

std::shared_ptr<Section> Traits<Section>::fromRow(Database& db, const Row& row)
{
    std::shared_ptr<Section> section(new Section);
    section->id = row.value(0).toInt();
    readEnum(row.value(1), sectionTypeNames(), section->type);
    section->title = row.value(2).toString();
    section->sectionNumber = row.value(3).toInt();
    // The parent comes with the section, and its parents with it; a chain
    // that never ends is damaged data, not a reason to run out of stack.
    if (row.value(4).isValid()) {
        // Counts the parent loads now nested on this thread, since each one comes back into this
        // function.
        static thread_local int depth = 0;
        // Depths 0 to 256 pass, so a section with 257 ancestors still loads and one with 258
        // throws. The topmost section has no parent and never gets to this test.
        if (depth > 256)
            throw Exception("the sections of the book database form a cycle");
        ++depth;
        try {
            section->parent = load<Section>(db, row.value(4));
        } catch (...) {
            // The counter outlives the call. Left raised after a failure, it would bring later
            // loads on this thread closer to the limit, until sound books were refused.
            --depth;
            throw;
        }
        --depth;
    }
    section->init(CallbackEvent::PostLoad, db);
    return section;
}

namespace {
// An item's story. Items are listed by the thousand, and their stories are
// few: one the thread read lately and that still lives is taken again
// instead of read with a statement for each item.
std::shared_ptr<Story> storyOf(Database& db, const QVariant& id)
{
    // The weak pointer lets a story die with its last user. An unused slot holds an empty one, so
    // it yields nothing even if its zeros match.
    struct Recent
    {
        quint64 database = 0;
        int id = 0;
        std::weak_ptr<Story> story;
    };
    // Four slots for each thread, so no lock is needed. They are filled in turn: the fifth story
    // read replaces the first.
    static thread_local std::array<Recent, 4> recent;
    static thread_local size_t next = 0;
    bool number = false;
    const int storyId = id.toInt(&number);
    // An id that is not an int can't be compared with the slots, so it goes straight to load.
    if (!number)
        return load<Story>(db, id);
    for (const Recent& r : recent) {
        // Story ids repeat from book to book, so the database's serial is part of the key. When
        // the story found has died, the search goes on, as a later slot may hold a newer copy.
        if (r.database == db.serial() && r.id == storyId) {
            if (auto story = r.story.lock())
                return story;
        }
    }
    auto story = load<Story>(db, id);
    // Stored after the load, so a load that throws leaves the slots as they were.
    recent[next++ % recent.size()] = {db.serial(), storyId, story};
    return story;
}
} // namespace

QString Traits<DocItem>::querySql()
{
    return QStringLiteral(
        "SELECT\n"
        "\"DocItem\".\"id\",\n"
        "\"DocItem\".\"itemNo\",\n"
        "\"DocItem\".\"SectionId\",\n"
        "\"DocItem\".\"StoryId\",\n"
        "\"DocItem\".\"length\"\n"
        "FROM \"DocItem\"\n"
        "LEFT JOIN \"Section\" AS \"SectionId\" ON \"SectionId\".\"id\"=\"DocItem\".\"SectionId\"\n"
        "LEFT JOIN \"Story\" AS \"StoryId\" ON \"StoryId\".\"id\"=\"DocItem\".\"StoryId\"");
}

QString Traits<DocItem>::findSql()
{
    return QStringLiteral("SELECT \"DocItem\".\"id\", \"DocItem\".\"itemNo\", \"DocItem\".\"SectionId\", "
                          "\"DocItem\".\"StoryId\", \"DocItem\".\"length\" FROM \"DocItem\" WHERE "
                          "\"DocItem\".\"id\"=?");
}

std::shared_ptr<DocItem> Traits<DocItem>::fromRow(Database& db, const Row& row)
{
    std::shared_ptr<DocItem> item(new DocItem);
    item->id = row.value(0).toInt();
    item->itemNo = row.value(1).toString();
    if (row.value(2).isValid())
        item->section = LazyPtr<Section>(db, row.value(2));
    // A NULL StoryId leaves the item without a story; users of story() have to test for null.
    if (row.value(3).isValid())
        item->m_story = storyOf(db, row.value(3));
    item->length = row.value(4).toInt();
    item->init(CallbackEvent::PostLoad, db);
    return item;
}

QString Traits<ExtraData>::querySql()
{
    return QStringLiteral("SELECT \"ExtraData\".\"key\", \"ExtraData\".\"value\" FROM \"ExtraData\"");
}

QString Traits<ExtraData>::findSql()
{
    // Extra data has no number of its own; the key text takes the place of the id.
    return querySql() + QStringLiteral(" WHERE \"ExtraData\".\"key\"=?");
}

std::shared_ptr<ExtraData> Traits<ExtraData>::fromRow(Database&, const Row& row)
{
    return std::make_shared<ExtraData>(row.value(0).toString(), row.value(1).toByteArray());
}

} // namespace Vesk::Db
