#pragma once

// The generated corpus the search benchmarks share: Persian prose with
// zero-width non-joiners and fully diacritised Arabic verses with Quranic
// annotation signs, one paragraph per document as the library indexes it.
// Words are drawn from a vocabulary of some thousands with a Zipf-like
// spread, as in real prose (the real words first, made-up words after
// them); a small vocabulary draws evenly from about a hundred real words.
#include "core/document/ItemReader.h"
#include "core/library/Indexer.h"
#include "core/search/Document.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace Vesk::Bench {

using Vesk::Search::Document;

const QChar kZwnj(0x200C);

// Deterministic: the same corpus on every machine.
struct Random
{
    quint64 state = 0x2545F4914F6CDD1DULL;
    quint32 next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(state >> 33);
    }
    int below(int n) { return int(next() % quint32(n)); }
};

inline const QStringList& persianWords()
{
    static const QStringList words =
        QStringLiteral(
            "کتاب دانش خانه شهر مردم زبان سخن دل جهان روز شب راه کار دست چشم سر آب زمین آسمان باران درخت گل "
            "باغ دریا کوه سنگ نور آتش خاک باد ایران فارسی شعر نامه تاریخ فرهنگ علم هنر اندیشه پرسش پاسخ "
            "دوست مادر پدر فرزند استاد شاگرد مدرسه دانشگاه درس نوشته خواندن نوشتن گفتن شنیدن دیدن رفتن "
            "آمدن ماندن بودن داشتن خواستن توانستن بزرگ کوچک خوب زیبا تازه کهن روشن تاریک بلند کوتاه "
            "است بود شد کرد گفت دید رفت آمد را که از به با در این آن برای تا هم نیز")
            .split(QLatin1Char(' '));
    return words;
}

// Words of verses, every letter with its diacritics.
inline const QStringList& arabicWords()
{
    static const QStringList words =
        QStringLiteral("بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ ٱلرَّحِيمِ ٱلْحَمْدُ لِلَّهِ رَبِّ ٱلْعَٰلَمِينَ مَٰلِكِ يَوْمِ ٱلدِّينِ إِيَّاكَ "
                       "نَعْبُدُ وَإِيَّاكَ نَسْتَعِينُ ٱهْدِنَا ٱلصِّرَٰطَ ٱلْمُسْتَقِيمَ ٱلَّذِينَ أَنْعَمْتَ عَلَيْهِمْ كِتَٰبٌ "
                       "عَلِيمٌ حَكِيمٌ")
            .split(QLatin1Char(' '));
    return words;
}

// Quranic annotation signs and the end of a verse.
const QString kSigns = QString::fromUtf8("\u06D6\u06D7\u06D8\u06D9\u06DA\u06DB");

// Made-up words of the given letters, distinct from each other and from
// the real ones, lengths spread as in prose (mostly three to six letters).
inline QStringList madeUpWords(Random& random, const QString& letters, int count, const QStringList& taken,
                               const QString& marks = QString())
{
    static const int lengths[] = {2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 7, 8};
    QSet<QString> seen(taken.cbegin(), taken.cend());
    QStringList words;
    while (words.size() < count) {
        QString word;
        const int length = lengths[random.below(int(std::size(lengths)))];
        for (int i = 0; i < length; ++i) {
            word += letters.at(random.below(letters.size()));
            if (!marks.isEmpty())
                word += marks.at(random.below(marks.size()));
        }
        if (!seen.contains(word)) {
            seen.insert(word);
            words << word;
        }
    }
    return words;
}

// Draws ranks 0..n-1 with chances falling as 1 / (rank + 2.7), as word
// frequencies in prose do.
class Zipf
{
public:
    explicit Zipf(int n)
    {
        double sum = 0;
        for (int rank = 0; rank < n; ++rank)
            m_cumulative.push_back(sum += 1.0 / (rank + 2.7));
    }
    int draw(Random& random) const
    {
        const double at = (random.next() / 4294967296.0) * m_cumulative.back();
        return int(std::upper_bound(m_cumulative.cbegin(), m_cumulative.cend(), at) - m_cumulative.cbegin());
    }

private:
    std::vector<double> m_cumulative;
};

// Where the words of the corpus come from.
class Vocabulary
{
public:
    explicit Vocabulary(bool small) : m_small(small)
    {
        m_persian = persianWords();
        m_arabic = arabicWords();
        if (small)
            return;
        Random random{0x9E3779B97F4A7C15ULL};
        m_persian += madeUpWords(random, QStringLiteral("ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی"), 5000, m_persian);
        // Every letter with its vowel sign, as the verses are written.
        m_arabic += madeUpWords(random, QStringLiteral("ابتثجحخدذرزسشصضطظعغفقكلمنهوي"), 1500, m_arabic,
                                QStringLiteral("\u064E\u064F\u0650\u0652"));
        m_persianRanks = std::make_unique<Zipf>(m_persian.size());
        m_arabicRanks = std::make_unique<Zipf>(m_arabic.size());
    }

    const QString& persian(Random& random) const
    {
        return m_persian.at(m_small ? random.below(m_persian.size()) : m_persianRanks->draw(random));
    }
    const QString& arabic(Random& random) const
    {
        return m_arabic.at(m_small ? random.below(m_arabic.size()) : m_arabicRanks->draw(random));
    }
    int size() const { return int(m_persian.size() + m_arabic.size()); }

private:
    bool m_small;
    QStringList m_persian, m_arabic;
    std::unique_ptr<Zipf> m_persianRanks, m_arabicRanks;
};

inline QString persianWord(Random& random, const Vocabulary& vocabulary)
{
    const QString& word = vocabulary.persian(random);
    switch (random.below(12)) {
    case 0:
        return word + kZwnj + QStringLiteral("ها");
    case 1:
        return word + kZwnj + QStringLiteral("های");
    case 2:
        return QStringLiteral("می") + kZwnj + word;
    default:
        return word;
    }
}

inline QString paragraph(Random& random, const Vocabulary& vocabulary, int length, bool verse)
{
    QString text;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        if (verse) {
            text += vocabulary.arabic(random);
            if (random.below(8) == 0)
                text += QLatin1Char(' ') + kSigns.at(random.below(kSigns.size()));
        } else {
            text += persianWord(random, vocabulary);
            if (random.below(15) == 0)
                text += QLatin1Char('.');
        }
    }
    return text;
}

const QString kText = QStringLiteral("Text");

// The library writer's settings (the index model's own): merges of 50
// segments, compound files, the first 10,000 terms of a field.
constexpr int kMergeFactor = 50;

// A paragraph as the library indexes it: an item of a volume with its
// address, a heading now and then, verses also as verses.
inline Document libraryDocument(const QString& text, int book, int serial, bool verse)
{
    using namespace Vesk::Document;
    SearchIndex::SimpleItem item(ItemUnit::Parag, serial, StoryType::MainText, QStringLiteral("Main"));
    item.texts = QStringList{text};
    if (verse)
        item.ayat = QStringList{text};
    if (serial % 20 == 0) {
        item.titles = QStringList{text.left(40)};
        item.tocTitle = text.left(40);
    }
    item.addressTitle = QStringLiteral("%1 / %2").arg(book).arg(serial);
    return Vesk::Library::Indexer::indexDocument(item, QString::number(book + 1),
                                                 QStringLiteral("S%1").arg(book + 1), QStringLiteral("13"));
}

// The paragraphs of `books` books of about `charsPerBook` characters each,
// every tenth a verse; `bookOf` gets each paragraph's book.
inline QStringList makeCorpus(const Vocabulary& vocabulary, Random& random, int books, int charsPerBook,
                              QVector<int>* bookOf)
{
    constexpr int kParagraph = 1000;
    QStringList corpus;
    for (int book = 0; book < books; ++book)
        for (int chars = 0; chars < charsPerBook; chars += kParagraph) {
            corpus << paragraph(random, vocabulary, kParagraph, corpus.size() % 10 == 9);
            if (bookOf)
                *bookOf << book;
        }
    return corpus;
}

} // namespace Vesk::Bench
