// Analyses the sample book's text, repeated to about a million words, with
// the full-text engine's index analyzer (plain, normal, decorated and root
// forms), once looking words up in the words-and-roots database with the
// per-thread cache, once with the tables loaded whole as bulk indexing
// does; prints words per second of each. Run build/bench/bench_analysis by
// hand, with VESK_DB_KEY_FILE naming the build's key file.
#include "core/base/CommandLine.h"
#include "search/lucene/Analyzers.h"
#include "search/lucene/LuceneText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace Vesk::Search;
using namespace Vesk::Search::LucenePlusPlus;

namespace {

double wordsPerSecond(const std::wstring& text, long* words, long* terms)
{
    const AnalyzerType type(TokenizerType::Standard, StopWord::Default,
                            {TokenFilter(TokenFilterType::Plain), TokenFilter(TokenFilterType::Normal),
                             TokenFilter(TokenFilterType::Decorated), TokenFilter(TokenFilterType::Root)},
                            TokenFilterFunctionType::General);
    const auto analyzer = Lucene::newLucene<Private::IndexAnalyzer>(Analyzer(type));
    QElapsedTimer timer;
    timer.start();
    Lucene::TokenStreamPtr stream =
        analyzer->reusableTokenStream(L"Text", Lucene::newLucene<Lucene::StringReader>(text));
    stream->reset();
    auto increment = stream->addAttribute<Lucene::PositionIncrementAttribute>();
    *words = 0;
    *terms = 0;
    while (stream->incrementToken()) {
        ++*terms;
        *words += increment->getPositionIncrement();
    }
    return *words / (timer.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QFile source(QStringLiteral(VESK_SAMPLE_BOOK));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_analysis: cannot read the sample book's source\n");
        return 1;
    }
    const QString page = QString::fromUtf8(source.readAll());
    QString text;
    while (text.size() < 6000000)
        text += page + QLatin1Char('\n');
    const std::wstring wide = Private::toWide(text);

    long words = 0;
    long terms = 0;
    const double lookedUp = wordsPerSecond(wide, &words, &terms);
    std::printf("lookups with cache: %.0f words/s (%ld words, %ld terms)\n", lookedUp, words, terms);
    Vesk::CommandLine::setArguments({QStringLiteral("-FastImport")});
    const double loaded = wordsPerSecond(wide, &words, &terms);
    std::printf("tables loaded whole: %.0f words/s (%ld words, %ld terms)\n", loaded, words, terms);
    return 0;
}
