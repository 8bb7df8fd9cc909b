// Times the viewer on two hostile pages: a 60,000 x 60,000 image, whose
// decode poppler cannot stop, and a content stream that inflates to 1 GiB.
// Prints how long closing a view takes while the image page renders and
// how long the decode goes on after it; and for the heavy page, the GUI
// thread's longest wait while words are marked and text is copied, and how
// long closing takes while that runs. Sizes: bench_pdfhostile [side] [MiB];
// bench_pdfhostile exit only leaves the program with a decode under way.
#include "core/settings/Settings.h"
#include "pdfviewer/widget/DocumentView.h"
#include "pdfviewer/widget/PageItem.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The GUI thread's longest gap between two turns of its event loop.
class Beat
{
public:
    Beat()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = qMax(m_longest, m_gap.restart()); });
        m_gap.start();
        m_timer.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_gap;
    qint64 m_longest = 0;
};

// Serves the event loop until `done` holds; the time it took.
qint64 serveUntil(const std::function<bool()>& done, qint64 limit = 600000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limit)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return timer.elapsed();
}

std::unique_ptr<DocumentView> openView(const QString& path)
{
    std::unique_ptr<DocumentView> view(new DocumentView);
    view->resize(700, 700);
    if (!view->open(path))
        return nullptr;
    view->show();
    return view;
}

qint64 timeToClose(std::unique_ptr<DocumentView>& view)
{
    QElapsedTimer timer;
    timer.start();
    view.reset();
    return timer.elapsed();
}

void mouse(QWidget* viewport, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Vesk::Settings::setApplicationDirPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    // "exit" only leaves with a decode under way, for timing the exit.
    const bool exitOnly = argc > 1 && QByteArray(argv[1]) == "exit";
    const int side = argc > 1 && !exitOnly ? QByteArray(argv[1]).toInt() : 60000;
    const qint64 mib = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1024;

    const QString image = home.filePath("image.pdf");
    const QString heavy = home.filePath("heavy.pdf");
    if (!Vesk::PdfFixtures::writeBytes(image, Vesk::PdfFixtures::hugeImagePdf(side)) ||
        !Vesk::PdfFixtures::writeBytes(heavy, Vesk::PdfFixtures::heavyContentPdf(mib << 20))) {
        std::fprintf(stderr, "could not write the PDFs\n");
        return 1;
    }

    if (!exitOnly) {
        auto view = openView(image);
        if (!view) {
            std::fprintf(stderr, "the view could not open %s\n", qPrintable(image));
            return 1;
        }
        serveUntil([&] { return view->pageItems().front()->isRendering(); });
        serveUntil([] { return false; }, 1000);
        const qint64 close = timeToClose(view);
        QElapsedTimer left;
        left.start();
        Model::DetachedWork::waitForAll(600000);
        std::printf("%d x %d image: closing while it renders took %lld ms; the decode went on for %lld ms\n",
                    side, side, close, left.elapsed());
    }

    if (!exitOnly) {
        auto view = openView(heavy);
        if (!view) {
            std::fprintf(stderr, "the view could not open %s\n", qPrintable(heavy));
            return 1;
        }
        Beat beat;
        const QStringList words{QStringLiteral("heavy")};
        view->markWords(0, words);
        PageItem* item = view->pageItems().front();
        const qint64 marking = serveUntil([&] { return !item->highlights().isEmpty(); });
        std::printf("%lld MiB of operators: words marked in %lld ms, %d marks; the GUI thread's longest wait "
                    "%lld ms\n",
                    mib, marking, item->highlights().size(), beat.longest());

        Beat copyBeat;
        PageItem::s_execMenu = [](QMenu* menu, const QPoint&) { return menu->actions().first(); };
        QApplication::clipboard()->clear();
        view->setRubberBandMode(CopyToClipboardMode);
        const auto point = [&](QPointF fraction) {
            return view->mapFromScene(item->mapToScene(item->fractionTransform().map(fraction)));
        };
        QWidget* viewport = view->viewport();
        mouse(viewport, QEvent::MouseButtonPress, point({0.02, 0.02}));
        mouse(viewport, QEvent::MouseMove, point({0.98, 0.6}));
        mouse(viewport, QEvent::MouseButtonRelease, point({0.98, 0.6}));
        const qint64 copying = serveUntil([] { return !QApplication::clipboard()->text().isEmpty(); });
        std::printf("text copied in %lld ms (\"%s\"); the GUI thread's longest wait %lld ms\n", copying,
                    qPrintable(QApplication::clipboard()->text().simplified()), copyBeat.longest());

        view->markWords(0, words);
        serveUntil([] { return false; }, 1000);
        const qint64 close = timeToClose(view);
        QElapsedTimer left;
        left.start();
        Model::DetachedWork::waitForAll(600000);
        std::printf("closing while words are marked took %lld ms; the work it gave up ended %lld ms later\n",
                    close, left.elapsed());
    }

    // The exit: a decode still under way is not waited for.
    auto view = openView(image);
    serveUntil([&] { return view && view->pageItems().front()->isRendering(); });
    serveUntil([] { return false; }, 1000);
    view.reset();
    std::printf("leaving with a decode under way at %.3f s since the epoch\n",
                QDateTime::currentMSecsSinceEpoch() / 1000.0);
    std::fflush(stdout);
    return 0;
}
