/*
 * Marks the query's hits in two ways. For plain texts it scores the tokens one by one and turns
 * their offsets into marks by UTF-16 index. For hit documents it takes tokens from a stored term
 * vector or a fresh analysis, has them cut into scored fragments, and joins the best ones as
 * escaped, tagged text. A LuceneException thrown while marking is logged and the result falls back
 * to what was found or to the escaped start of the text. The methods only read the members set by
 * the constructor and make their scorers anew.
 */
#include "search/lucene/Highlighter.h"

#include "core/search/Document.h"
#include "core/search/SearchSettings.h"
#include "search/lucene/Analyzers.h"
#include "search/lucene/Factory.h"
#include "search/lucene/FragmentHighlighter.h"
#include "search/lucene/LuceneText.h"

#include <lucene++/NullFragmenter.h>
#include <lucene++/QueryScorer.h>
#include <lucene++/SimpleHTMLFormatter.h>
#include <lucene++/TermPositionVector.h>

#include <QDebug>

#include <algorithm>

namespace Vesk::Search::LucenePlusPlus::Private {

using namespace Lucene;

namespace {
// Lucene++ counts code points; Qt strings count UTF-16 units. The UTF-16
// index of each code point, and one past the end.
QVector<int> utf16Positions(const QString& text)
{
    QVector<int> positions;
    positions.reserve(text.size() + 1);
    for (int i = 0; i < text.size(); ++i) {
        positions.append(i);
        // A surrogate pair is one code point, so its second unit gets no entry. For a text of a
        // letter, a pair and a letter the result is 0, 1, 3, 4: code point 2 starts at unit 3.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    // End offsets point one past a word, so a word that ends the text needs this entry too.
    positions.append(text.size());
    return positions;
}
} // namespace

Highlighter::Highlighter(const IndexSearcherPtr& searcher, const QueryPtr& query,
                         const boost::shared_ptr<DocAnalyzer>& analyzer, const SearchSettings& settings)
    : m_query(query), m_analyzer(analyzer)
{
    if (searcher)
        m_reader = searcher->getIndexReader();
    // Without highlight settings m_settings stays null, which canMark() and getInjectionElements()
    // take as "mark nothing".
    if (!settings.highlightSettings)
        return;
    m_settings = settings.highlightSettings->clone();
    // With settings of any other kind the length stays 0, and highlightText() then keeps the text
    // in one piece.
    if (auto* lengths = dynamic_cast<const FragmentLengthHighlightSettings*>(m_settings.get()))
        m_fragmentLength = lengths->fragmentLength;
    // A count of 0 asks for as many as 100 fragments, not for none.
    m_fragmentCount = m_settings->fragmentCount == 0 ? 100 : m_settings->fragmentCount;
    if (m_analyzer)
        m_positionGap = m_analyzer->getPositionIncrementGap(String());
    // If both lists are empty, highlightDocument() takes the fields of each document instead.
    m_fields = m_settings->highlightFields.isEmpty() ? settings.fieldNames : m_settings->highlightFields;
    m_mainField = m_settings->mainField;
}

Highlighter::~Highlighter() = default;

// The analyzer is used unchecked, so callers must have made sure that there is one.
TokenStreamPtr Highlighter::tokens(const QString& field, const QString& text) const
{
    // The thread's own stream of the analyzer, set to the text: each text is
    // read to its end before the next one is.
    return m_analyzer->reusableTokenStream(toWide(field), newLucene<StringReader>(toWide(text)));
}

QVector<Xml::XmlInjectionElement> Highlighter::getInjectionElements(const QString& text) const
{
    QVector<Xml::XmlInjectionElement> marks;
    if (!m_settings || (m_settings->preTag.isEmpty() && m_settings->postTag.isEmpty()) || !m_query ||
        !m_analyzer || text.isEmpty())
        return marks;
    try {
        QueryScorerPtr scorer = newLucene<QueryScorer>(m_query);
        TokenStreamPtr stream = tokens(m_mainField, text);
        // The scorer may hand back a stream of its own in place of the one given. The offsets must
        // be taken from the stream that is read below, hence only after this swap.
        if (TokenStreamPtr scored = scorer->init(stream))
            stream = scored;
        OffsetAttributePtr offsets = stream->addAttribute<OffsetAttribute>();
        // The scorer gathers its scores per fragment and needs one started before the first token.
        // An empty one will do, as only the token scores are used here.
        scorer->startFragment(newLucene<Lucene::TextFragment>(newLucene<StringBuffer>(), 0, 0));
        const QVector<int> positions = utf16Positions(text);
        // Offsets outside the text are pulled to its start or end. The list holds at least the end
        // position, so the upper bound is never negative.
        const auto at = [&positions](int32_t offset) {
            return positions.at(std::clamp(offset, 0, int32_t(positions.size() - 1)));
        };
        stream->reset();
        while (stream->incrementToken()) {
            if (scorer->getTokenScore() <= 0)
                continue;
            // Several forms of a word share its characters: one mark each.
            const int start = at(offsets->startOffset());
            const int end = at(offsets->endOffset());
            // A token that starts inside the last mark widens it: 3 to 8 followed by 3 to 10 gives
            // one mark from 3 to 10. One that starts exactly at 8 gets its own mark.
            if (!marks.isEmpty() && start < marks.last().end) {
                marks.last().end = std::max(marks.last().end, end);
                continue;
            }
            marks.append({start, end, m_settings->preTag, m_settings->postTag});
        }
        stream->end();
        stream->close();
    } catch (const LuceneException& error) {
        // Marks found before the failure are still returned.
        qDebug() << "The hits of a text could not be marked:" << fromWide(error.getError());
    }
    std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return marks;
}

// One of the two tags is enough. The fragment methods rely on this check before they use the
// settings, the query or the analyzer.
bool Highlighter::canMark() const
{
    return m_settings && !(m_settings->preTag.isEmpty() && m_settings->postTag.isEmpty()) && m_query &&
           m_analyzer;
}

QString Highlighter::highlightText(const TokenStreamPtr& stream, const QString& text) const
{
    QString result;
    try {
        // Callers pass a null stream when analysis failed; throwing here leads through the handler
        // below to the escaped start of the text.
        if (!stream)
            boost::throw_exception(
                LuceneException(L"The text has no tokens", LuceneException::IllegalArgument));
        // Made for each text: scorers and fragmenters keep the state of one
        // text, and a highlighter serves the worker and the views at once.
        auto scorer = newLucene<SpanScorer>(m_query);
        FragmenterPtr fragmenter;
        if (m_fragmentLength > 0) {
            auto sentences = newLucene<RegexFragmenter>();
            sentences->targetLength = m_fragmentLength;
            sentences->incrementGapThreshold = m_positionGap;
            sentences->slop = 0.5;
            // The fragmenter and the highlighter share one scorer, so the hits kept whole are
            // those of the very text being scored.
            fragmenter = newLucene<SpanFragmenter>(scorer, sentences);
        } else {
            fragmenter = newLucene<NullFragmenter>();
        }
        auto highlighter = newLucene<CustomLuceneHighlighter>(
            newLucene<SimpleHTMLFormatter>(toWide(m_settings->preTag), toWide(m_settings->postTag)),
            newLucene<HTMLEncoder>(), scorer);
        highlighter->setTextFragmenter(fragmenter);
        // Merging contiguous fragments keeps a separator from appearing where no text was left
        // out. The lower bound of 1 guards against a negative count.
        const Collection<Lucene::TextFragmentPtr> fragments =
            highlighter->bestTextFragments(stream, toWide(text), true, std::max(1, m_fragmentCount));
        bool reachedEnd = false;
        for (const Lucene::TextFragmentPtr& fragment : fragments) {
            if (!fragment || fragment->getScore() <= 0)
                continue;
            // Fragment 0 starts the text, so nothing was left out before it when it comes first.
            // With fragments 4 and 0, in that order, both get a separator in front.
            if (fragment->getFragNum() > 0 || !result.isEmpty())
                result += m_settings->separator;
            result += fromWide(fragment->toString());
            const auto* own = dynamic_cast<const TextFragment*>(fragment.get());
            // Overwritten for each fragment shown, so in the end it speaks of the last one
            // appended, which decides on the closing separator.
            reachedEnd = own && own->reachesEnd();
        }
        if (!result.isEmpty() && !reachedEnd)
            result += m_settings->separator;
    } catch (const LuceneException& error) {
        qDebug() << "The hits of a field could not be marked:" << fromWide(error.getError());
    }
    if (!result.isEmpty())
        return result;
    // No hit: the start of the text, escaped as marked text is.
    const int shown =
        m_fragmentLength > 0 ? m_fragmentLength * std::max(1, m_fragmentCount) : int(text.size());
    // With a length of 100 and 3 fragments, at most 300 UTF-16 units are shown; without a length
    // the whole text is. Cutting comes before escaping, so that no entity is cut in half.
    if (text.size() > shown)
        return text.left(shown).toHtmlEscaped() + m_settings->separator;
    return text.toHtmlEscaped();
}

QString Highlighter::highlightFragments(const QString& field, const QString& text) const
{
    if (!canMark())
        return text.toHtmlEscaped();
    TokenStreamPtr stream;
    try {
        stream = tokens(field, text);
    } catch (const LuceneException& error) {
        qDebug() << "The hits of a field could not be marked:" << fromWide(error.getError());
        return highlightText(TokenStreamPtr(), text);
    }
    return highlightText(stream, text);
}

QString Highlighter::highlightField(const HighlightedDocument& document, const QString& field) const
{
    const QStringList values = document.getOriginalFieldValues(field);
    // Joined by one blank because the token offsets of several values are laid out that way;
    // another joint would shift the marks of every value after the first.
    const QString text = values.join(QLatin1Char(' '));
    if (values.isEmpty() || !canMark())
        return text.toHtmlEscaped();
    const String wideField = toWide(field);
    TokenStreamPtr stream;
    try {
        // A stored vector spares analysing the text again.
        if (m_reader && document.getId() >= 0 && document.getId() < m_reader->maxDoc()) {
            // A read function may have changed the values since they were
            // indexed: a vector past their end is not theirs.
            stream = vectorTokenStream(boost::dynamic_pointer_cast<TermPositionVector>(
                                           m_reader->getTermFreqVector(document.getId(), wideField)),
                                       int32_t(toWide(text).size()));
        }
        // Reached when there is no usable vector. A single value needs no gaps or shifted offsets,
        // so the plain stream serves it.
        if (!stream)
            stream = values.size() == 1 ? tokens(field, values.first())
                                        : valuesTokenStream(values, wideField, m_analyzer);
    } catch (const LuceneException& error) {
        qDebug() << "The hits of a field could not be marked:" << fromWide(error.getError());
        stream.reset();
    }
    return highlightText(stream, text);
}

void Highlighter::highlightDocument(HighlightedDocument& document) const
{
    if (!canMark())
        return;
    // The document's own field names serve when neither the highlight settings nor the search
    // named any.
    const QStringList fields = m_fields.isEmpty() ? document.getFieldNames() : m_fields;
    for (const QString& field : fields) {
        // Each value is analysed on its own here, so fragments never span two values, and a value
        // without hits still adds its escaped start.
        if (m_settings->valueByValueFields.contains(field)) {
            for (const QString& value : document.getOriginalFieldValues(field))
                document.addFieldHighlightedValue(field, highlightFragments(field, value));
            continue;
        }
        if (document.getOriginalFieldValues(field).isEmpty())
            continue;
        document.setFieldHighlightedValue(field, highlightField(document, field));
    }
}

} // namespace Vesk::Search::LucenePlusPlus::Private
