/*
 * Turns a typed search text into a Lucene++ query. parseQuery() stores the settings for one parse
 * and hands the text to fieldLoop(), which runs Lucene++'s grammar once per search field as
 * needed; the grammar calls back the overridden get...Query() methods, and these take field and
 * mode from the shared QueryParserPrivateData. Analysed text becomes a query in FieldQueryBuilder,
 * while wildcards, prefixes, ranges and fuzzy terms go through normalizeTerm() and may be looked
 * for in two forms. The filters gather hits in bit sets when the query runs. One parser takes one
 * parse at a time.
 */
#include "search/lucene/QueryParser.h"

#include "core/text/ListPartitioner.h"
#include "search/lucene/Analyzers.h"
#include "search/lucene/LuceneText.h"
#include "search/lucene/TokenFilter.h"

#include <lucene++/CachingTokenFilter.h>
#include <lucene++/ConstantScoreQuery.h>
#include <lucene++/FieldInfo.h>
#include <lucene++/FieldInfos.h>
#include <lucene++/MultiPhraseQuery.h>
#include <lucene++/MultiTermQueryWrapperFilter.h>
#include <lucene++/OpenBitSetDISI.h>
#include <lucene++/PrefixFilter.h>
#include <lucene++/PrefixQuery.h>
#include <lucene++/QueryWrapperFilter.h>
#include <lucene++/SegmentTermDocs.h>
#include <lucene++/SegmentTermEnum.h>

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Vesk::Search::LucenePlusPlus::Private {

using namespace Lucene;

namespace {

// The longest text, in words, for which joined spellings are tried. Cut into single words and
// pairs, 15 words have 987 splits, below Lucene's default limit of 1024 clauses; 16 words would
// have 1597.
constexpr int kFewWords = 15;
// The characters that begin the terms of a word's plain and normal forms.
constexpr wchar_t kPlainPrefix = L'p';
// Both prefixes are one character long, so a normal term becomes the plain one by writing over its
// first character: "ncat" becomes "pcat".
constexpr wchar_t kNormalPrefix = L'n';
// Deeper nesting than any person types; the parser recurses per level.
constexpr int kMaxNesting = 64;

// One of these anywhere sends the whole text to the grammar as it stands, so "well-known" gets no
// added phrases.
const std::wstring kSyntax = L"\\[]-+!():^\"{}~*?|&";

bool hasSyntax(const std::wstring& text)
{
    return text.find_first_of(kSyntax) != std::wstring::npos;
}

// Only the space separates words, and several in a row give no empty word. The counts and the
// joined runs in parseQuery() and joinedAlternatives() rest on this same split.
QStringList wordsOf(const std::wstring& text)
{
    return fromWide(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The deepest nesting of parentheses, brackets and braces outside quotes.
int nesting(const std::wstring& text)
{
    // The three kinds of bracket share one count, so "([" is two deep. A closing bracket without
    // an opening one is passed over and never takes the depth below zero.
    int depth = 0, deepest = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // The character after a backslash is skipped with it, so an escaped quote does not start a
        // quotation and an escaped bracket is not counted.
        if (c == L'\\') {
            ++i;
            continue;
        }
        if (c == L'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == L'(' || c == L'[' || c == L'{')
            deepest = std::max(deepest, ++depth);
        else if ((c == L')' || c == L']' || c == L'}') && depth > 0)
            --depth;
    }
    return deepest;
}

QString shortNumber(double value)
{
    // At most six significant digits without trailing zeros, and with a point in any locale, as
    // the query syntax needs: 9.0 gives "9".
    return QString::number(value, 'g', 6);
}

// The documents of a query that expands to terms (a wildcard, a range),
// read from the terms straight into a bit set.
class ExpandedTermsFilter : public MultiTermQueryWrapperFilter
{
public:
    explicit ExpandedTermsFilter(const MultiTermQueryPtr& query) : MultiTermQueryWrapperFilter(query) {}
    LUCENE_CLASS(ExpandedTermsFilter);
};

// The postings of a segment's terms, read in large blocks and decoded
// here: Lucene++'s own reader makes a virtual call for every byte, and
// refills a small buffer with a seek and a read every thousand bytes.
class PostingsReader
{
public:
    explicit PostingsReader(const IndexInputPtr& input) : m_input(input), m_length(input->length()) {}

    // Marks in `words` the `count` documents of the term whose postings
    // start at `pointer`. False for postings that run past the file or past
    // `maxDoc`, which a sound index never has.
    bool mark(int64_t pointer, int32_t count, bool withFreqs, int64_t* words, int32_t maxDoc)
    {
        // Short postings of neighbouring terms can lie in one window; then only m_at moves and
        // nothing is read.
        if (pointer < m_start || pointer >= m_start + int64_t(m_end)) {
            if (!load(pointer, count))
                return false;
        } else {
            m_at = size_t(pointer - m_start);
        }
        // Entries hold the distance from the document before, so the sum starts at 0 for a term
        // and must carry over from window to window: the distances 5, 3 and 10 are the documents
        // 5, 8 and 18.
        uint64_t doc = 0;
        int32_t left = count;
        while (left > 0) {
            // Entries of two numbers of five bytes at most: this many fit
            // in the window whatever their sizes, and are read unchecked.
            const size_t sure = std::min(size_t(left), (m_end - m_at) / 10);
            // Fewer than ten bytes are left in the window. If the file goes on, the window is
            // loaded again from the next undecoded byte; it then holds at least 1024 bytes or
            // reaches the file's end, so the loop moves on. Only entries in the file's last bytes
            // come to checkedEntry().
            if (sure == 0) {
                if (m_start + int64_t(m_end) < m_length) {
                    if (!load(m_start + int64_t(m_at), left))
                        return false;
                    continue;
                }
                if (!checkedEntry(withFreqs, doc))
                    return false;
            } else {
                const uint8_t* at = m_buffer.data() + m_at;
                if (!(withFreqs ? markSure<true>(at, sure, doc, words, maxDoc)
                                : markSure<false>(at, sure, doc, words, maxDoc)))
                    return false;
                // markSure() has moved `at` and `doc` and marked its documents, so the marking at
                // the end of the loop is for single checked entries only.
                m_at = size_t(at - m_buffer.data());
                left -= int32_t(sure);
                continue;
            }
            // Tested before the write, because `words` has room for no document from maxDoc on.
            if (doc >= uint64_t(maxDoc))
                return false;
            // Document 70 is bit 6 of word 1.
            words[doc >> 6] |= int64_t(uint64_t(1) << (doc & 63));
            --left;
        }
        return true;
    }

private:
    // Marks `count` documents whose entries the window surely holds.
    template <bool withFreqs>
    static bool markSure(const uint8_t*& at, size_t count, uint64_t& doc, int64_t* words, int32_t maxDoc)
    {
        // A term's documents ascend: the bits of one word are gathered
        // before it is written.
        uint64_t word = doc >> 6, bits = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t code = vInt(at);
            if (withFreqs) {
                // The lowest bit tells that the frequency is 1, and the rest is the distance: code
                // 7 is a distance of 3 with frequency 1, code 6 the same distance with the
                // frequency in the next number.
                doc += code >> 1;
                // An even code has the frequency after it, which is
                // skipped without a branch: whether it is there is as
                // good as random. It is of one or two bytes but in
                // fields far longer than any index keeps.
                const uint32_t first = at[0], second = at[1];
                size_t length = 1 + (first >> 7);
                // Both bytes say that more follow, so the number has three bytes or more; vInt()
                // on a copy of the pointer finds its end.
                if (first & second & 0x80) {
                    const uint8_t* end = at;
                    vInt(end);
                    length = size_t(end - at);
                }
                // For an odd code the mask is 0 and `at` stays; for an even one 0 - 1 sets every
                // bit and the whole length is added. Looking two bytes ahead stays in the window,
                // since the ten bytes reserved for an entry leave at least five after the code.
                at += length & (size_t(code & 1) - 1);
            } else {
                doc += code;
            }
            // Bits gathered so far are dropped here while earlier words are already written, so
            // after false the set is of no use to the caller.
            if (doc >= uint64_t(maxDoc))
                return false;
            // The document falls into another word, so the finished one is written. It is combined
            // with OR, because other terms may have marked documents in the same word.
            if (doc >> 6 != word) {
                words[word] |= int64_t(bits);
                word = doc >> 6;
                bits = 0;
            }
            bits |= uint64_t(1) << (doc & 63);
        }
        // The loop writes a word only on leaving it, so the last one is still to be written.
        words[word] |= int64_t(bits);
        return true;
    }

    // Reads seven bits a byte, lowest first, while the high bit tells that another byte follows:
    // 0x85 0x01 is 5 + 128 = 133. Nothing is checked, so five readable bytes must lie ahead; the
    // fifth byte ends the number whatever its high bit says.
    static uint32_t vInt(const uint8_t*& at)
    {
        uint8_t byte = *at++;
        uint32_t value = byte & 0x7F;
        for (int shift = 7; byte & 0x80; shift += 7) {
            byte = *at++;
            value |= uint32_t(byte & 0x7F) << shift;
            if (shift == 28)
                break;
        }
        return value;
    }

    // An entry near the file's end, every byte checked.
    bool checkedEntry(bool withFreqs, uint64_t& doc)
    {
        uint32_t code = 0, freq = 0;
        if (!readVInt(code))
            return false;
        if (!withFreqs) {
            doc += code;
            return true;
        }
        doc += code >> 1;
        // An odd code ends the entry. Otherwise the frequency is read only to step past it, and
        // failing to read it means that the postings break off inside the entry.
        return (code & 1) || readVInt(freq);
    }

    // The bounded form of vInt(): false when the window ends, or five bytes pass, before a byte
    // without the high bit. `value` is then incomplete.
    bool readVInt(uint32_t& value)
    {
        value = 0;
        for (int shift = 0; shift < 35 && m_at < m_end; shift += 7) {
            const uint8_t byte = m_buffer[m_at++];
            value |= uint32_t(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }

    // Reads from `position` on, enough for about `entries` documents
    // (mostly two bytes each) within bounds that keep a rare term's read
    // small and a common one's few.
    bool load(int64_t position, int32_t entries)
    {
        // 100 documents ask for 216 bytes and get 1024, 10,000 ask for 20,016 and get them, and
        // 100,000 are held to 65,536.
        constexpr int64_t kLeast = 1024, kMost = 1 << 16;
        // Beyond this test at least one byte is left in the file, so the window is never empty
        // after a load that returns true.
        if (position < 0 || position >= m_length)
            return false;
        const int64_t wanted = std::clamp(int64_t(entries) * 2 + 16, kLeast, kMost);
        const size_t size = size_t(std::min(wanted, m_length - position));
        if (m_buffer.size() < size)
            m_buffer.resize(size);
        m_input->seek(position);
        m_input->readBytes(m_buffer.data(), 0, int32_t(size));
        m_start = position;
        m_at = 0;
        m_end = size;
        return true;
    }

    IndexInputPtr m_input;
    int64_t m_length;
    // Holds the file's bytes from m_start up to m_start + m_end, and m_at is the next one to
    // decode, counted from the buffer's start. The vector never shrinks, so m_end and not its size
    // bounds the valid bytes.
    std::vector<uint8_t> m_buffer;
    int64_t m_start = 0;
    size_t m_at = 0;
    size_t m_end = 0;
};

// The documents of the terms that begin with any of some prefixes of one
// field, in one bit set made to the reader's size at once.
class PrefixDocsFilter : public Filter
{
public:
    explicit PrefixDocsFilter(std::vector<TermPtr> prefixes) : m_prefixes(std::move(prefixes))
    {
        // In term order, so that a segment's postings are read forwards.
        std::sort(m_prefixes.begin(), m_prefixes.end(),
                  [](const TermPtr& a, const TermPtr& b) { return a->compareTo(b) < 0; });
    }
    LUCENE_CLASS(PrefixDocsFilter);

    const std::vector<TermPtr>& prefixes() const { return m_prefixes; }

    DocIdSetPtr getDocIdSet(const IndexReaderPtr& reader) override
    {
        // Sized by maxDoc, so that the unchecked writes of mark() and fastSet() stay inside it,
        // and with at least one bit for a reader without documents.
        OpenBitSetPtr bits = newLucene<OpenBitSet>(std::max(1, reader->maxDoc()));
        const TermDocsPtr docs = reader->termDocs();
        const auto segmentDocs = boost::dynamic_pointer_cast<SegmentTermDocs>(docs);
        // Deleted documents are left to Lucene++'s reader, which skips them.
        if (!segmentDocs || reader->hasDeletions() || !markSegment(reader, segmentDocs, bits)) {
            // markSegment() may have marked some documents before it failed, so the slower way
            // starts with a fresh set.
            bits = newLucene<OpenBitSet>(std::max(1, reader->maxDoc()));
            markAny(reader, docs, bits);
        }
        docs->close();
        return bits;
    }

private:
    // Calls `each` for the terms that begin with the prefix. The enumerator starts at the first
    // term not below the prefix and goes in term order, so the first term that does not fit ends
    // the walk: "nca" visits "nca" and "ncab" and stops at "ncb". `each` finds the enumerator
    // standing on the current term and ends the walk by returning false.
    template <typename Each> void forEachTerm(const IndexReaderPtr& reader, const TermPtr& prefix, Each each)
    {
        const String& field = prefix->field();
        const String& text = prefix->text();
        const TermEnumPtr terms = reader->terms(prefix);
        for (TermPtr term = terms->term();
             term && term->field() == field && term->text().compare(0, text.size(), text) == 0;
             term = terms->next() ? terms->term() : TermPtr()) {
            if (!each(terms))
                break;
        }
        terms->close();
    }

    bool markSegment(const IndexReaderPtr& reader, const SegmentTermDocsPtr& docs, const OpenBitSetPtr& bits)
    {
        PostingsReader postings(docs->freqStream());
        // The raw pointer holds as long as `bits` lives and is not grown; the loop below does
        // neither.
        int64_t* words = bits->getBits().get();
        const int32_t maxDoc = reader->maxDoc();
        bool sound = true;
        for (const TermPtr& prefix : m_prefixes) {
            SegmentTermEnumPtr segmentTerms;
            bool withFreqs = true;
            forEachTerm(reader, prefix, [&](const TermEnumPtr& terms) {
                // Enumerator and field are looked up at a prefix's first term only. If either is
                // not to be had, `sound` turns false and getDocIdSet() falls back to markAny(). A
                // prefix without terms leaves `sound` true and simply marks nothing.
                if (!segmentTerms) {
                    segmentTerms = boost::dynamic_pointer_cast<SegmentTermEnum>(terms);
                    const FieldInfoPtr info =
                        segmentTerms ? segmentTerms->fieldInfos->fieldInfo(prefix->field()) : FieldInfoPtr();
                    if (!info)
                        return sound = false;
                    // A field that omits frequencies stores the bare distance, without the shift
                    // by one bit, so a wrong value here would mark other documents than the
                    // term's.
                    withFreqs = !info->omitTermFreqAndPositions;
                }
                return sound = postings.mark(segmentTerms->freqPointer(), segmentTerms->docFreq(), withFreqs,
                                             words, maxDoc);
            });
            if (!sound)
                return false;
        }
        return true;
    }

    // Asks only for what any reader offers: each term's documents are fetched in blocks of up to
    // 256 until read() gives none. It costs more calls than markSegment() but leaves out deleted
    // documents.
    void markAny(const IndexReaderPtr& reader, const TermDocsPtr& docs, const OpenBitSetPtr& bits)
    {
        constexpr int32_t kBlock = 256;
        Collection<int32_t> numbers = Collection<int32_t>::newInstance(kBlock);
        Collection<int32_t> freqs = Collection<int32_t>::newInstance(kBlock);
        for (const TermPtr& prefix : m_prefixes)
            forEachTerm(reader, prefix, [&](const TermEnumPtr& terms) {
                docs->seek(terms);
                for (int32_t read = docs->read(numbers, freqs); read > 0; read = docs->read(numbers, freqs))
                    for (int32_t i = 0; i < read; ++i)
                        bits->fastSet(numbers[i]);
                return true;
            });
    }

    std::vector<TermPtr> m_prefixes;
};

// The documents any of some filters lets through, in one bit set: as a
// constant score a disjunction of the filters' queries would cost a heap
// step per hit, a hundred thousand for a short prefix.
class AnyOfFilter : public Filter
{
public:
    explicit AnyOfFilter(std::vector<FilterPtr> filters) : m_filters(std::move(filters)) {}
    LUCENE_CLASS(AnyOfFilter);

    DocIdSetPtr getDocIdSet(const IndexReaderPtr& reader) override
    {
        // A set of its own, since the filters' sets may be kept and used elsewhere and must not be
        // changed.
        const auto all = newLucene<OpenBitSetDISI>(reader->maxDoc());
        for (const FilterPtr& filter : m_filters) {
            // A filter may return a null set, which stands for no documents. A bit set is joined
            // whole words at a time, anything else document by document through its iterator.
            const DocIdSetPtr set = filter->getDocIdSet(reader);
            if (const auto bits = boost::dynamic_pointer_cast<OpenBitSet>(set))
                all->_union(bits);
            else if (const DocIdSetIteratorPtr it = set ? set->iterator() : DocIdSetIteratorPtr())
                all->inPlaceOr(it);
        }
        return all;
    }

private:
    std::vector<FilterPtr> m_filters;
};

// The order of the tests matters: a PrefixQuery is a MultiTermQuery too and would never reach its
// faster filter if that were asked first. A constant score query already holds a filter, which is
// taken out as it is. Scores and boosts are lost, so this suits only callers that want a constant
// score.
FilterPtr filterOf(const QueryPtr& query)
{
    if (const auto prefix = boost::dynamic_pointer_cast<PrefixQuery>(query))
        return newLucene<PrefixDocsFilter>(std::vector<TermPtr>{prefix->getPrefix()});
    if (const auto terms = boost::dynamic_pointer_cast<MultiTermQuery>(query))
        return newLucene<ExpandedTermsFilter>(terms);
    if (const auto constant = boost::dynamic_pointer_cast<ConstantScoreQuery>(query))
        return constant->getFilter();
    return newLucene<QueryWrapperFilter>(query);
}

// The documents of either query, scored alike. Two prefixes of one field
// (a word's normal and plain forms) are read into one bit set.
QueryPtr constantEither(const QueryPtr& first, const QueryPtr& second)
{
    const FilterPtr a = filterOf(first), b = filterOf(second);
    const auto prefixesA = boost::dynamic_pointer_cast<PrefixDocsFilter>(a);
    const auto prefixesB = boost::dynamic_pointer_cast<PrefixDocsFilter>(b);
    if (prefixesA && prefixesB) {
        std::vector<TermPtr> both = prefixesA->prefixes();
        both.insert(both.end(), prefixesB->prefixes().cbegin(), prefixesB->prefixes().cend());
        return newLucene<ConstantScoreQuery>(newLucene<PrefixDocsFilter>(std::move(both)));
    }
    // Other pairs, such as two wildcards or two ranges, keep their own filters and are joined for
    // each reader.
    return newLucene<ConstantScoreQuery>(newLucene<AnyOfFilter>(std::vector<FilterPtr>{a, b}));
}

} // namespace

// The state the parser's callbacks share during one parse. Lucene++'s grammar passes them only
// field and text, so mode, search fields and the current field have to be found here.
class QueryParserPrivateData
{
public:
    explicit QueryParserPrivateData(QueryParser* owner) : parser(owner)
    {
        // The key is the boost that weightedFieldQuery() gives to the forms of its group, so a hit
        // by one of these weighs a tenth of what it would among the plain and normal forms.
        weightGroups[0.1] = {Vesk::Search::TokenFilter(TokenFilterType::Decorated),
                             Vesk::Search::TokenFilter(TokenFilterType::KindFour),
                             Vesk::Search::TokenFilter(TokenFilterType::Root)};
        weightGroups[1.0] = {Vesk::Search::TokenFilter(TokenFilterType::Plain),
                             Vesk::Search::TokenFilter(TokenFilterType::Normal)};
    }

    QueryPtr fieldLoop(const std::wstring& text);
    QueryPtr weightedFieldQuery(const std::wstring& text, const std::wstring& field, int32_t slop,
                                const FieldAnalyzerPtr& analyzer);
    QStringList joinedAlternatives(const std::wstring& text, const std::wstring& field,
                                   const FieldAnalyzerPtr& analyzer);
    bool isIndexedWord(const std::wstring& field, const std::wstring& word, const FieldAnalyzerPtr& analyzer);
    DocAnalyzerPtr docAnalyzer() const
    {
        auto doc = boost::dynamic_pointer_cast<DocAnalyzer>(parser->getAnalyzer());
        if (!doc)
            throw std::runtime_error("Unknown analyzer!");
        return doc;
    }
    // The term text of a term the parser does not analyse; `normal` tells
    // whether it is a normal form.
    std::wstring normalizeTerm(const std::wstring& field, std::wstring text, bool* normal = nullptr) const
    {
        if (normal)
            *normal = false;
        if (parser->getLowercaseExpandedTerms())
            text = toWide(fromWide(text).toLower());
        const FieldAnalyzerPtr analyzer = docAnalyzer()->fieldAnalyzer(field);
        if (!analyzer)
            throw std::runtime_error("Unknown analyzer!");
        const std::wstring filtered = TokenFilter::filterQueryTerm(analyzer->analyzerType(), text);
        // There is no filtered form for this text: it is used as it is, lowercased if the parser
        // asks for that, and `normal` stays false, so that callers look for one term only.
        if (filtered.empty())
            return text;
        // A keyword field's terms carry no form character, so an "n" in front there, as in
        // "novel", is simply the first letter.
        if (normal)
            *normal =
                analyzer->analyzerType().tokenizer != TokenizerType::Keyword && filtered[0] == kNormalPrefix;
        return filtered;
    }
    // The query `make` gives for a term the parser does not analyse. A
    // normal form is looked for as a plain term too: an index keeps a word
    // written in its normal spelling under its plain form only. A search
    // scores the two as the one term they used to be.
    QueryPtr termQuery(const std::wstring& field, const std::wstring& text,
                       const std::function<QueryPtr(const TermPtr&)>& make, bool constantScore) const
    {
        // For the word "cat" whose normal form is "ncat", `make` is called twice, with "ncat" and
        // with "pcat". It must therefore give a new query each time and keep nothing between the
        // calls.
        bool normal = false;
        const std::wstring term = normalizeTerm(field, text, &normal);
        QueryPtr query = make(newLucene<Term>(field, term));
        if (!normal)
            return query;
        std::wstring plain = term;
        plain[0] = kPlainPrefix;
        QueryPtr plainQuery = make(newLucene<Term>(field, plain));
        if (constantScore && mode == ParseMode::Search)
            return constantEither(query, plainQuery);
        // The argument switches off the coordination factor, so that a document is not marked down
        // for holding only one of the two forms.
        BooleanQueryPtr both = newLucene<BooleanQuery>(true);
        both->add(query, BooleanClause::SHOULD);
        both->add(plainQuery, BooleanClause::SHOULD);
        return both;
    }
    // Terms without a field go to the current query field.
    bool redirect(const std::wstring& field, std::wstring* target)
    {
        if (!field.empty())
            return false;
        // Noted even when there are no search fields; fieldLoop() reads it to see whether parsing
        // for another field could change anything. Callers that get true call themselves again
        // with the target, which must not be empty or it would be redirected once more.
        defaultFieldUsed = true;
        if (fields.isEmpty())
            return false;
        *target = fields.at(current).name;
        return true;
    }

    QueryParser* parser;
    ParseMode mode = ParseMode::Plain;
    QList<ParseField> fields;
    // Index in `fields` of the field being parsed for; fieldLoop() moves it on between two parses
    // of the same text.
    int current = 0;
    bool defaultFieldUsed = false;
    // May be null; isIndexedWord() then finds no word, and no joined spellings are tried.
    IndexReaderPtr reader;
    bool fewWords = false;
    std::map<std::wstring, bool> termCache;
    std::map<double, QSet<Vesk::Search::TokenFilter>> weightGroups;
};

// The default field is empty, so a term typed without a field reaches the callbacks with an empty
// name, which is how redirect() knows it.
QueryParser::QueryParser(const AnalyzerPtr& analyzer)
    : Lucene::QueryParser(LuceneVersion::LUCENE_30, L"", analyzer),
      d(std::make_unique<QueryParserPrivateData>(this))
{}

// Defined here, where QueryParserPrivateData is a complete type, as its unique_ptr needs for the
// deletion.
QueryParser::~QueryParser() = default;

void QueryParser::setReader(const IndexReaderPtr& reader)
{
    d->reader = reader;
}

int QueryParser::maxWords()
{
    // The whole text and its n(n-1)/2 sub-phrases are clauses of one query.
    const int clauses = BooleanQuery::getMaxClauseCount();
    // With a limit of 1024 clauses, 45 words make 990 phrases and the whole text, 991 in all,
    // while 46 would make 1036: the answer is 45. The 64-bit product cannot overflow for a high
    // limit.
    int words = 1;
    while (qint64(words + 1) * words / 2 + 1 <= clauses)
        ++words;
    return words;
}

QueryPtr QueryParser::parseQuery(const std::wstring& text, const ParseSettings& settings)
{
    // Tested before the grammar sees the text, since its recursion would already be under way by
    // the time a callback could object. A depth of 64 passes, 65 throws.
    if (nesting(text) > kMaxNesting)
        boost::throw_exception(QueryParserError(L"Cannot parse the query: it is nested too deeply"));

    // Runs on every way out, including the error the grammar throws for a text it cannot read, so
    // that no fields or mode of one parse reach the next.
    struct Reset
    {
        QueryParserPrivateData* d;
        ~Reset()
        {
            d->termCache.clear();
            d->mode = ParseMode::Plain;
            d->fields.clear();
        }
    } reset{d.get()};

    d->mode = settings.mode;
    if (!(d->fields == settings.fields))
        d->fields = settings.fields;
    d->termCache.clear();

    if (d->mode == ParseMode::Plain) {
        d->fewWords = false;
        return d->fieldLoop(text);
    }
    // Words of the whole text are counted, operators and field names included, so fewWords also
    // bounds the words of any single clause.
    const QStringList words = wordsOf(text);
    d->fewWords = words.size() <= kFewWords;
    if (hasSyntax(text))
        return d->fieldLoop(text);
    if (words.size() > maxWords())
        boost::throw_exception(QueryParserError(
            toWide(QStringLiteral("Cannot parse the query: more than %1 words").arg(maxWords()))));

    BooleanQueryPtr query = newLucene<BooleanQuery>(true);
    // For "old red barn" the query becomes the plain text, "old red"^4, "red barn"^4 and "old red
    // barn"^9. Each is optional, and the boost is the square of the run's length, so documents
    // with longer runs in the typed order rise.
    query->add(d->fieldLoop(text), BooleanClause::SHOULD);
    const Utility::ListPartitioner partitioner(words.size(), INT_MAX);
    for (const Utility::ListPartition& run : partitioner.getAllPossiblePartitions(2)) {
        // The words need no escaping inside the quotes: texts with any syntax character were sent
        // off above.
        const QString phrase = QLatin1Char('"') + run.joinAsString(words) + QStringLiteral("\"^") +
                               shortNumber(double(run.size()) * run.size());
        query->add(d->fieldLoop(toWide(phrase)), BooleanClause::SHOULD);
    }
    return query;
}

QueryPtr QueryParserPrivateData::fieldLoop(const std::wstring& text)
{
    current = 0;
    defaultFieldUsed = false;
    // With one field or none a single parse is enough; redirect() takes the first field if there
    // is one.
    if (fields.size() < 2)
        return parser->parse(text);
    BooleanQueryPtr query = newLucene<BooleanQuery>(true);
    for (;;) {
        const ParseField& field = fields.at(current);
        QueryPtr parsed = parser->parse(text);
        // Multiplied rather than set, to keep a boost from the text: "old^2" in a field with boost
        // 3 ends with 6.
        parsed->setBoost(parsed->getBoost() * field.boost);
        query->add(parsed, field.occur);
        // If every term names its own field, as in "title:old", a parse for the next field would
        // give the same query again, so the loop ends after the first.
        if (!defaultFieldUsed || current + 1 >= fields.size())
            break;
        ++current;
    }
    // A single clause is returned without the wrapper around it.
    Collection<BooleanClausePtr> clauses = query->getClauses();
    if (clauses.size() == 1)
        return clauses[0]->getQuery();
    return query;
}

QueryPtr QueryParser::getFieldQuery(const String& field, const String& text)
{
    return getFieldQuery(field, text, getPhraseSlop());
}

QueryPtr QueryParser::getFieldQuery(const String& field, const String& text, int32_t slop)
{
    std::wstring target;
    // Calls itself with the name of the current search field; that name is not empty, so the
    // second call goes past this point.
    if (d->redirect(field, &target))
        return getFieldQuery(target, text, slop);

    if (d->mode == ParseMode::Plain)
        return FieldQueryBuilder(getAnalyzer(), slop, getEnablePositionIncrements(), field).build(text);

    const FieldAnalyzerPtr analyzer = d->docAnalyzer()->fieldAnalyzer(field);
    // A keyword field keeps its text as one term, so neither joined words nor weighted forms apply
    // to it.
    if (analyzer->analyzerType().tokenizer == TokenizerType::Keyword)
        return FieldQueryBuilder(getAnalyzer(), slop, getEnablePositionIncrements(), field).build(text);
    // Two or more alternatives mean that some joined spelling is in the index. Each is then a
    // query of its own, and a document may match by any of them.
    if (d->fewWords) {
        const QStringList alternatives = d->joinedAlternatives(text, field, analyzer);
        if (alternatives.size() > 1) {
            BooleanQueryPtr query = newLucene<BooleanQuery>(true);
            for (const QString& alternative : alternatives) {
                if (QueryPtr q = d->weightedFieldQuery(toWide(alternative), field, slop, analyzer))
                    query->add(q, BooleanClause::SHOULD);
            }
            return query;
        }
    }
    return d->weightedFieldQuery(text, field, slop, analyzer);
}

QueryPtr QueryParserPrivateData::weightedFieldQuery(const std::wstring& text, const std::wstring& field,
                                                    int32_t slop, const FieldAnalyzerPtr& analyzer)
{
    // Outside Search mode all the field's forms go into one query without weights.
    if (mode != ParseMode::Search)
        return FieldQueryBuilder(parser->getAnalyzer(), slop, parser->getEnablePositionIncrements(), field)
            .build(text);
    BooleanQueryPtr query = newLucene<BooleanQuery>(true);
    // Builds the text once per weight, each time with an analyzer cut down to the forms that the
    // field has and the group names. A group with no form in common is skipped, as is one that
    // gives no tokens. The result is never null but may have no clauses.
    for (const auto& group : weightGroups) {
        const QSet<Vesk::Search::TokenFilter> kinds = analyzer->analyzerType().tokenFilters & group.second;
        if (kinds.isEmpty())
            continue;
        QueryPtr q = FieldQueryBuilder(analyzer->withTokenFilters(kinds), slop,
                                       parser->getEnablePositionIncrements(), field)
                         .build(text);
        if (q) {
            q->setBoost(group.first);
            query->add(q, BooleanClause::SHOULD);
        }
    }
    return query;
}

QStringList QueryParserPrivateData::joinedAlternatives(const std::wstring& text, const std::wstring& field,
                                                       const FieldAnalyzerPtr& analyzer)
{
    const QStringList words = wordsOf(text);
    if (words.size() < 2)
        return {fromWide(text)};
    // For "note book shop" the pairs "notebook" and "bookshop" are looked up. If only the first is
    // in the index, the text is searched as "note book shop" and as "notebook shop".
    const Utility::ListPartitioner partitioner(words.size(), 2);
    QVector<Utility::ListPartition> passed;
    for (const Utility::ListPartition& run : partitioner.getAllPossiblePartitions(2)) {
        if (isIndexedWord(field, toWide(run.joinAsString(words, QString())), analyzer))
            passed.append(run);
    }
    if (passed.isEmpty())
        return {fromWide(text)};
    QStringList out;
    // A split is kept if all its joined runs passed; one without joined runs passes too, as `all`
    // starts out true. Words within a run are joined without a space, the runs with one.
    for (const Utility::PartitionedList& split : partitioner.getAllPossiblePartitionedLists()) {
        bool all = true;
        for (const Utility::ListPartition& run : split.getPartitions(2))
            all = all && passed.contains(run);
        if (all)
            out.append(split.joinAsString(words, QStringLiteral(" "), QString()));
    }
    return out;
}

bool QueryParserPrivateData::isIndexedWord(const std::wstring& field, const std::wstring& word,
                                           const FieldAnalyzerPtr& analyzer)
{
    const Vesk::Search::TokenFilter normal(TokenFilterType::Normal);
    if (!reader || !analyzer->analyzerType().tokenFilters.contains(normal))
        return false;
    const auto cached = termCache.find(word);
    if (cached != termCache.end())
        return cached->second;
    bool found = false;
    QueryPtr query = FieldQueryBuilder(analyzer->withTokenFilters({normal}), 1,
                                       parser->getEnablePositionIncrements(), field)
                         .build(word);
    // A phrase means that the analyzer cut the joined text into several words, so it is not one
    // word of the index.
    if (query && !boost::dynamic_pointer_cast<PhraseQuery>(query) &&
        !boost::dynamic_pointer_cast<MultiPhraseQuery>(query)) {
        SetTerm terms = SetTerm::newInstance();
        // One query can hold several forms of the word, and a single form found is enough.
        // docFreq() still counts deleted documents until their segments are merged.
        query->extractTerms(terms);
        // The normal form, which an index keeps as a plain term when the
        // word is written so.
        for (const TermPtr& term : terms)
            found = found || reader->docFreq(term) > 0;
    }
    termCache[word] = found;
    return found;
}

QueryPtr QueryParser::getRangeQuery(const String& field, const String& part1, const String& part2,
                                    bool inclusive)
{
    std::wstring target;
    if (d->redirect(field, &target))
        return getRangeQuery(target, part1, part2, inclusive);
    bool normal = false;
    const std::wstring from = d->normalizeTerm(field, part1, &normal);
    const std::wstring to = d->normalizeTerm(field, part2);
    QueryPtr query = Lucene::QueryParser::getRangeQuery(field, from, to, inclusive);
    // A second range is needed only when both ends are normal forms. Then [cat TO dog] is read
    // from "ncat" to "ndog" and, below, from "pcat" to "pdog".
    if (!normal || from.empty() || to.empty() || to[0] != from[0])
        return query;
    // Words in their normal spelling are plain terms (see termQuery()).
    std::wstring plainFrom = from, plainTo = to;
    plainFrom[0] = plainTo[0] = kPlainPrefix;
    QueryPtr plainQuery = Lucene::QueryParser::getRangeQuery(field, plainFrom, plainTo, inclusive);
    if (d->mode == ParseMode::Search)
        return constantEither(query, plainQuery);
    BooleanQueryPtr both = newLucene<BooleanQuery>(true);
    both->add(query, BooleanClause::SHOULD);
    both->add(plainQuery, BooleanClause::SHOULD);
    return both;
}

QueryPtr QueryParser::getBooleanQuery(Collection<BooleanClausePtr> clauses, bool disableCoord)
{
    return Lucene::QueryParser::getBooleanQuery(clauses, disableCoord);
}

QueryPtr QueryParser::getWildcardQuery(const String& field, const String& term)
{
    std::wstring target;
    if (d->redirect(field, &target))
        return getWildcardQuery(target, term);
    // Comes before any normalizing: "*" is no field with an analyzer here but stands for all
    // documents.
    if (field == L"*" && term == L"*")
        return newMatchAllDocsQuery();
    // Has to look at the typed term, because a normalized one begins with its form character and
    // would hide the wildcard.
    if (!getAllowLeadingWildcard() && !term.empty() && (term[0] == L'*' || term[0] == L'?'))
        boost::throw_exception(
            QueryParserError(L"'*' or '?' not allowed as first character in WildcardQuery"));
    if (term == L"*") {
        return d->termQuery(
            field, term,
            [](const TermPtr& all) -> QueryPtr {
                // The text can have a form character in front by now: "n*" becomes the prefix "n",
                // which finds every document with a normal form in the field. A bare "*" becomes
                // the empty prefix, which fits all the field's terms.
                std::wstring text = all->text();
                if (!text.empty() && text.back() == L'*')
                    text.pop_back();
                return newLucene<ConstantScoreQuery>(
                    newLucene<PrefixFilter>(newLucene<Term>(all->field(), text)));
            },
            true);
    }
    return d->termQuery(
        field, term, [this](const TermPtr& t) { return newWildcardQuery(t); }, true);
}

QueryPtr QueryParser::getPrefixQuery(const String& field, const String& term)
{
    std::wstring target;
    if (d->redirect(field, &target))
        return getPrefixQuery(target, term);
    if (!getAllowLeadingWildcard() && !term.empty() && term[0] == L'*')
        boost::throw_exception(QueryParserError(L"'*' not allowed as first character in PrefixQuery"));
    // The grammar has already taken off the closing star, so "ca*" arrives as "ca". In Search mode
    // the prefixes "nca" and "pca" end in one PrefixDocsFilter.
    return d->termQuery(
        field, term, [this](const TermPtr& t) { return newPrefixQuery(t); }, true);
}

QueryPtr QueryParser::getFuzzyQuery(const String& field, const String& term, double minSimilarity)
{
    std::wstring target;
    if (d->redirect(field, &target))
        return getFuzzyQuery(target, term, minSimilarity);
    // The last argument keeps the scores, which for a fuzzy term depend on how close the match is.
    // A form character counts as part of the term, so a fuzzy prefix length of 1 fixes only that
    // character.
    return d->termQuery(
        field, term,
        [&](const TermPtr& t) { return newFuzzyQuery(t, minSimilarity, getFuzzyPrefixLength()); }, false);
}

FieldQueryBuilder::FieldQueryBuilder(const AnalyzerPtr& analyzer, int32_t slop, bool positionIncrements,
                                     const std::wstring& field)
    : m_analyzer(analyzer), m_slop(slop), m_positionIncrements(positionIncrements), m_field(field)
{}

// Goes over the tokens twice: first to count tokens and positions, then to build the kind of query
// the counts call for. A null result means that the text has nothing to search for, and callers
// have to test for it.
QueryPtr FieldQueryBuilder::build(const std::wstring& text)
{
    TokenStreamPtr source;
    try {
        source = m_analyzer->reusableTokenStream(m_field, newLucene<StringReader>(text));
        source->reset();
    } catch (IOException&) {
        source = m_analyzer->tokenStream(m_field, newLucene<StringReader>(text));
    }
    // Keeps the tokens for the second pass, as the source can be read only once. It takes in the
    // whole source at the first incrementToken(), so an IOException there leaves the count at 0
    // and gives a null query.
    CachingTokenFilterPtr buffer = newLucene<CachingTokenFilter>(source);
    buffer->reset();
    TermAttributePtr termAtt;
    PositionIncrementAttributePtr incrementAtt;
    TypeAttributePtr typeAtt;
    if (buffer->hasAttribute<TermAttribute>())
        termAtt = buffer->getAttribute<TermAttribute>();
    if (buffer->hasAttribute<PositionIncrementAttribute>())
        incrementAtt = buffer->getAttribute<PositionIncrementAttribute>();
    if (buffer->hasAttribute<TypeAttribute>())
        typeAtt = buffer->getAttribute<TypeAttribute>();

    int tokens = 0;
    int positions = 0;
    bool shared = false;
    // Without a type attribute no token can be known as a stop word or as rejected, so both start
    // out false; otherwise a single token of another type clears them.
    bool allStop = bool(typeAtt);
    bool allRejected = bool(typeAtt);
    if (termAtt) {
        try {
            while (buffer->incrementToken()) {
                ++tokens;
                const int increment = incrementAtt ? incrementAtt->getPositionIncrement() : 1;
                // An increment of 0 puts a token on the position of the one before, as another
                // form of the same word.
                if (increment != 0)
                    positions += increment;
                else
                    shared = true;
                if (typeAtt) {
                    allStop = allStop && typeAtt->type() == TokenFilter::StopType;
                    allRejected = allRejected && typeAtt->type() == TokenFilter::RejectedType;
                }
            }
        } catch (IOException&) {
        }
    }
    // Goes back to the first cached token. The source can be closed, since the second pass reads
    // from the cache alone.
    buffer->reset();
    source->close();

    // A lone stop word gives no query, but a phrase of stop words covers more than one position
    // and is kept.
    if (tokens == 0 || (allStop && positions == 1) || allRejected)
        return QueryPtr();

    // Steps to the next token and returns its text as a copy, because the attributes are
    // overwritten by the following step. It must be called no more than `tokens` times.
    auto next = [&](int* increment) -> std::wstring {
        buffer->incrementToken();
        *increment = incrementAtt ? incrementAtt->getPositionIncrement() : 1;
        return termAtt->term();
    };
    int increment = 1;
    if (tokens == 1)
        return newLucene<TermQuery>(newLucene<Term>(m_field, next(&increment)));
    if (!shared) {
        PhraseQueryPtr phrase = newLucene<PhraseQuery>();
        phrase->setSlop(m_slop);
        // Starts at -1 so that a first increment of 1 gives position 0. Increments of 1 and 2 give
        // the positions 0 and 2, which keeps the gap of a dropped word in the phrase.
        int position = -1;
        for (int i = 0; i < tokens; ++i) {
            const std::wstring term = next(&increment);
            if (m_positionIncrements) {
                position += increment;
                phrase->add(newLucene<Term>(m_field, term), position);
            } else {
                phrase->add(newLucene<Term>(m_field, term));
            }
        }
        return phrase;
    }
    if (positions == 1) {
        // A form given out twice (a query's plain form that is its normal
        // one too) weighs twice, in one clause.
        std::vector<std::pair<std::wstring, int>> terms;
        // The tokens "pcat", "ncat", "pcat" become two clauses, "pcat" with boost 2 and "ncat"
        // with boost 1.
        for (int i = 0; i < tokens; ++i) {
            std::wstring term = next(&increment);
            const auto same =
                std::find_if(terms.begin(), terms.end(), [&](const auto& t) { return t.first == term; });
            if (same != terms.end())
                ++same->second;
            else
                terms.emplace_back(std::move(term), 1);
        }
        BooleanQueryPtr query = newLucene<BooleanQuery>(true);
        for (const auto& [term, count] : terms) {
            QueryPtr clause = newLucene<TermQuery>(newLucene<Term>(m_field, term));
            clause->setBoost(double(count));
            query->add(clause, BooleanClause::SHOULD);
        }
        return query->getClauses().empty() ? QueryPtr() : QueryPtr(query);
    }
    MultiPhraseQueryPtr phrase = newLucene<MultiPhraseQuery>();
    phrase->setSlop(m_slop);
    Collection<TermPtr> group = Collection<TermPtr>::newInstance();
    int position = -1;
    // Hands the forms gathered for one position to the phrase. A new collection is made instead of
    // emptying the old one, which the phrase may still share.
    auto flush = [&] {
        if (group.empty())
            return;
        if (m_positionIncrements)
            phrase->add(group, position);
        else
            phrase->add(group);
        group = Collection<TermPtr>::newInstance();
    };
    for (int i = 0; i < tokens; ++i) {
        const std::wstring term = next(&increment);
        // Must come before `position` moves on, as the gathered group belongs to the old position.
        // The tokens "pold" (1), "nold" (0), "pcat" (1) give the first two at position 0 and the
        // last at 1.
        if (increment > 0 || !incrementAtt)
            flush();
        position += increment;
        // A phrase matches a word by any of its forms, each once.
        if (std::none_of(group.begin(), group.end(), [&](const TermPtr& t) { return t->text() == term; }))
            group.add(newLucene<Term>(m_field, term));
    }
    // No token follows the last group to push it out, so it is added here.
    flush();
    return phrase;
}

} // namespace Vesk::Search::LucenePlusPlus::Private
