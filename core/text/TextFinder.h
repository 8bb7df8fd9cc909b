#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace Vesk::Utility {

struct VESK_EXPORT TextFinderSettings
{
    // Every word of a match equals its query word.
    bool wholeWords = false;
};

// Finds a word or a phrase in a text, as the reader expects of find-in-book.
//
// Words. A word is a run of letters, digits, combining marks, ZWNJ and ZWJ;
// everything else separates words.
//
// Comparison. Words are compared in their normal form: the normalisation of
// TextPreProcess with the setting 0x0200 (letters unified, diacritics,
// tatweel, ZWJ and direction marks dropped, digits in ASCII, Latin in lower
// case), with every ZWNJ dropped as well, so that a word written with or
// without its ZWNJ is found either way. A word with a dagger alef (U+0670)
// has a second normal form with an alef in its place (none over alef
// maksura), so that it is found as written with or without the alef.
//
// Matching. A query of one word matches wherever its normal form occurs
// inside a word of the text (with wholeWords: a whole word). A query of
// several words matches as running text: consecutive words of the text of
// which the first ends with the first query word, the middle ones equal the
// middle query words and the last begins with the last query word (with
// wholeWords every word is equal). Matches do not overlap and come in text
// order.
//
// Positions. A match's offset and length are in UTF-16 units of the text
// given to reset(). A match covers the characters whose normal forms matched
// and the marks that follow its last letter.
class VESK_EXPORT TextFinder
{
public:
    explicit TextFinder(const QString& query, const TextFinderSettings& settings = TextFinderSettings());

    // A query with no word finds nothing.
    bool isValid() const { return !m_query.isEmpty(); }
    // Starts over on a text.
    void reset(const QString& text);
    // Moves to the next match; false when there is none.
    bool next();
    // The current match; -1 and 0 before the first and after the last.
    int offset() const { return m_offset; }
    int length() const { return m_length; }
    // The current match with up to `wordsBefore` words before it and
    // `wordsAfter` words after it, as written in the text; "…" stands for
    // the text left out at either end.
    QString getResultSurroundingSampleWords(int wordsBefore, int wordsAfter) const;

    // The words of a text in their normal form, in order.
    static QStringList tokenizeText(const QString& text);

private:
    struct Form
    {
        QString normal;
        QVector<int> sources; // source position of each character of `normal`
    };
    struct Word
    {
        int start = 0; // source positions [start, end)
        int end = 0;
        QString normal;
        QVector<int> sources; // source position of each character of `normal`
        QVector<Form> others; // the reading with its dagger alefs as alef
        int formCount() const { return 1 + others.size(); }
        const QString& normalOf(int k) const { return k == 0 ? normal : others.at(k - 1).normal; }
        const QVector<int>& sourcesOf(int k) const { return k == 0 ? sources : others.at(k - 1).sources; }
    };
    static QVector<Word> words(const QString& text);
    static void addAlefReading(const QString& text, Word& word);
    // A match at the word: `first` and `last` say which normal form of the
    // first and the last word matched.
    bool matchAt(int word, int from, int* start, int* end, int* first, int* last) const;
    int sourceEnd(const Word& word, int form, int normalIndex) const;

    QStringList m_query;
    TextFinderSettings m_settings;
    QString m_text;
    QVector<Word> m_words;
    int m_word = 0; // where the search goes on: a word
    int m_from = 0; // and a position in its normal form
    int m_offset = -1;
    int m_length = 0;
};

} // namespace Vesk::Utility
