/*
 * Creates a subject tree database and fills it through small insert methods, each of which ends in
 * run(). The calls go in a fixed order: create() opens the file and begins a transaction, the add
 * and link methods insert rows, and save() commits and closes. The first error is kept in m_error
 * and turns later inserts into no-ops, so callers can add many rows unchecked and look at the
 * result of save() alone. Two static functions use the builder this way, one for a hand-written
 * sample and one for a generated tree of a given size.
 */
#include "tools/subjecttreebuilder/SubjectTreeBuilder.h"

#include "platform/db/Database.h"
#include "platform/db/SchemaCatalog.h"
#include "platform/db/Transaction.h"
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace Vesk::Tools {

namespace {

// A table name cannot be bound as an SQL value, so it is put into the statement text from these
// fixed strings. Articles leaves the switch for the shared return, which also gives a value
// outside the enum a result.
const char* treeTable(SubjectTreeBuilder::Tree tree)
{
    switch (tree) {
    case SubjectTreeBuilder::Subjects:
        return "SubjectTashayoTree";
    case SubjectTreeBuilder::Mashahir:
        return "SubjectMashahirTree";
    case SubjectTreeBuilder::Articles:
        break;
    }
    return "ArticleTree";
}

} // namespace

// Defined here rather than in the header, where Database and Transaction are only declared:
// destroying the unique_ptr member needs the complete type.
SubjectTreeBuilder::SubjectTreeBuilder() = default;

// Members are destroyed in reverse order of declaration, so a transaction that save() has not
// ended goes before the database it belongs to.
SubjectTreeBuilder::~SubjectTreeBuilder() = default;

// Refuses an existing file instead of replacing it, so callers that want a fresh one remove it
// first. Clearing m_error lets a builder be used again after a failed run. When a step throws, the
// database is closed but a file already created stays on disk.
bool SubjectTreeBuilder::create(const QString& path, QString* error)
{
    m_error.clear();
    if (QFileInfo::exists(path)) {
        m_error = QStringLiteral("%1 exists already").arg(path);
    } else {
        try {
            // Fixtures may break the foreign keys on purpose.
            Db::Database::Options options;
            options.foreignKeys = false;
            m_db = Db::Database::open(path, Db::Database::ReadWrite | Db::Database::Create, options);
            Db::SchemaCatalog::createSchema(*m_db, UI::SubjectTree::schemaName(), false);
            // Not part of the tables the reader knows: lookups by parent and by
            // node would otherwise scan a whole table.
            m_db->execute(QStringLiteral("CREATE INDEX \"SubjectTashayoTree_parent_i\" ON "
                                         "\"SubjectTashayoTree\" (\"parent\")"));
            m_db->execute(QStringLiteral("CREATE INDEX \"SubjectMashahirTree_parent_i\" ON "
                                         "\"SubjectMashahirTree\" (\"parent\")"));
            m_db->execute(
                QStringLiteral("CREATE INDEX \"ArticleTree_parent_i\" ON \"ArticleTree\" (\"parent\")"));
            m_db->execute(QStringLiteral("CREATE INDEX \"SubjectTashayoTreeRelationsAddress_NodeId_i\" ON "
                                         "\"SubjectTashayoTreeRelationsAddress\" (\"NodeId\")"));
            m_db->execute(QStringLiteral("CREATE INDEX \"SubjectMashahirTreeRelationsAddress_NodeId_i\" ON "
                                         "\"SubjectMashahirTreeRelationsAddress\" (\"NodeId\")"));
            // Begun last, so the tables and indexes lie outside it. Inserts then share one commit,
            // which spares SQLite a separate one for each row.
            m_transaction = std::make_unique<Db::Transaction>(m_db->begin());
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
            m_db.reset();
        }
    }
    if (error)
        *error = m_error;
    return ok();
}

// The common path of the insert methods. It does nothing once an error is stored, so the first
// message survives. It also does nothing without an open database, and sets no error then, so rows
// have to be added between create() and save().
void SubjectTreeBuilder::run(const QString& sql, const QVariantList& values)
{
    if (!ok() || !m_db)
        return;
    try {
        m_db->execute(sql, values);
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
    }
}

// The level is stored as given and not worked out from the parent, so the caller has to keep the
// two in step. A root passes a null parent. In the article tree, a node without an article stores
// 0 in ArticleId, not NULL.
void SubjectTreeBuilder::addNode(Tree tree, int id, const QVariant& title, int levelNo,
                                 const QVariant& parent, int articleId)
{
    const QString table = QString::fromLatin1(treeTable(tree));
    if (tree == Articles)
        run(QStringLiteral("INSERT INTO \"ArticleTree\" (\"title\", \"id\", \"levelNo\", \"parent\", "
                           "\"ArticleId\") VALUES (?, ?, ?, ?, ?)"),
            {title, id, levelNo, parent, articleId});
    else
        run(QStringLiteral(
                "INSERT INTO \"%1\" (\"title\", \"id\", \"levelNo\", \"parent\") VALUES (?, ?, ?, ?)")
                .arg(table),
            {title, id, levelNo, parent});
}

// The end is derived, on the same page as the start: position 18 with length 75 gives EndPos 93. A
// passage that runs over to another page cannot be expressed.
void SubjectTreeBuilder::addAddress(int id, const QVariant& bookId, int volume, int section, int startPage,
                                    int startPos, int length, const QVariant& excerpt,
                                    const QVariant& bookName, int allowed)
{
    run(QStringLiteral("INSERT INTO \"SubjectAddress\" (\"id\", \"BookId\", \"VolId\", \"Section\", "
                       "\"StartPage\", \"StartPos\", \"EndPage\", \"EndPos\", \"Lenght\", \"Chekide\", "
                       "\"BookName\", \"IsAllowed\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, bookId, volume, section, startPage, startPos, startPage, startPos + length, length, excerpt,
         bookName, allowed});
}

// Pass Subjects or Mashahir: the choice is between their two tables, and any value but Mashahir
// takes the first tree's.
void SubjectTreeBuilder::linkAddress(Tree tree, int nodeId, int addressId)
{
    const QString table = tree == Mashahir ? QStringLiteral("SubjectMashahirTreeRelationsAddress")
                                           : QStringLiteral("SubjectTashayoTreeRelationsAddress");
    run(QStringLiteral("INSERT INTO \"%1\" (\"NodeId\", \"AddressId\") VALUES (?, ?)").arg(table),
        {nodeId, addressId});
}

// With foreign keys off, the node and the article need not exist yet, so links and rows can be
// added in either order.
void SubjectTreeBuilder::linkArticle(int nodeId, int articleId)
{
    run(QStringLiteral(
            "INSERT INTO \"SubjectTashayoTree_Article\" (\"NodeId\", \"ArticleId\") VALUES (?, ?)"),
        {nodeId, articleId});
}

void SubjectTreeBuilder::linkMedia(int nodeId, int mediaId)
{
    run(QStringLiteral(
            "INSERT INTO \"SubjectTashayoTree_GalleryMedia\" (\"NodeId\", \"MediaId\") VALUES (?, ?)"),
        {nodeId, mediaId});
}

void SubjectTreeBuilder::addArticle(int articleId, const QVariant& details)
{
    run(QStringLiteral("INSERT INTO \"ArticleMedia\" (\"ArticleId\", \"Details\") VALUES (?, ?)"),
        {articleId, details});
}

// Commits only if no insert has failed; otherwise the transaction is dropped uncommitted. It is
// released before the database it runs on. The file itself stays on disk after a failure, and
// later inserts have no effect until create() is called again.
bool SubjectTreeBuilder::save(QString* error)
{
    if (ok() && m_transaction) {
        try {
            m_transaction->commit();
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
        }
    }
    m_transaction.reset();
    m_db.reset();
    if (error)
        *error = m_error;
    return ok();
}

bool SubjectTreeBuilder::buildLarge(const QString& path, int count, int fanOut, QString* error)
{
    // create() fails on an existing file, so an earlier result has to go first.
    QFile::remove(path);
    SubjectTreeBuilder builder;
    if (!builder.create(path, error))
        return false;
    // Just deep enough for `count` nodes at `fanOut` children a node.
    int depth = 1;
    // total counts the nodes below the root down to the current depth. For 1000 nodes at 10
    // children it goes 10, 110, 1110 and stops at depth 3, the first to hold 999. Both variables
    // are 64-bit, so the products may pass the int range. fanOut must be at least 1, or total
    // would not grow.
    for (qint64 level = fanOut, total = fanOut; total < count - 1; ++depth)
        total += (level *= fanOut);
    // Depth first: a node's children follow it, each with its whole subtree,
    // so the ids run in preorder.
    int next = 1;
    // A std::function, so that the lambda can call itself by name. next is shared by all levels
    // and ends every loop once count ids are used. Missing nodes are therefore cut from the end:
    // with 1000 nodes at 10 children, a full branch holds 111, so the root gets 9 children.
    std::function<void(int, int)> grow = [&](int parent, int level) {
        for (int i = 0; i < fanOut && next <= count; ++i) {
            const int id = next++;
            builder.addNode(Subjects, id, QStringLiteral("Node %1").arg(id), level, parent);
            builder.linkAddress(Subjects, id, id);
            if (level < depth)
                grow(id, level + 1);
        }
    };
    // Takes id 1, which the call below names as the parent. With a count of 1, next is then 2 and
    // no child is added.
    builder.addNode(Subjects, next++, QStringLiteral("Subjects"), 0, QVariant());
    grow(1, 1);
    return builder.save(error);
}

bool SubjectTreeBuilder::buildSample(const QString& dataDir, QString* error)
{
    QDir().mkpath(dataDir);
    const QString path = QDir(dataDir).filePath(QStringLiteral("SubjectTree.db"));
    QFile::remove(path);
    SubjectTreeBuilder b;
    if (!b.create(path, error))
        return false;
    // The subject tree: its nodes lead to places in the sample book (series
    // 00001), to articles and to the sample gallery's pictures.
    b.addNode(Subjects, 1, QStringLiteral("موضوعات"), 0, QVariant());
    // Level is the parent's plus one, and the ids run in preorder: node 5 at level 3 sits under
    // node 4 at level 2.
    b.addNode(Subjects, 2, QStringLiteral("کتاب و کتاب‌خوانی"), 1, 1);
    b.addNode(Subjects, 3, QStringLiteral("چرایی خواندن"), 2, 2);
    b.addNode(Subjects, 4, QStringLiteral("کتابخانه"), 2, 2);
    b.addNode(Subjects, 5, QStringLiteral("فهرست‌نویسی"), 3, 4);
    b.addNode(Subjects, 6, QStringLiteral("شیوهٔ خواندن"), 2, 2);
    b.addNode(Subjects, 7, QStringLiteral("یادداشت‌برداری"), 3, 6);
    b.addNode(Subjects, 8, QStringLiteral("شعر"), 1, 1);
    // The tree of well-known people.
    b.addNode(Mashahir, 1, QStringLiteral("مشاهیر"), 0, QVariant());
    // Each tree has its own table, so ids start again at 1.
    b.addNode(Mashahir, 2, QStringLiteral("نویسندگان"), 1, 1);
    b.addNode(Mashahir, 3, QStringLiteral("گروه برنامهٔ وسک"), 2, 2);
    b.addNode(Mashahir, 4, QStringLiteral("فهرست‌نویسان"), 1, 1);
    b.addNode(Mashahir, 5, QStringLiteral("فهرست‌نویسان کهن"), 2, 4);
    // The article tree: one node an article.
    b.addNode(Articles, 1, QStringLiteral("مقاله‌ها"), 0, QVariant());
    b.addNode(Articles, 2, QStringLiteral("کتاب‌خوانی"), 1, 1);
    // The last argument is the article id; the nodes above leave it at 0.
    b.addNode(Articles, 3, QStringLiteral("خواندن آرام"), 2, 2, 1);
    b.addNode(Articles, 4, QStringLiteral("دفتر یادداشت"), 2, 2, 2);
    b.addNode(Articles, 5, QStringLiteral("کتابخانه"), 1, 1);
    b.addNode(Articles, 6, QStringLiteral("فهرست کتابخانه"), 2, 5, 3);

    // A passage's place is where it starts on its section's page, counted
    // as the book counts (no spaces or joiners), for its own length.
    const QString book = QStringLiteral("در ستایش خواندن");
    // The passage ends at 18 + 75 = 93, where a subject in sampleSubjects() begins. Both samples
    // count positions in the same book, so a change to its text affects both.
    b.addAddress(1, QStringLiteral("00001"), 1, 2, 2, 18, 75,
                 QStringLiteral("آدمی از روزی که توانست نشانه‌ای بر سنگ و گل بنگارد، خواست آنچه را "
                                "می‌داند "
                                "برای دیگران نگه دارد."),
                 book, 1);
    b.addAddress(2, QStringLiteral("00001"), 1, 3, 3, 26, 56,
                 QStringLiteral("کتابخانه تنها جای نگه‌داری کتاب نیست؛ نقشه‌ای است از دانسته‌های "
                                "آدمی."),
                 book, 1);
    // The one address with IsAllowed 0, and the one whose start page, 12, differs from its
    // section, 1.
    b.addAddress(3, QStringLiteral("00002"), 2, 1, 12, 0, 180,
                 QStringLiteral("فهرست‌نویسان کهن نام هر کتاب و نویسنده و موضوعش را در ۳ دفتر می‌نوشتند "
                                "تا "
                                "جویندگان راه خود را گم نکنند؛ این کتاب در این برنامه گشوده "
                                "نمی‌شود."),
                 QStringLiteral("تاریخ کتابخانه‌ها"), 0);
    b.addAddress(4, QStringLiteral("00001"), 1, 4, 4, 96, 54,
                 QStringLiteral("کتاب خوب را باید آرام خواند، گاهی درنگ کرد، جمله‌ای را دوباره "
                                "خواند"),
                 book, 1);
    b.addAddress(5, QStringLiteral("00001"), 1, 4, 4, 181, 28,
                 QStringLiteral("یادداشت برداشتن یار خواننده است."), book, 1);
    b.addAddress(6, QStringLiteral("00001"), 1, 6, 6, 9, 26,
                 QStringLiteral("سخن را با چند بیت به پایان می‌بریم"), book, 1);
    b.linkAddress(Subjects, 3, 1);
    b.linkAddress(Subjects, 4, 2);
    b.linkAddress(Subjects, 5, 3);
    b.linkAddress(Subjects, 6, 4);
    b.linkAddress(Subjects, 7, 5);
    b.linkAddress(Subjects, 8, 6);
    // Addresses 1, 2, 3 and 6 are linked from both trees; a passage is stored once however many
    // nodes lead to it.
    b.linkAddress(Mashahir, 3, 1);
    b.linkAddress(Mashahir, 3, 6);
    b.linkAddress(Mashahir, 5, 3);
    b.linkAddress(Mashahir, 5, 2);

    b.addArticle(
        1, QStringLiteral("<Article FromPage=\"12\" ToPage=\"18\"><MagazineName>ماهنامهٔ کتاب</MagazineName>"
                          "<ArticleName>خواندن آرام</ArticleName><link>https://example.org/articles/1</link>"
                          "<Chekideh>rosette.png</Chekideh><Publication>شمارهٔ ۴، ۱۴۰۴</Publication>"
                          "<writer>گروه برنامهٔ وسک</writer></Article>"));
    // Leaves out ToPage and Publication and adds a Translator, so the two articles carry different
    // sets of fields.
    b.addArticle(2,
                 QStringLiteral("<Article FromPage=\"3\"><MagazineName>فصلنامهٔ کتابداری</MagazineName>"
                                "<ArticleName>دفتر یادداشت خواننده</ArticleName>"
                                "<link>https://example.org/articles/2</link><Chekideh>garden.png</Chekideh>"
                                "<writer>گروه برنامهٔ وسک</writer><Translator>—</Translator></Article>"));
    b.linkArticle(3, 1);
    b.linkArticle(6, 1);
    b.linkArticle(6, 2);
    b.linkMedia(3, 1);
    b.linkMedia(4, 2);
    b.linkMedia(4, 3);
    return b.save(error);
}

} // namespace Vesk::Tools
