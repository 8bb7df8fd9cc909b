// Full-text search side by side: the engine (through its index model and
// search model) against SQLite FTS5 and against plain Lucene++ with its
// stock analyzer, on one generated corpus in one run. Both Lucene++ indexes
// hold the library indexer's own documents (one per paragraph, every field
// it writes) and merge as the library's writer does. The corpus
// (Corpus.h): Persian prose with zero-width non-joiners and fully
// diacritised Arabic verses with Quranic annotation signs, about 1,000 books
// of 100,000 characters by default. Words are drawn from a vocabulary of
// some thousands with a Zipf-like spread; --small-vocabulary draws evenly
// from about a hundred real words, as the first corpus did. Prints indexing time, median and p95 of 50
// queries of each kind (a common word, a two-word phrase, a prefix, top 20 with highlighted fragments), the
// sizes of the indexes, how many queries find other hits in the engine than in plain Lucene++, whether each
// engine finds a diacritised verse by a bare query and the Arabic and Persian forms of yeh and kaf, and the
// ratios.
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

#include "Corpus.h"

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

using namespace Vesk::Bench;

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
    QTemporaryDir dir;

    Random random;
    const Vocabulary vocabulary(small);
    QVector<int> bookOf;
    const QStringList corpus = makeCorpus(vocabulary, random, books, charsPerBook, &bookOf);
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
