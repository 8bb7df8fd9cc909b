// Full-text search side by side: the engine (through its index model and
// search model) against SQLite FTS5 and against plain Lucene++ with its
// stock analyzer, on one generated corpus in one run. Both Lucene++ indexes
// hold the library indexer's own documents (one per paragraph, every field
// it writes) and merge as the library's writer does. The corpus is made
// here: Persian prose with zero-width non-joiners and fully diacritised
// Arabic verses with Quranic annotation signs, about 1,000 books of 100,000
// characters by default. Words are drawn from a vocabulary of some thousands
// with a Zipf-like spread, as in real prose (the real words first, made-up
// words after them); --small-vocabulary draws evenly from about a hundred
// real words, as the first corpus did. Prints indexing time, median and p95 of 50 queries
// of each kind (a common word, a two-word phrase, a prefix, top 20 with
// highlighted fragments), the sizes of the indexes, how many queries find
// other hits in the engine than in plain Lucene++, whether each engine finds a diacritised verse by a
// bare query and the Arabic and Persian forms of yeh and kaf, and the ratios.
//
// Run build/bench/bench_fts [books] [characters per book] [--small-vocabulary]
// [--term-vector] by hand, with
// VESK_DB_KEY_FILE naming the build's key file.
#include "core/document/ItemReader.h"
#include "core/library/Indexer.h"
#include "core/models/Roles.h"
#include "core/search/Analyzer.h"
#include "core/search/Document.h"
#include "core/search/Query.h"
#include "core/search/SearchSettings.h"
#include "search/lucene/Conversions.h"
#include "search/lucene/Factory.h"
#include "search/lucene/IndexModel.h"
#include "search/lucene/LuceneText.h"
#include "search/lucene/SearchProxyModel.h"

#include <lucene++/Highlighter.h>
#include <lucene++/LuceneHeaders.h>
#include <lucene++/QueryScorer.h>
#include <lucene++/SimpleHTMLFormatter.h>
#include <lucene++/SimpleSpanFragmenter.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <memory>
#include <vector>

using namespace Vesk::Search;
using namespace Vesk::Search::LucenePlusPlus;

namespace {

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

const QStringList& persianWords()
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
const QStringList& arabicWords()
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
QStringList madeUpWords(Random& random, const QString& letters, int count, const QStringList& taken,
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
        m_persian += madeUpWords(random, QStringLiteral("ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی"), 5000,
                                 m_persian);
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

QString persianWord(Random& random, const Vocabulary& vocabulary)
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

QString paragraph(Random& random, const Vocabulary& vocabulary, int length, bool verse)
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

// The process's processor time in milliseconds: on a shared machine it
// varies far less from run to run than the time on the clock.
double cpuMsecs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Timing
{
    double median = 0;
    double p95 = 0;
};

Timing timingOf(QVector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2),
            times.at(std::min(int(times.size()) - 1, int(times.size()) * 95 / 100))};
}

const QString kText = QStringLiteral("Text");

// The library writer's settings (the index model's own): merges of 50
// segments, compound files, the first 10,000 terms of a field.
constexpr int kMergeFactor = 50;

// A paragraph as the library indexes it: an item of a volume with its
// address, a heading now and then, verses also as verses.
Document libraryDocument(const QString& text, int book, int serial, bool verse)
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

qint64 folderSize(const QString& path)
{
    qint64 size = 0;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        size += it.fileInfo().size();
    }
    return size;
}

// One search to its end (its first 20 rows read, and marked when the
// settings say so), in milliseconds.
double searchOnce(SearchProxyModel& model, const QString& text, const SearchSettings& settings)
{
    QElapsedTimer timer;
    timer.start();
    const Analyzer analyzer = Vesk::Library::Indexer::getFTSAnalyzer();
    model.search(SearchQuery(Query(text, analyzer, {QueryField(kText, QueryField::SHOULD)})), settings);
    model.wait();
    for (int row = 0; row < std::min(20, model.rowCount()); ++row)
        model.data(model.index(row, 0), Vesk::DocumentRole);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    return elapsed;
}

Timing timed(SearchProxyModel& model, const QStringList& queries, const SearchSettings& settings)
{
    QVector<double> times;
    for (const QString& query : queries)
        times.append(searchOnce(model, query, settings));
    return timingOf(times);
}

bool engineFinds(const QString& text, const QString& query)
{
    IndexModel index(Vesk::Library::Indexer::getFTSAnalyzer());
    index.startTransaction();
    Document document;
    document.addFieldValue(kText, text);
    index.addDocument(document, nullptr);
    index.commitTransaction();
    SearchProxyModel model(&index);
    searchOnce(model, query, SearchSettings());
    return model.rowCount() > 0;
}

// Plain Lucene++ on its own index of the same paragraphs: the top 20 of a
// query, and with highlights the contrib highlighter's three best fragments
// of 150 characters of each, in milliseconds.
double plainOnce(const Lucene::IndexSearcherPtr& searcher, const Lucene::AnalyzerPtr& analyzer,
                 const QString& text, bool highlight)
{
    using namespace Lucene;
    QElapsedTimer timer;
    timer.start();
    QueryParserPtr parser = newLucene<QueryParser>(LuceneVersion::LUCENE_CURRENT, L"Text", analyzer);
    QueryPtr query = parser->parse(Private::toWide(text));
    TopDocsPtr top = searcher->search(query, 20);
    if (highlight) {
        QueryScorerPtr scorer = newLucene<QueryScorer>(query, L"Text");
        HighlighterPtr highlighter = newLucene<Highlighter>(newLucene<SimpleHTMLFormatter>(), scorer);
        highlighter->setTextFragmenter(newLucene<SimpleSpanFragmenter>(scorer, 150));
        for (const ScoreDocPtr& hit : top->scoreDocs) {
            const String stored = searcher->doc(hit->doc)->get(L"Text");
            highlighter->getBestFragments(analyzer->tokenStream(L"Text", newLucene<StringReader>(stored)),
                                          stored, 3, L"...");
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

Timing plainTimed(const Lucene::IndexSearcherPtr& searcher, const Lucene::AnalyzerPtr& analyzer,
                  const QStringList& queries, bool highlight = false)
{
    QVector<double> times;
    for (const QString& query : queries)
        times.append(plainOnce(searcher, analyzer, query, highlight));
    return timingOf(times);
}

// Every hit's document number, in order.
QVector<int> engineHits(SearchProxyModel& model, const QString& text)
{
    searchOnce(model, text, SearchSettings());
    QVector<int> hits;
    for (int row = 0; row < model.rowCount(); ++row)
        hits << model.data(model.index(row, 0), Vesk::IdRole).toInt();
    std::sort(hits.begin(), hits.end());
    return hits;
}

QVector<int> plainHits(const Lucene::IndexSearcherPtr& searcher, const Lucene::AnalyzerPtr& analyzer,
                       const QString& text)
{
    using namespace Lucene;
    QueryParserPtr parser = newLucene<QueryParser>(LuceneVersion::LUCENE_CURRENT, L"Text", analyzer);
    const TopDocsPtr top =
        searcher->search(parser->parse(Private::toWide(text)), std::max(1, searcher->maxDoc()));
    QVector<int> hits;
    for (const ScoreDocPtr& hit : top->scoreDocs)
        hits << hit->doc;
    std::sort(hits.begin(), hits.end());
    return hits;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    for (const QString& line : lines)
        out << line << '\n';
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool small = arguments.removeAll(QStringLiteral("--small-vocabulary")) > 0;
    // The text field with a term vector of positions and offsets, which the
    // highlighter reads instead of analysing the text again: measured
    // slower than analysing with Lucene++'s term-vector reader, so the
    // library does not store one.
    const bool vector = arguments.removeAll(QStringLiteral("--term-vector")) > 0;
    const int books = arguments.size() > 0 ? arguments.at(0).toInt() : 1000;
    const int charsPerBook = arguments.size() > 1 ? arguments.at(1).toInt() : 100000;
    constexpr int kParagraph = 1000;
    QTemporaryDir dir;

    Random random;
    const Vocabulary vocabulary(small);
    QStringList corpus;
    QVector<int> bookOf;
    for (int book = 0; book < books; ++book)
        for (int chars = 0; chars < charsPerBook; chars += kParagraph) {
            corpus << paragraph(random, vocabulary, kParagraph, corpus.size() % 10 == 9);
            bookOf << book;
        }
    QStringList words, phrases, prefixes;
    for (int i = 0; i < 50; ++i) {
        words << persianWords().at(i % 40);
        const QStringList some = corpus.at(random.below(corpus.size())).split(QLatin1Char(' '));
        const int at = random.below(std::max(1, int(some.size()) - 1));
        phrases << some.at(at) + QLatin1Char(' ') + some.value(at + 1);
        prefixes << persianWords().at((i * 7) % persianWords().size()).left(3);
    }
    const QList<QPair<QString, QString>> checks{
        {QStringLiteral("بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ ٱلرَّحِيمِ ۚ"), QStringLiteral("الرحمن")},
        {QStringLiteral("علي و كتاب"), QStringLiteral("علی")},
        {QStringLiteral("علي و كتاب"), QStringLiteral("کتاب")},
        {QStringLiteral("علی و کتاب"), QStringLiteral("كتاب")}};
    const QStringList checkNames{
        QStringLiteral("diacritised verse by a bare query"), QStringLiteral("Arabic yeh by Persian yeh"),
        QStringLiteral("Arabic kaf by Persian kaf"), QStringLiteral("Persian kaf by Arabic kaf")};
    qint64 characters = 0;
    for (const QString& p : qAsConst(corpus))
        characters += p.size();
    std::printf("corpus: %d books, %d paragraphs, %lld characters, a vocabulary of %d words (%s)\n", books,
                int(corpus.size()), static_cast<long long>(characters), vocabulary.size(),
                small ? "drawn evenly" : "Zipf-like");
    if (vector)
        std::printf("the engine's text field has a term vector\n");
    // The machine may be shared: its load tells how far the figures stand.
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average %s\n", load.readLine().trimmed().constData());

    // The engine, as the library writes its index.
    QElapsedTimer timer;
    timer.start();
    double cpu = cpuMsecs();
    IndexModel index(dir.filePath(QStringLiteral("engine")), Vesk::Library::Indexer::getFTSAnalyzer());
    index.startTransaction();
    for (int i = 0; i < corpus.size(); ++i) {
        Document document = libraryDocument(corpus.at(i), bookOf.at(i), i, i % 10 == 9);
        if (vector)
            document.setFieldConfig(kText, FieldConfigType{1, 2, 4});
        index.addDocument(document, nullptr);
    }
    index.commitTransaction();
    const double engineIndex = timer.nsecsElapsed() / 1e6;
    const double engineCpu = cpuMsecs() - cpu;

    // Plain Lucene++ with its stock analyzer on the same paragraphs.
    timer.restart();
    cpu = cpuMsecs();
    {
        using namespace Lucene;
        IndexWriterPtr writer =
            newLucene<IndexWriter>(FSDirectory::open(Private::toWide(dir.filePath(QStringLiteral("plain")))),
                                   newLucene<StandardAnalyzer>(LuceneVersion::LUCENE_CURRENT), true,
                                   IndexWriter::MaxFieldLengthLIMITED);
        writer->setUseCompoundFile(true);
        writer->setMergeFactor(kMergeFactor);
        for (int i = 0; i < corpus.size(); ++i)
            writer->addDocument(
                Private::luceneDocument(libraryDocument(corpus.at(i), bookOf.at(i), i, i % 10 == 9)));
        writer->close();
    }
    const double plainIndex = timer.nsecsElapsed() / 1e6;
    const double plainCpu = cpuMsecs() - cpu;

    SearchProxyModel model(&index);
    SearchSettings marked;
    marked.highlightSettings = Factory().createHighlightSettings(QString());
    marked.highlightSettings->mainField = kText;
    marked.fieldNames = QStringList{kText};
    QStringList quotedPhrases, starred;
    for (const QString& p : qAsConst(phrases))
        quotedPhrases << QLatin1Char('"') + p + QLatin1Char('"');
    for (const QString& p : qAsConst(prefixes))
        starred << p + QLatin1Char('*');
    QMap<QString, Timing> engine;
    engine[QStringLiteral("word")] = timed(model, words, SearchSettings());
    engine[QStringLiteral("phrase")] = timed(model, quotedPhrases, SearchSettings());
    engine[QStringLiteral("prefix")] = timed(model, starred, SearchSettings());
    engine[QStringLiteral("highlight")] = timed(model, words, marked);
    QMap<QString, Timing> plain;
    // Queries whose hits differ between the engines, where both read the
    // query alike: Persian words without diacritics (the verses are left
    // out, the stock analyser keeps their marks).
    QMap<QString, QPair<int, int>> differing;
    // Where they part is told apart: a word joined to another by a
    // zero-width non-joiner is one word to the engine and two to the stock
    // analyser, and the engine folds the verses' letters and marks. A
    // difference in a paragraph of neither kind is counted.
    QMap<QString, int> unexplained;
    {
        using namespace Lucene;
        IndexSearcherPtr searcher = newLucene<IndexSearcher>(
            FSDirectory::open(Private::toWide(dir.filePath(QStringLiteral("plain")))), true);
        AnalyzerPtr analyzer = newLucene<StandardAnalyzer>(LuceneVersion::LUCENE_CURRENT);
        plain[QStringLiteral("word")] = plainTimed(searcher, analyzer, words);
        plain[QStringLiteral("phrase")] = plainTimed(searcher, analyzer, quotedPhrases);
        plain[QStringLiteral("prefix")] = plainTimed(searcher, analyzer, starred);
        plain[QStringLiteral("highlight")] = plainTimed(searcher, analyzer, words, true);
        const auto compare = [&](const QString& kind, const QStringList& queries) {
            QPair<int, int>& counts = differing[kind];
            for (const QString& query : queries) {
                if (std::any_of(query.cbegin(), query.cend(),
                                [](QChar c) { return c.category() == QChar::Mark_NonSpacing; }))
                    continue;
                ++counts.second;
                const QVector<int> ours = engineHits(model, query),
                                   theirs = plainHits(searcher, analyzer, query);
                if (ours == theirs)
                    continue;
                ++counts.first;
                QVector<int> apart;
                std::set_symmetric_difference(ours.cbegin(), ours.cend(), theirs.cbegin(), theirs.cend(),
                                              std::back_inserter(apart));
                QStringList joins;
                for (QString word : query.split(QLatin1Char(' '))) {
                    word.remove(QLatin1Char('"'));
                    const bool prefix = word.endsWith(QLatin1Char('*'));
                    word.remove(QLatin1Char('*'));
                    joins << QStringLiteral("\\x{200C}") + QRegularExpression::escape(word)
                          << QRegularExpression::escape(word) +
                                 (prefix ? QStringLiteral("\\w*") : QString()) + QStringLiteral("\\x{200C}");
                }
                const QRegularExpression joined(joins.join(QLatin1Char('|')));
                // Verses (every tenth paragraph) are folded by the engine:
                // a bare Persian word finds its diacritised Arabic form.
                if (std::any_of(apart.cbegin(), apart.cend(), [&](int doc) {
                        return doc % 10 != 9 && !corpus.value(doc).contains(joined);
                    }))
                    ++unexplained[kind];
            }
        };
        compare(QStringLiteral("word"), words);
        compare(QStringLiteral("phrase"), quotedPhrases);
        compare(QStringLiteral("prefix"), starred);
    }
    QList<bool> engineChecks;
    for (const auto& check : checks)
        engineChecks << engineFinds(check.first, check.second);

    // The peer, on the same files.
    QStringList checkLines;
    for (const auto& check : checks)
        checkLines << check.first + QLatin1Char('\t') + check.second;
    const QStringList files{
        dir.filePath(QStringLiteral("corpus.txt")), dir.filePath(QStringLiteral("words.txt")),
        dir.filePath(QStringLiteral("phrases.txt")), dir.filePath(QStringLiteral("prefixes.txt")),
        dir.filePath(QStringLiteral("checks.txt"))};
    if (!writeLines(files[0], corpus) || !writeLines(files[1], words) || !writeLines(files[2], phrases) ||
        !writeLines(files[3], prefixes) || !writeLines(files[4], checkLines)) {
        std::fprintf(stderr, "bench_fts: cannot write the peer's input\n");
        return 1;
    }
    QProcess peer;
    peer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_fts5"), files);
    if (!peer.waitForFinished(-1) || peer.exitCode() != 0) {
        std::fprintf(stderr, "bench_fts: the FTS5 side failed: %s\n",
                     peer.readAllStandardError().constData());
        return 1;
    }
    QMap<QString, QStringList> fts5;
    for (const QByteArray& line : peer.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            fts5[QString::fromUtf8(line.split(' ').first())] =
                QString::fromUtf8(line).split(QLatin1Char(' ')).mid(1);

    const double fts5Index = fts5.value(QStringLiteral("index")).value(0).toDouble();
    std::printf("\nindexing (ms): engine %.0f, plain Lucene++ %.0f, FTS5 %.0f; engine/plain %.2f "
                "engine/FTS5 %.2f\n",
                engineIndex, plainIndex, fts5Index, engineIndex / plainIndex, engineIndex / fts5Index);
    std::printf("indexing, processor time (ms): engine %.0f, plain Lucene++ %.0f; engine/plain %.2f\n",
                engineCpu, plainCpu, engineCpu / plainCpu);
    std::printf("\n%-24s %10s %10s %10s %10s %10s %10s %9s %9s %9s %9s\n", "query (50 each, ms)",
                "engine med", "engine p95", "Lucene med", "Lucene p95", "FTS5 med", "FTS5 p95", "/Lucene",
                "/Lucene", "/FTS5", "/FTS5");
    const QList<QPair<QString, const char*>> kinds{{QStringLiteral("word"), "common word, top 20"},
                                                   {QStringLiteral("phrase"), "two-word phrase"},
                                                   {QStringLiteral("prefix"), "prefix"},
                                                   {QStringLiteral("highlight"), "top 20 with highlights"}};
    for (const auto& kind : kinds) {
        const Timing ours = engine.value(kind.first);
        const QStringList theirs = fts5.value(kind.first);
        const Timing lucene = plain.value(kind.first);
        const double median = theirs.value(0).toDouble(), p95 = theirs.value(1).toDouble();
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        std::printf("%-24s %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %9.2f %9.2f %9.2f %9.2f\n", kind.second,
                    ours.median, ours.p95, lucene.median, lucene.p95, median, p95,
                    ratio(ours.median, lucene.median), ratio(ours.p95, lucene.p95),
                    ratio(ours.median, median), ratio(ours.p95, p95));
    }
    std::printf(
        "ratios: engine median and p95 over plain Lucene++ (stock analyser, top 20 collected, contrib\n"
        "highlighter) and over FTS5\n");
    const qint64 engineSize = folderSize(dir.filePath(QStringLiteral("engine")));
    const qint64 plainSize = folderSize(dir.filePath(QStringLiteral("plain")));
    std::printf(
        "index size (MB): engine %.1f (its vocabulary included), plain Lucene++ %.1f; engine/plain %.2f\n",
        engineSize / 1048576.0, plainSize / 1048576.0, double(engineSize) / plainSize);
    for (auto it = differing.cbegin(); it != differing.cend(); ++it)
        std::printf(
            "hit sets that differ from plain Lucene++'s, %s: %d of %d queries, %d in paragraphs without "
            "a joined word or a verse\n",
            qPrintable(it.key()), it.value().first, it.value().second, unexplained.value(it.key()));
    // The goals, as ratios to plain Lucene++ taken in this one run.
    const auto goal = [&](const char* name, double ratio, double limit) {
        std::printf("goal %-34s %6.2f x (<= %.1f: %s)\n", name, ratio, limit,
                    ratio <= limit ? "met" : "missed");
    };
    const auto median = [&](const char* kind) {
        return engine.value(QLatin1String(kind)).median / plain.value(QLatin1String(kind)).median;
    };
    std::printf("\n");
    goal("common word, top 20, median", median("word"), 1.5);
    goal("top 20 with highlights, median", median("highlight"), 1.5);
    goal("two-word phrase, median", median("phrase"), 1.2);
    goal("two-word phrase, p95",
         engine.value(QStringLiteral("phrase")).p95 / plain.value(QStringLiteral("phrase")).p95, 1.2);
    goal("prefix, median", median("prefix"), 1.5);
    goal("indexing, processor time", engineCpu / plainCpu, 1.2);
    goal("index size", double(engineSize) / plainSize, 1.3);
    std::printf("\n");
    for (int i = 0; i < checks.size(); ++i)
        std::printf(
            "%-36s engine %-3s FTS5 %s\n", qPrintable(checkNames.at(i)), engineChecks.at(i) ? "yes" : "no",
            fts5.value(QStringLiteral("check%1").arg(i)).value(0) == QLatin1String("1") ? "yes" : "no");
    return 0;
}
