#include "search/lucene/Highlighter.h"

#include "core/search/Document.h"
#include "core/search/SearchSettings.h"
#include "search/lucene/Analyzers.h"
#include "search/lucene/Factory.h"
#include "search/lucene/LuceneText.h"

#include <lucene++/Highlighter.h>
#include <lucene++/NullFragmenter.h>
#include <lucene++/QueryScorer.h>
#include <lucene++/Encoder.h>
#include <lucene++/SimpleHTMLFormatter.h>
#include <lucene++/SimpleSpanFragmenter.h>
#include <lucene++/TextFragment.h>

#include <QDebug>

#include <algorithm>

namespace Vesk::Search::LucenePlusPlus::Private {

using namespace Lucene;

namespace {
// Escapes what HTML gives a meaning and nothing more: the contrib encoder
// writes every letter outside ASCII as a numeric entity.
class HTMLEncoder : public Encoder
{
public:
    String encodeText(const String& originalText) override
    {
        String out;
        out.reserve(originalText.size());
        for (const wchar_t c : originalText) {
            switch (c) {
            case L'"':
                out += L"&quot;";
                break;
            case L'&':
                out += L"&amp;";
                break;
            case L'<':
                out += L"&lt;";
                break;
            case L'>':
                out += L"&gt;";
                break;
            default:
                out += c;
            }
        }
        return out;
    }
};

// Lucene++ counts code points; Qt strings count UTF-16 units. The UTF-16
// index of each code point, and one past the end.
QVector<int> utf16Positions(const QString& text)
{
    QVector<int> positions;
    positions.reserve(text.size() + 1);
    for (int i = 0; i < text.size(); ++i) {
        positions.append(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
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
    if (!settings.highlightSettings)
        return;
    m_settings = settings.highlightSettings->clone();
    if (auto* lengths = dynamic_cast<const FragmentLengthHighlightSettings*>(m_settings.get()))
        m_fragmentLength = lengths->fragmentLength;
    m_fragmentCount = m_settings->fragmentCount == 0 ? 100 : m_settings->fragmentCount;
    m_fields = m_settings->highlightFields.isEmpty() ? settings.fieldNames : m_settings->highlightFields;
    m_mainField = m_settings->mainField;
}

Highlighter::~Highlighter() = default;

TokenStreamPtr Highlighter::tokens(const QString& field, const QString& text) const
{
    return m_analyzer->tokenStream(toWide(field), newLucene<StringReader>(toWide(text)));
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
        if (TokenStreamPtr scored = scorer->init(stream))
            stream = scored;
        OffsetAttributePtr offsets = stream->addAttribute<OffsetAttribute>();
        scorer->startFragment(newLucene<TextFragment>(newLucene<StringBuffer>(), 0, 0));
        const QVector<int> positions = utf16Positions(text);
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
            if (!marks.isEmpty() && start < marks.last().end) {
                marks.last().end = std::max(marks.last().end, end);
                continue;
            }
            marks.append({start, end, m_settings->preTag, m_settings->postTag});
        }
        stream->end();
        stream->close();
    } catch (const LuceneException& error) {
        qDebug() << "The hits of a text could not be marked:" << fromWide(error.getError());
    }
    std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return marks;
}

QString Highlighter::highlightFragments(const QString& field, const QString& text) const
{
    QString result;
    try {
        QueryScorerPtr scorer = newLucene<QueryScorer>(m_query);
        Lucene::HighlighterPtr highlighter = newLucene<Lucene::Highlighter>(
            newLucene<SimpleHTMLFormatter>(toWide(m_settings->preTag), toWide(m_settings->postTag)),
            EncoderPtr(new HTMLEncoder()), scorer);
        if (m_fragmentLength > 0)
            highlighter->setTextFragmenter(newLucene<SimpleSpanFragmenter>(scorer, m_fragmentLength));
        else
            highlighter->setTextFragmenter(newLucene<NullFragmenter>());
        const Collection<TextFragmentPtr> fragments = highlighter->getBestTextFragments(
            tokens(field, text), toWide(text), true, std::max(1, m_fragmentCount));
        bool reachedEnd = false;
        for (const TextFragmentPtr& fragment : fragments) {
            if (!fragment || fragment->getScore() <= 0)
                continue;
            if (fragment->getFragNum() > 0 || !result.isEmpty())
                result += m_settings->separator;
            result += fromWide(fragment->toString());
            reachedEnd = fragment->textEndPos >= int32_t(toWide(text).size());
        }
        if (!result.isEmpty() && !reachedEnd)
            result += m_settings->separator;
    } catch (const LuceneException& error) {
        qDebug() << "The hits of a field could not be marked:" << fromWide(error.getError());
    }
    if (!result.isEmpty())
        return result;
    // No hit: the start of the text, escaped as marked text is.
    const int shown = m_fragmentLength > 0 ? m_fragmentLength * std::max(1, m_fragmentCount) : int(text.size());
    if (text.size() > shown)
        return text.left(shown).toHtmlEscaped() + m_settings->separator;
    return text.toHtmlEscaped();
}

void Highlighter::highlightDocument(HighlightedDocument& document) const
{
    if (!m_settings || (m_settings->preTag.isEmpty() && m_settings->postTag.isEmpty()) || !m_query ||
        !m_analyzer)
        return;
    const QStringList fields = m_fields.isEmpty() ? document.getFieldNames() : m_fields;
    for (const QString& field : fields) {
        const QStringList values = document.getFieldValues(field);
        if (values.isEmpty())
            continue;
        document.setFieldHighlightedValue(field, highlightFragments(field, values.join(QLatin1Char(' '))));
    }
}

} // namespace Vesk::Search::LucenePlusPlus::Private
