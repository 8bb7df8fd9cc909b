/*
 * Tests how search hits are marked in text, at two levels. The lower one builds marked text by
 * hand and checks where a single fragment begins and ends once it is widened to whole words. The
 * upper one indexes documents, turns a query into its highlighting form and runs the highlighter
 * over a field, so that analysis, matching, cutting, escaping and joining are checked together.
 * The expected strings are exact, so a change to a separator, a tag or a word boundary shows up
 * here.
 */
#include "AnalysisHelpers.h"
#include "IndexFixture.h"

#include "core/search/Document.h"
#include "core/search/SearchSettings.h"
#include "search/lucene/Factory.h"
#include "search/lucene/FragmentHighlighter.h"
#include "search/lucene/Highlighter.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace Vesk::Search;
using namespace Vesk::Search::LucenePlusPlus;
using namespace Vesk::Search::LucenePlusPlus::Testing;

namespace {

const QString kText = QStringLiteral("Text");

// A marked-up text written with its words in brackets and "|" where a
// fragment starts: "[<b>a</b>] b|[c]".
std::shared_ptr<Private::MarkedText> markedText(const QString& layout)
{
    // The signs of the layout are not copied, so positions count in the text that is left. "[aa]
    // [bb]| [cc] [dd]" gives "aa bb cc dd", the words 0-2, 3-5, 6-8 and 9-11, and fragments
    // starting at 0 and 5.
    auto marked = std::make_shared<Private::MarkedText>();
    marked->fragmentStarts.push_back(0);
    int32_t wordStart = -1;
    for (const QChar c : layout) {
        // Taken before the character is appended, which makes a word's end the position just past
        // its last character.
        const auto at = int32_t(marked->text.size());
        if (c == QLatin1Char('['))
            wordStart = at;
        else if (c == QLatin1Char(']'))
            marked->words.emplace_back(wordStart, at);
        else if (c == QLatin1Char('|'))
            marked->fragmentStarts.push_back(at);
        else
            marked->text += wchar_t(c.unicode());
    }
    return marked;
}

// Highlights over a small index of the given documents, as a search of
// the query in the field "Text" would.
class Marking
{
public:
    // The index must be filled before its reader is taken, and the query is rewritten against that
    // reader. The rewritten query and the analyzer returned with it are kept as a pair for the
    // highlighter.
    Marking(const QList<Document>& documents, const QString& query, int fragmentLength, int fragmentCount)
        : m_index(Analyzer(kinds({1, 2})))
    {
        m_index.add(documents);
        const Lucene::IndexReaderPtr reader = m_index.reader();
        const auto [highlightQuery, analyzer] = Private::highlightQuery(
            reader, true, Query(query, Analyzer(kinds({1, 2})), {QueryField(kText, QueryField::SHOULD)}));
        settings.fieldNames = QStringList{kText};
        settings.highlightSettings = std::make_shared<FragmentLengthHighlightSettings>(
            QStringLiteral("<b>"), QStringLiteral("</b>"), fragmentCount, QStringLiteral("..."),
            fragmentLength);
        settings.highlightSettings->mainField = kText;
        m_searcher = Lucene::newLucene<Lucene::IndexSearcher>(reader);
        m_query = highlightQuery;
        m_analyzer = analyzer;
    }

    // Made anew on each call from the settings as they then stand, so a test may change the public
    // settings after construction and still see the effect.
    std::unique_ptr<Private::Highlighter> highlighter() const
    {
        return std::make_unique<Private::Highlighter>(m_searcher, m_query, m_analyzer, settings);
    }

    // The marked fields of document `id`, showing the given values or else
    // those indexed.
    QStringList marked(int id, const QList<Document>& documents, const QStringList& shown = {}) const
    {
        // The id serves both as document number in the index and as position in the list, so the
        // list must be the one that was indexed, in the same order.
        HighlightedDocument document(id);
        for (const QString& value : shown.isEmpty() ? documents.at(id).getFieldValues(kText) : shown)
            document.addFieldValue(kText, value);
        highlighter()->highlightDocument(document);
        return document.getFieldHighlightedValues(kText);
    }

    SearchSettings settings;

private:
    IndexFixture m_index;
    Lucene::IndexSearcherPtr m_searcher;
    Lucene::QueryPtr m_query;
    Private::DocAnalyzerPtr m_analyzer;
};

Document textDocument(const QStringList& values, int termVector = 0)
{
    Document document;
    for (const QString& value : values)
        document.addFieldValue(kText, value);
    // With 0 the field keeps its default configuration, so tests that don't care about term
    // vectors index it the ordinary way.
    if (termVector)
        document.setFieldConfig(kText, FieldConfigType{1, 2, termVector});
    return document;
}

QString words(int from, int count)
{
    QStringList out;
    for (int i = from; i < from + count; ++i)
        out << QStringLiteral("w%1").arg(i);
    return out.join(QLatin1Char(' '));
}

} // namespace

// A slot ending in _data fills a table, and the slot of the same name without the ending runs once
// for each row.
class TestHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerTheme(Vesk::Testing::buildRoot())); }

    // A fragment widens to whole words at both ends, over the words of its
    // neighbours but never cutting a word's markup, whose tags may hold blanks.
    void fragmentsKeepWholeWords_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("fragment");
        QTest::addColumn<QString>("expected");
        // Fragment 1 starts at 5, on the blank after "bb". The blank ends the word there, so
        // nothing is added in front and the blank itself is dropped.
        QTest::newRow("blanks at the edges") << "[aa] [bb]| [cc] [dd]" << 1 << "cc dd";
        QTest::newRow("first fragment from the start") << "x [aa] [bb]| [cc]" << 0 << "x aa bb";
        // The text is "aa bb/cc dd" and the cut falls at 5, on the slash. No blank parts it from
        // "bb", so the start moves back to 3. The next row cuts at the same place and moves the
        // end of fragment 0 forward to 8, so both fragments show "bb/cc".
        QTest::newRow("start inside a word") << "[aa] [bb]|/[cc] [dd]" << 1 << "bb/cc dd";
        QTest::newRow("end inside a word") << "[aa] [bb]|/[cc] [dd]" << 0 << "aa bb/cc";
        QTest::newRow("tags with blanks stay whole")
            << "[aa] [<span class='h'>bb</span>]|/[cc]" << 1 << "<span class='h'>bb</span>/cc";
        QTest::newRow("Persian with a joiner and points")
            << QString::fromUtf8("[کتاب]|\u200C[ها]|، [نو]") << 1 << QString::fromUtf8("کتاب\u200Cها،");
        // Slashes glue "aa/bb/cc" into one run, but fragment 2 goes back only to 3, where fragment
        // 1 starts, and not on to "aa".
        QTest::newRow("never past the fragment before the last")
            << "[aa]/|[bb]/|[cc] [dd]" << 2 << "bb/cc dd";
        // The fragment starts at 5, the very end of the text. It stays empty although "bb" stands
        // right before it without a blank.
        QTest::newRow("start past the text") << "[aa] [bb]|" << 1 << "";
    }

    void fragmentsKeepWholeWords()
    {
        QFETCH(QString, layout);
        QFETCH(int, fragment);
        QFETCH(QString, expected);
        const auto marked = markedText(layout);
        QVERIFY(fragment < int(marked->fragmentStarts.size()));
        // The fragment gets its raw bounds here: its own start and the start of the next one, or
        // the end of the text for the last. The widening under test happens in toString().
        Private::TextFragment piece(marked, marked->fragmentStarts[size_t(fragment)], fragment);
        piece.textEndPos = size_t(fragment) + 1 < marked->fragmentStarts.size()
                               ? marked->fragmentStarts[size_t(fragment) + 1]
                               : int32_t(marked->text.size());
        QCOMPARE(Private::fromWide(piece.toString()), expected);
    }

    // Fragments of texts as result rows show them.
    void fragmentsOfTexts_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        // The first word carries a suffix after a joiner and counts as a different word, so only
        // the bare one is marked.
        QTest::newRow("Persian, whole text")
            << QStringList{QString::fromUtf8("این کتاب\u200Cها و آن کتاب خوب است")}
            << QString::fromUtf8("کتاب") << 150 << 3
            << QString::fromUtf8("این کتاب\u200Cها و آن <b>کتاب</b> خوب است");
        QTest::newRow("diacritised verse by a bare word")
            << QStringList{QString::fromUtf8("بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ ٱلرَّحِيمِ ۚ")} << QString::fromUtf8("الرحمن") << 150
            << 3 << QString::fromUtf8("بِسْمِ ٱللَّهِ <b>ٱلرَّحْمَٰنِ</b> ٱلرَّحِيمِ ۚ");
        // Escaping must not shift the marks: the quote before "w1" grows into an entity, and the
        // tag still opens right at the word.
        QTest::newRow("escaped, apostrophe kept")
            << QStringList{QStringLiteral("it's <a> & \"w1\"")} << QStringLiteral("w1") << 150 << 3
            << QStringLiteral("it's &lt;a&gt; &amp; &quot;<b>w1</b>&quot;");
        // The six words shown take 23 characters, more than the length of 20, because the ends are
        // not allowed to cut a word. Text goes on at both sides, hence both separators.
        QTest::newRow("fragment in the middle")
            << QStringList{words(0, 40)} << QStringLiteral("w20") << 20 << 1
            << QStringLiteral("...w19 <b>w20</b> w21 w22 w23 w24...");
        QTest::newRow("phrase marked only where it stands")
            << QStringList{QStringLiteral("w1 w2 w3 w2 w1 w1 w2")} << QStringLiteral("\"w1 w2\"") << 150 << 3
            << QStringLiteral("<b>w1</b> <b>w2</b> w3 w2 w1 <b>w1</b> <b>w2</b>");
        // The first "w1" and "w3" have one word between them, which a slop of 1 allows. The later
        // "w3" and the last "w1" stand in the wrong order and further apart, so they stay plain.
        QTest::newRow("sloppy phrase marked only within its slop")
            << QStringList{QStringLiteral("w1 w2 w3 w4 w5 w6 w3 w7 w8 w1")} << QStringLiteral("\"w1 w3\"~1")
            << 150 << 3 << QStringLiteral("<b>w1</b> w2 <b>w3</b> w4 w5 w6 w3 w7 w8 w1");
        // The phrase covers characters 18 to 29, so a cut at 20 would fall inside it. The fragment
        // grows to 29 instead.
        QTest::newRow("phrase never split")
            << QStringList{words(0, 30)} << QStringLiteral("\"w6 w7 w8 w9\"") << 20 << 1
            << QStringLiteral("w0 w1 w2 w3 w4 w5 <b>w6</b> <b>w7</b> <b>w8</b> <b>w9</b>...");
        QTest::newRow("values joined, no phrase across them")
            << QStringList{QStringLiteral("w1 w2"), QStringLiteral("w3 w4")} << QStringLiteral("\"w2 w3\" w4")
            << 150 << 3 << QStringLiteral("w1 w2 w3 <b>w4</b>");
        // Without a hit the text is cut at length times count, 20 * 2 = 40 characters. That falls
        // inside "w12", so the expected string ends in "w1" before the separator.
        QTest::newRow("no hit: the start of the text")
            << QStringList{words(0, 100)} << QStringLiteral("zz") << 20 << 2
            << words(0, 100).left(40).toHtmlEscaped() + QStringLiteral("...");
        QTest::newRow("count 0 keeps up to 100 fragments")
            << QStringList{QStringLiteral("q ") + words(0, 8) + QStringLiteral(" q ") + words(8, 8) +
                           QStringLiteral(" q ") + words(16, 8) + QStringLiteral(" q")}
            << QStringLiteral("q") << 10 << 0
            << QStringLiteral("<b>q</b> ") + words(0, 8) + QStringLiteral(" <b>q</b> ") + words(8, 8) +
                   QStringLiteral(" <b>q</b> ") + words(16, 8) + QStringLiteral(" <b>q</b>");
    }

    void fragmentsOfTexts()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, query);
        QFETCH(int, length);
        QFETCH(int, count);
        QFETCH(QString, expected);
        const QList<Document> documents{textDocument(values)};
        const Marking marking(documents, query, length, count);
        QCOMPARE(marking.marked(0, documents), QStringList{expected});
    }

    // The values of a field, marked joined or one by one; a stored term
    // vector gives the same marks as analysing the values again.
    void fieldsOfDocuments_data()
    {
        QTest::addColumn<int>("termVector");
        QTest::addColumn<bool>("byValue");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("expected");
        // The query matches the word written with an Arabic kaf too, and the mark keeps the
        // letters as they were written. The form with the joiner stays plain, and joined values
        // are parted by one blank.
        const QStringList joined{QString::fromUtf8("کتاب\u200Cها ی <b>كتاب</b> w1 <b>کتاب</b>")};
        const QStringList byValue{QString::fromUtf8("کتاب\u200Cها ی <b>كتاب</b>"),
                                  QString::fromUtf8("w1 <b>کتاب</b>")};
        QTest::newRow("joined") << 0 << false << QStringList() << joined;
        QTest::newRow("joined, term vector") << 4 << false << QStringList() << joined;
        QTest::newRow("term vector without offsets") << 2 << false << QStringList() << joined;
        QTest::newRow("value by value") << 0 << true << QStringList() << byValue;
        // A read function changed the values after the index took them.
        QTest::newRow("term vector of other values") << 4 << false << QStringList{QString::fromUtf8("کتاب")}
                                                     << QStringList{QString::fromUtf8("<b>کتاب</b>")};
    }

    void fieldsOfDocuments()
    {
        QFETCH(int, termVector);
        QFETCH(bool, byValue);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, expected);
        // The marked document is number 1, behind one without a hit, so a term vector read from
        // the wrong document would show. In the row with a changed value, the first indexed hit
        // starts at 10, beyond the 4 characters now shown, so stored offsets cannot be used for
        // it.
        const QList<Document> documents{
            textDocument({QStringLiteral("w2")}, termVector),
            textDocument({QString::fromUtf8("کتاب\u200Cها ی كتاب"), QString::fromUtf8("w1 کتاب")},
                         termVector)};
        Marking marking(documents, QString::fromUtf8("کتاب"), 150, 3);
        if (byValue)
            marking.settings.highlightSettings->valueByValueFields = QStringList{kText};
        QCOMPARE(marking.marked(1, documents, shown), expected);
    }
};

VESK_TEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
