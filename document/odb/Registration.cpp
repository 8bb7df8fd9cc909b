// Everything the library registers when it is loaded, in this order. Kept in
// one translation unit so that the order is the order of the file.

#include "document/odb/Document.h"
#include "document/odb/DocumentFactory.h"
#include "document/odb/PhraseIndex/PhraseIndexFactory.h"
#include "platform/db/Database.h"
#include "platform/db/SchemaCatalog.h"

namespace Vesk::Document::ODB {

namespace {

// A catalogue entry for one table: CREATE in the first create pass; DROP in
// the second drop pass, after every entry has had its first.
Db::SchemaCatalog::Function tableEntry(const QString& table, const QString& create)
{
    // The lambda captures the table name and the CREATE text by value, so the entry can be called
    // long after registerTable has returned. Each call does the work of one pass, either creating
    // or dropping.
    return [table, create](Db::Database& db, unsigned short pass, bool drop) {
        if (drop) {
            // True after the first drop pass tells the caller that this entry still has work to
            // do. Nothing is dropped yet; the statement runs in pass 2.
            if (pass == 1)
                return true;
            // IF EXISTS lets a drop go through on a database that lacks the table. The name is put
            // between double quotes without escaping, so it must not contain a double quote
            // itself.
            if (pass == 2)
                db.execute(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(table));
            // After pass 2 the entry has nothing left to do. A later pass would execute no SQL and
            // report the same.
            return false;
        }
        // The CREATE text has no IF NOT EXISTS, so SQLite reports an error when the table is
        // already there. Creation is meant for a schema whose tables do not exist yet.
        if (pass == 1)
            db.execute(create);
        // Creating takes a single pass. The foreign keys are part of the CREATE text, so no second
        // pass is needed to add them.
        return false;
    };
}

// Registers one table whose whole schema is a single CREATE statement. Tables that need indexes,
// or that share an entry with another table, go through statementsEntry instead. The strings are
// read as Latin-1, so the SQL should stay plain ASCII.
bool registerTable(const char* schema, const char* table, const char* create)
{
    // The table name goes in twice, as the name of the entry and as the target of its DROP, while
    // the CREATE text spells it out once more. All of them must agree: if a rename misses one, the
    // entry drops a different table from the one it creates.
    Db::SchemaCatalog::add(QString::fromLatin1(schema), QString::fromLatin1(table),
                           tableEntry(QString::fromLatin1(table), QString::fromLatin1(create)));
    // The result carries no information. It exists so that a namespace-level constant can be
    // initialised with the call, which makes the registration run during static initialisation.
    return true;
}

// 1. schema "document": DocItem
const bool g_docItem = registerTable("document", "DocItem",
                                     "CREATE TABLE \"DocItem\" (\n"
                                     "  \"context\" BLOB NULL,\n"
                                     "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                                     "  \"itemNo\" TEXT NOT NULL,\n"
                                     "  \"SectionId\" INTEGER NOT NULL,\n"
                                     "  \"StoryId\" INTEGER NOT NULL,\n"
                                     "  \"length\" INTEGER NOT NULL,\n"
                                     "  CONSTRAINT \"SectionId_fk\"\n"
                                     "    FOREIGN KEY (\"SectionId\")\n"
                                     "    REFERENCES \"Section\" (\"id\")\n"
                                     "    DEFERRABLE INITIALLY DEFERRED,\n"
                                     "  CONSTRAINT \"StoryId_fk\"\n"
                                     "    FOREIGN KEY (\"StoryId\")\n"
                                     "    REFERENCES \"Story\" (\"id\")\n"
                                     "    DEFERRABLE INITIALLY DEFERRED)");

} // namespace

// 2. the key of the metadata's extra value
const QString Document::EXTRA_INFO = QStringLiteral("info");

namespace {

// 3. the document factory for format 2
const bool g_factory = [] {
    // The lambda is invoked on the spot, so the factory is installed while g_factory is being
    // initialised. Constants of one translation unit are initialised in the order of their
    // definitions, which puts this after the DocItem entry and EXTRA_INFO and before ExtraData.
    // Moving the definition moves the call.
    installDocumentFactory();
    return true;
}();

// 4. schema "document": ExtraData
const bool g_extraData = registerTable("document", "ExtraData",
                                       "CREATE TABLE \"ExtraData\" (\n"
                                       "  \"key\" TEXT NOT NULL PRIMARY KEY,\n"
                                       "  \"value\" BLOB NULL)");

// 5. schema "PhraseIndices": Address; Category; Index with AyahIndex
Db::SchemaCatalog::Function statementsEntry(const QStringList& create, const QStringList& drop)
{
    // Works by the same pass rules as tableEntry, but runs a list of statements. They execute in
    // list order, so a CREATE INDEX has to come after the CREATE TABLE it refers to. Both lists
    // are captured by value and live as long as the entry.
    return [create, drop](Db::Database& db, unsigned short pass, bool dropping) {
        if (dropping) {
            // Asks for the second drop pass, as tableEntry does, so that both kinds of entry drop
            // their tables in the same pass.
            if (pass == 1)
                return true;
            // The drop list has its own order, independent of the create list. A table that refers
            // to another one belongs before it.
            if (pass == 2)
                for (const QString& sql : drop)
                    db.execute(sql);
            return false;
        }
        // The whole create list runs in pass 1, tables and indexes together. With an empty list
        // the loop does nothing and the entry still reports that it is finished.
        if (pass == 1)
            for (const QString& sql : create)
                db.execute(sql);
        return false;
    };
}

// One initialiser makes three registrations, so their order is simply the order of the statements
// in the lambda: Address, Category, Index.
const bool g_phraseIndices = [] {
    const QString schema = QStringLiteral("PhraseIndices");
    // Address refers to Index, which is registered further down. SQLite does not look up the
    // parent table when it creates the child; the parent matters only once rows are written. With
    // foreign keys enforced, deleting an Index row also deletes its Address rows, and the index on
    // indexId spares that step a scan of the whole table. The bookId column is plain text with no
    // constraint behind it. The drop list names only the table, because SQLite removes a table's
    // indexes along with it.
    Db::SchemaCatalog::add(
        schema, QStringLiteral("Address"),
        statementsEntry({QStringLiteral("CREATE TABLE \"Address\" (\n"
                                        "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                                        "  \"indexId\" INTEGER NULL,\n"
                                        "  \"bookId\" TEXT NULL,\n"
                                        "  \"volume\" INTEGER NOT NULL,\n"
                                        "  \"section\" INTEGER NOT NULL,\n"
                                        "  \"startPage\" INTEGER NOT NULL,\n"
                                        "  \"startOffset\" INTEGER NOT NULL,\n"
                                        "  \"textLength\" INTEGER NOT NULL,\n"
                                        "  CONSTRAINT \"indexId_fk\"\n"
                                        "    FOREIGN KEY (\"indexId\")\n"
                                        "    REFERENCES \"Index\" (\"id\")\n"
                                        "    ON DELETE CASCADE\n"
                                        "    DEFERRABLE INITIALLY DEFERRED)"),
                         QStringLiteral("CREATE INDEX \"Address_indexId_i\" ON \"Address\" (\"indexId\")"),
                         QStringLiteral("CREATE INDEX \"Address_bookId_i\" ON \"Address\" (\"bookId\")")},
                        {QStringLiteral("DROP TABLE IF EXISTS \"Address\"")}));
    // The unique index allows each category name once. SQLite treats nulls as distinct there, so
    // several rows without a name can still coexist. Deleting a category cascades to its Index
    // rows and from those to their Address and AyahIndex rows, so a single delete can clear a
    // whole tree where foreign keys are enforced.
    Db::SchemaCatalog::add(
        schema, QStringLiteral("Category"),
        statementsEntry({QStringLiteral("CREATE TABLE \"Category\" (\n"
                                        "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                                        "  \"name\" TEXT NULL,\n"
                                        "  \"hasLanguage\" INTEGER NOT NULL)"),
                         QStringLiteral("CREATE UNIQUE INDEX \"Category_name_i\" ON \"Category\" (\"name\")")},
                        {QStringLiteral("DROP TABLE IF EXISTS \"Category\"")}));
    // This entry owns two tables. An AyahIndex row extends an Index row: its primary key is also
    // its foreign key, so there is at most one for each Index row and both share the same id. That
    // key is not deferred, unlike the others here, so the Index row must be inserted first. The
    // drop list goes the other way round, child before parent. Index is an SQL keyword, so the
    // table name must stay in double quotes wherever it is used.
    Db::SchemaCatalog::add(
        schema, QStringLiteral("Index"),
        statementsEntry({QStringLiteral("CREATE TABLE \"Index\" (\n"
                                        "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                                        "  \"typeid\" TEXT NOT NULL,\n"
                                        "  \"categoryId\" INTEGER NULL,\n"
                                        "  \"language\" INTEGER NOT NULL DEFAULT NULL,\n"
                                        "  \"title\" TEXT NULL,\n"
                                        "  \"normalizedTitle\" TEXT NULL,\n"
                                        "  CONSTRAINT \"categoryId_fk\"\n"
                                        "    FOREIGN KEY (\"categoryId\")\n"
                                        "    REFERENCES \"Category\" (\"id\")\n"
                                        "    ON DELETE CASCADE\n"
                                        "    DEFERRABLE INITIALLY DEFERRED)"),
                         QStringLiteral("CREATE INDEX \"Index_categoryId_i\" ON \"Index\" (\"categoryId\")"),
                         QStringLiteral("CREATE INDEX \"Index_language_i\" ON \"Index\" (\"language\")"),
                         QStringLiteral(
                             "CREATE INDEX \"Index_normalizedTitle_i\" ON \"Index\" (\"normalizedTitle\")"),
                         QStringLiteral("CREATE TABLE \"AyahIndex\" (\n"
                                        "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                                        "  \"surahNumber\" INTEGER NOT NULL,\n"
                                        "  \"ayahNumber\" INTEGER NOT NULL,\n"
                                        "  CONSTRAINT \"id_fk\"\n"
                                        "    FOREIGN KEY (\"id\")\n"
                                        "    REFERENCES \"Index\" (\"id\")\n"
                                        "    ON DELETE CASCADE)")},
                        {QStringLiteral("DROP TABLE IF EXISTS \"AyahIndex\""),
                         QStringLiteral("DROP TABLE IF EXISTS \"Index\"")}));
    // Only gives g_phraseIndices a value; the registrations above are the purpose of the lambda.
    return true;
}();

// 6. schema "document": Page, PageBreak, PageLayout
const bool g_page = registerTable("document", "Page",
                                  "CREATE TABLE \"Page\" (\n"
                                  "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                                  "  \"serialNo\" INTEGER NULL,\n"
                                  "  \"number\" TEXT NULL,\n"
                                  "  \"PageLayoutId\" INTEGER NULL,\n"
                                  "  CONSTRAINT \"PageLayoutId_fk\"\n"
                                  "    FOREIGN KEY (\"PageLayoutId\")\n"
                                  "    REFERENCES \"PageLayout\" (\"id\")\n"
                                  "    DEFERRABLE INITIALLY DEFERRED)");
// Ties a page to an offset within an item. Both references may be null, but the offset may not. No
// primary key or unique index is declared, so the table itself does not stop two identical rows.
// The deferred keys are checked at commit, which lets a transaction insert breaks before the pages
// and items they point to.
const bool g_pageBreak = registerTable("document", "PageBreak",
                                       "CREATE TABLE \"PageBreak\" (\n"
                                       "  \"PageId\" INTEGER NULL,\n"
                                       "  \"DocItemId\" INTEGER NULL,\n"
                                       "  \"StartOffset\" INTEGER NOT NULL,\n"
                                       "  CONSTRAINT \"PageId_fk\"\n"
                                       "    FOREIGN KEY (\"PageId\")\n"
                                       "    REFERENCES \"Page\" (\"id\")\n"
                                       "    DEFERRABLE INITIALLY DEFERRED,\n"
                                       "  CONSTRAINT \"DocItemId_fk\"\n"
                                       "    FOREIGN KEY (\"DocItemId\")\n"
                                       "    REFERENCES \"DocItem\" (\"id\")\n"
                                       "    DEFERRABLE INITIALLY DEFERRED)");
// Parent of the PageLayoutId column in Page, although it is registered after Page. There is no
// cascade: with foreign keys enforced, a layout that pages still refer to cannot be gone when the
// transaction commits.
const bool g_pageLayout = registerTable("document", "PageLayout",
                                        "CREATE TABLE \"PageLayout\" (\n"
                                        "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                                        "  \"startPageNumber\" INTEGER NOT NULL)");

// 7. schema "research": Research, ResearchDBInfo
const bool g_research = registerTable("research", "Research",
                                      "CREATE TABLE \"Research\" (\n"
                                      "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                                      "  \"type\" INTEGER NOT NULL,\n"
                                      "  \"data\" TEXT NULL,\n"
                                      "  \"startSectionTitle\" TEXT NULL,\n"
                                      "  \"endSectionTitle\" TEXT NULL,\n"
                                      "  \"startPageNumber\" TEXT NULL,\n"
                                      "  \"endPageNumber\" TEXT NULL,\n"
                                      "  \"startOffsetInPage\" INTEGER NOT NULL,\n"
                                      "  \"endOffsetInPage\" INTEGER NOT NULL,\n"
                                      "  \"startItemSerialNo\" INTEGER NOT NULL,\n"
                                      "  \"endItemSerialNo\" INTEGER NOT NULL,\n"
                                      "  \"startOffsetInItem\" INTEGER NOT NULL,\n"
                                      "  \"endOffsetInItem\" INTEGER NOT NULL)");
// Belongs to the research schema, next to the notes, and not to the book's own tables. The
// nullable syncLastTime allows a row that has no time recorded. The column names are repeated in
// the SQL of Research.cpp, so a change here has to be made there too.
const bool g_researchDBInfo = registerTable("research", "ResearchDBInfo",
                                            "CREATE TABLE \"ResearchDBInfo\" (\n"
                                            "  \"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,\n"
                                            "  \"syncLastTime\" INTEGER NULL)");

// 8. schema "document": Section, Story, tableofContent
const bool g_section = registerTable("document", "Section",
                                     "CREATE TABLE \"Section\" (\n"
                                     "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                                     "  \"type\" TEXT NOT NULL DEFAULT 'Volume',\n"
                                     "  \"title\" TEXT NULL,\n"
                                     "  \"sectionNumber\" INTEGER NOT NULL,\n"
                                     "  \"ParentId\" INTEGER NULL,\n"
                                     "  CONSTRAINT \"ParentId_fk\"\n"
                                     "    FOREIGN KEY (\"ParentId\")\n"
                                     "    REFERENCES \"Section\" (\"id\")\n"
                                     "    DEFERRABLE INITIALLY DEFERRED)");
// The defaults apply only when an INSERT leaves the column out. An explicit null is refused for
// type but accepted for name.
const bool g_story = registerTable("document", "Story",
                                   "CREATE TABLE \"Story\" (\n"
                                   "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                                   "  \"type\" TEXT NOT NULL DEFAULT 'MainText',\n"
                                   "  \"name\" TEXT NULL DEFAULT '')");
// A tree held in one table: ParentId points to another row of the same table, and a null there
// marks an entry without a parent. As the key is deferred, a child may be inserted before its
// parent within one transaction. An entry names a single item, so startOffset and endOffset have
// no second item to refer to.
const bool g_toc = registerTable("document", "tableofContent",
                                 "CREATE TABLE \"tableofContent\" (\n"
                                 "  \"title\" TEXT NULL,\n"
                                 "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                                 "  \"levelNo\" INTEGER NOT NULL,\n"
                                 "  \"ParentId\" INTEGER NULL,\n"
                                 "  \"DocItemId\" INTEGER NULL,\n"
                                 "  \"startOffset\" INTEGER NOT NULL,\n"
                                 "  \"endOffset\" INTEGER NOT NULL,\n"
                                 "  CONSTRAINT \"ParentId_fk\"\n"
                                 "    FOREIGN KEY (\"ParentId\")\n"
                                 "    REFERENCES \"tableofContent\" (\"id\")\n"
                                 "    DEFERRABLE INITIALLY DEFERRED,\n"
                                 "  CONSTRAINT \"DocItemId_fk\"\n"
                                 "    FOREIGN KEY (\"DocItemId\")\n"
                                 "    REFERENCES \"DocItem\" (\"id\")\n"
                                 "    DEFERRABLE INITIALLY DEFERRED)");

// 9. the phrase-index factory for type 0
const bool g_phraseIndexFactory = [] {
    // Runs last because g_phraseIndexFactory is the last constant defined in this file. As with
    // the document factory, the returned value only serves to initialise the constant.
    PhraseIndex::installFactory();
    return true;
}();

} // namespace

} // namespace Vesk::Document::ODB
