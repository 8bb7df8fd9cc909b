/*
 * Marks the words of a find in plain strings and in the fields of a document. The constructor
 * fixes the settings and the text highlighter, and the other functions only read them. Without
 * highlight settings there is no text highlighter, and highlightDocument leaves the document as it
 * is.
 */
#include "search/find/Highlighter.h"

#include "core/search/Document.h"
#include "core/search/SearchSettings.h"
#include "core/text/TextHighlighter.h"

namespace Vesk::Search::Find {

Highlighter::Highlighter(const QString& text, const Analyzer& analyzer, const SearchSettings* settings)
    : m_text(text), m_analyzer(analyzer)
{
    if (!settings || !settings->highlightSettings)
        return;
    // An own copy, so the defaults filled in below do not reach the caller's settings.
    m_settings = settings->highlightSettings->clone();
    if (!m_settings->preTag.isEmpty() || !m_settings->postTag.isEmpty()) {
        // If these names are empty too, highlightDocument takes the fields the document has.
        if (m_settings->highlightFields.isEmpty())
            m_settings->highlightFields = settings->fieldNames;
        if (m_settings->fragmentCount == 0)
            m_settings->fragmentCount = 100;
    }
    Utility::TextHighlighterSettings marks(false, true, QStringLiteral("<span class='vesk-searchresult'>"),
                                           QStringLiteral("</span>"));
    // The marks of the settings replace the ones given above, even when they are empty.
    marks.beginMark = m_settings->preTag;
    marks.endMark = m_settings->postTag;
    m_highlighter = std::make_unique<Utility::TextHighlighter>(m_text, marks);
}

Highlighter::~Highlighter() = default;

QString Highlighter::highlight(const QString& text) const
{
    return m_highlighter ? m_highlighter->highlight(text) : IHighlighter::highlight(text);
}

QVector<Xml::XmlInjectionElement> Highlighter::getInjectionElements(const QString& text) const
{
    return m_highlighter ? m_highlighter->getInjectionElements(text) : QVector<Xml::XmlInjectionElement>();
}

void Highlighter::highlightDocument(HighlightedDocument& document) const
{
    if (!m_highlighter)
        return;
    const QStringList fields =
        m_settings->highlightFields.isEmpty() ? document.getFieldNames() : m_settings->highlightFields;
    for (const QString& field : fields) {
        const QStringList values = document.getOriginalFieldValues(field);
        // Joined values are searched as one text, so "red" and "fox" can match "red fox" across
        // the border; value by value they cannot.
        if (m_settings->valueByValueFields.contains(field)) {
            for (const QString& value : values)
                document.addFieldHighlightedValue(field, highlight(value));
        } else {
            document.setFieldHighlightedValue(field, highlight(values.join(QLatin1Char(' '))));
        }
    }
}

} // namespace Vesk::Search::Find
