/*
 * Renders the items of a small generated book with VBKParser, reads the HTML back with HtmlReader
 * and checks text, offsets, marks and scripts. Book builds and opens the file and hands out
 * ranges; render turns them into HTML with a new parser, while some tests keep one parser to check
 * what it holds between calls. The central rule is that each text run carries its counted offset
 * in its item, which checkRunsAgainstItem compares with the item's own markup. The last tests
 * check the click-argument escaping, the highlighter, the character reader and the uncounted
 * ranges without a book.
 */
#include "HtmlReader.h"
#include "TextFixtures.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IStory.h"
#include "core/document/ItemMarkup.h"
#include "core/document/VBKParser.h"
#include "core/library/Indexer.h"
#include "core/text/CharProcess.h"
#include "core/text/IHighlighter.h"
#include "core/xml/PlainCharReader.h"
#include "document/odb/DocumentFactory.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Vesk::Document;
using Vesk::ParserSettings;
using Vesk::Utility::CharProcess;

namespace {

// Every script in the HTML is a call of the click protocol with a literal
// event text, to which the page may append the mouse position.
const QRegularExpression kEventCall(QStringLiteral(
    "^myqt\\.onClickItem\\('[^'\"<>&,][^'\"<>&]*'(\\+event\\.clientX\\+','\\+event\\.clientY\\+'')?\\)$"));

// Opens the generated book for the length of one test. The stories are fetched only after open,
// and the destructor closes the document before the members go.
class Book
{
public:
    Book()
    {
        path = TextFixtures::build(dir.path());
        doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        doc->open();
        main = doc->getMainStory();
        notes = doc->getStory(StoryType::Footnote, QString());
    }
    ~Book() { doc->close(); }
    std::shared_ptr<IDocItem> item(int serial) const
    {
        // Serial 8 is the one item asked of the footnote story here; the other serials are looked
        // up in the main text.
        auto story = serial == 8 ? notes : main;
        return doc->getItemBySerialNo(story, serial);
    }
    RangeList itemRange(int serial) const { return {item(serial)->getRange()}; }

    // Declared first and so destroyed last: the folder with the book's file is removed only after
    // the document has been closed and released.
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<IDocument> doc;
    std::shared_ptr<IStory> main;
    std::shared_ptr<IStory> notes;
};

// Makes a new parser for each call, so no settings or cached page breaks pass from one rendering
// to the next. The given flags replace the defaults altogether: a call with only HideFootnoteLinks
// also turns diacritics off.
QString render(const RangeList& ranges, int flags = ParserSettings::ShowDiacritics,
               Vesk::Utility::IHighlighter* highlighter = nullptr, const RangeList& highlighted = {})
{
    VBKParser parser(ParserSettings{flags, {}, {}});
    return parser.parseRanges(ranges, highlighter, highlighted);
}

// Each text run stands where its offset says in its item, and the runs of
// an item hold every countable character of the item once.
void checkRunsAgainstItem(const HtmlReader::Document& html, const IDocItem& item)
{
    const auto markup = itemMarkup(item);
    const QString& plain = markup->plainText();
    int counted = 0;
    // Offsets alone could hide a lost or doubled run, and the sum alone a misplaced one, so both
    // are checked.
    for (const HtmlReader::TextRun& run : html.runsOf(item.getSerialNo())) {
        bool found = false;
        // Uncounted characters do not advance the offset, so several places can share one, such as
        // a space and the letter after it. Places are tried from one before startIndex, which may
        // be -1 for the first character, until offset and text both match.
        for (int p = markup->startIndex(run.offset) - 1; p <= plain.size() && !found; ++p)
            found = p >= 0 && markup->offsetAt(p) == run.offset && plain.mid(p, run.text.size()) == run.text;
        // A failure here returns from this helper only, so a caller that loops over items has to
        // ask currentTestFailed itself.
        QVERIFY2(found, qPrintable(QStringLiteral("run \"%1\" at %2 of item %3")
                                       .arg(run.text)
                                       .arg(run.offset)
                                       .arg(item.getSerialNo())));
        counted += CharProcess::countableLength(run.text);
    }
    QCOMPARE(counted, item.getLength());
}

// Checks every attribute whose name starts with "on", not just onclick. The pattern is anchored at
// both ends, so nothing can stand before or after the one permitted call.
void checkScripts(const HtmlReader::Document& html)
{
    for (const HtmlReader::Element& e : html.elements) {
        QVERIFY2(e.name != QLatin1String("script"), "a script element");
        for (const QXmlStreamAttribute& a : e.attributes) {
            if (a.name().startsWith(QLatin1String("on")))
                QVERIFY2(kEventCall.match(a.value()).hasMatch(), qPrintable(a.value().toString()));
        }
    }
}

// Gives the values in document order, so a test can compare the complete list and notice an
// unexpected extra link too.
QStringList eventsOf(const HtmlReader::Document& html, const char* attribute = "onclick")
{
    QStringList events;
    for (const HtmlReader::Element& e : html.elements)
        if (e.attributes.hasAttribute(QLatin1String(attribute)))
            events << e.value(attribute);
    return events;
}

// Marks each occurrence of word with a tag that no other part of the rendering writes, so that
// hits can be told from the parser's own marks.
class BracketHighlighter : public Vesk::Utility::IHighlighter
{
public:
    QString word;
    QVector<Vesk::Xml::XmlInjectionElement> getInjectionElements(const QString& text) const override
    {
        QVector<Vesk::Xml::XmlInjectionElement> hits;
        // Hits are half-open and do not overlap: "bc" in "abcd bc" gives 1..3 and 5..7. The word
        // must be set before use, because the search moves on by its length.
        for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size()))
            hits.push_back({at, int(at + word.size()), "<b class='hit'>", "</b>"});
        return hits;
    }
};

} // namespace

class TestVBKParser : public QObject
{
    Q_OBJECT
private slots:
    // Every item of the book renders to well-formed HTML whose text runs
    // carry the offsets the page counts by, with scripts only of the click
    // protocol and no text of the book outside an element or attribute.
    void offsetsAndSafety()
    {
        Book book;
        for (int serial : {1, 2, 3, 4, 6, 7, 8}) {
            const QString out = render(book.itemRange(serial));
            const HtmlReader::Document html = HtmlReader::read(out);
            // Well-formedness comes first, as the later checks rely on the elements and runs read
            // from this HTML.
            QVERIFY2(html.error.isEmpty(), qPrintable(html.error + "\n" + out));
            checkRunsAgainstItem(html, *book.item(serial));
            // Stops at the first bad item, since a failed check inside the helper does not end
            // this loop.
            if (QTest::currentTestFailed())
                return;
            checkScripts(html);
            // Looks at the raw output: item 3 has this very text in it, and it may appear only in
            // escaped form.
            QVERIFY(!out.contains(QLatin1String("<script")));
            const auto items = html.withClass(serial == 8 ? "vesk-footnote" : "vesk-maintext");
            QCOMPARE(items.size(), 1);
            QCOMPARE(items.first().value("story"), QString(serial == 8 ? "Footnote" : "MainText"));
            QCOMPARE(items.first().value("id"), QString::number(serial));
            QCOMPARE(items.first().value("offset"), QString("0"));
            QCOMPARE(items.first().value("style"), QString("direction:rtl;"));
        }
    }

    void marksOfTheBook()
    {
        Book book;
        auto html = HtmlReader::read(render(book.itemRange(2)));
        const auto notes = html.withClass("vesk-lfootnote");
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().value("noteid"), QString("f1"));
        QCOMPARE(notes.first().text, QString::fromUtf8("۱"));
        const auto verses = html.withClass("ayah");
        QCOMPARE(verses.size(), 1);
        QCOMPARE(verses.first().value("surah"), QString("2"));
        QCOMPARE(verses.first().value("ayah"), QString("255"));
        // The verse is named by literal numbers in the event text, and the page adds the mouse
        // position when clicked.
        QCOMPARE(verses.first().value("onclick"),
                 QString("myqt.onClickItem('onAyahClicked,2,255,'+event.clientX+','+event.clientY+'')"));

        html = HtmlReader::read(render(book.itemRange(1)));
        QCOMPARE(html.withClass("vesk-heading").first().value("level"), QString("1"));

        // A hostile note id stays an attribute value; the text of the book
        // that looks like markup stays text.
        html = HtmlReader::read(render(book.itemRange(3)));
        QCOMPARE(html.withClass("vesk-lfootnote").first().value("noteid"),
                 QString("x\" onmouseover=\"evil()"));
        QVERIFY(html.textOf(3).contains(QLatin1String("<script>alert(1)</script>")));
        QVERIFY(html.textOf(3).contains(QLatin1String("bad()")));

        // Related-book links are active only for the chosen books.
        html = HtmlReader::read(render(book.itemRange(4)));
        // ShowRelatedLinks is not among the default flags, so the related-book link is left plain
        // while the hadith and the destination link are still marked.
        QVERIFY(html.withClass("vesk-related-link").isEmpty());
        QCOMPARE(html.withClass("hadith").size(), 1);
        QCOMPARE(html.withClass("vesk-destination-link").first().value("linkid"), QString("9"));
        VBKParser parser(
            ParserSettings{ParserSettings::ShowDiacritics | ParserSettings::ShowRelatedLinks, {"00007"}, {}});
        html = HtmlReader::read(parser.parseRanges(book.itemRange(4), nullptr, {}));
        // The whole list is compared: the related-book link is the only thing in item 4 that
        // answers a click, and the destination link has no onclick.
        QCOMPARE(eventsOf(html), QStringList{"myqt.onClickItem('onRelatedBookLinkClicked,00007,1,15,3,2,'+"
                                             "event.clientX+','+event.clientY+'')"});
        // The same parser takes the new settings at its next parse. The link leads to 00007, which
        // is no longer chosen, so its event goes.
        parser.setParserSettings(ParserSettings{ParserSettings::ShowRelatedLinks, {"00008"}, {}});
        QVERIFY(eventsOf(HtmlReader::read(parser.parseRanges(book.itemRange(4), nullptr, {}))).isEmpty());
    }

    void pageMarks()
    {
        Book book;
        // Page 2 begins four letters into item 2: its mark stands there.
        const QString out = render(book.itemRange(2));
        const auto html = HtmlReader::read(out);
        const auto marks = html.withClass("vesk-page");
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().value("number"), QString("2"));
        // The attribute keeps the number in ASCII digits, while the visible text begins with the
        // Persian digit.
        QCOMPARE(marks.first().text.left(1), QString::fromUtf8("۲"));
        // Cuts the output inside the mark's own class attribute. The closing quote in the search
        // text keeps it from matching vesk-page-mark.
        const QString before = out.left(out.indexOf(QLatin1String("vesk-page\"")));
        // The text read before the cut must hold exactly the four counted characters that precede
        // page 2.
        QCOMPARE(CharProcess::countableLength(HtmlReader::read(before + "</span></div>").textOf(2)), 4);
        QCOMPARE(marks.first().value("class"), QString("vesk-page"));
        const auto symbols = html.withClass("vesk-page-mark");
        QCOMPARE(symbols.size(), 1);
        QCOMPARE(symbols.first().value("onclick"),
                 QString::fromUtf8("myqt.onClickItem('onPageMarkClicked,1,2,1,جلد یکم')"));
        // No symbol, or no marks at all.
        QVERIFY(HtmlReader::read(render(book.itemRange(2), ParserSettings::HidePageMarkSymbols))
                    .withClass("vesk-page-mark")
                    .isEmpty());
        QVERIFY(HtmlReader::read(render(book.itemRange(2), ParserSettings::NoPageMarks))
                    .withClass("vesk-page")
                    .isEmpty());
        // One parser reads the book's breaks once and finds each item's own,
        // whatever order the book lists them in.
        VBKParser parser(ParserSettings{ParserSettings::ShowDiacritics, {}, {}});
        // Pairs of an item and the pages that begin in it, out of book order on purpose. Item 7
        // has no page break and must give an empty list, not the mark of a neighbour.
        const QVector<QPair<int, QStringList>> pages{{6, {"3"}}, {1, {"1"}}, {7, {}}, {2, {"2"}}};
        for (const auto& [serial, numbers] : pages) {
            QStringList found;
            for (const auto& mark : HtmlReader::read(parser.parseRanges(book.itemRange(serial), nullptr, {}))
                                        .withClass("vesk-page"))
                found << mark.value("number");
            QCOMPARE(found, numbers);
        }
    }

    void flags()
    {
        Book book;
        // Without diacritics the text loses its vowel marks, not its offsets.
        auto html = HtmlReader::read(render(book.itemRange(2), 0));
        const auto withMarks = HtmlReader::read(render(book.itemRange(2))).runsOf(2);
        const auto without = html.runsOf(2);
        // Runs are compared pair by pair below, so dropping vowel marks must neither merge nor
        // split them.
        QCOMPARE(without.size(), withMarks.size());
        for (int i = 0; i < without.size(); ++i) {
            // Vowel marks are not counted, so a run keeps the same offset with and without them.
            QCOMPARE(without.at(i).offset, withMarks.at(i).offset);
            QString stripped = withMarks.at(i).text;
            stripped.remove(QRegularExpression(QStringLiteral("[\\x{064B}-\\x{065F}\\x{0670}]")));
            QCOMPARE(without.at(i).text, stripped);
        }
        // The pair of checks shows that item 2 does contain a fatha, so its absence here is the
        // work of the flag.
        QVERIFY(!html.textOf(2).contains(QChar(0x064E)));
        QVERIFY(HtmlReader::read(render(book.itemRange(2))).textOf(2).contains(QChar(0x064E)));

        // Footnote references left out, or written as superscripts.
        html = HtmlReader::read(render(book.itemRange(2), ParserSettings::HideFootnoteLinks));
        QVERIFY(html.withClass("vesk-lfootnote").isEmpty());
        // The link's visible number goes along with its element and does not stay behind as bare
        // text.
        QVERIFY(!html.textOf(2).contains(QString::fromUtf8("۱")));
        QVERIFY(render(book.itemRange(2), ParserSettings::MainTextCopy)
                    .contains(QString::fromUtf8("<sup><vesktext")));

        // No scripts; no offsets at all.
        QVERIFY(eventsOf(HtmlReader::read(render(book.itemRange(2), ParserSettings::NoScripts))).isEmpty());
        const QString plain = render(book.itemRange(2), ParserSettings::NoOffsets);
        QVERIFY(!plain.contains(QLatin1String("vesktext")) && !plain.contains(QLatin1String("story=")));

        // End-of-line marks at line breaks and item ends.
        html = HtmlReader::read(render(book.itemRange(7), ParserSettings::ShowEndOfLine));
        // Item 7 has one line break inside, which together with the end of the item makes two
        // marks.
        QCOMPARE(html.withClass("vesk-eol").size(), 2);
        // NoMarks wins over ShowEndOfLine when both are set.
        QCOMPARE(HtmlReader::read(
                     render(book.itemRange(7), ParserSettings::ShowEndOfLine | ParserSettings::NoMarks))
                     .withClass("vesk-eol")
                     .size(),
                 0);
    }

    void poem()
    {
        Book book;
        const auto html = HtmlReader::read(render(book.itemRange(6)));
        const auto poems = html.withClass("poem");
        QCOMPARE(poems.size(), 1);
        QCOMPARE(poems.first().value("veskPoemGap"), QString("50"));
        // The lines travel as JSON in an attribute, and each hemistich in it is an HTML fragment
        // of its own, so it has to be read by a second pass of HtmlReader.
        const QJsonArray lines =
            QJsonDocument::fromJson(poems.first().value("veskPoemObjectArray").toUtf8()).array();
        QCOMPARE(lines.size(), 2);
        QStringList texts;
        for (const QJsonValue& line : lines) {
            const QJsonArray hemistichs = line.toObject().value("hemistichs").toArray();
            QCOMPARE(hemistichs.size(), 2);
            for (const QJsonValue& h : hemistichs) {
                const auto part = HtmlReader::read(h.toString());
                QVERIFY(part.error.isEmpty());
                // Text and offset are joined into one string, so a single list comparison checks
                // both.
                texts << part.runs.first().text + QString::number(part.runs.first().offset);
            }
        }
        // Each hemistich starts at its own offset; the bold word stays bold.
        QCOMPARE(texts, QStringList({QString::fromUtf8("مصراع یک0"), QString::fromUtf8("مصراع دو7"),
                                     QString::fromUtf8("مصراع سه14"), QString::fromUtf8("مصراع 21")}));
        QVERIFY(
            lines.at(1).toObject().value("hemistichs").toArray().at(1).toString().contains("<b><vesktext"));
        QCOMPARE(html.withClass("line").size(), 2);
    }

    // Highlighted ranges are marked with the highlighter's marks inside the
    // ranges only; without ranges everything is; without a highlighter
    // nothing is.
    void highlighting()
    {
        Book book;
        auto part = book.item(2)->getRange();
        // The part starts and ends inside the item, so the rendering has to split text runs at
        // both of its ends.
        QVERIFY(part->setRange(book.item(2), 3, book.item(2), 9));
        Vesk::Utility::AllContentHighlighter all;
        const QString out = render(book.itemRange(2), ParserSettings::ShowDiacritics, &all, {part});
        const auto html = HtmlReader::read(out);
        QVERIFY(html.error.isEmpty());
        QString marked;
        for (const auto& run : html.runs)
            if (run.enclosing.contains("vesk-searchresult"))
                marked += run.text;
        // Spaces inside the part must be marked too, as the marked runs are joined and compared
        // with the complete plain text.
        QCOMPARE(marked, part->getPlainText());
        // Splitting runs for the marks must leave each piece with its right offset and lose no
        // character.
        checkRunsAgainstItem(html, *book.item(2));

        const auto whole = HtmlReader::read(render(book.itemRange(1), ParserSettings::ShowDiacritics, &all));
        for (const auto& run : whole.runs)
            QVERIFY(run.enclosing.contains("vesk-searchresult"));
        // A range of another story marks nothing here.
        auto note = book.item(8)->getRange();
        QVERIFY(!render(book.itemRange(2), 1, &all, {note}).contains("vesk-searchresult"));

        BracketHighlighter words;
        words.word = QString::fromUtf8("دوم");
        // The hit's tag goes outside the offset element, so marking does not disturb how the page
        // finds its offsets.
        QVERIFY(render(book.itemRange(2), 1, &words).contains(QString::fromUtf8("<b class='hit'><vesktext")));
    }

    void pageLayout()
    {
        Book book;
        auto page = book.doc->getPageByNo(QString::fromUtf8("جلد یکم"), "2");
        QVERIFY(page);
        // The page has one range in each story, and both are rendered together into one page
        // block.
        RangeList ranges{page->getRange(book.main), page->getRange(book.notes)};
        const auto html =
            HtmlReader::read(render(ranges, ParserSettings::ShowDiacritics | ParserSettings::PageLayout));
        QVERIFY(html.error.isEmpty());
        const auto blocks = html.withClass("vesk-page-layout");
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks.first().value("number"), QString("2"));
        QCOMPARE(html.withClass("vesk-page-header").size(), 1);
        QCOMPARE(html.withClass("vesk-page").first().value("number"), QString("2"));
        const auto notes = html.withClass("vesk-mnote");
        QCOMPARE(notes.size(), 1);
        // The footnote item appears as a margin note under its own serial number.
        QCOMPARE(notes.first().value("noteid"), QString("8"));
        // The page's text starts four letters into item 2.
        QCOMPARE(html.runsOf(2).first().offset, 4);
        QVERIFY(html.runsOf(6).isEmpty());
        QVERIFY(!html.elements.isEmpty());
        // Item 6 belongs to page 3; it must leave no empty element here either, which the check of
        // its runs alone would not show.
        for (const auto& e : html.elements)
            QVERIFY(e.value("id") != QLatin1String("6"));
    }

    void parseForms()
    {
        Book book;
        VBKParser parser;
        const RangeList ranges = book.itemRange(1);
        // A list of ranges and a single range both pass through a QVariant, and the parser's
        // default flags must give the same HTML as ShowDiacritics alone.
        QCOMPARE(parser.parse(QVariant::fromValue(ranges), nullptr, {}), render(ranges));
        QCOMPARE(
            parser.parse(QVariant::fromValue(std::shared_ptr<const IRange>(ranges.first())), nullptr, {}),
            render(ranges));
        // A value of a type the parser does not handle gives an empty string.
        QVERIFY(parser.parse(QVariant(42), nullptr, {}).isEmpty());
        // A string is read as markup: the entities become the text "<b>" inside a real bold
        // element, at offset 1 because the space before it is not counted.
        const QString markup = parser.parse(QStringLiteral("a <b>&lt;b&gt;</b>"), nullptr, {});
        const auto html = HtmlReader::read(markup);
        QCOMPARE(html.runs.size(), 2);
        QCOMPARE(html.runs.at(1).text, QString("<b>"));
        QCOMPARE(html.runs.at(1).offset, 1);
        // Settings: flags set, cleared and replaced.
        parser.setFlags(ParserSettings::PageLayout | ParserSettings::NoMarks);
        // setFlags adds to the flags already set and resetFlags takes away only those named, so
        // the default ShowDiacritics remains.
        parser.resetFlags(ParserSettings::NoMarks);
        QCOMPARE(parser.getParserSettings().flags,
                 ParserSettings::ShowDiacritics | ParserSettings::PageLayout);
        parser.resetAllFlags();
        // Resetting all flags leaves none, and does not bring back the defaults.
        QCOMPARE(parser.getParserSettings().flags, 0);
    }

    void clickArguments()
    {
        bool ok = false;
        QCOMPARE(Vesk::Document::clickEventArgument("a'b\"<c>\\", &ok),
                 QString("a\\u0027b\\u0022\\u003cc\\u003e\\u005c"));
        QVERIFY(ok);
        // Commas separate the fields of an event, so a value holding one is refused: the result is
        // empty and ok is false.
        QVERIFY(Vesk::Document::clickEventArgument("a,b", &ok).isEmpty());
        QVERIFY(!ok);
    }

    void highlightXml()
    {
        BracketHighlighter words;
        words.word = "bc";
        // The first hit runs across the start of the i element, so it is closed before the tag and
        // opened again inside it, which keeps the elements properly nested.
        QCOMPARE(words.highlightXml("ab<i>c</i>d bc"),
                 QString("a<b class='hit'>b</b><i><b class='hit'>c</b></i>d "
                         "<b class='hit'>bc</b>"));
        words.word = "b&c";
        // Matching works on the decoded text, where the entity is one character, while the output
        // keeps it escaped.
        QCOMPARE(words.highlightXml("a b&amp;c"), QString("a <b class='hit'>b&amp;c</b>"));
        // Ill-formed markup comes back unchanged, although it contains the word.
        QCOMPARE(words.highlightXml("<unclosed>b&amp;c"), QString("<unclosed>b&amp;c"));
        words.word = "x\ny";
        // The br element reads as a line break, so the hit spans it but is wrapped in two pieces
        // around it.
        QCOMPARE(words.highlightXml("x<br/>y"), QString("<b class='hit'>x</b><br/><b class='hit'>y</b>"));
        // Unlike highlightXml, highlight takes plain text: angle brackets are escaped and a line
        // break inside a hit does not split it.
        QCOMPARE(words.highlight("<x\ny>"), QString("&lt;<b class='hit'>x\ny</b>&gt;"));
    }

    void plainCharReader()
    {
        auto reader = Vesk::Library::Indexer::createPlainCharReader(nullptr);
        reader->reset(QString::fromUtf8("ab <b>c</b>d"));
        QCOMPARE(reader->readAll(), QString("ab cd"));
        QVERIFY(reader->atEnd());
        // Reading up to a place, then passing one character, gives the
        // counted offset of the character there.
        reader->reset(QString::fromUtf8("ab <b>c</b>d"));
        // Three reads take "ab ", space included, and leave the reader just before the c.
        while (reader->readsCount() < 3)
            reader->readNext();
        QVERIFY(reader->gotoNext());
        // Offset 2 is that of the c just passed, since only a and b are counted before it.
        // readsCount differs: it includes the space but not the step made by gotoNext, hence 4
        // after the d.
        QCOMPARE(reader->offset(), 2);
        QCOMPARE(reader->readNext(), QChar('d'));
        QCOMPARE(reader->readsCount(), 4);
        // At the end gotoNext returns false and readNext gives a null character.
        QVERIFY(!reader->gotoNext());
        QVERIFY(reader->readNext().isNull());
    }

    void uncountedRanges()
    {
        const auto ranges = CharProcess::uncountedRanges();
        int uncounted = 0;
        // The counter is an int because a 16-bit one would wrap after 0xFFFF and never end the
        // loop.
        for (int u = 0; u <= 0xFFFF; ++u)
            uncounted += CharProcess::isCountableChar(QChar(ushort(u))) ? 0 : 1;
        // Both ends belong to a range, so 0x064B..0x065F covers 0x14 + 1 = 21 characters. Ranges
        // that overlapped would be counted twice and push the sum up.
        int covered = 0;
        for (const auto& r : ranges)
            covered += r.second - r.first + 1;
        QCOMPARE(covered, uncounted);
        QVERIFY(ranges.contains({0x064B, 0x065F}));
    }
};

VESK_TEST_MAIN(TestVBKParser)
#include "tst_vbkparser.moc"
