/*
 * Names the kinds of word forms, marks roots in queries, and compares and streams the analysis
 * settings of fields. A query text first passes through preProcessRootInSearchQuery; after it has
 * been cut into words, preProcessRootInToken tells for each word whether it was marked. The stream
 * operators mirror each other field by field, so a change to one needs the same change in its
 * pair. Readers fill local values and assign the target last.
 */
#include "core/search/Analyzer.h"

#include "core/search/StreamUtil.h"

#include <QRegularExpression>

#include <algorithm>

namespace Vesk::Search {

QChar TokenFilter::to_char() const
{
    switch (type()) {
    case TokenFilterType::Plain:
        return QLatin1Char('p');
    case TokenFilterType::Normal:
        return QLatin1Char('n');
    case TokenFilterType::Decorated:
        return QLatin1Char('d');
    case TokenFilterType::KindFour:
        return QLatin1Char('k');
    case TokenFilterType::Root:
        return QLatin1Char('r');
    // Reached by None and by bytes above 5, which a TokenFilter can hold; callers test for the
    // null character.
    default:
        return QChar();
    }
}

QSet<TokenFilter> TokenFilter::expand(const QSet<TokenFilter>& filters)
{
    QSet<TokenFilter> result;
    for (const TokenFilter& filter : filters) {
        // Asking to_char keeps the list of valid kinds in one place: {0, 2, 9} becomes {2}.
        if (!filter.to_char().isNull())
            result.insert(filter);
    }
    return result;
}

QString TokenFilter::rootMarker()
{
    return QStringLiteral("vskroot");
}

QString TokenFilter::preProcessRootInSearchQuery(const QString& text)
{
    // A root between two '#', with no blank or '#' inside.
    static const QRegularExpression root(QStringLiteral("#([^#\\s]+)#"));
    QString result = text;
    // "#abc# x" becomes "vskrootabc x", while "##" and "#a b#" stay as they are. The closing '#'
    // goes too, so the marker and the root form one run of characters.
    result.replace(root, rootMarker() + QStringLiteral("\\1"));
    return result;
}

std::optional<QString> TokenFilter::preProcessRootInToken(const QString& token)
{
    const QString marker = rootMarker();
    // The comparison is case-sensitive, so the marker must come through the tokenizer unchanged.
    if (!token.startsWith(marker))
        return std::nullopt;
    return token.mid(marker.size());
}

uint qHash(const TokenFilter& filter, uint seed)
{
    // The leading :: is needed: an unqualified call would find this function again, since a quint8
    // converts to TokenFilter, and would recurse without end.
    return ::qHash(filter.value(), seed);
}

AnalyzerType::AnalyzerType(TokenizerType tokenizer_, StopWord stopWord_, QSet<TokenFilter> tokenFilters_,
                           TokenFilterFunctionType function)
    : tokenizer(tokenizer_), stopWord(stopWord_), tokenFilters(std::move(tokenFilters_)),
      tokenFilterFunction(function)
{}

QSet<TokenFilter> AnalyzerType::defaultTokenFilters()
{
    return {TokenFilter(TokenFilterType::Plain), TokenFilter(TokenFilterType::Normal)};
}

TokenFilter AnalyzerType::smallestTokenFilter() const
{
    TokenFilter smallest;
    // A set has no fixed order, so all of it is scanned; value 0 in smallest means nothing found
    // yet. {0, 3, 2} gives 2, and {} or {0} gives Plain.
    for (const TokenFilter& filter : tokenFilters) {
        if (filter.value() != 0 && (smallest.value() == 0 || filter < smallest))
            smallest = filter;
    }
    return smallest.value() == 0 ? TokenFilter(TokenFilterType::Plain) : smallest;
}

AnalyzerType& AnalyzerType::operator|=(const TokenFilter& filter)
{
    tokenFilters.insert(filter);
    return *this;
}

bool AnalyzerType::operator==(const AnalyzerType& other) const
{
    return tokenizer == other.tokenizer && stopWord == other.stopWord && tokenFilters == other.tokenFilters &&
           tokenFilterFunction == other.tokenFilterFunction;
}

Analyzer::Analyzer(AnalyzerType defaultType, QMap<QString, AnalyzerType> fieldTypes)
    : defaultAnalyzerType(std::move(defaultType)), fieldAnalyzerTypes(std::move(fieldTypes))
{}

AnalyzerType Analyzer::analyzerType(const QString& field) const
{
    return fieldAnalyzerTypes.value(field, defaultAnalyzerType);
}

bool Analyzer::operator==(const Analyzer& other) const
{
    return defaultAnalyzerType == other.defaultAnalyzerType && fieldAnalyzerTypes == other.fieldAnalyzerTypes;
}

QDataStream& operator<<(QDataStream& out, const AnalyzerType& type)
{
    // The set in ascending order, so equal types stream to equal bytes.
    QList<TokenFilter> filters = type.tokenFilters.values();
    std::sort(filters.begin(), filters.end());
    // The default type takes nine bytes: 1, 0, a four-byte count of 2, the kinds 1 and 2, then
    // function 1.
    out << quint8(type.tokenizer) << quint8(type.stopWord) << quint32(filters.size());
    for (const TokenFilter& filter : filters)
        out << filter.value();
    out << quint8(type.tokenFilterFunction);
    return out;
}

QDataStream& operator>>(QDataStream& in, AnalyzerType& type)
{
    using namespace StreamUtil;
    quint8 tokenizer = 0, stopWord = 0, function = 0;
    quint32 count = 0;
    in >> tokenizer >> stopWord;
    if (!readCount(in, &count))
        return in;
    QSet<TokenFilter> filters;
    for (quint32 i = 0; i < count; ++i) {
        quint8 filter = 0;
        in >> filter;
        // Checked at each step, so a stream that ends early stops the loop instead of running it
        // to count.
        if (!ok(in))
            return in;
        filters.insert(TokenFilter(filter));
    }
    in >> function;
    if (!ok(in))
        return in;
    // Each bound is the last enumerator, so a value added after it must be put here as well; a
    // tokenizer byte of 6 fails.
    if (tokenizer > quint8(TokenizerType::Keyword) || stopWord > quint8(StopWord::Filter) ||
        function > quint8(TokenFilterFunctionType::Quran)) {
        fail(in);
        return in;
    }
    type = AnalyzerType(TokenizerType(tokenizer), StopWord(stopWord), filters,
                        TokenFilterFunctionType(function));
    return in;
}

QDataStream& operator<<(QDataStream& out, const Analyzer& analyzer)
{
    // QMap iterates in key order, so equal analyzers also stream to equal bytes.
    out << analyzer.defaultAnalyzerType << quint32(analyzer.fieldAnalyzerTypes.size());
    for (auto it = analyzer.fieldAnalyzerTypes.cbegin(); it != analyzer.fieldAnalyzerTypes.cend(); ++it)
        out << it.key() << it.value();
    return out;
}

QDataStream& operator>>(QDataStream& in, Analyzer& analyzer)
{
    using namespace StreamUtil;
    AnalyzerType defaultType;
    quint32 count = 0;
    in >> defaultType;
    if (!ok(in) || !readCount(in, &count))
        return in;
    QMap<QString, AnalyzerType> fields;
    for (quint32 i = 0; i < count; ++i) {
        QString name;
        AnalyzerType type;
        in >> name >> type;
        if (!ok(in))
            return in;
        // A name that comes twice keeps its last type.
        fields.insert(name, type);
    }
    analyzer = Analyzer(defaultType, fields);
    return in;
}

} // namespace Vesk::Search
