/*
 * Matches stories by type and name, so that a story from another store can be found in this
 * database, and turns that match into query conditions. The type is compared in the database by
 * its name from storyTypeNames, not by its enum number.
 */
#include "document/odb/Story.h"

#include "document/odb/Document.h"
#include "document/odb/Enums.h"
#include "document/odb/Mapping.h"

namespace Vesk::Document::ODB {

bool Story::operator==(const Story& other) const
{
    return getDB() == other.getDB() && type == other.type && name == other.name;
}

Db::Query Story::itemCondition() const
{
    // In SQL a comparison with NULL is never true, so a story without a name needs the separate
    // null test.
    const Db::Query sameName =
        name.isNull() ? col("StoryId", "name").isNull() : col("StoryId", "name") == name;
    return col("StoryId", "type") == storyTypeNames().name(type) && sameName;
}

std::shared_ptr<const Story> Story::fromStory(const std::shared_ptr<const IStory>& story, Db::Database* db)
{
    if (!story)
        return nullptr;
    if (auto own = std::dynamic_pointer_cast<const Story>(story))
        return own;
    auto tm = Document::getTransaction(db);
    return Db::queryOne<Story>(tm.database(),
                               col("Story", "type") == storyTypeNames().name(story->getType()) &&
                                   col("Story", "name") == story->getName());
}

QVector<std::shared_ptr<IStory>> Story::fromType(StoryType type, std::shared_ptr<Db::Database> db)
{
    auto tm = Document::getTransaction(db.get());
    QVector<std::shared_ptr<IStory>> stories;
    // The parentheses matter: + binds tighter than ==, so without them the ordering text would be
    // joined to the type's name.
    for (auto& s : Db::query<Story>(tm.database(), (col("Story", "type") == storyTypeNames().name(type)) +
                                                       "ORDER BY" + col("Story", "id")))
        stories << s;
    return stories;
}

} // namespace Vesk::Document::ODB
