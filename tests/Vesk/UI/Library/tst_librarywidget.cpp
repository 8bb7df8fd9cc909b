#include "LibraryPage.h"

class LibraryWidgetTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::Library> m_library;
    RecordingQueue m_queue;

    QAbstractItemModel* shown(LibraryWidget& page) { return listOf(page)->model(); }

private slots:
    void initTestCase()
    {
        // The texts are checked as the code has them: no translation.
        initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale::c(), true);
        m_library = std::make_unique<Fixture::Library>();
        QVERIFY(m_library->ready());
        importLibraryBooks(*m_library);
        QCoreApplication::processEvents();
        Vesk::Library::IDownloadQueue::setFactory([this] { return &m_queue; });
    }

    void init()
    {
        m_queue.items.clear();
        m_queue.shown = 0;
    }

    // A series with a volume on disk opens; nothing is asked.
    void openDownloaded()
    {
        LibraryWidget page;
        QSignalSpy opened(&page, &LibraryWidget::openBooks);
        QSignalSpy requested(Vesk::ApplicationController::instance(),
                             &Vesk::ApplicationController::openSeries);
        Vesk::Testing::BoxAnswerer answerer(QMessageBox::Yes);
        page.onBookDblClicked(rowOf(shown(page), "00003"));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toStringList(), QStringList{"00003"});
        QCOMPARE(requested.count(), 1);
        QVERIFY(answerer.texts.isEmpty());
        QCOMPARE(LibraryService::getInstance()->getRecentSeries().first(), QStringLiteral("00003"));
    }

    // A series with nothing on disk is offered for download, every volume.
    void downloadMissing()
    {
        LibraryWidget page;
        QSignalSpy opened(&page, &LibraryWidget::openBooks);
        {
            Vesk::Testing::BoxAnswerer answerer(QMessageBox::Yes);
            page.onBookDblClicked(rowOf(shown(page), "00005"));
            QCOMPARE(answerer.texts, QStringList{"Do you want to download the book 'شاهنامه'?"});
        }
        QCOMPARE(opened.count(), 0);
        QCOMPARE(m_queue.ids(), (QStringList{"00005_001", "00005_002", "00005_003"}));
        QCOMPARE(m_queue.items.first().version, QStringLiteral("1.0"));
        QCOMPARE(m_queue.items.first().type, Vesk::DownloadItemType::Book);
        QCOMPARE(m_queue.items.first().title, QStringLiteral("شاهنامه"));
        QVERIFY(!m_queue.items.first().extra);
        QCOMPARE(m_queue.shown, 1);

        init();
        Vesk::Testing::BoxAnswerer refuse(QMessageBox::No);
        page.onBookDblClicked(rowOf(shown(page), "00004"));
        QCOMPARE(refuse.texts.size(), 1);
        QVERIFY(m_queue.items.isEmpty());
        QCOMPARE(m_queue.shown, 0);
    }

    // A mixed selection asks for the missing ones, then opens the others,
    // whatever the answer; a row selected cell by cell counts once.
    void openSelection()
    {
        LibraryWidget page;
        ListWidget* list = listOf(page);
        list->setViewMode(ListWidget::DetailsView);
        QItemSelectionModel* selection = list->activeSelectionModel();
        const QAbstractItemModel* model = selection->model();
        selection->clearSelection();
        for (const char* id : {"00001", "00002", "00004"})
            selection->select(rowOf(model, id), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QSignalSpy opened(&page, &LibraryWidget::openBooks);
        Vesk::Testing::BoxAnswerer answerer(QMessageBox::No);
        const auto openAction = [&page] {
            for (QAction* a : page.findChildren<QAction*>())
                if (a->text() == QLatin1String("Open Book(s)"))
                    return a;
            return static_cast<QAction*>(nullptr);
        }();
        QVERIFY(openAction);
        openAction->trigger();
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(opened.count(), 1);
        QStringList ids = opened.first().first().toStringList();
        ids.sort();
        QCOMPARE(ids, (QStringList{"00001", "00002"}));

        // Return opens too; a read-only page ignores it and double clicks,
        // while its open action still opens.
        selection->clearSelection();
        selection->select(rowOf(model, "00001"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(opened.count(), 2);
        page.setProperty("readOnlyLibrary", true);
        QVERIFY(page.readOnlyLibrary());
        QTest::keyClick(list, Qt::Key_Return);
        page.onBookDblClicked(rowOf(shown(page), "00001"));
        QCOMPARE(opened.count(), 2);
        openAction->trigger();
        QCOMPARE(opened.count(), 3);

        // An empty selection sends nothing.
        page.setReadOnlyLibrary(false);
        selection->clearSelection();
        openAction->trigger();
        QCOMPARE(opened.count(), 3);
        QCOMPARE(answerer.texts.size(), 1);
    }

    // Several series to download: the question names no book.
    void downloadSeveral()
    {
        {
            Vesk::Testing::BoxAnswerer answerer(QMessageBox::Yes);
            LibraryWidget::addSeriesToDownloadManager(nullptr, {"00004", "00005"}, true);
            QCOMPARE(answerer.texts,
                     QStringList{"Some of books aren't downloaded. Do you want to download them?"});
        }
        QCOMPARE(m_queue.items.size(), 4);
        init();
        LibraryWidget::addSeriesToDownloadManager(nullptr, {"00004"}, false);
        LibraryWidget::addToDownloadManager({});
        QVERIFY(m_queue.items.isEmpty());
        QCOMPARE(m_queue.shown, 0);
        Vesk::Testing::BoxAnswerer unknown(QMessageBox::No);
        LibraryWidget::addSeriesToDownloadManager(nullptr, {"77777"}, true);
        QCOMPARE(unknown.texts, QStringList{"Do you want to download the book '-'?"});
    }

    // Without a download manager nothing is queued and nothing is shown.
    void noDownloadManager()
    {
        Vesk::Library::IDownloadQueue::setFactory({});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("There is no download manager"));
        LibraryWidget::addToDownloadManager(LibraryService::getInstance()->getDocumentsBySeries("00004"));
        Vesk::Library::IDownloadQueue::setFactory([this] { return &m_queue; });
        QVERIFY(m_queue.items.isEmpty());
    }

    // The book menu gets download entries for the missing volumes of one
    // selected series (editions with downloads).
    void popupDownloadEntries()
    {
        QTemporaryFile edition;
        QVERIFY(edition.open());
        edition.write("[Switches]\n8=true\n");
        edition.close();
        Vesk::AppConfig::setInstance(std::make_shared<Vesk::AppConfig>(edition.fileName()));
        LibraryWidget page;
        ListWidget* list = listOf(page);
        QItemSelectionModel* selection = list->activeSelectionModel();
        selection->clearSelection();
        selection->select(rowOf(selection->model(), "00005"), QItemSelectionModel::Select);
        QStringList entries;
        QTimer::singleShot(50, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                if (a->menu() && a->text() == QLatin1String("Download"))
                    for (QAction* sub : a->menu()->actions())
                        entries << sub->text();
            menu->close();
        });
        emit list->requestItemContextMenu(QPoint(10, 10));
        Vesk::AppConfig::setInstance(nullptr);
        QCOMPARE(entries, (QStringList{"All", "Volume 1", "Volume 2", "Volume 3"}));
    }

    // The chooser without its name row: OK needs a checked book; with two
    // rows selected the check box checks or clears both.
    void chooserDialog()
    {
        DomainDialog dialog({}, {"00001", "00002", "00003"}, false, nullptr,
                            {FieldName::Title, FieldName::Author, FieldName::Language});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Domain"));
        QCOMPARE(sorted(dialog.allItems()), (QStringList{"00001", "00002", "00003"}));
        auto* facet = dialog.findChild<Vesk::UI::Core::FacetWidget*>(QStringLiteral("book_facet"));
        QAbstractItemModel* shownList = facet->view()->model();
        QCOMPARE(shownList->columnCount(), 3);
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(!ok->isEnabled());
        const QModelIndex first = rowOfTitle(shownList, QStringLiteral("مثنوی معنوی"));
        QVERIFY(first.isValid());
        QVERIFY(shownList->setData(first, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(ok->isEnabled());
        QVERIFY(shownList->setData(first, Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!ok->isEnabled());

        // The dialog's own check box, not the one in the list's header.
        QCheckBox* box = nullptr;
        for (QCheckBox* each : dialog.findChildren<QCheckBox*>(QStringLiteral("checkBox"))) {
            bool inHeader = false;
            for (QWidget* w = each->parentWidget(); w; w = w->parentWidget())
                inHeader = inHeader || qobject_cast<QHeaderView*>(w);
            if (!inHeader)
                box = each;
        }
        QVERIFY(box);
        dialog.show();
        QItemSelectionModel* selection = facet->selectionModel();
        selection->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(!box->isVisible());
        selection->select(rowOfTitle(shownList, QStringLiteral("الکافی")), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(box->isVisible());
        QCOMPARE(box->checkState(), Qt::Unchecked);
        box->setCheckState(Qt::Checked);
        QCOMPARE(sorted(dialog.findChild<DomainProxyModel*>()->selectedItems()), (QStringList{"00002", "00003"}));
        QVERIFY(ok->isEnabled());
        box->setCheckState(Qt::Unchecked);
        QVERIFY(dialog.findChild<DomainProxyModel*>()->selectedItems().isEmpty());
        QVERIFY(!ok->isEnabled());
        dialog.reject();
    }

    // With its name row the chooser makes collections: OK is offered once
    // the name or the books change, and an empty name is refused.
    void nameDialog()
    {
        DomainDialog dialog({"00001"}, {}, true, nullptr, {FieldName::Title, FieldName::Author, FieldName::Language});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Create Collection"));
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(!ok->isEnabled());
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
        name->setText(QStringLiteral("x"));
        QVERIFY(ok->isEnabled());
        name->clear();
        QSignalSpy accepted(&dialog, &DomainDialog::accepted);
        {
            Vesk::Testing::BoxAnswerer answerer(QMessageBox::Ok);
            dialog.onOk();
            QCOMPARE(answerer.texts, QStringList{"Please enter name for your research desk"});
        }
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(dialog.getSelectedBooks(), QStringList{"00001"});
    }

    // A new collection from the book menu takes the selected books; a taken
    // name offers the existing collection; the menu adds to a collection.
    void newCollection()
    {
        auto* library = LibraryService::getInstance();
        LibraryWidget page;
        ListWidget* list = listOf(page);
        list->setViewMode(ListWidget::DetailsView);
        QItemSelectionModel* selection = list->activeSelectionModel();
        const auto pick = [&](const QStringList& ids) {
            selection->clearSelection();
            for (const QString& id : ids)
                selection->select(rowOf(selection->model(), id), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        };
        pick({"00001", "00003"});
        QStringList checkedInDialog, menuTexts;
        QString menuSheet;
        onPopup([&](QMenu* menu) {
            menuTexts = textsOf(menu);
            menuSheet = menu->styleSheet();
            QAction* add = entry(menu, QStringLiteral("Add To User Collection's"));
            QVERIFY(add && add->menu());
            QCOMPARE(textsOf(add->menu()).value(0), QStringLiteral("New Collection ..."));
            onDialog([&](DomainDialog* dialog) {
                checkedInDialog = dialog->findChild<DomainProxyModel*>()->selectedItems();
                dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QStringLiteral("تازه"));
                dialog->onOk();
            });
            entry(add->menu(), QStringLiteral("New Collection ..."))->trigger();
        });
        emit list->requestItemContextMenu(QPoint(10, 10));
        QVERIFY(menuTexts.contains(QStringLiteral("Add To User Collection's")));
        // The menu, styled when it first opens, opened with its sheet.
        QMenu styled;
        Vesk::UI::Core::MenuSettings::setMenuDirectionStylesheet(&styled, QLocale().textDirection(),
                                                                 Vesk::UI::Core::CheckMenu, true);
        QCOMPARE(menuSheet, styled.styleSheet());
        QCOMPARE(sorted(checkedInDialog), (QStringList{"00001", "00003"}));
        const auto made = library->getUserDomainByTitle(QStringLiteral("تازه"));
        QVERIFY(made);
        QCOMPARE(sorted(made->getIds()), (QStringList{"00001", "00003"}));
        QCOMPARE(column14(shown(page)), (QStringList{"00001", "00003"}));
        QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("collectionLineEdit"))->text(), QStringLiteral("تازه"));
        auto* tree = page.findChild<QWidget*>(QStringLiteral("collectionTree"))->findChild<QTreeView*>();
        QCOMPARE(tree->currentIndex().data(Vesk::IdRole).toInt(), made->getId());

        // The same name again: Yes goes to the collection that has it.
        page.onCollectionCurrentItemClicked(library->getDomainIndex(library->getDomainAll()));
        onDialog([](DomainDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QStringLiteral("تازه"));
            dialog->onOk();
        });
        {
            Vesk::Testing::BoxAnswerer answerer(QMessageBox::Yes);
            page.onAddDomain();
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY(answerer.texts.first().contains(QStringLiteral("There is collection with this name!")));
        }
        QCOMPARE(library->getUserDomains().size(), 1);
        QCOMPARE(column14(shown(page)), (QStringList{"00001", "00003"}));

        // The book menu lists the collection and adds the selection to it.
        page.onCollectionCurrentItemClicked(library->getDomainIndex(library->getDomainAll()));
        pick({"00002"});
        onPopup([](QMenu* menu) {
            QMenu* add = entry(menu, QStringLiteral("Add To User Collection's"))->menu();
            QCOMPARE(textsOf(add), (QStringList{"New Collection ...", "تازه"}));
            entry(add, QStringLiteral("تازه"))->trigger();
        });
        emit list->requestItemContextMenu(QPoint(10, 10));
        QCOMPARE(sorted(library->getDomainById(made->getId())->getIds()), (QStringList{"00001", "00002", "00003"}));

        // The collections button's menu makes its entry current.
        onPopup([](QMenu* menu) {
            QVERIFY(entry(menu, QStringLiteral("All Books"))->isChecked());
            QMenu* mine = entry(menu, QStringLiteral("My Collections"))->menu();
            entry(mine, QStringLiteral("تازه"))->trigger();
        });
        page.onShowDomains();
        QCOMPARE(column14(shown(page)), (QStringList{"00001", "00002", "00003"}));

        // The tree's menu: a user collection offers all three entries, all
        // books only the search, which names the collection by its id.
        tree->setCurrentIndex(library->getDomainIndex(made));
        auto searched = std::make_unique<QSignalSpy>(Vesk::ApplicationController::instance(),
                                                     &Vesk::ApplicationController::searchTextInLibrary);
        onPopup([](QMenu* menu) {
            QCOMPARE(textsOf(menu), (QStringList{"Rename Collection", "Remove Collection", "Search In Books"}));
            entry(menu, QStringLiteral("Search In Books"))->trigger();
        });
        page.onDomainContextMenuRequest(QPoint(5, 5));
        QCOMPARE(searched->count(), 1);
        QCOMPARE(searched->first().at(0).toString(), QStringLiteral(" domain:[%1] ").arg(made->getId()));
        tree->setCurrentIndex(library->getDomainIndex(library->getDomainAll()));
        QStringList allTexts;
        onPopup([&](QMenu* menu) { allTexts = textsOf(menu); });
        page.onDomainContextMenuRequest(QPoint(5, 5));
        QCOMPARE(allTexts, QStringList{"Search In Books"});
        // Without a view that searches the library the entry is not offered.
        searched.reset();
        tree->setCurrentIndex(library->getDomainIndex(made));
        onPopup([&](QMenu* menu) { allTexts = textsOf(menu); });
        page.onDomainContextMenuRequest(QPoint(5, 5));
        QCOMPARE(allTexts, (QStringList{"Rename Collection", "Remove Collection"}));
        QVERIFY(library->deleteDomain(QStringLiteral("تازه")));
    }

    // The star of the details view: a left click released on it toggles
    // the favourite mark; elsewhere, or another button, nothing.
    // A collection chosen in the tree filters the page; books leave a user's
    // collection only after a yes, and the favourites follow their marks.
    void collections()
    {
        auto* library = LibraryService::getInstance();
        const auto mine = library->addUserDomain(QStringLiteral("خواندنی"), {"00002", "00004"});
        QVERIFY(mine);
        LibraryWidget page;
        ListWidget* list = listOf(page);
        list->setViewMode(ListWidget::DetailsView);
        page.onCollectionCurrentItemClicked(library->getDomainIndex(mine));
        QCOMPARE(column14(shown(page)), (QStringList{"00002", "00004"}));
        auto* title = page.findChild<QLineEdit*>(QStringLiteral("collectionLineEdit"));
        QCOMPARE(title->text(), QStringLiteral("خواندنی"));

        QItemSelectionModel* selection = list->activeSelectionModel();
        const auto pick = [&] {
            selection->clearSelection();
            selection->select(rowOf(selection->model(), "00004"),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        };
        pick();
        {
            Vesk::Testing::BoxAnswerer answerer(QMessageBox::No);
            page.onRemoveFromCurrentDomain();
            QCOMPARE(answerer.texts, QStringList{"Do you want to remove book(s) from current collection?"});
        }
        QCOMPARE(column14(shown(page)), (QStringList{"00002", "00004"}));
        pick();
        {
            Vesk::Testing::BoxAnswerer answerer(QMessageBox::Yes);
            page.onRemoveFromCurrentDomain();
        }
        QCOMPARE(column14(shown(page)), QStringList{"00002"});
        QCOMPARE(library->getDomainById(mine->getId())->getIds(), QStringList{"00002"});

        // Renamed in the title line: Return ends the renaming and opens nothing.
        QSignalSpy opened(&page, &LibraryWidget::openBooks);
        selection->select(rowOf(selection->model(), "00002"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseDClick(title, Qt::LeftButton);
        QVERIFY(!title->isReadOnly());
        title->setText(QStringLiteral("  نو  "));
        QTest::keyClick(title, Qt::Key_Return);
        QVERIFY(title->isReadOnly());
        QCOMPARE(opened.count(), 0);
        QCOMPARE(title->text(), QStringLiteral("نو"));
        QCOMPARE(library->getDomainById(mine->getId())->getTitle(), QStringLiteral("نو"));
        QCOMPARE(library->getDomainIndex(mine).data().toString(), QStringLiteral("نو"));
        // A blank name gives the title back.
        QTest::mouseDClick(title, Qt::LeftButton);
        title->setText(QStringLiteral(" "));
        QTest::keyClick(title, Qt::Key_Enter);
        QCOMPARE(title->text(), QStringLiteral("نو"));
        QCOMPARE(library->getDomainById(mine->getId())->getTitle(), QStringLiteral("نو"));

        // The favourites collection drops a book as its mark is cleared.
        auto model = library->getLibraryModel();
        QVERIFY(model->setData(rowOf(model.get(), "00001"), true, Vesk::FavoriteRole));
        page.onCollectionCurrentItemClicked(library->getDomainIndex(library->getDomainFavorite()));
        QCOMPARE(column14(shown(page)), QStringList{"00001"});
        QVERIFY(model->setData(rowOf(model.get(), "00001"), false, Vesk::FavoriteRole));
        QVERIFY(column14(shown(page)).isEmpty());

        // A collection that went away leaves all books on the page.
        page.onCollectionCurrentItemClicked(library->getDomainIndex(mine));
        QVERIFY(library->deleteDomain(QStringLiteral("نو")));
        page.libraryServiceUpdated();
        QCOMPARE(column14(shown(page)).size(), 5);

        // Removing the only user collection from the tree, after a yes,
        // leaves all books current there and on the page.
        const auto last = library->addUserDomain(QStringLiteral("last"), {"00003"});
        auto* tree = page.findChild<QWidget*>(QStringLiteral("collectionTree"))->findChild<QTreeView*>();
        QVERIFY(tree);
        QCOMPARE(tree->model()->rowCount(), 4);
        tree->setCurrentIndex(library->getDomainIndex(last));
        page.onTreeDomainItemActivated({});
        QCOMPARE(column14(shown(page)), QStringList{"00003"});
        {
            Vesk::Testing::BoxAnswerer answerer(QMessageBox::No);
            page.onDeleteDomain();
        }
        QVERIFY(library->getDomainById(last->getId()));
        {
            Vesk::Testing::BoxAnswerer answerer(QMessageBox::Yes);
            page.onDeleteDomain();
            QCOMPARE(answerer.texts, QStringList{"Do you want to remove collection?"});
        }
        QVERIFY(!library->getDomainById(last->getId()));
        QCOMPARE(tree->currentIndex().data(Vesk::IdRole).toInt(), LibraryService::AllDomainId);
        QCOMPARE(column14(shown(page)).size(), 5);
    }

    // Tile and details views of a few books, saved for a look.
    void pageLooksRight()
    {
        LibraryWidget page;
        page.resize(1000, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::qWait(300);
        QTRY_VERIFY(page.grab().save(Vesk::Testing::testHome() + QStringLiteral("/library-tiles.png")));
        listOf(page)->setViewMode(ListWidget::DetailsView);
        QTest::qWait(100);
        QVERIFY(page.grab().save(Vesk::Testing::testHome() + QStringLiteral("/library-details.png")));
        page.findChild<QLineEdit*>(QStringLiteral("Search_Filter"))->setText(QStringLiteral("مثنوی"));
        QTest::qWait(500);
        QVERIFY(page.grab().save(Vesk::Testing::testHome() + QStringLiteral("/library-filtered.png")));
    }

    void streams()
    {
        LibraryWidget page;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << page;
        QVERIFY(bytes.isEmpty());
        page.setShowHeaderWidget(false);
        QVERIFY(page.showHeaderWidget());
    }

    void overviewLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("author") << "sery,12,author,7,author" << QStringList{"7", "12", "author"};
        QTest::newRow("short") << "sery,12" << QStringList{"", "12", "book"};
        QTest::newRow("other") << "author,7" << QStringList();
    }
    void overviewLinks()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, arguments);
        LibraryWidget page;
        QSignalSpy shown(Vesk::ApplicationController::instance(),
                         &Vesk::ApplicationController::showBibliographyInfo);
        emit page.findChild<RichTextLabel*>(QStringLiteral("lblOverViewInfo"))->linkActivated(link);
        if (arguments.isEmpty()) {
            QCOMPARE(shown.count(), 0);
            return;
        }
        QCOMPARE(shown.count(), 1);
        QCOMPARE((QStringList{shown.first().at(0).toString(), shown.first().at(1).toString(),
                              shown.first().at(2).toString()}),
                 arguments);
    }

    // The one-book chooser: a read-only page of the books on disk, whose OK
    // needs exactly one selected series.
    void domainForm()
    {
        DomainForm form;
        auto* page = form.findChild<LibraryWidget*>(QStringLiteral("widget_library"));
        QVERIFY(page->readOnlyLibrary());
        QCOMPARE(column14(shown(*page)), (QStringList{"00001", "00002", "00003"}));
        QPushButton* ok = form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QItemSelectionModel* selection = listOf(*page)->activeSelectionModel();
        selection->clearSelection();
        QVERIFY(!ok->isEnabled());
        QCOMPARE(form.getFirstSelectedBookTitle(), QString());
        selection->select(rowOf(selection->model(), "00002"), QItemSelectionModel::Select);
        QVERIFY(ok->isEnabled());
        QCOMPARE(form.getFirstSelectedBookTitle(), QStringLiteral("مثنوی معنوی"));
        selection->select(rowOf(selection->model(), "00001"), QItemSelectionModel::Select);
        QVERIFY(!ok->isEnabled());
        form.setSelectMultiple(true);
        form.onChangeSelectedBooks();
        QVERIFY(ok->isEnabled());
        form.onOk();
        QCOMPARE(sorted(form.getSelectedBooks()), (QStringList{"00001", "00002"}));
        QCOMPARE(form.getSelectedBooksString().split(QLatin1Char(' ')).size(), 2);
    }

    // Alt+D on a shown page opens the new-collection dialog; the page is
    // known to the state registry once.
    void shortcutAndRegistration()
    {
        LibraryWidget page;
        page.show();
        bool opened = false;
        onDialog([&opened](DomainDialog* dialog) {
            opened = dialog->windowTitle() == QLatin1String("Create Collection");
            dialog->onCancel();
        });
        QVERIFY(Vesk::ShortcutManager::getInstance()->trigger(Vesk::Shortcut::NewCollection));
        QVERIFY(opened);
        Vesk::UI::registerSerializableObject<LibraryWidget>();
        QVERIFY(!Vesk::UI::registerSerializableObject<LibraryWidget>());
        QReadLocker lock(&Vesk::Serialization::registeredObjectMapLock());
        QVERIFY(Vesk::Serialization::registeredObjectMap().contains(QStringLiteral("Vesk::UI::Library::LibraryWidget")));
    }

    // Ctrl+B on the page shows the bibliography of the one book selected,
    // and the bibliography page while none is.
    void bibliographyKey()
    {
        LibraryWidget page;
        Vesk::ShortcutManager::getInstance()->initShortcuts(&page);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* controller = Vesk::ApplicationController::instance();
        QSignalSpy ofBook(controller, &Vesk::ApplicationController::showBibliographyInfo);
        QSignalSpy ofAll(controller, &Vesk::ApplicationController::showBibliography);
        QItemSelectionModel* selection = listOf(page)->activeSelectionModel();
        selection->clearSelection();
        QTest::keySequence(&page, QKeySequence(QStringLiteral("Ctrl+B")));
        QCOMPARE(ofAll.count(), 1);
        QCOMPARE(ofBook.count(), 0);
        selection->select(rowOf(selection->model(), "00002"), QItemSelectionModel::Select);
        QTest::keySequence(&page, QKeySequence(QStringLiteral("Ctrl+B")));
        QCOMPARE(ofBook.count(), 1);
        QCOMPARE((QStringList{ofBook.first().at(0).toString(), ofBook.first().at(1).toString(),
                              ofBook.first().at(2).toString()}),
                 (QStringList{"", "00002", "book"}));
        QCOMPARE(ofAll.count(), 1);
    }

    // The facets count the series shown, narrow the list together with the
    // filter line, and the facet checked in keeps its items.
    void facets()
    {
        LibraryWidget page;
        auto* container = page.findChild<Vesk::UI::Core::FacetContainerWidget*>(QStringLiteral("facetContainer"));
        QVERIFY(container);
        QTRY_COMPARE(container->facetWidgets().keys(), (QStringList{"Authors", "Language"}));
        Vesk::FacetModel* authors = facetModel(page, "Authors");
        Vesk::FacetModel* languages = facetModel(page, "Language");
        QCOMPARE(counts(authors), (QMap<QString, int>{
                                      {"حافظ", 1}, {"سعدی", 1}, {"فردوسی", 1}, {"مولوی", 1}, {"کلینی", 1}}));
        // A series in two languages is one item, its value the two joined,
        // its text that of the language column.
        QCOMPARE(counts(languages), (QMap<QString, int>{{"fa", 4}, {"fa,ar", 1}}));
        const QModelIndex both = languages->index(QStringLiteral("fa,ar"));
        QCOMPARE(both.data().toString(),
                 rowOf(shown(page), "00003", int(FieldName::Language)).data().toString());
        QCOMPARE(authors->allFacetItemsCount(), 5);

        // Checking authors narrows the list and recounts the languages, while
        // the authors keep every item to check further.
        emit container->selectedItemsChanged(
            QStringLiteral("Authors"), {{QStringLiteral("Authors"), QStringList{"کلینی", "حافظ"}}}, true);
        QTRY_COMPARE(column14(shown(page)), (QStringList{"00003", "00004"}));
        QTRY_COMPARE(counts(languages), (QMap<QString, int>{{"fa", 1}, {"fa,ar", 1}}));
        QCOMPARE(counts(authors).size(), 5);

        // The filter line works on what the facets let through.
        auto* line = page.findChild<QLineEdit*>(QStringLiteral("Search_Filter"));
        line->setText(QStringLiteral("دیوان"));
        QTRY_COMPARE(column14(shown(page)), QStringList{"00004"});
        line->clear();
        QTRY_COMPARE(column14(shown(page)).size(), 2);

        // A second facet narrows further; the authors are then recounted.
        emit container->selectedItemsChanged(
            QStringLiteral("Language"),
            {{QStringLiteral("Authors"), QStringList{"کلینی", "حافظ"}}, {QStringLiteral("Language"), {"fa,ar"}}},
            true);
        QTRY_COMPARE(column14(shown(page)), QStringList{"00003"});
        QTRY_COMPARE(counts(authors), (QMap<QString, int>{{"کلینی", 1}}));
        QCOMPARE(counts(languages), (QMap<QString, int>{{"fa", 1}, {"fa,ar", 1}}));

        // A new library model clears every choice at the next refresh.
        QAbstractItemModel* model = LibraryService::getInstance()->getLibraryModel().get();
        page.setModel(nullptr);
        page.setModel(model);
        QTRY_COMPARE(column14(shown(page)).size(), 5);
        QTRY_COMPARE(counts(authors).size(), 5);
        QVERIFY(authors->selectedItems().isEmpty());
        QVERIFY(languages->selectedItems().isEmpty());
    }

    // A page out of sight in its window (a tab not chosen) counts its facets
    // when it comes into sight, and shows them with itself: when its tab is
    // chosen, or when the window it stands in is shown.
    void facetsCountedWhenShown()
    {
        const auto facets = [](LibraryWidget* page) {
            return page->findChild<Vesk::UI::Core::FacetContainerWidget*>(QStringLiteral("facetContainer"))
                ->facetWidgets();
        };
        const auto shownFacets = [&facets](LibraryWidget* page) {
            QStringList names;
            const auto made = facets(page);
            for (auto it = made.begin(); it != made.end(); ++it)
                if (it.value()->isVisible())
                    names << it.key();
            return names;
        };
        // As in the main window: the page in a holder on a tab of a stack.
        const auto holderOf = [](LibraryWidget* page) {
            auto* holder = new QWidget;
            (new QVBoxLayout(holder))->addWidget(page);
            return holder;
        };
        QStackedWidget tabs;
        tabs.addWidget(new QWidget);
        auto* chosen = new LibraryWidget;
        QWidget* tab = holderOf(chosen);
        tabs.addWidget(tab);
        tabs.show();
        QCoreApplication::processEvents();
        QVERIFY(facets(chosen).isEmpty());
        tabs.setCurrentWidget(tab);
        QCOMPARE(shownFacets(chosen), (QStringList{"Authors", "Language"}));
        QCOMPARE(facetModel(*chosen, "Authors")->allFacetItemsCount(), 5);

        auto* current = new LibraryWidget;
        std::unique_ptr<QWidget> window(holderOf(current));
        QCoreApplication::processEvents();
        QVERIFY(facets(current).isEmpty());
        window->show();
        QCOMPARE(shownFacets(current), (QStringList{"Authors", "Language"}));
        QCOMPARE(counts(facetModel(*current, "Language")), (QMap<QString, int>{{"fa", 4}, {"fa,ar", 1}}));

        // Left out of sight in a shown window, a page makes its lists on its
        // own a while later, so that its first look finds them made.
        auto* idle = new LibraryWidget;
        tabs.addWidget(holderOf(idle));
        QCoreApplication::processEvents();
        QVERIFY(facets(idle).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!facets(idle).isEmpty(), 10000);
        QVERIFY(!idle->isVisible());
        QCOMPARE(counts(facetModel(*idle, "Language")), (QMap<QString, int>{{"fa", 4}, {"fa,ar", 1}}));

        // Once the window's start-up is over (its splash goes and no book
        // is still being drawn), the lists are made then, not a while later.
        auto* early = new LibraryWidget;
        tabs.addWidget(holderOf(early));
        QCoreApplication::processEvents();
        QVERIFY(facets(early).isEmpty());
        emit Vesk::ApplicationController::instance()->closeSplash(false);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!facets(early).isEmpty());
        QVERIFY(!early->isVisible());
    }

    // The series behind a facet's value, as the library service finds them.
    void seriesByFacetValue()
    {
        auto* library = LibraryService::getInstance();
        const auto ids = [](const QVector<std::shared_ptr<Vesk::Library::Series>>& list) {
            QStringList result;
            for (const auto& series : list)
                result << series->getId();
            return result;
        };
        QCOMPARE(ids(library->getSeriesByAuthor("کلینی", Vesk::Library::OrderBy::Title)), QStringList{"00003"});
        QCOMPARE(ids(library->getSeriesByAuthor("کلینی'; --", Vesk::Library::OrderBy::Title)), QStringList());
        QCOMPARE(ids(library->getSeriesByLanguage("ar")), QStringList{"00003"});
        QCOMPARE(ids(library->getSeriesByLanguage("fa")).size(), 5);
        QCOMPARE(library->getLanguages("00003"), (QStringList{"fa", "ar"}));
        QVERIFY(!library->getBooklet("00003_001"));
    }

    // The edition's facets, their heights and the century facet's sort key.
    void facetSwitches()
    {
        auto config = std::make_shared<Vesk::AppConfig>();
        config->setConfig(Vesk::Feature::SubjectFacet, true);
        config->setConfig(Vesk::Feature::CenturyFacet, true);
        config->setConfig(Vesk::Feature::AuthorReligion, true);
        config->setItemSize(0, 90);
        config->setItemSize(3, 150);
        Vesk::AppConfig::setInstance(config);
        LibraryWidget page;
        auto* container = page.findChild<Vesk::UI::Core::FacetContainerWidget*>(QStringLiteral("facetContainer"));
        QTRY_COMPARE(container->facetWidgets().size(), 5);
        QCOMPARE(facetModels(page), (QStringList{"Authors", "Language", "Subject", "Century", "Author Religion"}));
        const auto heights = [container](const QString& id) {
            auto* facet = container->facetWidgets().value(id);
            return qMakePair(facet->minimumHeight(), facet->maximumHeight());
        };
        QCOMPARE(heights("Authors"), qMakePair(90, 90));
        QCOMPARE(heights("Language"), qMakePair(130, 130));
        QCOMPARE(heights("Century"), qMakePair(150, 150));
        QCOMPARE(heights("Author Religion"), qMakePair(130, 130));
        Vesk::FacetModel* century = facetModel(page, "Century");
        QCOMPARE(counts(century), (QMap<QString, int>{{"8", 5}}));
        QCOMPARE(century->index(QStringLiteral("8")).data(Vesk::SortRole), QVariant(8));
        QCOMPARE(century->translationContext(), QStringLiteral("century_facet"));
        QCOMPARE(facetModel(page, "Author Religion")->emptyFacetItem(), QStringLiteral("others"));
        Vesk::AppConfig::setInstance(nullptr);
    }

    // The overview of the selection: one series as a table of its values
    // with links to the bibliography, several as a count, none hidden.
    void overview()
    {
        using Fixture::volume;
        auto m = volume("00009", 1, 1, "تاریخ <b>ادب</b>", "نویسنده یکم");
        m.creators << Fixture::BookCreator{"22", "نویسنده دوم", "مؤلف", "Author", "", "", false}
                   << Fixture::BookCreator{"23", "نویسنده سوم", "مؤلف", "Author", "", "", false}
                   << Fixture::BookCreator{"31", "مترجم یکم", "مترجم", "Translator", "", "", false};
        QCOMPARE(LibraryService::getInstance()->importBookInfo({Fixture::metadataXml(m)}), 1);
        QCoreApplication::processEvents();

        LibraryWidget page;
        auto* panel = page.findChild<QWidget*>(QStringLiteral("bookInfoBgWidget"));
        auto* label = page.findChild<RichTextLabel*>(QStringLiteral("lblOverViewInfo"));
        QItemSelectionModel* selection = listOf(page)->activeSelectionModel();
        QTRY_VERIFY(rowOf(selection->model(), "00009").isValid());
        const auto select = [&](const QStringList& ids, const QList<int>& columns = {0}) {
            selection->clearSelection();
            for (const QString& id : ids)
                for (int column : columns)
                    selection->select(rowOf(selection->model(), id, column), QItemSelectionModel::Select);
        };

        select({"00003"}, {0, 2, 3});
        QVERIFY(!panel->isHidden());
        QString html = label->text();
        QVERIFY2(html.contains("href='sery,00003,author,1,book'><p>الکافی</p></a>"), qPrintable(html));
        QVERIFY(html.contains("<td class='keys' align='left'>Language:&nbsp;</td>"
                              "<td class='values' align='left'>fa-ar&nbsp;</td>"));
        QVERIFY(html.contains("Volume Count:&nbsp;</td><td class='values' align='left'>2&nbsp;"));
        QVERIFY(html.contains("Subject:&nbsp;</td><td class='values' align='left'>...&nbsp;"));
        // An author's own role is not repeated.
        QVERIFY(html.contains("href='sery,00003,author,1,author'>کلینی</a>"));
        QVERIFY(html.contains("<body dir='ltr'><table align=\"left\">"));

        // Three authors: the first by name, the second as "..." leading to
        // it, the third left out; the translator with its role (in the
        // locale's language). Ten pairs,
        // four to a line: three lines, the last padded.
        select({"00009"});
        html = label->text();
        QVERIFY(html.contains("href='sery,00009,author,1,author'>نویسنده یکم</a>"
                              "<a class='values' style='text-decoration:none;' "
                              "href='sery,00009,author,22,author'>...</a>"));
        QVERIFY(!html.contains("نویسنده سوم"));
        QVERIFY(html.contains("href='sery,00009,author,31,author'>مترجم یکم(Translator)</a>"));
        // Metadata is shown as text.
        QVERIFY(html.contains("<p>تاریخ &lt;b&gt;ادب&lt;/b&gt;</p>"));
        QCOMPARE(html.count("</tr><tr>"), 2);
        QVERIFY(html.contains("<td></td><td></td><td></td><td></td></tr></table>"));

        select({"00002", "00004"}, {0, 1});
        QCOMPARE(label->text(), QStringLiteral("2 Book Selected"));
        QVERIFY(!panel->isHidden());

        selection->clearSelection();
        QVERIFY(panel->isHidden());

        // Switched off, the panel is left as it was, but the signal still comes.
        select({"00002"});
        const QString before = label->text();
        page.setShowOverViewWidget(false);
        QSignalSpy changed(&page, &LibraryWidget::selectionChanged);
        select({"00003"});
        QVERIFY(changed.count() > 0);
        QCOMPARE(label->text(), before);
        QVERIFY(page.getSelectedBooksOnline().contains("00003"));
    }

    // A click on a link of the shown overview opens that bibliography: the
    // pointer turns to a hand over the links, and the click reaches the page.
    void overviewClick()
    {
        LibraryWidget page;
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QItemSelectionModel* selection = listOf(page)->activeSelectionModel();
        QTRY_VERIFY(rowOf(selection->model(), "00003").isValid());
        selection->select(rowOf(selection->model(), "00003"), QItemSelectionModel::ClearAndSelect);
        auto* label = page.findChild<RichTextLabel*>(QStringLiteral("lblOverViewInfo"));
        QTRY_VERIFY(label->isVisible() && label->width() > 100);
        QPoint onLink(-1, -1);
        for (int y = 0; y < label->height() && onLink.x() < 0; y += 2)
            for (int x = 0; x < label->width() && onLink.x() < 0; x += 2) {
                // Sent to the label itself: the pointer of the offscreen
                // platform may lie over another test's window.
                QMouseEvent move(QEvent::MouseMove, QPoint(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(label, &move);
                if (label->cursor().shape() == Qt::PointingHandCursor)
                    onLink = QPoint(x, y);
            }
        QVERIFY(onLink.x() >= 0);
        QSignalSpy shown(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::showBibliographyInfo);
        QTest::mouseClick(label, Qt::LeftButton, {}, onLink);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("1"));
        QCOMPARE(shown.first().at(1).toString(), QStringLiteral("00003"));
    }

    // Deleting books (editions that import books) asks first; yes removes
    // the records and the files together. Runs last: the books are gone.
    void deleteBooks()
    {
        QTemporaryFile edition;
        QVERIFY(edition.open());
        edition.write("[Switches]\n10=true\n");
        edition.close();
        Vesk::AppConfig::setInstance(std::make_shared<Vesk::AppConfig>(edition.fileName()));
        auto* library = LibraryService::getInstance();
        LibraryWidget page;
        ListWidget* list = listOf(page);
        list->setViewMode(ListWidget::DetailsView);
        QItemSelectionModel* selection = list->activeSelectionModel();
        QStringList files;
        for (const auto& volume : library->getDocumentsBySeries("00001"))
            files << volume->filePath;
        QCOMPARE(files.size(), 1);
        QVERIFY(QFileInfo::exists(files.first()));
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            selection->clearSelection();
            selection->select(rowOf(selection->model(), "00001"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            Vesk::Testing::BoxAnswerer answerer(answer);
            onPopup([](QMenu* menu) { entry(menu, QStringLiteral("Delete Book(s)"))->trigger(); });
            emit list->requestItemContextMenu(QPoint(10, 10));
            QCOMPARE(answerer.texts.size(), 1);
            QCoreApplication::processEvents();
            QCOMPARE(bool(library->getSeries("00001")), answer == QMessageBox::No);
            QCOMPARE(QFileInfo::exists(files.first()), answer == QMessageBox::No);
        }
        QTRY_VERIFY(!column14(shown(page)).contains(QStringLiteral("00001")));
        Vesk::AppConfig::setInstance(nullptr);
    }
};

VESK_TEST_MAIN(LibraryWidgetTest)
#include "tst_librarywidget.moc"
