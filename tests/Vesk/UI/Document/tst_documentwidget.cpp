#include "DocumentPage.h"

#include <QScrollBar>

class DocumentWidgetTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::BookLibrary> m_library;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        // One factory per process: the null view's run is a process of its own.
        if (isChild() && QCoreApplication::arguments().contains(QStringLiteral("withNullView")))
            Core::ILazyTextViewFactory::setInstance(Vesk::UI::NullLazyTextViewFactory::instance());
        else
            Core::ILazyTextViewFactory::setInstance(std::make_shared<RecordingFactory>());
        m_library = std::make_unique<Fixture::BookLibrary>();
        QVERIFY(m_library->ready());
        if (isChild())
            return; // the parent made the library
        importPageBooks(*m_library);
    }

    // A new page shows the text page and the contents pane; its panes are
    // all in the side panel until the flags are first applied. The
    // registrations are made once.
    void freshPage()
    {
        DocumentWidget page;
        QCOMPARE(page.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex(), 0);
        auto* panes = page.findChild<QStackedWidget*>(QStringLiteral("stackedTocWidget"));
        QCOMPARE(panes->currentWidget()->objectName(), QStringLiteral("tocPage"));
        QCOMPARE(panes->count(), 4);
        for (const char* property : {"ShowSettingPane", "ShowFindPane", "ShowTocPane", "ShowTocBar",
                                     "LoadItemsVirtual", "ShowPageMark"})
            QVERIFY2(page.property(property).toBool(), property);
        QVERIFY(!page.visibleRelatedBooksPane());
        QVERIFY(!page.model());
        QCOMPARE(page.getTabId(), QString());
        QCOMPARE(page.windowTitle(), QStringLiteral("Document"));
        QCOMPARE(page.currentItemUnit(), Doc::ItemUnit::Page);

        // Both interfaces answer through the meta-object as well.
        QVERIFY(page.qt_metacast("IRelation") && page.qt_metacast("ITabPage"));

        DocumentWidget second;
        QVERIFY(!Core::SelectedText::registerWidget(QStringLiteral("Vesk::UI::Document::DocumentWidget"),
                                                    Core::SelectedText::Provider()));
        Vesk::Serialization::runQueuedRegistrations();
        QVERIFY(Vesk::Serialization::registeredObjectMap().contains(
            QStringLiteral("Vesk::UI::Document::DocumentWidget")));

        // Without a selection a copy is an empty text; the check says nothing.
        std::unique_ptr<QMimeData> copy(Core::SelectedText::getSelectedText(Core::SelectedTextArgs(
            &page, Core::SelectionTypes::Range, Core::SelectionTypes::Copy, QColor())));
        QVERIFY(copy && copy->hasText() && copy->text().isEmpty());
        QVERIFY(!DocumentWidget::documentSelectedTextProvider(Core::SelectedTextArgs(
            &page, Core::SelectionTypes::Range, Core::SelectionTypes::CopyCheck, QColor())));
    }

    void sidePanes()
    {
        DocumentWidget page;
        auto* stack = page.findChild<QStackedWidget*>(QStringLiteral("stackedTocWidget"));
        auto* panel = page.findChild<QWidget*>(QStringLiteral("tocWidget"));
        auto names = [stack] {
            QStringList list;
            for (int i = 0; i < stack->count(); ++i)
                list << stack->widget(i)->objectName();
            return list;
        };
        // Only the current pane is shown: one left shown under it would be
        // painted, laid out and reached by the tab key behind it.
        auto onlyCurrentShown = [stack] {
            for (int i = 0; i < stack->count(); ++i)
                if (stack->widget(i)->isHidden() != (stack->widget(i) != stack->currentWidget()))
                    return false;
            return true;
        };
        page.checkTocStackPanelVisibelity();
        QCOMPARE(names(), (QStringList{"tocPage", "settingPage", "searchPage"}));
        QVERIFY(onlyCurrentShown());
        page.setProperty("ShowTocPane", false);
        QCOMPARE(stack->indexOf(page.findChild<QWidget*>(QStringLiteral("searchPage"))), 1);
        QVERIFY(onlyCurrentShown());
        page.setVisibleTocPane(true);
        page.setVisibleRelatedBooksPane(true);
        QCOMPARE(names(), (QStringList{"tocPage", "settingPage", "searchPage", "relatedBooksPage"}));
        QVERIFY(onlyCurrentShown());

        // The current pane stays current while another goes.
        auto* settings = page.findChild<QWidget*>(QStringLiteral("settingPage"));
        stack->setCurrentWidget(settings);
        page.setVisibleTocPane(false);
        QCOMPARE(stack->currentWidget(), settings);
        QVERIFY(onlyCurrentShown());

        for (const char* property : {"ShowSettingPane", "ShowFindPane"})
            page.setProperty(property, false);
        page.setVisibleRelatedBooksPane(false);
        QVERIFY(panel->isHidden());
        page.setVisibleFindPane(true);
        QVERIFY(!panel->isHidden());

        // The book's shortcuts are the page's, also for a hidden pane; the
        // library's and the index tool's are not.
        using S = Vesk::Shortcut;
        page.setVisibleTocPane(true);
        for (S s : {S::FindSelection, S::SyncContents, S::Bibliography, S::SettingsPane, S::ContentsPane})
            QVERIFY(page.documentShortcutHandler(s, true));
        QVERIFY(!page.documentShortcutHandler(S::IndexTool, true));
        QVERIFY(!page.documentShortcutHandler(S::NewCollection, true));
        stack->setCurrentIndex(0);
        QVERIFY(page.documentShortcutHandler(S::SettingsPane, false));
        QCOMPARE(stack->currentIndex(), 0);
        page.setVisibleSettingPane(true);
        QVERIFY(page.documentShortcutHandler(S::SettingsPane, false));
        QCOMPARE(stack->currentWidget(), settings);
        QVERIFY(page.documentShortcutHandler(S::ContentsPane, false));
        QCOMPARE(stack->currentIndex(), 0);
    }

    // The display-settings and find panes are made when first shown or
    // needed: a page whose panes stay hidden never makes them, and until
    // they are made the page works without them.
    void panesMadeWhenFirstShown()
    {
        if (isChild())
            QSKIP("the parent's half");
        using Core::DocumentSettingData;
        auto restore = qScopeGuard([] { DocumentSettingData::setGlobalDocumentSettingData(DocumentSettingData()); });
        QWidget window;
        window.resize(1000, 650);
        auto* layout = new QHBoxLayout(&window);
        // As the views that embed a page for its text alone.
        auto* bare = new DocumentWidget(&window);
        bare->setVisibleSettingPane(false);
        bare->setVisibleFindPane(false);
        auto* page = new DocumentWidget(&window);
        layout->addWidget(bare);
        layout->addWidget(page);
        QVERIFY(page->initTab(QStringLiteral("00100")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (DocumentWidget* shown : {bare, page})
            QVERIFY(!shown->findChild<Core::DocumentSettingWidget*>() && !shown->findChild<Core::FindWidget*>());

        // Ctrl with the wheel zooms the text with no zoom control made.
        auto* view = qobject_cast<RecordingTextView*>(page->lazyTextView());
        QWheelEvent wheel(QPointF(5, 5), view->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
        QCOMPARE(view->zoom, 1.1);

        // The find key opens the find pane, made on the book shown.
        auto* stack = page->findChild<QStackedWidget*>(QStringLiteral("stackedTocWidget"));
        QVERIFY(page->documentShortcutHandler(Vesk::Shortcut::FindSelection, false));
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("searchPage"));
        auto* find = page->findChild<Core::FindWidget*>();
        QVERIFY(find && find->isVisible());
        QCOMPARE(find->document(), page->getDocument());

        // The settings key opens the settings pane, made showing the page's
        // settings and handed to the page: its controls work.
        QVERIFY(page->documentShortcutHandler(Vesk::Shortcut::SettingsPane, false));
        auto* panel = page->findChild<Core::DocumentSettingWidget*>();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->getZoomWidget()->getZoomPos(), 110);
        QVERIFY(panel->findChild<QCheckBox*>(QStringLiteral("showDiacriticsCheckBtn"))->isChecked());
        panel->findChild<QPushButton*>(QStringLiteral("btnColor2_4"))->click();
        QVERIFY2(view->css.contains(QStringLiteral("rgb(233, 184, 182)")), qPrintable(view->css));
        QVERIFY(!bare->findChild<Core::DocumentSettingWidget*>() && !bare->findChild<Core::FindWidget*>());

        QString output;
        const int code = Vesk::Testing::runSelf({QStringLiteral("themeBackgroundWithoutPane")}, &output);
        QVERIFY2(code == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : DocumentWidgetTest::themeBackgroundWithoutPane")),
                 qPrintable(output));
    }

    // Settings that name no colour give the text the theme's background,
    // though the settings pane that shows the colour was never made.
    void themeBackgroundWithoutPane()
    {
        if (!isChild())
            QSKIP("runs in a process of its own");
        QFile::remove(Settings::getUserConfigPath() + QStringLiteral("DisplaySettings.bin"));
        Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        QVERIFY(!initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(), true).isEmpty());
        const QString background = Vesk::getColor(QStringLiteral("Background"));
        QVERIFY(!background.isEmpty());
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        QVERIFY(!host.page->findChild<Core::DocumentSettingWidget*>());
        QVERIFY2(host.view()->css.contains(QStringLiteral("background-color:%1;").arg(background)),
                 qPrintable(host.view()->css));
        QCOMPARE(Core::DocumentSettingData::instance().backColor, background);
    }

    // Long words on the contents pane's switches widen the side pane rather
    // than being clipped.
    void sidePaneFitsItsSwitches()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        auto* bar = host.contentsPane()->findChild<QWidget*>(QStringLiteral("TocBar"));
        QVERIFY(bar);
        // Shown again below, with the long words.
        host.window.hide();
        bar->findChild<QWidget*>(QStringLiteral("widget_2"))->show();
        const QString word = QStringLiteral("فهرس المحتويات ").repeated(2).trimmed();
        QList<QPushButton*> switches;
        for (const char* name : {"NotesBtn", "PageMarkBtn", "TableOfContentBtn"}) {
            auto* button = bar->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(button);
            button->show();
            button->setText(word);
            switches << button;
        }
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        for (QPushButton* button : switches)
            QTRY_VERIFY2(
                button->width() >= button->sizeHint().width(),
                qPrintable(QStringLiteral("%1 < %2").arg(button->width()).arg(button->sizeHint().width())));
    }

    void contextMenuPoint_data()
    {
        QTest::addColumn<int>("fromBottom");
        QTest::addColumn<int>("expectedY");
        QTest::newRow("near the bottom") << 120 << 500;
        QTest::newRow("higher up") << 200 << 400;
    }

    void contextMenuPoint()
    {
        QFETCH(int, fromBottom);
        QFETCH(int, expectedY);
        DocumentWidget page;
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* holder = page.findChild<Core::LazyTextViewWidget*>(QStringLiteral("lazyTextViewWidget"));
        QSignalSpy requested(&page, &QWidget::customContextMenuRequested);
        emit holder->customContextMenuRequested(holder->mapFrom(&page, QPoint(30, 600 - fromBottom)));
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().toPoint(), QPoint(30, expectedY));
    }

    // The page edit takes digits only and shows them in the locale's digits.
    void pageNumberEdit()
    {
        Host host;
        QTest::keyClicks(host.pageEdit, QStringLiteral("12"));
        QCOMPARE(host.pageEdit->text(), QStringLiteral("۱۲"));
        QTest::keyClicks(host.pageEdit, QStringLiteral("ab"));
        QCOMPARE(host.pageEdit->text(), QStringLiteral("۱۲"));
        host.pageEdit->setText(QStringLiteral("٣"));
        QCOMPARE(host.pageEdit->text(), QStringLiteral("۳"));
    }

    // A series id opens its first downloaded volume, with the joined
    // contents of all volumes, in the bound text view.
    void opensSeries()
    {
        Host host;
        DocumentWidget* page = host.page;
        QVERIFY(page->initTab(QStringLiteral("00100")));
        QVERIFY(page->isEnabled());
        QCOMPARE(host.documentId(), QStringLiteral("00100_001"));
        QCOMPARE(page->getTabId(), QStringLiteral("00100"));
        auto* model = qobject_cast<Doc::Model*>(page->model());
        QVERIFY(model);
        QCOMPARE(model->getItemUnit(), Doc::ItemUnit::Page);
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(host.view()->model(), model);
        QVERIFY(page->documentParser()->getParserSettings().has(Vesk::ParserSettings::PageLayout));
        QCOMPARE(page->currentFormat(), int(Doc::DocumentFormat::Mbk));
        QCOMPARE(page->windowTitle(), bookTitle);
        QCOMPARE(page->currentPageText(), QStringLiteral("1"));

        QCOMPARE(host.volumes->count(), 2);
        QVERIFY(!host.volumes->isHidden());
        QCOMPARE(host.volumes->itemText(1), QStringLiteral("Volume ۲"));
        QCOMPARE(host.volumes->itemData(1).toString(), QStringLiteral("00100_002"));
        QCOMPARE(host.volumes->currentIndex(), 0);
        QCOMPARE(host.sections->count(), 2);
        QCOMPARE(host.sections->itemText(1), QStringLiteral("بخش یکم"));
        QCOMPARE(page->downloadedVolumeIds(), (QStringList{"00100_001", "00100_002"}));

        // The contents pane shows the contents of both volumes as one.
        auto* toc = host.contentsPane();
        auto* tree = qobject_cast<Vesk::SuperTree*>(page->tableOfContents());
        QVERIFY(tree);
        QCOMPARE(toc->tocModel(), tree);
        QVERIFY(!tree->subTreeRootVisibility());
        QStringList titles;
        for (int row = 0; row < tree->rowCount(); ++row)
            titles << tree->index(row, 0).data().toString();
        QCOMPARE(titles, (QStringList{"مقدمه", "بخش یکم", "بخش دوم"}));
        const auto root =
            tree->data(QModelIndex(), Vesk::TreeNodeRole).value<std::shared_ptr<Vesk::ITreeNode>>();
        QVERIFY(std::dynamic_pointer_cast<Vesk::Library::BookTocNode>(root));
        QCOMPARE(root->childCount(), 3);
        QVERIFY(!tree->data(QModelIndex(), Qt::DisplayRole).isValid());
        // An entry of the second volume is found in the joined tree.
        const auto entry =
            tree->index(2, 0).data(Vesk::TreeNodeRole).value<std::shared_ptr<Vesk::ITreeNode>>();
        QCOMPARE(entry->index(tree), tree->index(2, 0));

        QVERIFY(page->isEqualTabId(QStringLiteral("00100")));
        QVERIFY(page->isEqualTabId(QStringLiteral("00100_002")));
        QVERIFY(!page->isEqualTabId(QStringLiteral("00300")));
        QVERIFY(!page->isEqualTabId(QStringLiteral("nothing")));

        // A copy of a selection leaves the parser as it was; the check
        // answers that there is a selection.
        host.view()->selection = page->getDocument()->getMainContext();
        const Vesk::ParserSettings parsing = page->documentParser()->getParserSettings();
        std::unique_ptr<QMimeData> copy(page->getSelectedData());
        QVERIFY(copy);
        QCOMPARE(page->documentParser()->getParserSettings(), parsing);
        std::unique_ptr<QMimeData> check(DocumentWidget::documentSelectedTextProvider(Core::SelectedTextArgs(
            page, Core::SelectionTypes::Range, Core::SelectionTypes::CopyCheck, QColor())));
        QVERIFY(check);
        QCOMPARE(check->text(), QStringLiteral("Not Empty"));

        // Asked again for the series it shows, the page stays as it is.
        QPointer<Doc::Model> before = model;
        QVERIFY(page->initTab(QStringLiteral("00100")));
        QCOMPARE(page->model(), before.data());
    }

    void titleFollowsTheLanguage()
    {
        Host host;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        QCOMPARE(host.page->windowTitle(), QStringLiteral("The Sample Book"));
        // A series without an English title keeps the library's title.
        Host other;
        QVERIFY(other.page->initTab(QStringLiteral("00300")));
        QCOMPARE(other.page->windowTitle(), QStringLiteral("شرح کتاب نمونه"));
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        // The text's interface labels (Book Info's) follow the interface
        // face, which a language switch may change.
        const QFont interfaceFont = QGuiApplication::font();
        const auto labelFace = [](const QString& family) {
            return QStringLiteral(".vesk-bookinfo-label, .vesk-bookinfo-heading {font-family: \"%1\";}")
                .arg(family);
        };
        QVERIFY2(host.view()->css.contains(labelFace(interfaceFont.family())), qPrintable(host.view()->css));
        QFont switched(interfaceFont);
        switched.setFamily(QStringLiteral("Switched Face"));
        QGuiApplication::setFont(switched);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(host.page, &change);
        QGuiApplication::setFont(interfaceFont);
        QVERIFY2(host.view()->css.contains(labelFace(QStringLiteral("Switched Face"))),
                 qPrintable(host.view()->css));
        QCOMPARE(host.page->windowTitle(), bookTitle);
        QCOMPARE(host.documentId(), QStringLiteral("00100_001"));
    }

    void documentIdOpensItsVolume()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100_002")));
        QCOMPARE(host.documentId(), QStringLiteral("00100_002"));
        QCOMPARE(host.volumes->currentIndex(), 1);
        QCOMPARE(host.sections->count(), 1);
        QVERIFY(host.sections->isHidden());
        QVERIFY(host.page->isEqualTabId(QStringLiteral("00100")));

        // A page that shows the series moves to a volume asked for by id.
        Host other;
        QVERIFY(other.page->initTab(QStringLiteral("00100")));
        QVERIFY(other.page->initTab(QStringLiteral("00100_002")));
        QCOMPARE(other.documentId(), QStringLiteral("00100_002"));
    }

    // Documents change by the volume box and close, leaving no model.
    void changeAndClose()
    {
        Host host;
        DocumentWidget* page = host.page;
        QVERIFY(page->initTab(QStringLiteral("00100")));
        QPointer<QAbstractItemModel> first = page->model();
        host.volumes->setCurrentIndex(1);
        QVERIFY(!first);
        QCOMPARE(host.documentId(), QStringLiteral("00100_002"));
        QCOMPARE(host.view()->model(), page->model());
        QCOMPARE(host.sections->count(), 1);

        // The same document again rebuilds nothing but refreshes the page.
        QPointer<QAbstractItemModel> second = page->model();
        page->setWindowTitle(QStringLiteral("x"));
        page->setDocument(page->getDocument(), page->tableOfContents(), nullptr);
        QCOMPARE(page->model(), second.data());
        QCOMPARE(page->windowTitle(), bookTitle);

        QSignalSpy tocs(page, &DocumentWidget::changeTocNode);
        page->closeDocument();
        QVERIFY(!second);
        QVERIFY(!page->model() && !page->getDocument());
        QCOMPARE(host.view()->model(), nullptr);
        QCOMPARE(page->windowTitle(), QString());
        QVERIFY(host.volumes->isHidden() && host.volumes->count() == 0);
        QVERIFY(host.sections->isHidden() && host.sections->count() == 0);
        QCOMPARE(tocs.count(), 1);
        QCOMPARE(tocs.first().first().value<QAbstractItemModel*>(), nullptr);
        QCOMPARE(page->currentFormat(), int(Doc::DocumentFormat::Mbk));
        QCOMPARE(page->getTabId(), QString());

        QVERIFY(page->initTab(QStringLiteral("00300")));
        QCOMPARE(host.documentId(), QStringLiteral("00300_001"));
    }

    // Pages are found by number in the chosen section; a number outside it
    // goes to the section's first or last page.
    void pageEntryAndSections()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        RecordingTextView* view = host.view();
        auto scrolledTo = [view] {
            return view->scrolledRanges.isEmpty()
                       ? -1
                       : view->scrolledRanges.last()->getStartItem()->getSerialNo();
        };
        host.sections->setCurrentIndex(1);
        QCOMPARE(host.page->currentSectionTitle(), QStringLiteral("بخش یکم"));
        QCOMPARE(scrolledTo(), 3);
        QCOMPARE(host.pageCount->text(), QStringLiteral("۳"));

        const struct
        {
            const char* typed;
            const char* page;
            int item;
        } entries[] = {{"2", "2", 4}, {"۳", "3", 6}, {"9", "3", 6}, {"0", "1", 3}};
        for (const auto& entry : entries) {
            host.pageEdit->setText(QString::fromUtf8(entry.typed));
            QTest::keyClick(host.pageEdit, Qt::Key_Return);
            QCOMPARE(host.page->currentPageText(), QString::fromUtf8(entry.page));
            QCOMPARE(scrolledTo(), entry.item);
        }
    }

    // After a jump the controls keep naming the page jumped to while the
    // view settles, whatever happens outside the view; the reader's own move
    // in the view (also on a widget it makes later, as the web engine its
    // focus proxy) hands them back to the view.
    void jumpedPlaceHeldUntilTheReaderMoves_data()
    {
        QTest::addColumn<QString>("move");
        for (const char* move : {"wheel on a later child", "key on the text", "press on the scroll bar"})
            QTest::newRow(move) << QString::fromLatin1(move);
    }

    void jumpedPlaceHeldUntilTheReaderMoves()
    {
        QFETCH(QString, move);
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        RecordingTextView* view = host.view();
        QScrollBar* bar = view->verticalScrollBar();
        bar->setRange(0, 100);
        const auto typePage = [&](const char* page) {
            host.pageEdit->setText(QLatin1String(page));
            QTest::keyClick(host.pageEdit, Qt::Key_Return);
        };
        // The view settles on the third page, while the reader jumped to the
        // second.
        typePage("3");
        view->answer = view->scrolledRanges.last();
        typePage("2");
        QCOMPARE(host.page->currentPageText(), QStringLiteral("2"));
        const auto viewMoves = [&] {
            bar->setValue(bar->value() == 10 ? 20 : 10);
            QTest::qWait(150);
        };

        auto* later = new QWidget(view->viewport());
        QWheelEvent outside(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(host.pageCount, &outside);
        QTest::keyClick(host.ignored, Qt::Key_A);
        viewMoves();
        QCOMPARE(host.page->currentPageText(), QStringLiteral("2"));

        if (move.startsWith(QLatin1String("wheel"))) {
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(later, &wheel);
        } else if (move.startsWith(QLatin1String("key"))) {
            QTest::keyClick(view->browser, Qt::Key_Down);
        } else {
            QTest::mousePress(bar, Qt::LeftButton);
            QTest::mouseRelease(bar, Qt::LeftButton);
        }
        viewMoves();
        QTRY_COMPARE(host.page->currentPageText(), QStringLiteral("3"));
    }

    // The zoom keys reach the text of a book shown, whether or not a pane
    // shows a zoom control: one step a key, within the control's limits,
    // and back to the text's own size.
    void zoomKeys()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        RecordingTextView* view = host.view();
        host.page->onZoomFactorChange(1.0);
        const auto press = [&host](Vesk::Shortcut key, int times) {
            for (int i = 0; i < times; ++i)
                QVERIFY(host.page->documentShortcutHandler(key, false));
        };
        QVERIFY(host.page->documentShortcutHandler(Vesk::Shortcut::ZoomIn, true));
        QCOMPARE(view->zoom, 1.0);
        press(Vesk::Shortcut::ZoomIn, 1);
        QCOMPARE(view->zoom, 1.1);
        press(Vesk::Shortcut::ZoomOut, 2);
        QCOMPARE(view->zoom, 0.9);
        press(Vesk::Shortcut::ZoomIn, 50);
        QCOMPARE(view->zoom, host.zoom->getMaxZoomPercent() / 100.0);
        press(Vesk::Shortcut::ZoomOut, 50);
        QCOMPARE(view->zoom, host.zoom->getMinZoomPercent() / 100.0);
        press(Vesk::Shortcut::ZoomReset, 1);
        QCOMPARE(view->zoom, 1.0);
    }

    // The zoom controls are shown only where they zoom: a text's in a view
    // that scales it, a PDF book's always; the zoom keys go to the text
    // only when its view zooms.
    void zoomControlsOnlyWhereTheyZoom_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<bool>("viewZooms");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("keys");
        QTest::newRow("text, a view that zooms") << "00100" << true << true << true;
        QTest::newRow("text, a view that does not") << "00100" << false << false << false;
        // The viewer's own zoom control takes the keys.
        QTest::newRow("PDF book, a view that does not") << "00400" << false << true << false;
    }
    void zoomControlsOnlyWhereTheyZoom()
    {
        QFETCH(QString, series);
        QFETCH(bool, viewZooms);
        QFETCH(bool, shown);
        QFETCH(bool, keys);
        RecordingTextView::zooms = viewZooms;
        auto restore = qScopeGuard([] {
            RecordingTextView::zooms = true;
            PDFWindowBase::setMaker({});
        });
        PDFWindowBase::setMaker([] { return new FakePdfWindow; });
        Host host;
        QVERIFY(host.page->initTab(series));
        Core::DocumentSettingWidget* pane = host.settingsPane();
        QVERIFY(pane && pane->isVisible());
        QCOMPARE(host.zoom->isVisible(), shown);
        QCOMPARE(pane->getZoomWidget()->isVisible(), shown);
        // The pane's heading goes with its control.
        QCOMPARE(pane->findChild<QLabel*>(QStringLiteral("label_7"))->isVisible(), shown);
        QCOMPARE(host.page->documentShortcutHandler(Vesk::Shortcut::ZoomIn, true), keys);
        QCOMPARE(host.page->documentShortcutHandler(Vesk::Shortcut::ZoomReset, false), keys);
    }

    // A saved place of volume 0, section 0 and no page moves nothing.
    void emptyStateMovesNothing()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        host.volumes->setCurrentIndex(1);
        host.pageEdit->setText(QStringLiteral("۹"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << qint32(0) << qint32(0) << QString();
        }
        QDataStream in(bytes);
        in >> *host.page;
        QCOMPARE(host.volumes->currentIndex(), 1);
        QCOMPARE(host.documentId(), QStringLiteral("00100_002"));
        QCOMPARE(host.pageEdit->text(), QStringLiteral("۹"));
    }

    // A change of the notes redraws the text of a page that shows a book.
    void notesChangeRedraws()
    {
        Host host;
        emit Vesk::Research::NoteManager::getInstance()->dbChanged();
        QCOMPARE(host.view()->updates, 0);
        QVERIFY(host.page->initTab(QStringLiteral("00300")));
        emit Vesk::Research::NoteManager::getInstance()->dbChanged();
        QCOMPARE(host.view()->updates, 1);
    }

    // The marks of every volume of the series in the contents panel, by
    // volume and page; the bookmark button marks the page shown; a volume
    // removed from the list takes its marks with it.
    void pageMarksOfTheSeries()
    {
        Host host;
        auto* button = new QPushButton(&host.window);
        host.page->addRelatedWidget(button, Core::WidgetRole::BookMark);
        QVERIFY(button->isCheckable());
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        auto* service = Vesk::Library::LibraryService::getInstance();
        service->addPageMark(QStringLiteral("00100_001"), 1, QStringLiteral("s"), QStringLiteral("10"), {});
        service->addPageMark(QStringLiteral("00100_002"), 1, QStringLiteral("s"), QStringLiteral("3"), {});
        service->addPageMark(QStringLiteral("00100_001"), 1, QStringLiteral("s"), QStringLiteral("9"), {});
        QAbstractItemModel* marks = host.contentsPane()->pageMarkView()->model();
        QVERIFY(marks);
        const auto rows = [marks] {
            QStringList texts;
            for (int row = 0; row < marks->rowCount(); ++row) {
                const QModelIndex volume = marks->index(row, 0);
                QStringList pages;
                for (int child = 0; child < marks->rowCount(volume); ++child)
                    pages << marks->index(child, 0, volume).data().toString();
                texts << volume.data().toString() + QStringLiteral(": ") + pages.join(QStringLiteral(", "));
            }
            return texts;
        };
        QCOMPARE(rows(), QStringList({QStringLiteral("Volume ۱: Page ۹, Page ۱۰"),
                                      QStringLiteral("Volume ۲: Page ۳")}));

        // The button marks the page the view shows, and follows the store.
        const auto document = host.page->getDocument();
        const auto first = document->getPages().first();
        host.view()->answer = first->getRange(document->getMainStory());
        QVERIFY(!button->isChecked());
        button->click();
        QVERIFY(button->isChecked());
        QVERIFY(first->isMarked());
        QCOMPARE(service->getPageMarks(QStringLiteral("00100_001")).size(), 3);
        button->click();
        QVERIFY(!button->isChecked());
        QVERIFY(!first->isMarked());

        // The symbols beside the page numbers show while marks are shown.
        QVERIFY(!host.page->documentParser()->getParserSettings().has(Vesk::ParserSettings::HidePageMarkSymbols));
        host.page->setVisiblePageMark(false);
        QVERIFY(host.page->documentParser()->getParserSettings().has(Vesk::ParserSettings::HidePageMarkSymbols));
        host.page->setVisiblePageMark(true);

        // The symbol in the text marks and clears its page the same way.
        host.page->onUserEvent(QStringLiteral("onPageMarkClicked,1, 7 ,1, s "));
        QVERIFY(service->isPageMarked(QStringLiteral("00100_001"), 1, QStringLiteral("7")));
        host.page->onUserEvent(QStringLiteral("onPageMarkClicked,0,7,1,s"));
        QVERIFY(!service->isPageMarked(QStringLiteral("00100_001"), 1, QStringLiteral("7")));

        QVERIFY(marks->removeRow(0));
        QVERIFY(service->getPageMarks(QStringLiteral("00100_001")).isEmpty());
        QCOMPARE(service->getPageMarks(QStringLiteral("00100_002")).size(), 1);
        QCOMPARE(rows(), QStringList({QStringLiteral("Volume ۲: Page ۳")}));
        service->removePageMark(QStringLiteral("00100_002"), 1, QStringLiteral("3"), true, true);
        QCOMPARE(marks->rowCount(), 0);
    }

    // The bookmark button names the page the controls show after each kind
    // of move, though the view still answers with the page it came from
    // (it gets there in steps), and a click marks or clears that page.
    // Page numbers start again in each section and volume.
    void pageMarkButtonFollowsEveryMove_data()
    {
        QTest::addColumn<QString>("move");
        // Pages by serial number; the reader comes from a page of volume 1.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("toVolume");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("fromMarked");
        QTest::newRow("page box") << "page box" << 5 << 1 << 3 << true;
        QTest::newRow("page box, to a marked page") << "page box" << 5 << 1 << 3 << false;
        QTest::newRow("next page") << "next" << 4 << 1 << 5 << true;
        QTest::newRow("previous page") << "previous" << 4 << 1 << 3 << true;
        QTest::newRow("contents, same number in another section") << "contents" << 1 << 1 << 3 << true;
        QTest::newRow("find") << "find" << 2 << 1 << 5 << true;
        QTest::newRow("place in another volume") << "place" << 1 << 2 << 1 << true;
        QTest::newRow("scrolling") << "scroll" << 2 << 1 << 3 << true;
    }
    void pageMarkButtonFollowsEveryMove()
    {
        QFETCH(QString, move);
        QFETCH(int, from);
        QFETCH(int, toVolume);
        QFETCH(int, to);
        QFETCH(bool, fromMarked);
        Host host;
        auto* button = new QPushButton(&host.window);
        host.page->addRelatedWidget(button, Core::WidgetRole::BookMark);
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        host.contentsPane();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        const auto first = host.page->getDocument();
        const auto page = [](const std::shared_ptr<const Doc::IDocument>& document, int serial) {
            return document->getPages().at(serial - 1);
        };
        const auto rangeOf = [](const std::shared_ptr<const Doc::IDocument>& document,
                                const std::shared_ptr<Doc::IPage>& p) {
            return p->getRange(document->getMainStory());
        };
        const auto second =
            Doc::IDocumentFactory::instance()->createReusableDocument(QStringLiteral("00100_002"));
        QVERIFY(second);
        const auto target = toVolume == 2 ? std::shared_ptr<const Doc::IDocument>(second) : first;
        const auto toPage = page(target, to);
        const auto fromPage = page(first, from);
        const auto mark = [](const std::shared_ptr<const Doc::IDocument>& document,
                             const std::shared_ptr<Doc::IPage>& p) {
            std::const_pointer_cast<Doc::IDocument>(document)->setPageMark(p.get(), true);
        };
        const auto unmark = qScopeGuard([&] {
            std::const_pointer_cast<Doc::IDocument>(first)->setPageMark(fromPage.get(), false);
            std::const_pointer_cast<Doc::IDocument>(target)->setPageMark(toPage.get(), false);
        });
        if (fromMarked)
            mark(first, fromPage);
        else
            mark(target, toPage);
        // Where the reader stands: the view has got there.
        host.view()->answer = rangeOf(first, fromPage);
        host.page->onDocumentScrollToRange(rangeOf(first, fromPage));
        QCOMPARE(button->isChecked(), fromMarked);

        if (move == QLatin1String("page box")) {
            host.pageEdit->setText(QLocale().toString(toPage->getNumber().toInt()));
            QTest::keyClick(host.pageEdit, Qt::Key_Return);
        } else if (move == QLatin1String("next")) {
            host.next->click();
        } else if (move == QLatin1String("previous")) {
            host.previous->click();
        } else if (move == QLatin1String("contents")) {
            emit host.contentsPane()->documentScrollToRange(rangeOf(target, toPage));
        } else if (move == QLatin1String("find")) {
            QVERIFY(host.page->documentShortcutHandler(Vesk::Shortcut::FindSelection, false));
            auto* find = host.page->findChild<Core::FindWidget*>();
            QVERIFY(find);
            emit find->foundItemIndexChange(rangeOf(target, toPage));
        } else if (move == QLatin1String("place")) {
            host.page->onDocumentScrollToRange(rangeOf(target, toPage));
        } else {
            // The reader's own move: the view answers with where it went.
            host.view()->answer = rangeOf(target, toPage);
            QWheelEvent wheel(QPointF(5, 5), host.view()->mapToGlobal(QPoint(5, 5)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(host.view()->viewport(), &wheel);
            QScrollBar* bar = host.view()->verticalScrollBar();
            bar->setRange(0, 100);
            bar->setValue(bar->value() + 10);
        }
        QTRY_COMPARE(host.documentId(), target->getId());
        QTRY_COMPARE(host.page->currentPageText(), toPage->getNumber());
        QCOMPARE(button->isChecked(), !fromMarked);

        // A click marks or clears the page shown, and only it.
        button->click();
        QCOMPARE(button->isChecked(), fromMarked);
        QCOMPARE(toPage->isMarked(), fromMarked);
        QCOMPARE(fromPage->isMarked(), fromMarked);
        button->click();
        QCOMPARE(button->isChecked(), !fromMarked);
        QCOMPARE(toPage->isMarked(), !fromMarked);
        QCOMPARE(fromPage->isMarked(), fromMarked);
    }

    // A colour tag is a note of that colour over the selection; "add note"
    // opens the note dialog for it; a note of another book is not opened.
    void notesOnTheSelection()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00300")));
        const auto document = host.page->getDocument();
        auto selection = document->getMainContext();
        selection->setRange(selection->getStartItem(), 0, selection->getStartItem(), 4);
        host.view()->selection = selection;
        const QColor colour = Vesk::Research::Model::NoteColorModel().getColor(4);
        QVERIFY(!DocumentWidget::documentSelectedTextProvider(Core::SelectedTextArgs(
            host.page, Core::SelectionTypes::Range, Core::SelectionTypes::AddColorTag, colour)));
        const auto record = Vesk::Research::Model::Document::getInstance(document->getId());
        QVERIFY(record);
        const auto notes = record->getNotes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first()->getColor(), colour);
        QCOMPARE(notes.first()->getText(), selection->getPlainText());

        host.page->onAddNoteClicked();
        Core::EditNoteWidget* dialog = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<Core::EditNoteWidget*>(w); d && d->isVisible())
                dialog = d;
        QVERIFY(dialog);
        QCOMPARE(dialog->getNote()->getText(), selection->getPlainText());
        dialog->reject();

        // A research id of another book: nothing opens.
        host.page->onEditResearchNote(QStringLiteral("00100_001"), QStringLiteral("1"));
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<Core::EditNoteWidget*>(w))
                QVERIFY(!d->isVisible());
    }

    // Passages like the selection, as the text service sends them: shown as
    // text with web links only, never as markup of the service's.
    void similarText()
    {
        Vesk::Testing::WebDouble web;
        web.useAsServiceBase();
        web.addFile(
            QStringLiteral("/api/text/similar"),
            R"json({"data":[{"word":"w","text":"<b>x</b>","linkText":"L&","url":"https://example.org/p?a=1"},)json"
            R"json({"word":"w","text":"t","linkText":"J","url":"javascript:alert(1)"}]})json");
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        const auto document = host.page->getDocument();
        auto selection = document->getMainContext();
        selection->setRange(selection->getStartItem(), 0, selection->getStartItem(), 5);
        host.view()->selection = selection;

        QStringList rows;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&rows] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* frame = qobject_cast<Core::Frame*>(w);
                auto* list =
                    frame && frame->isVisible() ? frame->findChild<Core::LazyTextViewWidget*>() : nullptr;
                if (!list)
                    continue;
                QAbstractItemModel* model = list->lazyTextView()->model();
                QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Text"));
                for (int row = 0; row < model->rowCount(); ++row)
                    rows << model->index(row, 0).data().toString();
                frame->reject();
            }
        });
        closer.start(20);
        host.page->onFindSimilarTextClicked();
        QTRY_COMPARE(rows.size(), 2);
        QCOMPARE(
            rows,
            QStringList({QStringLiteral(
                             "<a href=\"https://example.org/p?a=1\">L&amp;</a><br>&lt;b&gt;x&lt;/b&gt;<hr>"),
                         QStringLiteral("J<br>t<hr>")}));
        const auto asked = web.requestsTo(QStringLiteral("/api/text/similar"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                 selection->getPlainText());

        // An empty selection asks nothing.
        host.view()->selection = document->getMainContext();
        host.view()->selection->setRange(selection->getStartItem(), 0, selection->getStartItem(), 0);
        host.page->onFindSimilarTextClicked();
        // A request that is not made sends no signal: a moment for one to arrive.
        QTest::qWait(100);
        QCOMPARE(web.requestsTo(QStringLiteral("/api/text/similar")).size(), 1);
        qunsetenv("VESK_SERVICE_BASE");
    }

    // The page shown in the online library: its address is opened when it
    // is a web page; otherwise the service's own message is shown.
    void onlineLibrary_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("message");
        QTest::newRow("address") << QByteArray("{\"status\":1,\"data\":\"https://lib.example.org/b?p=1\"}")
                                 << "https://lib.example.org/b?p=1" << QString();
        QTest::newRow("refused") << QByteArray(
                                        "{\"status\":2,\"data\":\"https://x.org\",\"message\":\"no page\"}")
                                 << QString() << "no page";
        QTest::newRow("not a web page")
            << QByteArray("{\"status\":1,\"data\":\"file:///etc/passwd\",\"message\":\"m\"}") << QString()
            << "m";
    }
    void onlineLibrary()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        Vesk::Testing::WebDouble web;
        web.useAsServiceBase();
        auto unset = qScopeGuard([] { qunsetenv("VESK_SERVICE_BASE"); });
        web.addFile(QStringLiteral("/api/book/shelvra-url"), answer);
        UrlCatcher catcher;
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        auto cleanup = qScopeGuard([] {
            for (const char* scheme : {"http", "https", "file"})
                QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        });
        MessageCatcher messages;
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        host.page->onGoToShelvraClicked();
        QTRY_COMPARE(web.requestsTo(QStringLiteral("/api/book/shelvra-url")).size(), 1);
        const QUrlQuery query = web.requestsTo(QStringLiteral("/api/book/shelvra-url")).first().query;
        QCOMPARE(query.queryItemValue(QStringLiteral("series")), QStringLiteral("00100"));
        QCOMPARE(query.queryItemValue(QStringLiteral("volume")), QStringLiteral("1"));
        QCOMPARE(query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(query.queryItemValue(QStringLiteral("view")), QStringLiteral("image"));
        if (opened.isEmpty()) {
            QTRY_COMPARE(messages.messages, QStringList({message}));
            QVERIFY(catcher.urls.isEmpty());
        } else {
            QTRY_COMPARE(catcher.urls, QList<QUrl>({QUrl(opened)}));
            QVERIFY(messages.messages.isEmpty());
        }
    }

    // When another volume of a shown book arrives, the page takes it in.
    void reloadsWhenAVolumeArrives()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00400")));
        QCOMPARE(host.page->downloadedVolumeIds(), QStringList{"00400_002"});
        QVERIFY(
            m_library->import(Fixture::volume("00400", 1, 2, QStringLiteral("کتاب پی‌دی‌اف"),
                                              QStringLiteral("pbk")),
                              QString::fromUtf8(volumeTwo)));
        emit Vesk::ApplicationController::instance()->libraryDataUpdated();
        QCOMPARE(host.page->downloadedVolumeIds(), (QStringList{"00400_001", "00400_002"}));
        QCOMPARE(host.volumes->count(), 2);
        QCOMPARE(host.documentId(), QStringLiteral("00400_002"));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown id") << "99999"
                                    << "is not in the library";
        QTest::newRow("series not downloaded") << "00200"
                                               << "has not been downloaded yet";
        QTest::newRow("volume not downloaded") << "00200_001"
                                               << "has not been downloaded yet";
        QTest::newRow("book file gone") << "00500"
                                        << "cannot be found";
        QTest::newRow("broken book") << "00600"
                                     << "cannot be opened";
    }

    void failuresAreReported()
    {
        QFETCH(QString, id);
        QFETCH(QString, message);
        MessageCatcher catcher;
        DocumentWidget page;
        QVERIFY(!page.initTab(id));
        QVERIFY(!page.isEnabled());
        QTRY_COMPARE(catcher.messages.size(), 1);
        QVERIFY2(catcher.messages.first().contains(message), qPrintable(catcher.messages.first()));
        QVERIFY(!page.model());
    }

    // A damaged library is kept aside and a new one started, so the page
    // finds no such book rather than failing on the file.
    void damagedLibraryIsKeptAside()
    {
        const QString path = LibraryService::databasePath();
        const QString kept = path + QStringLiteral(".kept");
        QFile::remove(kept);
        LibraryService::setInstance(std::make_shared<LibraryService>());
        QVERIFY(QFile::copy(path, kept));
        {
            QFile library(path);
            QVERIFY(library.open(QIODevice::WriteOnly | QIODevice::Truncate));
            library.write(QByteArray(4096, 'x'));
        }
        MessageCatcher catcher;
        DocumentWidget page;
        const bool opened = page.initTab(QStringLiteral("00100"));
        const QStringList aside =
            QDir(QFileInfo(path).path()).entryList({QFileInfo(path).fileName() + QStringLiteral(".unreadable-*")});
        for (const QString& name : aside)
            QFile::remove(QFileInfo(path).dir().filePath(name));
        QFile::remove(path);
        QVERIFY(QFile::rename(kept, path));
        LibraryService::setInstance(std::make_shared<LibraryService>());
        QVERIFY(!opened);
        QCOMPARE(aside.size(), 1);
        QTRY_COMPARE(catcher.messages.size(), 1);
        QVERIFY2(catcher.messages.first().contains(QStringLiteral("is not in the library")),
                 qPrintable(catcher.messages.first()));
    }

    // A book store that fails as a damaged database does: the reader is
    // told plainly what could not be done, and the log keeps the cause.
    void storeFailureIsPlain_data()
    {
        QTest::addColumn<bool>("opening");
        QTest::addColumn<QString>("message");
        QTest::newRow("opening the book")
            << true << vesk::tr("The book \"%1\" cannot be opened.").arg(bookTitle);
        QTest::newRow("changing the volume") << false << vesk::tr("The volume cannot be opened.");
    }

    void storeFailureIsPlain()
    {
        QFETCH(bool, opening);
        QFETCH(QString, message);
        struct FailingStore : Doc::IDocumentFactory
        {
            [[noreturn]] static void fail()
            {
                throw Vesk::Db::DatabaseException(11, "database disk image is malformed");
            }
            std::shared_ptr<Doc::IDocument> createReusableDocument(const QString&,
                                                                   Doc::DocumentFormat) const override
            {
                fail();
            }
            std::shared_ptr<Doc::IDocument> createReusableDocument(const QString&) const override { fail(); }
            QSet<Doc::DocumentFormat> getAvailableFormats(const QString&) const override { return {}; }
            std::shared_ptr<Doc::IDocument> createDocument(const QString&, Doc::DocumentFormat) const override
            {
                fail();
            }
        };
        MessageCatcher catcher;
        Host host;
        if (!opening)
            QVERIFY(host.page->initTab(QStringLiteral("00100")));
        Doc::IDocumentFactory::setInstance(std::make_shared<FailingStore>());
        const auto restore = qScopeGuard([] { Doc::IDocumentFactory::setInstance(nullptr); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "cannot be opened\\. \\(database error 11: database disk "
                                               "image is malformed\\)")));
        if (opening) {
            QVERIFY(!host.page->initTab(QStringLiteral("00100")));
            QVERIFY(!host.page->isEnabled());
        } else {
            host.volumes->setCurrentIndex(1);
            QCOMPARE(host.documentId(), QStringLiteral("00100_001"));
            QVERIFY(host.page->isEnabled());
        }
        QTRY_COMPARE(catcher.messages.size(), 1);
        QCOMPARE(catcher.messages.first(), message);
    }

    // A tab made for an id the page refuses goes away; the message comes
    // after it, and a good id opens in a tab as usual.
    void refusedTabGoesAway()
    {
        MessageCatcher catcher;
        Core::TabWidget tabs;
        tabs.addTab(new BookTab, QString());
        QVERIFY(!tabs.addNewTabById(QStringLiteral("00200")));
        QTRY_COMPARE(catcher.messages.size(), 1);
        QCOMPARE(tabs.count(), 0);
        auto* page = dynamic_cast<DocumentWidget*>(tabs.addNewTabById(QStringLiteral("00100")));
        QVERIFY(page);
        QCOMPARE(tabs.count(), 1);
        QCOMPARE(page->getTabId(), QStringLiteral("00100"));
        QCOMPARE(tabs.findTabById(QStringLiteral("00100_002")), tabs.widget(0));
    }

    void relatedBooksButton()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00300")));
        QVERIFY(!host.relation->isHidden());
        QVERIFY(host.page->visibleRelatedBooksPane());
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        QVERIFY(host.relation->isHidden());
        QVERIFY(!host.page->visibleRelatedBooksPane());
    }

    // The format switch shows for a book offered in two formats, unless the
    // edition hides it.
    void switchFormatButton()
    {
        struct PdfFormats : Doc::IDocumentFactory
        {
            QSet<Doc::DocumentFormat> getAvailableFormats(const QString& id) const override
            {
                return id == QLatin1String("00100_001") ? QSet<Doc::DocumentFormat>{Doc::DocumentFormat::Pbk}
                                                        : QSet<Doc::DocumentFormat>{};
            }
            std::shared_ptr<Doc::IDocument> createDocument(const QString&, Doc::DocumentFormat) const override
            {
                ++pdfFormsAsked;
                return nullptr;
            }
        };
        QVERIFY(
            Doc::IDocumentFactory::registerFactory(Doc::DocumentFormat::Pbk, std::make_shared<PdfFormats>()));
        const struct
        {
            const char* id;
            bool hidden;
            bool shown;
        } cases[] = {{"00300", false, false}, {"00100", false, true}, {"00100", true, false}};
        for (const auto& c : cases) {
            Vesk::AppConfig::instance()->setConfig(Vesk::Feature::NoFormatSwitch, c.hidden);
            Host host;
            QVERIFY(host.page->initTab(QString::fromLatin1(c.id)));
            QCOMPARE(!host.switchFormat->isHidden(), c.shown);
            // Asked for a form no factory makes, the page stays as it was.
            QPointer<QAbstractItemModel> model = host.page->model();
            host.switchFormat->click();
            QCOMPARE(host.page->model(), model.data());
        }
        // Asked for the form it shows, the page asks for no other.
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        const int asked = pdfFormsAsked;
        host.page->showDocumentInFormat(Doc::DocumentFormat::Mbk);
        QCOMPARE(pdfFormsAsked, asked);
        host.page->showDocumentInFormat(Doc::DocumentFormat::Pbk);
        QCOMPARE(pdfFormsAsked, asked + 1);
        Vesk::AppConfig::instance()->setConfig(Vesk::Feature::NoFormatSwitch, false);
    }

    // The contents button marks the heading of the text in the middle of
    // the view.
    void syncContents()
    {
        Host host;
        DocumentWidget* page = host.page;
        QVERIFY(page->initTab(QStringLiteral("00100")));
        const auto document = page->getDocument();
        const auto shown = document->getPageByNo(QStringLiteral("بخش یکم"), QStringLiteral("2"));
        QVERIFY(shown);
        host.view()->answer = shown->getRange(document->getMainStory());
        QSignalSpy synced(page, &DocumentWidget::syncTree);
        host.view()->askedAt.clear();
        page->onSyncTree();
        QCOMPARE(synced.size(), 1);
        const QWidget* view = page->lazyTextView();
        QCOMPARE(host.view()->askedAt.value(0), QPoint(view->width() / 2, view->height() / 2));
        const QModelIndex heading = synced.at(0).at(0).toModelIndex();
        QVERIFY(heading.isValid());
        QCOMPARE(heading.model(), page->tableOfContents());
        QCOMPARE(heading.data().toString(), QStringLiteral("بخش یکم"));
        // No answer from the view: nothing is marked.
        host.view()->answer = nullptr;
        page->onSyncTree();
        QCOMPARE(synced.size(), 1);
    }

    // The settings pane changes the text of every book page at once, and
    // its choices come back in a new process.
    void displaySettingsPane()
    {
        if (isChild())
            QSKIP("the parent's half");
        using Core::DocumentSettingData;
        auto restore = qScopeGuard([] { DocumentSettingData::setGlobalDocumentSettingData(DocumentSettingData()); });
        Host host;
        Host other;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        QVERIFY(other.page->initTab(QStringLiteral("00100")));
        auto* panel = host.settingsPane();
        auto* otherPanel = other.settingsPane();
        QVERIFY(panel && otherPanel);
        auto box = [](Core::DocumentSettingWidget* p, const char* name) {
            return p->findChild<QCheckBox*>(QLatin1String(name));
        };
        // The pane shows the page's settings.
        QVERIFY(box(panel, "showDiacriticsCheckBtn")->isChecked());
        QVERIFY(box(panel, "showPageBreakesCheckBtn")->isChecked());
        QVERIFY(box(panel, "showFootnoteCheckBtn")->isChecked());
        QVERIFY(!box(panel, "showCaretCheckBtn")->isChecked());

        const int updates = host.view()->updates;
        box(panel, "showDiacriticsCheckBtn")->click();
        QVERIFY(!host.page->documentParser()->getParserSettings().has(Vesk::ParserSettings::ShowDiacritics));
        QVERIFY(host.view()->updates > updates);
        QVERIFY(!DocumentSettingData::instance().showDiacritics);
        // The other page follows, its pane too.
        QVERIFY(!other.page->documentParser()->getParserSettings().has(Vesk::ParserSettings::ShowDiacritics));
        QVERIFY(!box(otherPanel, "showDiacriticsCheckBtn")->isChecked());

        box(panel, "showCaretCheckBtn")->click();
        QVERIFY(host.view()->caret && other.view()->caret);

        // Colours: with pages laid out, the page gets the colour and the body
        // the margin's; running text gets it on the body.
        panel->findChild<QPushButton*>(QStringLiteral("btnColor2_4"))->click();
        QVERIFY2(host.view()->css.contains(QStringLiteral(".vesk-page-layout {background-color:rgb(233, 184, 182);}")),
                 qPrintable(host.view()->css));
        QVERIFY(other.view()->css.contains(QStringLiteral("rgb(233, 184, 182)")));
        box(panel, "showPageBreakesCheckBtn")->click();
        QCOMPARE(host.page->currentItemUnit(), Doc::ItemUnit::Parag);
        QVERIFY(!box(panel, "showFootnoteCheckBtn")->isChecked());
        QVERIFY2(host.view()->css.contains(QStringLiteral("<style>body {background-color:rgb(233, 184, 182);}</style>")),
                 qPrintable(host.view()->css));
        QCOMPARE(other.page->currentItemUnit(), Doc::ItemUnit::Parag);

        // Fonts.
        panel->findChild<QRadioButton*>(QStringLiteral("styleRadioButton3"))->click();
        QVERIFY(host.view()->css.contains(QStringLiteral("Style4.css")));
        QCOMPARE(DocumentSettingData::instance().styleIndex, 3);
        QVERIFY(otherPanel->findChild<QRadioButton*>(QStringLiteral("styleRadioButton3"))->isChecked());

        // Ctrl with the wheel zooms the text and does not scroll it.
        QWidget* text = host.page->lazyTextView();
        auto wheel = [text](Qt::KeyboardModifiers modifiers) {
            QWheelEvent event(QPointF(5, 5), text->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(text, &event);
        };
        wheel(Qt::ControlModifier);
        const double zoomed = host.view()->zoom;
        QVERIFY(zoomed > 1.0);
        QCOMPARE(DocumentSettingData::instance().zoomFactor, zoomed);
        QCOMPARE(other.view()->zoom, zoomed);
        wheel(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(host.view()->zoom, zoomed);

        QString output;
        const int code = Vesk::Testing::runSelf({QStringLiteral("restoredDisplaySettings")}, &output);
        QVERIFY2(code == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : DocumentWidgetTest::restoredDisplaySettings")),
                 qPrintable(output));
        output.clear();
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("damagedDisplaySettings")}, &output), 0);
        QVERIFY2(output.contains(QStringLiteral("PASS   : DocumentWidgetTest::damagedDisplaySettings")),
                 qPrintable(output));

        // Ctrl+0 takes the text back to its own size, the settings pane hidden or not.
        QVERIFY(host.page->documentShortcutHandler(Vesk::Shortcut::ZoomReset, false));
        QCOMPARE(host.view()->zoom, 1.0);
        QCOMPARE(other.view()->zoom, 1.0);
    }

    // A damaged settings file gives the defaults and a warning.
    void damagedDisplaySettings()
    {
        if (!isChild())
            QSKIP("runs in a process of its own");
        const QString path = Settings::getUserConfigPath() + QStringLiteral("DisplaySettings.bin");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\x01\x00\x01");
        file.close();
        QTest::ignoreMessage(QtWarningMsg, "The saved display settings are damaged; the defaults are used.");
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        QVERIFY(Core::DocumentSettingData::instance() == Core::DocumentSettingData());
        QVERIFY(host.page->documentParser()->getParserSettings().has(Vesk::ParserSettings::ShowDiacritics));
    }

    void restoredDisplaySettings()
    {
        if (!isChild())
            QSKIP("runs in a process of its own");
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        const auto& settings = Core::DocumentSettingData::instance();
        QVERIFY(!settings.showDiacritics && settings.showCaret && !settings.showPageBreak && !settings.showFootnote);
        QCOMPARE(settings.backColor, QStringLiteral("rgb(233, 184, 182)"));
        QCOMPARE(settings.styleIndex, 3);
        QVERIFY(settings.zoomFactor > 1.0);
        QVERIFY(!host.page->documentParser()->getParserSettings().has(Vesk::ParserSettings::ShowDiacritics));
        QCOMPARE(host.page->currentItemUnit(), Doc::ItemUnit::Parag);
        auto* panel = host.settingsPane();
        QVERIFY(!panel->findChild<QCheckBox*>(QStringLiteral("showDiacriticsCheckBtn"))->isChecked());
        QVERIFY(panel->findChild<QRadioButton*>(QStringLiteral("styleRadioButton3"))->isChecked());
        QVERIFY(host.view()->css.contains(QStringLiteral("rgb(233, 184, 182)")));
    }

    // The place shown (volume, section, page) is saved with the page and
    // comes back in a new process.
    void placeSurvivesRestart()
    {
        if (isChild())
            QSKIP("the parent's half");
        {
            Host host;
            DocumentWidget* page = host.page;
            QVERIFY(page->initTab(QStringLiteral("00100")));
            host.volumes->setCurrentIndex(1);
            const auto document = page->getDocument();
            const auto shown = document->getPageByNo(QStringLiteral("بخش دوم"), QStringLiteral("2"));
            QVERIFY(shown);
            // The view reports what it shows once it has scrolled.
            host.view()->answer = shown->getRange(document->getMainStory());
            page->updateControls(0);
            QCOMPARE(page->currentPageText(), QStringLiteral("2"));
            QCOMPARE(page->currentVolumeIndex(), 1);
            QCOMPARE(page->currentSectionIndex(), 0);
            QCOMPARE(host.pageEdit->text(), QStringLiteral("۲"));
            QCOMPARE(host.volumes->currentIndex(), 1);
            QVERIFY(Settings::saveObjectSettings(page));
        }
        QString output;
        const int code = Vesk::Testing::runSelf({QStringLiteral("restoredPlace")}, &output);
        QVERIFY2(code == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : DocumentWidgetTest::restoredPlace")),
                 qPrintable(output));
    }

    void restoredPlace()
    {
        if (!isChild())
            QSKIP("runs in a process of its own");
        Host host;
        DocumentWidget* page = host.page;
        QVERIFY(page->initTab(QStringLiteral("00100")));
        QVERIFY(Settings::loadObjectSettings(page));
        QCOMPARE(host.documentId(), QStringLiteral("00100_002"));
        QCOMPARE(host.volumes->currentIndex(), 1);
        QCOMPARE(page->currentPageText(), QStringLiteral("2"));
        QCOMPARE(page->currentVolumeIndex(), 1);
        QCOMPARE(host.pageEdit->text(), QStringLiteral("۲"));
        const auto scrolled = host.view()->scrolledRanges;
        QVERIFY(!scrolled.isEmpty());
        QCOMPARE(scrolled.last()->getStartItem()->getSerialNo(), 3);
        QCOMPARE(scrolled.last()->getDocument()->getId(), QStringLiteral("00100_002"));
    }

    // With no back-end bound the page holds the null view and still opens,
    // changes and closes books.
    void withNullView()
    {
        if (!isChild()) {
            QString output;
            const int code = Vesk::Testing::runSelf({QStringLiteral("withNullView")}, &output);
            QVERIFY2(code == 0 &&
                         output.contains(QStringLiteral("PASS   : DocumentWidgetTest::withNullView")),
                     qPrintable(output));
            return;
        }
        Host host;
        QVERIFY(qobject_cast<Core::NullLazyTextView*>(host.page->lazyTextView()));
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        QVERIFY(host.page->model());
        host.page->updateControls(0);
        QCOMPARE(host.page->currentPageText(), QStringLiteral("1"));
        host.volumes->setCurrentIndex(1);
        QCOMPARE(host.documentId(), QStringLiteral("00100_002"));
        host.page->closeDocument();
        QVERIFY(!host.page->model());
    }

    // The "Find" action of a panel finds its text in the book.
    void findAction()
    {
        Host host;
        host.window.show();
        QVERIFY(host.page->initTab(QStringLiteral("00810")));
        QAction find(QStringLiteral("find"));
        find.setData(QStringLiteral("شرح"));
        host.page->triggered(&find);
        auto* panes = host.page->findChild<QStackedWidget*>(QStringLiteral("stackedTocWidget"));
        QCOMPARE(panes->currentWidget()->objectName(), QStringLiteral("searchPage"));
        QVERIFY(host.page->visibleFindPane());
        host.page->triggered(nullptr);
    }

    // A picture of the page on a builder book, for a person to look at:
    // saved where VESK_SCREENSHOT says.
    void screenshot()
    {
        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (file.isEmpty())
            QSKIP("VESK_SCREENSHOT names no file");
        Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        QVERIFY(!initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(), true).isEmpty());
        Host host;
        host.window.setLayoutDirection(Qt::RightToLeft);
        host.bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        QVERIFY(host.page->initTab(QStringLiteral("00100")));
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        host.page->findChild<Core::TOCWidget*>(QStringLiteral("TOC"))->treeView()->expandAll();
        QCoreApplication::processEvents();
        QVERIFY(host.window.grab().save(file));
        // The settings pane, beside the same text.
        QVERIFY(host.page->documentShortcutHandler(Vesk::Shortcut::SettingsPane, false));
        QCoreApplication::processEvents();
        QVERIFY(host.window.grab().save(QFileInfo(file).path() + QStringLiteral("/settings-") +
                                        QFileInfo(file).fileName()));
    }
};

VESK_TEST_MAIN(DocumentWidgetTest)
#include "tst_documentwidget.moc"
