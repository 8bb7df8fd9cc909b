// How fast the Persian stemmer stems a text of 1,000,000 words, as indexing
// asks of it: without its cache, with it, and with the verb list as well.
// The text is drawn from the forms of Debian's Persian spelling list (every
// inflection it knows, with and without zero-width non-joiners) with the
// word frequencies of natural text (Zipf's law), from a fixed seed, so every
// run stems the same text.
#include "search/stemmer/PersianStemmer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using Vesk::Search::PersianStemmer;

namespace {

constexpr int kWords = 1000000;

QStringList vocabulary()
{
    QFile file(QStringLiteral("/usr/share/hunspell/fa_IR.dic"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s (package myspell-fa)\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    QStringList words = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A .dic file opens with its number of entries, which is no word and must not be drawn.
    words.removeFirst(); // the count
    for (QString& w : words)
        w = w.trimmed();
    return words;
}

QStringList text(const QStringList& vocabulary)
{
    // The standard fixes the output of mt19937 for a seed, which is what makes the draws
    // repeatable.
    std::mt19937 random(20240601);
    std::vector<int> order(vocabulary.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    // Shuffling gives the frequency ranks to words at random; otherwise the words at the head of
    // the file would be the frequent ones.
    std::shuffle(order.begin(), order.end(), random);
    std::vector<double> weights(order.size());
    // Rank 0 weighs 1, rank 1 weighs 0.5 and rank 9 weighs 0.1, so the first word is drawn about
    // ten times as often as the tenth. The distribution scales the weights to a sum of 1 itself.
    for (size_t rank = 0; rank < weights.size(); ++rank)
        weights[rank] = 1.0 / double(rank + 1);
    std::discrete_distribution<int> zipf(weights.begin(), weights.end());
    QStringList words;
    words.reserve(kWords);
    // A QString copy shares its data, so repeated words cost a reference each rather than their
    // letters again.
    for (int i = 0; i < kWords; ++i)
        words.append(vocabulary.at(order[zipf(random)]));
    return words;
}

// The resident memory of this process, or -1 when it can't be read. From "VmRSS:   1234 kB",
// mid(6) drops the label, trimming leaves "1234 kB", and the first part gives 1234.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

struct Run
{
    double seconds;
    // Growth of resident memory over the run, which can be 0 or negative if pages are given back.
    long kib;
};

Run stemAll(PersianStemmer& stemmer, const QStringList& words)
{
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    // Summing the lengths and testing the sum below uses every stem, so the work can't be
    // optimized away.
    qint64 letters = 0;
    for (const QString& w : words)
        letters += stemmer.stemmer(w).size();
    // Taken before the memory is read again, so that reading /proc isn't timed.
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (letters == 0)
        std::printf("(no stems)\n");
    return {seconds, residentKiB() - before};
}

// Milliseconds for one call of make. The stemmers made in the lambdas below are locals, so their
// destruction is counted too.
template <typename Make> double timed(Make make)
{
    QElapsedTimer timer;
    timer.start();
    make();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList words = text(vocabulary());
    const QSet<QString> distinct(words.begin(), words.end());
    std::printf("text: %d words, %d distinct\n", int(words.size()), int(distinct.size()));

    std::printf("construction: %.0f ms without the verb list, %.0f ms with it\n",
                timed([] { PersianStemmer s(false, false); }), timed([] { PersianStemmer s(true, false); }));

    PersianStemmer plain(false, false);
    const Run uncached = stemAll(plain, words);
    std::printf("without cache:          %6.2f s, %8.0f words/s\n", uncached.seconds,
                kWords / uncached.seconds);

    PersianStemmer cached(false, true);
    // The order matters: the first pass starts with a new stemmer, and the second meets the same
    // words with whatever the first left in its cache.
    const Run first = stemAll(cached, words);
    const Run again = stemAll(cached, words);
    // The memory is the growth over the first pass, in whole MiB: 2047 KiB prints as 1.
    std::printf("with cache:             %6.2f s, %8.0f words/s, %.1fx faster, cache about %ld MiB\n",
                first.seconds, kWords / first.seconds, uncached.seconds / first.seconds, first.kib / 1024);
    std::printf("with a full cache:      %6.2f s, %8.0f words/s\n", again.seconds, kWords / again.seconds);

    // A new stemmer again, so this run compares with the first cached pass and not with the full
    // cache.
    PersianStemmer verbs(true, true);
    const Run withVerbs = stemAll(verbs, words);
    std::printf("verb list and cache:    %6.2f s, %8.0f words/s\n", withVerbs.seconds,
                kWords / withVerbs.seconds);
    return 0;
}
