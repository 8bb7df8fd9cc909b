#pragma once

#include "platform/db/Object.h"
#include "Vesk/UI/Core/Global.h"

#include <QList>
#include <QString>

#include <memory>

namespace Vesk::UI::Subject::Search {
class Keyword;
class Tag;
class Subject;
} // namespace Vesk::UI::Subject::Search

// The mapping of the three classes; declared first, as the classes name
// them as friends.
namespace Vesk::Db {

template <> struct VESK_EXPORT Traits<UI::Subject::Search::Keyword>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<UI::Subject::Search::Keyword> fromRow(Database& db, const Row& row);
};

template <> struct VESK_EXPORT Traits<UI::Subject::Search::Tag>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<UI::Subject::Search::Tag> fromRow(Database& db, const Row& row);
};

template <> struct VESK_EXPORT Traits<UI::Subject::Search::Subject>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<UI::Subject::Search::Subject> fromRow(Database& db, const Row& row);
};

} // namespace Vesk::Db

namespace Vesk::UI::Subject::Search {

// The subject database: subjects (passages of books), their tags and the
// keywords of each tag. The program reads the file; the schema "subject"
// is registered so that a new file gets exactly these tables.
class VESK_EXPORT Keyword : public Vesk::BaseDaoEnabled, public std::enable_shared_from_this<Keyword>
{
public:
    Keyword(const Keyword&) = default;
    Keyword(Keyword&&) = default;
    Keyword& operator=(const Keyword&) = default;
    Keyword& operator=(Keyword&&) = default;
    ~Keyword() override;

    int id = 0;
    QString keyword;
    QString type;
    int tag_Count = 0;
    int subject_Count = 0;

private:
    Keyword() = default;
    friend struct Db::Traits<Keyword>;
};

class VESK_EXPORT Tag : public Vesk::BaseDaoEnabled, public std::enable_shared_from_this<Tag>
{
public:
    Tag(const Tag&) = default;
    Tag(Tag&&) = default;
    Tag& operator=(const Tag&) = default;
    Tag& operator=(Tag&&) = default;

    int id = 0;
    QString tag;
    int keyword_Count = 0;
    int subject_Count = 0;
    // Loaded on first use; a NULL link is a null element.
    QList<Db::LazyPtr<Keyword>> keywords;

private:
    Tag() = default;
    friend struct Db::Traits<Tag>;
};

class VESK_EXPORT Subject : public Vesk::BaseDaoEnabled, public std::enable_shared_from_this<Subject>
{
public:
    Subject(const Subject&) = default;
    Subject(Subject&&) = default;
    Subject& operator=(const Subject&) = default;
    Subject& operator=(Subject&&) = default;

    int id = 0;
    QString subject;
    // Loaded on first use; a NULL link is a null element.
    QList<Db::LazyPtr<Tag>> tags;
    int tag_Count = 0;
    int keyword_count = 0;
    QString book_id;
    int volume = 0;
    int section = 0;
    int start_page = 0;
    int start_offset = 0;
    int textLength = 0;
    QString text;

private:
    Subject() = default;
    friend struct Db::Traits<Subject>;
};

// Views: results of fixed statements, each followed by a condition.
struct VESK_EXPORT KeywordIndexCount
{
    int count = 0;
};
struct VESK_EXPORT SubjectIndexCount
{
    int count = 0;
};
struct VESK_EXPORT TagIndexCount
{
    int count = 0;
};
// A tag with one of its keywords; a tag without keywords gives one row
// with a null keyword.
struct VESK_EXPORT TagKeywordIndex
{
    QString tag;
    QString keyword;
};
// The first column of a statement the caller gives whole, as a subject id.
struct VESK_EXPORT SubjectId
{
    int id = 0;
};

// The name under which the tables are registered.
VESK_EXPORT QString subjectSchemaName();
// The id of each element of a list, loaded or not, without loading it; an
// invalid QVariant for a null element.
template <class T> QVariantList lazyIds(const QList<Db::LazyPtr<T>>& list)
{
    QVariantList ids;
    for (const auto& element : list) {
        if (element.loaded())
            ids.append(element.get()->id);
        else
            ids.append(element.objectId());
    }
    return ids;
}

} // namespace Vesk::UI::Subject::Search

namespace Vesk::Db {

template <> struct VESK_EXPORT ViewTraits<UI::Subject::Search::KeywordIndexCount>
{
    static QString sql() { return QStringLiteral("SELECT count(\"Keyword\".\"id\") FROM \"Keyword\""); }
    static QString tail() { return {}; }
    static UI::Subject::Search::KeywordIndexCount fromRow(Database&, const Row& row)
    {
        return {row.value(0).toInt()};
    }
};

template <> struct VESK_EXPORT ViewTraits<UI::Subject::Search::SubjectIndexCount>
{
    static QString sql() { return QStringLiteral("SELECT count(\"Subject\".\"id\") FROM \"Subject\""); }
    static QString tail() { return {}; }
    static UI::Subject::Search::SubjectIndexCount fromRow(Database&, const Row& row)
    {
        return {row.value(0).toInt()};
    }
};

template <> struct VESK_EXPORT ViewTraits<UI::Subject::Search::TagIndexCount>
{
    static QString sql() { return QStringLiteral("SELECT count(\"Tag\".\"id\") FROM \"Tag\""); }
    static QString tail() { return {}; }
    static UI::Subject::Search::TagIndexCount fromRow(Database&, const Row& row)
    {
        return {row.value(0).toInt()};
    }
};

template <> struct VESK_EXPORT ViewTraits<UI::Subject::Search::TagKeywordIndex>
{
    static QString sql()
    {
        return QStringLiteral(
            "SELECT \"Tag\".\"tag\", \"Keyword\".\"keyword\" FROM \"Tag\" LEFT JOIN "
            "\"keyword_tag\" ON \"keyword_tag\".\"tag_id\"=\"Tag\".\"id\" LEFT JOIN \"Keyword\" "
            "ON \"keyword_tag\".\"keyword_id\"=\"Keyword\".\"id\"");
    }
    static QString tail() { return {}; }
    static UI::Subject::Search::TagKeywordIndex fromRow(Database&, const Row& row)
    {
        return {row.value(0).toString(), row.value(1).toString()};
    }
};

} // namespace Vesk::Db
