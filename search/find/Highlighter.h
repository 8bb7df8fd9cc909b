#pragma once

#include "core/search/Analyzer.h"
#include "core/text/IHighlighter.h"
#include "platform/os/Export.h"

#include <QString>

#include <memory>

namespace Vesk::Utility {
class TextHighlighter;
}

namespace Vesk::Search {
class HighlightedDocument;
class HighlightSettings;
struct SearchSettings;
} // namespace Vesk::Search

namespace Vesk::Search::Find {

// Marks the hits of a find: the query's words, found by the rules of
// TextFinder, between the marks of the run's highlight settings. Made on the
// search's worker; read-only afterwards, so any thread may use it.
class VESK_EXPORT Highlighter : public Vesk::Utility::IHighlighter
{
public:
    // Without highlight settings nothing is marked.
    Highlighter(const QString& text, const Analyzer& analyzer, const SearchSettings* settings);
    ~Highlighter() override;

    QString highlight(const QString& text) const override;
    QVector<Xml::XmlInjectionElement> getInjectionElements(const QString& text) const override;

    // Marks the fields of a document that the settings name (all of them
    // when they name none), joined by a blank unless a field is marked
    // value by value.
    void highlightDocument(HighlightedDocument& document) const;

private:
    QString m_text;
    Analyzer m_analyzer;
    std::unique_ptr<HighlightSettings> m_settings;
    std::unique_ptr<Utility::TextHighlighter> m_highlighter;
};

} // namespace Vesk::Search::Find
