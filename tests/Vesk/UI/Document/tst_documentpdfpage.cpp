// The book page over a PDF book: the viewer it binds, driven by the page's
// controls, with search hits and notes on its pages.
#include "DocumentPage.h"

class DocumentPdfPageTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::BookLibrary> m_library;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        Core::ILazyTextViewFactory::setInstance(std::make_shared<RecordingFactory>());
        m_library = std::make_unique<Fixture::BookLibrary>();
        QVERIFY(m_library->ready());
        importPageBooks(*m_library);
    }

    // A series whose first volume is not downloaded and whose second is a
    // PDF book opens the second. The reader always binds a viewer; with
    // none bound (a program without it) the page says it cannot show it.
    void pdfBookWithoutViewerShowsNotice()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00400")));
        QCOMPARE(host.documentId(), QStringLiteral("00400_002"));
        QCOMPARE(host.page->currentFormat(), int(Doc::DocumentFormat::Pbk));
        QCOMPARE(host.page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex(), 1);
        auto* label = host.page->findChild<QLabel*>(QStringLiteral("pdfUnavailableLabel"));
        QVERIFY(label && !label->isHidden());
        QVERIFY(label->text().contains(QStringLiteral("PDF")));
        QVERIFY(!host.page->pdfView());
        QVERIFY(host.volumes->isHidden());
    }

    // With a viewer bound, the page's controls drive it and follow it.
    void pdfWindowWiring()
    {
        PDFWindowBase::setMaker([] { return new FakePdfWindow; });
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00400")));
        PDFWindowBase::setMaker({});
        auto* window = qobject_cast<FakePdfWindow*>(host.page->pdfView());
        QVERIFY(window);
        QCOMPARE(window->opened.size(), 1);
        QVERIFY(!host.page->visibleFindPane());

        type(host.pageEdit, QStringLiteral("۱۲"));
        QCOMPARE(window->edited.last(), 12);
        host.pageEdit->selectAll();
        QTest::keyClick(host.pageEdit, Qt::Key_Backspace);
        QCOMPARE(window->edited.last(), 0);
        QTest::keyClicks(host.pageEdit, QStringLiteral("45"));
        QCOMPARE(window->edited.last(), 4);

        // A scale the viewer reports while it takes one goes nowhere.
        host.zoom->onZoomIn();
        QCOMPARE(window->factors.size(), 1);
        QCOMPARE(host.zoom->getZoomPos(), qRound(window->factors.first() * 100));
        emit window->scaleFactorChanged(1.5);
        QCOMPARE(host.zoom->getZoomPos(), 150);
        QCOMPARE(window->factors.size(), 1);

        emit window->currentTabCurrentPageChanged(7);
        QCOMPARE(host.pageEdit->text(), QStringLiteral("۷"));
        emit window->currentTabNumberOfPagesChanged(30);
        QCOMPARE(host.pageCount->text(), QStringLiteral("۳۰"));
        host.next->click();
        host.previous->click();
        QCOMPARE(window->back, 1);
        QCOMPARE(window->forward, 1);

        // A PDF book's pages are marked in section 1, without a title; the
        // button follows the viewer's page.
        auto* button = new QPushButton(&host.window);
        host.page->addRelatedWidget(button, Core::WidgetRole::BookMark);
        auto* service = Vesk::Library::LibraryService::getInstance();
        const QString id = host.page->getDocument()->getId();
        window->shownPage = 9;
        emit window->currentTabCurrentPageChanged(9);
        QVERIFY(!button->isChecked());
        button->click();
        QVERIFY(button->isChecked());
        const auto marks = service->getPageMarks(id);
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().getSectionNumber(), 1);
        QCOMPARE(marks.first().getSectionTitle(), QString());
        QCOMPARE(marks.first().getPageNumber(), QStringLiteral("9"));
        emit window->currentTabCurrentPageChanged(10);
        QVERIFY(!button->isChecked());
        emit window->currentTabCurrentPageChanged(9);
        QVERIFY(button->isChecked());
        button->click();
        QVERIFY(service->getPageMarks(id).isEmpty());
    }

    // Search hits land on the viewer's pages in points, whatever image
    // they were measured on.
    void pdfHitsAreMarked()
    {
        PDFWindowBase::setMaker([] { return new FakePdfWindow; });
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00400")));
        PDFWindowBase::setMaker({});
        auto* window = qobject_cast<FakePdfWindow*>(host.page->pdfView());
        QVERIFY(window);
        using Marks = QList<QRectF>;

        // Measured on images of 150 x 200; each page scales by its own size,
        // a page beyond the book's is left out.
        host.page->showHighlightPdfDocument({{1, {QRect(QPoint(10, 20), QPoint(19, 29))}},
                                             {30, {QRect(0, 0, 15, 20)}},
                                             {31, {QRect(1, 1, 1, 1)}}},
                                            QSize(150, 200));
        QCOMPARE(window->highlights.size(), 2);
        QCOMPARE(window->highlights.at(0).first, 0);
        QCOMPARE(window->highlights.at(0).second, Marks{QRectF(20, 40, 20, 20)});
        QCOMPARE(window->highlights.at(1).first, 29);
        QCOMPARE(window->highlights.at(1).second, Marks{QRectF(0, 0, 60, 80)});

        // Without an image size the rectangles are taken as they are.
        window->highlights.clear();
        host.page->showHighlightPdfDocument({{1, {QRect(5, 6, 7, 8)}}}, QSize(0, 0));
        QCOMPARE(window->highlights.size(), 1);
        QCOMPARE(window->highlights.first().second, Marks{QRectF(5, 6, 7, 8)});

        // Words of a search are looked up on the hit's page, by the window.
        const QStringList words{QStringLiteral("کتاب"), QStringLiteral("نیست")};
        host.page->showPdfWordHits(3, words);
        QCOMPARE(window->markedWords.size(), 1);
        QCOMPARE(window->markedWords.first().first, 2);
        QCOMPARE(window->markedWords.first().second, words);
    }

    // A PDF book has no selection: a colour tag or a note is made over the
    // page shown, even when the text view still holds a selection of an
    // earlier book. The note's page carries its sign and the notes list
    // leads to it, also after the book is opened anew.
    void notesOnPdfPages()
    {
        PDFWindowBase::setMaker([] { return new FakePdfWindow; });
        auto unbind = qScopeGuard([] { PDFWindowBase::setMaker({}); });
        const QColor colour = Vesk::Research::Model::NoteColorModel().getColor(2);
        using Marks = QMap<int, QList<QColor>>;
        QString id;
        int first = -1;
        {
            Host host;
            QVERIFY(host.page->initTab(QStringLiteral("00300")));
            auto stale = host.page->getDocument()->getMainContext();
            stale->setRange(stale->getStartItem(), 0, stale->getStartItem(), 4);
            host.view()->selection = stale;
            QVERIFY(host.page->initTab(QStringLiteral("00400")));
            auto* window = qobject_cast<FakePdfWindow*>(host.page->pdfView());
            QVERIFY(window);
            id = host.documentId();
            QVERIFY(window->noteMarks.isEmpty());
            const auto& book = *host.page->getDocument();
            first = book.getPageByPosition(0)->getSerialNo();
            const int second = book.getPageByPosition(1)->getSerialNo();
            QVERIFY(first != second);

            window->shownPage = 1;
            QVERIFY(!DocumentWidget::documentSelectedTextProvider(Core::SelectedTextArgs(
                host.page, Core::SelectionTypes::Range, Core::SelectionTypes::AddColorTag, colour)));
            const auto record = Vesk::Research::Model::Document::getInstance(id);
            QVERIFY(record);
            const auto notes = record->getNotes();
            QCOMPARE(notes.size(), 1);
            QCOMPARE(notes.first()->getRange()->getStartPage()->getSerialNo(), first);
            QTRY_COMPARE(window->noteMarks, (Marks{{first, {colour}}}));

            window->shownPage = 2;
            host.page->onAddNoteClicked();
            Core::EditNoteWidget* dialog = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                if (auto* d = qobject_cast<Core::EditNoteWidget*>(w); d && d->isVisible())
                    dialog = d;
            QVERIFY(dialog);
            QCOMPARE(dialog->getNote()->getDocumentId(), id);
            QCOMPARE(dialog->getNote()->getRange()->getStartPage()->getSerialNo(), second);
            dialog->reject();
        }
        Host again;
        QVERIFY(again.page->initTab(QStringLiteral("00400")));
        auto* window = qobject_cast<FakePdfWindow*>(again.page->pdfView());
        QVERIFY(window);
        QCOMPARE(window->noteMarks, (Marks{{first, {colour}}}));
        window->jumps.clear();
        again.page->onResearchItemActivated(0);
        QCOMPARE(window->jumps, QList<int>{first + 1});
    }

    // The position counter counts a PDF book's pages as the viewer turns
    // them, as it counts a text's paragraphs.
    void pdfPagesCounted()
    {
        PDFWindowBase::setMaker([] { return new FakePdfWindow; });
        auto unbind = qScopeGuard([] { PDFWindowBase::setMaker({}); });
        Host host;
        Core::CountWidget counter;
        host.page->addRelatedWidget(&counter, Core::WidgetRole::None);
        QVERIFY(host.page->initTab(QStringLiteral("00400")));
        auto* window = qobject_cast<FakePdfWindow*>(host.page->pdfView());
        QVERIFY(window);
        const auto label = [&counter](const char* name) {
            return counter.findChild<QLabel*>(QLatin1String(name))->text();
        };
        const int pages = host.page->getDocument()->getPageCount();
        QVERIFY(pages > 1);
        QCOMPARE(label("MaxCountLabel"), QStringLiteral("%L1").arg(pages));
        for (int page : {2, 1}) {
            emit window->currentTabCurrentPageChanged(page);
            QCOMPARE(label("checkedItemsCountLabel"), QStringLiteral("%L1").arg(page));
        }
    }
};

VESK_TEST_MAIN(DocumentPdfPageTest)
#include "tst_documentpdfpage.moc"
