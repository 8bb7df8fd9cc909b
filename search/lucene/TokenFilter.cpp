#include "search/lucene/TokenFilter.h"

#include "core/text/TextPreProcess.h"
#include "search/lucene/LuceneText.h"
#include "search/lucene/TokenFilterFunction.h"
#include "search/lucene/WordTokenizer.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <iterator>
#include <mutex>

namespace Vesk::Search::LucenePlusPlus::Private {

using Utility::TextPreProcess;
using Utility::WordNormalizationSettings;

const std::wstring TokenFilter::StopType = L"<STOP>";
const std::wstring TokenFilter::RejectedType = L"<REJECTED>";
const std::wstring TokenFilter::QueryParserType = L"<QUERY_PARSER>";

// The core's kind of form, not this filter.
using Kind = Vesk::Search::TokenFilter;

namespace {

constexpr ushort kZwnj = 0x200C;
constexpr ushort kDaggerAlef = 0x0670;
constexpr ushort kAlef = 0x0627;
constexpr ushort kAlefMaksura = 0x0649;

const WordNormalizationSettings& stopWordSettings()
{
    static const WordNormalizationSettings settings(0x0200);
    return settings;
}

// The normalisation find-in-book compares words by (Latin case folded too),
// with ZWNJ trimmed at the word's edges: one rule for both engines.
const WordNormalizationSettings& formSettings()
{
    static const WordNormalizationSettings settings(0x0201);
    return settings;
}

// Made once: every form of every word starts with one of them.
const QString& prefix(TokenFilterType kind)
{
    static const QString prefixes[] = {
        QString(Kind(TokenFilterType(0)).to_char()), QString(Kind(TokenFilterType(1)).to_char()),
        QString(Kind(TokenFilterType(2)).to_char()), QString(Kind(TokenFilterType(3)).to_char()),
        QString(Kind(TokenFilterType(4)).to_char()), QString(Kind(TokenFilterType(5)).to_char())};
    const auto index = size_t(kind);
    return index < std::size(prefixes) ? prefixes[index] : prefixes[0];
}

bool isQuerySyntax(QChar c)
{
    static const QString syntax = QStringLiteral("+-&|!(){}[]^\"~.*?:\\");
    return syntax.contains(c);
}

// Tatweel and shadda lengthen or double a letter; the Quranic annotation
// signs carry none, though Unicode counts some of them as letters.
bool isDroppedInWord(QChar c)
{
    const ushort u = c.unicode();
    return u == 0x0640 || u == 0x0651 || (u >= 0x06D6 && u <= 0x06ED);
}

// ASCII letters and digits and the letters of the Arabic block: most words
// are made of nothing else, and none of them is dropped.
inline bool isCommonLetter(ushort u)
{
    return (u >= 0x0621 && u <= 0x063A) || (u >= 0x0641 && u <= 0x064A) || (u >= 0x0671 && u <= 0x06D3) ||
           (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// The word with each dagger alef written as the alef it stands for; empty
// when there is none to write. Over alef maksura (as in على) it only marks
// how that letter is read, and the word keeps its usual spelling.
QString withAlefForDaggerAlef(const QString& text)
{
    QString out;
    ushort base = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() == kDaggerAlef && base != kAlefMaksura && base != 0) {
            if (out.isNull())
                out = text;
            out[i] = QChar(kAlef);
        }
        if (!c.isMark() && c.unicode() != 0x0640)
            base = c.unicode();
    }
    return out;
}

// The standard tokenizer's type of a word of letters and digits.
const std::wstring kAlphanum = L"<ALPHANUM>";

} // namespace

bool cleanTerm(QString& term, const std::wstring& type)
{
    // Compared as strings, whose lengths tell most of them apart at once.
    static const std::wstring apostrophe = L"<APOSTROPHE>", acronym = L"<ACRONYM>";
    if (type == apostrophe) {
        if (term.size() >= 2 && term.endsWith(QStringLiteral("'s"), Qt::CaseInsensitive))
            term.chop(2);
    } else if (type == acronym) {
        term.remove(QLatin1Char('.'));
    } else if (type == kAlphanum || type == TokenFilter::QueryParserType) {
        const bool query = type == TokenFilter::QueryParserType;
        // Most words have nothing to drop.
        const bool clean = !term.isEmpty() && term.at(0).unicode() != kZwnj &&
                           std::all_of(term.cbegin(), term.cend(), [](QChar c) {
                               return c.unicode() == kZwnj || isCommonLetter(c.unicode()) ||
                                      (!isDroppedInWord(c) && c.isLetterOrNumber());
                           });
        if (clean)
            return true;
        // Kept in place: the word's buffer, reused from word to word, keeps
        // its size.
        QChar* d = term.data();
        const int size = term.size();
        int n = 0;
        for (int i = 0; i < size; ++i) {
            const QChar c = d[i];
            if (c.unicode() == kZwnj) {
                if (n > 0)
                    d[n++] = c;
                continue;
            }
            if (isDroppedInWord(c))
                continue;
            if (c.isLetterOrNumber() || (query && isQuerySyntax(c)))
                d[n++] = c;
        }
        term.resize(n);
    }
    return !term.isEmpty();
}

TokenFilter::TokenFilter(const Lucene::TokenStreamPtr& input, const AnalyzerType& type,
                         std::shared_ptr<TokenFilterFunction> function)
    : Lucene::TokenFilter(input), m_analyzerType(normalizeAnalyzerType(type)), m_function(std::move(function))
{
    m_term = addAttribute<Lucene::TermAttribute>();
    m_increment = addAttribute<Lucene::PositionIncrementAttribute>();
    m_type = addAttribute<Lucene::TypeAttribute>();
    m_words = dynamic_cast<WordTokenizer*>(input.get());
    updateKinds();
}

TokenFilter::~TokenFilter() = default;

AnalyzerType TokenFilter::normalizeAnalyzerType(const AnalyzerType& type)
{
    AnalyzerType out = type;
    if (out.tokenizer == TokenizerType::Standard)
        out.tokenizer = TokenizerType::StandardClean;
    if (out.stopWord == StopWord::Default || out.stopWord == StopWord::Off)
        out.stopWord = StopWord::Keep;
    out.tokenFilters.clear();
    for (const Kind& kind : type.tokenFilters)
        out |= kind;
    return out;
}

const QSet<QString>& TokenFilter::stopWords()
{
    // Read on first use rather than when the library loads: the resource
    // comes with the theme file, which the program registers after its
    // libraries are loaded.
    static QSet<QString> words;
    static std::once_flag once;
    std::call_once(once, [] {
        QFile file(QStringLiteral(":/Resources/stopwords.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return;
        QTextStream in(&file);
        in.setCodec("UTF-8");
        while (!in.atEnd()) {
            QString line = in.readLine();
            const int hash = line.indexOf(QLatin1Char('#'));
            if (hash >= 0)
                line.truncate(hash);
            line = line.trimmed();
            if (line.isEmpty())
                continue;
            TextPreProcess::normalizeWordRef(line, stopWordSettings());
            words.insert(line);
        }
    });
    return words;
}

void TokenFilter::setAnalyzerType(const AnalyzerType& type)
{
    m_analyzerType = type;
    updateKinds();
}

void TokenFilter::updateKinds()
{
    for (int kind = 1; kind <= 5; ++kind)
        m_kinds[kind] = m_analyzerType.tokenFilters.contains(Kind(quint8(kind)));
    const TokenFilterFunctionMode mode = m_function ? m_function->mode() : TokenFilterFunctionMode::INDEX;
    switch (mode) {
    case TokenFilterFunctionMode::INDEX:
        m_normalForms = NormalForms::Distinct;
        break;
    case TokenFilterFunctionMode::QUERY:
    case TokenFilterFunctionMode::QUERY_FOR_HIGHLIGHT:
        m_normalForms = NormalForms::AlsoPlain;
        break;
    default:
        m_normalForms = NormalForms::All;
        break;
    }
}

bool TokenFilter::isNormalForm(const QString& word)
{
    return TextPreProcess::isNormalWord(word, formSettings());
}

void TokenFilter::reset()
{
    Lucene::TokenFilter::reset();
    m_formCount = m_nextForm = 0;
    updateKinds();
}

void TokenFilter::addForm(const QString& kindPrefix, const QString& text)
{
    if (m_formCount == m_forms.size())
        m_forms.emplace_back();
    std::wstring& form = m_forms[m_formCount++];
    const int prefixSize = kindPrefix.size();
    const int size = text.size();
    form.resize(size_t(prefixSize + size));
    wchar_t* out = &form[0];
    // Surrogates are rare: noted on the way, and the form made again whole
    // from code points when there was one.
    bool surrogates = false;
    const QChar* in = kindPrefix.constData();
    for (int i = 0; i < prefixSize; ++i) {
        surrogates |= in[i].isSurrogate();
        *out++ = wchar_t(in[i].unicode());
    }
    in = text.constData();
    for (int i = 0; i < size; ++i) {
        surrogates |= in[i].isSurrogate();
        *out++ = wchar_t(in[i].unicode());
    }
    if (surrogates)
        form = toWide(kindPrefix + text);
}

void TokenFilter::addFormWithoutZwnj(const QString& kindPrefix, const QString& text)
{
    addForm(kindPrefix, text);
    if (m_mayHaveZwnj && text.contains(QChar(kZwnj))) {
        // Into a kept buffer: no allocation for the form without it.
        m_bare.resize(text.size());
        const auto end = std::remove_copy(text.cbegin(), text.cend(), m_bare.begin(), QChar(kZwnj));
        m_bare.truncate(int(end - m_bare.begin()));
        addForm(kindPrefix, m_bare);
    }
}

void TokenFilter::addNormalForms(const QString& text, bool plainAdded)
{
    // The plain form already stands for a word that normalises to itself,
    // as most words do: they are spared the copy.
    if (m_normalForms == NormalForms::Distinct && plainAdded &&
        TextPreProcess::isNormalWord(text, formSettings()))
        return;
    // Copied into a buffer of its own, so that normalising it in place
    // allocates nothing.
    m_normal.resize(text.size());
    std::copy(text.cbegin(), text.cend(), m_normal.begin());
    TextPreProcess::normalizeWordRef(m_normal, formSettings());
    addFormWithoutZwnj(prefix(TokenFilterType::Normal), m_normal);
    // A word indexed in its normal spelling has only its plain form.
    if (m_normalForms == NormalForms::AlsoPlain)
        addFormWithoutZwnj(prefix(TokenFilterType::Plain), m_normal);
}

void TokenFilter::addAllNormalForms(const QString& text, bool plainAdded)
{
    addNormalForms(text, plainAdded);
    if (!m_alefText.isEmpty())
        addNormalForms(m_alefText, false);
}

bool TokenFilter::emitPending()
{
    if (m_nextForm >= m_formCount) {
        m_formCount = m_nextForm = 0;
        return false;
    }
    const std::wstring& form = m_forms[m_nextForm++];
    m_term->setTermBuffer(form.data(), 0, int32_t(form.size()));
    m_increment->setPositionIncrement(0);
    return true;
}

bool TokenFilter::incrementToken()
{
    if (emitPending())
        return true;
    while (input->incrementToken()) {
        processToken();
        if (emitPending()) {
            m_increment->setPositionIncrement(1);
            return true;
        }
    }
    return false;
}

void TokenFilter::processToken()
{
    {
        // Into the kept text: most words are of the Basic Multilingual Plane.
        // Which of the rare characters the word holds is noted on the way,
        // so that most words are not searched for them again.
        const wchar_t* buffer = m_term->termBufferArray();
        const int32_t length = m_term->termLength();
        m_text.resize(length);
        QChar* out = m_text.data();
        m_mayHaveZwnj = m_mayHaveDaggerAlef = false;
        // Whether the word is made of common letters and joiners only, which
        // cleaning keeps as they are.
        bool common = true;
        for (int32_t i = 0; i < length; ++i) {
            const auto c = char32_t(buffer[i]);
            if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                m_text = fromWide(buffer, length);
                m_mayHaveZwnj = m_mayHaveDaggerAlef = true;
                common = false;
                break;
            }
            m_mayHaveZwnj |= c == kZwnj;
            m_mayHaveDaggerAlef |= c == kDaggerAlef;
            common &= c == kZwnj || isCommonLetter(ushort(c));
            out[i] = QChar(ushort(c));
        }
        m_clean = common && length > 0 && buffer[0] != kZwnj;
    }
    QString& text = m_text;
    if (m_analyzerType.tokenizer == TokenizerType::Keyword) {
        addForm(QString(), text);
        return;
    }
    // The letter tokenizer cuts letters only; the marks and joiners that
    // join its pieces into one word go as from the standard tokenizer's
    // words, so that a word is found written with or without them.
    const bool letters = m_analyzerType.tokenizer == TokenizerType::Letter;
    const auto clean = [this, letters](QString& word) {
        if (letters)
            return cleanTerm(word, kAlphanum);
        return m_words ? cleanTerm(word, m_words->wordType()) : cleanTerm(word, m_type->type());
    };
    // Cleaning drops the dagger alef, so the word's other reading is taken
    // first: with it the word is found as written with or without the alef.
    m_alefText.clear();
    if ((m_kinds[2] || m_kinds[3] || m_kinds[4] || m_kinds[5]) && m_mayHaveDaggerAlef &&
        text.contains(QChar(kDaggerAlef))) {
        m_alefText = withAlefForDaggerAlef(text);
        if (!m_alefText.isEmpty()) {
            if (clean(m_alefText)) {
                if (m_mayHaveZwnj)
                    TextPreProcess::simpelifedZwnjRef(m_alefText);
            } else
                m_alefText.clear();
        }
    }
    if (!m_clean && !clean(text))
        return;
    if (m_mayHaveZwnj)
        TextPreProcess::simpelifedZwnjRef(text);
    if (text.isEmpty())
        return;

    bool roots = m_kinds[5];
    const TokenFilterFunctionMode mode = m_function ? m_function->mode() : TokenFilterFunctionMode::INDEX;
    if (mode == TokenFilterFunctionMode::QUERY || mode == TokenFilterFunctionMode::QUERY_FOR_HIGHLIGHT) {
        const std::optional<QString> root = Kind::preProcessRootInToken(text);
        if (!root)
            roots = false;
        else if (root->isEmpty())
            return;
        else {
            text = *root;
            m_alefText.clear();
            m_mayHaveZwnj = true;
        }
    }

    if (m_analyzerType.stopWord == StopWord::Filter) {
        const QString normal = TextPreProcess::normalizeWord(text, stopWordSettings());
        if (stopWords().contains(normal)) {
            addForm(prefix(TokenFilterType::Normal), normal);
            m_type->setType(StopType);
            return;
        }
    }

    const auto addAll = [this](TokenFilterType kind, const QStringList& forms) {
        for (const QString& form : forms)
            addForm(prefix(kind), form);
    };
    // The lexicon's kinds only: the plain and normal forms need no copy.
    const bool lexicon = m_function && (roots || m_kinds[4] || m_kinds[3]);
    const std::wstring wide = lexicon ? toWide(text) : std::wstring();
    if (roots && m_function)
        addAll(TokenFilterType::Root, m_function->roots(wide.c_str()));
    if (m_kinds[4] && m_function)
        addAll(TokenFilterType::KindFour, m_function->kindFourForms(wide.c_str()));
    if (m_kinds[3] && m_function)
        addAll(TokenFilterType::Decorated, m_function->decorates(wide.c_str()));
    if (m_kinds[2])
        addAllNormalForms(text, m_kinds[1]);
    if (m_kinds[1])
        addFormWithoutZwnj(prefix(TokenFilterType::Plain), text);

    if (m_formCount == 0) {
        if (m_kinds[4]) {
            if (m_function)
                addAll(TokenFilterType::Decorated, m_function->decorates(wide.c_str()));
            if (m_formCount == 0)
                addAllNormalForms(text, false);
            m_type->setType(RejectedType);
        } else if (m_kinds[3] || m_kinds[5]) {
            addAllNormalForms(text, false);
            m_type->setType(RejectedType);
        }
    }
}

std::wstring TokenFilter::filterQueryTerm(const AnalyzerType& analyzerType, const std::wstring& term)
{
    const AnalyzerType type = normalizeAnalyzerType(analyzerType);
    if (type.tokenizer == TokenizerType::Keyword)
        return term;
    QString text = fromWide(term);
    // Without its ZWNJ: every word is indexed without it too, so the term
    // meets the word written either way, as a whole word does.
    text.remove(QChar(kZwnj));
    if (!cleanTerm(text, QueryParserType))
        return {};
    const auto has = [&](TokenFilterType kind) { return type.tokenFilters.contains(Kind(kind)); };
    if (has(TokenFilterType::KindFour) || has(TokenFilterType::Decorated) || has(TokenFilterType::Normal))
        return toWide(prefix(TokenFilterType::Normal) + TextPreProcess::normalizeWord(text, formSettings()));
    if (has(TokenFilterType::Plain))
        return toWide(prefix(TokenFilterType::Plain) + text);
    return {};
}

} // namespace Vesk::Search::LucenePlusPlus::Private
