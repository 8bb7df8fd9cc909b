// Finding and marking words in text: the finder's rules, the highlighter
// built on them, marks read back from HTML and from ranges, and the text
// helpers searches use.
#include "core/document/IRange.h"
#include "core/text/IHighlighter.h"
#include "core/text/ListPartitioner.h"
#include "core/text/StringListBuilder.h"
#include "core/text/TextFinder.h"
#include "core/text/TextHighlighter.h"
#include "core/text/TextPreProcess.h"
#include "core/xml/SubXml.h"
#include "tests/support/TestSupport.h"

using namespace Vesk::Utility;

namespace {

// Kept as a named constant because the character cannot be seen inside a literal.
const QChar kZwnj(0x200C);
using Spans = QVector<QPair<int, int>>;

// A range over one piece of markup, [start, end) in counted characters:
// enough for a highlighter, which reads a range's markup and places parts
// of it.
class WindowRange : public Vesk::Document::IRange
{
public:
    // The offsets are taken as given and are not checked against the markup's length.
    WindowRange(QString markup, int start, int end) : m_markup(std::move(markup)), m_start(start), m_end(end)
    {}

    // The queries for items, story, section and pages answer empty or null, and the setters below
    // refuse, so a window never changes after it is made.
    QVector<Item> getItems() const override { return {}; }
    Item getStartItem() const override { return nullptr; }
    Item getEndItem() const override { return nullptr; }
    Item getItem(int) const override { return nullptr; }
    using IRange::getEndOffset;
    using IRange::getStartOffset;
    int getStartOffset() const override { return m_start; }
    int getEndOffset() const override { return m_end; }
    std::shared_ptr<const Vesk::Document::IStory> getStory() const override { return nullptr; }
    bool isInSameStory(const IRange&) const override { return true; }
    QVector<std::shared_ptr<Vesk::Document::IPage>> getPages() const override { return {}; }
    std::shared_ptr<Vesk::Document::ISection> getStartSection() const override { return nullptr; }
    std::shared_ptr<Vesk::Document::IPage> getStartPage() const override { return nullptr; }
    std::shared_ptr<Vesk::Document::IPage> getEndPage() const override { return nullptr; }
    bool setRange(const Item&, int, const Item&, int) override { return false; }
    using IRange::setEndItem;
    using IRange::setStartItem;
    bool setStartItem(const Item&, int) override { return false; }
    bool setEndItem(const Item&, int) override { return false; }
    std::shared_ptr<IRange> clone() const override { return std::make_shared<WindowRange>(*this); }
    // The whole markup comes back whatever the window is; the offsets only place parts within it.
    Vesk::Xml::SubXml getXml() const override { return Vesk::Xml::SubXml::fromStructured(m_markup); }
    std::shared_ptr<IRange> getIntersectionRange(const IRange& other) const override
    {
        // The overlap of [0, 12) and [4, 7) is [4, 7). Windows that only touch, such as [0, 4) and
        // [4, 7), give an equal start and end and so a null range.
        const int start = std::max(m_start, other.getStartOffset());
        const int end = std::min(m_end, other.getEndOffset());
        return start < end ? std::make_shared<WindowRange>(m_markup, start, end) : nullptr;
    }
    int findBoundary(const Vesk::Document::RangeBoundary& boundary, Vesk::Document::RangeUnit) const override
    {
        // The answer counts from the window's start and ignores the unit: for a window starting at
        // 4, a boundary at 6 gives 2. A boundary before the window would give a negative number.
        return boundary.getOffset() - m_start;
    }

private:
    QString m_markup;
    int m_start;
    int m_end;
};

// Collects each match as offset and length, not start and end. The finder stands before the first
// match after reset, so its position is read only once next() has returned true.
Spans matches(const QString& query, const QString& text, bool wholeWords = false)
{
    TextFinderSettings settings;
    settings.wholeWords = wholeWords;
    TextFinder finder(query, settings);
    finder.reset(text);
    QVector<QPair<int, int>> found;
    while (finder.next())
        found.append({finder.offset(), finder.length()});
    return found;
}

} // namespace

class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void finderRules_data()
    {
        // Spans count characters of the original text, so a match can be longer than its query. In
        // the row "normal forms" five letters cover seven characters, because the tatweel inside
        // and the mark at the end are counted in.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<Spans>("expected");

        // The second match starts at 8, after the article inside the longer word.
        QTest::newRow("inside words, in order") << "علم"
                                                << "علم و العلماء" << false << Spans{{0, 3}, {8, 3}};
        QTest::newRow("whole words only") << "علم"
                                          << "علم و العلماء" << true << Spans{{0, 3}};
        // Arabic kaf and yeh meet their Persian forms; diacritics and tatweel
        // do not count, and the marks after the last letter belong to it.
        QTest::newRow("normal forms") << "كتابي"
                                      << "کتـابیٌ خوب" << false << Spans{{0, 7}};
        // The digits of both scripts match the same query, at 4 and at 9, each two characters
        // long.
        QTest::newRow("digits in any script") << "12"
                                              << "سال ۱۲ و 12" << false << Spans{{4, 2}, {9, 2}};
        // The query has five letters and the span six characters, since the joiner in the text
        // lies inside the match.
        QTest::newRow("with or without ZWNJ")
            << "میروم" << QString(QStringLiteral("می") + kZwnj + QStringLiteral("روم")) << false
            << Spans{{0, 6}};
        // A phrase as running text: the first word's end, the last word's start.
        QTest::newRow("phrase") << "ب ج د"
                                << "الف اب ج دال" << false << Spans{{5, 5}};
        // Only the outer words of a phrase may be parts of longer words; the doubled letter in the
        // middle word breaks the match.
        QTest::newRow("phrase middle words exact") << "ب ج د"
                                                   << "اب جج دال" << false << Spans{};
        // The first candidate only ends a word, so whole-word search passes over it and finds the
        // pair at 5.
        QTest::newRow("phrase whole words") << "ب ج"
                                            << "اب ج ب ج" << true << Spans{{5, 3}};
        // The comma and the space between the words fall inside the span of six, while the full
        // stop after the last word stays out.
        QTest::newRow("punctuation separates") << "الف ب"
                                               << "الف، ب." << false << Spans{{0, 6}};
        QTest::newRow("latin case") << "Ab"
                                    << "aB ab" << false << Spans{{0, 2}, {3, 2}};
        // The search goes on after the end of a match: four equal letters give matches at 0 and 2,
        // and none at 1.
        QTest::newRow("no overlap") << "اا"
                                    << "اااا" << false << Spans{{0, 2}, {2, 2}};
    }

    void finderRules()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(bool, wholeWords);
        QFETCH(Spans, expected);
        QCOMPARE(matches(query, text, wholeWords), expected);
    }

    void finderQueriesAndSamples()
    {
        // A query of punctuation alone leaves no word to look for, which makes the finder invalid.
        QVERIFY(!TextFinder(QStringLiteral(" ، ؟ ")).isValid());
        QVERIFY(TextFinder(QStringLiteral("a")).isValid());
        // Tokens come out in normal form: lower case, Persian kaf and ASCII digits, with the comma
        // only separating.
        QCOMPARE(TextFinder::tokenizeText(QStringLiteral("Kitab، كتاب ۲")),
                 (QStringList{QStringLiteral("kitab"), QStringLiteral("کتاب"), QStringLiteral("2")}));

        TextFinder finder(QStringLiteral("ه"));
        finder.reset(QStringLiteral("الف ب ج د ه و ز ح ط ی ک"));
        // The offset is -1 until the first successful next(), and again below once the matches
        // have run out.
        QCOMPARE(finder.offset(), -1);
        QVERIFY(finder.next());
        // Two words before the match and one after are asked for, and an ellipsis stands at each
        // end where words were left out.
        QCOMPARE(finder.getResultSurroundingSampleWords(2, 1), QStringLiteral("… ج د ه و …"));
        // Only four words come before the match, so asking for six reaches the start; no ellipsis
        // is added when both ends are reached.
        QCOMPARE(finder.getResultSurroundingSampleWords(6, 20), QStringLiteral("الف ب ج د ه و ز ح ط ی ک"));
        QVERIFY(!finder.next());
        QCOMPARE(finder.offset(), -1);
    }

    void highlighterMarksWords()
    {
        const TextHighlighter eachWord(QStringLiteral("علم کتاب"));
        // Text is escaped, each word marked wherever it occurs.
        QCOMPARE(eachWord.highlight(QStringLiteral("کتاب <و> علم")),
                 QStringLiteral("<span class='vesk-searchresult'>کتاب</span> &lt;و&gt; "
                                "<span class='vesk-searchresult'>علم</span>"));
        // With these settings the query is marked only as a phrase, so the lone first word stays
        // plain.
        const TextHighlighter phrase(
            QStringLiteral("علم کتاب"),
            TextHighlighterSettings(false, false, QStringLiteral("["), QStringLiteral("]")));
        QCOMPARE(phrase.highlight(QStringLiteral("کتاب علم کتاب")), QStringLiteral("کتاب [علم کتاب]"));
        // Overlapping finds are marked once.
        const TextHighlighter overlapping(
            QStringList{QStringLiteral("ab"), QStringLiteral("bc")},
            TextHighlighterSettings(false, true, QStringLiteral("["), QStringLiteral("]")));
        // The finds cover [0, 2) and [1, 3) and are joined into [0, 3), which gives one pair of
        // marks.
        QCOMPARE(overlapping.highlight(QStringLiteral("abc")), QStringLiteral("[abc]"));
        // A word that runs across a tag gets a span on each side of it, so that the elements stay
        // properly nested.
        QCOMPARE(
            eachWord.highlightXml(QStringLiteral("<b>کت</b>اب")),
            QStringLiteral("<b><span class='vesk-searchresult'>کت</span></b><span class='vesk-searchresult'>"
                           "اب</span>"));
    }

    void marksReadBackFromHtml()
    {
        const QString open = QStringLiteral("<b>");
        const QString close = QStringLiteral("</b>");
        const auto marks =
            extractInjectionElementsByHighlight(QStringLiteral("a &amp; <b>bc</b> d<b>e</b>"), open, close);
        // Positions count the text without tags and with an entity as one character. In "a & bc
        // de" the marked parts are [4, 6) and [8, 9), the end being exclusive.
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks.at(0).start, 4);
        QCOMPARE(marks.at(0).end, 6);
        QCOMPARE(marks.at(1).start, 8);
        QCOMPARE(marks.at(1).end, 9);
        // An empty opening mark cannot tell where a mark begins, so no marks are read.
        QVERIFY(extractInjectionElementsByHighlight(QStringLiteral("x<b>y</b>"), QString(), close).isEmpty());
    }

    // Marks go only where the given parts of a range lie.
    void rangeHighlighting()
    {
        const QString markup = QStringLiteral("علم <b>و علم</b> و علم");
        const auto range = std::make_shared<WindowRange>(markup, 0, 12);
        const TextHighlighter highlighter(
            QStringLiteral("علم"),
            TextHighlighterSettings(false, true, QStringLiteral("["), QStringLiteral("]")));
        // An empty list of parts sets no limit: even the third word is marked, although it starts
        // at 12, where the window ends.
        QCOMPARE(highlighter.highlightRange(range, {}), QStringLiteral("[علم] <b>و [علم]</b> و [علم]"));
        const auto middle = std::make_shared<WindowRange>(markup, 4, 7);
        // The part [4, 7) holds only the first letter of the word at [6, 9), and that overlap is
        // enough for the whole word to be marked.
        QCOMPARE(highlighter.highlightRange(range, {middle}), QStringLiteral("علم <b>و [علم]</b> و علم"));
        QCOMPARE(highlighter.highlightRange(nullptr, {}), QString());
    }

    void preprocessing()
    {
        QString text = kZwnj + QStringLiteral("می") + kZwnj + kZwnj + QStringLiteral("روم ") + kZwnj +
                       QStringLiteral("x") + kZwnj;
        // The string is changed in place: joiners at the edge of a word go, and two inside a word
        // become one.
        TextPreProcess::simpelifedZwnjRef(text);
        QCOMPARE(text, QStringLiteral("می") + kZwnj + QStringLiteral("روم x"));
        QCOMPARE(TextPreProcess::findFirstDifference(QStringLiteral("abcd"), QStringLiteral("abXd")), 2);
        // The comparison starts at index 1, and where one text is the beginning of the other the
        // difference lies at the shorter one's length.
        QCOMPARE(TextPreProcess::findFirstDifference(QStringLiteral("ab"), QStringLiteral("abcd"), 1), 2);
        QCOMPARE(TextPreProcess::searchResultHighlight(QStringLiteral("a<b")),
                 QStringLiteral("<span class='vesk-searchresult'>a&lt;b</span>"));
    }

    void partitions()
    {
        const QStringList words{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QStringList runs;
        // The partitioner takes the number of words and the longest run; the argument here is the
        // shortest run. The largest int sets no real limit, and shorter runs come first.
        for (const ListPartition& run : ListPartitioner(3, 2147483647).getAllPossiblePartitions(2))
            runs << run.joinAsString(words);
        QCOMPARE(runs, (QStringList{QStringLiteral("a b"), QStringLiteral("b c"), QStringLiteral("a b c")}));

        // With runs of at most two words the run of all three drops out, which leaves two.
        const ListPartitioner pairs(3, 2);
        QCOMPARE(pairs.getAllPossiblePartitions(2).size(), 2);
        QStringList splits;
        // Parts are joined with a space and the words inside a part with nothing, so "a bc" shows
        // that b and c form one part.
        for (const PartitionedList& split : pairs.getAllPossiblePartitionedLists())
            splits << split.joinAsString(words, QStringLiteral(" "), QString());
        QCOMPARE(splits,
                 (QStringList{QStringLiteral("a b c"), QStringLiteral("a bc"), QStringLiteral("ab c")}));
        // The split at index 1 is "a bc", and asking for parts of at least two words leaves the
        // one holding b and c.
        QCOMPARE(pairs.getAllPossiblePartitionedLists().at(1).getPartitions(2),
                 QVector<ListPartition>{ListPartition(1, 2)});
        QVERIFY(ListPartitioner(0, 2).getAllPossiblePartitionedLists().isEmpty());
    }

    void stringLists()
    {
        // The first argument drops empty strings and the second limits the length. The two new
        // strings in a row below therefore leave no gap, and "one two" ends at seven characters
        // because "three" would pass the limit of eight.
        StringListBuilder builder(true, 8);
        builder.appendToRecentString(QStringLiteral("ab"));
        builder.insertNewString();
        builder.insertNewString();
        builder.appendToRecentString(QStringLiteral("one two three"));
        // Long text goes on in new strings, words kept whole where possible.
        QCOMPARE(builder.getResult(),
                 (QStringList{QStringLiteral("ab"), QStringLiteral("one two"), QStringLiteral("three")}));
        StringListBuilder keepEmpty(false, 100);
        keepEmpty.insertNewString();
        QCOMPARE(keepEmpty.getResult(), QStringList{QString()});
        // With nothing appended and empty strings dropped, the result is an empty list, not a list
        // of one empty string.
        QVERIFY(StringListBuilder(true, 10).getResult().isEmpty());
    }
};

VESK_TEST_MAIN(TestTextSearch)

#include "tst_textsearch.moc"
