#pragma once

#include "platform/os/Export.h"

#include "search/lucene/LuceneText.h"

#include <string>

namespace Vesk::Search::LucenePlusPlus::Private {

// Whether a character belongs to the word around it without being a letter:
// Arabic vowel marks, superscript alef, the Quranic annotation signs, the
// zero-width non-joiner and joiner.
VESK_EXPORT bool isWordJoiner(wchar_t c);

// Cuts a text into words with Lucene++'s standard or letter tokenizer, then
// joins the pieces that those tokenizers make of one Arabic-script word: they
// split at every vowel mark and Quranic sign (کِتَابٌ would be three words)
// and at the zero-width non-joiner (می‌روم two). Pieces that only such
// characters separate are one word, whose text is the whole span, marks
// included; marks right after a word belong to it. Types and offsets are
// those of the tokenizer, the joined span's offsets covering it whole.
class VESK_EXPORT WordTokenizer : public Lucene::Tokenizer
{
public:
    enum class Kind
    {
        Standard,
        Letter
    };

    WordTokenizer(Kind kind, const Lucene::ReaderPtr& input);
    ~WordTokenizer() override;

    bool incrementToken() override;
    void end() override;
    void reset() override;
    void reset(const Lucene::ReaderPtr& input) override;

    // The type of the word last given, read without the copy the type
    // attribute hands out.
    const std::wstring& wordType() const { return m_word.type; }

private:
    struct Piece
    {
        std::wstring type;
        int start = 0;
        int end = 0;
    };

    void load();
    bool nextPiece(Piece& piece);

    Kind m_kind;
    std::wstring m_text;
    Lucene::TokenizerPtr m_inner;
    Lucene::TermAttributePtr m_innerTerm;
    Lucene::TypeAttributePtr m_innerType;
    Lucene::OffsetAttributePtr m_innerOffset;
    bool m_havePending = false;
    Piece m_pending;
    // Kept between words, so that their types' texts allocate once.
    Piece m_word;
    Piece m_next;
    Lucene::TermAttributePtr m_term;
    Lucene::TypeAttributePtr m_type;
    Lucene::OffsetAttributePtr m_offset;
    Lucene::PositionIncrementAttributePtr m_increment;
};

} // namespace Vesk::Search::LucenePlusPlus::Private
