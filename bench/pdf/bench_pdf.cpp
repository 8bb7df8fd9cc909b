#include "core/settings/Settings.h"
#include "pdfviewer/widget/PluginHandler.h"
#include "pdfviewer/widget/RenderTask.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

const int pageCount = 100;
const int dpi = 150;
const QString word = QStringLiteral("کتاب");

QStringList pageTexts()
{
    // Every third page holds the Persian word; all carry a full page of text.
    const QString latin = QStringLiteral(
        "Reading is to the mind what exercise is to the body. A book is a garden carried in the pocket. ");
    const QString persian = QStringLiteral(
        "این کتاب را در کتابخانه‌ی شهر خواندم و به دوستم دادم. ");
    const QString other = QStringLiteral(
        "این نوشته را در خانه‌ی شهر خواندم و به دوستم دادم. ");
    QStringList pages;
    for (int i = 0; i < pageCount; ++i)
        pages << (latin.repeated(8) + (i % 3 == 0 ? persian : other).repeated(10));
    return pages;
}

double pagesPerSecond(qint64 ms)
{
    return ms > 0 ? pageCount * 1000.0 / ms : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Vesk::Settings::setApplicationDirPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));

    QTemporaryDir dir;
    const QString file = dir.filePath("book.pdf");
    if (!Vesk::PdfFixtures::writeTextPdf(file, pageTexts())) {
        std::fprintf(stderr, "could not write the PDF\n");
        return 1;
    }
    std::unique_ptr<Model::Document> document(PluginHandler::loadDocument(file));
    if (!document || document->numberOfPages() != pageCount) {
        std::fprintf(stderr, "the plug-in could not open the PDF\n");
        return 1;
    }
    QList<Model::Page*> pages;
    for (int i = 0; i < pageCount; ++i)
        pages << document->page(i);

    QElapsedTimer timer;

    // Plug-in, one thread.
    timer.start();
    for (Model::Page* page : pages)
        page->render(dpi, dpi, RotateBy0, QRect());
    const qint64 pluginOne = timer.elapsed();

    // Plug-in through the render tasks on the global pool, with more and
    // more threads. The processor time beside the wall time tells how many
    // cores the tasks kept busy, which holds even on a loaded machine.
    qRegisterMetaType<Rotation>("Rotation");
    QList<RenderTask*> tasks;
    for (int i = 0; i < pageCount; ++i)
        tasks << new RenderTask(&app);
    const int cores = QThread::idealThreadCount();
    QList<int> threadCounts;
    for (int n = 1; n < cores; n *= 2)
        threadCounts << n;
    threadCounts << cores;
    struct PoolRun
    {
        int threads;
        qint64 ms;
        double busyCores;
    };
    QList<PoolRun> poolRuns;
    for (int threads : threadCounts) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        const std::clock_t cpuStart = std::clock();
        timer.restart();
        for (int i = 0; i < pageCount; ++i)
            tasks.at(i)->start(pages.at(i), dpi, dpi, 1.0, 1.0, RotateBy0, false, false);
        for (RenderTask* task : tasks)
            task->wait();
        const qint64 ms = timer.elapsed();
        const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        poolRuns.append({threads, ms, ms > 0 ? cpuMs / ms : 0.0});
    }

    // pdftoppm on the same file, one process.
    timer.restart();
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-r", QString::number(dpi), file, dir.filePath("page")});
    if (!pdftoppm.waitForFinished(600000) || pdftoppm.exitStatus() != QProcess::NormalExit ||
        pdftoppm.exitCode() != 0) {
        std::fprintf(stderr, "pdftoppm failed: %s\n", qPrintable(pdftoppm.errorString()));
        return 1;
    }
    const qint64 peer = timer.elapsed();

    // The Persian word, page by page.
    timer.restart();
    int found = 0, wrong = 0;
    for (int i = 0; i < pageCount; ++i) {
        const bool hit = !pages.at(i)->search(word, false).isEmpty();
        found += hit && i % 3 == 0;
        wrong += hit != (i % 3 == 0);
    }
    const qint64 searching = timer.elapsed();

    const double one = pagesPerSecond(pluginOne), ref = pagesPerSecond(peer);
    double loads[3] = {0, 0, 0};
    getloadavg(loads, 3);
    std::printf("%d pages at %d dpi; %d cores, load average %.1f\n", pageCount, dpi, cores, loads[0]);
    std::printf("pdftoppm:                   %8.1f pages/s (%lld ms)\n", ref, peer);
    std::printf(
        "plug-in, one thread:        %8.1f pages/s (%lld ms), ratio to pdftoppm %.2f (goal at least 1.0)\n",
        one, pluginOne, ref > 0 ? one / ref : 0.0);
    for (const PoolRun& run : poolRuns) {
        const double rate = pagesPerSecond(run.ms);
        std::printf(
            "render tasks, %2d threads:  %8.1f pages/s (%lld ms), ratio to pdftoppm %.2f, %.1f cores busy\n",
            run.threads, rate, run.ms, ref > 0 ? rate / ref : 0.0, run.busyCores);
    }
    std::printf("Persian word found on %d of %d pages that hold it, %d pages wrong (%lld ms)\n", found,
                (pageCount + 2) / 3, wrong, searching);

    qDeleteAll(pages);
    return wrong == 0 && found == (pageCount + 2) / 3 ? 0 : 1;
}
