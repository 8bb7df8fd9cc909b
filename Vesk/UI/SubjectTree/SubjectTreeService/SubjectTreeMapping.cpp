/*
 * Turns rows of the SubjectTree.db tables into tree nodes and value objects, and holds the SQL for
 * it. Each Traits or ViewTraits specialization pairs a SELECT with a fromRow() that reads the
 * result by position, so the column order of the one and the indexes of the other must change
 * together. Small helpers build the statements from a table name and a column list. Separately,
 * table creation and dropping are registered with the schema catalogue while static objects are
 * initialised. Articles arrive with their details as raw XML, which ArticleMedia::init() takes
 * apart in a later step.
 */
#include "platform/db/SchemaCatalog.h"
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeNodes.h"

#include <QDomDocument>

namespace Vesk::UI::SubjectTree {

// Defining the virtual destructors out of line gives each node class a function that lives in this
// source file. Under the Itanium C++ ABI the class's vtable is then emitted here, not in every
// file that includes the header.
SubjectTreeNode::~SubjectTreeNode() = default;
MashahirTreeNode::~MashahirTreeNode() = default;
ArticleTreeNode::~ArticleTreeNode() = default;

QString schemaName()
{
    return QStringLiteral("SubjectTree");
}

// Loading a row sets just ArticleId and Details, so the other fields stay empty until this has
// run. It can be called again after Details changes, but an early return then keeps the values of
// the previous call.
void ArticleMedia::init()
{
    // Malformed details count as none.
    QDomDocument document;
    // The false turns namespace processing off, so tag names are compared as written in the text,
    // prefix included. Empty Details fail to parse and end here too.
    if (!document.setContent(Details, false))
        return;
    // The search covers the whole document, so Article may be the root or lie deeper. Two matches
    // give size 2 and are refused, because nothing tells which one describes this row.
    const QDomNodeList articles = document.elementsByTagName(QStringLiteral("Article"));
    if (articles.size() != 1)
        return;
    const QDomElement article = articles.at(0).toElement();
    // Unlike the child elements below, a missing page attribute keeps the field's earlier value,
    // while an attribute that is present but empty clears it.
    if (article.hasAttribute(QStringLiteral("FromPage")))
        FromPage = article.attribute(QStringLiteral("FromPage"));
    if (article.hasAttribute(QStringLiteral("ToPage")))
        ToPage = article.attribute(QStringLiteral("ToPage"));
    // Pairs each child element's name with the field it fills. XML names are case-sensitive, so
    // "link" and "writer" must stay in lower case. A new text field needs an entry here to be
    // read.
    const std::pair<const char*, QString*> fields[] = {
        {"MagazineName", &MagazineName}, {"ArticleName", &ArticleName}, {"link", &link},
        {"Chekideh", &Chekideh},         {"Publication", &Publication}, {"writer", &writer},
        {"Translator", &Translator}};
    // Only direct children of Article are looked at, and the first wins when a name is repeated. A
    // missing child yields a null element with empty text, so missing and empty children both end
    // as a null QString. For example, <writer>A<b>B</b></writer> gives "AB".
    for (const auto& [name, field] : fields) {
        // The text of every text and character-data node inside, in order.
        const QString text = article.firstChildElement(QString::fromLatin1(name)).text();
        *field = text.isEmpty() ? QString() : text;
    }
}

namespace {

// Both pointers refer to string literals, so a copy is cheap and stays valid for the life of the
// library.
struct Table
{
    const char* name;
    const char* create;
};

// The file's tables in the order the schema names them. Only the file's
// maker creates them; the reader opens the file read-only.
const Table kTables[] = {
    {"ArticleMedia", "CREATE TABLE \"ArticleMedia\" (\n"
                     "  \"ArticleId\" INTEGER NOT NULL,\n"
                     "  \"Details\" TEXT NULL)"},
    {"ArticleTree", "CREATE TABLE \"ArticleTree\" (\n"
                    "  \"title\" TEXT NULL,\n"
                    "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                    "  \"levelNo\" INTEGER NOT NULL,\n"
                    "  \"parent\" INTEGER NULL,\n"
                    "  \"ArticleId\" INTEGER NOT NULL,\n"
                    "  CONSTRAINT \"parent_fk\"\n"
                    "    FOREIGN KEY (\"parent\")\n"
                    "    REFERENCES \"ArticleTree\" (\"id\")\n"
                    "    DEFERRABLE INITIALLY DEFERRED)"},
    {"SubjectMashahirTreeRelationsAddress", "CREATE TABLE \"SubjectMashahirTreeRelationsAddress\" (\n"
                                            "  \"NodeId\" INTEGER NOT NULL,\n"
                                            "  \"AddressId\" INTEGER NOT NULL)"},
    {"SubjectMashahirTree", "CREATE TABLE \"SubjectMashahirTree\" (\n"
                            "  \"title\" TEXT NULL,\n"
                            "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                            "  \"levelNo\" INTEGER NOT NULL,\n"
                            "  \"parent\" INTEGER NULL,\n"
                            "  CONSTRAINT \"parent_fk\"\n"
                            "    FOREIGN KEY (\"parent\")\n"
                            "    REFERENCES \"SubjectMashahirTree\" (\"id\")\n"
                            "    DEFERRABLE INITIALLY DEFERRED)"},
    {"SubjectAddress", "CREATE TABLE \"SubjectAddress\" (\n"
                       "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                       "  \"BookId\" TEXT NULL,\n"
                       "  \"VolId\" INTEGER NOT NULL,\n"
                       "  \"Section\" INTEGER NOT NULL,\n"
                       "  \"StartPage\" INTEGER NOT NULL,\n"
                       "  \"StartPos\" INTEGER NOT NULL,\n"
                       "  \"EndPage\" INTEGER NOT NULL,\n"
                       "  \"EndPos\" INTEGER NOT NULL,\n"
                       "  \"Lenght\" INTEGER NOT NULL,\n"
                       "  \"Chekide\" TEXT NULL,\n"
                       "  \"BookName\" TEXT NULL,\n"
                       "  \"IsAllowed\" INTEGER NOT NULL)"},
    {"SubjectTashayoTreeRelationsAddress", "CREATE TABLE \"SubjectTashayoTreeRelationsAddress\" (\n"
                                           "  \"NodeId\" INTEGER NOT NULL,\n"
                                           "  \"AddressId\" INTEGER NOT NULL)"},
    {"SubjectTashayoTree_Article", "CREATE TABLE \"SubjectTashayoTree_Article\" (\n"
                                   "  \"NodeId\" INTEGER NOT NULL,\n"
                                   "  \"ArticleId\" INTEGER NOT NULL)"},
    {"SubjectTashayoTree_GalleryMedia", "CREATE TABLE \"SubjectTashayoTree_GalleryMedia\" (\n"
                                        "  \"NodeId\" INTEGER NOT NULL,\n"
                                        "  \"MediaId\" INTEGER NOT NULL)"},
    {"SubjectTashayoTree", "CREATE TABLE \"SubjectTashayoTree\" (\n"
                           "  \"title\" TEXT NULL,\n"
                           "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                           "  \"levelNo\" INTEGER NOT NULL,\n"
                           "  \"parent\" INTEGER NULL,\n"
                           "  CONSTRAINT \"parent_fk\"\n"
                           "    FOREIGN KEY (\"parent\")\n"
                           "    REFERENCES \"SubjectTashayoTree\" (\"id\")\n"
                           "    DEFERRABLE INITIALLY DEFERRED)"},
};

// The variable exists to make the lambda run during static initialisation; its value carries no
// information. kTables holds only constant addresses and is ready by then.
const bool g_registered = [] {
    for (const Table& table : kTables) {
        // The callback takes its own copy of the table entry, so it does not depend on the loop
        // variable when the catalogue calls it later.
        Db::SchemaCatalog::add(
            schemaName(), QString::fromLatin1(table.name),
            [table](Db::Database& db, unsigned short pass, bool drop) {
                if (drop) {
                    // Dropping does nothing in pass 1 and returns true; any other pass runs the
                    // DROP and returns false. IF EXISTS lets it succeed when the table is already
                    // gone.
                    if (pass == 1)
                        return true;
                    db.execute(
                        QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(QString::fromLatin1(table.name)));
                    return false;
                }
                // Creation happens in pass 1 alone. One pass is enough in any table order, since
                // each foreign key refers to its own table. There is no IF NOT EXISTS, so an
                // existing table makes the statement an error.
                if (pass == 1)
                    db.execute(QString::fromLatin1(table.create));
                return false;
            });
    }
    return true;
}();

} // namespace

} // namespace Vesk::UI::SubjectTree

namespace Vesk::Db {

using namespace UI::SubjectTree;

namespace {

// Fixes the column order that the nodes' fromRow() relies on: title 0, id 1, levelNo 2, parent 3
// and, if asked for, ArticleId 4. The text ends right after the table name, so callers put their
// own separator before a JOIN or WHERE. Columns carry the table name because treeQuery() joins the
// table to itself, where a bare "id" would be ambiguous.
QString treeColumns(const char* table, bool articleId, const QString& separator)
{
    const QString t = QLatin1Char('"') + QString::fromLatin1(table) + QLatin1Char('"');
    QStringList columns{t + QStringLiteral(".\"title\""), t + QStringLiteral(".\"id\""),
                        t + QStringLiteral(".\"levelNo\""), t + QStringLiteral(".\"parent\"")};
    if (articleId)
        columns << t + QStringLiteral(".\"ArticleId\"");
    return QStringLiteral("SELECT") + separator + columns.join(QLatin1Char(',') + separator) + separator +
           QStringLiteral("FROM ") + t;
}

// The LEFT JOIN keeps root nodes, whose parent is NULL; an inner join would drop them. As id is
// the primary key, at most one parent row matches and no node appears twice.
QString treeQuery(const char* table, bool articleId)
{
    const QString t = QLatin1Char('"') + QString::fromLatin1(table) + QLatin1Char('"');
    return treeColumns(table, articleId, QStringLiteral("\n")) + QStringLiteral("\nLEFT JOIN ") + t +
           QStringLiteral(" AS \"parent\" ON \"parent\".\"id\"=") + t + QStringLiteral(".\"parent\"");
}

// Selects one node by primary key, with the id bound to the placeholder. The columns match those
// of treeQuery(), so one fromRow() serves both, but the "parent" alias does not exist here.
QString treeFind(const char* table, bool articleId)
{
    return treeColumns(table, articleId, QStringLiteral(" ")) + QStringLiteral(" WHERE \"") +
           QString::fromLatin1(table) + QStringLiteral("\".\"id\"=?");
}

// The order of the list becomes the order of the result columns. For "ArticleMedia" with ArticleId
// and Details it gives SELECT "ArticleMedia"."ArticleId", "ArticleMedia"."Details" FROM
// "ArticleMedia".
QString selectColumns(const char* table, std::initializer_list<const char*> columns)
{
    const QString t = QLatin1Char('"') + QString::fromLatin1(table) + QLatin1Char('"');
    QStringList list;
    for (const char* c : columns)
        list << t + QStringLiteral(".\"") + QString::fromLatin1(c) + QLatin1Char('"');
    return QStringLiteral("SELECT ") + list.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t;
}

} // namespace

QString Traits<SubjectTreeNode>::querySql()
{
    return treeQuery(SubjectTreeNode::table, false);
}
QString Traits<SubjectTreeNode>::findSql()
{
    return treeFind(SubjectTreeNode::table, false);
}
std::shared_ptr<SubjectTreeNode> Traits<SubjectTreeNode>::fromRow(Database& db, const Row& row)
{
    // The constructor is protected and open to this Traits class as a friend, so std::make_shared
    // could not call it. The base's fromRow() puts the raw pointer into a shared_ptr before
    // anything else and so takes ownership.
    return SubjectTreeNode::fromRow(db, row, new SubjectTreeNode);
}

QString Traits<MashahirTreeNode>::querySql()
{
    return treeQuery(MashahirTreeNode::table, false);
}
QString Traits<MashahirTreeNode>::findSql()
{
    return treeFind(MashahirTreeNode::table, false);
}
std::shared_ptr<MashahirTreeNode> Traits<MashahirTreeNode>::fromRow(Database& db, const Row& row)
{
    return MashahirTreeNode::fromRow(db, row, new MashahirTreeNode);
}

QString Traits<ArticleTreeNode>::querySql()
{
    // Passing true adds the ArticleId column, which of the three tree tables only ArticleTree has.
    return treeQuery(ArticleTreeNode::table, true);
}
QString Traits<ArticleTreeNode>::findSql()
{
    return treeFind(ArticleTreeNode::table, true);
}
std::shared_ptr<ArticleTreeNode> Traits<ArticleTreeNode>::fromRow(Database& db, const Row& row)
{
    auto* node = new ArticleTreeNode;
    // Column 4 is read before the shared fromRow(), because that function also links the parent
    // and runs the load callbacks, which then see a node with its article id set.
    node->articleId = row.value(4).toInt();
    return ArticleTreeNode::fromRow(db, row, node);
}

QString Traits<SubjectAddress>::querySql()
{
    // These names must match the CREATE TABLE text above, and their positions 0 to 11 the reads in
    // fromRow() below.
    return selectColumns("SubjectAddress",
                         {"id", "BookId", "VolId", "Section", "StartPage", "StartPos", "EndPage", "EndPos",
                          "Lenght", "Chekide", "BookName", "IsAllowed"});
}
std::shared_ptr<SubjectAddress> Traits<SubjectAddress>::fromRow(Database&, const Row& row)
{
    auto a = std::make_shared<SubjectAddress>();
    a->id = row.value(0).toInt();
    a->BookId = row.value(1).toString();
    a->VolId = row.value(2).toInt();
    a->Section = row.value(3).toInt();
    a->StartPage = row.value(4).toInt();
    a->StartPos = row.value(5).toInt();
    a->EndPage = row.value(6).toInt();
    a->EndPos = row.value(7).toInt();
    a->Lenght = row.value(8).toInt();
    a->Chekide = row.value(9).toString();
    a->BookName = row.value(10).toString();
    // Stored as an integer: 0 means false and any other value true.
    a->IsAllowed = row.value(11).toLongLong() != 0;
    return a;
}

// The relation tables: two integers each.
#define VESK_RELATION_MAPPING(Class, table, first, second)                                                   \
    QString Traits<Class>::querySql()                                                                        \
    {                                                                                                        \
        return selectColumns(table, {#first, #second});                                                      \
    }                                                                                                        \
    std::shared_ptr<Class> Traits<Class>::fromRow(Database&, const Row& row)                                 \
    {                                                                                                        \
        auto r = std::make_shared<Class>();                                                                  \
        r->first = row.value(0).toInt();                                                                     \
        r->second = row.value(1).toInt();                                                                    \
        return r;                                                                                            \
    }
// The last two arguments serve both as column names and as member names, so renaming a member also
// changes the SQL. The first line, for instance, selects NodeId and AddressId and stores them in
// the members of the same names.
VESK_RELATION_MAPPING(SubjectTreeAddressRelation, "SubjectTashayoTreeRelationsAddress", NodeId, AddressId)
VESK_RELATION_MAPPING(MashahirTreeAddressRelation, "SubjectMashahirTreeRelationsAddress", NodeId, AddressId)
VESK_RELATION_MAPPING(SubjectTreeArticleRelation, "SubjectTashayoTree_Article", NodeId, ArticleId)
VESK_RELATION_MAPPING(SubjectTreeMediaRelation, "SubjectTashayoTree_GalleryMedia", NodeId, MediaId)
#undef VESK_RELATION_MAPPING

QString Traits<ArticleMedia>::querySql()
{
    return selectColumns("ArticleMedia", {"ArticleId", "Details"});
}
std::shared_ptr<ArticleMedia> Traits<ArticleMedia>::fromRow(Database&, const Row& row)
{
    // The XML is left unparsed, so loading many articles costs no parsing until init() is called
    // on one.
    auto a = std::make_shared<ArticleMedia>();
    a->ArticleId = row.value(0).toInt();
    a->Details = row.value(1).toString();
    return a;
}

QString ViewTraits<SubjectTreeNodeCount>::sql()
{
    // An aggregate without GROUP BY yields one row even when nothing matches, so a leaf node
    // counts as 0. CountedTreeNode::childCount() adds the condition on parent and qualifies it
    // with the node's table name, so the name here must stay equal to SubjectTreeNode::table.
    return QStringLiteral("SELECT count(*) FROM \"SubjectTashayoTree\"");
}
SubjectTreeNodeCount ViewTraits<SubjectTreeNodeCount>::fromRow(Database&, const Row& row)
{
    return {row.value(0).toInt()};
}

QString ViewTraits<MashahirTreeNodeCount>::sql()
{
    // The count has a type of its own for this tree because the statement, table name included, is
    // chosen by the type given to Db::view.
    return QStringLiteral("SELECT count(*) FROM \"SubjectMashahirTree\"");
}
MashahirTreeNodeCount ViewTraits<MashahirTreeNodeCount>::fromRow(Database&, const Row& row)
{
    return {row.value(0).toInt()};
}

} // namespace Vesk::Db
