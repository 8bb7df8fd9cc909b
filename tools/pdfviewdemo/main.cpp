// Shows a PDF in the document view beside its thumbnails, set up from the
// command line, and can save a screenshot once the visible pages rendered.
// Without a file it makes a Persian sample of twelve pages.
#include "core/settings/Settings.h"
#include "pdfviewer/widget/DocumentView.h"
#include "pdfviewer/widget/PDFWindow.h"
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/PresentationView.h"
#include "pdfviewer/widget/SettingsDialog.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDockWidget>
#include <QMenuBar>
#include <QToolBar>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Fills the fallback document, used when neither a file nor --linked is given; writeTextPdf()
// turns each string of the list into one page.
QStringList samplePages()
{
    QStringList pages;
    // The text holds %1 twice and one arg() call fills both places, so for i = 3 the Persian
    // heading and the English line both say 3.
    for (int i = 1; i <= 12; ++i)
        pages << QStringLiteral("صفحهٔ %1\n\nاین کتاب را در کتابخانهٔ شهر خواندم و به دوستم دادم. "
                                "خواندن برای ذهن همان است که ورزش برای تن.\n\n"
                                "Page %1: reading is to the mind what exercise is to the body.")
                     .arg(i);
    return pages;
}

// Waits until no visible page renders any more, then a little longer.
void settle(const QList<PageItem*>& items)
{
    QElapsedTimer timer;
    timer.start();
    // Ten seconds is the upper limit: a page that never stops rendering delays the screenshot but
    // cannot hang the tool. The caller is not told which way the wait ended.
    while (timer.elapsed() < 10000) {
        // On the screenshot path app.exec() never runs, so this call is what delivers paint events
        // and queued signals. Without it the windows would not be drawn while waiting.
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        bool busy = false;
        for (PageItem* item : items)
            busy = busy || (item->isVisible() && item->isRendering());
        // The 800 ms count from the start of the wait, not from the last render. Pages idle at 200
        // ms are still watched until 800 ms have passed, which catches renders that begin late;
        // pages that finish at 3000 ms end the wait in that same round.
        if (!busy && timer.elapsed() > 800)
            return;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Needs the QApplication above, since applicationDirPath() depends on it. The settings get the
    // parent of the executable's folder, and get it before any viewer widget is built.
    Vesk::Settings::setApplicationDirPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("file", "The PDF to show; a Persian sample when left out.");
    parser.addOptions(
        {{"layout", "0 single, 1 two pages, 2 with cover page, 3 several per row.", "mode", "0"},
         {"continuous", "All pages in one scrolling column."},
         {"scale", "0 factor, 1 fit width, 2 fit page.", "mode", "0"},
         {"zoom", "Scale factor, 0.6 to 2.", "factor", "1"},
         {"rotate", "Quarter turns clockwise.", "turns", "0"},
         {"page", "Page to jump to.", "page", "1"},
         {"search", "Text to search for.", "text"},
         {"highlight-all", "Mark every hit."},
         {"invert", "Inverted colours."},
         {"presentation", "Open the presentation window too."},
         {"linked", "Show the sample with links, notes and a form instead."},
         {"click", "Click the current page at a point given as fractions of it.", "x,y"},
         {"window", "Show the viewer's whole window: two tabs, its bars and docks."},
         {"settings", "With --window: show the settings dialog too, at a tab.", "tab"},
         {"screenshot", "Save a picture of the window and quit.", "png"}});
    // Ends the process itself after --help or on an unknown option, so the code below sees only a
    // command line that parsed.
    parser.process(app);

    // Declared before the windows, so it is destroyed after them: the sample files stay on disk
    // until the widgets showing them are gone.
    QTemporaryDir dir;
    QString file = parser.positionalArguments().value(0);
    // A file on the command line wins over --linked, which only chooses between the two samples.
    if (file.isEmpty() && parser.isSet("linked")) {
        file = dir.filePath("linked.pdf");
        Vesk::PdfFixtures::writeBytes(file, Vesk::PdfFixtures::linkedPdf());
    } else if (file.isEmpty()) {
        file = dir.filePath("sample.pdf");
        if (!Vesk::PdfFixtures::writeTextPdf(file, samplePages())) {
            std::fprintf(stderr, "could not write the sample\n");
            return 1;
        }
    }

    // This branch returns on each path. Of the view options it reads only page, search, settings
    // and screenshot; layout, zoom, rotate, click and the rest count only without --window.
    if (parser.isSet("window")) {
        const QString linked = dir.filePath("linked.pdf");
        Vesk::PdfFixtures::writeBytes(linked, Vesk::PdfFixtures::linkedPdf());
        PDFWindow pdfWindow;
        pdfWindow.resize(1024, 720);
        pdfWindow.show();
        if (!pdfWindow.openInNewTab(linked) || !pdfWindow.openInNewTab(file, parser.value("page").toInt()))
            return 1;
        pdfWindow.menuBar()->show();
        pdfWindow.fileToolBar()->show();
        pdfWindow.editToolBar()->show();
        pdfWindow.viewToolBar()->show();
        pdfWindow.thumbnailsDock()->show();
        pdfWindow.outlineDock()->show();
        if (parser.isSet("search"))
            pdfWindow.startSearch(parser.value("search"));
        // Declared after pdfWindow, so the dialog is deleted first and leaves its parent's list of
        // children. In the other order the parent would delete it and this pointer would delete it
        // again.
        std::unique_ptr<SettingsDialog> settings;
        if (parser.isSet("settings")) {
            settings.reset(new SettingsDialog(&pdfWindow));
            settings->resize(560, 640);
            settings->tabWidget()->setCurrentIndex(parser.value("settings").toInt());
            settings->show();
        }
        if (!parser.isSet("screenshot"))
            return app.exec();
        QList<PageItem*> items(pdfWindow.currentTab()->pageItems().begin(),
                               pdfWindow.currentTab()->pageItems().end());
        settle(items);
        // The picture shows the dialog alone when there is one, otherwise the whole window.
        const QPixmap shot = settings ? settings->grab() : pdfWindow.grab();
        return shot.save(parser.value("screenshot")) ? 0 : 1;
    }

    QSplitter window;
    auto* thumbnails = new QGraphicsView(&window);
    auto* view = new DocumentView(&window);
    window.addWidget(thumbnails);
    window.addWidget(view);
    // The sizes add up to 1020, and QSplitter scales them to the room it has, so the thumbnails
    // get about 19 percent of the width.
    window.setSizes({190, 830});
    window.resize(1024, 720);
    if (!view->open(file)) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(file));
        return 1;
    }
    // A QGraphicsView does not take ownership of its scene, so deleting the thumbnails view leaves
    // the scene alone.
    thumbnails->setScene(view->thumbnailsScene());
    window.setWindowTitle(QStringLiteral("PDF view: %1").arg(file));
    window.show();

    view->setLayoutMode(parser.value("layout").toInt());
    view->setContinuousMode(parser.isSet("continuous"));
    view->setScaleFactor(parser.value("zoom").toDouble());
    view->setScaleMode(parser.value("scale").toInt());
    view->setRotation(parser.value("rotate").toInt());
    view->setInvertColors(parser.isSet("invert"));
    view->setHighlightAll(parser.isSet("highlight-all"));
    view->show();
    // The jump follows the layout, scale and rotation settings, so it starts from the arrangement
    // that will be shown.
    view->jumpToPage(parser.value("page").toInt());
    if (parser.isSet("search")) {
        view->startSearch(parser.value("search"), false);
        QObject::connect(view, &DocumentView::searchFinished, [] {});
    }
    if (parser.isSet("presentation"))
        view->startPresentation();

    // Everything below runs for --screenshot only, so --click does nothing without it.
    if (!parser.isSet("screenshot"))
        return app.exec();

    QList<PageItem*> items(view->pageItems().begin(), view->pageItems().end());
    settle(items);
    if (parser.isSet("click")) {
        // "0.5,0.25" means the middle of the width and a quarter of the height. A missing or
        // unreadable part becomes 0.
        const QStringList xy = parser.value("click").split(',');
        // currentPage() counts from 1 and the list from 0, so page 3 is item 2.
        PageItem* item = view->pageItems().at(view->currentPage() - 1);
        const QPointF fraction(xy.value(0).toDouble(), xy.value(1).toDouble());
        // The point goes from fractions to item coordinates, then to the scene, then to viewport
        // pixels, so it follows the zoom, scroll position and rotation in force.
        const QPoint pos = view->mapFromScene(item->mapToScene(item->fractionTransform().map(fraction)));
        // A click is a press followed by a release. The release names the left button as its cause
        // but reports no button held, as Qt does for real mouse events.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, pos, view->viewport()->mapToGlobal(pos), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            // sendEvent() delivers at once and does not take ownership, so the event may live on
            // the stack. The viewport is the target because a scroll area receives its mouse input
            // there.
            QApplication::sendEvent(view->viewport(), &event);
        }
        // The click may have moved the view or started new renders, so the pages are waited for
        // again before the picture is taken.
        settle(items);
    }
    QPixmap shot = window.grab();
    // With a presentation open, its picture replaces the one of the window. It has page items of
    // its own, which the earlier waits did not cover.
    if (view->presentationView()) {
        QList<PageItem*> presented(view->presentationView()->pageItems().begin(),
                                   view->presentationView()->pageItems().end());
        settle(presented);
        shot = view->presentationView()->grab();
    }
    if (!shot.save(parser.value("screenshot"))) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(parser.value("screenshot")));
        return 1;
    }
    return 0;
}
