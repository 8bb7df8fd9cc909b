/*
 * Turns ranges of a book, or one string of item markup, into the HTML of the book view. VBKParser
 * tells the kinds of input apart and makes one Renderer per call, which goes from ranges to items,
 * walks the element tree of an item and writes tags, text runs, marks and page numbers to a sink.
 * Elements, marks and page breaks meet in plain text positions, so stored offsets are converted
 * before use. Marks and breaks are followed by cursors that body() resets for an item, so text has
 * to be rendered in order. The page break index belongs to the parser and outlives a Renderer.
 */
#include "core/document/VBKParser.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/ISection.h"
#include "core/document/IStory.h"
#include "core/document/ItemMarkup.h"
#include "core/document/StoryNames.h"
#include "core/research/Note.h"
#include "core/text/CharProcess.h"
#include "core/text/IHighlighter.h"
#include "core/text/TextPreProcess.h"
#include "core/xml/MarkupText.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace Vesk::Document {

namespace {

using Flag = ParserSettings::Flag;

// Escapes a value for a double-quoted attribute: a quote in it becomes &quot; and cannot end the
// attribute early.
QString attr(const QString& value)
{
    return value.toHtmlEscaped();
}

// A decimal number from markup; anything else reads as 0.
QString number(const QString& value)
{
    // "12 " gives "12" and "007" gives "7"; an empty value, a word or a number too large for an
    // int gives "0". The result is plain digits with at most a leading minus, so callers put it
    // into attributes and event texts unescaped.
    return QString::number(value.trimmed().toInt());
}

// A colour-tagged note shows its colour behind the text. Notes are drawn
// without it when the notes store cannot be read.
QString noteColorStyle(int noteId)
{
    try {
        const auto note = Research::Model::Note::getNote(noteId);
        // A missing note or one without a colour leaves this invalid, and the style attribute is
        // then left out altogether.
        const QColor color = note ? note->getColor() : QColor();
        if (color.isValid())
            return QStringLiteral(" style=\"background-color: rgba(%1, %2, %3, 0.55)\"")
                .arg(color.red())
                .arg(color.green())
                .arg(color.blue());
    } catch (const std::exception& e) {
        qWarning("A note's colour cannot be read: %s", e.what());
    }
    return QString();
}

// Accepts ASCII digits only; an empty id or digits of another script fail, and the caller then
// leaves out the attributes built on the id.
bool isDigits(const QString& value)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(value).hasMatch();
}

// A class name of a span from markup, kept only when it is a plain name.
bool isPlainClass(const QString& value)
{
    // The first character must be a letter. Spaces are let through, so "a b" gives the span two
    // classes.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_ -]*$"));
    return name.match(value).hasMatch();
}

// Covers the Arabic vowel signs and the marks that follow them in Unicode, plus the superscript
// alef U+0670. piece() drops these from the shown text unless ShowDiacritics is set.
bool isDiacritic(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670;
}

// onclick (or another event) calling the bridge with a fixed event text;
// with `point` the mouse position is appended by the page.
QString eventAttribute(const char* event, const QString& text, bool point = false)
{
    // For onmouseover, "HoverNote,7" and point, the call is
    // myqt.onClickItem('HoverNote,7,'+event.clientX+','+event.clientY+''), which the page joins to
    // a text such as HoverNote,7,120,45. Fields are split by commas, so a field must not hold one;
    // clickEventArgument() and number() see to that. All three values are filled in by one arg()
    // call, so a percent sign in the text is not taken for a placeholder.
    return QStringLiteral(" %1=\"myqt.onClickItem('%2%3')\"")
        .arg(QLatin1String(event), text,
             point ? QStringLiteral(",'+event.clientX+','+event.clientY+'") : QString());
}

// A page break inside one item. The offset is a stored one, which body() turns into a plain text
// position; pagePosition is what getPageByPosition() takes.
struct Break
{
    int offset;
    int pagePosition;
};

// The longest run of text without a place to break a line that goes to the
// page as one piece. The browser's time to lay out a word too long for its
// line grows faster than the word (one of a million letters held the page
// for minutes), and no word of a book comes near this length. Longer runs
// get a line break opportunity (<wbr/>) every so many characters, each piece
// in a text run of its own, so the text and its offsets are unchanged.
constexpr int kMaxUnbrokenRun = 200;

} // namespace

// The page breaks of one story of a book, by the serial number of the item
// they fall in; read once for a book and story, all in one call. Kept as one
// sorted array rather than a list per item: every open view of a book has
// its own, and a book has thousands of pages.
class PageBreakIndex
{
public:
    // Returns the breaks of the item with this serial number, or none for a null document or a
    // story the document does not have. The list is read again only when the document or the story
    // changes, so going back and forth between two stories reads it at every change.
    QVector<Break> breaksIn(const std::shared_ptr<const IDocument>& document, const IStory& story, int serial)
    {
        if (!document)
            return {};
        // A document that is gone locks to null, which differs from the one passed in, so its
        // breaks cannot be used for a new document. Stories are compared by value, as the caller's
        // story object may be another one than the object kept here.
        if (m_document.lock() != document || !m_story || !(*m_story == story)) {
            m_breaks.clear();
            m_document = document;
            std::shared_ptr<const IStory> matching;
            for (const auto& s : document->getStories())
                if (*s == story)
                    matching = s;
            // Keeps the document's own story object, since the caller lends only a reference.
            // Without a match this stays null, and the next call searches again.
            m_story = matching;
            if (matching) {
                const QVector<StoryPageBreak> all = document->getStoryPageBreaks(matching);
                m_breaks.reserve(all.size());
                for (const auto& at : all)
                    m_breaks.push_back({at.itemSerialNo, {at.startOffset, at.pagePosition}});
                // An item's breaks keep the order the book gives them.
                std::stable_sort(m_breaks.begin(), m_breaks.end(), bySerial);
                m_breaks.squeeze();
            }
        }
        // Only the serial number of the key is compared; its empty Break plays no part. With
        // entries for items 3, 5, 5 and 8, asking for 5 gives the two in the middle and asking for
        // 6 gives an empty run.
        const auto [first, last] =
            std::equal_range(m_breaks.cbegin(), m_breaks.cend(), Entry{serial, {}}, bySerial);
        QVector<Break> breaks;
        breaks.reserve(int(last - first));
        for (auto at = first; at != last; ++at)
            breaks.push_back(at->at);
        return breaks;
    }

private:
    // A break together with the serial number of its item, the key the array is sorted by.
    struct Entry
    {
        int serial;
        Break at;
    };
    static bool bySerial(const Entry& a, const Entry& b) { return a.serial < b.serial; }
    // Weak, so that a parser left open does not keep a closed book in memory.
    std::weak_ptr<const IDocument> m_document;
    std::shared_ptr<const IStory> m_story;
    QVector<Entry> m_breaks;
};

namespace {

// Tags to put around a stretch of plain text, from start up to but not including end. Marks may
// overlap freely: piece() opens and closes them around every run of text, so they need not nest.
struct Mark
{
    int start;
    int end;
    QString open;
    QString close;
};

// Name and type of the range's story, looked up once per range and handed to each of its items.
// The name is written into the markup, while the type tells whether another range lies in the same
// kind of story.
struct StoryInfo
{
    QString name;
    StoryType type = StoryType::MainText;
};

// Builds the HTML for one call of the parser. It keeps references to the settings and the
// highlighted ranges, which must outlive it. It must not be copied, because m_sink points into the
// object itself.
class Renderer
{
public:
    Renderer(const ParserSettings& settings, Utility::IHighlighter* highlighter, const RangeList& highlighted,
             PageBreakIndex* pageBreaks)
        : m_settings(settings), m_highlighter(highlighter), m_highlighted(highlighted),
          m_pageBreaks(pageBreaks), m_sink(&out)
    {}

    void range(const IRange& range, bool footnoteText = false);
    void page(const RangeList& ranges);
    void markup(const QString& text);

    QString out;

private:
    bool has(Flag flag) const { return m_settings.has(flag); }
    void documentOf(const IRange& range);
    void item(const std::shared_ptr<const IDocItem>& item, int from, int to, const StoryInfo& story,
              const std::shared_ptr<const IStory>& storyOf, bool footnoteText);
    void body(const Xml::MarkupText& markup, int from, int to, const std::shared_ptr<const IDocItem>& item,
              const StoryInfo* story, const QVector<Break>& breaks);
    QVector<Mark> marksOf(const Xml::MarkupText& markup, const std::shared_ptr<const IDocItem>& item,
                          const StoryInfo* story) const;
    void node(int index);
    void children(int start, int end, const QVector<int>& kids);
    void text(int start, int end);
    void segment(int start, int end);
    void piece(int start, int end);
    const QVector<int>& marksAt(int position);
    void pageMark(const std::shared_ptr<IPage>& page);
    void pageMarkAt(int position);
    void emitEndOfLine();
    void poem(const Xml::XmlElement& element, const QVector<int>& kids);
    void nextHemistich(bool newLine);

    const ParserSettings& m_settings;
    Utility::IHighlighter* m_highlighter;
    const RangeList& m_highlighted;
    PageBreakIndex* m_pageBreaks;
    // Where output goes: to out, or to m_hemistich while a poem is read. Code reached from node()
    // has to write here and not to out, or its text would land ahead of the poem it belongs to.
    QString* m_sink;

    // Of the document being rendered.
    std::shared_ptr<const IDocument> m_document;
    bool m_rtl = true;
    QLocale::Language m_language = QLocale::Persian;

    // Of the item being rendered.
    const Xml::MarkupText* m_markup = nullptr;
    // Indices into the markup's element list: m_children holds the direct children of each element
    // and m_roots the outermost ones. Both are built anew by body().
    QVector<QVector<int>> m_children;
    QVector<int> m_roots;
    // The part of the item's plain text to show, start included and end excluded. text() clips to
    // it, so callers may pass stretches that reach beyond.
    int m_windowStart = 0;
    int m_windowEnd = 0;
    QVector<Mark> m_marks;
    // For finding marks fast, as text is rendered in order: every start and
    // end of a mark ascending, the marks by start, and those open at the
    // place last asked about (ascending, as m_marks lists them).
    QVector<int> m_markBounds;
    QVector<int> m_marksByStart;
    int m_nextMark = 0;
    QVector<int> m_openMarks;
    int m_marksAt = -1;
    QVector<std::pair<int, int>> m_breaks; // plain position, page position
    int m_nextBreak = 0;
    // Characters since the last place a line could break.
    int m_run = 0;

    // Of the poem being rendered.
    bool m_inPoem = false;
    // Opening and closing tag of each element now open inside the poem, outermost first.
    QVector<std::pair<QString, QString>> m_openInPoem;
    // The finished hemistichs of each line of the poem; the last list is the line still being
    // filled.
    QVector<QStringList> m_poemLines;
    QString m_hemistich;
};

void Renderer::documentOf(const IRange& range)
{
    auto document = range.getDocument();
    m_document = document;
    const QLocale::Language language = document ? document->getLanguage() : QLocale::AnyLanguage;
    // A range without a document, or a book that names no language, is treated as Persian, which
    // also makes its text run right to left.
    m_language = language == QLocale::AnyLanguage || language == QLocale::C ? QLocale::Persian : language;
    m_rtl = QLocale(m_language).textDirection() == Qt::RightToLeft;
}

// Renders the items of a range one by one, cutting the first and last to the range's offsets. An
// invalid range writes nothing. With footnoteText the text is wrapped in a span carrying the
// item's serial number as note id.
void Renderer::range(const IRange& range, bool footnoteText)
{
    if (!range.isValid())
        return;
    documentOf(range);
    StoryInfo story;
    const auto rangeStory = range.getStory();
    if (rangeStory) {
        story.type = rangeStory->getType();
        story.name = storyNames().name(story.type);
    }
    const int first = range.getStartItem()->getSerialNo();
    const int last = range.getEndItem()->getSerialNo();
    for (const auto& each : range.getItems()) {
        // Items of other stories may lie between the range's ends.
        if (auto s = each->getStory(); rangeStory && s && !(*s == *rangeStory))
            continue;
        // For a range from offset 10 of item 5 to offset 0 of item 7, item 5 is shown from 10 to
        // its end, item 6 whole, and item 7 is skipped below. A range within one item is never
        // skipped, so an empty item still gets its div.
        const int serial = each->getSerialNo();
        const int from = serial == first ? range.getStartOffset() : 0;
        const int to = serial == last ? range.getEndOffset() : each->getLength();
        // A range that ends at the very start of an item, or starts at the
        // very end of one, does not show that item.
        if (first != last && ((serial == last && to <= 0) || (serial == first && from >= each->getLength())))
            continue;
        item(each, from, to, story, rangeStory, footnoteText);
    }
}

void Renderer::item(const std::shared_ptr<const IDocItem>& item, int from, int to, const StoryInfo& story,
                    const std::shared_ptr<const IStory>& storyOf, bool footnoteText)
{
    // Stays empty without an index or a story, when page marks are turned off, and in page layout,
    // where page() writes the page number itself.
    QVector<Break> breaks;
    if (m_pageBreaks && storyOf && !has(Flag::NoPageMarks) && !has(Flag::PageLayout))
        breaks = m_pageBreaks->breaksIn(m_document, *storyOf, item->getSerialNo());
    const auto markup = itemMarkup(*item);
    const QString direction = m_rtl ? QStringLiteral("rtl") : QStringLiteral("ltr");
    QString& o = *m_sink;
    o += QStringLiteral("<div class=\"vesk-%1\"").arg(story.name.toLower());
    if (!has(Flag::NoOffsets))
        o += QStringLiteral(" story=\"%1\" id=\"%2\" offset=\"0\"").arg(story.name).arg(item->getSerialNo());
    o += QStringLiteral(" style=\"direction:%1;\">").arg(direction);
    if (footnoteText)
        o += QStringLiteral("<span class=\"vesk-mnote\" noteid=\"%1\">").arg(item->getSerialNo());
    body(*markup, from, to, item, &story, breaks);
    if (footnoteText)
        o += QStringLiteral("</span>");
    o += QStringLiteral("</div>");
}

// Renders loose markup that belongs to no item. There is no document to ask for a direction, so it
// is right to left, and having no item means no notes, no page breaks and search marks over the
// whole text.
void Renderer::markup(const QString& text)
{
    const Xml::MarkupText markup(text);
    out += QStringLiteral("<div class=\"vesk-text\" style=\"direction:rtl;\">");
    body(markup, 0, markup.length(), nullptr, nullptr, {});
    out += QStringLiteral("</div>");
}

// Collects the search marks first and the notes after them. The order matters: piece() opens marks
// in list order, so a note's span lies inside a search mark on the same text.
QVector<Mark> Renderer::marksOf(const Xml::MarkupText& markup, const std::shared_ptr<const IDocItem>& item,
                                const StoryInfo* story) const
{
    QVector<Mark> marks;
    if (has(Flag::NoMarks))
        return marks;
    const int size = markup.plainText().size();
    // Converts an item's part from stored offsets to plain positions. An end at or past the item's
    // length takes the text to its very end, so characters after the last counted one are still
    // covered.
    auto plainSpan = [&](const IRange& part) {
        const int s = part.getStartOffset();
        const int e = part.getEndOffset();
        return std::make_pair(s <= 0 ? 0 : markup.startIndex(s),
                              e >= markup.length() ? int(size) : markup.endIndex(e));
    };
    // Compares the type of the story only. Without a story on either side the answer is no, and
    // that highlighted range is passed over.
    auto sameStory = [&](const IRange& range) {
        auto s = range.getStory();
        return story && s && s->getType() == story->type;
    };

    // Search marks: everywhere, or inside the highlighted ranges.
    if (m_highlighter) {
        QVector<std::pair<int, int>> spans;
        // An empty list of highlighted ranges means no limit. A list that holds ranges but none
        // touching this item leaves spans empty, and the highlighter is not run for it.
        if (m_highlighted.isEmpty() || !item) {
            spans.push_back({0, int(size)});
        } else {
            for (const auto& range : m_highlighted)
                if (range && sameStory(*range))
                    if (auto part = range->getItemRange(item))
                        spans.push_back(plainSpan(*part));
        }
        if (!spans.isEmpty()) {
            for (const Xml::XmlInjectionElement& hit :
                 m_highlighter->getInjectionElements(markup.plainText())) {
                for (const auto& [s, e] : spans) {
                    // A hit is cut to the span: a hit at 10 to 20 in a span of 15 to 40 is marked
                    // from 15 to 20. A hit that reaches into two spans gives two marks.
                    const int start = std::max(hit.start, s);
                    const int end = std::min(hit.end, e);
                    if (start < end)
                        marks.push_back({start, end, hit.open, hit.close});
                }
            }
        }
    }

    // Notes on the item.
    if (item) {
        auto whole = item->getRange();
        if (whole) {
            for (const auto& research : whole->getResearches(IResearch::Note)) {
                auto range = research ? research->getRange() : nullptr;
                auto part = range ? range->getItemRange(item) : nullptr;
                if (!part)
                    continue;
                // The note's range may run over several items; only its part in this one is
                // marked, and a part with no text is left out.
                const auto [start, end] = plainSpan(*part);
                if (start >= end)
                    continue;
                QString open = QStringLiteral("<span class=\"vesk-note\"");
                const QString id = research->getId();
                const QString note = research->getData();
                if (isDigits(id)) {
                    open += QStringLiteral(" researchid=\"%1\"").arg(id);
                    if (!has(Flag::NoScripts))
                        open += eventAttribute("onclick", QStringLiteral("ClickNoteResearch,%1").arg(id));
                }
                if (isDigits(note) && !has(Flag::NoScripts))
                    open += eventAttribute("onmouseover", QStringLiteral("HoverNote,%1").arg(note), true);
                if (isDigits(note) && !has(Flag::NoMarks))
                    open += noteColorStyle(note.toInt());
                marks.push_back({start, end, open + QLatin1Char('>'), QStringLiteral("</span>")});
            }
        }
    }
    // A mark takes whole characters: no tag goes between two halves of one.
    for (Mark& m : marks) {
        // If a position falls between the two halves of a surrogate pair, the start moves back by
        // one and the end forward by one, so the mark grows to take in the character.
        m.start -= Utility::CharProcess::splitsCharacter(markup.plainText(), m.start) ? 1 : 0;
        m.end += Utility::CharProcess::splitsCharacter(markup.plainText(), m.end) ? 1 : 0;
    }
    return marks;
}

// Renders the window from..to of one item's markup. It first sets up all the state of the item,
// namely window, tree, marks, breaks and their cursors, and then walks the tree once. The markup
// is held by pointer only until the end of this call.
void Renderer::body(const Xml::MarkupText& markup, int from, int to,
                    const std::shared_ptr<const IDocItem>& item, const StoryInfo* story,
                    const QVector<Break>& breaks)
{
    m_markup = &markup;
    const int size = markup.plainText().size();
    // The ends are widened in the same way as for marks: from 0 or less starts at the first plain
    // character, and to at the full length or more goes to the last one, counted or not.
    m_windowStart = from <= 0 ? 0 : markup.startIndex(from);
    m_windowEnd = to >= markup.length() ? size : markup.endIndex(to);

    // The element tree, from the elements in document order.
    const auto& elements = markup.elements();
    m_children = QVector<QVector<int>>(elements.size());
    m_roots.clear();
    QVector<int> stack;
    for (int i = 0; i < elements.size(); ++i) {
        // Elements as deep as the new one or deeper are finished, so what remains on top is its
        // parent. Depths 0, 1, 1, 0 make the first and fourth elements roots, and the second and
        // third children of the first.
        while (!stack.isEmpty() && elements.at(stack.last()).depth >= elements.at(i).depth)
            stack.removeLast();
        (stack.isEmpty() ? m_roots : m_children[stack.last()]).push_back(i);
        stack.push_back(i);
    }

    m_marks = marksOf(markup, item, story);
    // Both lists have to be rebuilt with m_marks: text() searches the bounds for places to cut,
    // and marksAt() walks the marks by start.
    m_markBounds.clear();
    m_marksByStart.clear();
    for (int k = 0; k < m_marks.size(); ++k) {
        m_markBounds << m_marks.at(k).start << m_marks.at(k).end;
        m_marksByStart << k;
    }
    std::sort(m_markBounds.begin(), m_markBounds.end());
    m_markBounds.erase(std::unique(m_markBounds.begin(), m_markBounds.end()), m_markBounds.end());
    std::stable_sort(m_marksByStart.begin(), m_marksByStart.end(),
                     [this](int a, int b) { return m_marks.at(a).start < m_marks.at(b).start; });
    m_nextMark = 0;
    m_openMarks.clear();
    m_marksAt = -1;
    m_breaks.clear();
    m_nextBreak = 0;
    if (item) {
        for (const Break& b : breaks) {
            // A break at the end of the window belongs to whatever is shown next, except at the
            // end of the item. In a text of 100, a window of 20 to 60 takes a break at 20 but not
            // one at 60, and a break at 100 shows only when the window reaches 100.
            const int at = b.offset <= 0 ? 0 : markup.startIndex(b.offset);
            if (at >= m_windowStart && (at < m_windowEnd || (at == size && m_windowEnd == size)))
                m_breaks.push_back({at, b.pagePosition});
        }
        // The cursor m_nextBreak moves forward only, so the breaks must be ascending by plain
        // position.
        std::sort(m_breaks.begin(), m_breaks.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    m_run = 0;
    children(m_windowStart, m_windowEnd, m_roots);
    // Breaks where no text follows.
    while (m_nextBreak < m_breaks.size())
        pageMarkAt(m_breaks.at(m_nextBreak++).second);
    // The end-of-line sign closes the item, so a window that stops short of the item's end gets
    // none.
    if (m_windowEnd == size && has(Flag::ShowEndOfLine))
        emitEndOfLine();
    m_markup = nullptr;
}

// Writes the text from start to end with the child elements in their places: the text before a
// child, the child, and at last the text after all of them.
void Renderer::children(int start, int end, const QVector<int>& kids)
{
    int cursor = start;
    for (int k : kids) {
        const Xml::XmlElement& e = m_markup->elements().at(k);
        const bool empty = e.plainStart == e.plainEnd;
        // An element with text needs to overlap the window. An empty one, such as a bare tag, has
        // no text to overlap with, so its position decides: inside the window, or at its end when
        // that is also the end of the item.
        const bool inside =
            empty ? e.plainStart >= m_windowStart &&
                        (e.plainStart < m_windowEnd ||
                         (e.plainStart == m_windowEnd && m_windowEnd == m_markup->plainText().size()))
                  : e.plainStart < m_windowEnd && e.plainEnd > m_windowStart;
        if (!inside)
            continue;
        text(cursor, e.plainStart);
        node(k);
        // Moves past the child's text even when node() wrote nothing for it, as with a hidden
        // footnote link; otherwise the parent would show that text after all. The cursor never
        // moves back.
        cursor = std::max(cursor, e.plainEnd);
    }
    text(cursor, end);
}

// Maps one element to HTML and renders what it holds. Only names and values known here reach the
// page; an element that sets no tag shows its contents without one.
void Renderer::node(int index)
{
    const Xml::XmlElement& e = m_markup->elements().at(index);
    // The reader keeps no deeper elements; this walk recurses once a level,
    // so it takes no deeper ones from anywhere.
    if (e.depth >= Xml::MarkupText::kMaxNestingDepth) {
        text(e.plainStart, e.plainEnd);
        return;
    }
    const QVector<int>& kids = m_children.at(index);
    const QString name = e.getName();
    QString tag;
    QString closing = QStringLiteral("</span>");

    if (name == QLatin1String("br")) {
        m_run = 0;
        if (m_inPoem) {
            nextHemistich(true);
        } else {
            if (has(Flag::ShowEndOfLine))
                emitEndOfLine();
            *m_sink += QStringLiteral("<br/>");
        }
        // What a <br> left open holds (the rest of the item, in markup
        // written as HTML) follows the break; its own line break is no text.
        const QString& plain = m_markup->plainText();
        // The plain text has a line break for the tag itself. It is known by its source position,
        // which is where the tag opens; a line break from elsewhere in the element is kept as
        // text.
        const bool ownBreak = e.plainEnd > e.plainStart && plain.at(e.plainEnd - 1) == QLatin1Char('\n') &&
                              m_markup->sourceStart(e.plainEnd - 1) == e.openStart;
        children(e.plainStart, e.plainEnd - (ownBreak ? 1 : 0), kids);
        return;
    }
    if (name == QLatin1String("poem") && !m_inPoem) {
        poem(e, kids);
        return;
    }
    if (name == QLatin1String("lfootnote") || name == QLatin1String("lendnote")) {
        // Returns before the children, so the text of the link is dropped together with its tag. A
        // page break inside it is not lost: the cursor still stands before it, and the next text,
        // or the end of body(), writes it.
        if (has(Flag::HideFootnoteLinks))
            return;
        if (has(Flag::MainTextCopy) || has(Flag::NoScripts)) {
            tag = QStringLiteral("<sup>");
            closing = QStringLiteral("</sup>");
        } else {
            const QString id = e.getAttribute(QStringLiteral("noteId"));
            tag = QStringLiteral("<span class=\"%1\"")
                      .arg(name == QLatin1String("lfootnote") ? "vesk-lfootnote" : "vesk-lendnote");
            // An id with a comma could not be one field of an event text, so the link is shown
            // without an id.
            if (!id.isEmpty() && !id.contains(QLatin1Char(',')))
                tag += QStringLiteral(" noteid=\"%1\"").arg(attr(id));
            tag += QLatin1Char('>');
        }
    } else if (name == QLatin1String("heading")) {
        tag = QStringLiteral("<span class=\"vesk-heading\" level=\"%1\">")
                  .arg(number(e.getAttribute(QStringLiteral("level"))));
    } else if (name == QLatin1String("format")) {
        const QString kind = e.getAttribute(QStringLiteral("class"));
        if (kind == QLatin1String("Link")) {
            const QString symbol = e.getAttribute(QStringLiteral("Book"));
            // A link is drawn only for a book listed in one of the two settings. In all other
            // cases tag stays empty and the words of the link appear as ordinary text.
            const bool shown = has(Flag::ShowRelatedLinks) && !symbol.isEmpty() &&
                               (m_settings.bookSymbols.contains(symbol) ||
                                m_settings.relatedBooksTypeFilter.contains(symbol));
            bool ok = false;
            const QString argument = clickEventArgument(symbol, &ok);
            if (shown && ok && !symbol.contains(QLatin1Char('|'))) {
                tag = QStringLiteral("<span class=\"vesk-related-link\" book=\"%1\"").arg(attr(symbol));
                if (!has(Flag::NoScripts))
                    tag += eventAttribute("onclick",
                                          QStringLiteral("onRelatedBookLinkClicked,%1,%2,%3,%4,%5")
                                              .arg(argument, number(e.getAttribute(QStringLiteral("Jeld"))),
                                                   number(e.getAttribute(QStringLiteral("Page"))),
                                                   number(e.getAttribute(QStringLiteral("Id"))),
                                                   number(e.getAttribute(QStringLiteral("Section")))),
                                          true);
                tag += QLatin1Char('>');
            }
        } else if (kind == QLatin1String("sharh")) {
            tag = QStringLiteral("<span class=\"vesk-destination-link\" linkid=\"%1\">")
                      .arg(number(e.getAttribute(QStringLiteral("Id"))));
        } else if (kind == QLatin1String("ayah")) {
            tag = QStringLiteral("<span class=\"ayah\"");
            const QString surah = e.getAttribute(QStringLiteral("surah"));
            const QString ayah = e.getAttribute(QStringLiteral("ayah"));
            const QString toAyah = e.getAttribute(QStringLiteral("toayah"));
            // A null value means no such attribute. It is tested before number(), which would turn
            // it into a 0 that the book never gave.
            if (!surah.isNull())
                tag += QStringLiteral(" surah=\"%1\"").arg(number(surah));
            if (!ayah.isNull())
                tag += QStringLiteral(" ayah=\"%1\"").arg(number(ayah));
            if (!toAyah.isNull())
                tag += QStringLiteral(" toayah=\"%1\"").arg(number(toAyah));
            if (!surah.isNull() && !ayah.isNull() && !has(Flag::NoScripts))
                tag += eventAttribute(
                    "onclick", QStringLiteral("onAyahClicked,%1,%2").arg(number(surah), number(ayah)), true);
            tag += QLatin1Char('>');
        } else if (kind == QLatin1String("hadith")) {
            tag = QStringLiteral("<span class=\"hadith\">");
        }
    } else if (name == QLatin1String("b") || name == QLatin1String("i") || name == QLatin1String("u") ||
               name == QLatin1String("sup") || name == QLatin1String("sub")) {
        tag = QStringLiteral("<%1>").arg(name);
        closing = QStringLiteral("</%1>").arg(name);
    } else if (name == QLatin1String("span")) {
        const QString kind = e.getAttribute(QStringLiteral("class"));
        tag = isPlainClass(kind) ? QStringLiteral("<span class=\"%1\">").arg(kind) : QStringLiteral("<span>");
    }

    // Anything else shows its text only.
    if (tag.isEmpty()) {
        children(e.plainStart, e.plainEnd, kids);
        return;
    }
    // In a poem the element is opened again in every hemistich it spans.
    *m_sink += tag;
    // Registered after its tag is written and removed before its closing tag is, so that
    // nextHemistich() repeats the tags only for breaks that lie within the element.
    if (m_inPoem)
        m_openInPoem.push_back({tag, closing});
    children(e.plainStart, e.plainEnd, kids);
    if (m_inPoem)
        m_openInPoem.removeLast();
    *m_sink += closing;
}

// Writes a stretch of plain text, clipped to the window, in segments that have the same marks from
// start to end. Page marks are written between segments, in front of the text they precede.
void Renderer::text(int start, int end)
{
    start = std::max(start, m_windowStart);
    end = std::min(end, m_windowEnd);
    if (start >= end)
        return;
    // Cut where marks begin or end, where pages break and, in poems, at tabs.
    QVector<int> cuts{start, end};
    // The search begins past start, which is a cut already. For text 0 to 10 with mark bounds 0, 4
    // and 7 and a page break at 6, the cuts are 0, 4, 6, 7 and 10, which gives four segments.
    for (auto it = std::upper_bound(m_markBounds.cbegin(), m_markBounds.cend(), start);
         it != m_markBounds.cend() && *it < end; ++it)
        cuts << *it;
    for (int i = m_nextBreak; i < m_breaks.size() && m_breaks.at(i).first < end; ++i)
        if (m_breaks.at(i).first > start)
            cuts << m_breaks.at(i).first;
    if (m_inPoem) {
        const QString& plain = m_markup->plainText();
        for (int i = start; i < end; ++i)
            if (plain.at(i) == QLatin1Char('\t')) {
                // Cuts on both sides of the tab give it a segment of its own, which is how
                // segment() recognises it.
                cuts << i;
                if (i + 1 < end)
                    cuts << i + 1;
            }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (int i = 0; i + 1 < cuts.size(); ++i) {
        // Takes breaks at or before the segment, so one that fell in text that was not shown is
        // written here, late rather than never.
        while (m_nextBreak < m_breaks.size() && m_breaks.at(m_nextBreak).first <= cuts.at(i))
            pageMarkAt(m_breaks.at(m_nextBreak++).second);
        segment(cuts.at(i), cuts.at(i + 1));
    }
}

// Writes one segment, split where a run without spaces grows too long. m_run carries over from
// earlier segments, because a word cut by marks or tags is still one word to the browser.
void Renderer::segment(int start, int end)
{
    const QString& plain = m_markup->plainText();
    if (m_inPoem && end == start + 1 && plain.at(start) == QLatin1Char('\t')) {
        nextHemistich(false);
        m_run = 0;
        return;
    }
    int from = start;
    for (int i = start; i < end; ++i) {
        const QChar c = plain.at(i);
        if (c.isSpace()) {
            m_run = 0;
            continue;
        }
        // The second half of a surrogate pair is neither counted nor broken before, so a pair
        // stays in one piece.
        if (c.isLowSurrogate())
            continue;
        // A break goes before a letter, so that the marks on a letter stay
        // with it; a run of marks alone is broken anyway, at twice the length.
        const bool letter = Utility::CharProcess::isCountableChar(c) && !c.isMark();
        // In 450 letters without a space, breaks go before letters 201 and 401, giving pieces of
        // 200, 200 and 50. Where no letter comes, as in a long row of combining marks, the run is
        // cut at 400.
        if (m_run >= kMaxUnbrokenRun && (letter || m_run >= 2 * kMaxUnbrokenRun)) {
            // This writes nothing when the limit was reached in an earlier segment and i is still
            // at the start; the break opportunity is then written alone.
            piece(from, i);
            *m_sink += QStringLiteral("<wbr/>");
            from = i;
            m_run = 0;
        }
        ++m_run;
    }
    piece(from, end);
}

// Writes one run of text within the tags of its marks. It asks for the marks at its start only,
// which is enough because text() has cut at every place where a mark begins or ends.
void Renderer::piece(int start, int end)
{
    if (start >= end)
        return;
    const QString& plain = m_markup->plainText();
    QString shown = plain.mid(start, end - start);
    // Dropped only after the run was taken from the plain text, so positions and offsets still
    // count the diacritics. A run of nothing else is left out, along with its marks.
    if (!has(Flag::ShowDiacritics))
        shown.truncate(int(std::remove_if(shown.begin(), shown.end(), isDiacritic) - shown.begin()));
    if (shown.isEmpty())
        return;
    QString& o = *m_sink;
    QVector<const Mark*> active;
    // With mark A on 0 to 6 and mark B on 4 to 10, the runs are 0 to 4 in A, 4 to 6 in both and 6
    // to 10 in B. Each run closes its tags in reverse order, so the HTML nests although the marks
    // cross.
    for (int k : marksAt(start))
        active << &m_marks.at(k);
    for (const Mark* m : active)
        o += m->open;
    if (has(Flag::NoOffsets))
        o += shown.toHtmlEscaped();
    else
        o += QStringLiteral("<vesktext offset=\"%1\">%2</vesktext>")
                 .arg(m_markup->offsetAt(start))
                 .arg(shown.toHtmlEscaped());
    for (int i = active.size() - 1; i >= 0; --i)
        o += active.at(i)->close;
}

const QVector<int>& Renderer::marksAt(int position)
{
    // Text comes in order: the marks open here follow from those open at
    // the last place, unless that lay further on.
    if (position < m_marksAt) {
        // Starting over from the first mark gives the right result for any position; going forward
        // merely saves the work.
        m_nextMark = 0;
        m_openMarks.clear();
    }
    m_marksAt = position;
    for (; m_nextMark < m_marksByStart.size() && m_marks.at(m_marksByStart.at(m_nextMark)).start <= position;
         ++m_nextMark) {
        const int k = m_marksByStart.at(m_nextMark);
        // Inserted by index and not by start, which keeps the nesting order of marksOf() the same
        // in every run.
        m_openMarks.insert(std::lower_bound(m_openMarks.begin(), m_openMarks.end(), k), k);
    }
    // An end is exclusive, so a mark that ends right at this position is closed already. The
    // returned list is valid until the next call changes it.
    m_openMarks.erase(std::remove_if(m_openMarks.begin(), m_openMarks.end(),
                                     [this, position](int k) { return m_marks.at(k).end <= position; }),
                      m_openMarks.end());
    return m_openMarks;
}

void Renderer::emitEndOfLine()
{
    if (!has(Flag::NoMarks))
        *m_sink += QStringLiteral("<span class=\"vesk-eol\">\u00B6</span>");
}

void Renderer::pageMarkAt(int position)
{
    if (m_document)
        pageMark(m_document->getPageByPosition(position));
}

// Writes the page number in the digits of the book's language, with the plain number kept in the
// attribute, and after it a star to mark the page. A null page writes nothing.
void Renderer::pageMark(const std::shared_ptr<IPage>& page)
{
    if (!page)
        return;
    const QString pageNumber = page->getNumber();
    QString& o = *m_sink;
    o += QStringLiteral("<span class=\"vesk-page\" number=\"%1\"><span class=\"vesk-page-number\">%2</span>")
             .arg(attr(pageNumber),
                  attr(Utility::TextPreProcess::localizeDigit(pageNumber, QLocale(m_language))));
    if (!has(Flag::HidePageMarkSymbols) && !has(Flag::NoScripts)) {
        const auto section = page->getTopmostSection();
        bool numberOk = false;
        bool titleOk = false;
        const QString numberArgument = clickEventArgument(pageNumber.trimmed(), &numberOk);
        const QString titleArgument =
            clickEventArgument(section ? section->getTitle().trimmed() : QString(), &titleOk);
        // A number or title with a comma cannot go into the event text; the page number is then
        // shown without its star.
        if (numberOk && titleOk) {
            const bool marked = page->isMarked();
            o += QStringLiteral("<span class=\"vesk-page-mark\" marked=\"%1\"").arg(marked ? 1 : 0);
            // The first field is the state wanted after the click, so an unmarked page sends 1. A
            // page without a section sends 0 and an empty title. Chained arg() calls work here
            // because clickEventArgument() has turned any percent sign into an escape.
            o += eventAttribute("onclick", QStringLiteral("onPageMarkClicked,%1,%2,%3,%4")
                                               .arg(marked ? 0 : 1)
                                               .arg(numberArgument)
                                               .arg(section ? section->getSectionNumber() : 0)
                                               .arg(titleArgument));
            o += marked ? QStringLiteral(">\u2605</span>") : QStringLiteral(">\u2606</span>");
        }
    }
    o += QStringLiteral("</span>");
}

// Ends the current hemistich at a tab, or the whole line at a line break. Open elements are
// closed, innermost first, and opened again in the next one: bold text "a", tab, "b" becomes two
// hemistichs, each with its own b element, so each is complete HTML.
void Renderer::nextHemistich(bool newLine)
{
    for (int i = m_openInPoem.size() - 1; i >= 0; --i)
        m_hemistich += m_openInPoem.at(i).second;
    m_poemLines.last() << m_hemistich;
    m_hemistich.clear();
    if (newLine)
        m_poemLines.push_back({});
    for (const auto& tag : qAsConst(m_openInPoem))
        m_hemistich += tag.first;
}

// Renders the poem's contents into m_hemistich by pointing the sink there, and then writes the
// collected lines twice: as JSON in an attribute and as nested divs. A poem within a poem does not
// come here; node() treats it as an unknown element.
void Renderer::poem(const Xml::XmlElement& e, const QVector<int>& kids)
{
    m_inPoem = true;
    m_openInPoem.clear();
    m_poemLines = {QStringList()};
    m_hemistich.clear();
    QString* outer = m_sink;
    m_sink = &m_hemistich;
    children(e.plainStart, e.plainEnd, kids);
    // No tab or line break follows the last hemistich, so it is stored here.
    m_poemLines.last() << m_hemistich;
    m_sink = outer;
    m_inPoem = false;

    QJsonArray lines;
    QString fallback;
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    for (const QStringList& hemistichs : qAsConst(m_poemLines)) {
        bool blank = true;
        // A line with nothing but tags and spaces is dropped from both forms, for example the
        // empty first line of a poem that begins with a line break. A page number counts as text
        // and keeps its line.
        for (const QString& h : hemistichs)
            blank = blank && QString(h).remove(tags).trimmed().isEmpty();
        if (blank)
            continue;
        lines.append(QJsonObject{{QStringLiteral("hemistichs"), QJsonArray::fromStringList(hemistichs)}});
        fallback += QStringLiteral("<div class=\"line\">");
        for (const QString& h : hemistichs)
            fallback += QStringLiteral("<div class=\"hemistich\">%1</div>").arg(h);
        fallback += QStringLiteral("</div>");
    }
    QString& o = *m_sink;
    // The hemistichs are HTML already, so within the JSON they are escaped once more for the
    // attribute, while the divs below take them as they are.
    o += QStringLiteral("<div class=\"poem\" veskPoemObjectArray=\"%1\" veskPoemGap=\"50\"")
             .arg(attr(QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact))));
    const QString dir = e.getAttribute(QStringLiteral("dir"));
    if (dir == QLatin1String("ltr") || dir == QLatin1String("rtl"))
        o += QStringLiteral(" dir=\"%1\"").arg(dir);
    o += QLatin1Char('>') + fallback + QStringLiteral("</div>");
    m_poemLines.clear();
    m_openInPoem.clear();
}

// Lays out one page: header and page number, then the ranges, the footnotes gathered below them,
// and the footer. The first valid range decides which page and document are meant.
void Renderer::page(const RangeList& ranges)
{
    std::shared_ptr<IPage> page;
    std::shared_ptr<const IDocument> document;
    for (const auto& r : ranges) {
        if (r && r->isValid()) {
            page = r->getStartPage();
            document = r->getDocument();
            break;
        }
    }
    if (!page) {
        // Without a page there is nothing to lay out, so the ranges are written one after another
        // as in the plain view.
        for (const auto& r : ranges)
            if (r)
                range(*r);
        return;
    }
    // Sets the language before pageMark() localizes the number, since a page without a header has
    // rendered no range by then.
    for (const auto& r : ranges)
        if (r && r->isValid()) {
            documentOf(*r);
            break;
        }
    auto isType = [](const IRange& r, StoryType type) {
        auto s = r.getStory();
        return s && s->getType() == type;
    };
    auto storyPart = [&](StoryType type) -> std::shared_ptr<IRange> {
        // Header and footer come from the page itself, whether or not the caller listed them.
        // Ranges of these two types are therefore skipped below, or they would appear twice.
        auto story = document ? document->getStory(type, QString()) : nullptr;
        return story ? page->getRange(story) : nullptr;
    };
    const QString pageNumber = page->getNumber();
    out += QStringLiteral("<div class=\"vesk-page-layout\" number=\"%1\"><div class=\"vesk-page-header\">")
               .arg(attr(pageNumber));
    if (auto head = storyPart(StoryType::Header))
        range(*head);
    pageMark(page);
    out += QStringLiteral("</div>");
    bool notes = false;
    for (const auto& r : ranges) {
        if (!r || isType(*r, StoryType::Header) || isType(*r, StoryType::Footer))
            continue;
        // Footnotes are only noted in this pass and written in a second one, so they follow all
        // the main text wherever they stand in the list.
        if (isType(*r, StoryType::Footnote)) {
            notes = true;
            continue;
        }
        range(*r);
    }
    if (notes) {
        out += QStringLiteral("<div class=\"vesk-page-footnotes\">");
        for (const auto& r : ranges)
            if (r && isType(*r, StoryType::Footnote))
                range(*r, true);
        out += QStringLiteral("</div>");
    }
    if (auto foot = storyPart(StoryType::Footer)) {
        out += QStringLiteral("<div class=\"vesk-page-footer\">");
        range(*foot);
        out += QStringLiteral("</div>");
    }
    out += QStringLiteral("</div>");
}

} // namespace

// Makes a text fit to be one field of an event text, which stands in a quoted script string inside
// an attribute. The text cannot be passed on if it holds a comma, the separator of fields: ok
// becomes false and the result is empty. An empty text is valid, so callers have to look at ok and
// not at the result; ok itself may be null.
QString clickEventArgument(const QString& text, bool* ok)
{
    if (ok)
        *ok = !text.contains(QLatin1Char(','));
    if (text.contains(QLatin1Char(',')))
        return QString();
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
            c == QLatin1Char('.'))
            escaped += c;
        else
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return escaped;
}

VBKParser::VBKParser(ParserSettings settings)
    : IParser(std::move(settings)), m_pageBreaks(std::make_unique<PageBreakIndex>())
{}

// Defined where PageBreakIndex is a complete type, which the unique_ptr needs to delete it.
VBKParser::~VBKParser() = default;

QString VBKParser::parseRanges(const RangeList& ranges, Utility::IHighlighter* highlighter,
                               const RangeList& highlighted)
{
    // The Renderer lives for this call only, while the page break index is lent to it and keeps
    // its contents for the next call on the same book.
    Renderer renderer(m_settings, highlighter, highlighted, m_pageBreaks.get());
    // A fault of the book leaves its range out; the rest is still shown.
    try {
        if (m_settings.has(ParserSettings::PageLayout)) {
            renderer.page(ranges);
        } else {
            for (const auto& range : ranges)
                if (range)
                    renderer.range(*range);
        }
    } catch (const std::exception& e) {
        qWarning() << "Book markup could not be rendered:" << e.what();
    }
    return renderer.out;
}

// Accepts a RangeList, a single shared pointer to a const range, or a string of markup. The types
// are compared exactly and nothing is converted, so a pointer to a non-const range counts as
// another type and gives an empty result.
QString VBKParser::parse(const QVariant& data, Utility::IHighlighter* highlighter,
                         const RangeList& highlighted)
{
    if (data.userType() == qMetaTypeId<RangeList>())
        return parseRanges(data.value<RangeList>(), highlighter, highlighted);
    if (data.userType() == qMetaTypeId<std::shared_ptr<const IRange>>())
        return parseRanges({data.value<std::shared_ptr<const IRange>>()}, highlighter, highlighted);
    if (data.userType() == QMetaType::QString) {
        // Loose markup has no document, so there is no page break index to lend.
        Renderer renderer(m_settings, highlighter, highlighted, nullptr);
        renderer.markup(data.toString());
        return renderer.out;
    }
    return QString();
}

} // namespace Vesk::Document
