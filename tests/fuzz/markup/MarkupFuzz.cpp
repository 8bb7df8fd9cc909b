/*
 * Turns one fuzz input into markup, reads and renders it in several ways and compares the results;
 * the answer is a message for the first disagreement, or an empty string. A single MarkupText
 * built from the input is the reference for the other steps: the character reader, stretches cut
 * out and parsed again, and two HTML renderings. Its own index maps are checked first, because the
 * later steps use them to judge the rest. The HTML is read back as XML, so text runs and scripts
 * are judged from the output itself. The lists at the end supply starting markup and pieces to
 * splice in.
 */
#include "MarkupFuzz.h"

#include "core/document/VBKParser.h"
#include "core/text/CharProcess.h"
#include "core/text/IHighlighter.h"
#include "core/xml/MarkupText.h"
#include "core/xml/PlainCharReader.h"
#include "core/xml/SubXml.h"

#include <QRegularExpression>
#include <QTextCodec>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>

namespace MarkupFuzz {

using Vesk::Utility::CharProcess;
using Vesk::Xml::MarkupText;

namespace {

// The longest run of text between places to break a line that may reach the
// page: the renderer breaks runs of letters at 200 characters and runs of
// marks at twice that, and a sign of its own (a line end's) may follow.
constexpr int kLongestRunShown = 410;

// Every script of the HTML is a call of the click protocol with a literal
// event text, to which the page may append the mouse position.
const QRegularExpression& eventCall()
{
    // Anchored at both ends, so nothing may stand before or after the call. The literal must not
    // be empty or begin with a comma, and it holds no quotes, angle brackets or ampersands that
    // could end the string or the attribute early.
    static const QRegularExpression call(
        QStringLiteral("^myqt\\.onClickItem\\('[^'\"<>&,][^'\"<>&]*'(\\+event\\.clientX\\+','\\+event\\."
                       "clientY\\+'')?\\)$"));
    return call;
}

// Marks scattered over a text by its letters, in order and apart, some of
// them starting or ending inside characters beyond the BMP.
class ScatterHighlighter : public Vesk::Utility::IHighlighter
{
public:
    // Picks marks from the UTF-16 values alone, so the same text gets the same marks on each call.
    // 'b' is 98, which divides by 7 and leaves 2 by 3: at index 0 it marks 0 to 3.
    QVector<Vesk::Xml::XmlInjectionElement> getInjectionElements(const QString& text) const override
    {
        QVector<Vesk::Xml::XmlInjectionElement> hits;
        for (int i = 0; i < text.size(); ++i) {
            const ushort u = text.at(i).unicode();
            if (u % 7 != 0)
                continue;
            const int end = std::min(int(text.size()), i + 1 + u % 3);
            hits.push_back({i, end, QStringLiteral("<span class=\"hit\">"), QStringLiteral("</span>")});
            // Together with the loop's own step this skips the unit at end, so two marks never
            // touch or overlap.
            i = end;
        }
        return hits;
    }
};

// The number is whatever position the caller was walking: a counted offset, an index in the plain
// text or a place in the markup, depending on the check.
QString at(const char* what, int where)
{
    return QStringLiteral("%1 (at %2)").arg(QLatin1String(what)).arg(where);
}

// Checks the reference text against itself: counted offsets to text indexes and back, text indexes
// to markup places, and the bounds of the elements kept.
QString checkText(const MarkupText& m)
{
    const QString& plain = m.plainText();
    const int size = plain.size();
    const int sourceSize = m.source().size();
    if (m.length() != CharProcess::countableLength(plain))
        return QStringLiteral("length is not the count of countable characters");
    // Long texts are sampled to keep a round quick: a length of 1000 gives a step of 15 and 67
    // offsets, while a length under 128 tries each one. The end offset is added separately because
    // the step may jump over it.
    QVector<int> offsets;
    for (int k = 0; k < m.length(); k += std::max(1, m.length() / 64))
        offsets << k;
    offsets << m.length();
    for (int k : qAsConst(offsets)) {
        const int s = m.startIndex(k);
        const int e = m.endIndex(k);
        if (s < 0 || s > size || e < 0 || e > size)
            return at("a place of an offset lies outside the text", k);
        if (CharProcess::splitsCharacter(plain, s) || CharProcess::splitsCharacter(plain, e))
            return at("a place of an offset splits a character", k);
        // The end offset has no character starting at it, so only its end index must map back.
        if (k < m.length() && m.offsetAt(s) != k)
            return at("a start does not stand at its offset", k);
        if (m.offsetAt(e) != k)
            return at("an end does not stand at its offset", k);
    }
    // Starting from 0 also rejects a negative first place. Equal starts are allowed, but a step
    // backwards is not.
    int previous = 0;
    for (int i = 0; i < size; ++i) {
        const int s = m.sourceStart(i);
        if (s < previous || s > m.sourceEnd(i + 1) || m.sourceEnd(i + 1) > sourceSize)
            return at("a character maps outside its place in the markup", i);
        previous = s;
    }
    if (m.elements().size() > MarkupText::kMaxElements)
        return QStringLiteral("more elements kept than the limit");
    // Depth counts from 0, so the limit itself is already too deep. Equal bounds pass, which
    // leaves room for elements with no text or with an empty closing range.
    for (const Vesk::Xml::XmlElement& e : m.elements()) {
        if (e.depth < 0 || e.depth >= MarkupText::kMaxNestingDepth)
            return at("an element kept deeper than the limit", e.openStart);
        if (e.plainStart < 0 || e.plainStart > e.plainEnd || e.plainEnd > size)
            return at("an element's text lies outside the text", e.openStart);
        if (e.openStart < 0 || e.openStart > e.openEnd || e.openEnd > e.closeStart ||
            e.closeStart > e.closeEnd || e.closeEnd > sourceSize)
            return at("an element lies outside the markup", e.openStart);
    }
    return QString();
}

// Reads the markup twice, once in one go and once step by step, and holds both against the
// reference. The loop counter doubles as an index into the plain text, so each gotoNext must stand
// for one UTF-16 unit.
QString checkReader(const MarkupText& m)
{
    Vesk::Xml::PlainCharReader reader;
    reader.reset(m.source());
    if (reader.readAll() != m.plainText())
        return QStringLiteral("the plain character reader reads another text");
    // readAll has used up the reader, so it must be reset before stepping.
    reader.reset(m.source());
    int previous = 0;
    for (int i = 0; reader.gotoNext(); ++i) {
        const int offset = reader.offset();
        if (offset < previous || offset > m.length())
            return at("the plain character reader's offsets go back or out", i);
        // Index i lies between the halves of a pair here, so the low half must repeat the offset
        // of the high half just read.
        if (CharProcess::splitsCharacter(m.plainText(), i) && offset != previous)
            return at("the halves of a character stand at two offsets", i);
        previous = offset;
    }
    return QString();
}

// Stretches between characters, made well formed again, read back as the
// same text.
QString checkStretches(const MarkupText& m, uint seed)
{
    // Only well-formed markup promises that a stretch keeps its text. The size test also keeps the
    // remainder below from dividing by zero.
    const int size = m.plainText().size();
    if (!m.isWellFormed() || size == 0)
        return QString();
    for (int round = 0; round < 6; ++round) {
        // A plain linear step on an unsigned value, which wraps without harm. The stretches depend
        // only on the seed passed in, so a failing input fails again in the same place.
        seed = seed * 1103515245u + 12345u;
        // Between whole characters, as ranges cut.
        int from = int((seed >> 8) % uint(size));
        // Gives from < to <= size, so a stretch is never empty. With size 10 and from 7, the
        // remainder is taken by 3 and to falls on 8, 9 or 10.
        int to = from + 1 + int((seed >> 4) % uint(size - from));
        // Both ends move outwards, so a pair cut in half is taken in whole and the stretch cannot
        // shrink to nothing.
        from -= CharProcess::splitsCharacter(m.plainText(), from) ? 1 : 0;
        to += CharProcess::splitsCharacter(m.plainText(), to) ? 1 : 0;
        const int start = m.sourceStart(from);
        const Vesk::Xml::SubXml sub(m.source(), start, m.sourceEnd(to) - start);
        const MarkupText back(sub.getStructuredContent());
        if (!back.isWellFormed())
            return at("a stretch made well formed is not", from) + QStringLiteral(": ") + back.errorString();
        if (back.plainText() != m.plainText().mid(from, to - from))
            return at("a stretch made well formed reads another text", from);
    }
    return QString();
}

// Reduces the HTML to the characters the page would show and measures the longest run without
// white space or a wbr. The order matters: tags go before the entities are decoded, or an escaped
// "&lt;b&gt;" would be dropped as if it were a tag.
int longestUnbroken(QString html)
{
    // Block tags and line breaks become a space and so end a run. Other tags vanish without a
    // trace, so letters on both sides of a span count as one run; wbr is kept for the loop.
    static const QRegularExpression blocks(QStringLiteral("<(div|/div|br/)[^>]*>"));
    static const QRegularExpression tags(QStringLiteral("<(?!wbr/>)[^>]*>"));
    html.replace(blocks, QStringLiteral(" ")).remove(tags);
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // The ampersand comes last so that nothing is decoded twice: "&amp;lt;" ends as the four
    // characters "&lt;", not as one "<".
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    int longest = 0;
    int run = 0;
    for (int i = 0; i < html.size(); ++i) {
        if (html.midRef(i, 6) == QLatin1String("<wbr/>")) {
            run = 0;
            // Five here and one from the loop pass over the six characters of the tag.
            i += 5;
        } else if (html.at(i).isSpace()) {
            // A low surrogate falls through the branches uncounted, so a pair counts as one
            // character.
            run = 0;
        } else if (!html.at(i).isLowSurrogate()) {
            longest = std::max(longest, ++run);
        }
    }
    return longest;
}

// Parses the HTML once, looking for scripts and gathering the text of the vesktext runs on the
// way. With withOffsets false the runs are ignored, and only form, scripts and run length are
// judged.
QString checkHtml(const MarkupText& m, const QString& html, bool withOffsets)
{
    // The HTML is a fragment that may hold text or several elements at the top, so it needs one
    // root to be read as XML.
    QXmlStreamReader reader(QStringLiteral("<root>") + html + QStringLiteral("</root>"));
    QVector<std::pair<int, QString>> runs; // offset, text
    int inRun = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("script"))
                return QStringLiteral("the HTML holds a script element");
            for (const QXmlStreamAttribute& a : reader.attributes())
                if (a.name().startsWith(QLatin1String("on"), Qt::CaseInsensitive) &&
                    !eventCall().match(a.value()).hasMatch())
                    return QStringLiteral("the HTML holds a script: ") + a.value().left(80);
            if (reader.name() == QLatin1String("vesktext")) {
                // A depth rather than a flag, so text inside other tags within a run still counts.
                // Text is added to the run opened last.
                ++inRun;
                runs.push_back({reader.attributes().value(QLatin1String("offset")).toInt(), QString()});
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("vesktext")) {
            --inRun;
        } else if (reader.isCharacters() && inRun > 0) {
            runs.last().second += reader.text();
        }
    }
    // A parse error also ends the loop above, so it has to be asked for before the runs are relied
    // on.
    if (reader.hasError())
        return QStringLiteral("the HTML is not well formed: ") + reader.errorString();
    if (longestUnbroken(html) > kLongestRunShown)
        return QStringLiteral("an unbroken run of %1 characters reaches the page").arg(longestUnbroken(html));
    if (!withOffsets)
        return QString();
    // Each run stands at its offset, and together they show every counted
    // character once.
    const QString& plain = m.plainText();
    int cursor = 0;
    int counted = 0;
    for (const auto& [offset, text] : runs) {
        if (text.isEmpty() || text.front().isLowSurrogate() || text.back().isHighSurrogate())
            return at("a text run is empty or splits a character", offset);
        // The same words may occur more than once, so the offset decides between them. With each
        // character counted, the run "ab" at offset 2 in "abab" first hits index 0, whose offset
        // is 0, and moves on to index 2.
        int p = plain.indexOf(text, cursor);
        while (p >= 0 && m.offsetAt(p) != offset)
            p = plain.indexOf(text, p + 1);
        if (p < 0)
            return at("a text run stands nowhere in the text at its offset", offset);
        // Searching on from here makes the runs follow the order of the text without overlapping.
        cursor = p + text.size();
        counted += CharProcess::countableLength(text);
    }
    // Text skipped between runs shows up here as a shortfall, unless it holds no countable
    // characters.
    if (counted != m.length())
        return QStringLiteral("the text runs show %1 counted characters of %2").arg(counted).arg(m.length());
    return QString();
}

// Renders twice with opposite settings: first with marks, diacritics and offsets, then without
// offsets, marks or scripts but with line ends shown. Marking the markup directly is tried only
// when it is well formed, since only then can the result be expected to be.
QString checkRendering(const MarkupText& m)
{
    ScatterHighlighter highlighter;
    Vesk::Document::VBKParser parser(Vesk::ParserSettings{Vesk::ParserSettings::ShowDiacritics, {}, {}});
    QString failure = checkHtml(m, parser.parse(QVariant(m.source()), &highlighter, {}), true);
    if (!failure.isEmpty())
        return failure;
    Vesk::Document::VBKParser plainHtml(Vesk::ParserSettings{Vesk::ParserSettings::NoOffsets |
                                                                 Vesk::ParserSettings::ShowEndOfLine |
                                                                 Vesk::ParserSettings::NoScripts,
                                                             {},
                                                             {}});
    failure = checkHtml(m, plainHtml.parse(QVariant(m.source()), nullptr, {}), false);
    if (!failure.isEmpty())
        return QStringLiteral("without offsets: ") + failure;
    if (m.isWellFormed()) {
        const MarkupText marked(highlighter.highlightXml(m.source()));
        if (!marked.isWellFormed() || marked.plainText() != m.plainText())
            return QStringLiteral("marking the markup changed its text or broke it");
    }
    return QString();
}

} // namespace

QString markupOf(const QByteArray& input)
{
    if (!input.isEmpty() && uchar(input.at(0)) == 0xFF) {
        // The copy drops the leading marker byte, so the units begin at the start of a buffer of
        // their own. Halving the size leaves out an odd last byte: three bytes after the marker
        // give one unit.
        const QByteArray units = input.mid(1);
        return QString::fromUtf16(reinterpret_cast<const ushort*>(units.constData()), int(units.size() / 2));
    }
    // All of it: a zero byte is a character too.
    return QTextCodec::codecForMib(106)->toUnicode(input);
}

// Stops at the first failure, so later checks run only on a text whose index maps have already
// held. Markup that is not well formed is still read and rendered, and just the checks that need
// good form pass it over.
QString check(const QByteArray& input)
{
    const MarkupText m(markupOf(input));
    QString failure = checkText(m);
    if (failure.isEmpty())
        failure = checkReader(m);
    // Hashing the input ties the choice of stretches to its bytes.
    if (failure.isEmpty())
        failure = checkStretches(m, qHash(input));
    if (failure.isEmpty())
        failure = checkRendering(m);
    return failure;
}

// Each must pass check as it stands. Besides ordinary markup they hold a script element, an
// attribute value with escaped quotes around an event handler, characters beyond the BMP both raw
// and as a reference, and a comment, an instruction and CDATA.
QStringList seeds()
{
    return {
        QString::fromUtf8("<heading level=\"1\">آغاز سخن</heading>"),
        QString::fromUtf8("متن <b>دوم</b> با پانوشت<lfootnote noteId=\"f1\">۱</lfootnote> و آیه "
                          "<format class=\"ayah\" surah=\"2\" ayah=\"255\">اللَّهُ لا إِلهَ</format> پایان"),
        QString::fromUtf8("نشانه &lt;script&gt; و <script>bad()</script> \"نقل\" &amp; 'تک' "
                          "<lfootnote noteId=\"x&quot; onmouseover=&quot;evil()\">*</lfootnote>"),
        QString::fromUtf8("پیوند <format class=\"Link\" Book=\"00007\" Jeld=\"1\" Section=\"2\" Page=\"15\" "
                          "Id=\"3\">به کتاب دیگر</format> و <format class=\"hadith\">حدیث</format> "
                          "<format class=\"sharh\" Id=\"9\"/>شرح"),
        QString::fromUtf8("<poem>مصراع یک\tمصراع دو<br/>مصراع سه\tمصراع <b>چهار</b></poem>"),
        QString::fromUtf8("سطر یک<br/>سطر دو\r\nسه<span class=\"x y\">چهار</span>"),
        QString::fromUtf8("حرف \xF0\x9D\x94\xB8 و \xF0\x9F\x98\x80 <i>\xF0\x9F\x98\x80</i>&#x1F600;"),
        QString::fromUtf8("<!-- یادداشت --><?pi x?><![CDATA[<b>&amp;</b>]]>ـــِ\u200C\u200F"),
        QStringLiteral("<b><i><u><sup><sub>x</sub></sup></u></i></b>"),
    };
}

// Opening and closing pieces are separate on purpose, so splicing gives unclosed, crossed and
// stray tags as well as good ones. Others are an undefined entity, a reference to a control
// character, a DOCTYPE and bare delimiters.
QStringList tokens()
{
    return {
        QStringLiteral("<b>"),
        QStringLiteral("</b>"),
        QStringLiteral("<i>"),
        QStringLiteral("</i>"),
        QStringLiteral("<br/>"),
        QStringLiteral("<poem>"),
        QStringLiteral("</poem>"),
        QStringLiteral("\t"),
        QStringLiteral("<lfootnote noteId=\"1\">"),
        QStringLiteral("</lfootnote>"),
        QStringLiteral("<format class=\"ayah\" surah=\"1\" ayah=\"2\">"),
        QStringLiteral("</format>"),
        QStringLiteral("<span class=\"a\">"),
        QStringLiteral("</span>"),
        QStringLiteral("<x a=\"1\" b='2'/>"),
        QStringLiteral(" c=\"3\""),
        QStringLiteral("&amp;"),
        QStringLiteral("&#x1F600;"),
        QStringLiteral("&#1;"),
        QStringLiteral("&lol;"),
        QStringLiteral("<![CDATA["),
        QStringLiteral("]]>"),
        QStringLiteral("<!--"),
        QStringLiteral("-->"),
        QStringLiteral("<?p "),
        QStringLiteral("?>"),
        QStringLiteral("<!DOCTYPE d [<!ENTITY e \"ee\">]>"),
        QStringLiteral("</item><item>"),
        QStringLiteral("\r\n"),
        QString::fromUtf8("\xF0\x9F\x98\x80"),
        QString::fromUtf8("\u064E\u0651"),
        QString::fromUtf8("\u200C\u200D\u0640"),
        QString::fromUtf8("ب"),
        QStringLiteral("<"),
        QStringLiteral(">"),
        QStringLiteral("\""),
        QStringLiteral("="),
    };
}

} // namespace MarkupFuzz
