#include "AnalysisHelpers.h"
#include "IndexFixture.h"

#include "core/search/IFilter.h"
#include "search/lucene/QueryFilter.h"
#include "search/lucene/QueryParser.h"
#include "search/lucene/Similarity.h"
#include "tests/support/TestSupport.h"

#include <lucene++/ConstantScoreQuery.h>
#include <lucene++/MatchAllDocsQuery.h>
#include <lucene++/PrefixFilter.h>
#include <lucene++/PrefixQuery.h>

#include <QtTest>

using namespace Vesk::Search;
using namespace Vesk::Search::LucenePlusPlus;
using namespace Vesk::Search::LucenePlusPlus::Testing;

namespace {

QString str(const Lucene::QueryPtr& query)
{
    return query ? Private::fromWide(query->toString()) : QStringLiteral("<none>");
}

Query textQuery(const QString& text, const AnalyzerType& type = kinds({1, 2}),
                const QList<QueryField>& fields = {QueryField(QStringLiteral("Text"), QueryField::SHOULD)})
{
    return Query(text, Analyzer(type), fields);
}

// Parses as the conversions do, without an index.
Lucene::QueryPtr parsePlain(const Query& query)
{
    return Private::searchQuery(Lucene::IndexReaderPtr(), false, query);
}

int clauseCount(const Lucene::QueryPtr& query)
{
    auto boolean = boost::dynamic_pointer_cast<Lucene::BooleanQuery>(query);
    return boolean ? boolean->getClauses().size() : -1;
}

} // namespace

class TestQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerTheme(Vesk::Testing::buildRoot())); }

    // The words of a query meet the words of the text in every script and
    // spelling the normalisation folds.
    void matchesRealText_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("query");
        QTest::newRow("diacritised Arabic")
            << QString::fromUtf8("هٰذَا كِتَابٌ مُفِيدٌ") << QString::fromUtf8("کتاب");
        QTest::newRow("Quranic signs") << QString::fromUtf8("لَا رَيْبَۛ فِيهِۛ") << QString::fromUtf8("ريب فيه");
        QTest::newRow("Persian digits") << QStringLiteral("page 123") << QString::fromUtf8("۱۲۳");
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("صفحه ۱۲۳") << QString::fromUtf8("١٢٣");
        QTest::newRow("ZWNJ written or not")
            << QString::fromUtf8("می\u200Cروم") << QString::fromUtf8("میروم");
        QTest::newRow("tatweel") << QString::fromUtf8("کتــــاب") << QString::fromUtf8("كتاب");
    }

    void matchesRealText()
    {
        QFETCH(QString, document);
        QFETCH(QString, query);
        IndexFixture index(Analyzer(kinds({1, 2})));
        index.add({document, QStringLiteral("unrelated words")});
        QCOMPARE(index.search(textQuery(query)), QList<int>{0});
    }

    // The spelling as typed ranks above the ones the normal form folds:
    // the plain form is met as well.
    void exactSpellingRanksFirst_data()
    {
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("Arabic kaf") << QStringList{QString::fromUtf8("كتاب"), QString::fromUtf8("کتاب")}
                                    << QString::fromUtf8("کتاب") << QList<int>{1, 0};
        QTest::newRow("Latin case") << QStringList{"UNICODE", "Unicode"} << "Unicode" << QList<int>{1, 0};
        QTest::newRow("Latin case, capitals") << QStringList{"Unicode", "UNICODE"} << "UNICODE" << QList<int>{1, 0};
        QTest::newRow("digits") << QStringList{"1402", QString::fromUtf8("۱۴۰۲")} << QString::fromUtf8("۱۴۰۲")
                                << QList<int>{1, 0};
    }

    void exactSpellingRanksFirst()
    {
        QFETCH(QStringList, documents);
        QFETCH(QString, query);
        QFETCH(QList<int>, order);
        IndexFixture index(Analyzer(kinds({1, 2})));
        index.add(documents);
        QCOMPARE(index.search(textQuery(query)), order);
    }

    void fieldsAndWeights()
    {
        const QList<QueryField> twoFields{QueryField(QStringLiteral("Title"), QueryField::MUST, 2.0f),
                                          QueryField(QStringLiteral("Text"), 3, 1.0f)};
        // Each field in turn, with its boost and occur; an occur other than
        // must and must-not is should.
        QCOMPARE(str(parsePlain(textQuery(QStringLiteral("x"), kinds({1}), twoFields))),
                 QStringLiteral("+Title:px^2.0 Text:px"));
        // A text that names its field is read once.
        QCOMPARE(str(parsePlain(textQuery(QStringLiteral("Text:x"), kinds({1}), twoFields))),
                 QStringLiteral("Text:px^2.0"));
        // With one field its boost and occur play no part.
        QCOMPARE(str(parsePlain(textQuery(QStringLiteral("x"), kinds({1}),
                                          {QueryField(QStringLiteral("Title"), QueryField::MUST, 5.0f)}))),
                 QStringLiteral("Title:px"));
        // Without fields and without an index there is nothing to look in.
        QCOMPARE(str(parsePlain(Query(QStringLiteral("x"), Analyzer(kinds({1}))))), QString());
    }

    // Forms of kinds 1 and 2 weigh ten times those of kinds 3 to 5.
    void kindWeights()
    {
        IndexFixture index(Analyzer(kinds({1, 3})));
        index.add({QString::fromUtf8("کتاب")});
        const auto query =
            Private::searchQuery(index.reader(), true, textQuery(QString::fromUtf8("کتاب"), kinds({1, 3})));
        QCOMPARE(str(query), QString::fromUtf8("(Text:dکتاب^0.1 Text:pکتاب)"));
        // A word without decorated forms asks nothing of weight 0.1.
        QCOMPARE(
            str(Private::searchQuery(index.reader(), true, textQuery(QStringLiteral("x"), kinds({1, 3})))),
            QStringLiteral("(Text:px)"));
        const auto plainOnly =
            Private::searchQuery(index.reader(), true, textQuery(QStringLiteral("x"), kinds({1})));
        QCOMPARE(str(plainOnly), QStringLiteral("(Text:px)"));
    }

    // Runs of query words weigh the square of their length as phrases.
    void subPhrases()
    {
        IndexFixture index(Analyzer(kinds({1})));
        index.add({QStringLiteral("a b c")});
        const auto query =
            Private::searchQuery(index.reader(), true, textQuery(QStringLiteral("a b c"), kinds({1})));
        QCOMPARE(str(query), QStringLiteral("((Text:pa) (Text:pb) (Text:pc)) ((Text:\"pa pb\")^4.0) "
                                            "((Text:\"pb pc\")^4.0) ((Text:\"pa pb pc\")^9.0)"));
        // A text with query syntax is taken as written.
        const auto syntax =
            Private::searchQuery(index.reader(), true, textQuery(QStringLiteral("+a b"), kinds({1})));
        QCOMPARE(str(syntax), QStringLiteral("+(Text:pa) (Text:pb)"));
    }

    // Two words typed apart that the index knows as one word are looked for
    // joined too.
    void joinedWords()
    {
        IndexFixture index(Analyzer(kinds({1, 2})));
        index.add({QString::fromUtf8("کتابخانه بزرگ")});
        const Query query = textQuery(QString::fromUtf8("کتاب خانه"));
        QCOMPARE(index.search(query), QList<int>{0});
        const QString text = str(Private::searchQuery(index.reader(), true, query));
        QVERIFY2(text.contains(QString::fromUtf8("Text:nکتابخانه")), qPrintable(text));
        // Without an index nothing is joined.
        QVERIFY(!str(parsePlain(query)).contains(QString::fromUtf8("کتابخانه")));
        // Nor in a query of more than fifteen words, which still gets its
        // sub-phrases.
        const QString longText = query.text() + QStringLiteral(" w").repeated(14);
        const QString longQuery = str(Private::searchQuery(index.reader(), true, textQuery(longText)));
        QVERIFY(!longQuery.contains(QString::fromUtf8("کتابخانه")));
        QVERIFY(longQuery.contains(QString::fromUtf8("(Text:\"(nکتاب pکتاب) (nخانه pخانه)\")^4.0")));
    }

    void wildcardsAndPrefixes()
    {
        // A normal form is looked for as a plain term as well.
        QCOMPARE(str(parsePlain(textQuery(QString::fromUtf8("كتا*")))),
                 QString::fromUtf8("Text:nکتا* Text:pکتا*"));
        QVERIFY(boost::dynamic_pointer_cast<Lucene::MatchAllDocsQuery>(
            parsePlain(textQuery(QStringLiteral("*:*")))));
        // A field with any term: prefix filters on the field's normal and plain forms.
        const auto any = parsePlain(textQuery(QStringLiteral("Title:*")));
        QCOMPARE(str(any),
                 QStringLiteral("ConstantScore(PrefixFilter(Title:n)) ConstantScore(PrefixFilter(Title:p))"));
        QCOMPARE(str(parsePlain(textQuery(QStringLiteral("*ab")))), QStringLiteral("Text:n*ab Text:p*ab"));
        // A search scores the two as one.
        QVERIFY(boost::dynamic_pointer_cast<Lucene::ConstantScoreQuery>(
            Private::searchQuery(Lucene::IndexReaderPtr(), true, textQuery(QString::fromUtf8("كتا*")))));
        // A keyword field has one form.
        QCOMPARE(str(parsePlain(textQuery(QStringLiteral("n1*"),
                                          kinds({1, 2}, StopWord::Default, TokenizerType::Keyword)))),
                 QStringLiteral("Text:n1*"));

        IndexFixture index(Analyzer(kinds({1, 2})));
        index.add({QString::fromUtf8("کتابخانه"), QString::fromUtf8("کتیبه"), QString::fromUtf8("دفتر")});
        QCOMPARE(index.search(textQuery(QString::fromUtf8("کتا*"))), QList<int>{0});
        QCOMPARE(index.search(textQuery(QString::fromUtf8("کت?به"))), QList<int>{1});
    }

    // The terms a query asks for, with wildcard and prefix terms given as
    // the index terms they match.
    void termsOfAQuery()
    {
        IndexFixture index(Analyzer(kinds({1, 2})));
        index.add({QString::fromUtf8("کتابخانه"), QString::fromUtf8("کتیبه"), QString::fromUtf8("دفتر")});
        auto termsOf = [&](const QString& text) {
            Lucene::SetTerm terms = Lucene::SetTerm::newInstance();
            Private::queryTerms(terms, index.reader(), textQuery(text));
            QStringList out;
            for (const Lucene::TermPtr& term : terms)
                out.append(Private::fromWide(term->toString()));
            out.sort();
            return out;
        };
        QCOMPARE(termsOf(QString::fromUtf8("كت*")),
                 (QStringList{QString::fromUtf8("Text:pکتابخانه"), QString::fromUtf8("Text:pکتیبه")}));
        QCOMPARE(termsOf(QString::fromUtf8("دفتر")),
                 (QStringList{QString::fromUtf8("Text:nدفتر"), QString::fromUtf8("Text:pدفتر")}));
        QCOMPARE(termsOf(QStringLiteral("zz*")), QStringList());
    }

    // A highlight query remembers the words of the query's groups: the
    // text's words that share its decorated form get that form, and other
    // words only their own forms, without the lexicon.
    void highlightQuery()
    {
        const auto [query, analyzer] = Private::highlightQuery(
            Lucene::IndexReaderPtr(), false, textQuery(QString::fromUtf8("کتاب\u200Cها"), kinds({2, 3})));
        QVERIFY2(str(query).contains(QString::fromUtf8("Text:dکتاب")), qPrintable(str(query)));
        QCOMPARE(analyse(analyzer, QString::fromUtf8("کتاب کاتب")),
                 (QStringList{QString::fromUtf8("dکتاب@0"), QString::fromUtf8("nکتاب@0"),
                              QString::fromUtf8("nکاتب@1")}));
        // The same text for the index reads the lexicon for every word.
        QCOMPARE(analyse(kinds({2, 3}), QString::fromUtf8("کاتب")),
                 (QStringList{QString::fromUtf8("dکاتب@0"), QString::fromUtf8("nکاتب@0")}));
    }

    // A prefix that matches more terms than a query may have clauses is
    // still searched: its expansion never becomes an unbounded query.
    void prefixExpansionIsCapped()
    {
        IndexFixture index(Analyzer(kinds({1})));
        QStringList texts;
        for (int i = 0; i < 3000; ++i)
            texts.append(QStringLiteral("w%1").arg(i));
        index.add(texts);
        const int previous = Lucene::BooleanQuery::getMaxClauseCount();
        Lucene::BooleanQuery::setMaxClauseCount(1024);
        const QList<int> hits = index.search(textQuery(QStringLiteral("w*"), kinds({1})));
        Lucene::BooleanQuery::setMaxClauseCount(previous);
        QCOMPARE(hits.size(), 3000);
    }

    // A prefix's documents are read straight from its terms' postings: they
    // are the documents Lucene++'s own prefix filters find, in an index of
    // several segments, for terms of many documents (whose postings carry
    // skip data), of words repeated in a document, of documents far apart
    // (gaps of several bytes) and of many terms, before and after deletions.
    void prefixDocumentsAsLuceneReadsThem()
    {
        const Lucene::DirectoryPtr directory = Lucene::newLucene<Lucene::RAMDirectory>();
        const Analyzer analyzer(kinds({1, 2}));
        int number = 0;
        for (const int size : {9000, 300, 40}) {
            Lucene::IndexWriterPtr writer = Lucene::newLucene<Lucene::IndexWriter>(
                directory, Lucene::newLucene<Private::IndexAnalyzer>(analyzer), number == 0,
                Lucene::IndexWriter::MaxFieldLengthLIMITED);
            for (int i = 0; i < size; ++i, ++number) {
                QStringList words{QString::fromUtf8("دفتر")};
                if (i % 3 == 0)
                    words << QString::fromUtf8("کتاب");
                if (i % 5 == 0)
                    words << QString::fromUtf8("کتاب کتیبه کتاب");
                if (i % 7 == 0)
                    words << QString::fromUtf8("كتابها");
                if (i % 11 == 0)
                    words << QStringLiteral("w%1").arg(number);
                if (i == 0 || i == size - 1)
                    words << QString::fromUtf8("قلمدان");
                Document document;
                document.addFieldValue(QStringLiteral("Text"), words.join(QLatin1Char(' ')));
                writer->addDocument(Private::luceneDocument(document));
            }
            writer->close();
        }
        const auto sorted = [](const Lucene::IndexSearcherPtr& searcher, const Lucene::QueryPtr& query) {
            QList<int> docs;
            const int all = searcher->getIndexReader()->maxDoc();
            const Lucene::TopDocsPtr top = searcher->search(query, all);
            for (int i = 0; i < std::min(top->totalHits, top->scoreDocs.size()); ++i)
                docs << top->scoreDocs[i]->doc;
            std::sort(docs.begin(), docs.end());
            return docs;
        };
        // Query text, its prefix's normal form, whether anything has it.
        const QList<std::tuple<QString, QString, bool>> prefixes{
            {QString::fromUtf8("کتا"), QString::fromUtf8("کتا"), true},
            {QString::fromUtf8("كتا"), QString::fromUtf8("کتا"), true},
            {QString::fromUtf8("کتاب"), QString::fromUtf8("کتاب"), true},
            {QString::fromUtf8("قلم"), QString::fromUtf8("قلم"), true},
            {QStringLiteral("w"), QStringLiteral("w"), true},
            {QString::fromUtf8("ژژ"), QString::fromUtf8("ژژ"), false}};
        for (const bool deleted : {false, true}) {
            if (deleted) {
                const Lucene::IndexReaderPtr writable = Lucene::IndexReader::open(directory, false);
                for (int doc = 0; doc < writable->maxDoc(); doc += 4)
                    writable->deleteDocument(doc);
                writable->deleteDocument(8999);
                writable->close();
            }
            const Lucene::IndexReaderPtr reader = Lucene::IndexReader::open(directory, true);
            QVERIFY(reader->getSequentialSubReaders().size() > 1);
            const auto searcher = Lucene::newLucene<Lucene::IndexSearcher>(reader);
            for (const auto& [text, normal, found] : prefixes) {
                const auto lucene = Lucene::newLucene<Lucene::BooleanQuery>();
                for (const QString& kind : {QStringLiteral("n"), QStringLiteral("p")})
                    lucene->add(
                        Lucene::newLucene<Lucene::ConstantScoreQuery>(Lucene::newLucene<Lucene::PrefixFilter>(
                            Lucene::newLucene<Lucene::Term>(L"Text", Private::toWide(kind + normal)))),
                        Lucene::BooleanClause::SHOULD);
                const QList<int> expected = sorted(searcher, lucene);
                const QList<int> got =
                    sorted(searcher, Private::searchQuery(reader, true, textQuery(text + QLatin1Char('*'))));
                QCOMPARE(got, expected);
                QCOMPARE(!expected.isEmpty(), found);
            }
        }
    }

    void stopWordQueries()
    {
        const AnalyzerType type = kinds({1, 2}, StopWord::Filter);
        // A stop word alone asks for nothing in the field.
        QCOMPARE(str(parsePlain(textQuery(QString::fromUtf8("از"), type))), QString());
        // Two of them still make a phrase.
        QCOMPARE(str(parsePlain(textQuery(QString::fromUtf8("\"از به\""), type))),
                 QString::fromUtf8("Text:\"nاز nبه\""));
    }

    // Forms stacked on one position make a boolean query of one word, or a
    // multi-phrase of several.
    void stackedForms()
    {
        QCOMPARE(str(parsePlain(textQuery(QString::fromUtf8("می\u200Cروم"), kinds({2})))),
                 QString::fromUtf8("Text:nمی\u200Cروم Text:nمیروم Text:pمی\u200Cروم Text:pمیروم"));
        QCOMPARE(str(parsePlain(textQuery(QString::fromUtf8("\"می\u200Cروم خانه\""), kinds({2})))),
                 QString::fromUtf8("Text:\"(nمی\u200Cروم nمیروم pمی\u200Cروم pمیروم) (nخانه pخانه)\""));
    }

    // A query the parser cannot read gives its clear error, never a crash.
    void malformedQueries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("open group") << QStringLiteral("a AND (b");
        QTest::newRow("open quote") << QStringLiteral("\"a b");
        QTest::newRow("field without term") << QStringLiteral("Text:");
        QTest::newRow("lone operator") << QStringLiteral("AND");
        QTest::newRow("caret alone") << QStringLiteral("^");
        QTest::newRow("open range") << QStringLiteral("[a TO");
        QTest::newRow("deep nesting") << QString(100000, QLatin1Char('(')) + QStringLiteral("a");
        QStringList many;
        for (int i = 0; i < 5000; ++i)
            many.append(QStringLiteral("w%1").arg(i));
        QTest::newRow("too many words") << many.join(QLatin1Char(' '));
    }

    void malformedQueries()
    {
        QFETCH(QString, text);
        IndexFixture index(Analyzer(kinds({1, 2})));
        index.add({QStringLiteral("a b")});
        try {
            Private::searchQuery(index.reader(), true, textQuery(text));
            QFAIL("a malformed query was read");
        } catch (const Lucene::LuceneException& e) {
            QVERIFY(!e.getError().empty());
        }
    }

    void filters()
    {
        const unsigned key = QueryFilter().registerFilter();
        QCOMPARE(QueryFilter().registerFilter(), key);
        std::unique_ptr<IFilter> made = IFilter::create(key);
        QVERIFY(dynamic_cast<QueryFilter*>(made.get()));
        QCOMPARE(static_cast<QueryFilter*>(made.get())->getQuery(), Query());

        const Query narrowing(QStringLiteral("2"), Analyzer(kinds({1, 2})),
                              {QueryField(QStringLiteral("DocumentId"), QueryField::SHOULD)});
        const QueryFilter filter(narrowing);
        QVERIFY(filter.luceneFilter());
        QVERIFY(filter.isFilter(7) && filter.getFilterList().isEmpty());
        const auto copy = filter.clone();
        QCOMPARE(static_cast<QueryFilter*>(copy.get())->luceneFilter(), filter.luceneFilter());

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            filter.save(out);
        }
        QueryFilter loaded;
        QDataStream in(bytes);
        loaded.load(in);
        QCOMPARE(loaded.getQuery(), narrowing);
        QVERIFY(loaded.luceneFilter());

        // Applied to a search: only the documents the filter query finds.
        IndexFixture index(Analyzer(kinds({1, 2})));
        index.add({QStringLiteral("a"), QStringLiteral("a")});
        index.add({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("DocumentId"));
        QCOMPARE(index.search(Query(QStringLiteral("Text:a DocumentId:2"), Analyzer(kinds({1, 2})),
                                    {QueryField(QStringLiteral("Text"), QueryField::SHOULD)}),
                              filter.luceneFilter()),
                 QList<int>{3});
        // A filter query that names no field finds nothing.
        const QueryFilter fieldless(Query(QStringLiteral("a"), Analyzer(kinds({1, 2}))));
        QCOMPARE(index.search(textQuery(QStringLiteral("a")), fieldless.luceneFilter()), QList<int>{});
        QVERIFY(!QueryFilter(Query()).luceneFilter());
        QVERIFY_EXCEPTION_THROWN(QueryFilter(Query(QStringLiteral("a AND ("), Analyzer(kinds({1})),
                                                   {QueryField(QStringLiteral("Text"), QueryField::SHOULD)})),
                                 Lucene::LuceneException);
    }

    // Values of one field stand apart: a phrase never runs from one into the
    // next.
    void multiValuedFields()
    {
        Document document;
        document.addFieldValue(QStringLiteral("Text"), QStringLiteral("a b"));
        document.addFieldValue(QStringLiteral("Text"), QStringLiteral("c d"));
        IndexFixture index(Analyzer(kinds({1})));
        index.add(QList<Document>{document});
        QCOMPARE(index.search(textQuery(QStringLiteral("\"a b\""), kinds({1}))), QList<int>{0});
        QCOMPARE(index.search(textQuery(QStringLiteral("\"b c\""), kinds({1}))), QList<int>{});
        QCOMPARE(index.search(textQuery(QStringLiteral("\"b c\"~99"), kinds({1}))), QList<int>{});
        QCOMPARE(index.search(textQuery(QStringLiteral("\"b c\"~101"), kinds({1}))), QList<int>{0});
    }

    void documentsAndSorts()
    {
        Document document;
        document.addFieldValue(QStringLiteral("Text"), QStringLiteral("a"));
        document.addFieldValue(QStringLiteral("Text"), QStringLiteral("b"));
        document.addFieldValue(QStringLiteral("Hidden"), QStringLiteral("c"));
        document.setFieldConfig(QStringLiteral("Hidden"), FieldConfigType::NONE);
        document.setFieldBoost(QStringLiteral("Text"), 2.0f);
        const auto lucene = Private::luceneDocument(document);
        QCOMPARE(lucene->getFields().size(), 2);
        QVERIFY(!lucene->getField(L"Hidden"));
        QCOMPARE(lucene->getField(L"Text")->getBoost(), 2.0);
        const auto values = Private::storedValues(lucene, {});
        QCOMPARE(values.values(QStringLiteral("Text")), (QStringList{"a", "b"}));

        document.setFieldConfig(QStringLiteral("Hidden"), FieldConfigType{1, 7, 0});
        QVERIFY_EXCEPTION_THROWN(Private::luceneDocument(document), std::invalid_argument);

        // Relevance ignores the ascending flag; fields follow it.
        const auto score = Private::searchSort({Sort(QStringLiteral("x"), true, SortType::Score)});
        QCOMPARE(Private::fromWide(score->toString()), QStringLiteral("<score>"));
        const auto mixed = Private::searchSort({Sort(QStringLiteral("Id"), false, SortType::Integer),
                                                Sort(QStringLiteral("Title"), true, SortType::String),
                                                Sort(QString(), true, SortType::IndexOrder)});
        QCOMPARE(Private::fromWide(mixed->toString()),
                 QStringLiteral("<int: \"Id\">!,<string: \"Title\">,<doc>"));
    }

    void scoring()
    {
        IndexFixture index(Analyzer(kinds({1})));
        index.add({QStringLiteral("x y"), QStringLiteral("x x x x x x x x x x y")});
        SimilarityType flat;
        flat.tf = FactorPower(0.0);
        Lucene::IndexSearcherPtr searcher = Lucene::newLucene<Lucene::IndexSearcher>(index.reader());
        const auto query =
            Private::searchQuery(index.reader(), false, textQuery(QStringLiteral("x"), kinds({1})));
        auto explainScore = [&](int doc) { return searcher->explain(query, doc)->getValue(); };
        // Default scoring: ten times the word outweighs the shorter field.
        QVERIFY(explainScore(1) > explainScore(0));
        searcher->setSimilarity(Lucene::newLucene<Private::Similarity>(flat));
        // Without term frequency only the length of the field tells them apart.
        QVERIFY(explainScore(0) > explainScore(1));

        SimilarityType lengthless;
        lengthless.lengthNorm = [](const QString& field) {
            return field == QLatin1String("Text") ? FactorPower(0.0) : FactorPower();
        };
        const auto similarity = Lucene::newLucene<Private::Similarity>(lengthless);
        QCOMPARE(similarity->lengthNorm(L"Text", 1000), 1.0);
        QCOMPARE(similarity->lengthNorm(L"Title", 4),
                 Lucene::newLucene<Lucene::DefaultSimilarity>()->lengthNorm(L"Title", 4));
    }
};

VESK_TEST_MAIN(TestQueries)
#include "tst_queries.moc"
