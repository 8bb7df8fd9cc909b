#include "AnalysisHelpers.h"

#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/Query.h"
#include "core/search/SearchSettings.h"
#include "core/text/IHighlighter.h"
#include "search/lucene/Conversions.h"
#include "search/lucene/Factory.h"
#include "search/lucene/Highlighter.h"
#include "search/lucene/IndexModel.h"
#include "search/lucene/IndexModelPrivate.h"
#include "search/lucene/QueryFilter.h"
#include "search/lucene/SearchProxyModel.h"
#include "search/lucene/Similarity.h"
#include "tests/support/TestSupport.h"

#include <lucene++/LuceneHeaders.h>
#include <lucene++/TopFieldDocs.h>

#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

using namespace Vesk::Search;
using namespace Vesk::Search::LucenePlusPlus;
using namespace Vesk::Search::LucenePlusPlus::Testing;

namespace {

const QString kText = QStringLiteral("Text");
const QString kTitle = QStringLiteral("Title");

void fill(IndexModel& model, const QStringList& texts)
{
    QVERIFY(model.startTransaction());
    for (const QString& text : texts) {
        Document document;
        document.addFieldValue(kText, text);
        model.addDocument(document, nullptr);
    }
    QVERIFY(model.commitTransaction());
}

SearchQuery textQuery(const QString& text, const QList<Sort>& sorts = {})
{
    return SearchQuery(Query(text, Analyzer(kinds({1, 2})), {QueryField(kText, QueryField::SHOULD)}), {}, sorts);
}

// Runs a search to its end; the values of searchFinished and searchResultsFinished.
QPair<int, int> runSearch(SearchProxyModel& model, const SearchQuery& query,
                          const SearchSettings& settings = SearchSettings())
{
    QSignalSpy found(&model, &ISearchProxyModel::searchFinished);
    QSignalSpy rows(&model, &ISearchProxyModel::searchResultsFinished);
    // The search may end before the wait begins, which waits for a next signal.
    if (!model.search(query, settings) || (rows.isEmpty() && !rows.wait(10000)) || found.isEmpty())
        return {-100, -100};
    model.wait();
    QCoreApplication::processEvents();
    return {found.first().first().toInt(), rows.first().first().toInt()};
}

} // namespace

class TestSearchModel : public QObject
{
    Q_OBJECT

private slots:
    void hitsAreRowsWithTheirDocuments()
    {
        IndexModel index(Analyzer(kinds({1, 2})));
        fill(index, {QStringLiteral("قلم و کاغذ"), QStringLiteral("کتاب خوب"),
                     QStringLiteral("کتاب کتاب کتاب")});
        index.setHeaderData(0, Qt::Horizontal, kText);
        SearchProxyModel model(&index);

        QCOMPARE(runSearch(model, textQuery(QStringLiteral("کتاب"))), qMakePair(2, 0));
        QCOMPARE(model.rowCount(), 2);
        // Best first: the document that says it three times.
        const auto best = model.data(model.index(0, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
        QVERIFY(best);
        QCOMPARE(best->getFieldValue(kText), QStringLiteral("کتاب کتاب کتاب"));
        QCOMPARE(model.data(model.index(0, 0), Vesk::ScoreRole).toDouble(), 1.0);
        QVERIFY(model.data(model.index(1, 0), Vesk::ScoreRole).toDouble() < 1.0);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("کتاب کتاب کتاب"));
        QCOMPARE(model.mapToSource(model.index(1, 0)), index.index(1, 0));
        QCOMPARE(model.mapFromSource(index.index(2, 0)), model.index(0, 0));
        QVERIFY(!model.mapFromSource(index.index(0, 0)).isValid());
        QVERIFY(!model.data(model.index(2, 0), Vesk::DocumentRole).isValid());

        QCOMPARE(runSearch(model, textQuery(QStringLiteral("دفتر"))), qMakePair(0, 0));
        QCOMPARE(model.rowCount(), 0);

        model.reset();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.escape(QStringLiteral("a:b (c)")), QStringLiteral("a\\:b \\(c\\)"));
    }

    // Hits of equal score come in index order, on every search.
    void equalScoresKeepIndexOrder()
    {
        IndexModel index(Analyzer(kinds({1, 2})));
        fill(index, {QStringLiteral("کتاب"), QStringLiteral("قلم"), QStringLiteral("کتاب"), QStringLiteral("کتاب")});
        SearchProxyModel model(&index);
        QCOMPARE(runSearch(model, textQuery(QStringLiteral("کتاب"))), qMakePair(3, 0));
        QList<int> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.mapToSource(model.index(row, 0)).row();
        QCOMPARE(rows, (QList<int>{0, 2, 3}));
        QCOMPARE(model.mapFromSource(index.index(3, 0)), model.index(2, 0));
    }

    // The spelling as typed ranks above the spellings the normal form folds
    // into it, also where it is the more common one and so weighs less by
    // itself; texts spelt alike keep index order.
    void exactSpellingRanksFirst_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("tokenizer");
        const int standard = int(TokenizerType::Standard);
        const auto texts = [](const char* other, const char* exact) {
            const QString e = QString::fromUtf8(exact);
            return QStringList{QString::fromUtf8(other), e, e, e, QStringLiteral("قلم")};
        };
        const QList<int> exactFirst{1, 2, 3, 0};
        QTest::newRow("Persian yeh") << texts("علي", "علی") << QString::fromUtf8("علی") << exactFirst
                                     << standard;
        QTest::newRow("Arabic yeh") << texts("علی", "علي") << QString::fromUtf8("علي") << exactFirst
                                    << standard;
        QTest::newRow("Persian kaf") << texts("كتاب", "کتاب") << QString::fromUtf8("کتاب") << exactFirst
                                     << standard;
        QTest::newRow("Arabic kaf") << texts("کتاب", "كتاب") << QString::fromUtf8("كتاب") << exactFirst
                                    << standard;
        QTest::newRow("Persian digits")
            << texts("1402", "۱۴۰۲") << QString::fromUtf8("۱۴۰۲") << exactFirst << standard;
        QTest::newRow("Latin digits")
            << texts("١٤٠٢", "1402") << QStringLiteral("1402") << exactFirst << standard;
        // Marks are not part of the plain form: the letters as typed rank first.
        QTest::newRow("diacritised") << texts("کتاب", "كِتَابٌ") << QString::fromUtf8("كتاب") << exactFirst
                                     << standard;
        QTest::newRow("diacritised, letter words")
            << texts("کتاب", "كِتَابٌ") << QString::fromUtf8("كتاب") << exactFirst << int(TokenizerType::Letter);
        QTest::newRow("the exact spelling rare")
            << QStringList{QString::fromUtf8("علي"), QString::fromUtf8("علي"), QString::fromUtf8("علی")}
            << QString::fromUtf8("علی") << QList<int>{2, 0, 1} << standard;
    }

    void exactSpellingRanksFirst()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, query);
        QFETCH(QList<int>, rows);
        QFETCH(int, tokenizer);
        const AnalyzerType type = kinds({1, 2}, StopWord::Default, TokenizerType(tokenizer));
        IndexModel index{Analyzer(type)};
        fill(index, texts);
        SearchProxyModel model(&index);
        const SearchQuery search(Query(query, Analyzer(type), {QueryField(kText, QueryField::SHOULD)}));
        QCOMPARE(runSearch(model, search).first, rows.size());
        QList<int> found;
        for (int row = 0; row < model.rowCount(); ++row)
            found << model.mapToSource(model.index(row, 0)).row();
        QCOMPARE(found, rows);
    }

    // Rows come in at once at the end of a search: the steps of its
    // progress leave views as they are, so that a view builds its rows
    // once a search rather than once a step.
    void viewsAreResetOnceASearch()
    {
        IndexModel index(Analyzer(kinds({1, 2})));
        fill(index, QVector<QString>(300, QStringLiteral("کتاب")).toList());
        SearchProxyModel model(&index);
        QCOMPARE(runSearch(model, textQuery(QStringLiteral("کتاب"))), qMakePair(300, 0));
        QSignalSpy progress(&model, &ISearchProxyModel::searchResultsProgress);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QCOMPARE(runSearch(model, textQuery(QStringLiteral("کتاب"))), qMakePair(300, 0));
        QVERIFY2(progress.size() > 10, qPrintable(QString::number(progress.size())));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.rowCount(), 300);

        // A search that ends before its steps are heard, with another count
        // than the last: the steps find the new count, which its end tells.
        QCOMPARE(runSearch(model, textQuery(QStringLiteral("نیست"))), qMakePair(0, 0));
        resets.clear();
        progress.clear();
        QVERIFY(model.search(textQuery(QStringLiteral("کتاب")), SearchSettings()));
        model.wait();
        QVERIFY(progress.size() > 10);
        QCoreApplication::processEvents();
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.rowCount(), 300);
    }

    // Until the index is optimised, deleted documents keep their numbers:
    // hits numbered at or above the document count are read all the same,
    // and a deleted number is no row.
    void hitsPastDeletedDocuments()
    {
        // Reaches any row, as an index kept from before a deletion does.
        struct AnyRow : IndexModel
        {
            using IndexModel::IndexModel;
            using IndexModel::createIndex;
        } index(Analyzer(kinds({1, 2})));
        fill(index, {QStringLiteral("قلم"), QStringLiteral("قلم"), QStringLiteral("کتاب یک"),
                     QStringLiteral("کتاب دو"), QStringLiteral("کتاب سه")});
        index.setHeaderData(0, Qt::Horizontal, kText);
        {
            // Deleted as another writer leaves them: committed, not merged.
            const Lucene::IndexReaderPtr writer = Lucene::IndexReader::open(index.d_func()->indexDirectory(), false);
            writer->deleteDocument(0);
            writer->deleteDocument(1);
            writer->close();
        }
        index.reload();
        QCOMPARE(index.rowCount(), 3);
        QVERIFY(!index.index(0, 0).isValid());
        QVERIFY(!index.data(index.createIndex(1, 0), Vesk::DocumentRole).isValid());
        QCOMPARE(index.index(4, 0).data().toString(), QStringLiteral("کتاب سه"));
        QVERIFY(!index.index(5, 0).isValid());

        SearchProxyModel model(&index);
        QCOMPARE(runSearch(model, textQuery(QStringLiteral("کتاب"))), qMakePair(3, 0));
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row) {
            QVERIFY(model.mapToSource(model.index(row, 0)).isValid());
            const auto document =
                model.data(model.index(row, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
            QVERIFY(document);
            texts << document->getFieldValue(kText);
        }
        texts.sort();
        QCOMPARE(texts, (QStringList{"کتاب دو", "کتاب سه", "کتاب یک"}));
    }

    // A search keeps the reader it started with: while another model of the
    // same folder writes, deletes and optimises again and again and this
    // one is reloaded all the time, every search ends without an error and
    // every row reads the very document that was found.
    void searchesWhileTheIndexIsReloadedAndWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("index"));
        const Analyzer analyzer(kinds({1, 2}));
        // Half the documents hold the word searched for, every other one,
        // the other half in the next round: when a round leaves, a number
        // read in another reader lands on a document without it.
        const auto round = [](int n) {
            QStringList texts;
            for (int i = 0; i < 40; ++i)
                texts << ((i + n) % 2 ? QStringLiteral("کتاب شماره %1 دور x%2")
                                      : QStringLiteral("قلم شماره %1 دور x%2"))
                             .arg(i)
                             .arg(QChar('a' + n % 26));
            return texts;
        };
        {
            IndexModel first(path, analyzer);
            fill(first, round(0));
        }
        IndexModel index(path, analyzer);
        std::atomic_bool stop{false};
        std::atomic_int commits{0};
        QThread* writer = QThread::create([&] {
            IndexModel writing(path, analyzer);
            for (int n = 1; !stop && n < 40; ++n) {
                if (!writing.startTransaction())
                    break;
                for (const QString& text : round(n)) {
                    Document document;
                    document.addFieldValue(kText, text);
                    writing.addDocument(document, nullptr);
                }
                // The round before last leaves: the commit optimises,
                // which numbers the documents afresh.
                if (n >= 2) {
                    Document key;
                    key.addFieldValue(kText, QStringLiteral("x%1").arg(QChar('a' + (n - 2) % 26)));
                    writing.deleteDocument(key, nullptr);
                }
                if (!writing.commitTransaction())
                    break;
                ++commits;
            }
        });
        writer->start();
        QTimer reloads;
        QObject::connect(&reloads, &QTimer::timeout, &index, &IndexModel::reload);
        reloads.start(1);

        SearchProxyModel model(&index);
        int searches = 0;
        for (; searches < 20 || (commits < 10 && writer->isRunning()); ++searches) {
            QCOMPARE(runSearch(model, textQuery(QStringLiteral("کتاب"))).second, 0);
            QVERIFY(model.rowCount() > 0);
            for (int row = 0; row < model.rowCount(); ++row) {
                index.reload();
                const auto document =
                    model.data(model.index(row, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
                QVERIFY(document);
                QVERIFY2(document->getFieldValue(kText).startsWith(QStringLiteral("کتاب")),
                         qPrintable(document->getFieldValue(kText)));
                QVERIFY(model.data(model.index(row, 0), Vesk::IdRole).toInt() >= 0);
            }
        }
        stop = true;
        QVERIFY(writer->wait(60000));
        delete writer;
        QVERIFY2(commits >= 10, qPrintable(QString::number(commits)));
    }

    // Books deleted in an open transaction keep their numbers until the
    // commit optimises: a search meanwhile reads every hit, those numbered
    // at or above the document count included.
    void searchAfterDeletionsBeforeOptimising()
    {
        IndexModel index(Analyzer(kinds({1, 2})));
        index.setHeaderData(0, Qt::Horizontal, kText);
        QStringList texts;
        for (int i = 0; i < 10; ++i)
            texts << QStringLiteral("قلم کهنه y%1").arg(QChar('a' + i));
        for (int i = 0; i < 5; ++i)
            texts << QStringLiteral("کتاب تازه z%1").arg(QChar('a' + i));
        fill(index, texts);
        QVERIFY(index.startTransaction());
        for (int i = 0; i < 10; ++i) {
            Document key;
            key.addFieldValue(kText, QStringLiteral("y%1").arg(QChar('a' + i)));
            index.deleteDocument(key, nullptr);
        }
        QCOMPARE(index.rowCount(), 5);

        SearchProxyModel model(&index);
        QCOMPARE(runSearch(model, textQuery(QStringLiteral("کتاب"))), qMakePair(5, 0));
        QStringList found;
        QList<int> numbers;
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto document =
                model.data(model.index(row, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
            QVERIFY(document);
            found << document->getFieldValue(kText);
            numbers << model.data(model.index(row, 0), Vesk::IdRole).toInt();
            QVERIFY(model.mapToSource(model.index(row, 0)).isValid());
        }
        found.sort();
        QCOMPARE(found.size(), 5);
        QCOMPARE(found.first(), QStringLiteral("کتاب تازه za"));
        std::sort(numbers.begin(), numbers.end());
        QCOMPARE(numbers, (QList<int>{10, 11, 12, 13, 14}));
        // A prefix reads its hits from the terms' documents, not a scorer.
        QCOMPARE(runSearch(model, textQuery(QStringLiteral("کهن*"))), qMakePair(0, 0));
        QCOMPARE(runSearch(model, textQuery(QStringLiteral("تاز*"))), qMakePair(5, 0));
        QCOMPARE(model.data(model.index(4, 0), Vesk::IdRole).toInt(), 14);
        model.wait();
        QVERIFY(index.commitTransaction());
        QCOMPARE(index.rowCount(), 5);
    }

    // The first screen is ranked during the search and the rest when a
    // later row is first asked for: the rows come out exactly as one full
    // sort puts them (best first, equal scores in index order, or in the
    // query's sort), whichever row is asked for first.
    void lazyRankingMatchesAFullSort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byField");
        QTest::addColumn<int>("firstRow");
        // The word looked for in the title too, and the hits narrowed by a
        // filter, as the search page asks.
        QTest::addColumn<bool>("titles");
        QTest::addColumn<QString>("filter");
        QTest::newRow("common word") << QStringLiteral("کتاب") << false << 0 << false << QString();
        QTest::newRow("common word, a late row first")
            << QStringLiteral("کتاب") << false << 150 << false << QString();
        QTest::newRow("two words") << QStringLiteral("کتاب قلم") << false << 70 << false << QString();
        QTest::newRow("phrase") << QStringLiteral("\"کتاب خوب\"") << false << 100 << false << QString();
        QTest::newRow("prefix") << QStringLiteral("کتا*") << false << 90 << false << QString();
        QTest::newRow("wildcard") << QStringLiteral("کت?ب*") << false << 40 << false << QString();
        QTest::newRow("sorted by a field") << QStringLiteral("کتاب") << true << 120 << false << QString();
        QTest::newRow("common word in text and title")
            << QStringLiteral("کتاب") << false << 0 << true << QString();
        QTest::newRow("text and title, filtered")
            << QStringLiteral("کتاب") << false << 60 << true << QStringLiteral("دریا");
        QTest::newRow("prefix, filtered")
            << QStringLiteral("کتا*") << false << 30 << false << QStringLiteral("دریا");
    }

    void lazyRankingMatchesAFullSort()
    {
        QFETCH(QString, text);
        QFETCH(bool, byField);
        QFETCH(int, firstRow);
        QFETCH(bool, titles);
        QFETCH(QString, filter);
        // Scores vary with how often and in how long a text the words
        // come, and many are equal.
        IndexModel index(Analyzer(kinds({1, 2})));
        QVERIFY(index.startTransaction());
        const QStringList fillers{QStringLiteral("دریا"), QStringLiteral("کوه"), QStringLiteral("باران")};
        for (int i = 0; i < 400; ++i) {
            QStringList words;
            for (int w = 0; w < 1 + i % 7; ++w)
                words << fillers.at((i + w) % 3);
            for (int k = 0; k < i % 4; ++k)
                words << (k % 2 ? QStringLiteral("کتاب") : QStringLiteral("کتاب خوب"));
            if (i % 5 == 0)
                words << QStringLiteral("قلم");
            if (i % 9 == 0)
                words << QStringLiteral("کتابها");
            Document document;
            document.addFieldValue(kText, words.join(QLatin1Char(' ')));
            if (i % 11 == 0)
                document.addFieldValue(kTitle, i % 2 ? QStringLiteral("کتاب کوه") : QStringLiteral("کتاب"));
            index.addDocument(document, nullptr);
        }
        QVERIFY(index.commitTransaction());
        const QList<Sort> sorts{Sort(kText, true, SortType::String)};
        QList<QueryField> fields{QueryField(kText, QueryField::SHOULD)};
        if (titles)
            fields << QueryField(kTitle, QueryField::SHOULD);
        std::shared_ptr<const IFilter> narrowed;
        if (!filter.isEmpty())
            narrowed = std::make_shared<QueryFilter>(
                Query(filter, Analyzer(kinds({1, 2})), {QueryField(kText, QueryField::SHOULD)}));
        const SearchQuery query(Query(text, Analyzer(kinds({1, 2})), fields), narrowed,
                                byField ? sorts : QList<Sort>());
        const Lucene::FilterPtr luceneFilter = Private::searchFilter(narrowed.get());

        SearchProxyModel model(&index);
        const QPair<int, int> ends = runSearch(model, query);
        QVERIFY2(ends.first > 100, qPrintable(QString::number(ends.first)));
        QCOMPARE(ends.second, 0);
        const int rows = model.rowCount();
        QCOMPARE(rows, ends.first);
        // The facets' ids in one go, before any later row is asked for.
        const QVector<int> ids = model.hitIds();
        QVERIFY(model.data(model.index(firstRow, 0), Vesk::DocumentRole).isValid());
        struct Row
        {
            int doc;
            double score;
        };
        QVector<Row> got;
        for (int row = 0; row < rows; ++row)
            got.append({model.data(model.index(row, 0), Vesk::IdRole).toInt(),
                        model.data(model.index(row, 0), Vesk::ScoreRole).toDouble()});

        // The reference: the same query's hits from the index, all of them
        // in one sort.
        const Lucene::IndexReaderPtr reader = index.d_func()->currentReader();
        Lucene::IndexSearcherPtr searcher = Lucene::newLucene<Lucene::IndexSearcher>(reader);
        const Lucene::QueryPtr lucene = Private::searchQuery(reader, true, query.query());
        QVector<int> expected;
        if (byField) {
            const Lucene::TopFieldDocsPtr top =
                searcher->search(lucene, luceneFilter, reader->maxDoc(), Private::searchSort(sorts));
            for (int i = 0; i < std::min(top->totalHits, top->scoreDocs.size()); ++i)
                expected << top->scoreDocs[i]->doc;
        } else {
            QVector<Row> sorted = got;
            std::sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) {
                return a.score != b.score ? a.score > b.score : a.doc < b.doc;
            });
            for (const Row& row : sorted)
                expected << row.doc;
            // Scored as the engine's searcher scores: each row's score is
            // the one Lucene++'s own scorers give its hit.
            const auto similarity = Lucene::newLucene<Private::Similarity>(index.similarityType());
            similarity->setFoldedFields([](const Lucene::String&) { return true; });
            searcher->setSimilarity(similarity);
            QSet<int> found;
            const Lucene::TopDocsPtr top = searcher->search(lucene, luceneFilter, reader->maxDoc());
            for (int i = 0; i < std::min(top->totalHits, top->scoreDocs.size()); ++i) {
                found << top->scoreDocs[i]->doc;
                const auto row = std::find_if(got.cbegin(), got.cend(),
                                              [&](const Row& r) { return r.doc == top->scoreDocs[i]->doc; });
                QVERIFY(row != got.cend());
                QCOMPARE(row->score, top->scoreDocs[i]->score / top->maxScore);
            }
            QCOMPARE(QSet<int>(expected.cbegin(), expected.cend()), found);
        }
        QVector<int> docs;
        for (const Row& row : got)
            docs << row.doc;
        QCOMPARE(docs, expected);
        QCOMPARE(ids, expected);
        for (int row = 0; row < rows; row += 37)
            QCOMPARE(model.mapFromSource(index.index(docs.at(row), 0)), model.index(row, 0));
    }

    void indexesWithoutDocuments()
    {
        // Never written: no reader.
        IndexModel none(Analyzer(kinds({1, 2})));
        SearchProxyModel withoutIndex(&none);
        QCOMPARE(runSearch(withoutIndex, textQuery(QStringLiteral("کتاب"))), qMakePair(int(NoIndex), -2));
        QCOMPARE(withoutIndex.lastError(), int(NoIndex));

        // Every document deleted: a sorted search finds nothing rather than failing.
        IndexModel emptied(Analyzer(kinds({1, 2})));
        fill(emptied, {QStringLiteral("کتاب")});
        QVERIFY(emptied.startTransaction());
        emptied.deleteAll();
        QVERIFY(emptied.commitTransaction());
        SearchProxyModel model(&emptied);
        QCOMPARE(runSearch(model, textQuery(QStringLiteral("کتاب"), {Sort(kText, true, SortType::String)})),
                 qMakePair(0, 0));
    }

    void hitsAreMarkedAtTheirCharacters()
    {
        IndexModel index(Analyzer(kinds({1, 2})));
        const QString longText = QStringLiteral("<") + QString(500, QChar(0x0628));
        fill(index, {QStringLiteral("این کتاب‌ها و آن کتاب خوب است")});
        SearchProxyModel model(&index);
        SearchSettings settings;
        settings.highlightSettings = Factory().createHighlightSettings(QString());
        settings.highlightSettings->mainField = kText;
        settings.fieldNames = QStringList{kText};
        QCOMPARE(runSearch(model, textQuery(QStringLiteral("کتاب")), settings), qMakePair(1, 0));

        const auto document = std::dynamic_pointer_cast<HighlightedDocument>(
            model.data(model.index(0, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>());
        QVERIFY(document);
        QCOMPARE(document->getFieldHighlightedValues(kText),
                 QStringList{QStringLiteral("این کتاب‌ها و آن <b>کتاب</b> خوب است")});

        const auto highlighter = model.highlighter();
        QVERIFY(highlighter);
        // By the text's own characters: the same word after a letter outside
        // the basic plane still lands on it.
        const QString wide = QString::fromUcs4(U"𝐀 کتاب");
        const auto marks = highlighter->getInjectionElements(wide);
        QCOMPARE(marks.size(), 1);
        QCOMPARE(wide.mid(marks.first().start, marks.first().end - marks.first().start), QStringLiteral("کتاب"));
        QCOMPARE(highlighter->highlight(QStringLiteral("a < کتاب")), QStringLiteral("a &lt; <b>کتاب</b>"));

        // A text without hits shows its start, escaped like marked text.
        auto* engine = dynamic_cast<Private::Highlighter*>(highlighter.get());
        QVERIFY(engine);
        const QString start = engine->highlightFragments(kText, longText);
        QVERIFY2(start.startsWith(QStringLiteral("&lt;")) && start.endsWith(QStringLiteral("...")), qPrintable(start));
        QCOMPARE(start.size(), 4 + 449 + 3);
    }

    // A word written with vowel marks, shadda, tanween, superscript alef or
    // tatweel and the same word written bare find each other either way,
    // and the hit is marked on the word as the text writes it.
    void markedAndBareWordsMeet_data()
    {
        QTest::addColumn<int>("tokenizer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("marked");
        const struct
        {
            const char* name;
            const char* text;
            const char* query;
            QStringList marked;
        } cases[] = {
            {"bare query, marked text", "هٰذَا كِتَابٌ مُفِيدٌ", "كتاب", {QString::fromUtf8("كِتَابٌ")}},
            {"marked query, bare text", "هذا كتاب مفيد", "كِتَابٌ", {QString::fromUtf8("كتاب")}},
            {"shadda and tanween", "هُوَ مُفِيدٌ جِدًّا", "جدا", {QString::fromUtf8("جِدًّا")}},
            {"shadda in the query", "مفید جدا", "جِدًّا", {QString::fromUtf8("جدا")}},
            {"superscript alef", "ٱلرَّحْمَٰنِ ٱلرَّحِيمِ", "الرحمن", {QString::fromUtf8("ٱلرَّحْمَٰنِ")}},
            {"superscript alef read as alef", "ٱلرَّحْمَٰنِ ٱلرَّحِيمِ", "الرحمان", {QString::fromUtf8("ٱلرَّحْمَٰنِ")}},
            {"superscript alef in the query", "الرحمن الرحیم", "ٱلرَّحْمَٰنِ", {QString::fromUtf8("الرحمن")}},
            {"tatweel in the text", "این کتــــاب خوب", "کتاب", {QString::fromUtf8("کتــــاب")}},
            {"tatweel in the query", "این کتاب خوب", "کتــاب", {QString::fromUtf8("کتاب")}},
            {"marked phrase, bare text",
             "هذا كتاب مفيد",
             "\"كِتَابٌ مُفِيدٌ\"",
             {QString::fromUtf8("كتاب"), QString::fromUtf8("مفيد")}},
            {"bare phrase, marked text",
             "هٰذَا كِتَابٌ مُفِيدٌ",
             "\"كتاب مفيد\"",
             {QString::fromUtf8("كِتَابٌ"), QString::fromUtf8("مُفِيدٌ")}},
        };
        for (const auto& c : cases) {
            for (const TokenizerType tokenizer : {TokenizerType::Standard, TokenizerType::Letter}) {
                const QString name = QString::fromLatin1(c.name) + (tokenizer == TokenizerType::Standard
                                                                        ? QStringLiteral(", standard words")
                                                                        : QStringLiteral(", letter words"));
                QTest::newRow(qPrintable(name))
                    << int(tokenizer) << QString::fromUtf8(c.text) << QString::fromUtf8(c.query) << c.marked;
            }
        }
    }

    void markedAndBareWordsMeet()
    {
        QFETCH(int, tokenizer);
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QStringList, marked);
        const AnalyzerType type = kinds({1, 2}, StopWord::Default, TokenizerType(tokenizer));
        IndexModel index{Analyzer(type)};
        fill(index, {text, QStringLiteral("unrelated words")});
        SearchProxyModel model(&index);
        SearchSettings settings;
        settings.highlightSettings = Factory().createHighlightSettings(QString());
        settings.highlightSettings->mainField = kText;
        settings.fieldNames = QStringList{kText};
        const SearchQuery search(Query(query, Analyzer(type), {QueryField(kText, QueryField::SHOULD)}));
        QCOMPARE(runSearch(model, search, settings), qMakePair(1, 0));
        QCOMPARE(model.mapToSource(model.index(0, 0)).row(), 0);
        const auto highlighter = model.highlighter();
        QVERIFY(highlighter);
        QStringList found;
        for (const auto& mark : highlighter->getInjectionElements(text))
            found << text.mid(mark.start, mark.end - mark.start);
        QCOMPARE(found, marked);
    }

    void completionsLeaveOutDigitsAndRepeats()
    {
        IndexModel index(Analyzer(kinds({1, 2})));
        fill(index, {QStringLiteral("کتاب کتابها کتاب۱۲ کتب"), QString::fromUtf8("کتابي")});
        SearchProxyModel model(&index);
        QSignalSpy finished(&model, &ISearchProxyModel::autoCompleteFinished);
        QVERIFY(model.autoComplete(Query(QStringLiteral("کتاب*"), Analyzer(kinds({1, 2})),
                                         {QueryField(kText, QueryField::SHOULD)})));
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), 0);
        // Plain and normal forms of a word are one completion, the normal one.
        QCOMPARE(model.autoCompleteResults(),
                 (QStringList{QStringLiteral("کتاب"), QStringLiteral("کتابها"), QString::fromUtf8("کتابی")}));
    }
};

VESK_TEST_MAIN(TestSearchModel)
#include "tst_searchmodel.moc"
