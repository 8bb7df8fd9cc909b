// SubjectTree.db through its mapping, its lazily loading trees and the
// service, over a small file built here.
#include "core/models/Roles.h"
#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "tools/subjecttreebuilder/SubjectTreeBuilder.h"
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeService.h"

#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

using namespace Vesk;
using namespace Vesk::UI::SubjectTree;
using Vesk::Tools::SubjectTreeBuilder;

namespace {

// Counts the statements SQLite runs on one connection.
struct StatementCounter
{
    // SQLite keeps one trace callback per connection, so two counters on one database must not
    // overlap: the second would replace the first, and the end of either would stop the tracing.
    // The callback holds a raw pointer to this object, hence the unregistering in the destructor.
    explicit StatementCounter(Db::Database& db) : handle(db.connection().handle())
    {
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &StatementCounter::traced, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(handle, 0, nullptr, nullptr); }
    static int traced(unsigned, void* self, void* stmt, void*)
    {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
        if (sql.startsWith(QLatin1String("SELECT")))
            static_cast<StatementCounter*>(self)->selects << sql;
        return 0;
    }
    sqlite3* handle;
    QStringList selects;
};

QList<int> ids(const QList<ITreeNode::Pointer>& nodes)
{
    QList<int> result;
    for (const auto& n : nodes)
        result << n->data(0, IdRole).toInt();
    return result;
}

template <class R> QList<QPair<int, int>> pairs(const QVector<std::shared_ptr<R>>& relations)
{
    QList<QPair<int, int>> result;
    for (const auto& r : relations) {
        // The relation types name their second column differently. if constexpr discards the
        // branches that do not match, which would otherwise fail to compile; what is neither
        // article nor media is read as an address relation.
        if constexpr (std::is_same_v<R, SubjectTreeArticleRelation>)
            result << qMakePair(r->NodeId, r->ArticleId);
        else if constexpr (std::is_same_v<R, SubjectTreeMediaRelation>)
            result << qMakePair(r->NodeId, r->MediaId);
        else
            result << qMakePair(r->NodeId, r->AddressId);
    }
    return result;
}

using Pairs = QList<QPair<int, int>>;

} // namespace

// Qt Test runs the slots in the order of their declaration, and the tests lean on it. initTestCase
// only builds the fixture; serviceWaitsForTheFile needs the service without its file and then
// copies the fixture into place. The later slots that ask the service depend on that copy and only
// read it, while articleDetails works on a plain ArticleMedia.
class TestSubjectTreeData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serviceWaitsForTheFile();
    void recordsReadAsStored();
    void articleDetails_data();
    void articleDetails();
    void nodeNeighbours();
    void nodeIdentityAndData();
    void subtreeLists();
    void cachesAvoidQueries();
    void loadedTreeIsNoCycle();
    void relationRanges();

private:
    std::shared_ptr<SubjectTreeNode> subjectNode(int id)
    {
        return SubjectTreeService::getInstance().getTreeNode(id);
    }

    QTemporaryDir m_dir;
    QString m_fixture;
};

void TestSubjectTreeData::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Settings::setApplicationDirPath(m_dir.path());
    QDir().mkpath(m_dir.path() + "/Data");

    // Subject tree, ids in preorder: 1 { 2 { 3, 4 }, 10 { 11 { 12, 13 }, 14 }, 15 { 16 } }.
    m_fixture = m_dir.path() + "/fixture.db";
    SubjectTreeBuilder b;
    QVERIFY(b.create(m_fixture));
    using T = SubjectTreeBuilder;
    // After id and title come the level and the parent id, which is NULL for a root. As the ids
    // follow preorder, a subtree is one unbroken run of rows: node 10 covers 10 to 14, and 15 is
    // the first row after it. The gap from 5 to 9 leaves ids for lookups that must fail.
    b.addNode(T::Subjects, 1, "root", 0, QVariant());
    b.addNode(T::Subjects, 2, "A", 1, 1);
    b.addNode(T::Subjects, 3, "A1", 2, 2);
    b.addNode(T::Subjects, 4, QVariant(), 2, 2);
    b.addNode(T::Subjects, 10, "B", 1, 1);
    b.addNode(T::Subjects, 11, "B1", 2, 10);
    b.addNode(T::Subjects, 12, "B1a", 3, 11);
    b.addNode(T::Subjects, 13, "B1b", 3, 11);
    b.addNode(T::Subjects, 14, "B2", 2, 10);
    b.addNode(T::Subjects, 15, "C", 1, 1);
    b.addNode(T::Subjects, 16, "C1", 2, 15);
    b.addNode(T::Mashahir, 1, "people", 0, QVariant());
    b.addNode(T::Mashahir, 2, "A", 1, 1);
    b.addNode(T::Articles, 1, "articles", 0, QVariant());
    // The last argument is the article id. Article 7 gets a record further down and article 8 gets
    // none, so a node can refer to an article whose record is absent.
    b.addNode(T::Articles, 2, "with record", 1, 1, 7);
    b.addNode(T::Articles, 3, "without record", 1, 1, 8);
    b.addNode(T::Articles, 4, "second root", 0, QVariant());
    b.addAddress(1, "00001", 1, 2, 15, 120, 40, "text 1", "Book", 1);
    b.addAddress(2, QVariant(), 3, 1, 1, 0, 10, QVariant(), QVariant(), 2);
    b.addAddress(3, "00002", 1, 1, 1, 0, 120, QString(200, QChar('x')), "Closed", 0);
    b.addAddress(4, "00002", 0, 1, 1, 0, 151, QString(40, QChar('y')), "Closed", 0);
    // The repeated link checks that address lists drop duplicates. Address 2 is linked to node 13
    // before node 11, so a result with the smallest node cannot come from insertion order.
    b.linkAddress(T::Subjects, 3, 1);
    b.linkAddress(T::Subjects, 3, 1);
    b.linkAddress(T::Subjects, 13, 2);
    b.linkAddress(T::Subjects, 11, 2);
    b.linkAddress(T::Subjects, 12, 3);
    b.linkAddress(T::Subjects, 14, 4);
    b.linkAddress(T::Subjects, 16, 1);
    b.linkAddress(T::Mashahir, 2, 3);
    b.linkArticle(3, 7);
    b.linkArticle(3, 7);
    b.linkMedia(3, 5);
    b.linkMedia(3, 6);
    b.addArticle(7, "<Article FromPage=\"10\" ToPage=\"12\"><ArticleName>Seven</ArticleName></Article>");
    QVERIFY2(b.save(), qPrintable(b.error()));
}

// The service is one shared instance that has to cope with a missing file: open() fails, lookups
// give null and lists are empty. Once the file is copied in, the same instance opens it, so a
// failed first attempt is not final.
void TestSubjectTreeData::serviceWaitsForTheFile()
{
    const QString path = Settings::getApplicationDirDataPath() + "SubjectTree.db";
    auto& service = SubjectTreeService::getInstance();
    QVERIFY(!service.open());
    QVERIFY(!service.getTreeRoot());
    QVERIFY(!service.getMashahirRoot());
    QVERIFY(!service.getArticleRoot());
    QVERIFY(!service.getTreeNode(1));
    QVERIFY(service.getSubjectAddressRelations(1, -1, false).isEmpty());
    QVERIFY(!QFile::exists(path)); // nothing is created

    QVERIFY(QFile::copy(m_fixture, path));
    auto& again = SubjectTreeService::getInstance();
    QCOMPARE(&again, &service);
    QVERIFY(again.open());
    QCOMPARE(again.getTreeRoot()->getTitle(), QString("root"));
    QCOMPARE(again.getMashahirRoot()->getTitle(), QString("people"));
    // The first of two roots.
    QCOMPARE(again.getArticleRoot()->data(0, IdRole).toInt(), 1);
}

void TestSubjectTreeData::recordsReadAsStored()
{
    auto& service = SubjectTreeService::getInstance();
    auto allowed = service.getAddress(1);
    QCOMPARE(allowed->BookId, QString("00001"));
    QCOMPARE(allowed->StartPage, 15);
    QCOMPARE(allowed->StartPos, 120);
    QCOMPARE(allowed->Lenght, 40);
    QVERIFY(allowed->IsAllowed);

    auto nulls = service.getAddress(2);
    QVERIFY(nulls->BookId.isNull());
    QVERIFY(nulls->Chekide.isNull());
    QVERIFY(nulls->BookName.isNull());
    QVERIFY(nulls->IsAllowed); // stored as 2
    QVERIFY(!service.getAddress(3)->IsAllowed);
    QVERIFY(!service.getAddress(99));

    QVERIFY(subjectNode(4)->getTitle().isNull());
    // Id 5 lies in the gap of the subject table. Id 3 exists there but not among the Mashahir
    // rows, so each lookup has to stay within its own table.
    QVERIFY(!service.getTreeNode(5));
    QVERIFY(!service.getMashahirTreeNode(3));

    auto article = service.getArticleMedia(7);
    QCOMPARE(article->ArticleName, QString("Seven")); // details read on the way out
    QCOMPARE(article->ToPage, QString("12"));
    QVERIFY(!service.getArticleMedia(8));
    QCOMPARE(service.getArticleTreeNodeWithArticleId(8)->data(0, IdRole).toInt(), 3);
    QCOMPARE(service.getArticleTreeNodeWithArticleId(8)->getArticleId(), 8);
}

// The preset letters show which fields init() wrote. Without exactly one Article element in
// well-formed XML nothing changes. Otherwise the four element fields are overwritten, ending up
// empty when no direct child matches, while FromPage and ToPage change only if their attribute is
// present.
void TestSubjectTreeData::articleDetails_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("fields"); // MagazineName, ArticleName, link, writer, FromPage, ToPage
    const QStringList untouched{"m", "n", "l", "w", "f", "t"};
    QTest::newRow("null") << QString() << untouched;
    QTest::newRow("malformed") << "<Article><ArticleName>x" << untouched;
    QTest::newRow("two articles, one nested")
        << "<Article><ArticleName>a</ArticleName><Article><ArticleName>b</ArticleName></Article></Article>"
        << untouched;
    QTest::newRow("deep, only FromPage")
        << "<root><list><Article FromPage=\"5\"><MagazineName>M</MagazineName><link>L</link>"
           "<writer>W</writer></Article></list></root>"
        << QStringList{"M", "", "L", "W", "5", "t"};
    // Names are case-sensitive, so Link and Writer do not count, nor does a MagazineName one level
    // too deep. Of two ArticleName elements the first wins, and an empty ToPage attribute still
    // replaces "t".
    QTest::newRow("letter case, grandchild, second namesake")
        << "<Article ToPage=\"\"><Link>L</Link><Writer>W</Writer><x><MagazineName>M</MagazineName></x>"
           "<ArticleName>first</ArticleName><ArticleName>second</ArticleName></Article>"
        << QStringList{"", "first", "", "", "f", ""};
    // Text is gathered through nested elements and CDATA, but the lone space between them is lost:
    // "one ", "two" and "three" join to "one twothree".
    QTest::newRow("mixed content")
        << "<Article><ArticleName>one <b>two</b> <![CDATA[three]]></ArticleName></Article>"
        << QStringList{"", "one twothree", "", "", "f", "t"};
}

void TestSubjectTreeData::articleDetails()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, fields);
    ArticleMedia article;
    article.MagazineName = "m";
    article.ArticleName = "n";
    article.link = "l";
    article.writer = "w";
    article.FromPage = "f";
    article.ToPage = "t";
    article.Details = xml;
    article.init();
    const QStringList got{article.MagazineName, article.ArticleName, article.link,
                          article.writer,       article.FromPage,    article.ToPage};
    QCOMPARE(got, fields);
    // QString treats null and empty as equal, so the list comparison cannot tell them apart; a
    // cleared field has to be null.
    if (fields.at(0).isEmpty())
        QVERIFY(article.MagazineName.isNull());
}

void TestSubjectTreeData::nodeNeighbours()
{
    auto& service = SubjectTreeService::getInstance();
    auto root = service.getTreeRoot();
    QVERIFY(!root->getParent());
    QVERIFY(!root->getNextSibling());
    QVERIFY(!root->getPrevSibling());
    QCOMPARE(std::dynamic_pointer_cast<SubjectTreeNode>(root)->getParentId(), 0);
    QCOMPARE(ids(root->children()), (QList<int>{2, 10, 15}));

    auto leaf = subjectNode(12);
    QCOMPARE(leaf->childCount(), 0);
    QVERIFY(leaf->isLeaf());
    QVERIFY(leaf->children().isEmpty());
    QVERIFY(!leaf->getChildAt(0));
    // A node loaded on its own brings its ancestors.
    QCOMPARE(leaf->getParent()->getTitle(), QString("B1"));
    QCOMPARE(leaf->getParent()->getParent()->getParent()->getTitle(), QString("root"));
    QVERIFY(!leaf->getPrevSibling());
    QCOMPARE(leaf->getNextSibling()->getTitle(), QString("B1b"));
    // Row 14 comes next by id but hangs under node 10, so the siblings end with the parent's last
    // child.
    QVERIFY(!subjectNode(13)->getNextSibling());
    QCOMPARE(subjectNode(14)->getPrevSibling()->getTitle(), QString("B1"));

    auto b = subjectNode(10);
    QCOMPARE(b->childCount(), 2);
    QVERIFY(!b->getChildAt(-1));
    QVERIFY(!b->getChildAt(2));
    QCOMPARE(b->getChildAt(1)->getTitle(), QString("B2"));
    QCOMPARE(b->indexOf(*subjectNode(14)), 1);
    // The result is a distance in levels: 13 to 11 to 10 gives 2. The node itself and unrelated
    // nodes give -1, which converts to true, so callers must compare the result with 0 instead of
    // using it as a truth value.
    QCOMPARE(b->isAncestorOf(*subjectNode(11)), 1);
    QCOMPARE(b->isAncestorOf(*subjectNode(13)), 2);
    QCOMPARE(b->isAncestorOf(*b), -1);
    QCOMPARE(b->isAncestorOf(*subjectNode(3)), -1);
    // Children loaded by a node know it as their parent.
    QCOMPARE(b->getChildAt(0)->getParent().get(), b.get());
}

void TestSubjectTreeData::nodeIdentityAndData()
{
    auto& service = SubjectTreeService::getInstance();
    auto a = subjectNode(2);
    QVERIFY(*a == *subjectNode(2)); // two loads of one row
    QVERIFY(a.get() != subjectNode(2).get());
    // Both nodes have id 2, title A and parent 1, so only their table sets them apart.
    QVERIFY(*a != *service.getMashahirTreeNode(2));
    QCOMPARE(service.getMashahirTreeNode(2)->getTitle(), QString("A"));

    for (int column : {0, 3}) {
        QCOMPARE(a->data(column, Qt::DisplayRole).toString(), QString("A"));
        QCOMPARE(a->data(column, Qt::EditRole).toString(), QString("A"));
        QCOMPARE(a->data(column, IdRole).toInt(), 2);
        QVERIFY(!a->data(column, Qt::DecorationRole).isValid());
    }
    QCOMPARE(a->roleNames().value(Qt::DisplayRole), QByteArray("DisplayRole"));
    QCOMPARE(a->tableName(), QString("SubjectTashayoTree"));
    QCOMPARE(service.getMashahirTreeNode(2)->tableName(), QString("SubjectMashahirTree"));
    QCOMPARE(a->getLevelNo(), 1);
    // The article tree counts by walking its rows.
    QCOMPARE(service.getArticleRoot()->childCount(), 2);
}

void TestSubjectTreeData::subtreeLists()
{
    auto b = subjectNode(10);
    QCOMPARE(ids(b->toList(false)), (QList<int>{11, 12, 13, 14}));
    // With the node itself, ended before the node after its subtree.
    QCOMPARE(ids(b->toList(true)), (QList<int>{10, 11, 12, 13, 14}));
    auto root = SubjectTreeService::getInstance().getTreeRoot();
    // No row follows the last subtree, so the list of the root, like that of node 15, runs to the
    // end of the table.
    QCOMPARE(ids(root->toList(true)), (QList<int>{1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16}));
    QCOMPARE(ids(subjectNode(15)->toList(false)), (QList<int>{16}));
    QVERIFY(subjectNode(16)->toList(false).isEmpty());

    // loadAll() returns the descendants as one flat list without the node itself, while children()
    // afterwards still gives only the direct ones.
    QCOMPARE(ids(b->loadAll()), (QList<int>{11, 12, 13, 14}));
    QCOMPARE(ids(b->children()), (QList<int>{11, 14}));
    QCOMPARE(ids(b->getChildAt(0)->children()), (QList<int>{12, 13}));
    QVERIFY(b->getChildAt(1)->children().isEmpty());
}

void TestSubjectTreeData::cachesAvoidQueries()
{
    auto root = SubjectTreeService::getInstance().getTreeRoot();
    Db::Database& db = *std::dynamic_pointer_cast<SubjectTreeNode>(root)->getDB();
    {
        auto node = subjectNode(10);
        StatementCounter counter(db);
        QCOMPARE(node->childCount(), 2);
        QCOMPARE(node->childCount(), 2);
        QCOMPARE(counter.selects.size(), 1);
        QVERIFY(counter.selects.first().contains("count(*)"));
        node->children();
        node->children();
        QCOMPARE(counter.selects.size(), 2);
        // Children loaded by a parent are counted without asking the file.
        node->getChildAt(0)->getChildAt(0);
        QCOMPARE(counter.selects.size(), 4);
    }

    root->loadAll();
    StatementCounter counter(db);
    std::function<int(const ITreeNode::Pointer&)> walk = [&](const ITreeNode::Pointer& node) {
        int n = 1;
        for (const auto& child : node->children()) {
            // One failed lookup pulls the sum far below zero, so the walk cannot end at the 11
            // nodes expected.
            if (node->indexOf(*child) < 0)
                return -1000;
            n += walk(child);
        }
        return n;
    };
    QCOMPARE(walk(root), 11);
    QVERIFY2(counter.selects.isEmpty(), qPrintable(counter.selects.join('\n')));
}

// Nodes are held by shared_ptr, so parent and child must not keep each other alive. A fully loaded
// tree and a separately loaded node live in a block; after it, a weak pointer that has not expired
// would reveal a cycle.
void TestSubjectTreeData::loadedTreeIsNoCycle()
{
    std::weak_ptr<ITreeNode> root, child, grandChild, standalone;
    {
        auto r = SubjectTreeService::getInstance().getTreeRoot();
        r->loadAll();
        auto c = r->getChildAt(1);
        auto g = c->getChildAt(0)->getChildAt(1);
        QCOMPARE(g->getParent()->getParent().get(), c.get());
        auto s = subjectNode(13);
        root = r;
        child = c;
        grandChild = g;
        standalone = s->getParent();
        QVERIFY(*s->getParent() == *g->getParent());
    }
    QVERIFY(root.expired());
    QVERIFY(child.expired());
    QVERIFY(grandChild.expired());
    QVERIFY(standalone.expired());

    // A child kept after its parent went finds its ancestors again.
    ITreeNode::Pointer kept;
    {
        // Only the child outlives this block: b, node 10, is released at its end, and kept, node
        // 11, has to find its parent again before it can reach its sibling, node 14.
        auto b = subjectNode(10);
        kept = b->getChildAt(0);
    }
    QCOMPARE(kept->getParent()->getTitle(), QString("B"));
    QCOMPARE(kept->getNextSibling()->getTitle(), QString("B2"));
}

// The arguments are the first node, the last node and a flag that limits the result to the first
// node alone. Without the flag both ends are included, as node 14 shows in the range 10 to 14, and
// a last node of -1 leaves the range open.
void TestSubjectTreeData::relationRanges()
{
    auto& service = SubjectTreeService::getInstance();
    // A range names each address once, with its smallest node; the rows are by node.
    QCOMPARE(pairs(service.getSubjectAddressRelations(10, 14, false)), (Pairs{{11, 2}, {12, 3}, {14, 4}}));
    // first == last is the open form: every node from 15 on.
    QCOMPARE(pairs(service.getSubjectAddressRelations(15, 15, false)), (Pairs{{16, 1}}));
    // Address 2 now appears at node 13, because its link to node 11 lies before the range. Address
    // 1 comes with node 16 for the same reason, its smaller node 3 being outside.
    QCOMPARE(pairs(service.getSubjectAddressRelations(13, -1, false)), (Pairs{{13, 2}, {14, 4}, {16, 1}}));
    QCOMPARE(pairs(service.getSubjectAddressRelations(3, -1, true)), (Pairs{{3, 1}}));
    QCOMPARE(pairs(service.getMashahirAddressRelations(2, -1, true)), (Pairs{{2, 3}}));
    // Articles and media keep every row.
    QCOMPARE(pairs(service.getArticleRelations(3, 0, true)), (Pairs{{3, 7}, {3, 7}}));
    QCOMPARE(pairs(service.getMediaRelations(3, 0, true)), (Pairs{{3, 5}, {3, 6}}));
    QVERIFY(service.getMediaRelations(4, 0, true).isEmpty());
}

VESK_TEST_MAIN(TestSubjectTreeData)
#include "tst_subjecttreedata.moc"
