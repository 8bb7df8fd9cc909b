// Scrolls a document view through every page of a 500-page PDF and prints
// the resident memory before and after beside the page cache's budget, and
// the longest time the GUI thread went without serving its event loop.
// Then times the page items' own renders (through the render tasks, one
// page at a time) against pdftoppm on the same pages at the same
// resolution, in the same run, and prints the ratio.
#include "core/settings/Settings.h"
#include "pdfviewer/widget/DocumentView.h"
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/Settings.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

const int pageCount = 500;
const int timedPages = 40;

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0.0;
}

bool visibleRendering(const DocumentView& view)
{
    for (PageItem* item : view.pageItems())
        if (item->isVisible() && item->isRendering())
            return true;
    return false;
}

// Lets the view paint and its visible pages finish rendering.
void settle(DocumentView& view)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    } while ((visibleRendering(view) || timer.elapsed() < 5) && timer.elapsed() < 5000);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The user's own viewer settings stay out of the figures.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    Vesk::Settings::setApplicationDirPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));

    QStringList texts;
    for (int i = 1; i <= pageCount; ++i)
        texts << QStringLiteral("Page %1\n\nاین کتاب را در کتابخانهٔ شهر خواندم و به دوستم دادم. ")
                         .arg(i)
                         .repeated(6) +
                     QStringLiteral("Reading is to the mind what exercise is to the body. ").repeated(12);
    const QString file = home.filePath("long.pdf");
    if (!Vesk::PdfFixtures::writeTextPdf(file, texts)) {
        std::fprintf(stderr, "could not write the PDF\n");
        return 1;
    }

    const double before = residentMiB();
    DocumentView view;
    view.resize(900, 700);
    if (!view.open(file) || view.numberOfPages() != pageCount) {
        std::fprintf(stderr, "the view could not open the PDF\n");
        return 1;
    }
    view.setContinuousMode(true);
    view.setScaleMode(FitToPageWidthMode);
    view.show();
    settle(view);
    const double opened = residentMiB();

    // The GUI thread's longest gap between two turns of its event loop.
    QElapsedTimer gap;
    qint64 longestGap = 0;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] { longestGap = qMax(longestGap, gap.restart()); });
    gap.start();
    beat.start();

    QElapsedTimer scrolling;
    scrolling.start();
    double peak = opened;
    QScrollBar* bar = view.verticalScrollBar();
    const int step = qMax(1, view.viewport()->height() / 2);
    for (int value = 0; value <= bar->maximum(); value += step) {
        bar->setValue(value);
        settle(view);
        peak = qMax(peak, residentMiB());
    }
    const qint64 scrollMs = scrolling.elapsed();
    beat.stop();
    const double after = residentMiB();

    const double budget = Settings::instance()->pageItem().cacheSize() / 1024.0 / 1024.0;
    std::printf("%d pages scrolled in %lld ms, current page %d\n", pageCount, scrollMs, view.currentPage());
    std::printf("resident memory: %.1f MiB before, %.1f MiB open, %.1f MiB peak, %.1f MiB after scrolling\n",
                before, opened, peak, after);
    std::printf("page cache: %.1f MiB held of a %.1f MiB budget, %d pages; growth while scrolling %.1f MiB\n",
                PageItem::pageCache().totalCost() / 1024.0 / 1024.0, budget, PageItem::pageCache().size(),
                after - opened);
    std::printf("longest wait of the GUI thread's event loop while scrolling: %lld ms\n", longestGap);

    // Display renders, one page at a time, as the page items ask for them.
    const int dpi = view.logicalDpiX();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < timedPages; ++i) {
        PageItem* item = view.pageItems().at(i);
        item->setScaleFactor(1.0);
        item->refresh();
        item->startRender(true);
        while (item->isRendering())
            QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const qint64 viewer = timer.elapsed();

    timer.restart();
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", QString::number(timedPages),
                                file, home.filePath("page")});
    if (!pdftoppm.waitForFinished(600000) || pdftoppm.exitStatus() != QProcess::NormalExit ||
        pdftoppm.exitCode() != 0) {
        std::fprintf(stderr, "pdftoppm failed: %s\n", qPrintable(pdftoppm.errorString()));
        return 1;
    }
    const qint64 peer = timer.elapsed();

    double loads[3] = {0, 0, 0};
    getloadavg(loads, 3);
    std::printf("%d pages at %d dpi, load average %.1f\n", timedPages, dpi, loads[0]);
    std::printf("page items:  %6.1f ms per page\n", double(viewer) / timedPages);
    std::printf("pdftoppm:    %6.1f ms per page\n", double(peer) / timedPages);
    std::printf("ratio of the viewer's time to pdftoppm's: %.2f (goal at most 1.0)\n",
                peer > 0 ? double(viewer) / peer : 0.0);
    return 0;
}
