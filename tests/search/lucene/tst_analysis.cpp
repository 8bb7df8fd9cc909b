/*
 * Checks how text turns into index terms and query terms, by running the analyzers and comparing
 * their output with literal lists. A function ending in _data fills a table, and Qt Test runs the
 * function of the same name once for each row. Expected entries read as kind prefix, term, then
 * position, and entries that share a position are forms of one word. The theme and the word
 * database are set up first, since stop words, decorated forms and roots depend on them.
 */
#include "AnalysisHelpers.h"

#include "core/settings/Settings.h"
#include "search/lucene/TokenFilterFunction.h"
#include "search/lucene/WordTokenizer.h"
#include "tests/support/TestSupport.h"

#include <lucene++/FlagsAttribute.h>

#include <QFileInfo>
#include <QThread>
#include <QtTest>

#include <stdexcept>

using namespace Vesk::Search;
using namespace Vesk::Search::LucenePlusPlus;
using namespace Vesk::Search::LucenePlusPlus::Testing;

// Lets Qt Test keep an AnalyzerType in a QVariant, which addColumn and QFETCH rely on. The macro
// has to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(Vesk::Search::AnalyzerType)

class TestAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase keeps Qt Test from running the other test functions, so a
        // missing resource shows up here and not as a long list of wrong terms.
        QVERIFY(registerTheme(Vesk::Testing::buildRoot()));
        QVERIFY2(QFileInfo::exists(Vesk::Settings::getDecoratedWords_RootsDbPath()),
                 "the build makes the small words-and-roots database");
    }

    // What a text is indexed under: the forms of each word, with their kind
    // prefixes, stacked on the word's position. A normal form equal to the
    // plain one is left out.
    void indexTerms_data()
    {
        // The names and types of the columns must match the QFETCH calls in indexTerms(), which
        // looks them up at run time.
        QTest::addColumn<AnalyzerType>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("terms");

        // The filter numbers show in the expected prefixes: 1 gives p, 2 gives n, 3 gives d and 5
        // gives r.
        const AnalyzerType plainNormal = kinds({1, 2});
        QTest::newRow("plain Persian")
            << plainNormal << QString::fromUtf8("کتاب خوب") << QStringList{"pکتاب@0", "pخوب@1"};
        // Here the normal form differs from the written one, so both are listed, n before p on the
        // same position.
        QTest::newRow("Arabic yeh and kaf fold in the normal form")
            << plainNormal << QString::fromUtf8("كتاب يك")
            << QStringList{"nکتاب@0", "pكتاب@0", "nیک@1", "pيك@1"};
        QTest::newRow("fully diacritised Arabic") << kinds({2}) << QString::fromUtf8("كِتَابٌ مُفِيدٌ جِدًّا")
                                                  << QStringList{"nکتاب@0", "nمفید@1", "nجدا@2"};
        // The pause sign standing alone between spaces yields no term and takes no position: the
        // word before it is at 4 and the word after it at 5. The ornate brackets go too, and the
        // Arabic digit comes out as an ASCII 2.
        QTest::newRow("Quranic annotation signs")
            << kinds({2}) << QString::fromUtf8("لَا رَيْبَۛ فِيهِۛ هُدًى لِّلْمُتَّقِينَ ۚ بِهِۦ ﴿٢﴾")
            << QStringList{"nلا@0", "nریب@1", "nفیه@2", "nهدی@3", "nللمتقین@4", "nبه@5", "n2@6"};
        // A dagger alef is read both as nothing and as an alef, on one position.
        QTest::newRow("dagger alef and wasla") << kinds({2}) << QString::fromUtf8("ٱلرَّحْمَٰنِ ٱلرَّحِيمِ")
                                               << QStringList{"nالرحمن@0", "nالرحمان@0", "nالرحیم@1"};
        // Two dagger alefs give two readings, not four: both are dropped or both become alefs. The
        // plain form loses the marks but keeps the alef wasla, which the normal form folds to a
        // bare alef.
        QTest::newRow("two dagger alefs, plain form as written")
            << plainNormal << QString::fromUtf8("ٱلسَّمَٰوَٰتِ")
            << QStringList{"nالسموت@0", "nالسماوات@0", "pٱلسموت@0"};
        QTest::newRow("dagger alef over alef maksura is not an alef")
            << kinds({2}) << QString::fromUtf8("عَلَىٰ هُدًى") << QStringList{"nعلی@0", "nهدی@1"};
        // With no decorated form found, the normal forms come out marked as rejected, one for each
        // reading of the dagger alef.
        QTest::newRow("dagger alef, the fallback of the lexicon kinds")
            << kinds({3}) << QString::fromUtf8("زززَٰز")
            << QStringList{"nزززز@0[REJECTED]", "nزززاز@0[REJECTED]"};
        QTest::newRow("Latin case folds in the normal form only")
            << plainNormal << QStringLiteral("Unicode UNICODE")
            << QStringList{"nunicode@0", "pUnicode@0", "nunicode@1", "pUNICODE@1"};
        // A word with an inner ZWNJ is indexed with it and without it on one position, so either
        // spelling finds it.
        QTest::newRow("ZWNJ compound")
            << plainNormal << QString::fromUtf8("می\u200Cروم") << QStringList{"pمی\u200Cروم@0", "pمیروم@0"};
        // At the edges of a word the ZWNJ is dropped, and two in a row count as one.
        QTest::newRow("ZWNJ at the edges and doubled")
            << kinds({2}) << QString::fromUtf8("\u200Cکتاب\u200C \u200Cمی\u200C\u200Cروم")
            << QStringList{"nکتاب@0", "nمی\u200Cروم@1", "nمیروم@1"};
        // Digits of both Eastern scripts get an ASCII normal form. The ASCII number already equals
        // its normal form, so only p123 remains.
        QTest::newRow("digits in three scripts")
            << plainNormal << QString::fromUtf8("۱۲۳ ١٢٣ 123")
            << QStringList{"n123@0", "p۱۲۳@0", "n123@1", "p١٢٣@1", "p123@2"};
        QTest::newRow("tatweel") << kinds({1, 2}) << QString::fromUtf8("کتــــاب") << QStringList{"pکتاب@0"};
        // The middle word is only tatweel and vanishes, and the next word moves up to position 1,
        // not 2.
        QTest::newRow("a word that cleans to nothing leaves no gap")
            << kinds({2}) << QString::fromUtf8("کتاب ـــ خوب") << QStringList{"nکتاب@0", "nخوب@1"};
        // A stop word still holds its position, so the noun stays at 1. It comes out in the normal
        // form alone, even with the plain kind on, and the last word is recognised although it is
        // written with another yeh.
        QTest::newRow("stop words filtered")
            << kinds({1, 2}, StopWord::Filter) << QString::fromUtf8("از کتاب فى")
            << QStringList{"nاز@0[STOP]", "pکتاب@1", "nفی@2[STOP]"};
        QTest::newRow("stop words kept")
            << kinds({2}, StopWord::Keep) << QString::fromUtf8("از کتاب") << QStringList{"nاز@0", "nکتاب@1"};
        // The keyword tokenizer makes the whole text one term, with its case, hyphen and space as
        // written and no kind prefix.
        QTest::newRow("keyword field") << kinds({1, 2}, StopWord::Default, TokenizerType::Keyword)
                                       << QStringLiteral("Ab-12 x") << QStringList{"Ab-12 x@0"};
        // Characters beyond the Basic Multilingual Plane take the slow path whole.
        QTest::newRow("keyword beyond the basic plane")
            << kinds({1, 2}, StopWord::Default, TokenizerType::Keyword) << QString::fromUtf8("x 𝔸y")
            << QStringList{QString::fromUtf8("x 𝔸y@0")};
        // The possessive ending and the dots of the acronym are removed even from the plain form.
        QTest::newRow("Latin apostrophe and acronym")
            << kinds({1}) << QStringLiteral("word's I.B.M. x") << QStringList{"pword@0", "pIBM@1", "px@2"};
        // A digit is no letter, so x1y splits into two words at positions 1 and 2, while the ZWNJ
        // stays inside its word.
        QTest::newRow("letter tokenizer") << kinds({1, 2}, StopWord::Default, TokenizerType::Letter)
                                          << QString::fromUtf8("مدرسه\u200Cها x1y")
                                          << QStringList{"pمدرسه\u200Cها@0", "pمدرسهها@0", "px@1", "py@2"};
        // As the standard tokenizer's words: marks and tatweel are no part
        // of the plain form.
        QTest::newRow("letter tokenizer, marks and tatweel")
            << kinds({1, 2}, StopWord::Default, TokenizerType::Letter)
            << QString::fromUtf8("كِتَابٌ جِدًّا کتــــاب ٱلسَّمَٰوَٰتِ")
            << QStringList{"nکتاب@0",   "pكتاب@0",     "pجدا@1",   "pکتاب@2",
                           "nالسموت@3", "nالسماوات@3", "pٱلسموت@3"};
        QTest::newRow("decorated forms")
            << kinds({3}) << QString::fromUtf8("کتاب\u200Cها") << QStringList{"dکتاب@0"};
        QTest::newRow("no decorated form: rejected")
            << kinds({3}) << QString::fromUtf8("زززز") << QStringList{"nزززز@0[REJECTED]"};
        QTest::newRow("roots") << kinds({5}) << QString::fromUtf8("مکتوب") << QStringList{"rکتب@0"};
        // With every kind on, the order on one position is root, decorated, normal, plain.
        QTest::newRow("all kinds") << kinds({1, 2, 3, 5}) << QString::fromUtf8("كتاب")
                                   << QStringList{"rکتب@0", "dکتاب@0", "nکتاب@0", "pكتاب@0"};
    }

    void indexTerms()
    {
        QFETCH(AnalyzerType, type);
        QFETCH(QString, text);
        QFETCH(QStringList, terms);
        // The lists are compared in order, so a change in the sequence of forms on one position
        // fails as well as a wrong term.
        QCOMPARE(analyse(type, text), terms);
    }

    // A query looks for roots only of the words marked as roots, and for a
    // normal form under the plain kind too: the index keeps it so when the
    // word is written in it.
    void queryRoots()
    {
        const auto analyzer = Lucene::newLucene<Private::SearchAnalyzer>(Analyzer(kinds({2, 5})));
        QCOMPARE(analyse(analyzer, QString::fromUtf8("مکتوب")), (QStringList{"nمکتوب@0", "pمکتوب@0"}));
        // The # signs around the word are what gets turned into the root mark. The marked word
        // then yields its r term ahead of the n and p terms that an unmarked word gets.
        const QString marked = TokenFilter::preProcessRootInSearchQuery(QString::fromUtf8("#کتب#"));
        QCOMPARE(analyse(analyzer, marked), (QStringList{"rکتب@0", "nکتب@0", "pکتب@0"}));
        // When roots are the only kind, an unmarked word has nothing to look for, and its two
        // forms come out as rejected.
        const auto rootsOnly = Lucene::newLucene<Private::SearchAnalyzer>(Analyzer(kinds({5})));
        QCOMPARE(analyse(rootsOnly, QString::fromUtf8("مکتوب")),
                 (QStringList{"nمکتوب@0[REJECTED]", "pمکتوب@0[REJECTED]"}));
        // The written form differs from the normal one, so the query carries three terms. The p
        // term of the normal form meets documents already written that way, for which the index
        // holds no n term.
        const auto plainNormal = Lucene::newLucene<Private::SearchAnalyzer>(Analyzer(kinds({1, 2})));
        QCOMPARE(analyse(plainNormal, QString::fromUtf8("كتاب")),
                 (QStringList{"nکتاب@0", "pکتاب@0", "pكتاب@0"}));
    }

    // A joined word spans its marks, so that a hit marks the whole word.
    void offsetsCoverTheWrittenWord()
    {
        using namespace Lucene;
        const std::wstring text = Private::toWide(QString::fromUtf8("ذَٰلِكَ ٱلْكِتَٰبُ مي\u200Cروم"));
        TokenizerPtr tokenizer = newLucene<Private::WordTokenizer>(Private::WordTokenizer::Kind::Standard,
                                                                   newLucene<StringReader>(text));
        OffsetAttributePtr offset = tokenizer->addAttribute<OffsetAttribute>();
        QList<QPair<int, int>> spans;
        while (tokenizer->incrementToken())
            spans.append({offset->startOffset(), offset->endOffset()});
        // Offsets count characters of the input, with the end exclusive. The first word has three
        // letters and four marks, giving 0 to 7; the space is 7, and the next word starts at 8. In
        // the last word the ZWNJ counts as one of the six characters from 19 to 25.
        QCOMPARE(spans, (QList<QPair<int, int>>{{0, 7}, {8, 18}, {19, 25}}));
    }

    // The tokenizer sets its own attributes on every word and clears only
    // when a consumer added one of its own: that one starts each word clear.
    void attributeOfAConsumerStartsEachWordClear()
    {
        using namespace Lucene;
        TokenizerPtr tokenizer = newLucene<Private::WordTokenizer>(Private::WordTokenizer::Kind::Standard,
                                                                   newLucene<StringReader>(L"one two"));
        TypeAttributePtr type = tokenizer->addAttribute<TypeAttribute>();
        QVERIFY(tokenizer->incrementToken());
        QCOMPARE(Private::fromWide(type->type()), QStringLiteral("<ALPHANUM>"));
        // The flags attribute is added only after the first word was read, so the tokenizer has to
        // notice an attribute that appears in mid-stream.
        FlagsAttributePtr flags = tokenizer->addAttribute<FlagsAttribute>();
        // Both attributes are given stale values here. On the next word the flags must be back at
        // 0 and the type must be set anew.
        flags->setFlags(5);
        type->setType(L"<STOP>");
        QVERIFY(tokenizer->incrementToken());
        QCOMPARE(flags->getFlags(), 0);
        QCOMPARE(Private::fromWide(type->type()), QStringLiteral("<ALPHANUM>"));
        QVERIFY(!tokenizer->incrementToken());
    }

    // Bad settings surface at two moments: a missing filter function when the analyzer is built,
    // an unknown tokenizer when text first goes through it.
    void failures()
    {
        // The default field is valid and only Title lacks a function, so the constructor has to
        // look at the settings of the named fields too.
        AnalyzerType none = kinds({2});
        none.tokenFilterFunction = TokenFilterFunctionType::None;
        QVERIFY_EXCEPTION_THROWN(
            Lucene::newLucene<Private::IndexAnalyzer>(Analyzer(kinds({2}), {{"Title", none}})),
            std::runtime_error);
        // An unknown tokenizer is found only when text is analysed.
        for (quint8 tokenizer : {quint8(0), quint8(6)}) {
            AnalyzerType odd = kinds({2});
            odd.tokenizer = TokenizerType(tokenizer);
            // Building the analyzer stays outside the try block: an exception thrown here would
            // not be caught, so the test also holds that construction accepts the odd value.
            const auto analyzer = Lucene::newLucene<Private::IndexAnalyzer>(Analyzer(odd));
            try {
                analyse(analyzer, QStringLiteral("x"));
                QFAIL("an unknown tokenizer analysed text");
            } catch (const std::runtime_error& e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Undefined tokenizer!"));
            }
        }
    }

    // Checks that each field gets its own settings, that equal lexicon settings share one filter
    // function, and that token streams are reused within a thread only.
    void fieldsAndReuse()
    {
        const Analyzer analyzer(
            kinds({1, 2}),
            {{"Id", kinds({1, 2}, StopWord::Default, TokenizerType::Keyword)}, {"Title", kinds({2})}});
        const auto doc = Lucene::newLucene<Private::IndexAnalyzer>(analyzer);
        QCOMPARE(analyse(doc, QStringLiteral("a b"), QStringLiteral("Id")), QStringList{"a b@0"});
        // A field without settings of its own falls back to the default type, here the standard
        // tokenizer with both forms.
        QCOMPARE(analyse(doc, QStringLiteral("a b"), QStringLiteral("Other")), (QStringList{"pa@0", "pb@1"}));
        // Default (1) and General (2) lexicons are one function.
        AnalyzerType general = kinds({2});
        general.tokenFilterFunction = TokenFilterFunctionType::General;
        AnalyzerType byDefault = kinds({2});
        byDefault.tokenFilterFunction = TokenFilterFunctionType::Default;
        const auto shared =
            Lucene::newLucene<Private::SearchAnalyzer>(Analyzer(general, {{"A", byDefault}, {"B", general}}));
        // Checked before the comparison, because two null pointers would compare equal and hide a
        // missing function.
        QVERIFY(shared->fieldAnalyzer(L"A")->tokenFilterFunction());
        QCOMPARE(shared->fieldAnalyzer(L"A")->tokenFilterFunction(),
                 shared->fieldAnalyzer(L"B")->tokenFilterFunction());

        // One thread reuses its streams; another gets its own.
        const auto field = doc->fieldAnalyzer(L"Title");
        const auto first =
            field->reusableTokenStream(L"Title", Lucene::newLucene<Lucene::StringReader>(L"x"));
        // Compares the pointers: a second call with another reader must hand back the same stream
        // object, not merely an equal one.
        QCOMPARE(field->reusableTokenStream(L"Title", Lucene::newLucene<Lucene::StringReader>(L"y")), first);
        Lucene::TokenStreamPtr other;
        QThread* thread = QThread::create([&] {
            other = field->reusableTokenStream(L"Title", Lucene::newLucene<Lucene::StringReader>(L"z"));
        });
        thread->start();
        // The wait must come before the delete, since a QThread may not be destroyed while it
        // runs, and before the main thread reads the stream that the lambda stored.
        thread->wait();
        delete thread;
        // The first stream is still held here, so its address cannot have been given to the second
        // one, and a difference really means two objects.
        QVERIFY(other && other != first);
    }

    void filterQueryTerm_data()
    {
        QTest::addColumn<AnalyzerType>("type");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("filtered");
        QTest::newRow("plain prefix") << kinds({1}) << QStringLiteral("ab*") << QStringLiteral("pab*");
        // A wildcard term comes back as a single term, unlike a word in a query: with both kinds
        // on, the normal form is chosen and folded, and the asterisk survives.
        QTest::newRow("normal prefix")
            << kinds({1, 2}) << QString::fromUtf8("كتا*") << QString::fromUtf8("nکتا*");
        // No d term is built from a fragment. The digits fold to ASCII and the question mark is
        // kept.
        QTest::newRow("decorated asks the normal form")
            << kinds({3}) << QString::fromUtf8("١٢?") << QStringLiteral("n12?");
        QTest::newRow("roots only: nothing") << kinds({5}) << QStringLiteral("ab*") << QString();
        // Keyword fields hold their text without a prefix or folding, so the term has to stay as
        // typed to meet them.
        QTest::newRow("keyword unchanged") << kinds({1, 2}, StopWord::Default, TokenizerType::Keyword)
                                           << QStringLiteral("Ab-1*") << QStringLiteral("Ab-1*");
        // A term of which no character survives the cleaning gives an empty result, not a bare
        // prefix that would stand for a term.
        QTest::newRow("nothing left") << kinds({2}) << QStringLiteral("%%") << QString();
        // Words are indexed without their ZWNJ too: the term meets either.
        QTest::newRow("ZWNJ dropped")
            << kinds({1, 2}) << QString::fromUtf8("می\u200Cرو*") << QString::fromUtf8("nمیرو*");
        QTest::newRow("ZWNJ dropped, plain")
            << kinds({1}) << QString::fromUtf8("می\u200Cرو*") << QString::fromUtf8("pمیرو*");
        QTest::newRow("Latin case folded")
            << kinds({1, 2}) << QStringLiteral("Uni*") << QStringLiteral("nuni*");
    }

    void filterQueryTerm()
    {
        QFETCH(AnalyzerType, type);
        QFETCH(QString, term);
        QFETCH(QString, filtered);
        QCOMPARE(Private::fromWide(Private::TokenFilter::filterQueryTerm(type, Private::toWide(term))),
                 filtered);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file, and
// that generated code needs the full class definition before it.
VESK_TEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"
