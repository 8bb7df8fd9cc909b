/*
 * Finds a query in a text while ignoring differences of spelling that the normalisation removes.
 * Text and query are cut into words by the same function, and each word of the text keeps, beside
 * its normal form, the text position of every character in it, so a hit found in normal form can
 * be reported as an offset and length in the text as written. reset() sets the text, each next()
 * moves to the following hit, and getResultSurroundingSampleWords() quotes the current one. The
 * constructor and reset() do the cutting, so next() only compares.
 */
#include "core/text/TextFinder.h"

#include "core/text/CharProcess.h"
#include "core/text/TextPreProcess.h"

#include <vector>

namespace Vesk::Utility {

namespace {

constexpr ushort kZwnj = 0x200C;
constexpr ushort kDaggerAlef = 0x0670;

// The normal form of every UTF-16 unit, 0 for one the comparison drops;
// made once from the system's normalisation, which maps a character to at
// most one character.
const std::vector<ushort>& normalTable()
{
    static const std::vector<ushort> table = [] {
        std::vector<ushort> t(0x10000, 0);
        const WordNormalizationSettings settings(0x0200);
        for (uint u = 1; u < 0x10000; ++u) {
            // ZWNJ keeps the 0 it was given above, so a word written with it and the same word
            // written without it compare equal.
            if (u == kZwnj)
                continue;
            const QString normal = TextPreProcess::normalizeWord(QString(QChar(ushort(u))), settings);
            t[u] = normal.isEmpty() ? 0 : normal.at(0).unicode();
        }
        return t;
    }();
    return table;
}

// Letters, digits and marks make words, and so do the characters that the
// counting rule passes over (ZWNJ, ZWJ, tatweel, ...), white space apart.
bool isWordUnit(QChar c)
{
    // White space is ruled out first, so that it ends a word whatever the counting rule below says
    // of it.
    if (c.isSpace())
        return false;
    if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate())
        return true;
    return !CharProcess::isCountableChar(c);
}

} // namespace

// Adds a second form in which a dagger alef is written as a full alef, so رحمٰن, whose own form is
// رحمن, is also found as رحمان. The added alef has the mark's own position as its source, so a
// match can begin or end on it.
void TextFinder::addAlefReading(const QString& text, Word& word)
{
    // Over alef maksura (as in على) the dagger alef only tells how that
    // letter is read: the word keeps its usual spelling.
    const std::vector<ushort>& table = normalTable();
    Form form;
    bool changed = false;
    ushort base = 0;
    for (int i = word.start; i < word.end; ++i) {
        const ushort u = text.at(i).unicode();
        if (u == kDaggerAlef && base != 0 && base != 0x0649) {
            form.normal += QChar(0x0627);
            form.sources.append(i);
            changed = true;
        } else if (const ushort unit = table[u]) {
            form.normal += QChar(unit);
            form.sources.append(i);
        }
        // `base` is the letter as written, not its normal form, because the test above must
        // recognise alef maksura itself. Marks and dropped units leave it alone, so a vowel sign
        // between a letter and its dagger alef does no harm.
        if (table[u] != 0 && !text.at(i).isMark())
            base = u;
    }
    if (changed)
        word.others.append(std::move(form));
}

// Only the query's own forms are kept; the alef reading is tried on the text's side. A query
// without words leaves `m_query` empty.
TextFinder::TextFinder(const QString& query, const TextFinderSettings& settings)
    : m_query(tokenizeText(query)), m_settings(settings)
{}

QVector<TextFinder::Word> TextFinder::words(const QString& text)
{
    const std::vector<ushort>& table = normalTable();
    QVector<Word> result;
    const int size = text.size();
    result.reserve(size / 6 + 4);
    int i = 0;
    while (i < size) {
        if (!isWordUnit(text.at(i))) {
            ++i;
            continue;
        }
        // The word's extent and length first: a find reads every word of a
        // book, and growing each word a character at a time cost more than
        // the finding.
        int end = i;
        int length = 0;
        for (; end < size && isWordUnit(text.at(end)); ++end) {
            if (table[text.at(end).unicode()])
                ++length;
        }
        // A stretch made only of dropped units, such as a lone ZWNJ, is no word; keeping it would
        // put an empty word between two real ones and break matches of several words.
        if (length == 0) {
            i = end;
            continue;
        }
        Word word;
        word.start = i;
        word.end = end;
        // Both buffers get exactly the length counted above and are filled through raw pointers,
        // so the loop below must keep the same units as the count did, by the same table test.
        word.normal.resize(length);
        word.sources.resize(length);
        QChar* normal = word.normal.data();
        int* source = word.sources.data();
        bool dagger = false;
        for (; i < end; ++i) {
            const ushort u = text.at(i).unicode();
            if (const ushort unit = table[u]) {
                *normal++ = QChar(unit);
                *source++ = i;
            } else if (u == kDaggerAlef) {
                dagger = true;
            }
        }
        if (dagger)
            addAlefReading(text, word);
        result.append(std::move(word));
    }
    return result;
}

QStringList TextFinder::tokenizeText(const QString& text)
{
    QStringList result;
    for (const Word& word : words(text))
        result.append(word.normal);
    return result;
}

// An offset of -1 means that there is no current hit, which holds until next() finds one.
void TextFinder::reset(const QString& text)
{
    m_text = text;
    m_words = words(text);
    m_word = 0;
    m_from = 0;
    m_offset = -1;
    m_length = 0;
}

// `normalIndex` is the end of the match in the normal form, exclusive and at least 1. If the match
// ends on a letter at text position 0 that carries a dropped vowel sign at 1, the end moves from 1
// to 2, so a highlight does not part the sign from its letter. ZWNJ stops the walk and stays
// outside the hit.
int TextFinder::sourceEnd(const Word& word, int form, int normalIndex) const
{
    // After the last matched character come the marks that belong to it.
    int end = word.sourcesOf(form).at(normalIndex - 1) + 1;
    const std::vector<ushort>& table = normalTable();
    while (end < word.end && table[m_text.at(end).unicode()] == 0 && m_text.at(end).unicode() != kZwnj)
        ++end;
    return end;
}

// Tests for a match that begins in word `index`. `from` and `start` count in the normal form of
// the first word, `end` (exclusive) in that of the last, and the two form numbers tell which
// reading matched, since each has its own sources. The query must hold at least one word, as
// first() and last() need one.
bool TextFinder::matchAt(int index, int from, int* start, int* end, int* firstForm, int* lastForm) const
{
    const int count = m_query.size();
    const QString& first = m_query.first();
    const bool whole = m_settings.wholeWords;
    const Word& firstWord = m_words.at(index);
    *firstForm = *lastForm = 0;
    if (count == 1) {
        // A word's other reading is tried as a whole, once its own form
        // holds no match: a match inside it ends the word.
        for (int k = 0; k < firstWord.formCount(); ++k) {
            if (k > 0 && from != 0)
                break;
            const QString& word = firstWord.normalOf(k);
            int at = -1;
            if (whole)
                at = from == 0 && word == first ? 0 : -1;
            else
                at = word.indexOf(first, from);
            if (at >= 0) {
                *start = at;
                *end = at + first.size();
                *firstForm = *lastForm = k;
                return true;
            }
        }
        return false;
    }
    if (from != 0 || index + count > m_words.size())
        return false;
    const auto findForm = [](const Word& word, const auto& test) {
        for (int k = 0; k < word.formCount(); ++k) {
            if (test(word.normalOf(k)))
                return k;
        }
        return -1;
    };
    // Unless whole words are asked for, a query of several words may begin and end inside a word,
    // but must run across the gaps between: "ok th" fits "book there" with `start` 4 - 2 = 2 and
    // `end` 2. Words in the middle must be equal in full.
    const int f = findForm(firstWord,
                           [&](const QString& word) { return whole ? word == first : word.endsWith(first); });
    if (f < 0)
        return false;
    for (int k = 1; k + 1 < count; ++k) {
        if (findForm(m_words.at(index + k), [&](const QString& word) { return word == m_query.at(k); }) < 0)
            return false;
    }
    const QString& lastQuery = m_query.last();
    const int l = findForm(m_words.at(index + count - 1), [&](const QString& word) {
        return whole ? word == lastQuery : word.startsWith(lastQuery);
    });
    if (l < 0)
        return false;
    *firstForm = f;
    *lastForm = l;
    *start = firstWord.normalOf(f).size() - first.size();
    *end = lastQuery.size();
    return true;
}

// Moves to the next hit, or returns false and clears the current one when the words run out. Hits
// do not overlap: "a a" is found once in "a a a", because the search goes on after the last word
// of a hit.
bool TextFinder::next()
{
    if (!isValid())
        return false;
    const int count = m_query.size();
    while (m_word < m_words.size()) {
        int start = 0;
        int end = 0;
        int firstForm = 0;
        int lastForm = 0;
        if (matchAt(m_word, m_from, &start, &end, &firstForm, &lastForm)) {
            const Word& first = m_words.at(m_word);
            const Word& last = m_words.at(m_word + count - 1);
            m_offset = first.sourcesOf(firstForm).at(start);
            m_length = sourceEnd(last, lastForm, end) - m_offset;
            // A one-word query can hit the same word again: "aa" in "aaaa" is found at 0 and then
            // at 2. That holds only for the word's own form, as `m_from` is an index into it.
            if (count == 1 && firstForm == 0 && end < first.normal.size()) {
                m_from = end;
            } else {
                m_word += count;
                m_from = 0;
            }
            return true;
        }
        ++m_word;
        m_from = 0;
    }
    m_offset = -1;
    m_length = 0;
    return false;
}

QString TextFinder::getResultSurroundingSampleWords(int wordsBefore, int wordsAfter) const
{
    if (m_offset < 0)
        return QString();
    const int matchEnd = m_offset + m_length;
    int firstWord = -1;
    int lastWord = -1;
    // The first word that ends after the hit's start and the last that starts before its end are
    // the words the hit touches; the sample grows from these.
    for (int i = 0; i < m_words.size(); ++i) {
        if (firstWord < 0 && m_words.at(i).end > m_offset)
            firstWord = i;
        if (m_words.at(i).start < matchEnd)
            lastWord = i;
    }
    if (firstWord < 0 || lastWord < 0)
        return m_text.mid(m_offset, m_length);
    const int fromWord = qMax(0, firstWord - qMax(0, wordsBefore));
    const int toWord = qMin(int(m_words.size()) - 1, lastWord + qMax(0, wordsAfter));
    const int start = qMin(m_words.at(fromWord).start, m_offset);
    const int end = qMax(m_words.at(toWord).end, matchEnd);
    const QString ellipsis(QChar(0x2026));
    QString sample = m_text.mid(start, end - start);
    // An ellipsis appears only where something other than white space was left out, so a sample
    // that reaches the first word gets none in front unless punctuation or the like comes before
    // it.
    if (!m_text.leftRef(start).trimmed().isEmpty())
        sample.prepend(ellipsis + QLatin1Char(' '));
    if (!m_text.midRef(end).trimmed().isEmpty())
        sample.append(QLatin1Char(' ') + ellipsis);
    return sample;
}

} // namespace Vesk::Utility
