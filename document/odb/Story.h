#pragma once

#include "core/document/IStory.h"
#include "platform/db/Object.h"
#include "platform/os/Export.h"

#include <QVector>

#include <memory>

namespace Vesk::Document::ODB {

// A text stream of a book database (table Story).
class VESK_EXPORT Story : public IStory, public BaseDaoEnabled
{
public:
    Story() = default;
    Story(int id, StoryType type, const QString& name) : id(id), type(type), name(name) {}

    StoryType getType() const override { return type; }
    QString getName() const override { return name; }
    using IStory::operator==;

    int getId() const { return id; }
    // Same database, type and name; the ids are not compared.
    bool operator==(const Story& other) const;
    bool operator!=(const Story& other) const { return !(*this == other); }
    // The condition that keeps the DocItem rows of this story (by the join
    // alias "StoryId"), with the equality above.
    Db::Query itemCondition() const;

    // This database's story for any story: a Story of this store as it is,
    // any other by its type and name.
    static std::shared_ptr<const Story> fromStory(const std::shared_ptr<const IStory>& story,
                                                  Db::Database* db);
    // Every story of the database with that type, by ascending id.
    static QVector<std::shared_ptr<IStory>> fromType(StoryType type, std::shared_ptr<Db::Database> db);

private:
    friend struct Db::Traits<Story>;
    int id = 0;
    StoryType type = StoryType::MainText;
    QString name;
};

} // namespace Vesk::Document::ODB
