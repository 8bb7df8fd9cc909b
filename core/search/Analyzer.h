#pragma once

#include "platform/os/Export.h"

#include <QChar>
#include <QDataStream>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace Vesk::Search {

// How a text is cut into words.
enum class TokenizerType : quint8
{
    None = 0,
    Standard = 1,
    Whitespace = 2,
    Letter = 3,
    // The standard tokenizer whose words the engine cleans itself; engines
    // treat Standard as this one.
    StandardClean = 4,
    // The whole text is one word.
    Keyword = 5
};

// Whether stop words are treated apart; only Filter is.
enum class StopWord : quint8
{
    Default = 0,
    Off = 1,
    Keep = 2,
    Filter = 3
};

// The forms under which a word is indexed and searched.
enum class TokenFilterType : quint8
{
    None = 0,
    Plain = 1,     // the word as written
    Normal = 2,    // the normalised word
    Decorated = 3, // its decorated forms, from the words-and-roots lexicon
    KindFour = 4,  // reserved: no lexicon gives these forms
    Root = 5       // its roots, from the lexicon
};

// Where an analysis takes the lexicon forms from.
enum class TokenFilterFunctionType : quint8
{
    None = 0,
    Default = 1, // engines read it as General
    General = 2, // the words-and-roots database
    Quran = 3    // the Quran's words and roots
};

// What an analysis is for.
enum class TokenFilterFunctionMode : quint8
{
    INDEX = 0,
    HIGHLIGHT = 1,
    QUERY = 2,
    QUERY_FOR_HIGHLIGHT = 3
};

// One kind of form (TokenFilterType) in a set of kinds. Any byte can be
// held; only 1 to 5 name a form.
class VESK_EXPORT TokenFilter
{
public:
    constexpr TokenFilter(quint8 type = 0) : m_type(type) {}
    constexpr TokenFilter(TokenFilterType type) : m_type(static_cast<quint8>(type)) {}

    constexpr quint8 value() const { return m_type; }
    constexpr TokenFilterType type() const { return static_cast<TokenFilterType>(m_type); }
    constexpr bool operator==(const TokenFilter& other) const { return m_type == other.m_type; }
    constexpr bool operator!=(const TokenFilter& other) const { return m_type != other.m_type; }
    constexpr bool operator<(const TokenFilter& other) const { return m_type < other.m_type; }

    // The first character of every index term of this kind: 'p' plain,
    // 'n' normal, 'd' decorated, 'k' kind four, 'r' root; no digits, so a
    // term's prefix never makes it look like a number. A null character for
    // a byte that names no form.
    QChar to_char() const;

    // The kinds a set stands for: each kind stands for itself, and bytes that
    // name no form are dropped.
    static QSet<TokenFilter> expand(const QSet<TokenFilter>& filters);

    // Root search is asked for word by word: the words-and-roots list sends
    // a root as "#root#". preProcessRootInSearchQuery turns each such root
    // into rootMarker() + root, one word that every tokenizer keeps whole
    // (the marker is made of letters), so that the analysis of the query
    // sees which words are roots.
    static QString rootMarker();
    static QString preProcessRootInSearchQuery(const QString& text);
    // For one word of a query: no value when the word carries no marker (its
    // roots are not searched), the root alone when it does, and an empty
    // text for a marker with no root after it (the word is dropped).
    static std::optional<QString> preProcessRootInToken(const QString& token);

private:
    quint8 m_type;
};

VESK_EXPORT uint qHash(const TokenFilter& filter, uint seed = 0);

// How the text of a field is analysed.
struct VESK_EXPORT AnalyzerType
{
    TokenizerType tokenizer = TokenizerType::Standard;
    StopWord stopWord = StopWord::Default;
    QSet<TokenFilter> tokenFilters = defaultTokenFilters();
    TokenFilterFunctionType tokenFilterFunction = TokenFilterFunctionType::Default;

    AnalyzerType() = default;
    AnalyzerType(TokenizerType tokenizer, StopWord stopWord, QSet<TokenFilter> tokenFilters,
                 TokenFilterFunctionType function);

    // Plain and normalised forms.
    static QSet<TokenFilter> defaultTokenFilters();
    // The kind of smallest value, kind 0 left out; Plain when there is none.
    TokenFilter smallestTokenFilter() const;

    // Adds a kind to the set.
    AnalyzerType& operator|=(const TokenFilter& filter);
    bool operator==(const AnalyzerType& other) const;
    bool operator!=(const AnalyzerType& other) const { return !(*this == other); }
};

// How every field of a document is analysed: one type for the fields not
// named, and one per named field.
struct VESK_EXPORT Analyzer
{
    AnalyzerType defaultAnalyzerType;
    QMap<QString, AnalyzerType> fieldAnalyzerTypes;

    Analyzer() = default;
    explicit Analyzer(AnalyzerType defaultType, QMap<QString, AnalyzerType> fieldTypes = {});

    // The type of a field: its own, else the default one.
    AnalyzerType analyzerType(const QString& field) const;

    bool operator==(const Analyzer& other) const;
    bool operator!=(const Analyzer& other) const { return !(*this == other); }
};

// The streams are the core's own form. Reading sets the stream's status to
// ReadCorruptData on a value that is out of range, and leaves the target
// unchanged unless the whole value was read.
VESK_EXPORT QDataStream& operator<<(QDataStream& out, const AnalyzerType& type);
VESK_EXPORT QDataStream& operator>>(QDataStream& in, AnalyzerType& type);
VESK_EXPORT QDataStream& operator<<(QDataStream& out, const Analyzer& analyzer);
VESK_EXPORT QDataStream& operator>>(QDataStream& in, Analyzer& analyzer);

} // namespace Vesk::Search
