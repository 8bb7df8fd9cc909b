/*
 * Puts opening and closing tags around stretches of a text. A subclass's getInjectionElements
 * names the stretches as plain-text positions; highlight writes them into escaped plain text,
 * while highlightXml and highlightRange parse markup first and map the positions back to it
 * through insertMarks. highlightRange can also limit the marks to given parts of the range.
 * extractInjectionElementsByHighlight goes the other way and reads the marks back from text that
 * already carries the tags.
 */
#include "core/text/IHighlighter.h"

#include "core/document/IRange.h"
#include "core/text/CharProcess.h"
#include "core/xml/MarkupText.h"
#include "core/xml/PlainCharReader.h"
#include "core/xml/XmlHelper.h"

#include <algorithm>
#include <utility>

namespace Vesk::Utility {

IHighlighter::~IHighlighter() = default;

// Marks are expected in ascending order, since `next` is where the last one ended and no mark may
// start before it. Marks 0 to 5 and 3 to 8 therefore come out as 0 to 5 and 5 to 8, and the tags
// never cross.
QString IHighlighter::highlight(const QString& text) const
{
    const QVector<Xml::XmlInjectionElement> marks = getInjectionElements(text);
    QString out;
    out.reserve(text.size() + marks.size() * 40);
    int next = 0;
    for (const Xml::XmlInjectionElement& mark : marks) {
        // Whole characters: no tag goes between two halves of one.
        const int start = std::clamp(mark.start - (CharProcess::splitsCharacter(text, mark.start) ? 1 : 0),
                                     next, int(text.size()));
        const int end = std::clamp(mark.end + (CharProcess::splitsCharacter(text, mark.end) ? 1 : 0), start,
                                   int(text.size()));
        // Escaping is done piece by piece, after cutting, because the marks' positions count
        // unescaped characters.
        out += text.mid(next, start - next).toHtmlEscaped();
        out += mark.open + text.mid(start, end - start).toHtmlEscaped() + mark.close;
        next = end;
    }
    out += text.mid(next).toHtmlEscaped();
    return out;
}

namespace {

// Inserts the marks (plain-text positions of the parsed markup) into the
// markup; a mark that an element boundary cuts is closed before it and
// opened again after it.
QString insertMarks(const QString& markup, const Xml::MarkupText& parsed,
                    const QVector<Xml::XmlInjectionElement>& marks)
{
    const QString& plain = parsed.plainText();
    // (position in the markup, text to insert); closes sort before opens
    // at one position so that touching marks stay separate.
    QVector<std::pair<std::pair<int, int>, QString>> inserts;
    // A line break read from <br/> is no text to mark.
    auto isText = [&](int i) {
        const int at = parsed.sourceStart(i);
        return !(plain.at(i) == QLatin1Char('\n') && markup.at(at) == QLatin1Char('<'));
    };
    // A tag in CDATA text would be text: the section is closed around it.
    auto inMarkup = [&](int at, const QString& tag) {
        // Closing and reopening the section leaves the text on both sides in CDATA, with the tag
        // between them as real markup.
        return parsed.isInCdata(at) ? QLatin1String("]]>") + tag + QLatin1String("<![CDATA[") : tag;
    };
    for (const Xml::XmlInjectionElement& mark : marks) {
        // Whole characters: no tag goes between two halves of one.
        int end = std::min(mark.end, int(plain.size()));
        end += CharProcess::splitsCharacter(plain, end) ? 1 : 0;
        int i = std::max(mark.start, 0);
        i -= CharProcess::splitsCharacter(plain, i) ? 1 : 0;
        // Each turn takes the longest run of characters that touch in the markup and gives it a
        // tag pair of its own. In "ab<i>cd</i>" a mark from 1 to 3 finds b ending at 2 but c
        // starting at 5, so b and c are wrapped separately and the <i> element stays properly
        // nested.
        while (i < end) {
            if (!isText(i)) {
                ++i;
                continue;
            }
            int j = i + 1;
            // sourceEnd(j) is where character j - 1 ends: nothing between.
            while (j < end && isText(j) && parsed.sourceStart(j) == parsed.sourceEnd(j))
                ++j;
            inserts.push_back({{parsed.sourceStart(i), 1}, inMarkup(parsed.sourceStart(i), mark.open)});
            inserts.push_back({{parsed.sourceEnd(j), 0}, inMarkup(parsed.sourceEnd(j), mark.close)});
            i = j;
        }
    }
    // Only position and kind are compared, so inserts equal in both keep the order in which they
    // were made. The copying below needs ascending positions, as it only moves forward through the
    // markup.
    std::stable_sort(inserts.begin(), inserts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QString out;
    out.reserve(markup.size() + inserts.size() * 40);
    int copied = 0;
    for (const auto& insert : inserts) {
        out += markup.midRef(copied, insert.first.first - copied);
        out += insert.second;
        copied = insert.first.first;
    }
    out += markup.midRef(copied);
    // U+0000 is no text (the reader passes over it), but next to a mark's
    // tag the reader refuses it.
    return Xml::MarkupText::withoutNul(out);
}

} // namespace

QString IHighlighter::highlightXml(const QString& markup) const
{
    const Xml::MarkupText parsed(markup);
    // Without a sound parse there are no positions to map, so the markup goes back unchanged.
    if (!parsed.isWellFormed())
        return markup;
    return insertMarks(markup, parsed, getInjectionElements(parsed.plainText()));
}

QString IHighlighter::highlightRange(const std::shared_ptr<const Document::IRange>& range,
                                     const QVector<std::shared_ptr<const Document::IRange>>& ranges) const
{
    if (!range)
        return QString();
    const QString markup = range->getXml().getStructuredContent();
    Xml::MarkupText parsed;
    // A reader that was set is reset to this range's markup, so the call changes the shared reader
    // although the method is const.
    if (m_reader) {
        m_reader->reset(markup);
        parsed = m_reader->text();
    } else {
        parsed = Xml::MarkupText(markup);
    }
    if (!parsed.isWellFormed())
        return markup;
    QVector<Xml::XmlInjectionElement> marks = getInjectionElements(parsed.plainText());
    // An empty `ranges` leaves the whole range marked. If it has entries but none meets the range,
    // no window is made and every mark is dropped.
    if (!ranges.isEmpty()) {
        // The parts of the range to mark, as plain-text windows.
        QVector<std::pair<int, int>> windows;
        for (const auto& part : ranges) {
            if (!part)
                continue;
            const auto common = range->getIntersectionRange(*part);
            if (!common)
                continue;
            // The boundaries are found as countable offsets, which skip white space and vowel
            // marks, so they must be turned into plain-text indices before they can be compared
            // with the marks.
            const int from = range->findBoundary(common->getStartBoundary(), Document::RangeUnit::Countable);
            const int to = range->findBoundary(common->getEndBoundary(), Document::RangeUnit::Countable);
            if (from < 0 || to < from)
                continue;
            windows.push_back({parsed.startIndex(from), parsed.endIndex(to)});
        }
        QVector<Xml::XmlInjectionElement> clipped;
        for (const Xml::XmlInjectionElement& mark : qAsConst(marks)) {
            // A mark is cut to each window it meets: 2 to 10 with windows 0 to 4 and 8 to 12 gives
            // 2 to 4 and 8 to 10. Pieces that would be empty are left out.
            for (const auto& window : qAsConst(windows)) {
                const int start = std::max(mark.start, window.first);
                const int end = std::min(mark.end, window.second);
                if (start < end)
                    clipped.append(Xml::XmlInjectionElement{start, end, mark.open, mark.close});
            }
        }
        // Windows follow the order of `ranges`, so the pieces of one mark may come out unsorted.
        std::sort(clipped.begin(), clipped.end(),
                  [](const auto& a, const auto& b) { return a.start < b.start; });
        marks = clipped;
    }
    return insertMarks(markup, parsed, marks);
}

// The reader is shared with the caller; null makes highlightRange parse the markup by itself
// again.
void IHighlighter::setPlainCharReader(std::shared_ptr<Xml::PlainCharReader> reader)
{
    m_reader = std::move(reader);
}

// Positions count decoded text without the tags: with [ and ] as tags, "a[b&amp;c]" gives one mark
// from 1 to 4. Tags are matched character by character, so they must be written exactly as in the
// text.
QVector<Xml::XmlInjectionElement>
extractInjectionElementsByHighlight(const QString& highlighted, const QString& open, const QString& close)
{
    QVector<Xml::XmlInjectionElement> marks;
    // Empty tags match everywhere without moving forward; with both empty the loop would never
    // end.
    if (open.isEmpty() || close.isEmpty())
        return marks;
    int plain = 0;
    int i = 0;
    int start = -1;
    QString pending;
    auto flush = [&] {
        // Text is gathered up to the next tag and decoded in one go, so that an entity is never
        // decoded in halves.
        plain += Xml::XmlHelper::decodeEntities(pending).size();
        pending.clear();
    };
    while (i < highlighted.size()) {
        if (start < 0 && highlighted.midRef(i, open.size()) == open) {
            flush();
            start = plain;
            i += open.size();
            continue;
        }
        if (start >= 0 && highlighted.midRef(i, close.size()) == close) {
            flush();
            if (plain > start)
                marks.append(Xml::XmlInjectionElement{start, plain, open, close});
            start = -1;
            i += close.size();
            continue;
        }
        pending += highlighted.at(i++);
    }
    flush();
    // A mark still open at the end of the text runs to that end.
    if (start >= 0 && plain > start)
        marks.append(Xml::XmlInjectionElement{start, plain, open, close});
    return marks;
}

AllContentHighlighter::AllContentHighlighter()
    : AllContentHighlighter(searchResultOpenTag(), searchResultCloseTag())
{}

AllContentHighlighter::AllContentHighlighter(QString open, QString close)
    : m_open(std::move(open)), m_close(std::move(close))
{}

QVector<Xml::XmlInjectionElement> AllContentHighlighter::getInjectionElements(const QString& text) const
{
    // Empty text gets no mark, so no empty tag pair is written.
    if (text.isEmpty())
        return {};
    return {Xml::XmlInjectionElement{0, int(text.size()), m_open, m_close}};
}

QString searchResultOpenTag()
{
    return QStringLiteral("<span class='vesk-searchresult'>");
}

QString searchResultCloseTag()
{
    return QStringLiteral("</span>");
}

} // namespace Vesk::Utility
