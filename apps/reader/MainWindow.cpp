#include "apps/reader/MainWindow.h"

#include "apps/reader/BookStore.h"
#include "apps/reader/MainPages.h"
#include "apps/reader/SampleBook.h"
#include "apps/reader/StoreCalls.h"
#include "apps/reader/StoreBridge.h"
#include "ui_MainWindow.h"

#include "core/settings/SubjectSettings.h"
#include "Vesk/UI/Bibliography/BibliographyWidget/BibliographyWidget.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/MainWindowWidget/MainWindowWidget.h"
#include "Vesk/UI/Core/MenuWidget/TextContextMenu.h"
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Core/Utility/Utility.h"
#include "Vesk/UI/Core/WebEngine/WebEngineWidget.h"
#include "Vesk/UI/Dictionary/Dictionary/DictionaryModal.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Gallery/GalleryService/GalleryService.h"
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidget.h"
#include "Vesk/UI/Library/BookImport/BookImport.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"
#include "Vesk/UI/PhraseIndices/PhraseIndicesWidget/PhraseIndicesWidget.h"
#include "Vesk/UI/Search/DocumentSearchSettings.h"
#include "Vesk/UI/Subject/Subject/SubjectWidget.h"
#include "Vesk/UI/Subject/SubjectSearchSettings/SubjectSearchSettings.h"
#include "Vesk/UI/SubjectTree/SubjectTree/SubjectTreeWidget.h"
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeService.h"
#include "Vesk/UI/Update/UpdateForm/UpdateForm.h"

#include "core/base/CommandLine.h"
#include "core/base/CoreApplication.h"
#include "core/base/EventFilter.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/PhraseIndex.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/library/PhraseIndexImports.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "core/settings/StringResource.h"
#include "platform/os/qtfree/StartupTrace.h"
#include "Vesk/UI/Core/Application/Application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

const Vesk::UI::Core::StaticInvoker registration([] {
    Vesk::UI::queueSerializableObjectRegistration<MainWindow>();
});

// After the window is shown: the first book page has been drawn by then.
constexpr int kStoreLoadDelayMs = 2000;

} // namespace

MainWindow::MainWindow(const QString& windowId, const QString& page1ResourceFilePath, QWidget* parent)
    : SuperMainWindow(windowId, parent), ui(new Ui::MainWindow), m_pages(std::make_unique<MainPages>())
{
    // Before anything imports: see initPhraseIndices.
    Vesk::Library::holdPhraseIndexImports();
    // The first start imports the sample book on the imports' thread while
    // the engine starts and the window is built: started after the engine,
    // the window waited for it.
    const bool sampleBookImporting = installSampleBook();
    // A restored book tab shows its text as the window shows: the engine's
    // process for its page starts now and readies itself while the window
    // is built (the page's load waits for the event loop).
    Vesk::UI::Core::prepareTextViewPage(this);
    // Before the pages: the search tab asks for the book search's settings.
    Vesk::UI::Search::DocumentSearchSettings::registerSearchSettingsFactoryMethod();
    ui->setupUi(this);
    m_pages->build(framedMainWindow());
    Vesk::Os::startupMark("window-form");
    framedMainWindow()->setCurrentIndex(1);
    framedMainWindow()->setPage1ResourceFilePath(page1ResourceFilePath);
    framedMainWindow()->setPage1TitleRect(QRect(QPoint(0, 0), QPoint(1566, 1079)));

    using Vesk::ApplicationController;
    auto* controller = ApplicationController::instance();
    connect(controller, &ApplicationController::loggedIn, this, [this] {
        m_storeLoaded = true;
        storePage()->setUrl(accountUrl());
    });
    connect(controller, &ApplicationController::loggedOut, this, [this] { restartAfterLogout(); });
    connect(controller, &ApplicationController::libraryDataUpdated, this, [this] {
        // A store page not loaded yet has no list to update, and a script
        // run in it would start its engine process now (the first start's
        // import of the sample book, while the book's view starts).
        if (!m_storeLoaded)
            return;
        // Only the store's own page has the function; the connection error
        // page shown without a network has not.
        storePage()->runJavaScript(
            QStringLiteral("if (typeof updateMyBookList === 'function') updateMyBookList();"), {});
    });

    // A deleted book's tab goes with it: a later start would only say that
    // the book is not there.
    connect(controller, &ApplicationController::booksDeleted, this, [this](const QStringList& seriesIds) {
        Vesk::UI::Core::TabWidget* tabs = getDocumentTabWidget();
        for (int i = tabs ? tabs->count() - 1 : -1; i >= 0; --i) {
            if (!seriesIds.contains(tabs->getTabId(i)))
                continue;
            QWidget* tab = tabs->widget(i);
            tabs->removeTab(i);
            tab->deleteLater();
        }
    });

    // The menu's update entry: a check the user asked for, with its messages.
    connect(controller, &ApplicationController::updateApp, this, [this] {
        QString name = Vesk::LoadStringFromResource(nullptr, 106);
        if (name.isEmpty())
            name = QCoreApplication::applicationName();
        Vesk::Update::checkForUpdate(this, name, Vesk::Update::Settings::defaultSettings(),
                                     QCoreApplication::applicationFilePath(), QString());
    });

    // The gallery is offered while the installation has one.
    if (Vesk::UI::Gallery::GalleryService::getInstance().open())
        connect(controller, &ApplicationController::showGallery, this, [this] { showGallery(); });

    // The menu's dictionary entry and the text menu's look-up open the
    // dictionary window, one for the whole program.
    connect(controller, &ApplicationController::showDictionary, this, [this](const QString& text) {
        Vesk::UI::Dictionary::DictionaryModal::search(this, text, false);
    });

    m_bridge = new StoreBridge(this);
    // The store's page would start a web engine process of its own and its
    // connection check while the book's view starts: it waits for either
    // its own showing or the start being over.
    QTabWidget* mainTabs = framedMainWindow()->getMainWindow()->getTabWidget();
    connect(mainTabs, &QTabWidget::currentChanged, this, [this, mainTabs](int index) {
        if (mainTabs->widget(index) == m_pages->page_4)
            loadStorePageOnce();
    });
    // The first search tab is made as its page is first shown (or its tabs
    // are asked for): held from the start, it cost ~2.7 MiB for a page a
    // start that shows a book may never reach.
    connect(mainTabs, &QTabWidget::currentChanged, this, [this, mainTabs](int index) {
        QWidget* page = mainTabs->widget(index);
        if (page && page->isAncestorOf(m_pages->searchTabWidget))
            m_pages->makeFirstSearch();
    });

    initBookTabs();
    initSearchTabs();
    initPhraseIndices();
    initSubjectTrees();
    initSubjectPage();
    initBibliography();
    initBookImport();
    Vesk::Os::startupMark("window-pages");

    // Once every page is in: a saved page that is not there yet would not
    // be shown again.
    Vesk::Settings::loadObjectSettings(this);
    Vesk::Os::startupMark("window-state");

    if (sampleBookImporting)
        openSampleBook();

    // The library is made now when the window opens on it, and otherwise
    // when it is first shown or once the book shown has its first text
    // drawn: a start that shows a book does not wait for it.
    if (framedMainWindow()->widget(framedMainWindow()->currentIndex()) == m_pages->libraryStandIn)
        m_pages->makeLibrary();
    connect(mainTabs, &QTabWidget::currentChanged, this, [this, mainTabs](int index) {
        if (m_pages->libraryStandIn && mainTabs->widget(index) == m_pages->libraryStandIn)
            m_pages->makeLibrary();
    });
    afterFirstText([this] { m_pages->makeLibrary(); });
}

void MainWindow::initPhraseIndices()
{
    // Taking phrase indices in writes their store: the indices of the books
    // in the library when the store is new (the first start's sample book),
    // and those that imports hand over meanwhile, are taken in once the book
    // shown at the start has its first text drawn, or before a page of them
    // is made, whichever comes first. The store's absence is seen now: the
    // pages' categories below make it.
    const bool storeMissing = Reader::phraseIndexStoreMissing();
    m_pages->takePhraseIndices = [storeMissing, done = false]() mutable {
        if (std::exchange(done, true))
            return;
        if (storeMissing)
            Reader::importLibraryPhraseIndices();
        Vesk::Library::releasePhraseIndexImports();
    };
    afterFirstText([this] { m_pages->takePhraseIndices(); });
    using Vesk::UI::PhraseIndices::PhraseIndicesWidget;
    MainPages::PageHolder first;
    for (const PhraseIndicesWidget::PageCategories& page : PhraseIndicesWidget::pagesOf(0)) {
        const QByteArray title = page.title.toUtf8();
        const MainPages::PageHolder added = m_pages->addPageWhenShown(
            "PhraseIndices", [title] { return vesk::tr(title.constData()); },
            [this, page](QWidget* parent) {
                m_pages->takePhraseIndices();
                return new PhraseIndicesWidget(page.categories, 0, page.title, parent);
            });
        if (!first)
            first = added;
    }
    if (!first)
        return;
    // The menu's entry leads to the first of the pages.
    connect(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::showPhraseIndices, this,
            [this, first] { m_pages->showPage(first); });
}

void MainWindow::initSubjectTrees()
{
    // A page of its own while the installation has the subject trees.
    if (!Vesk::UI::SubjectTree::SubjectTreeService::getInstance().getTreeRoot())
        return;
    const auto title = [] { return vesk::tr("Subject Trees"); };
    m_pages->addPageWhenShown("SubjectTree", title, [title](QWidget* parent) {
        auto* page = new Vesk::UI::SubjectTree::SubjectTreeWidget(parent);
        page->setWindowTitle(title());
        return page;
    });
}

void MainWindow::initSearchTabs()
{
    // Requests to search the library, from the menus, the text menus and the
    // library's collections, become search tabs.
    connect(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::searchTextInLibrary, this,
            [this](const QString& text) { searchInLibrary(text); });
}

namespace {

// The volume's document id, empty when the library does not know it.
QString volumeIdOf(const QString& seriesId, int volume)
{
    try {
        return Vesk::Document::PhraseIndex::documentIdOf(seriesId, volume);
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace

void MainWindow::showPlaceInBook(const QString& seriesId, int volume, int section, const QString& page,
                                 int offset, int length)
{
    QWidget* tab = getDocumentTabWidget()->findTabById(seriesId);
    auto* view = tab ? tab->findChild<Vesk::UI::Document::DocumentWidget*>() : nullptr;
    const auto document = view ? view->getDocument() : nullptr;
    if (!document)
        return;
    // A place in another volume of the series turns the tab to that volume,
    // as its volume box would, when the library has it.
    std::shared_ptr<const Vesk::Document::IDocument> target = document;
    const QString volumeId = volumeIdOf(seriesId, volume);
    if (!volumeId.isEmpty() && volumeId != document->getId()) {
        const auto& factory = Vesk::Document::IDocumentFactory::instance();
        if (!factory || !view->downloadedVolumeIds().contains(volumeId))
            return;
        try {
            target = factory->createReusableDocument(volumeId);
        } catch (const std::exception&) {
            return;
        }
        if (!target)
            return;
    }
    const auto range = placeInBook(*target, seriesId, volume, section, page, offset, length);
    if (!range)
        return;
    // Changes the tab's volume when the place lies in another.
    view->onDocumentScrollToRange(range);
    view->setSelectionRange(range);
}

std::shared_ptr<Vesk::Document::IRange> MainWindow::placeInBook(const Vesk::Document::IDocument& document,
                                                                const QString& seriesId, int volume,
                                                                int section, const QString& page, int offset,
                                                                int length)
{
    const QString volumeId = volumeIdOf(seriesId, volume);
    if (volumeId.isEmpty() || volumeId != document.getId())
        return nullptr;
    return Vesk::Document::PhraseIndex::findRange(document, section, page.trimmed().toInt(), offset,
                                                  qMax(0, length));
}

void MainWindow::searchInLibrary(const QString& text)
{
    Vesk::UI::Core::TabWidget* tabs = getSearchTabWidget();
    activateSearchPage();
    // An empty text only shows the page: the user types it in the tab shown.
    if (!text.trimmed().isEmpty())
        tabs->addNewTabById(QStringLiteral("search:") + text);
}

void MainWindow::initSubjectPage()
{
    // Offered while the installation carries a subject database.
    if (!QFileInfo::exists(Vesk::SubjectSettings::getSubjectIndicesDB()))
        return;
    // Result rows name their book by the library's title; a book the
    // library does not know keeps its id, so the address never starts bare.
    const auto bookTitle = [](const QString& bookId) {
        const QString title = Vesk::Library::LibraryService::getInstance()->getSeriesTitleInProject(bookId);
        return title.isEmpty() ? bookId : title;
    };
    // Subject searches name books so too, before the page is ever shown.
    // Making the model opens the subject index and sets up subject indexing,
    // as at every start: once the book shown has its first text drawn, or
    // earlier by the first subject search.
    using Vesk::UI::Subject::SubjectSearchSettings;
    SubjectSearchSettings::setBookTitles(bookTitle);
    afterFirstText([] { SubjectSearchSettings::indexModel(); });
    const MainPages::PageHolder page = m_pages->addPageWhenShown(
        "SubjectForm", [] { return QCoreApplication::translate("SubjectForm", "Subjects"); },
        [bookTitle](QWidget* parent) {
            auto* page = new Vesk::UI::Subject::SubjectWidget(parent);
            page->setFuncBookIdToTitle(bookTitle);
            return page;
        });
    // The text menus' "Search In Subjects" shows the page searching the
    // words; the page is built then if it is not yet.
    Vesk::UI::Core::TextContextMenu::ShowSubjectSearchMenu = true;
    connect(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::searchTextInSubject, this,
            [this, page](const QString& text) {
                if (!m_pages->showPage(page))
                    return;
                if (auto* subjects = qobject_cast<Vesk::UI::Subject::SubjectWidget*>(page->data()))
                    subjects->searchText(text);
            });
}

void MainWindow::initBibliography()
{
    // The menu's entry, the book page's and the library's requests lead to
    // one page; its tabs say themselves when a book has no introduction.
    using Vesk::UI::Bibliography::BibliographyWidget;
    const MainPages::PageHolder page = m_pages->addPageWhenShown(
        "Bibliography", [] { return vesk::tr("Bibliography"); },
        [](QWidget* parent) { return new BibliographyWidget(parent); });
    // Shown, the page is the real one.
    auto show = [this, page]() -> BibliographyWidget* {
        return m_pages->showPage(page) ? qobject_cast<BibliographyWidget*>(page->data()) : nullptr;
    };
    using Vesk::ApplicationController;
    auto* controller = ApplicationController::instance();
    connect(controller, &ApplicationController::showBibliography, this, [show] { show(); });
    connect(controller, &ApplicationController::showBibliographyById, this, [show](const QString& seriesId) {
        BibliographyWidget* bibliography = show();
        if (bibliography && !seriesId.isEmpty())
            bibliography->showBiblioInfo(QString(), seriesId, QStringLiteral("book"));
    });
    // Sent as (author, series, kind) by the library's list and overview.
    connect(controller, &ApplicationController::showBibliographyInfo, this,
            [show](const QString& authorId, const QString& seriesId, const QString& kind) {
                if (BibliographyWidget* bibliography = show())
                    bibliography->showBiblioInfo(authorId, seriesId, kind);
            });
}

void MainWindow::initBookImport()
{
    using Vesk::ApplicationController;
    if (!Vesk::AppConfig::instance()->hasConfig(Vesk::Feature::ImportBook))
        return;
    auto* import = new Vesk::UI::Library::BookImport(this);
    connect(ApplicationController::instance(), &ApplicationController::addBook, import,
            &Vesk::UI::Library::BookImport::chooseAndImport);
    Vesk::ShortcutManager::getInstance()->addWidget(this, [](Vesk::Shortcut shortcut, bool askOnly) {
        if (shortcut != Vesk::Shortcut::ImportBook)
            return false;
        if (!askOnly)
            emit ApplicationController::instance()->addBook();
        return true;
    });
    // The books that came in are shown where they now are.
    connect(import, &Vesk::UI::Library::BookImport::finished, this,
            [this](const QVector<Vesk::Library::ImportResult>& results) {
                if (std::any_of(results.begin(), results.end(),
                                [](const Vesk::Library::ImportResult& result) { return result.ok; }))
                    activateLibraryPage();
            });
}

void MainWindow::showGallery()
{
    if (!m_gallery) {
        std::shared_ptr<Vesk::ITreeNode> root;
        try {
            root = Vesk::UI::Gallery::GalleryService::getInstance().getTreeRoot();
        } catch (const std::exception&) {
            // A damaged gallery.db shows as an empty gallery.
        }
        auto* gallery = new Vesk::UI::Gallery::GalleryWidget(this);
        gallery->setWindowTitle(vesk::tr("Gallery"));
        gallery->setParentNode(root);
        // In the program's own frame, as its other windows.
        Vesk::UI::Core::Frame* frame = Vesk::UI::Core::Frame::create(gallery, this);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->resize(1064, 640);
        m_gallery = frame;
    }
    m_gallery->show();
    m_gallery->raise();
    m_gallery->activateWindow();
}

void MainWindow::initBookTabs()
{
    Vesk::UI::Core::TabWidget* tabs = m_pages->documentTabWidget;
    // The book shown goes with Ctrl+W, as in other tabbed programs.
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, tabs, [this, tabs] {
        if (framedMainWindow()->currentIndex() == 2 && tabs->count() > 0)
            emit tabs->tabCloseRequested(tabs->currentIndex());
    });

    // Without a book the page says where books come from.
    m_noBookHint = new QLabel(tabs);
    m_noBookHint->setObjectName(QStringLiteral("noBookHint"));
    m_noBookHint->setAlignment(Qt::AlignCenter);
    m_noBookHint->setWordWrap(true);
    m_noBookHint->setTextFormat(Qt::RichText);
    connect(m_noBookHint, &QLabel::linkActivated, this, [this] { activateLibraryPage(); });
    connect(tabs, &QTabWidget::currentChanged, this, [this] { updateNoBookHint(); });
    tabs->installEventFilter(new Vesk::EventFilter(
        QEvent::Resize,
        [this](QObject*, QEvent*) {
            updateNoBookHint();
            return false;
        },
        m_noBookHint));
    updateNoBookHint();
}

void MainWindow::updateNoBookHint()
{
    if (!m_noBookHint)
        return;
    Vesk::UI::Core::TabWidget* tabs = m_pages->documentTabWidget;
    m_noBookHint->setText(
        tr("No book is open. Open one from the <a href=\"library\">library</a>: double-click a book."));
    m_noBookHint->setGeometry(tabs->rect());
    m_noBookHint->setVisible(tabs->count() == 0);
    m_noBookHint->raise();
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateNoBookHint();
    SuperMainWindow::changeEvent(event);
}

MainWindow::~MainWindow()
{
    // Held indices are not left behind: the next start finds the store made.
    if (m_pages->takePhraseIndices)
        m_pages->takePhraseIndices();
    Vesk::Settings::saveObjectSettings(this);
    if (m_pages->veskShopWebEngineWidget)
        m_pages->veskShopWebEngineWidget->deregisterObject(QStringLiteral("myQt"), m_bridge);
    delete ui;
}

Vesk::UI::Core::TabWidget* MainWindow::getDocumentTabWidget()
{
    return m_pages->documentTabWidget;
}

Vesk::UI::Core::TabWidget* MainWindow::getSearchTabWidget()
{
    m_pages->makeFirstSearch();
    return m_pages->searchTabWidget;
}

QWidget* MainWindow::getLibraryWidget()
{
    m_pages->makeLibrary();
    return m_pages->veskWidgetsLibrary;
}

void MainWindow::activateDocumentPage()
{
    framedMainWindow()->setCurrentIndex(2);
}

void MainWindow::activateSearchPage()
{
    framedMainWindow()->setCurrentIndex(3);
    Vesk::UI::Core::showChildWidgetNormal();
}

void MainWindow::activateLibraryPage()
{
    framedMainWindow()->setCurrentIndex(1);
}

Vesk::UI::Core::FramedMainWindow* MainWindow::framedMainWindow() const
{
    return ui->FramedMainWindow;
}

Vesk::UI::WebEngineWidget* MainWindow::storePage() const
{
    // Made when first needed: its page is hidden at the start, and loads
    // only when shown or once the start is over.
    if (m_pages->makeStore())
        m_pages->veskShopWebEngineWidget->registerObject(QStringLiteral("myQt"), m_bridge);
    return m_pages->veskShopWebEngineWidget;
}

void MainWindow::loadStorePageOnce()
{
    if (m_storeLoaded)
        return;
    m_storeLoaded = true;
    storePage()->setUrl(accountUrl());
}

void MainWindow::showEvent(QShowEvent* event)
{
    const bool first = !shownBefore();
    SuperMainWindow::showEvent(event);
    // After the sign-in the base has queued, the last of the jobs that wait
    // for the book's first text.
    if (Vesk::Os::startupTraceOn())
        QTimer::singleShot(0, this, [] { Vesk::Os::startupMarkOnce("event-loop"); });
    if (framedMainWindow()->widget(framedMainWindow()->currentIndex()) == m_pages->page_4)
        loadStorePageOnce();
    else if (!m_storeLoaded)
        QTimer::singleShot(kStoreLoadDelayMs, this, [this] { loadStorePageOnce(); });
    if (askSignIn() && Vesk::Settings::iVeskPersonId().isEmpty())
        emit Vesk::ApplicationController::instance()->login(false);
}

// --- the store page

QUrl MainWindow::accountUrl() const
{
    return StoreCalls::accountUrl(m_returnAddress);
}

void MainWindow::loginUser(const QString& returnAddress)
{
    m_returnAddress = returnAddress;
    if (!Vesk::Settings::iVeskPersonId().isEmpty())
        storePage()->setUrl(accountUrl());
    else
        emit Vesk::ApplicationController::instance()->login(false);
}

void MainWindow::callLogin(bool, const QString&)
{
    storePage()->runJavaScript(QStringLiteral("document.head.innerHTML += '<link rel=\"stylesheet\" "
                                              "href=\"qrc:///Resources/css/applicationStyle.css\">'"),
                               {});
    storePage()->runJavaScript(
        QStringLiteral(
            "document.body.setAttribute(\"class\",document.body.getAttribute(\"class\")+\" scroll \")"),
        {});
}

void MainWindow::download(const QJsonObject& seriesIdJson)
{
    StoreCalls::download(seriesIdJson);
}

void MainWindow::preview(const QJsonObject& seriesIdJson)
{
    StoreCalls::preview(seriesIdJson);
}

void MainWindow::purchase(const QJsonObject& purchase)
{
    StoreCalls::purchase(purchase);
}

void MainWindow::wishListUpdate() {}

void MainWindow::socialNetwork(const QString& network, const QString& address)
{
    StoreCalls::socialNetwork(network, address);
}

void MainWindow::openUrl(const QString& address)
{
    StoreCalls::openUrl(address);
}

QString MainWindow::myBookList()
{
    return StoreCalls::myBookList();
}

// --- the sample book and the log-out

bool MainWindow::installSampleBook()
{
    return SampleBook::install();
}

void MainWindow::openSampleBook()
{
    SampleBook::open(*this);
}

void MainWindow::restartAfterLogout()
{
    Vesk::CoreApplication::restart(
        {QString::fromLatin1(Vesk::CommandLine::optionName(Vesk::CommandLine::reset_data))});
    // The new run starts once this one has ended.
    QCoreApplication::exit(0);
}

// --- saved state

QDataStream& operator<<(QDataStream& stream, const MainWindow& window)
{
    stream << static_cast<const AppBase::BaseMainWindow&>(window);
    Vesk::Serialization::serialize(stream, *window.framedMainWindow());
    return stream;
}

QDataStream& operator>>(QDataStream& stream, MainWindow& window)
{
    stream >> static_cast<AppBase::BaseMainWindow&>(window);
    if (stream.status() == QDataStream::Ok)
        Vesk::Serialization::deserialize(stream, *window.framedMainWindow());
    return stream;
}

