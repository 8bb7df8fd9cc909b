#include "core/settings/Settings.h"
#include "pdfviewer/widget/DocumentView.h"
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/PresentationView.h"
#include "pdfviewer/widget/SearchTask.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/ThumbnailItem.h"
#include "tests/support/TestSupport.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace Vesk;

namespace {

const QString word = QStringLiteral("کتاب");

QStringList bookPages(int count)
{
    QStringList pages;
    for (int i = 1; i <= count; ++i) {
        // The word on pages 2, 5 and 9; twice on page 5.
        QString text = QStringLiteral("صفحه %1 از این دفتر").arg(i);
        if (i == 2 || i == 9)
            text += QStringLiteral(" و این ") + word;
        if (i == 5)
            text += QStringLiteral(" این ") + word + QStringLiteral(" و آن ") + word;
        pages << text;
    }
    return pages;
}

class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

// A point on a page, as fractions of it, in the view's viewport.
QPoint viewportPoint(DocumentView& view, int index, QPointF fraction)
{
    PageItem* item = view.pageItems().at(index);
    return view.mapFromScene(item->mapToScene(item->fractionTransform().map(fraction)));
}

void mouse(QWidget* viewport, QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class TestDocumentView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_book;
    QString m_linked;

    std::unique_ptr<DocumentView> openView(const QString& path)
    {
        std::unique_ptr<DocumentView> view(new DocumentView);
        view->resize(600, 500);
        if (!view->open(path))
            return nullptr;
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

private slots:
    void initTestCase()
    {
        Vesk::Settings::setApplicationDirPath(Testing::buildRoot());
        m_book = m_dir.filePath("book.pdf");
        QVERIFY(PdfFixtures::writeTextPdf(m_book, bookPages(10)));
        m_linked = m_dir.filePath("linked.pdf");
        QVERIFY(PdfFixtures::writeBytes(m_linked, PdfFixtures::linkedPdf()));
        ::Settings::instance()->sync();
        // Pages here are drawn however long a loaded machine takes; the
        // test of heavy pages sets a budget of its own.
        Model::PageBudget::setDefaultMsecs(600000);
    }

    void openingReportsInOrder()
    {
        DocumentView view;
        QStringList order;
        connect(&view, &DocumentView::documentChanged, [&] { order << "document"; });
        connect(&view, &DocumentView::filePathChanged, [&](const QString& path) { order << "path " + path; });
        connect(&view, &DocumentView::numberOfPagesChanged,
                [&](int n) { order << QString("pages %1").arg(n); });
        connect(&view, QOverload<int, bool>::of(&DocumentView::currentPageChanged),
                [&](int page, bool track) { order << QString("page %1 %2").arg(page).arg(track); });
        connect(&view, &DocumentView::canJumpChanged,
                [&](bool back, bool forward) { order << QString("jump %1 %2").arg(back).arg(forward); });
        QVERIFY(view.open(m_book));
        QCOMPARE(order, (QStringList{"document", "path " + m_book, "pages 10", "page 1 0", "jump 0 0"}));
        QCOMPARE(view.pageItems().size(), size_t(10));
        QCOMPARE(view.thumbnailItems().size(), size_t(10));
        // A document without an outline lists its pages.
        QCOMPARE(view.outlineModel()->rowCount(), 10);
        QCOMPARE(view.outlineModel()->item(2)->text(), QStringLiteral("Page 3"));

        // A file that opens as nothing leaves the view as it was.
        const QString text = m_dir.filePath("notes.pdf");
        QVERIFY(PdfFixtures::writeBytes(text, "plain words\n"));
        QTest::ignoreMessage(QtDebugMsg, "Unknown file type: \"text/plain\"");
        QVERIFY(!view.open(text));
        QCOMPARE(view.filePath(), m_book);
        QCOMPARE(view.numberOfPages(), 10);
    }

    void layoutsShowTheirRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("single") << int(SinglePageMode) << 4 << 4 << QList<int>{3};
        QTest::newRow("two") << int(TwoPagesMode) << 4 << 3 << QList<int>{2, 3};
        QTest::newRow("cover") << int(TwoPagesWithCoverPageMode) << 4 << 4 << QList<int>{3, 4};
        QTest::newRow("grid") << int(MultiplePagesMode) << 5 << 4 << QList<int>{3, 4, 5};
    }

    void layoutsShowTheirRows()
    {
        QFETCH(int, mode);
        QFETCH(int, target);
        QFETCH(int, current);
        QFETCH(QList<int>, shown);
        auto view = openView(m_book);
        QVERIFY(view);
        view->setLayoutMode(mode);
        QCOMPARE(int(view->layoutMode()), mode);
        view->jumpToPage(target);
        QCOMPARE(view->currentPage(), current);
        QList<int> visible;
        for (PageItem* item : view->pageItems())
            if (item->isVisible())
                visible << item->index();
        QCOMPARE(visible, shown);
        QVERIFY(view->canJumpBackward());

        // Standing at the row's top-left corner, the same jump records nothing.
        QSignalSpy jumps(view.get(), &DocumentView::canJumpChanged);
        view->jumpToPage(target);
        QCOMPARE(jumps.size(), 0);

        // Continuous: every page is shown and scrolling moves the current page.
        view->setContinuousMode(true);
        for (PageItem* item : view->pageItems())
            QVERIFY(item->isVisible());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        // The last row: (9, 10) in pairs, 10 alone otherwise.
        QCOMPARE(view->currentPage(), mode == TwoPagesMode ? 9 : 10);
    }

    void zoomAndRotation()
    {
        auto view = openView(m_book);
        QVERIFY(view);
        QSignalSpy scale(view.get(), &DocumentView::scaleFactorChanged);
        view->setScaleFactor(1.95);
        view->zoomIn();
        QCOMPARE(view->scaleFactor(), 2.0);
        scale.clear();
        view->zoomIn();
        QCOMPARE(scale.size(), 0);
        view->setScaleFactor(0.65);
        view->zoomOut();
        QCOMPARE(view->scaleFactor(), 0.6);
        view->setScaleFactor(5.0);
        QCOMPARE(view->scaleFactor(), 0.6);
        QCOMPARE(view->pageItems().front()->scaleFactor(), 0.6);

        // Fitting the width: the page fills the viewport less the margins.
        view->setScaleMode(FitToPageWidthMode);
        const qreal width = view->pageItems().front()->boundingRect().width();
        QVERIFY(qAbs(width - (view->viewport()->width() - 6 - 10)) <= 1);
        // The factor is kept for later but lays nothing out.
        view->setScaleFactor(1.2);
        QCOMPARE(view->pageItems().front()->boundingRect().width(), width);
        view->zoomIn();
        QCOMPARE(view->scaleMode(), ScaleFactorMode);

        const QSizeF upright = view->pageItems().front()->boundingRect().size();
        view->rotateLeft();
        QCOMPARE(view->rotation(), RotateBy270);
        QCOMPARE(view->pageItems().front()->boundingRect().size(), upright.transposed());
        view->rotateRight();
        view->rotateRight();
        QCOMPARE(view->rotation(), RotateBy90);
    }

    void historyGoesBackAndForth()
    {
        auto view = openView(m_book);
        QVERIFY(view);
        view->jumpToPage(3);
        view->jumpToPage(6);
        view->jumpToPage(8);
        view->jumpBackward();
        view->jumpBackward();
        QCOMPARE(view->currentPage(), 3);
        view->jumpForward();
        QCOMPARE(view->currentPage(), 6);
        QVERIFY(view->canJumpForward());
        // A new tracked jump forgets the way forward.
        view->jumpToPage(2);
        QVERIFY(!view->canJumpForward());
        view->jumpBackward();
        QCOMPARE(view->currentPage(), 6);
        // Out of range: nothing.
        view->jumpToPage(0);
        view->jumpToPage(11);
        QCOMPARE(view->currentPage(), 6);
    }

    void keysAndWheelPage()
    {
        auto view = openView(m_book);
        QVERIFY(view);
        view->setScaleMode(FitToPageSizeMode);
        // The page fits: no vertical range, so Down pages on.
        QTest::keyClick(view.get(), Qt::Key_Down);
        QCOMPARE(view->currentPage(), 2);
        QTest::keyClick(view.get(), Qt::Key_PageDown);
        QCOMPARE(view->currentPage(), 3);
        QTest::keyClick(view.get(), Qt::Key_Up);
        QCOMPARE(view->currentPage(), 2);

        QWheelEvent down(QPointF(50, 50), view->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &down);
        QCOMPARE(view->currentPage(), 3);
        QWheelEvent zoom(QPointF(50, 50), view->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &zoom);
        QCOMPARE(view->scaleMode(), ScaleFactorMode);
    }

    void searchMarksAndWalksTheHits()
    {
        auto view = openView(m_book);
        QVERIFY(view);
        view->jumpToPage(6);
        view->setHighlightAll(true);
        QSignalSpy finished(view.get(), &DocumentView::searchFinished);
        view->startSearch(word, false);
        QVERIFY(finished.wait(10000));
        QCoreApplication::processEvents();

        // The first hit at or after the page the search began on is shown.
        QCOMPARE(view->currentPage(), 9);
        QVERIFY(view->highlightItem()->isVisible());
        QCOMPARE(view->pageItems().at(4)->highlights().size(), 2);
        QCOMPARE(view->thumbnailItems().at(4)->highlights().size(), 2);
        const QRectF hit = view->pageItems().at(8)->highlights().value(0);
        QCOMPARE(view->highlightItem()->rect(), hit);

        view->findNext(); // wraps round to page 2
        QCOMPARE(view->currentPage(), 2);
        view->findNext();
        QCOMPARE(view->currentPage(), 5);
        view->findNext();
        QCOMPARE(view->currentPage(), 5);
        view->findPrevious();
        view->findPrevious();
        QCOMPARE(view->currentPage(), 2);
        view->findPrevious(); // wraps to the last hit
        QCOMPARE(view->currentPage(), 9);

        // After moving away, the next hit is looked for from the new page.
        view->jumpToPage(3);
        view->findNext();
        QCOMPARE(view->currentPage(), 5);

        view->cancelSearch();
        QVERIFY(!view->highlightItem()->isVisible());
        QVERIFY(view->pageItems().at(4)->highlights().isEmpty());
        view->findNext();
        QCOMPARE(view->currentPage(), 5);
    }

    // Results still queued from a cancelled search used to land in the next
    // one once it had cleared the cancel flag.
    void aNewSearchGetsNoResultsOfTheOldOne()
    {
        auto view = openView(m_book);
        QVERIFY(view);
        auto* task = view->findChild<SearchTask*>();
        QVERIFY(task);
        view->startSearch(word, false);
        QVERIFY(task->wait(10000)); // its results wait in the queue
        QSignalSpy finished(view.get(), &DocumentView::searchFinished);
        view->startSearch(QStringLiteral("nowhere"), false);
        QVERIFY(task->wait(10000));
        QCoreApplication::processEvents();
        QVERIFY(!view->highlightItem()->isVisible());
        view->setHighlightAll(true);
        for (PageItem* item : view->pageItems())
            QVERIFY(item->highlights().isEmpty());
    }

    void linksJumpAndOpen()
    {
        auto view = openView(m_linked);
        QVERIFY(view);
        QTRY_COMPARE(view->pageItems().front()->boundingRect().isEmpty(), false);
        QCoreApplication::processEvents(); // loads the links

        // "Go to page two": 20..120 x 35..55 points from the top of 200 x 300.
        const QPoint onLink = viewportPoint(*view, 0, {0.3, 0.15});
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onLink);
        QCOMPARE(view->currentPage(), 2);
        QVERIFY(view->canJumpBackward());
        view->jumpBackward();
        QCOMPARE(view->currentPage(), 1);

        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          viewportPoint(*view, 0, {0.3, 0.29}));
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl("https://example.org/book")});

        // A link to a local file or program asks first.
        int asked = 0;
        DocumentView::s_confirmOpenUrl = [&](QWidget*, const QUrl&) { return ++asked, false; };
        QMetaObject::invokeMethod(view.get(), "on_pages_linkClicked", Q_ARG(QString, "run.sh"));
        QCOMPARE(asked, 1);
        QCOMPARE(catcher.urls.size(), 1);
        DocumentView::s_confirmOpenUrl = [&](QWidget*, const QUrl&) { return ++asked, true; };
        QMetaObject::invokeMethod(view.get(), "on_pages_linkClicked", Q_ARG(QString, "run.sh"));
        QCOMPARE(catcher.urls.value(1), QUrl::fromLocalFile(m_dir.filePath("run.sh")));

        // Into another document: its name resolved beside this one.
        QSignalSpy other(view.get(), &DocumentView::linkClicked);
        QMetaObject::invokeMethod(view.get(), "on_pages_linkClicked", Q_ARG(QString, "next.pdf"),
                                  Q_ARG(int, 3));
        QCOMPARE(other.value(0), (QList<QVariant>{m_dir.filePath("next.pdf"), 3}));
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
    }

    void rubberBandCopiesPersianInLogicalOrder()
    {
        auto view = openView(m_book);
        QVERIFY(view);
        view->jumpToPage(5);
        PageItem::s_execMenu = [](QMenu* menu, const QPoint&) { return menu->actions().first(); };
        QApplication::clipboard()->clear();

        view->setRubberBandMode(CopyToClipboardMode);
        QWidget* viewport = view->viewport();
        mouse(viewport, QEvent::MouseButtonPress, viewportPoint(*view, 4, {0.02, 0.02}));
        mouse(viewport, QEvent::MouseMove, viewportPoint(*view, 4, {0.5, 0.3}));
        mouse(viewport, QEvent::MouseMove, viewportPoint(*view, 4, {0.98, 0.3}));
        mouse(viewport, QEvent::MouseButtonRelease, viewportPoint(*view, 4, {0.98, 0.3}));

        QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty());
        const QString text = QApplication::clipboard()->text().simplified();
        QVERIFY2(text.startsWith(QStringLiteral("صفحه 5 از این دفتر")), qPrintable(text));
        QVERIFY2(text.endsWith(word), qPrintable(text));
        // The band ends and the view returns to choosing by modifiers.
        QCOMPARE(view->rubberBandMode(), ModifiersMode);
    }

    void aFormFieldIsEditedAndSaved()
    {
        auto view = openView(m_linked);
        QVERIFY(view);
        view->jumpToPage(2);
        QCoreApplication::processEvents();
        ::Settings::instance()->pageItem().setFormFieldOverlay(false);

        // The text field "name": 20..180 x 80..100 points from the top.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          viewportPoint(*view, 1, {0.5, 0.3}));
        PageItem* item = view->pageItems().at(1);
        QVERIFY(item->showsFormFieldOverlay());
        QLineEdit* edit = nullptr;
        for (QGraphicsItem* child : item->childItems())
            if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(child))
                edit = qobject_cast<QLineEdit*>(proxy->widget());
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("Hafez"));
        edit->setText(QStringLiteral("Saadi"));
        QVERIFY(view->wasModified());
        // Return ends the edit; the editor goes and the page renders anew.
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!item->showsFormFieldOverlay());

        const QString saved = m_dir.filePath("saved.pdf");
        QVERIFY(view->save(saved, true));
        QVERIFY(!view->wasModified());
        auto reopened = openView(saved);
        QVERIFY(reopened);
        reopened->jumpToPage(2);
        QTest::mouseClick(reopened->viewport(), Qt::LeftButton, Qt::NoModifier,
                          viewportPoint(*reopened, 1, {0.5, 0.3}));
        PageItem* again = reopened->pageItems().at(1);
        QVERIFY(again->showsFormFieldOverlay());
        QString value;
        for (QGraphicsItem* child : again->childItems())
            if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(child))
                if (auto* line = qobject_cast<QLineEdit*>(proxy->widget()))
                    value = line->text();
        QCOMPARE(value, QStringLiteral("Saadi"));
        ::Settings::instance()->pageItem().setFormFieldOverlay(true);
    }

    void refreshKeepsThePlaceInAShorterFile()
    {
        const QString path = m_dir.filePath("changing.pdf");
        QVERIFY(PdfFixtures::writeTextPdf(path, bookPages(10)));
        auto view = openView(path);
        QVERIFY(view);
        view->jumpToPage(8);
        QVERIFY(PdfFixtures::writeTextPdf(path, bookPages(3)));
        QSignalSpy pages(view.get(), &DocumentView::numberOfPagesChanged);
        QVERIFY(view->refresh());
        QCOMPARE(pages.value(0).value(0).toInt(), 3);
        QCOMPARE(view->currentPage(), 3);
        // The history survives a refresh.
        QVERIFY(view->canJumpBackward());
    }

    // The presentation's pages render from the view's; it used to close
    // only after they were deleted.
    void presentationClosesBeforeItsPagesGo()
    {
        const QString path = m_dir.filePath("presented.pdf");
        QVERIFY(PdfFixtures::writeTextPdf(path, bookPages(4)));
        auto view = openView(path);
        QVERIFY(view);
        view->jumpToPage(3);
        view->setInvertColors(true);
        view->startPresentation();
        QPointer<PresentationView> presentation = view->presentationView();
        QVERIFY(presentation);
        QCOMPARE(presentation->currentPage(), 3);
        QVERIFY(presentation->invertColors());
        presentation->pageItems().at(2)->startRender();
        QVERIFY(view->refresh());
        QVERIFY(!presentation);
    }

    // The password is kept in memory, so refreshing an encrypted file no
    // longer asks for it again (or fails when nobody answers).
    void refreshingALockedFileNeedsNoSecondPassword()
    {
        const QString plain = m_dir.filePath("open.pdf");
        const QString locked = m_dir.filePath("locked.pdf");
        QVERIFY(PdfFixtures::writeTextPdf(plain, bookPages(2)));
        QVERIFY(PdfFixtures::encrypt(plain, locked, "secret", "owner"));

        // Any password box that opens is cancelled.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(200);

        DocumentView view;
        QVERIFY(!view.openWithPassword(locked, "wrong"));
        QVERIFY(view.filePath().isEmpty());
        QVERIFY(view.openWithPassword(locked, "secret"));
        QCOMPARE(view.numberOfPages(), 2);
        QVERIFY(view.refresh());
        QCOMPARE(view.numberOfPages(), 2);
    }

    // Saving over the open file itself, the common case of saving changes.
    void savesOverItsOwnFile()
    {
        const QString path = m_dir.filePath("own.pdf");
        QVERIFY(PdfFixtures::writeBytes(path, PdfFixtures::linkedPdf()));
        auto view = openView(path);
        QVERIFY(view);
        QVERIFY(view->save(path, true));
        QVERIFY(view->refresh());
        QCOMPARE(view->numberOfPages(), 2);
        // A target that cannot be written reports failure.
        QVERIFY(!view->save(m_dir.filePath("no/such/folder/out.pdf"), true));
        QCOMPARE(view->numberOfPages(), 2);
    }

    void thumbnailsFollowTheView()
    {
        ::Settings::instance()->documentView().setHighlightCurrentThumbnail(true);
        auto view = openView(m_book);
        QVERIFY(view);
        view->jumpToPage(4);
        QVERIFY(view->thumbnailItems().at(3)->isCurrent());
        QVERIFY(!view->thumbnailItems().at(0)->isCurrent());
        // Thumbnails are at most 150 pixels on their longer side.
        QVERIFY(view->thumbnailItems().at(0)->size().height() > 0);
        const QRectF scene = view->thumbnailsScene()->sceneRect();
        QVERIFY(scene.width() <= 150 + 2 * 3 + 1);
        view->setThumbnailsOrientation(Qt::Horizontal);
        QVERIFY(view->thumbnailsScene()->sceneRect().width() > 10 * 100);
        ::Settings::instance()->documentView().setHighlightCurrentThumbnail(false);
    }

    // The editor setting is split before the file name goes in: a name with
    // blanks, quotes or a semicolon stays one argument.
    void sourceEditorCommand_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("command");
        QTest::newRow("plain") << "gvim +%2 %1"
                               << "/b/ch1.tex" << QStringList{"gvim", "+12", "/b/ch1.tex"};
        QTest::newRow("blanks") << "kate --line %2 --column %3 %1"
                                << "/b/my book.tex"
                                << QStringList{"kate", "--line", "12", "--column", "0", "/b/my book.tex"};
        QTest::newRow("injection") << "emacs +%2 \"%1\""
                                   << "/b/x\"; rm -rf ~; \".tex"
                                   << QStringList{"emacs", "+12", "/b/x\"; rm -rf ~; \".tex"};
        QTest::newRow("marks in the name") << "ed %1"
                                           << "/b/%2.tex" << QStringList{"ed", "/b/%2.tex"};
    }

    void sourceEditorCommand()
    {
        QFETCH(QString, editor);
        QFETCH(QString, file);
        QFETCH(QStringList, command);
        QCOMPARE(DocumentView::sourceEditorCommand(editor, file, 12), command);
    }

    // A PDF printer renders at 1200 dots per inch: one small page keeps it short.
    void printsThePagesAsked()
    {
        auto view = openView(m_linked);
        QVERIFY(view);
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString out = m_dir.filePath("printed.pdf");
        printer.setOutputFileName(out);
        printer.setFromTo(2, 2);
        PrintOptions options;
        options.fitToPage = true;
        QVERIFY(view->print(&printer, options));
        auto printed = openView(out);
        QVERIFY(printed);
        QCOMPARE(printed->numberOfPages(), 1);
    }

    // A page tree that lists itself counts a page poppler cannot give: it is
    // shown, searched, presented and printed as an error page, and nothing
    // reads the page that is not there.
    void anUnreadablePageIsAnErrorPage()
    {
        const QString path = m_dir.filePath("looping.pdf");
        QVERIFY(PdfFixtures::writeBytes(path, PdfFixtures::loopingPdf()));
        auto view = openView(path);
        QVERIFY(view);
        QCOMPARE(view->numberOfPages(), 2);
        QCOMPARE(view->pageItems().size(), size_t(2));
        QCOMPARE(view->thumbnailItems().size(), size_t(2));
        // It has the size of the page before it.
        QCOMPARE(view->pageSize(1), view->pageSize(0));

        view->jumpToPage(2);
        PageItem* item = view->pageItems().at(1);
        QTRY_VERIFY_WITH_TIMEOUT((view->viewport()->grab(), item->isCached()), 20000);

        view->setHighlightAll(true);
        QSignalSpy finished(view.get(), &DocumentView::searchFinished);
        view->startSearch(QStringLiteral("First"), false);
        QVERIFY(finished.wait(10000));
        QCoreApplication::processEvents();
        QCOMPARE(view->pageItems().at(0)->highlights().size(), 1);
        QVERIFY(item->highlights().isEmpty());

        view->jumpToPage(2);
        view->startPresentation();
        QPointer<PresentationView> presentation = view->presentationView();
        QVERIFY(presentation);
        QCOMPARE(presentation->currentPage(), 2);
        presentation->grab();
        QTRY_VERIFY_WITH_TIMEOUT(!presentation->pageItems().at(1)->isRendering(), 20000);
        presentation->close();
        QTRY_VERIFY(!presentation);

        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString out = m_dir.filePath("printedloop.pdf");
        printer.setOutputFileName(out);
        QVERIFY(view->print(&printer, PrintOptions()));
        auto printed = openView(out);
        QVERIFY(printed);
        QCOMPARE(printed->numberOfPages(), 2);
    }

    // A page past the render budget comes with fewer pixels but is drawn at
    // its full size: its far corner is painted too.
    void aHugePageIsDrawnWhole()
    {
        const QString path = m_dir.filePath("square.pdf");
        QVERIFY(PdfFixtures::writeBytes(path, PdfFixtures::squarePagePdf(14400)));
        auto view = openView(path);
        QVERIFY(view);
        view->setScaleMode(ScaleFactorMode);
        view->setScaleFactor(1.0);
        view->jumpToPage(1, false, 0.95, 0.95);
        QCoreApplication::processEvents();
        PageItem* item = view->pageItems().front();
        QVERIFY(item->boundingRect().width() > 8192);
        const QPoint far = viewportPoint(*view, 0, QPointF(0.97, 0.97));
        QVERIFY(view->viewport()->rect().contains(far));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(qGray(view->viewport()->grab().toImage().pixel(far)) - 128) <= 3,
                                 20000);
    }

    // Closing does not wait for the decode of a huge image that poppler
    // cannot stop: the decode is left to end by itself.
    void closingLeavesAHugeImageDecoding()
    {
        const QString path = m_dir.filePath("image.pdf");
        QVERIFY(PdfFixtures::writeBytes(path, PdfFixtures::hugeImagePdf(14000)));
        // Work earlier tests gave up may still end.
        QVERIFY(Model::DetachedWork::waitForAll(60000));
        auto view = openView(path);
        QVERIFY(view);
        QTRY_VERIFY(view->pageItems().front()->isRendering() && !Model::DetachedWork::waitForAll(0));
        view.reset();
        QVERIFY(!Model::DetachedWork::waitForAll(0));
        QVERIFY(Model::DetachedWork::waitForAll(120000));
    }

    // A page whose drawing passes the budget shows the error picture with a
    // note under it, and the view goes on.
    void aTooHeavyPageSaysSo()
    {
        const QString path = m_dir.filePath("heavynote.pdf");
        QVERIFY(PdfFixtures::writeBytes(path, PdfFixtures::heavyContentPdf(qint64(8) << 20)));
        Model::PageBudget::setDefaultMsecs(1);
        auto view = openView(path);
        QVERIFY(view);
        PageItem* item = view->pageItems().front();
        QTRY_VERIFY_WITH_TIMEOUT(item->isCached() && !item->isRendering(), 60000);
        Model::PageBudget::setDefaultMsecs(600000);
        // Dark text stands below the icon, where the page itself has none.
        const QRectF page = item->boundingRect();
        const qreal extent = qMin(0.1 * page.width(), 0.1 * page.height());
        const QPoint from =
            viewportPoint(*view, 0, QPointF(0.01, (0.01 * page.height() + extent) / page.height()));
        const QImage shot = view->viewport()->grab().toImage();
        int dark = 0;
        for (int y = from.y(); y < qMin(shot.height(), from.y() + 60); ++y)
            for (int x = from.x(); x < qMin(shot.width(), from.x() + 200); ++x)
                dark += qGray(shot.pixel(x, y)) < 96 ? 1 : 0;
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
        QVERIFY(Model::DetachedWork::waitForAll(60000));
    }

    // Reading the text of a page made of 8 MiB of operators takes a while:
    // the window goes on meanwhile, and closing gives the work up.
    void wordsAreMarkedOffTheGuiThread()
    {
        const QString path = m_dir.filePath("heavy.pdf");
        QVERIFY(PdfFixtures::writeBytes(path, PdfFixtures::heavyContentPdf(qint64(8) << 20)));
        auto view = openView(path);
        QVERIFY(view);
        bool turned = false;
        QTimer::singleShot(0, [&turned] { turned = true; });
        view->markWords(0, {QStringLiteral("nowhere"), QStringLiteral("HEAVY")});
        QVERIFY(view->isMarkingWords());
        QTRY_VERIFY(turned);
        QTRY_VERIFY_WITH_TIMEOUT(!view->pageItems().front()->highlights().isEmpty(), 60000);
        QCOMPARE(view->pageItems().front()->highlights().size(), 1);

        view->markWords(0, {QStringLiteral("heavy")});
        QVERIFY(view->isMarkingWords());
        view.reset();
        QVERIFY(Model::DetachedWork::waitForAll(60000));
    }

    void cleanup()
    {
        PageItem::s_execMenu = [](QMenu* menu, const QPoint& pos) { return menu->exec(pos); };
    }
};

VESK_TEST_MAIN(TestDocumentView)
#include "tst_documentview.moc"
