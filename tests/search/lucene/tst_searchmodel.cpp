#include "AnalysisHelpers.h"

#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/Query.h"
#include "core/search/SearchSettings.h"
#include "core/text/IHighlighter.h"
#include "search/lucene/Factory.h"
#include "search/lucene/IndexModel.h"
#include "search/lucene/IndexModelPrivate.h"
#include "search/lucene/Highlighter.h"
#include "search/lucene/SearchProxyModel.h"
#include "tests/support/TestSupport.h"

#include <lucene++/LuceneHeaders.h>

#include <QSignalSpy>
#include <QtTest>

using namespace Vesk::Search;
using namespace Vesk::Search::LucenePlusPlus;
using namespace Vesk::Search::LucenePlusPlus::Testing;

namespace {

const QString kText = QStringLiteral("Text");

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
    if (!model.search(query, settings) || !rows.wait(10000) || found.isEmpty())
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

    void completionsLeaveOutDigitsAndRepeats()
    {
        IndexModel index(Analyzer(kinds({1, 2})));
        fill(index, {QStringLiteral("کتاب کتابها کتاب۱۲ کتب")});
        SearchProxyModel model(&index);
        QSignalSpy finished(&model, &ISearchProxyModel::autoCompleteFinished);
        QVERIFY(model.autoComplete(Query(QStringLiteral("کتاب*"), Analyzer(kinds({1, 2})),
                                         {QueryField(kText, QueryField::SHOULD)})));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), 0);
        // Plain and normal forms of a word are one completion.
        QCOMPARE(model.autoCompleteResults(), (QStringList{QStringLiteral("کتاب"), QStringLiteral("کتابها")}));
    }
};

VESK_TEST_MAIN(TestSearchModel)
#include "tst_searchmodel.moc"
