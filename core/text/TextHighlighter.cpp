/*
 * Finds where the given texts occur in another text and returns the spans to mark. The
 * constructors reduce their input to a list of needles, each holding at least one word.
 * getInjectionElements() runs a fresh TextFinder for every needle, then sorts and merges the spans
 * so that no two marks overlap or touch. The needles stay fixed after construction, so one
 * highlighter can serve many texts.
 */
#include "core/text/TextHighlighter.h"

#include "core/text/TextFinder.h"

#include <algorithm>

namespace Vesk::Utility {

TextHighlighterSettings::TextHighlighterSettings(bool wholeWords_, bool eachWord_, const QString& beginMark_,
                                                 const QString& endMark_)
    : wholeWords(wholeWords_), eachWord(eachWord_), beginMark(beginMark_), endMark(endMark_)
{}

TextHighlighter::TextHighlighter(const QString& text, const TextHighlighterSettings& settings)
    : TextHighlighter(QStringList{text}, settings)
{}

TextHighlighter::TextHighlighter(const QStringList& texts, const TextHighlighterSettings& settings)
    : m_settings(settings)
{
    for (const QString& text : texts) {
        if (m_settings.eachWord) {
            // Split as the finder splits, keeping the words as written.
            const QStringList words = text.split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            for (const QString& word : words) {
                if (!TextFinder::tokenizeText(word).isEmpty())
                    m_needles.append(word);
            }
        } else if (!TextFinder::tokenizeText(text).isEmpty()) {
            m_needles.append(text);
        }
    }
}

QVector<Xml::XmlInjectionElement> TextHighlighter::getInjectionElements(const QString& text) const
{
    QVector<QPair<int, int>> spans;
    TextFinderSettings finderSettings;
    finderSettings.wholeWords = m_settings.wholeWords;
    for (const QString& needle : m_needles) {
        TextFinder finder(needle, finderSettings);
        finder.reset(text);
        while (finder.next())
            spans.append({finder.offset(), finder.offset() + finder.length()});
    }
    // Pairs sort by start, then by end, so a span can only meet the last mark made.
    std::sort(spans.begin(), spans.end());
    QVector<Xml::XmlInjectionElement> marks;
    for (const auto& span : qAsConst(spans)) {
        // Touching spans join too: [2,5) and [5,8) give [2,8). The max keeps the mark's end when a
        // span lies inside it: [2,9) then [4,6) stays [2,9).
        if (!marks.isEmpty() && span.first <= marks.last().end) {
            marks.last().end = std::max(marks.last().end, span.second);
            continue;
        }
        marks.append(
            Xml::XmlInjectionElement{span.first, span.second, m_settings.beginMark, m_settings.endMark});
    }
    return marks;
}

} // namespace Vesk::Utility
