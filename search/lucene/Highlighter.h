#pragma once

#include "core/text/IHighlighter.h"
#include "platform/os/Export.h"

#include <lucene++/LuceneHeaders.h>

#include <QStringList>

#include <memory>

namespace Vesk::Search {
class HighlightSettings;
class HighlightedDocument;
struct SearchSettings;
} // namespace Vesk::Search

namespace Vesk::Search::LucenePlusPlus::Private {

class DocAnalyzer;

// Marks the hits of one search in texts and in hit documents: whole texts
// for book pages, fragments around the hits for result rows.
class VESK_EXPORT Highlighter : public Utility::IHighlighter
{
public:
    Highlighter(const Lucene::IndexSearcherPtr& searcher, const Lucene::QueryPtr& query,
                const boost::shared_ptr<DocAnalyzer>& analyzer, const SearchSettings& settings);
    ~Highlighter() override;

    // The words of the text the query finds, by the text's characters.
    QVector<Xml::XmlInjectionElement> getInjectionElements(const QString& text) const override;
    // Sets the highlighted values of the document's fields: the fragments
    // around their hits, joined by the separator; the start of a field
    // without hits. Fields marked value by value get one result per value.
    void highlightDocument(HighlightedDocument& document) const;
    // The fragments of one text, as highlightDocument() makes them.
    QString highlightFragments(const QString& field, const QString& text) const;
    // The fragments of all the values of a document's field, read from the
    // index's term vector when it stores one with offsets.
    QString highlightField(const HighlightedDocument& document, const QString& field) const;

private:
    Lucene::TokenStreamPtr tokens(const QString& field, const QString& text) const;
    // The fragments of a text whose tokens the stream gives.
    QString highlightText(const Lucene::TokenStreamPtr& stream, const QString& text) const;
    bool canMark() const;

    std::unique_ptr<HighlightSettings> m_settings;
    int m_fragmentLength = 0;
    int m_fragmentCount = 3;
    int m_positionGap = 100;
    QStringList m_fields;
    QString m_mainField;
    Lucene::QueryPtr m_query;
    boost::shared_ptr<DocAnalyzer> m_analyzer;
    Lucene::IndexReaderPtr m_reader;
};

} // namespace Vesk::Search::LucenePlusPlus::Private
