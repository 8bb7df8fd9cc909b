/*
 * Runs the statements that SubjectQueries builds against a real database and compares the rows
 * that come back. initTestCase() writes the fixture's data, opens m_db on it and adds two kinds of
 * keyword relation; the later tests share that connection. List statements go through a
 * CheckableModel in listOf(), search statements straight through QSqlQuery in searchIds(). The
 * last tests turn to the models themselves: check marks, the keyword proxies and fetchAllRows().
 * Tabs are numbered 0 for keywords, 1 for tags and 2 for subjects.
 */
#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "core/text/SqlTextFunctions.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Subject/SubjectFixture.h"
#include "Vesk/UI/Subject/Subject/CheckableModel.h"
#include "Vesk/UI/Subject/Subject/SubjectQueries.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace Vesk;
using namespace Vesk::UI::Subject;
using namespace Vesk::Tests::SubjectFixture;
namespace Q = Vesk::UI::Subject::SubjectQueries;

namespace {

// Sees just the rows the model has loaded so far, which is why listOf() calls fetchAllRows()
// before it.
QStringList column0(const QAbstractItemModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data().toString();
    return out;
}

} // namespace

class TestSubjectQueries : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    // Sorts the rows, so a test does not depend on the statement's order. Expected lists have to
    // be written in plain text order too: "it's 100%" stands before "k1" because i comes before k.
    QStringList listOf(int tab, const Q::Filters& filters)
    {
        CheckableModel model(Q::fieldOf(tab));
        model.setStatement(Q::buildQuery(tab, filters), m_db);
        fetchAllRows(&model);
        QStringList rows = column0(model);
        rows.sort();
        return rows;
    }

    // A statement that fails gives the single entry "error", so broken SQL can't pass for a search
    // without hits. The ids are sorted as text, which equals number order as long as they have one
    // digit.
    QStringList searchIds(const QString& text)
    {
        QSqlQuery query(m_db);
        QStringList ids;
        if (!query.exec(text))
            return {QStringLiteral("error")};
        while (query.next())
            ids << query.value(0).toString();
        ids.sort();
        return ids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("subjects.db"));
        QString error;
        // The ids that later tests expect follow from the order of the fixture's lists: subjects
        // count from 0, so s1 is 0 and s5 is 4, while keywords count from 1.
        QVERIFY2(Tools::writeSubjectDatabase(path, data(), false, &error), qPrintable(error));
        openSqlCipherDatabase(m_db, QStringLiteral("subjectqueries"), path, false);
        QVERIFY(m_db.isOpen());
        // k1 has k2 as a related keyword (type 3) and k3 as a derived one;
        // a relation of another type is not listed.
        QSqlQuery insert(m_db);
        // By that count k1 is 1, k2 is 2 and k3 is 3. The second row has type 1 and must stay out
        // of the related list.
        QVERIFY(insert.exec(QStringLiteral("INSERT INTO Related_keyword VALUES (1, 2, 3), (1, 3, 1)")));
        QVERIFY(insert.exec(QStringLiteral("INSERT INTO derived_keyword VALUES (1, 3)")));
    }

    void fixedTexts()
    {
        // The two blanks before "order by" are part of the text: with no filter, nothing stands
        // between them.
        QCOMPARE(Q::initQuery(Q::TagTab, QString()),
                 QStringLiteral("select tag, subject_count as subCount from tag  order by tag"));
        // A pair of tabs with no statement between them gives an empty text, and so does a tab
        // number that does not exist, such as 5.
        QVERIFY(Q::getQuery(Q::SubjectTab, Q::SubjectTab).isEmpty());
        QVERIFY(Q::getQuery(5, Q::TagTab).isEmpty());
        QCOMPARE(Q::getQuery(Q::KeywordTab, Q::KeywordTab), Q::getQuery(Q::TagTab, Q::KeywordTab));
        // Letter case does not count in a field name, but the whole name must match; -1 stands for
        // no tab.
        QCOMPARE(Q::toTabIndex(QStringLiteral("tag")), 1);
        QCOMPARE(Q::toTabIndex(QStringLiteral("Tags")), -1);
        QVERIFY(Q::buildQuery(7, {}).text.isEmpty());
    }

    void lists_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("carriedField");
        QTest::addColumn<QStringList>("carried");
        QTest::addColumn<QStringList>("books");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("all keywords")
            << 0 << QString() << none << none << none << QStringList{quoteAndPercent, "k1", "k2", "k3"};
        // k2 and the quoted keyword are of type side; k1 is main and k3 has no type.
        QTest::newRow("keyword types")
            << 0 << QString() << none << none << QStringList{"side"} << QStringList{quoteAndPercent, "k2"};
        QTest::newRow("types ignored on tags")
            << 1 << QString() << none << none << QStringList{"side"} << QStringList{"t1", "t2", "t3", "t4"};
        // Book 40 holds s2 with t2 and s3 with t1 and t2, so both keywords still reach their tag
        // there.
        QTest::newRow("tags of keywords in books") << 1 << "Keyword" << QStringList{"k1", "k2"}
                                                   << QStringList{"40"} << none << QStringList{"t1", "t2"};
        // Book 12 holds s1 and s4. Their tags t1 and t4 lead to k1 and the quoted keyword.
        QTest::newRow("keywords in a book")
            << 0 << QString() << none << QStringList{"12"} << none << QStringList{quoteAndPercent, "k1"};
        // t1 is on s1 in book 12 and on s3 in book 40; the book filter leaves s1.
        QTest::newRow("subjects of a tag in a book")
            << 2 << "Tag" << QStringList{"t1"} << QStringList{"12"} << none << QStringList{"s1"};
        QTest::newRow("subjects of a book")
            << 2 << QString() << none << QStringList{"40"} << none << QStringList{"s2", "s3"};
        QTest::newRow("keywords of subjects")
            << 0 << "Subject" << QStringList{"s2"} << none << none << QStringList{"k2"};
        // Outside text is a value, never SQL.
        QTest::newRow("quote and percent")
            << 1 << "Keyword" << QStringList{quoteAndPercent} << none << none << QStringList{"t4"};
        // Spliced into the statement as it stands, the text would close the list and make the
        // condition true for all tags. As a value it equals no keyword, so nothing is listed.
        QTest::newRow("hostile keyword") << 1 << "Keyword" << QStringList{hostile} << none << none << none;
        QTest::newRow("hostile book")
            << 2 << QString() << none << QStringList{"12') OR ('1'='1"} << none << none;
        // Under LIKE a lone percent sign would match any type; an empty list shows that types are
        // compared for equality.
        QTest::newRow("wildcard type") << 0 << QString() << none << none << QStringList{"%"} << none;
        // A field that names no tab is no column: the carried items drop.
        QTest::newRow("hostile field")
            << 1 << "1=1) OR (1" << QStringList{"x"} << none << none << QStringList{"t1", "t2", "t3", "t4"};
    }

    void lists()
    {
        QFETCH(int, tab);
        QFETCH(QString, carriedField);
        QFETCH(QStringList, carried);
        QFETCH(QStringList, books);
        QFETCH(QStringList, types);
        QFETCH(QStringList, expected);
        // The filters are given by position, and carried items, books and types are string lists
        // alike here, so a swap would still compile.
        QCOMPARE(listOf(tab, {carriedField, carried, books, types}), expected);
    }

    void search_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("books");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("checked subjects")
            << 2 << QStringList{"s1", "s2"} << QStringList() << QStringList{"0", "1"};
        // No checked item means no hits, not all subjects, and the statement must still run: a
        // failure would show as "error".
        QTest::newRow("nothing checked") << 2 << QStringList() << QStringList() << QStringList();
        // s1 and s3 carry t1, and of these s3 is in book 40, so its id 2 remains.
        QTest::newRow("tag in a book") << 1 << QStringList{"t1"} << QStringList{"40"} << QStringList{"2"};
        QTest::newRow("keyword with a quote")
            << 0 << QStringList{quoteAndPercent} << QStringList() << QStringList{"3"};
        QTest::newRow("hostile keyword") << 0 << QStringList{hostile} << QStringList() << QStringList();
        QTest::newRow("hostile book")
            << 2 << QStringList{"s1"} << QStringList{"x') OR 1=1 --"} << QStringList();
    }

    void search()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, items);
        QFETCH(QStringList, books);
        QFETCH(QStringList, ids);
        // The statement comes as one text with its values written in, so quotes must be escaped
        // there; no value is bound later. The hostile rows therefore expect an empty list and not
        // "error".
        QCOMPARE(searchIds(Q::searchQuery(tab, items, books)), ids);
    }

    // Words from a text search subjects by title and by keyword; LIKE's
    // marks and quotes in them stand for themselves.
    void textSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("books");
        QTest::addColumn<QStringList>("ids");
        // No title holds k1. The keyword leads to t1 and so to s1 and s3, ids 0 and 2.
        QTest::newRow("keyword") << "k1" << QStringList() << QStringList{"0", "2"};
        QTest::newRow("title") << "s5" << QStringList() << QStringList{"4"};
        QTest::newRow("in a book") << "k1" << QStringList{"40"} << QStringList{"2"};
        // As a wildcard the sign would match all subjects. Taken as itself it is found in one
        // keyword, whose tag t4 is on s4, id 3.
        QTest::newRow("percent sign") << "%" << QStringList() << QStringList{"3"};
        QTest::newRow("quote") << "it's" << QStringList() << QStringList{"3"};
        // As a wildcard this would stand for any one character; no title or keyword holds an
        // underscore.
        QTest::newRow("underscore") << "_" << QStringList() << QStringList();
        QTest::newRow("hostile") << hostile << QStringList() << QStringList();
    }

    void textSearch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, books);
        QFETCH(QStringList, ids);
        QCOMPARE(searchIds(Q::textQuery(text, books)), ids);
    }

    void checks()
    {
        CheckableModel model(QStringLiteral("Tag"));
        model.setStatement(Q::buildQuery(Q::TagTab, {}), m_db);
        fetchAllRows(&model);
        // An invalid index asks about the model as a whole: here for its field name, further down
        // for the checked items.
        QCOMPARE(model.data(QModelIndex()).toString(), QStringLiteral("Tag"));
        QCOMPARE(model.index(0, 0).data(IdRole).toString(), QStringLiteral("t1"));
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
        // The check box belongs to the first column; the count beside it can't be checked.
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable));
        // 132 is Qt::AlignVCenter (128) plus Qt::AlignHCenter (4), so the count is centred.
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), 132);
        QVERIFY(!model.index(0, 0).data(Qt::TextAlignmentRole).isValid());
        QVERIFY(model.roleNames().contains(FacetSelectedItemRole));

        const QModelIndex t1 = model.index(0, 0);
        QVERIFY(model.setData(t1, Qt::Checked, Qt::CheckStateRole));
        // Checking a checked row again succeeds and must not add a second entry.
        QVERIFY(model.setData(t1, Qt::Checked, Qt::CheckStateRole));
        const auto items = model.data(QModelIndex(), FacetItemsRole).value<QMap<QString, FacetItemData>>();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.value(QStringLiteral("t1")), FacetItemData(QStringLiteral("t1"), -1));
        QVERIFY(model.setData(t1, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(t1.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // Checks of texts no row shows are kept.
        QVERIFY(!model.setData(QModelIndex(), QStringList{"gone", "t2"}, FacetSelectedItemRole));
        // The list was taken over although setData() returned false for it, so that result is no
        // sign of failure for this role.
        QCOMPARE(model.data(QModelIndex(), FacetSelectedItemRole).toStringList(),
                 QStringList({"gone", "t2"}));
        QCOMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // Inverting goes by the rows present: t2 was checked and drops out, the other three come
        // in, and "gone", which has no row, is forgotten.
        model.setData(QModelIndex(), QVariant::fromValue(InvertCheck), FacetSelectedItemRole);
        QCOMPARE(model.checkedItems(), QStringList({"t1", "t3", "t4"}));
        model.setData(QModelIndex(), QVariant::fromValue(CheckAll), FacetSelectedItemRole);
        model.setData(QModelIndex(), QVariant::fromValue(InvertCheck), FacetSelectedItemRole);
        QVERIFY(model.checkedItems().isEmpty());

        // With nothing checked there is nothing to clear, so views must not be told of a change.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.uncheckAll();
        QCOMPARE(changed.count(), 0);
        // Checks outlive a new query.
        model.setData(model.index(3, 0), Qt::Checked, Qt::CheckStateRole);
        // Row 3 was t4. The new query lists t4 alone, now in row 0, so the check has to follow the
        // text and not the row number.
        model.setStatement(Q::buildQuery(Q::TagTab, {QStringLiteral("Keyword"), {quoteAndPercent}, {}, {}}),
                           m_db);
        QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    void relatedAndDerived()
    {
        CheckableModel keywords(QStringLiteral("Keyword"));
        keywords.setStatement(Q::buildQuery(Q::KeywordTab, {}), m_db);
        fetchAllRows(&keywords);
        // Looked up by text because the row depends on the statement's order; indexOf() gives -1
        // when k1 is missing.
        const int k1 = column0(keywords).indexOf(QStringLiteral("k1"));
        QVERIFY(k1 >= 0);

        KeywordFacetProxyModel hidden;
        hidden.setSourceModel(&keywords);
        QCOMPARE(hidden.columnCount(), keywords.columnCount() - 1);

        KeywordFacetSortFilterProxyModel related;
        KeywordFacetSortFilterProxyModel derived;
        related.setSourceModel(&keywords);
        derived.setSourceModel(&keywords);
        // The proxy stays empty until loadKeywordList() names a keyword; true asks for related
        // keywords, false for derived ones.
        QCOMPARE(related.rowCount(), 0);
        related.loadKeywordList(true, keywords.index(k1, 0), m_db);
        derived.loadKeywordList(false, keywords.index(k1, 0), m_db);
        QCOMPARE(column0(related), QStringList{"k2"});
        QCOMPARE(column0(derived), QStringList{"k3"});
        // An invalid index stands for no keyword and empties the list again.
        related.loadKeywordList(true, QModelIndex(), m_db);
        QCOMPARE(related.rowCount(), 0);
    }

    void fetchAll()
    {
        // A null model is accepted. A QStandardItemModel has nothing left to fetch, and then no
        // dataChanged may be sent.
        fetchAllRows(nullptr);
        QStandardItemModel full(3, 1);
        QSignalSpy changed(&full, &QAbstractItemModel::dataChanged);
        fetchAllRows(&full);
        QCOMPARE(changed.count(), 0);
    }
};

VESK_TEST_MAIN(TestSubjectQueries)
#include "tst_subjectqueries.moc"
