#pragma once

#include "search/lucene/Analyzers.h"
#include "search/lucene/LuceneText.h"
#include "search/lucene/TokenFilter.h"

#include <QResource>
#include <QStringList>

namespace Vesk::Search::LucenePlusPlus::Testing {

// A field type of the given kinds over the standard tokenizer.
inline AnalyzerType kinds(std::initializer_list<quint8> filters, StopWord stop = StopWord::Default,
                          TokenizerType tokenizer = TokenizerType::Standard)
{
    QSet<Vesk::Search::TokenFilter> set;
    for (quint8 f : filters)
        set.insert(Vesk::Search::TokenFilter(f));
    return AnalyzerType(tokenizer, stop, set, TokenFilterFunctionType::General);
}

// The terms of a text as "term@position", with the engine's own token types
// after them ("[STOP]", "[REJECTED]").
inline QStringList analyse(const Lucene::AnalyzerPtr& analyzer, const QString& text,
                           const QString& field = QStringLiteral("Text"))
{
    using namespace Lucene;
    TokenStreamPtr stream =
        analyzer->reusableTokenStream(Private::toWide(field), newLucene<StringReader>(Private::toWide(text)));
    stream->reset();
    TermAttributePtr term = stream->addAttribute<TermAttribute>();
    PositionIncrementAttributePtr increment = stream->addAttribute<PositionIncrementAttribute>();
    TypeAttributePtr type = stream->addAttribute<TypeAttribute>();
    QStringList out;
    int position = -1;
    while (stream->incrementToken()) {
        position += increment->getPositionIncrement();
        QString entry = Private::fromWide(term->term()) + QLatin1Char('@') + QString::number(position);
        if (type->type() == Private::TokenFilter::StopType)
            entry += QStringLiteral("[STOP]");
        else if (type->type() == Private::TokenFilter::RejectedType)
            entry += QStringLiteral("[REJECTED]");
        out.append(entry);
    }
    stream->end();
    return out;
}

inline QStringList analyse(const AnalyzerType& type, const QString& text)
{
    return analyse(Lucene::newLucene<Private::IndexAnalyzer>(Vesk::Search::Analyzer(type)), text);
}

// The stop words come with the theme file, as in the programs.
inline bool registerTheme(const QString& buildRoot)
{
    return QResource::registerResource(buildRoot + QStringLiteral("/Bin/Vesk.UI.Theme.bin"));
}

} // namespace Vesk::Search::LucenePlusPlus::Testing
