// The PDF plug-in against pdftoppm on a table of PDFs made here (Latin and
// Persian in DejaVu Sans, Persian and Arabic in Amiri, Arabic in DejaVu
// Sans), at 150 dpi. pdftoppm writes PPM to a tmpfs, so that neither pays a
// disk and both end with every picture in memory (to /dev/null pdftoppm
// would deliver none, and runs about 1.3 times faster here). Its start on a
// file is taken off its times, and the plug-in opens its files afresh
// outside the clock before every round: neither carries faces or glyphs
// from one round to the next. On one core one pdftoppm process per file
// against one thread, on N cores N pdftoppm processes (one page range each)
// against N threads of the render tasks. Every page the plug-in renders is
// checked against pdftoppm's picture of it. Then the word "book" is searched
// for on every page: found exactly where poppler's own text of the page
// (pdftotext) holds it. Qt's PDF writer maps a ligature glyph back to one
// letter only, so with Amiri some pages lose the word from their text layer;
// those are counted apart, as no search over that layer can find them.
// Then the text of every page as a book's index reads it, in pages per
// second against pdftotext on the same files. Last, hostile pages, one to a
// file: one Arabic word of 10,000, 50,000 and 200,000 glyphs (letters of one
// width; narrow letters each with its mark in one glyph, two characters) and
// 50,000 lines of one letter each. Each page's text is read whole, as the
// index reads it, and searched for a word it lacks, as find does, each on a
// document opened afresh and under a page budget of its own (a piece that
// passes it shows as given up, never as a time; a quick one is the median
// of three). Beside them pdftotext on the same file, whose times include
// its start of some milliseconds. The growth from the second largest word
// to the largest tells whether time grows with the glyphs. Run
// build/bench/bench_pdf by hand (build/bench/bench_pdf text for the text
// alone; build/bench/bench_pdf hostile [words=N,N,...] [lines=N]
// [budget=seconds] for the hostile pages alone), best with nice on a shared
// machine: the ratios are of the same run.
#include "core/settings/Settings.h"
#include "pdfviewer/plugin/interface/Model.h"
#include "pdfviewer/widget/PluginHandler.h"
#include "pdfviewer/widget/RenderTask.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kPagesPerFile = 40;
constexpr int kDpi = 150;
constexpr int kRounds = 3;
// Reading text is quick: more rounds steady its median.
constexpr int kTextRounds = 11;
// A picture passes when its channels differ from pdftoppm's by at most this
// much on average, and few pixels differ much (antialiasing may differ at
// glyph edges, a misplaced or missing glyph may not).
constexpr double kMeanBound = 1.0;
constexpr double kFarShareBound = 0.002;
constexpr int kFar = 64;

struct Sample
{
    const char* name;
    QString family;
    QString text;
    QString other; // on pages without the word, for the search
    QString word; // "book", in the sample's own letters
};

std::vector<Sample> samples()
{
    const QString latin = QStringLiteral(
        "Reading is to the mind what exercise is to the body. A book is a garden carried in the pocket. ");
    return {
        {"Latin and Persian, DejaVu Sans", QStringLiteral("DejaVu Sans"),
         latin.repeated(8) + QStringLiteral("این کتاب را در کتابخانه‌ی شهر خواندم و به دوستم دادم. ").repeated(10),
         latin.repeated(8) + QStringLiteral("این نوشته را در خانه‌ی شهر خواندم و به دوستم دادم. ").repeated(10),
         QStringLiteral("کتاب")},
        {"Persian, Amiri", QStringLiteral("Amiri"),
         QStringLiteral("این کتاب را در کتابخانهٔ شهر یافتم؛ نویسنده‌اش از زندگی و کار مردمان کوچک می‌گوید و "
                        "۱۲۳ برگ دارد. ")
             .repeated(16),
         QStringLiteral("این نوشته را در خانهٔ شهر یافتم؛ نویسنده‌اش از زندگی و کار مردمان کوچک می‌گوید و "
                        "۱۲۳ برگ دارد. ")
             .repeated(16),
         QStringLiteral("کتاب")},
        {"Arabic, Amiri", QStringLiteral("Amiri"),
         QStringLiteral("قَرَأْتُ هٰذَا كتاب فِي مَكْتَبَةِ المَدِينَةِ، وَهُوَ يَتَحَدَّثُ عَنْ حَيَاةِ النَّاسِ "
                        "وَأَعْمَالِهِمْ ١٢٣. ")
             .repeated(14),
         QStringLiteral("قَرَأْتُ هٰذَا النَّصَّ فِي بَيْتِ المَدِينَةِ، وَهُوَ يَتَحَدَّثُ عَنْ حَيَاةِ النَّاسِ "
                        "وَأَعْمَالِهِمْ ١٢٣. ")
             .repeated(14),
         QStringLiteral("كتاب")},
        {"Arabic, DejaVu Sans", QStringLiteral("DejaVu Sans"),
         QStringLiteral("وجدت هذا كتاب في مكتبة المدينة وهو يتحدث عن حياة الناس وأعمالهم ١٢٣. ").repeated(14),
         QStringLiteral("وجدت هذا النص في بيت المدينة وهو يتحدث عن حياة الناس وأعمالهم ١٢٣. ").repeated(14),
         QStringLiteral("كتاب")},
    };
}

// The text layer of each page as pdftotext reads it, folded to the letters a
// search compares (presentation forms to their letters, no direction marks).
QStringList textLayer(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QString all = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    for (const QChar c :
         {QChar(0x200E), QChar(0x200F), QChar(0x202A), QChar(0x202B), QChar(0x202C), QChar(0x0640)})
        all.remove(c);
    return all.split(QLatin1Char('\f'));
}

// Every third page holds the word.
QStringList pageTexts(const Sample& sample)
{
    QStringList pages;
    for (int i = 0; i < kPagesPerFile; ++i)
        pages << (i % 3 == 0 ? sample.text : sample.other);
    return pages;
}

struct File
{
    const Sample* sample;
    QString path;
    std::unique_ptr<Model::Document> document;
    QList<Model::Page*> pages;
    double start = 0; // pdftoppm's start on the file, ms
};

// Opens the file in the plug-in afresh, as a reader opens a book: nothing
// drawn before, faces and glyphs included, is kept. False when it failed.
bool open(File& f)
{
    qDeleteAll(f.pages);
    f.pages.clear();
    f.document.reset(PluginHandler::loadDocument(f.path));
    if (!f.document || f.document->numberOfPages() != kPagesPerFile)
        return false;
    for (int i = 0; i < kPagesPerFile; ++i)
        f.pages << f.document->page(i);
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// pdftotext on pages first..last of the file to nowhere; the wall time in
// ms, or -1 when it failed.
double pdftotext(const QString& file, int first, int last)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), QString::number(first),
             QStringLiteral("-l"), QString::number(last), file, QStringLiteral("-")});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

void clear(const QString& dir)
{
    QDir d(dir);
    for (const QString& name : d.entryList(QDir::Files))
        d.remove(name);
}

// pdftoppm on the file's pages in `processes` ranges at once, PPM into
// `out`; answers the wall time in ms, or -1 when one failed.
double pdftoppm(const QString& file, int pages, int processes, const QString& out)
{
    std::vector<std::unique_ptr<QProcess>> running;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < processes; ++i) {
        const int first = 1 + pages * i / processes, last = pages * (i + 1) / processes;
        if (last < first)
            continue;
        auto p = std::make_unique<QProcess>();
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"),
                                              QString::number(first), QStringLiteral("-l"), QString::number(last),
                                              file, out + QStringLiteral("/p")});
        running.push_back(std::move(p));
    }
    bool ok = true;
    for (auto& p : running)
        ok = p->waitForFinished(600000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && ok;
    const double ms = timer.nsecsElapsed() / 1e6;
    return ok ? ms : -1;
}

// What a pdftoppm process pays before its pages, as ours opened its
// documents before the clock started: the median of a few starts that open
// the file and render its first page at 1 dpi. Processes running at once
// pay it side by side, so a round pays it once; -1 when one failed.
double pdftoppmStart(const QString& file, const QString& out)
{
    std::vector<double> starts;
    for (int i = 0; i < 5; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), file, out + QStringLiteral("/start")});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return -1;
        starts.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(starts);
}

// The plug-in on the file's pages with `threads` threads (one: in this
// thread, as a page is rendered; more: through the render tasks).
double plugin(File& file, int threads, std::vector<RenderTask*>& tasks)
{
    QElapsedTimer timer;
    timer.start();
    if (threads == 1) {
        for (Model::Page* page : file.pages)
            page->render(kDpi, kDpi, RotateBy0, QRect());
    } else {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        for (int i = 0; i < file.pages.size(); ++i)
            tasks.at(i)->start(file.pages.at(i), kDpi, kDpi, 1.0, 1.0, RotateBy0, false, false);
        for (RenderTask* task : tasks)
            task->wait();
    }
    return timer.nsecsElapsed() / 1e6;
}

struct Difference
{
    double ink = 0; // pixels of pdftoppm's picture that are not white
    double mean = 0; // per channel, 0..255
    double farShare = 0; // pixels with a channel off by more than kFar
    bool sizeMatches = false;
};

Difference compare(const QImage& oursIn, const QImage& theirsIn)
{
    const QImage ours = oursIn.convertToFormat(QImage::Format_RGB888);
    const QImage theirs = theirsIn.convertToFormat(QImage::Format_RGB888);
    Difference d;
    // pdftoppm may round the page's size the other way by a pixel.
    d.sizeMatches = std::abs(ours.width() - theirs.width()) <= 1 && std::abs(ours.height() - theirs.height()) <= 1;
    const int w = std::min(ours.width(), theirs.width()), h = std::min(ours.height(), theirs.height());
    if (!d.sizeMatches || w <= 0 || h <= 0)
        return d;
    double sum = 0;
    long long far = 0;
    for (int y = 0; y < h; ++y) {
        const uchar* a = ours.constScanLine(y);
        const uchar* b = theirs.constScanLine(y);
        for (int x = 0; x < w * 3; x += 3) {
            int most = 0;
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(int(a[x + c]) - int(b[x + c]));
                sum += diff;
                most = std::max(most, diff);
            }
            far += most > kFar;
            d.ink += b[x] < 250 || b[x + 1] < 250 || b[x + 2] < 250;
        }
    }
    d.mean = sum / (double(w) * h * 3);
    d.farShare = double(far) / (double(w) * h);
    d.ink /= double(w) * h;
    return d;
}

// The text of every page, as the index reads a book, against pdftotext:
// medians of kTextRounds, each side on files it has just opened. pdftotext's
// start and first page are taken off by timing it on the first page alone,
// so that it is measured on the other pages. False when one side failed.
bool textSpeed(std::vector<File>& files)
{
    std::vector<double> ours, theirs;
    qint64 characters = 0;
    for (int round = 0; round < kTextRounds; ++round) {
        double o = 0, t = 0;
        characters = 0;
        for (File& f : files) {
            if (!open(f)) {
                std::fprintf(stderr, "the plug-in could not open the PDF %s\n", f.sample->name);
                return false;
            }
            QElapsedTimer timer;
            timer.start();
            for (Model::Page* page : f.pages)
                characters += page->text(QRectF()).size();
            o += timer.nsecsElapsed() / 1e6;
            const double all = pdftotext(f.path, 1, kPagesPerFile), first = pdftotext(f.path, 1, 1);
            if (all < 0 || first < 0) {
                std::fprintf(stderr, "pdftotext failed on %s\n", f.sample->name);
                return false;
            }
            t += std::max(0.0, all - first);
        }
        ours.push_back(o);
        theirs.push_back(t);
    }
    const double o = median(ours), t = median(theirs);
    const int pages = int(files.size()) * kPagesPerFile, theirPages = int(files.size()) * (kPagesPerFile - 1);
    const double ourRate = o > 0 ? pages * 1000.0 / o : 0, theirRate = t > 0 ? theirPages * 1000.0 / t : 0;
    std::printf(
        "text of %d pages (%lld characters): plug-in %.1f pages/s, pdftotext %.1f pages/s, ratio %.2f\n",
        pages, characters, ourRate, theirRate, theirRate > 0 ? ourRate / theirRate : 0.0);
    return true;
}

// The hostile pages: sizes of the long words, the one-glyph lines and the
// page budget each piece of the plug-in's work runs under.
struct HostileOptions
{
    std::vector<int> words{10000, 50000, 200000};
    int lines = 50000;
    int budgetSeconds = 900;
};

// Reads "words=N,N,... lines=N budget=seconds"; nothing when one is wrong.
std::optional<HostileOptions> hostileOptions(const QStringList& arguments, QString* error)
{
    HostileOptions options;
    const auto number = [](const QString& text, int* out) {
        bool ok = false;
        *out = text.toInt(&ok);
        return ok && *out > 0;
    };
    for (const QString& argument : arguments) {
        const QString key = argument.section(QLatin1Char('='), 0, 0);
        const QString value = argument.section(QLatin1Char('='), 1);
        bool ok = !value.isEmpty();
        if (key == QLatin1String("words")) {
            options.words.clear();
            for (const QString& size : value.split(QLatin1Char(','))) {
                int n = 0;
                ok = ok && number(size, &n);
                options.words.push_back(n);
            }
            std::sort(options.words.begin(), options.words.end());
        } else if (key == QLatin1String("lines")) {
            ok = ok && number(value, &options.lines);
        } else if (key == QLatin1String("budget")) {
            ok = ok && number(value, &options.budgetSeconds) && options.budgetSeconds <= 86400;
        } else {
            ok = false;
        }
        if (!ok) {
            *error = QStringLiteral("not understood: %1 (words=N,N,... lines=N budget=seconds, all above 0)")
                         .arg(argument);
            return std::nullopt;
        }
    }
    return options;
}

// The letters and marks of a text, without the spaces, line ends and
// direction marks a reader adds.
int glyphsIn(const QString& text)
{
    int n = 0;
    for (const QChar c : text)
        n += c.isLetter() || c.isMark();
    return n;
}

// What one side made of a page: its time in seconds (-1 when it failed),
// whether it gave up for passing its budget (and how long the work it left
// ran on), the letters and marks it read and the places a search found.
struct Reading
{
    double seconds = -1;
    bool gaveUp = false;
    double ranOn = 0;
    bool stillRunning = false;
    int glyphs = 0;
    int places = 0;
};

Reading pdftotextReads(const QString& file)
{
    Reading r;
    QProcess p;
    QElapsedTimer timer;
    timer.start();
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return r;
    r.glyphs = glyphsIn(QString::fromUtf8(p.readAllStandardOutput()));
    r.seconds = timer.nsecsElapsed() / 1e9;
    return r;
}

// The plug-in on the page of a document it has just opened, the text as
// the index reads it or a search as find runs it. Work it gave up may run
// on: it is waited for (an hour at most), so that it shares no time
// measured after it.
Reading pluginReads(const QString& file, bool search, int budgetSeconds)
{
    Reading r;
    const std::unique_ptr<Model::Document> document(PluginHandler::loadDocument(file));
    const std::unique_ptr<Model::Page> page(document ? document->page(0) : nullptr);
    if (!page)
        return r;
    {
        const Model::PageBudget budget(budgetSeconds * 1000);
        QElapsedTimer timer;
        timer.start();
        if (search)
            r.places = page->search(QStringLiteral("كتاب"), false).size();
        else
            r.glyphs = glyphsIn(page->text(QRectF(QPointF(0, 0), page->size())));
        r.seconds = timer.nsecsElapsed() / 1e9;
        r.gaveUp = budget.exceeded();
    }
    if (r.gaveUp) {
        QElapsedTimer left;
        left.start();
        r.stillRunning = !Model::DetachedWork::waitForAll(3600 * 1000);
        r.ranOn = left.elapsed() / 1000.0;
    }
    return r;
}

struct HostileRow
{
    QString page;
    QString kind; // rows of one kind make a growth
    int drawn = 0;
    Reading pdftotext, text, find;
};

QString characters(const Reading& r)
{
    return r.gaveUp || r.seconds < 0 ? QStringLiteral("-") : QString::number(r.glyphs);
}

QString seconds(const Reading& r)
{
    if (r.gaveUp)
        return QStringLiteral("gave up");
    return r.seconds < 0 ? QStringLiteral("failed") : QStringLiteral("%1 s").arg(r.seconds, 0, 'f', 3);
}

bool timed(const Reading& r)
{
    return r.seconds >= 0 && !r.gaveUp;
}

// A reading taken once, or where it is quick, the median of three: a
// fraction of a second on a shared machine is unsteady.
template <typename Read> Reading steadied(Read read)
{
    std::vector<Reading> readings{read()};
    if (timed(readings.front()) && readings.front().seconds < 5) {
        for (int i = 0; i < 2; ++i)
            readings.push_back(read());
        if (!std::all_of(readings.begin(), readings.end(), timed))
            return readings.back();
        std::sort(readings.begin(), readings.end(),
                  [](const Reading& a, const Reading& b) { return a.seconds < b.seconds; });
    }
    return readings.at(readings.size() / 2);
}

// How many times longer the larger page took, or "-" without both times.
QString growth(const Reading& smaller, const Reading& larger)
{
    if (!timed(smaller) || !timed(larger) || smaller.seconds <= 0)
        return QStringLiteral("-");
    return QStringLiteral("x%1").arg(larger.seconds / smaller.seconds, 0, 'f', 2);
}

// The hostile pages, each against pdftotext on the same file. False when a
// page could not be made or a tool failed.
bool hostilePages(const QTemporaryDir& home, const HostileOptions& options)
{
    struct Page
    {
        QString page, kind;
        int drawn;
        QByteArray pdf;
    };
    std::vector<Page> pages;
    for (const bool marks : {false, true}) {
        const QString kind = marks ? QStringLiteral("letters with marks") : QStringLiteral("letters");
        for (int n : options.words)
            pages.push_back({QStringLiteral("one word, %1").arg(kind), kind, n,
                             Vesk::PdfFixtures::longWordPdf(n, marks)});
    }
    pages.push_back({QStringLiteral("one-glyph lines"), QStringLiteral("lines"), options.lines,
                     Vesk::PdfFixtures::oneGlyphLinesPdf(options.lines)});

    double loads[3] = {};
    getloadavg(loads, 3);
    std::printf(
        "\nhostile pages, one to a file (the plug-in's page budget %d s; find gives a page %d s); load "
        "average %.1f %.1f %.1f\n",
        options.budgetSeconds, Model::PageBudget::defaultMsecs() / 1000, loads[0], loads[1], loads[2]);
    std::printf("%-30s %7s | %-18s | %-18s | %-10s | %s\n", "", "", "pdftotext", "plug-in: text", "find",
                "text /");
    std::printf("%-30s %7s | %7s %10s | %7s %10s | %10s | %s\n", "page", "glyphs", "chars", "time", "chars",
                "time", "time", "pdftotext");
    std::vector<HostileRow> rows;
    bool ok = true;
    for (const Page& p : pages) {
        const QString path = home.filePath(QStringLiteral("hostile.pdf"));
        if (p.pdf.isEmpty() || !Vesk::PdfFixtures::writeBytes(path, p.pdf)) {
            std::fprintf(stderr,
                         "could not make the page %s of %d glyphs (it would need a side of a million "
                         "units, more than poppler takes)\n",
                         qPrintable(p.page), p.drawn);
            ok = false;
            continue;
        }
        HostileRow row{p.page, p.kind, p.drawn, {}, {}, {}};
        row.pdftotext = steadied([&] { return pdftotextReads(path); });
        row.text = steadied([&] { return pluginReads(path, false, options.budgetSeconds); });
        // A search reads the same text: where reading it was given up, so
        // would the search be.
        if (!row.text.gaveUp)
            row.find = steadied([&] { return pluginReads(path, true, options.budgetSeconds); });
        if (row.pdftotext.seconds < 0 || row.text.seconds < 0) {
            std::fprintf(stderr, "pdftotext or the plug-in failed on %s\n", qPrintable(p.page));
            ok = false;
        }
        const QString ratio = timed(row.text) && row.pdftotext.seconds > 0
                                  ? QString::number(row.text.seconds / row.pdftotext.seconds, 'f', 2)
                                  : QStringLiteral("-");
        std::printf("%-30s %7d | %7s %10s | %7s %10s | %10s | %s\n", qPrintable(p.page), p.drawn,
                    qPrintable(characters(row.pdftotext)), qPrintable(seconds(row.pdftotext)),
                    qPrintable(characters(row.text)), qPrintable(seconds(row.text)),
                    row.text.gaveUp ? "not run" : qPrintable(seconds(row.find)), qPrintable(ratio));
        for (const Reading* r : {&row.text, &row.find})
            if (r->gaveUp)
                std::printf(
                    "  the plug-in gave up on its %s after %.1f s; the work it left ran on for %s%.1f s\n",
                    r == &row.text ? "text" : "search", r->seconds, r->stillRunning ? "more than " : "",
                    r->ranOn);
        if (row.find.places > 0)
            std::printf("  find found %d places of a word the page lacks\n", row.find.places);
        rows.push_back(row);
    }
    QFile::remove(home.filePath(QStringLiteral("hostile.pdf")));

    // The growth of each kind from its second largest page to its largest.
    for (const QString& kind : {QStringLiteral("letters"), QStringLiteral("letters with marks")}) {
        std::vector<const HostileRow*> of;
        for (const HostileRow& row : rows)
            if (row.kind == kind)
                of.push_back(&row);
        if (of.size() < 2)
            continue;
        const HostileRow& a = *of.at(of.size() - 2);
        const HostileRow& b = *of.back();
        std::printf("growth of one word, %s, from %d to %d glyphs (x%.2f): plug-in's text %s, find %s; "
                    "pdftotext %s\n",
                    qPrintable(kind), a.drawn, b.drawn, double(b.drawn) / a.drawn,
                    qPrintable(growth(a.text, b.text)), qPrintable(growth(a.find, b.find)),
                    qPrintable(growth(a.pdftotext, b.pdftotext)));
    }
    std::printf("(goals: the plug-in takes at most a few seconds on any page; 200,000 glyphs at most about 5 "
                "times the time of 50,000)\n");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The plug-in's settings at their defaults, not a user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A row at a time: the hostile pages take minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Vesk::Settings::setApplicationDirPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));

    if (app.arguments().value(1) == QLatin1String("hostile")) {
        QString error;
        const std::optional<HostileOptions> options = hostileOptions(app.arguments().mid(2), &error);
        if (!options) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        return hostilePages(home, *options) ? 0 : 1;
    }

    // pdftoppm's pictures go to memory, as ours stay there.
    QTemporaryDir out(QStringLiteral("/dev/shm/bench_pdf-XXXXXX"));
    if (!out.isValid()) {
        std::fprintf(stderr, "no tmpfs at /dev/shm\n");
        return 1;
    }
    const std::vector<Sample> table = samples();
    std::vector<File> files;
    for (const Sample& sample : table) {
        File f;
        f.sample = &sample;
        f.path = home.filePath(QStringLiteral("%1.pdf").arg(files.size()));
        if (!Vesk::PdfFixtures::writeTextPdf(f.path, pageTexts(sample), sample.family)) {
            std::fprintf(stderr, "could not write the PDF %s\n", sample.name);
            return 1;
        }
        if (!open(f)) {
            std::fprintf(stderr, "the plug-in could not open the PDF %s\n", sample.name);
            return 1;
        }
        files.push_back(std::move(f));
    }
    const int totalPages = int(files.size()) * kPagesPerFile;
    if (app.arguments().value(1) == QLatin1String("text")) {
        const bool read = textSpeed(files);
        for (File& f : files)
            qDeleteAll(f.pages);
        return read ? 0 : 1;
    }

    // The pictures: every page of ours beside pdftoppm's.
    int failed = 0;
    std::printf("%-34s %10s %12s %8s %10s\n", "pictures against pdftoppm's", "worst mean", "worst far px",
                "pages ok", "least ink");
    for (File& f : files) {
        clear(out.path());
        if (pdftoppm(f.path, kPagesPerFile, 1, out.path()) < 0) {
            std::fprintf(stderr, "pdftoppm failed on %s\n", f.sample->name);
            return 1;
        }
        const QStringList names = QDir(out.path()).entryList({QStringLiteral("p-*.ppm")}, QDir::Files, QDir::Name);
        double worstMean = 0, worstFar = 0, leastInk = 1;
        int ok = 0;
        for (int i = 0; i < kPagesPerFile; ++i) {
            const QImage theirs(out.path() + QLatin1Char('/') + names.value(i));
            const Difference d = compare(f.pages.at(i)->render(kDpi, kDpi, RotateBy0, QRect()), theirs);
            worstMean = std::max(worstMean, d.sizeMatches ? d.mean : 255.0);
            worstFar = std::max(worstFar, d.sizeMatches ? d.farShare : 1.0);
            leastInk = std::min(leastInk, d.ink);
            ok += d.sizeMatches && d.mean <= kMeanBound && d.farShare <= kFarShareBound;
        }
        failed += kPagesPerFile - ok;
        std::printf("%-34s %10.3f %11.3f%% %5d/%d %9.1f%%\n", f.sample->name, worstMean, worstFar * 100, ok,
                    kPagesPerFile, leastInk * 100);
    }
    clear(out.path());
    std::printf("(bound: mean channel difference at most %.1f of 255, at most %.1f%% of pixels off by more "
                "than %d)\n\n",
                kMeanBound, kFarShareBound * 100, kFar);

    // The speeds, alternating ours and pdftoppm's, medians of kRounds.
    qRegisterMetaType<Rotation>("Rotation");
    std::vector<RenderTask*> tasks;
    for (int i = 0; i < kPagesPerFile; ++i)
        tasks.push_back(new RenderTask(&app));
    const int cores = QThread::idealThreadCount();
    std::vector<int> counts{1};
    for (int n = 2; n < cores; n *= 2)
        counts.push_back(n);
    if (cores > 1)
        counts.push_back(cores);
    struct Speed
    {
        int n;
        double ours, theirs;
    };
    std::vector<Speed> speeds;
    double startAll = 0;
    for (File& f : files) {
        f.start = pdftoppmStart(f.path, out.path());
        clear(out.path());
        if (f.start < 0) {
            std::fprintf(stderr, "pdftoppm failed on %s\n", f.sample->name);
            return 1;
        }
        startAll += f.start;
    }
    for (int n : counts) {
        std::vector<double> ours, theirs;
        for (int round = 0; round < kRounds; ++round) {
            double o = 0, t = 0;
            for (File& f : files) {
                // Each side starts the round on a file it has just opened.
                if (!open(f)) {
                    std::fprintf(stderr, "the plug-in could not open the PDF %s\n", f.sample->name);
                    return 1;
                }
                o += plugin(f, n, tasks);
                const double ms = pdftoppm(f.path, kPagesPerFile, n, out.path());
                clear(out.path());
                if (ms < 0) {
                    std::fprintf(stderr, "pdftoppm failed on %s\n", f.sample->name);
                    return 1;
                }
                t += std::max(0.0, ms - f.start);
            }
            ours.push_back(o);
            theirs.push_back(t);
        }
        speeds.push_back({n, median(ours), median(theirs)});
    }

    double loads[3] = {};
    getloadavg(loads, 3);
    std::printf("%d pages (%zu files of %d) at %d dpi; %d cores, load average %.1f %.1f %.1f\n", totalPages,
                files.size(), kPagesPerFile, kDpi, cores, loads[0], loads[1], loads[2]);
    std::printf("pdftoppm's times less its start on each file (%.1f ms for the %zu files)\n", startAll,
                files.size());
    const auto rate = [totalPages](double ms) { return ms > 0 ? totalPages * 1000.0 / ms : 0.0; };
    const double oneThread = speeds.front().ours;
    std::printf("%-22s %14s %18s %8s %s\n", "cores", "plug-in", "pdftoppm", "ratio", "");
    for (const Speed& s : speeds) {
        const QString goal = s.n == 1 ? QStringLiteral("goal at least 1.50")
                                      : QStringLiteral("plug-in %1x its one thread (goal %2)")
                                            .arg(s.ours > 0 ? oneThread / s.ours : 0.0, 0, 'f', 2)
                                            .arg(s.n);
        std::printf("%2d %-19s %8.1f pages/s %8.1f pages/s %8.2f  %s\n", s.n,
                    s.n == 1 ? "(one thread, one process)" : "threads / processes", rate(s.ours),
                    rate(s.theirs), s.ours > 0 ? s.theirs / s.ours : 0.0, qPrintable(goal));
    }

    // The word, page by page, against the page's text layer.
    QElapsedTimer timer;
    timer.start();
    int found = 0, holding = 0, lostByWriter = 0, wrong = 0;
    QStringList missed;
    for (File& f : files) {
        const QStringList layer = textLayer(f.path);
        if (layer.size() < kPagesPerFile) {
            std::fprintf(stderr, "pdftotext could not read %s\n", f.sample->name);
            return 1;
        }
        int wrongHere = 0;
        for (int i = 0; i < kPagesPerFile; ++i) {
            const bool inLayer = layer.at(i).contains(f.sample->word);
            lostByWriter += i % 3 == 0 && !inLayer;
            holding += inLayer;
            const bool hit = !f.pages.at(i)->search(f.sample->word, false).isEmpty();
            found += hit && inLayer;
            wrongHere += hit != inLayer;
        }
        wrong += wrongHere;
        if (wrongHere)
            missed << QStringLiteral("%1 (%2)").arg(QLatin1String(f.sample->name)).arg(wrongHere);
    }
    std::printf("the word found on %d of %d pages whose text layer holds it, %d pages wrong (%lld ms)%s%s\n",
                found, holding, wrong, timer.elapsed(), missed.isEmpty() ? "" : ": ",
                qPrintable(missed.join(QStringLiteral(", "))));
    std::printf("pages written with the word whose text layer lost it (the writer's ligatures): %d\n",
                lostByWriter);
    std::printf("pictures: %d of %d pages off by more than the bound\n", failed, totalPages);
    const bool textRead = textSpeed(files);
    for (File& f : files)
        qDeleteAll(f.pages);
    const bool hostileRead = hostilePages(home, HostileOptions());
    return textRead && hostileRead && wrong == 0 && found == holding && failed == 0 ? 0 : 1;
}
