#pragma once

#include "platform/os/Export.h"

#include "core/search/Analyzer.h"

#include "search/lucene/LuceneText.h"

#include <QSet>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace Vesk::Search::LucenePlusPlus {
class TokenFilterFunction;
}

namespace Vesk::Search::LucenePlusPlus::Private {

class WordTokenizer;

// Turns each word into the index terms it is stored and searched under:
// plain forms (kind 1), normalised forms (2), decorated forms (3), kind-4
// forms (4) and roots (5), each behind its kind's prefix character. A word
// with a dagger alef has the normalised forms of its reading with a plain
// alef in its place as well. The
// first form of a word steps one position on; its other forms stand on the
// same position. Stop words (stop-word setting Filter) give one normalised
// term of type "<STOP>"; a word for which no form of the asked kinds was
// found is typed "<REJECTED>".
class VESK_EXPORT TokenFilter : public Lucene::TokenFilter
{
public:
    TokenFilter(const Lucene::TokenStreamPtr& input, const AnalyzerType& type,
                std::shared_ptr<TokenFilterFunction> function);
    ~TokenFilter() override;

    LUCENE_CLASS(TokenFilter);

    static const std::wstring StopType;
    static const std::wstring RejectedType;
    static const std::wstring QueryParserType;

    bool incrementToken() override;
    void reset() override;
    // A reused filter takes the type of the analyzer that reuses it.
    void setAnalyzerType(const AnalyzerType& type);

    // The one term that the query parser looks up for a term it does not
    // analyse (wildcard, prefix, fuzzy, range): the normalised form (or the
    // plain form when the type has no normalised kind) without ZWNJ, with
    // its prefix; empty when nothing is left of it.
    static std::wstring filterQueryTerm(const AnalyzerType& type, const std::wstring& term);

    // The type the filter works with: standard tokens are cleaned, stop
    // words are kept unless Filter is asked, and the kinds are the set's.
    static AnalyzerType normalizeAnalyzerType(const AnalyzerType& type);

    // The process's stop words, normalised; read once, on first use, from
    // the resource ":/Resources/stopwords.txt" (none when it is missing).
    static const QSet<QString>& stopWords();

    // Whether the word is its own normal form (the form kind 2 gives).
    static bool isNormalForm(const QString& word);

private:
    bool emitPending();
    void processToken();
    void updateKinds();
    // Queues a form, its kind's prefix before it; with the joiner, the form
    // without it follows.
    void addForm(const QString& kindPrefix, const QString& text);
    void addFormWithoutZwnj(const QString& kindPrefix, const QString& text);
    // `plainAdded`: the plain forms of `text` are given out as well.
    void addNormalForms(const QString& text, bool plainAdded);
    // The normal forms of the word and of its reading with a dagger alef
    // written as alef, all on the word's position.
    void addAllNormalForms(const QString& text, bool plainAdded);

    // The forms of the current word, in the order they are given out. Kept
    // from word to word with their buffers, as are the two texts below: a
    // word then costs no allocation.
    std::vector<std::wstring> m_forms;
    size_t m_formCount = 0;
    size_t m_nextForm = 0;
    QString m_text;
    QString m_normal;
    QString m_alefText;
    QString m_bare;
    // Whether the word being taken may hold a zero-width non-joiner or a
    // dagger alef; false when it surely holds none.
    bool m_mayHaveZwnj = true;
    bool m_mayHaveDaggerAlef = true;
    // The word has nothing that cleaning would drop, whatever its type.
    bool m_clean = false;
    Lucene::TermAttributePtr m_term;
    Lucene::PositionIncrementAttributePtr m_increment;
    Lucene::TypeAttributePtr m_type;
    // The input when it is the word tokenizer, whose word's type is read
    // without a copy.
    WordTokenizer* m_words = nullptr;
    AnalyzerType m_analyzerType;
    std::shared_ptr<TokenFilterFunction> m_function;
    bool m_kinds[6] = {};
    // How a normal form is given out. An index keeps one term for a word
    // whose plain and normal forms are equal: the plain one. A query
    // therefore looks for each normal form under both kinds; a highlighted
    // text gives out every form.
    enum class NormalForms
    {
        Distinct,
        AlsoPlain,
        All
    };
    NormalForms m_normalForms = NormalForms::All;
};

// Removes what a word may not carry, in place; false when nothing is left.
VESK_EXPORT bool cleanTerm(QString& term, const std::wstring& type);

} // namespace Vesk::Search::LucenePlusPlus::Private
