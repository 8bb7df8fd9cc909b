/*
 * Marks the hits of a query in a text and picks the fragments that score best. Tokens can be
 * replayed from analysed values or from a stored term vector. The highlighter groups overlapping
 * tokens and writes escaped text and markup into one string, which its fragments share by
 * position. Before a new group starts, the fragmenter is asked whether a fragment ends there; the
 * span wrapper holds it back inside a phrase, using the scorer's position. Fragments cut out their
 * text on request, so toString() belongs after the whole text has been written.
 */
#include "search/lucene/FragmentHighlighter.h"

#include <lucene++/Formatter.h>
#include <lucene++/MapWeightedSpanTerm.h>
#include <lucene++/TermPositionVector.h>
#include <lucene++/TermVectorOffsetInfo.h>
#include <lucene++/TokenGroup.h>
#include <lucene++/WeightedSpanTerm.h>

#include <QChar>

#include <algorithm>

namespace Vesk::Search::LucenePlusPlus::Private {

using namespace Lucene;

namespace {

bool isBlank(wchar_t c)
{
    return QChar::isSpace(uint(c));
}

// The word whose markup ends (or starts) exactly at a position.
const std::pair<int32_t, int32_t>* wordEndingAt(const MarkedText& text, int32_t at)
{
    // The search by end works because flush() appends the words in text order, so their ends never
    // decrease. A word with empty markup is refused: jumping over it would not move the caller's
    // position, and its loop would not end.
    const auto it = std::lower_bound(text.words.begin(), text.words.end(), at,
                                     [](const auto& word, int32_t value) { return word.second < value; });
    return it != text.words.end() && it->second == at && it->first < at ? &*it : nullptr;
}

const std::pair<int32_t, int32_t>* wordStartingAt(const MarkedText& text, int32_t at)
{
    const auto it = std::lower_bound(text.words.begin(), text.words.end(), at,
                                     [](const auto& word, int32_t value) { return word.first < value; });
    return it != text.words.end() && it->first == at && it->second > at ? &*it : nullptr;
}

// A code point offset for each UTF-16 index of a text with surrogates.
std::vector<int32_t> codePointOffsets(const QString& text)
{
    // A surrogate pair counts as one point and both of its halves get the same offset. For "a",
    // one pair, "b" the table is 0, 1, 1, 2 and the closing entry 3. A lone surrogate counts as a
    // point of its own.
    std::vector<int32_t> out(size_t(text.size()) + 1);
    int32_t point = 0;
    for (int i = 0; i < text.size(); ++i) {
        out[size_t(i)] = point;
        if (!(text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()))
            ++point;
    }
    out[size_t(text.size())] = point;
    return out;
}

// A stream replaying tokens read before.
class ReplayedTokenStream : public TokenStream
{
public:
    struct Token
    {
        String term;
        String type;
        int32_t start;
        int32_t end;
        // Distance in positions from the token before; 0 puts a further form of a word on the same
        // position.
        int32_t increment;
    };

    explicit ReplayedTokenStream(std::vector<Token> tokens) : m_tokens(std::move(tokens))
    {
        m_term = addAttribute<TermAttribute>();
        m_offsets = addAttribute<OffsetAttribute>();
        m_increment = addAttribute<PositionIncrementAttribute>();
        m_type = addAttribute<TypeAttribute>();
    }

    // Copies the next saved token into the attributes that consumers share with this stream. The
    // attributes are cleared first, so that one added by a consumer doesn't keep a value from the
    // token before.
    bool incrementToken() override
    {
        if (m_next >= m_tokens.size())
            return false;
        clearAttributes();
        const Token& token = m_tokens[m_next++];
        m_term->setTermBuffer(token.term);
        m_offsets->setOffset(token.start, token.end);
        m_increment->setPositionIncrement(token.increment);
        m_type->setType(token.type);
        return true;
    }

    // Reports the end of the last token as the final offset, since the length of the text isn't
    // known here; without tokens it is 0.
    void end() override
    {
        const int32_t last = m_tokens.empty() ? 0 : m_tokens.back().end;
        m_offsets->setOffset(last, last);
    }

    void reset() override { m_next = 0; }

private:
    std::vector<Token> m_tokens;
    size_t m_next = 0;
    TermAttributePtr m_term;
    OffsetAttributePtr m_offsets;
    PositionIncrementAttributePtr m_increment;
    TypeAttributePtr m_type;
};

} // namespace

// The base class gets a null buffer because the text lives in the shared MarkedText, which the
// fragment keeps alive after the highlighter is done. Until the highlighter sets textEndPos, the
// fragment is empty.
TextFragment::TextFragment(std::shared_ptr<const MarkedText> text, int32_t start, int32_t number)
    : Lucene::TextFragment(StringBufferPtr(), start, number), m_text(std::move(text))
{
    textEndPos = start;
}

TextFragment::~TextFragment() = default;

// The first fragment start strictly after the position, or the size of the text when none follows.
int32_t TextFragment::followingStart(int32_t at) const
{
    const auto& starts = m_text->fragmentStarts;
    const auto it = std::upper_bound(starts.begin(), starts.end(), at);
    return it == starts.end() ? int32_t(m_text->text.size()) : *it;
}

// How far toString() may reach back: the start of the fragment before this one. With starts 0, 50
// and 120, the fragment at 120 may go back to 50; the first has nothing before it and gets 0.
int32_t TextFragment::lowerLimit() const
{
    const auto& starts = m_text->fragmentStarts;
    auto it = std::lower_bound(starts.begin(), starts.end(), textStartPos);
    return it == starts.begin() ? 0 : *(it - 1);
}

// A fragment begins right after the last word of the one before, so it usually opens with a blank
// or punctuation. This skips to its first word; a fragment without words keeps its own start.
int32_t TextFragment::firstWordStart() const
{
    const auto it = std::lower_bound(m_text->words.begin(), m_text->words.end(), textStartPos,
                                     [](const auto& word, int32_t value) { return word.first < value; });
    return it != m_text->words.end() && it->first < textEndPos ? it->first : textStartPos;
}

int32_t TextFragment::upperLimit() const
{
    // The end of the fragment that starts where this one ends.
    return textEndPos >= int32_t(m_text->text.size()) ? int32_t(m_text->text.size())
                                                      : followingStart(textEndPos);
}

bool TextFragment::reachesEnd() const
{
    return textEndPos >= int32_t(m_text->text.size());
}

// Widens the raw positions to whole words. The start goes back and the end goes forward until a
// blank, but not beyond the neighbouring fragment, so the texts of two neighbours may overlap.
String TextFragment::toString()
{
    const MarkedText& marked = *m_text;
    const int32_t size = int32_t(marked.text.size());
    if (textStartPos >= size)
        return String();
    int32_t begin = getFragNum() == 0 ? lowerLimit() : firstWordStart();
    if (getFragNum() != 0) {
        const int32_t lower = lowerLimit();
        while (begin > lower) {
            // A marked word is jumped over as a whole. Its markup may contain blanks, as in a tag
            // with attributes, and stopping at one of them would cut the tag in two.
            if (const auto* word = wordEndingAt(marked, begin)) {
                begin = std::max(lower, word->first);
                continue;
            }
            if (isBlank(marked.text[size_t(begin - 1)]))
                break;
            --begin;
        }
    }
    int32_t end = std::min(textEndPos, size);
    const int32_t upper = upperLimit();
    if (reachesEnd()) {
        end = upper;
    } else {
        // The raw end lies right after a word, so this picks up what is attached to it: in "end,
        // next" cut after "end", the comma is taken and the blank stops the walk.
        while (end < upper) {
            if (const auto* word = wordStartingAt(marked, end)) {
                end = std::min(upper, word->second);
                continue;
            }
            if (isBlank(marked.text[size_t(end)]))
                break;
            ++end;
        }
    }
    end = std::min(end, size);
    return begin < end ? marked.text.substr(size_t(begin), size_t(end - begin)) : String();
}

HTMLEncoder::~HTMLEncoder() = default;

// Escapes the four characters that could be read as markup, so "a<b" becomes "a&lt;b". Apostrophes
// pass unchanged.
String HTMLEncoder::encodeText(const String& originalText)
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

RegexFragmenter::RegexFragmenter() = default;
RegexFragmenter::~RegexFragmenter() = default;

// Prepares the fragmenter for one text by collecting the offsets where a cut looks natural, the
// start and end of each run. "Hello world. Bye!" gives 0, 12, 13 and 17. Text after the last
// punctuation adds none.
void RegexFragmenter::start(const String& originalText, const TokenStreamPtr& tokenStream)
{
    // Sentence-like runs: from a word character to the next punctuation.
    thread_local const QRegularExpression pieces(QStringLiteral("\\w[^\\p{P}]*[\\p{P}]"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    m_fragmentCount = 1;
    m_currentOffset = 0;
    m_targetOffset = 0;
    m_hotSpots.clear();
    const QString text = fromWide(originalText);
    // Equal sizes mean that no character needed a surrogate pair, so Qt's match positions already
    // are offsets in the original text. Otherwise they go through the table, as token offsets
    // count wide characters.
    const bool narrow = text.size() == int(originalText.size());
    std::vector<int32_t> points;
    if (!narrow)
        points = codePointOffsets(text);
    const auto at = [&](int i) { return narrow ? int32_t(i) : points[size_t(i)]; };
    QRegularExpressionMatchIterator matches = pieces.globalMatch(text);
    int32_t lastEnd = 0;
    while (lastEnd < maxAnalyzedChars && matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        m_hotSpots.push_back(at(match.capturedStart()));
        lastEnd = at(match.capturedEnd());
        m_hotSpots.push_back(lastEnd);
    }
    // isNewFragment() searches this list by bisection and needs it ascending.
    std::sort(m_hotSpots.begin(), m_hotSpots.end());
    // addAttribute returns the stream's existing attribute, so these pointers show the current
    // token without further calls.
    m_positionIncrement = tokenStream->addAttribute<PositionIncrementAttribute>();
    m_offsets = tokenStream->addAttribute<OffsetAttribute>();
}

// Decides whether a fragment ends before the current token. With targetLength 100 and slop 0.5, a
// fragment starting at 0 is left alone until a token ends at 50 or later. Then the first hot spot
// from that end up to 150 becomes the target, or 100 if there is none, and the first token that
// ends beyond the target starts the new fragment.
bool RegexFragmenter::isNewFragment()
{
    const auto minLength = int32_t(targetLength * (1 - slop));
    const int32_t endOffset = m_offsets->endOffset();
    bool isNew = false;
    // A large jump in positions, such as a gap between two values of a field, starts a fragment
    // whatever the length so far.
    if (m_positionIncrement->getPositionIncrement() > incrementGapThreshold) {
        isNew = true;
    } else if (endOffset - m_currentOffset >= minLength) {
        if (m_targetOffset < 1) {
            const auto maxOffset = int32_t(m_currentOffset + (slop + 1) * targetLength);
            const auto spot = std::lower_bound(m_hotSpots.begin(), m_hotSpots.end(), endOffset);
            m_targetOffset =
                spot != m_hotSpots.end() && *spot <= maxOffset ? *spot : m_currentOffset + targetLength;
        }
        isNew = m_targetOffset < endOffset;
    }
    if (isNew) {
        ++m_fragmentCount;
        m_currentOffset = endOffset;
        // A target below 1 means none is chosen yet, so the next fragment looks for its own.
        m_targetOffset = -1;
    }
    return isNew;
}

SpanScorer::SpanScorer(const QueryPtr& query) : QueryScorer(query) {}
SpanScorer::~SpanScorer() = default;

// The saved spans belong to the text before and are dropped here; spanEndAt() reads the new ones
// on first use, when the base class has filled its term map.
TokenStreamPtr SpanScorer::init(const TokenStreamPtr& tokenStream)
{
    m_spansRead = false;
    m_spans.clear();
    return QueryScorer::init(tokenStream);
}

// The furthest end among the phrase matches that start at a position, or -1 if none does. With
// spans 4-5, 4-7 and 9-9, position 4 gives 7 and position 5 gives -1.
int32_t SpanScorer::spanEndAt(int32_t at)
{
    if (!m_spansRead) {
        m_spansRead = true;
        // Every form of a word stands at its position: a phrase may have
        // matched on any of them, not only on the one read first.
        if (fieldWeightedSpanTerms) {
            for (auto it = fieldWeightedSpanTerms->begin(); it != fieldWeightedSpanTerms->end(); ++it) {
                const WeightedSpanTermPtr& term = it->second;
                // Terms that count wherever they stand belong to no phrase and must not hold back
                // a cut.
                if (!term || !term->isPositionSensitive())
                    continue;
                for (const PositionSpanPtr& span : term->getPositionSpans())
                    if (span)
                        m_spans.emplace_back(span->start, span->end);
            }
        }
        std::sort(m_spans.begin(), m_spans.end());
    }
    int32_t end = -1;
    // Paired with the smallest end, the key lands on the first span with this start, whatever its
    // end.
    for (auto it = std::lower_bound(m_spans.begin(), m_spans.end(), std::make_pair(at, INT32_MIN));
         it != m_spans.end() && it->first == at; ++it)
        end = std::max(end, it->second);
    return end;
}

SpanFragmenter::SpanFragmenter(boost::shared_ptr<SpanScorer> scorer, FragmenterPtr inner)
    : m_scorer(std::move(scorer)), m_inner(std::move(inner))
{}

SpanFragmenter::~SpanFragmenter() = default;

void SpanFragmenter::start(const String& originalText, const TokenStreamPtr& tokenStream)
{
    m_waitFor = -1;
    m_positionIncrement = tokenStream->addAttribute<PositionIncrementAttribute>();
    m_inner->start(originalText, tokenStream);
}

// Keeps a phrase in one fragment. For a span from 4 to 6, the inner fragmenter is still asked at
// position 4, so a cut may fall before the phrase. Positions 5 and 6 then answer false without
// asking it, and from 7 on it decides again.
bool SpanFragmenter::isNewFragment()
{
    // The scorer has counted the positions up to the token before this one.
    const int32_t position = m_scorer->scoredPosition() + m_positionIncrement->getPositionIncrement();
    if (m_waitFor >= 0) {
        if (position < m_waitFor)
            return false;
        m_waitFor = -1;
    }
    const int32_t spanEnd = m_scorer->spanEndAt(position);
    if (spanEnd >= 0)
        m_waitFor = spanEnd + 1;
    return m_inner->isNewFragment();
}

CustomLuceneHighlighter::CustomLuceneHighlighter(const FormatterPtr& formatter, const EncoderPtr& encoder,
                                                 const HighlighterScorerPtr& scorer)
    : Lucene::Highlighter(formatter, encoder, scorer)
{}

CustomLuceneHighlighter::~CustomLuceneHighlighter() = default;

Lucene::TextFragmentPtr CustomLuceneHighlighter::newTextFragment(const std::shared_ptr<MarkedText>& text,
                                                                 int32_t start, int32_t number)
{
    return newLucene<TextFragment>(text, start, number);
}

// Returns the best fragments, highest score first. Without merge the result may contain fragments
// that score 0; with merge, neighbours among the chosen ones are joined and those without a hit
// are dropped.
Collection<Lucene::TextFragmentPtr>
CustomLuceneHighlighter::bestTextFragments(const TokenStreamPtr& tokenStream, const String& text, bool merge,
                                           int32_t maxFragments)
{
    auto marked = std::make_shared<MarkedText>();
    std::wstring& out = marked->text;
    out.reserve(text.size() + text.size() / 4);
    Collection<Lucene::TextFragmentPtr> fragments = Collection<Lucene::TextFragmentPtr>::newInstance();

    TokenStreamPtr stream = tokenStream;
    stream->addAttribute<TermAttribute>();
    OffsetAttributePtr offsets = stream->addAttribute<OffsetAttribute>();
    stream->addAttribute<PositionIncrementAttribute>();
    stream->reset();
    Lucene::TextFragmentPtr current = newTextFragment(marked, 0, 0);
    marked->fragmentStarts.push_back(0);
    // The scorer may answer with a stream wrapped around this one, or with null to go on as
    // before. A token filter shares the attributes of its input, so offsets follows the tokens in
    // both cases.
    if (TokenStreamPtr scored = fragmentScorer->init(stream))
        stream = scored;
    fragmentScorer->startFragment(current);
    fragments.add(current);

    const int32_t length = int32_t(text.size());
    int32_t lastEnd = 0;
    // The formatter reads the group's offsets and score only; keeping them
    // here spares the contrib group's copy of every token (a word stands
    // here in several forms).
    TokenGroupPtr group = newLucene<TokenGroup>(stream);
    group->clear();
    // Widens the group by one token. The match range is what gets marked: it starts as the first
    // token's range, is replaced by that of the first scoring token and then grows with further
    // scoring ones. A token at 0-10 without score followed by one at 4-10 with score leaves the
    // group at 0-10 but marks 4-10.
    const auto addToken = [&](double score) {
        const int32_t start = offsets->startOffset();
        const int32_t end = offsets->endOffset();
        if (group->numTokens == 0) {
            group->startOffset = group->matchStartOffset = start;
            group->endOffset = group->matchEndOffset = end;
            group->tot += score;
        } else {
            group->startOffset = std::min(group->startOffset, start);
            group->endOffset = std::max(group->endOffset, end);
            if (score > 0) {
                if (group->tot == 0) {
                    group->matchStartOffset = start;
                    group->matchEndOffset = end;
                } else {
                    group->matchStartOffset = std::min(group->matchStartOffset, start);
                    group->matchEndOffset = std::max(group->matchEndOffset, end);
                }
                group->tot += score;
            }
        }
        ++group->numTokens;
    };
    // Writes the words of the group read so far, and what stands before them.
    const auto flush = [&]() {
        const int32_t start = group->matchStartOffset;
        const int32_t end = group->matchEndOffset;
        // The text is escaped before the formatter sees it, so that the tags the formatter adds
        // stay markup.
        const String markedUp = formatter->highlightTerm(
            encoder->encodeText(text.substr(size_t(start), size_t(end - start))), group);
        if (start > lastEnd)
            out += encoder->encodeText(text.substr(size_t(lastEnd), size_t(start - lastEnd)));
        // Recorded after the text before the word was written, so the range covers exactly the
        // markup. Groups without a hit are recorded too, as toString() needs the bounds of all
        // words.
        marked->words.emplace_back(int32_t(out.size()), int32_t(out.size() + markedUp.size()));
        out += markedUp;
        // If the match ends before its group does, the remainder of the group is written as plain
        // text ahead of the next word or at the end.
        lastEnd = std::max(end, lastEnd);
        group->numTokens = 0;
        group->tot = 0;
    };
    try {
        textFragmenter->start(text, stream);
        for (bool next = stream->incrementToken(); next && offsets->startOffset() < maxDocCharsToAnalyze;
             next = stream->incrementToken()) {
            // Offsets outside the text mean that tokens and text don't belong together; going on
            // would mark the wrong characters.
            if (offsets->endOffset() > length || offsets->startOffset() > length)
                boost::throw_exception(LuceneException(L"A token lies beyond the end of the text",
                                                       LuceneException::IllegalArgument));
            // A token that starts before the group's end is another form or part of the same word
            // and joins it; one that starts exactly at the end opens a new group.
            if (group->numTokens > 0 && offsets->startOffset() >= group->endOffset) {
                flush();
                // The stream already stands on the first token of the next group, so the cut falls
                // between the word just written and that token. The flush has to come first, or
                // the closing fragment would lose its last word.
                if (textFragmenter->isNewFragment()) {
                    current->setScore(fragmentScorer->getFragmentScore());
                    current->textEndPos = int32_t(out.size());
                    current = newTextFragment(marked, int32_t(out.size()), fragments.size());
                    marked->fragmentStarts.push_back(int32_t(out.size()));
                    fragmentScorer->startFragment(current);
                    fragments.add(current);
                }
            }
            // Scoring comes after the fragment check: the token then counts for the fragment it
            // opens, and SpanFragmenter relies on the scorer not having counted it yet.
            addToken(fragmentScorer->getTokenScore());
        }
        current->setScore(fragmentScorer->getFragmentScore());
        if (group->numTokens > 0)
            flush();
        // The rest of the text, unless the text was too long to read whole.
        if (lastEnd < length && length <= maxDocCharsToAnalyze)
            out += encoder->encodeText(text.substr(size_t(lastEnd)));
        current->textEndPos = int32_t(out.size());
    } catch (...) {
        // The stream is closed on failure as well; an error from closing is swallowed so that the
        // first one reaches the caller.
        try {
            stream->end();
            stream->close();
        } catch (...) {
        }
        throw;
    }
    stream->end();
    stream->close();

    // The queue holds at least one fragment, so a maxFragments of 0 or less still yields one. When
    // it is full, the lowest score drops out.
    FragmentQueuePtr queue = newLucene<FragmentQueue>(std::max(1, maxFragments));
    for (const Lucene::TextFragmentPtr& fragment : fragments)
        queue->addOverflow(fragment);
    Collection<Lucene::TextFragmentPtr> best =
        Collection<Lucene::TextFragmentPtr>::newInstance(queue->size());
    // The queue gives up its weakest fragment first, hence the filling from the back.
    for (int32_t i = best.size() - 1; i >= 0; --i)
        best[i] = queue->pop();
    if (!merge)
        return best;
    // Merging leaves null in the places of fragments that were absorbed by a neighbour, which is
    // why the loop below tests for it.
    mergeContiguousFragments(best);
    Collection<Lucene::TextFragmentPtr> kept = Collection<Lucene::TextFragmentPtr>::newInstance();
    for (const Lucene::TextFragmentPtr& fragment : best)
        if (fragment && fragment->getScore() > 0)
            kept.add(fragment);
    return kept;
}

// Analyses the values as one continuous text. Offsets assume the values joined by a single
// character: for "ab" and "cde" the second starts at 3. The text given to the highlighter has to
// be joined the same way, or the marks shift.
TokenStreamPtr valuesTokenStream(const QStringList& values, const String& field, const AnalyzerPtr& analyzer)
{
    std::vector<ReplayedTokenStream::Token> tokens;
    int32_t offset = 0;
    const int32_t gap = analyzer->getPositionIncrementGap(field);
    for (const QString& value : values) {
        const String wide = toWide(value);
        // The analyzer may hand out the same stream again for the next value, so the tokens are
        // copied and the stream is read to its end and closed before going on.
        TokenStreamPtr stream = analyzer->reusableTokenStream(field, newLucene<StringReader>(wide));
        TermAttributePtr term = stream->addAttribute<TermAttribute>();
        OffsetAttributePtr offsets = stream->addAttribute<OffsetAttribute>();
        PositionIncrementAttributePtr increment = stream->addAttribute<PositionIncrementAttribute>();
        TypeAttributePtr type = stream->addAttribute<TypeAttribute>();
        stream->reset();
        bool first = true;
        while (stream->incrementToken()) {
            // As the index counts: the gap goes before the first token of a
            // value that follows one with tokens.
            const int32_t extra = first && !tokens.empty() ? gap : 0;
            // With a gap of 100, a first token of increment 1 enters with 101.
            tokens.push_back({term->term(), type->type(), offset + offsets->startOffset(),
                              offset + offsets->endOffset(), increment->getPositionIncrement() + extra});
            first = false;
        }
        stream->end();
        stream->close();
        // An empty value still takes up its separator.
        offset += int32_t(wide.size()) + 1;
    }
    return newLucene<ReplayedTokenStream>(std::move(tokens));
}

// Rebuilds the token stream from a stored term vector, which spares analysing the text again. Null
// means the vector can't serve: it is empty, lacks positions or offsets, or reaches beyond the
// text and so doesn't fit it.
TokenStreamPtr vectorTokenStream(const TermPositionVectorPtr& vector, int32_t textLength)
{
    if (!vector || vector->size() == 0)
        return TokenStreamPtr();
    struct Entry
    {
        int32_t position;
        int32_t start;
        int32_t end;
        // Points into terms, which outlives the entries and isn't changed while they are in use.
        const String* term;
    };
    std::vector<Entry> entries;
    const Collection<String> terms = vector->getTerms();
    for (int32_t i = 0; i < terms.size(); ++i) {
        const Collection<int32_t> positions = vector->getTermPositions(i);
        const Collection<TermVectorOffsetInfoPtr> offsets = vector->getOffsets(i);
        if (!positions || !offsets || positions.size() != offsets.size())
            return TokenStreamPtr();
        for (int32_t k = 0; k < positions.size(); ++k) {
            if (!offsets[k] || offsets[k]->getEndOffset() > textLength)
                return TokenStreamPtr();
            entries.push_back(
                {positions[k], offsets[k]->getStartOffset(), offsets[k]->getEndOffset(), &terms[i]});
        }
    }
    // The vector lists its entries by term; sorting by position, then by offsets, restores the
    // reading order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.position, a.start, a.end) < std::tie(b.position, b.start, b.end);
    });
    std::vector<ReplayedTokenStream::Token> tokens;
    tokens.reserve(entries.size());
    // Starting at -1 gives a token at position 0 the increment 1. Positions 0, 0 and 2 become
    // increments 1, 0 and 2.
    int32_t last = -1;
    for (const Entry& entry : entries) {
        // A term vector keeps no token types, so all tokens get the type "word".
        tokens.push_back({*entry.term, L"word", entry.start, entry.end, entry.position - last});
        last = entry.position;
    }
    return newLucene<ReplayedTokenStream>(std::move(tokens));
}

} // namespace Vesk::Search::LucenePlusPlus::Private
