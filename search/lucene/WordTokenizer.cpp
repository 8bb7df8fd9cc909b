#include "search/lucene/WordTokenizer.h"

#include <QChar>

namespace Vesk::Search::LucenePlusPlus::Private {

namespace {

const std::wstring kAlphanum = L"<ALPHANUM>";

// The inner tokenizer's type of a piece. The tokenizer sets the type of
// every piece it gives, so clearing it first (a string assigned for each
// piece) is left out; and it is read as it stands, where the accessor hands
// out a copy.
class PieceType : public Lucene::TypeAttribute
{
public:
    void clear() override {}
    const std::wstring& text() const { return _type; }
};

class PieceAttributes : public Lucene::AttributeFactory
{
public:
    Lucene::AttributePtr createAttributeInstance(const Lucene::String& className) override
    {
        if (className == Lucene::TypeAttribute::_getClassName())
            return Lucene::newLucene<PieceType>();
        return Lucene::AttributeFactory::createAttributeInstance(className);
    }
};

// The attributes the tokenizer sets on every word: term, type, offset and
// position increment.
constexpr int32_t kOwnAttributes = 4;

bool isMark(wchar_t c)
{
    const auto u = char32_t(c);
    // Most characters around a word are spaces and Latin punctuation, below
    // the first combining mark: spared the category lookup.
    if (u < 0x0300)
        return false;
    // Quranic symbols that stand between words, not inside them.
    if (u == 0x06DD || u == 0x06DE || u == 0x06E9)
        return false;
    if ((u >= 0x0610 && u <= 0x061A) || (u >= 0x064B && u <= 0x065F) || u == 0x0670 ||
        (u >= 0x06D6 && u <= 0x06ED))
        return true;
    switch (QChar::category(uint(u))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

} // namespace

bool isWordJoiner(wchar_t c)
{
    return c == 0x200C || c == 0x200D || isMark(c);
}

WordTokenizer::WordTokenizer(Kind kind, const Lucene::ReaderPtr& input)
    : Lucene::Tokenizer(input), m_kind(kind)
{
    m_term = addAttribute<Lucene::TermAttribute>();
    m_type = addAttribute<Lucene::TypeAttribute>();
    m_offset = addAttribute<Lucene::OffsetAttribute>();
    m_increment = addAttribute<Lucene::PositionIncrementAttribute>();
    load();
}

WordTokenizer::~WordTokenizer() = default;

void WordTokenizer::load()
{
    // The whole text is needed to see what stands between two pieces.
    m_text.clear();
    if (input) {
        wchar_t buffer[4096];
        for (;;) {
            const int32_t read = input->read(buffer, 0, 4096);
            if (read <= 0)
                break;
            m_text.append(buffer, size_t(read));
        }
    }
    const Lucene::ReaderPtr reader = Lucene::newLucene<Lucene::StringReader>(m_text);
    if (!m_inner) {
        const Lucene::AttributeFactoryPtr attributes = Lucene::newLucene<PieceAttributes>();
        if (m_kind == Kind::Standard)
            m_inner = Lucene::newLucene<Lucene::StandardTokenizer>(Lucene::LuceneVersion::LUCENE_30,
                                                                   attributes, reader);
        else
            m_inner = Lucene::newLucene<Lucene::LetterTokenizer>(attributes, reader);
        m_innerTerm = m_inner->addAttribute<Lucene::TermAttribute>();
        m_innerType = m_inner->addAttribute<Lucene::TypeAttribute>();
        m_innerOffset = m_inner->addAttribute<Lucene::OffsetAttribute>();
    } else {
        m_inner->reset(reader);
    }
    m_havePending = false;
}

bool WordTokenizer::nextPiece(Piece& piece)
{
    if (m_havePending) {
        // Swapped, not copied: the type's text keeps its buffer.
        std::swap(piece, m_pending);
        m_havePending = false;
        return true;
    }
    if (!m_inner->incrementToken())
        return false;
    piece.type = static_cast<const PieceType&>(*m_innerType).text();
    piece.start = m_innerOffset->startOffset();
    piece.end = m_innerOffset->endOffset();
    return true;
}

bool WordTokenizer::incrementToken()
{
    // Each word sets every attribute of its own; only an attribute that a
    // consumer added needs clearing. The inner tokenizer has cleared its
    // own already.
    if (attributes.size() != kOwnAttributes)
        clearAttributes();
    Piece& word = m_word;
    if (!nextPiece(word))
        return false;
    const int size = int(m_text.size());
    for (;;) {
        Piece& next = m_next;
        if (!nextPiece(next))
            break;
        bool joined = next.start > word.end && next.start <= size;
        for (int i = word.end; joined && i < next.start; ++i)
            joined = isWordJoiner(m_text[size_t(i)]);
        if (!joined) {
            std::swap(m_pending, next);
            m_havePending = true;
            break;
        }
        if (next.type == kAlphanum)
            word.type = kAlphanum;
        word.end = next.end;
    }
    while (word.end < size && isMark(m_text[size_t(word.end)]))
        ++word.end;
    m_term->setTermBuffer(m_text.data(), word.start, word.end - word.start);
    m_type->setType(word.type);
    m_offset->setOffset(correctOffset(word.start), correctOffset(word.end));
    m_increment->setPositionIncrement(1);
    return true;
}

void WordTokenizer::end()
{
    const int32_t last = correctOffset(int32_t(m_text.size()));
    m_offset->setOffset(last, last);
}

void WordTokenizer::reset()
{
    Lucene::Tokenizer::reset();
}

void WordTokenizer::reset(const Lucene::ReaderPtr& reader)
{
    Lucene::Tokenizer::reset(reader);
    load();
}

} // namespace Vesk::Search::LucenePlusPlus::Private
