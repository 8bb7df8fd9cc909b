#pragma once

// The pieces of hit highlighting that Lucene++'s contrib highlighter does not
// let us plug in: fragments that know their neighbours (to widen themselves
// to whole words), a sentence-aware fragmenter, one that keeps phrase hits
// whole, and a token stream over all the values of a field.

#include "platform/os/Export.h"
#include "search/lucene/LuceneText.h"

#include <lucene++/Encoder.h>
#include <lucene++/Fragmenter.h>
#include <lucene++/Highlighter.h>
#include <lucene++/QueryScorer.h>
#include <lucene++/TextFragment.h>

#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace Vesk::Search::LucenePlusPlus::Private {

// The marked-up text of one highlighting run, which its fragments share.
struct VESK_EXPORT MarkedText
{
    std::wstring text;
    // Where each word's markup lies in the text, in text order; a fragment
    // never cuts one (its tags may hold blanks).
    std::vector<std::pair<int32_t, int32_t>> words;
    // Where each fragment starts, by fragment number.
    std::vector<int32_t> fragmentStarts;
};

// A fragment of a marked-up text that widens itself to whole words: its
// start moves back and its end forward to the nearest blank, but never
// into the fragment before the one before it or after the one after it.
class VESK_EXPORT TextFragment : public Lucene::TextFragment
{
public:
    TextFragment(std::shared_ptr<const MarkedText> text, int32_t start, int32_t number);
    ~TextFragment() override;
    LUCENE_CLASS(TextFragment);

    // Where the text may begin at the earliest: the start of the fragment
    // before this one.
    int32_t lowerLimit() const;
    // Where its first word's markup starts (its own start when it has none).
    int32_t firstWordStart() const;
    // Where the text may end at the latest: the end of the fragment after
    // this one, or the end of the text.
    int32_t upperLimit() const;
    bool reachesEnd() const;

    String toString() override;

private:
    int32_t followingStart(int32_t at) const;

    std::shared_ptr<const MarkedText> m_text;
};

using TextFragmentPtr = boost::shared_ptr<TextFragment>;

// Escapes what HTML gives a meaning and nothing more: the contrib encoder
// writes every letter outside ASCII as a numeric entity.
class VESK_EXPORT HTMLEncoder : public Lucene::Encoder, public Lucene::LuceneObject
{
public:
    ~HTMLEncoder() override;
    String getClassName() override { return L"Encoder"; }
    String encodeText(const String& originalText) override;
};

// Cuts a text into pieces of about a target length, preferring to end a
// piece where a sentence-like run of words ends with punctuation; a large
// position gap (between the values of a field) always starts a new piece.
class VESK_EXPORT RegexFragmenter : public Lucene::Fragmenter, public Lucene::LuceneObject
{
public:
    RegexFragmenter();
    ~RegexFragmenter() override;
    String getClassName() override { return L"Fragmenter"; }

    void start(const String& originalText, const Lucene::TokenStreamPtr& tokenStream) override;
    bool isNewFragment() override;

    int32_t targetLength = 70;
    int32_t incrementGapThreshold = 50;
    double slop = 0.6;
    int32_t maxAnalyzedChars = 2147483647;

    int32_t fragmentCount() const { return m_fragmentCount; }
    const std::vector<int32_t>& hotSpots() const { return m_hotSpots; }

private:
    int32_t m_fragmentCount = 0;
    int32_t m_currentOffset = 0;
    int32_t m_targetOffset = -1;
    std::vector<int32_t> m_hotSpots;
    Lucene::PositionIncrementAttributePtr m_positionIncrement;
    Lucene::OffsetAttributePtr m_offsets;
};

// The query scorer, telling where the position-bound hits (phrases, spans)
// of the scored text start and end.
class VESK_EXPORT SpanScorer : public Lucene::QueryScorer
{
public:
    explicit SpanScorer(const Lucene::QueryPtr& query);
    ~SpanScorer() override;

    Lucene::TokenStreamPtr init(const Lucene::TokenStreamPtr& tokenStream) override;
    // The position of the last token scored.
    int32_t scoredPosition() const { return position; }

    // The last position of the longest position-bound hit that starts at
    // the position, -1 when none does.
    int32_t spanEndAt(int32_t position);

private:
    std::vector<std::pair<int32_t, int32_t>> m_spans;
    bool m_spansRead = false;
};

// Asks an inner fragmenter, except inside a phrase or span hit, which is
// never split across two fragments.
class VESK_EXPORT SpanFragmenter : public Lucene::Fragmenter, public Lucene::LuceneObject
{
public:
    SpanFragmenter(boost::shared_ptr<SpanScorer> scorer, Lucene::FragmenterPtr inner);
    ~SpanFragmenter() override;
    String getClassName() override { return L"Fragmenter"; }

    void start(const String& originalText, const Lucene::TokenStreamPtr& tokenStream) override;
    bool isNewFragment() override;

private:
    boost::shared_ptr<SpanScorer> m_scorer;
    Lucene::FragmenterPtr m_inner;
    int32_t m_waitFor = -1;
    Lucene::PositionIncrementAttributePtr m_positionIncrement;
};

// The contrib highlighter, making its fragments through a hook so that they
// can be this engine's whole-word fragments.
class VESK_EXPORT CustomLuceneHighlighter : public Lucene::Highlighter
{
public:
    CustomLuceneHighlighter(const Lucene::FormatterPtr& formatter, const Lucene::EncoderPtr& encoder,
                            const Lucene::HighlighterScorerPtr& scorer);
    ~CustomLuceneHighlighter() override;
    String getClassName() override { return L"Highlighter"; }

    // The best fragments of the text, best first; contiguous ones merged
    // into one when asked. Throws LuceneException for tokens beyond the text.
    Lucene::Collection<Lucene::TextFragmentPtr> bestTextFragments(const Lucene::TokenStreamPtr& tokenStream,
                                                                  const String& text, bool merge,
                                                                  int32_t maxFragments);

protected:
    virtual Lucene::TextFragmentPtr newTextFragment(const std::shared_ptr<MarkedText>& text, int32_t start,
                                                    int32_t number);
};

// The tokens of several values of one field, analysed one by one and laid
// out as the index lays them out: offsets as in the values joined by one
// blank, and the analyzer's position gap between values.
VESK_EXPORT Lucene::TokenStreamPtr valuesTokenStream(const QStringList& values, const String& field,
                                                     const Lucene::AnalyzerPtr& analyzer);

// The tokens of a stored term vector in text order, forms of one word at
// one position; empty when the vector lacks positions or offsets, or
// reaches past a text of the given length (not the text it was made of).
VESK_EXPORT Lucene::TokenStreamPtr vectorTokenStream(const Lucene::TermPositionVectorPtr& vector,
                                                     int32_t textLength);

} // namespace Vesk::Search::LucenePlusPlus::Private
