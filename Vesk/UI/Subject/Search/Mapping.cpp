/*
 * Creates the tables of the subject database and turns their rows into keyword, tag and subject
 * objects. While the library loads, three schema functions are registered under one name; those
 * for subjects and tags also cover the link table that hangs on their main table. For reading,
 * querySql() fixes the column order and fromRow() picks the values by position, so the two must
 * change together. Tags and subjects then run a second query for their links and keep them as lazy
 * pointers by id, so a subject leads to its tags and a tag to its keywords.
 */
#include "Vesk/UI/Subject/Search/Mapping.h"

#include "platform/db/SchemaCatalog.h"

namespace Vesk::UI::Subject::Search {

Keyword::~Keyword() = default;

// A function rather than a global string, so that the registration below can use it while static
// objects are still being built, whatever their order.
QString subjectSchemaName()
{
    return QStringLiteral("subject");
}

namespace {

// Each group drops its tables on its second pass (link table first) and
// creates them on its first.
bool keywordSchema(Db::Database& db, unsigned short pass, bool drop)
{
    // With drop set, pass 1 does nothing and returns true to get a second pass; pass 2 drops the
    // table and returns false. Without drop, the table is created at once and false ends the work.
    if (drop) {
        if (pass == 1)
            return true;
        db.execute(QStringLiteral("DROP TABLE IF EXISTS \"Keyword\""));
        return false;
    }
    // There is no IF NOT EXISTS, so SQLite reports an error when the table is already there, while
    // the drop above accepts a missing one.
    db.execute(QStringLiteral("CREATE TABLE \"Keyword\" (\n"
                              "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                              "  \"keyword\" TEXT NULL,\n"
                              "  \"type\" TEXT NULL,\n"
                              "  \"tag_Count\" INTEGER NOT NULL,\n"
                              "  \"subject_Count\" INTEGER NOT NULL)"));
    db.execute(QStringLiteral(
        "CREATE INDEX \"KeywordIndex_index\"\n  ON \"Keyword\" (\n    \"keyword\",\n    \"type\")"));
    return false;
}

bool subjectSchema(Db::Database& db, unsigned short pass, bool drop)
{
    if (drop) {
        if (pass == 1)
            return true;
        // The link table goes first because its rows refer to Subject; the other order would leave
        // them pointing at a dropped table.
        db.execute(QStringLiteral("DROP TABLE IF EXISTS \"tag_subject\""));
        db.execute(QStringLiteral("DROP TABLE IF EXISTS \"Subject\""));
        return false;
    }
    // The two counts are plain stored numbers: no trigger or constraint here ties them to the link
    // rows. Being NOT NULL without a default, they must be given by whoever inserts a subject.
    db.execute(QStringLiteral("CREATE TABLE \"Subject\" (\n"
                              "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                              "  \"subject\" TEXT NULL,\n"
                              "  \"tag_Count\" INTEGER NOT NULL,\n"
                              "  \"keyword_count\" INTEGER NOT NULL,\n"
                              "  \"book_id\" TEXT NULL,\n"
                              "  \"volume\" INTEGER NOT NULL,\n"
                              "  \"section\" INTEGER NOT NULL,\n"
                              "  \"start_page\" INTEGER NOT NULL,\n"
                              "  \"start_offset\" INTEGER NOT NULL,\n"
                              "  \"LenText\" INTEGER NOT NULL,\n"
                              "  \"text\" TEXT NULL)"));
    // With foreign keys enforced, deleting a subject removes its links, but deleting a tag does
    // not. The tag side is checked only at commit, so one transaction may insert a link before the
    // tag it names. A NULL tag_id is allowed and passes the check.
    db.execute(QStringLiteral("CREATE TABLE \"tag_subject\" (\n"
                              "  \"subject_id\" INTEGER NOT NULL,\n"
                              "  \"tag_id\" INTEGER NULL,\n"
                              "  CONSTRAINT \"subject_id_fk\"\n"
                              "    FOREIGN KEY (\"subject_id\")\n"
                              "    REFERENCES \"Subject\" (\"id\")\n"
                              "    ON DELETE CASCADE,\n"
                              "  CONSTRAINT \"tag_id_fk\"\n"
                              "    FOREIGN KEY (\"tag_id\")\n"
                              "    REFERENCES \"Tag\" (\"id\")\n"
                              "    DEFERRABLE INITIALLY DEFERRED)"));
    // Serves the lookup by subject_id that Traits<Subject>::fromRow makes for each subject it
    // loads.
    db.execute(
        QStringLiteral("CREATE INDEX \"tag_subject_subject_id_i\"\n  ON \"tag_subject\" (\"subject_id\")"));
    return false;
}

bool tagSchema(Db::Database& db, unsigned short pass, bool drop)
{
    if (drop) {
        if (pass == 1)
            return true;
        db.execute(QStringLiteral("DROP TABLE IF EXISTS \"keyword_tag\""));
        db.execute(QStringLiteral("DROP TABLE IF EXISTS \"Tag\""));
        return false;
    }
    db.execute(QStringLiteral("CREATE TABLE \"Tag\" (\n"
                              "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                              "  \"tag\" TEXT NULL,\n"
                              "  \"keyword_Count\" INTEGER NOT NULL,\n"
                              "  \"subject_Count\" INTEGER NOT NULL)"));
    db.execute(QStringLiteral("CREATE INDEX \"TagIndex_index\"\n  ON \"Tag\" (\"tag\")"));
    // Built like tag_subject, with the tag as the owning side: its links go with it, while a
    // keyword that is still linked makes the commit fail under enforced foreign keys.
    db.execute(QStringLiteral("CREATE TABLE \"keyword_tag\" (\n"
                              "  \"tag_id\" INTEGER NOT NULL,\n"
                              "  \"keyword_id\" INTEGER NULL,\n"
                              "  CONSTRAINT \"tag_id_fk\"\n"
                              "    FOREIGN KEY (\"tag_id\")\n"
                              "    REFERENCES \"Tag\" (\"id\")\n"
                              "    ON DELETE CASCADE,\n"
                              "  CONSTRAINT \"keyword_id_fk\"\n"
                              "    FOREIGN KEY (\"keyword_id\")\n"
                              "    REFERENCES \"Keyword\" (\"id\")\n"
                              "    DEFERRABLE INITIALLY DEFERRED)"));
    db.execute(QStringLiteral("CREATE INDEX \"keyword_tag_tag_id_i\"\n  ON \"keyword_tag\" (\"tag_id\")"));
    return false;
}

// Registered when the library loads; the order decides the order of
// dropping (reversed) and creating.
const bool g_registered = [] {
    // Subject can come before Tag although tag_subject refers to Tag, because SQLite accepts a
    // foreign key to a table that does not exist yet.
    Db::SchemaCatalog::add(subjectSchemaName(), QStringLiteral("Keyword"), &keywordSchema);
    Db::SchemaCatalog::add(subjectSchemaName(), QStringLiteral("Subject"), &subjectSchema);
    Db::SchemaCatalog::add(subjectSchemaName(), QStringLiteral("Tag"), &tagSchema);
    return true;
}();

QString text(const Db::Row& row, int column)
{
    return row.value(column).toString();
}

// NULL and text that is no number both become 0, so a caller cannot tell them from a stored 0.
int number(const Db::Row& row, int column)
{
    return row.value(column).toInt();
}

} // namespace

} // namespace Vesk::UI::Subject::Search

namespace Vesk::Db {

using namespace UI::Subject::Search;

QString Traits<Keyword>::querySql()
{
    return QStringLiteral("SELECT \"Keyword\".\"id\", \"Keyword\".\"keyword\", \"Keyword\".\"type\", "
                          "\"Keyword\".\"tag_Count\", \"Keyword\".\"subject_Count\" FROM \"Keyword\"");
}

QString Traits<Keyword>::findSql()
{
    // Appending works because querySql() ends with its FROM clause; a condition or an ordering
    // added there would break this statement.
    return querySql() + QStringLiteral(" WHERE \"Keyword\".\"id\"=?");
}

std::shared_ptr<Keyword> Traits<Keyword>::fromRow(Database& db, const Row& row)
{
    // The constructor is private and open to this friend only, which rules out std::make_shared.
    // The shared_ptr exists before the first init() call, so shared_from_this() already works in
    // there.
    std::shared_ptr<Keyword> k(new Keyword);
    k->init(CallbackEvent::PreLoad, db);
    k->id = number(row, 0);
    k->keyword = text(row, 1);
    k->type = text(row, 2);
    k->tag_Count = number(row, 3);
    k->subject_Count = number(row, 4);
    k->init(CallbackEvent::PostLoad, db);
    return k;
}

QString Traits<Tag>::querySql()
{
    return QStringLiteral("SELECT \"Tag\".\"id\", \"Tag\".\"tag\", \"Tag\".\"keyword_Count\", "
                          "\"Tag\".\"subject_Count\" FROM \"Tag\"");
}

QString Traits<Tag>::findSql()
{
    return querySql() + QStringLiteral(" WHERE \"Tag\".\"id\"=?");
}

std::shared_ptr<Tag> Traits<Tag>::fromRow(Database& db, const Row& row)
{
    std::shared_ptr<Tag> t(new Tag);
    t->init(CallbackEvent::PreLoad, db);
    t->id = number(row, 0);
    t->tag = text(row, 1);
    t->keyword_Count = number(row, 2);
    t->subject_Count = number(row, 3);
    // The id must be set by now, as it is bound to the placeholder. Without an ORDER BY the order
    // of the links is not guaranteed.
    const QVector<Row> links = db.select(
        QStringLiteral(
            "SELECT \"keyword_tag\".\"keyword_id\" FROM \"keyword_tag\" WHERE \"keyword_tag\".\"tag_id\"=?"),
        {t->id});
    // A NULL link keeps its place as a null element: links 4, NULL, 9 give three elements, the
    // middle one null, so users must check each before following it.
    for (const Row& link : links)
        t->keywords.append(link.value(0).isValid() ? LazyPtr<Keyword>(db, link.value(0).toInt())
                                                   : LazyPtr<Keyword>());
    t->init(CallbackEvent::PostLoad, db);
    return t;
}

QString Traits<Subject>::querySql()
{
    return QStringLiteral(
        "SELECT \"Subject\".\"id\", \"Subject\".\"subject\", \"Subject\".\"tag_Count\", "
        "\"Subject\".\"keyword_count\", \"Subject\".\"book_id\", \"Subject\".\"volume\", "
        "\"Subject\".\"section\", \"Subject\".\"start_page\", \"Subject\".\"start_offset\", "
        "\"Subject\".\"LenText\", \"Subject\".\"text\" FROM \"Subject\"");
}

QString Traits<Subject>::findSql()
{
    return querySql() + QStringLiteral(" WHERE \"Subject\".\"id\"=?");
}

std::shared_ptr<Subject> Traits<Subject>::fromRow(Database& db, const Row& row)
{
    std::shared_ptr<Subject> s(new Subject);
    s->init(CallbackEvent::PreLoad, db);
    s->id = number(row, 0);
    s->subject = text(row, 1);
    s->tag_Count = number(row, 2);
    s->keyword_count = number(row, 3);
    s->book_id = text(row, 4);
    s->volume = number(row, 5);
    s->section = number(row, 6);
    s->start_page = number(row, 7);
    s->start_offset = number(row, 8);
    // Read from the LenText column as stored, not measured from the text in the next column.
    s->textLength = number(row, 9);
    s->text = text(row, 10);
    const QVector<Row> links = db.select(
        QStringLiteral(
            "SELECT \"tag_subject\".\"tag_id\" FROM \"tag_subject\" WHERE \"tag_subject\".\"subject_id\"=?"),
        {s->id});
    // Only the ids are read here, so loading many subjects costs one link query each but does not
    // pull in their tags and keywords.
    for (const Row& link : links)
        s->tags.append(link.value(0).isValid() ? LazyPtr<Tag>(db, link.value(0).toInt()) : LazyPtr<Tag>());
    s->init(CallbackEvent::PostLoad, db);
    return s;
}

} // namespace Vesk::Db
