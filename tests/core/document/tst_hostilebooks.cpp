// Hostile content in a book: every item below opens without a crash or a
// hang, shows the text it holds (or the text read up to its fault) with
// offsets that map back to the stored text, copies as that text, and says
// in the log when it is read otherwise than written.
#include "HtmlReader.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IStory.h"
#include "core/document/ItemMarkup.h"
#include "core/document/VBKParser.h"
#include "core/xml/MarkupText.h"
#include "core/xml/PlainCharReader.h"
#include "document/odb/DocumentFactory.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QRegularExpression>

using namespace Vesk::Document;
using Vesk::ParserSettings;

namespace {

// Both phrases go into a regular expression unescaped, so they must stay free of its special
// characters.
const QString kNotWellFormed = QStringLiteral("is not well formed");
const QString kReadAsText = QStringLiteral("is read in part as text");

struct Case
{
    const char* name;
    QString markup;
    QString shown;        // the text shown, which is the item's plain text
    QStringList messages; // what the log says of the item
};

// nest(2, "x") gives <b><b>x</b></b>.
QString nest(int levels, const QString& inner)
{
    return QStringLiteral("<b>").repeated(levels) + inner + QStringLiteral("</b>").repeated(levels);
}

// Numbers the names, as an attribute given twice would be a fault of its own: attributes(2) gives
// <b a0="0" a1="1">x</b>.
QString attributes(int count)
{
    QString tag = QStringLiteral("<b");
    for (int i = 0; i < count; ++i)
        tag += QStringLiteral(" a%1=\"%1\"").arg(i);
    return tag + QStringLiteral(">x</b>");
}

// Built at the first call and kept, since some texts run to millions of characters. The place in
// the list fixes the item's serial number: the first case is item 1.
const QVector<Case>& cases()
{
    static const QVector<Case> all = [] {
        const QString letters = QString(QChar(0x0628)).repeated(1000000);
        const QString marks = QString(QChar(0x0628)) + QString(QChar(0x064E)).repeated(1000000);
        // Each four-byte sequence becomes two QChars, a surrogate pair, so offsets past it depend
        // on counting both halves alike everywhere.
        const QString wide = QString::fromUtf8("حرف \xF0\x9D\x94\xB8 و \xF0\x9F\x98\x80");
        // Expanded, &c; would be 10 x 10 x 10 = 1000 letters. A document type is allowed only
        // ahead of the top element, so inside an item it is a fault at the very start and no text
        // is expected.
        const QString bomb = QStringLiteral("<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">"
                                            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>") +
                             QString::fromUtf8("متن &c;");
        // For markup that is not well formed, the text expected is usually what stands before the
        // fault: an undeclared entity after one word leaves that word and its space. An element
        // left open is noticed only at the end, so there all the text is shown.
        return QVector<Case>{
            {"nested eleven thousand deep",
             nest(11000, QString::fromUtf8("ژرف")),
             QString::fromUtf8("ژرف"),
             {kReadAsText}},
            {"nested past what is read",
             QString::fromUtf8("پیش") + nest(30000, "x"),
             QString::fromUtf8("پیش"),
             {kNotWellFormed, kReadAsText}},
            {"a word of a million letters", letters, letters, {}},
            {"a million marks on one letter", marks, marks, {}},
            {"characters beyond the BMP", wide, wide, {}},
            {"a million empty elements",
             QStringLiteral("<b/>").repeated(1000000) + QString::fromUtf8("پایان"),
             QString::fromUtf8("پایان"),
             {kReadAsText}},
            {"an element of a thousand attributes",
             QString::fromUtf8("پیش") + attributes(1000),
             QString::fromUtf8("پیش"),
             {kNotWellFormed}},
            {"a huge attribute value",
             QStringLiteral("<lfootnote noteId=\"%1\">*</lfootnote>")
                     .arg(QString(1000000, QLatin1Char('n'))) +
                 QString::fromUtf8("متن"),
             QString::fromUtf8("*متن"),
             {}},
            {"an unclosed element",
             QString::fromUtf8("متن <b>باز"),
             QString::fromUtf8("متن باز"),
             {kNotWellFormed}},
            {"mismatched elements",
             QString::fromUtf8("<b><i>یک</b></i> دو"),
             QString::fromUtf8("یک"),
             {kNotWellFormed}},
            // Markup written as HTML: the rest of the item lies in the <br>.
            {"a <br> left open",
             QString::fromUtf8("سطر یک<br>سطر دو"),
             QString::fromUtf8("سطر یکسطر دو"),
             {kNotWellFormed}},
            {"a stray less-than", QString::fromUtf8("الف < ب"), QString::fromUtf8("الف "), {kNotWellFormed}},
            {"markup closing its item",
             QString::fromUtf8("یک</item><item>دو"),
             QString::fromUtf8("یک"),
             {kNotWellFormed}},
            {"an entity bomb", bomb, QString(), {kNotWellFormed}},
            {"an undeclared entity",
             QString::fromUtf8("یک &lol; دو"),
             QString::fromUtf8("یک "),
             {kNotWellFormed}},
            {"a control character", QString::fromUtf8("یک\x01دو"), QString::fromUtf8("یک"), {kNotWellFormed}},
            // The reader refuses the whole run of text that holds it.
            {"a control character by reference", QString::fromUtf8("یک&#1;دو"), QString(), {kNotWellFormed}},
            {"comments, instructions and CDATA",
             QString::fromUtf8("<!-- یادداشت --><?pi x?><![CDATA[<b>&amp;</b>]]>"),
             QStringLiteral("<b>&amp;</b>"),
             {}},
        };
    }();
    return all;
}

// The longest stretch of shown text without a place to break a line.
int longestUnbroken(const QString& html)
{
    // Tags are removed without leaving a gap, because markup inside a word is no place to break
    // it: a<b>b</b>c counts as 3.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    int longest = 0;
    // The split comes before the tags are removed, or the break marks would go with them.
    for (QString piece : html.split(QStringLiteral("<wbr/>"))) {
        piece.remove(tags).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        // Each entity is one shown character and must count as one. The ampersand is restored
        // last, so that &amp;lt; ends as the four characters &lt; and not as a single less-than
        // sign.
        piece.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&amp;"), "&");
        for (const QString& word : piece.split(space))
            longest = std::max(longest, int(word.size()));
    }
    return longest;
}

} // namespace

// Puts all cases into one book, an item for each, opens it once and then runs opens() for each
// item. A case that spoiled the shared document would therefore also show in the cases after it.
class TestHostileBooks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by all rows of opens(), and closed in cleanupTestCase() while the folder with its
    // file still exists.
    std::shared_ptr<IDocument> m_doc;

private slots:
    void initTestCase()
    {
        // Each case adds one item line below. Its markup is put in by the last arg() call, so a
        // percent sign with a number in the markup is not taken for a placeholder.
        QString source = QStringLiteral("info id=00032_001 series=00032 language=fa : کتاب ناهنجار\n"
                                        "story 1 MainText : MainText\n"
                                        "section 1 Volume 1 : جلد یکم\n");
        // As the tools that make books count, which is what they store.
        for (int i = 0; i < cases().size(); ++i)
            source += QStringLiteral("item %1 story=1 section=1 length=%2 : %3\n")
                          .arg(i + 1)
                          .arg(Vesk::Xml::MarkupText(cases().at(i).markup).length())
                          .arg(cases().at(i).markup);
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("hostile.db"));
        Vesk::Tools::buildBook(source, path);
        m_doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        // A failure here makes QTest skip the rows of opens(), which need the open book.
        QVERIFY(m_doc->open());
    }

    void cleanupTestCase()
    {
        // QTest calls this even after initTestCase() has failed, when there may be no document.
        if (m_doc)
            m_doc->close();
    }

    void opens_data()
    {
        QTest::addColumn<int>("serial");
        // Serial numbers start at 1 and the list at 0, so opens() takes one off again to find its
        // case.
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).name) << i + 1;
    }
    void opens()
    {
        QFETCH(int, serial);
        const Case& c = cases().at(serial - 1);
        // Registered before the item is fetched, so that a warning given at any later step is
        // caught. QTest also fails the row if a registered message never comes, which makes the
        // warnings part of what is checked.
        for (const QString& message : c.messages)
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(QStringLiteral("^item %1 of book 00032_001 %2").arg(serial).arg(message)));
        const auto item = m_doc->getItemBySerialNo(m_doc->getMainStory(), serial);
        QVERIFY(item);
        const auto range = item->getRange();

        // Shown: the text, in runs whose offsets are the stored ones.
        VBKParser parser(ParserSettings{ParserSettings::ShowDiacritics, {}, {}});
        const QString html = parser.parseRanges({range}, nullptr, {});
        const HtmlReader::Document page = HtmlReader::read(html);
        // The HTML must be well formed even where the stored markup is not. HtmlReader stops at an
        // error, so the comparisons below would otherwise work on a part of the page.
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        QCOMPARE(page.textOf(serial), c.shown);
        const auto markup = itemMarkup(*item);
        int cursor = 0;
        for (const HtmlReader::TextRun& run : page.runsOf(serial)) {
            // Searching on from the end of the last run keeps the runs in order and tells equal
            // texts apart: two runs "ab" in "abab" are found at 0 and 2.
            const int at = markup->plainText().indexOf(run.text, cursor);
            QVERIFY(at >= 0);
            QCOMPARE(run.offset, markup->offsetAt(at));
            cursor = at + run.text.size();
        }
        // The length stored when the book was built must agree with the one counted from the
        // markup now, or stored offsets would point elsewhere.
        QCOMPARE(item->getLength(), markup->length());
        // The word of a million letters passes only if the parser puts break marks into it, at
        // most 1000 characters apart.
        QVERIFY2(longestUnbroken(html) <= 1000, qPrintable(QString::number(longestUnbroken(html))));

        // Read and copied: the same text, to its last counted character.
        QString text = c.shown;
        // Copied text ends at its last character that isn't a space, so "one " is expected as
        // "one". The check for empty text comes first because back() needs a character, and some
        // cases show none.
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        QCOMPARE(range->getPlainText(), text);
        Vesk::Xml::PlainCharReader reader;
        // The structured form of the range is a second way to the text, and must give the same
        // characters as the plain one.
        reader.reset(range->getXml().getStructuredContent());
        QCOMPARE(reader.readAll(), text);
    }
};

VESK_TEST_MAIN(TestHostileBooks)
#include "tst_hostilebooks.moc"
