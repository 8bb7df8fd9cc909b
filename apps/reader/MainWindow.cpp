#include "apps/reader/MainWindow.h"

#include "apps/reader/BookStore.h"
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
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"
#include "Vesk/UI/Gallery/GalleryService/GalleryService.h"
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidget.h"
#include "Vesk/UI/Library/BookImport/BookImport.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"
#include "Vesk/UI/PhraseIndices/PhraseIndicesWidget/PhraseIndicesWidget.h"
#include "Vesk/UI/Search/DocumentSearchSettings.h"
#include "Vesk/UI/Search/SearchTabWidget.h"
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
#include "core/library/DownloadQueue.h"
#include "core/library/ImportQueue.h"
#include "core/library/LibraryService.h"
#include "core/library/PhraseIndexImports.h"
#include "core/research/NoteManager.h"
#include "core/serialization/Serialization.h"
#include "core/service/Network.h"
#include "core/service/ReplyHandler.h"
#include "core/service/Requests.h"
#include "core/settings/AppConfig.h"
#include "core/settings/ServiceConfig.h"
#include "core/settings/Settings.h"
#include "core/settings/StringResource.h"
#include "platform/os/Desktop.h"
#include "platform/os/qtfree/StartupTrace.h"
#include "Vesk/UI/Core/Application/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const Vesk::UI::Core::StaticInvoker registration([] {
    Vesk::UI::queueSerializableObjectRegistration<MainWindow>();
});

// Edition properties: the store page's address and its version.
constexpr int kDefaultStoreVersion = 2;
// After the window is shown: the first book page has been drawn by then.
constexpr int kStoreLoadDelayMs = 2000;
// Enough for the sample book's import at the first start.
constexpr int kSampleBookPageHoldMs = 5000;
// The sample book's import runs while the window is built and is over by
// its end; a slower one is not waited for longer than this.
constexpr int kSampleBookImportWaitMs = 1000;

const QString kSampleSeriesId = QStringLiteral("00001");

// The store's address and version, read once per run.
struct StoreAddress
{
    QString base;
    int version = kDefaultStoreVersion;
};

const StoreAddress& storeAddress()
{
    static const StoreAddress address = [] {
        StoreAddress a;
        auto* config = Vesk::AppConfig::instance();
        a.base = config->getPropertyValue(Vesk::EditionProperty::StoreAddress);
        if (a.base.isEmpty())
            a.base = Vesk::ServiceConfig::host(QStringLiteral("store")) + QStringLiteral("/account/desktop");
        bool ok = false;
        const int version = config->getPropertyValue(Vesk::EditionProperty::StoreVersion).toInt(&ok, 10);
        a.version = ok && version > 0 ? version : kDefaultStoreVersion;
        return a;
    }();
    return address;
}

// Stands in the main tabs for a page that is built when it is first shown
// (MainWindow::addPageWhenShown): most starts never open it. It has the
// page's name and title, so the tab looks and reads as the page's.
class PendingPage : public QWidget
{
public:
    PendingPage(const char* name, std::function<QString()> title) : m_title(std::move(title))
    {
        setObjectName(QLatin1String(name));
        setWindowTitle(m_title());
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            setWindowTitle(m_title());
        QWidget::changeEvent(event);
    }

private:
    std::function<QString()> m_title;
};

QVBoxLayout* bareLayout(QWidget* holder, const char* name, int top = 0)
{
    auto* layout = new QVBoxLayout(holder);
    layout->setSpacing(0);
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(0, top, 0, 0);
    return layout;
}

// Keeps a page's title, and so its main tab's, in the language shown: the
// page itself knows only the text it was given.
void keepTitleTranslated(QWidget* page, std::function<QString()> title)
{
    page->setWindowTitle(title());
    page->installEventFilter(new Vesk::EventFilter(
        QEvent::LanguageChange,
        [page, title = std::move(title)](QObject* watched, QEvent*) {
            if (watched == page)
                page->setWindowTitle(title());
            return false;
        },
        page));
}

QString libraryTitle()
{
    return QCoreApplication::translate("MainWindow", "library");
}

QWidget* namedWidget(QWidget* parent, const char* name)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// The form's four pages, of which the window keeps what it uses later. The
// store page, "View" and "Search" are built where they end up, in the main
// tabs' page stack, and so is the search tabs' first tab: a tree built
// elsewhere and moved in has the style sheets go over all of it again. The
// library is still built in the framed window and moved: built in place,
// its list and overview split differently on the screen.
struct MainWindow::Pages
{
    QWidget* page_4 = nullptr;
    // The library's page until it is made.
    QWidget* libraryStandIn = nullptr;
    Vesk::UI::WebEngineWidget* veskShopWebEngineWidget = nullptr;
    Vesk::UI::Library::LibraryWidget* veskWidgetsLibrary = nullptr;
    Vesk::UI::Core::TabWidget* documentTabWidget = nullptr;
    Vesk::UI::Core::TabWidget* searchTabWidget = nullptr;
    // The search tabs' first tab until it is made.
    QWidget* firstSearchStandIn = nullptr;
    // Takes the phrase indices held since the window's start into their
    // store; once.
    std::function<void()> takePhraseIndices;
};

void MainWindow::buildPages()
{
    using Vesk::UI::Core::TabWidget;
    Vesk::UI::Core::FramedMainWindow* framed = framedMainWindow();
    QWidget* stack = framed->pageParent();
    Pages& p = *m_pages;

    p.page_4 = namedWidget(stack, "page_4");
    keepTitleTranslated(p.page_4, [] { return QCoreApplication::translate("MainWindow", "Vesk Shop"); });
    auto* storeLayout = bareLayout(p.page_4, "verticalLayout_5");
    p.veskShopWebEngineWidget = new Vesk::UI::WebEngineWidget(p.page_4);
    p.veskShopWebEngineWidget->setObjectName(QStringLiteral("veskShopWebEngineWidget"));
    p.veskShopWebEngineWidget->setCancelButtonVisibility(false);
    storeLayout->addWidget(p.veskShopWebEngineWidget);
    framed->addPage(p.page_4);
    Vesk::Os::startupMark("form-store");

    // The library itself is made by makeLibrary.
    p.libraryStandIn = new PendingPage("page", libraryTitle);
    framed->addPage(p.libraryStandIn);
    Vesk::Os::startupMark("form-library");

    QWidget* viewPage = namedWidget(stack, "page_2");
    keepTitleTranslated(viewPage, [] { return QCoreApplication::translate("MainWindow", "View"); });
    auto* viewPageLayout = bareLayout(viewPage, "verticalLayout_3");
    QWidget* viewHolder = namedWidget(viewPage, "viewWidget");
    viewHolder->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
    viewHolder->setProperty("veskBackground", 1);
    auto* viewLayout = bareLayout(viewHolder, "verticalLayout_7", 11);
    p.documentTabWidget = new TabWidget(viewHolder);
    p.documentTabWidget->setObjectName(QStringLiteral("documentTabWidget"));
    p.documentTabWidget->setElideMode(Qt::ElideRight);
    p.documentTabWidget->setTabsClosable(true);
    p.documentTabWidget->setMovable(true);
    p.documentTabWidget->setVisiblePlusButton(false);
    p.documentTabWidget->setRemainLastTab(false);
    // The book tabs' template page would be taken out again at once.
    p.documentTabWidget->setTemplateMetaObject(&Vesk::UI::Document::DocumentTabWidget::staticMetaObject);
    viewLayout->addWidget(p.documentTabWidget);
    viewPageLayout->addWidget(viewHolder);
    framed->addPage(viewPage);
    Vesk::Os::startupMark("form-view");

    QWidget* searchPage = namedWidget(stack, "page_3");
    keepTitleTranslated(searchPage, [] { return QCoreApplication::translate("MainWindow", "Search"); });
    searchPage->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
    auto* searchPageLayout = bareLayout(searchPage, "verticalLayout_4", 10);
    QWidget* searchHolder = namedWidget(searchPage, "widget");
    auto* searchLayout = bareLayout(searchHolder, "verticalLayout_10");
    p.searchTabWidget = new TabWidget(searchHolder);
    p.searchTabWidget->setObjectName(QStringLiteral("searchTabWidget"));
    p.searchTabWidget->setTabsClosable(true);
    p.searchTabWidget->setMovable(false);
    p.searchTabWidget->setVisiblePlusButton(true);
    p.searchTabWidget->setRemainLastTab(true);
    // The search tabs' template stays as their first tab, a new search. That
    // tab is made when the page is first reached (makeFirstSearch); till then
    // a bare tab holds its place, so that saved tabs and the current one come
    // back where they were.
    p.searchTabWidget->setTemplateMetaObject(&Vesk::UI::Search::SearchTabWidget::staticMetaObject,
                                             QStringLiteral("search"));
    p.firstSearchStandIn = namedWidget(Vesk::UI::Core::tabPageParent(p.searchTabWidget), "tab_3");
    p.searchTabWidget->insertTab(0, p.firstSearchStandIn, vesk::tr("new books search"));
    searchLayout->addWidget(p.searchTabWidget);
    searchPageLayout->addWidget(searchHolder);
    framed->addPage(searchPage);
    p.searchTabWidget->setCurrentIndex(0);
}

void MainWindow::makeLibrary()
{
    Pages& p = *m_pages;
    QPointer<QWidget> standIn = p.libraryStandIn;
    p.libraryStandIn = nullptr;
    Vesk::UI::Core::FramedMainWindow* framed = framedMainWindow();
    const int at = standIn ? framed->indexOf(standIn) : -1;
    if (at < 0)
        return;
    QWidget* libraryPage = namedWidget(framed, "page"); // see Pages
    keepTitleTranslated(libraryPage, libraryTitle);
    auto* libraryPageLayout = bareLayout(libraryPage, "verticalLayout_2");
    QWidget* libraryHolder = namedWidget(libraryPage, "libraryWidget");
    auto* libraryLayout = bareLayout(libraryHolder, "verticalLayout_6");
    p.veskWidgetsLibrary = new Vesk::UI::Library::LibraryWidget(libraryHolder);
    p.veskWidgetsLibrary->setObjectName(QStringLiteral("veskWidgetsLibrary"));
    libraryLayout->addWidget(p.veskWidgetsLibrary);
    libraryPageLayout->addWidget(libraryHolder);
    // In the stand-in's place; to the tabs' listeners the page shown stays
    // the same one.
    QTabWidget* tabs = framed->getMainWindow()->getTabWidget();
    const bool shown = tabs->currentIndex() == at;
    {
        const QSignalBlocker quiet(tabs);
        framed->insertPage(at, libraryPage);
        if (shown)
            tabs->setCurrentIndex(at);
        framed->removePage(at + 1);
    }
    standIn->hide();
    standIn->deleteLater();
}

void MainWindow::makeFirstSearch()
{
    Pages& p = *m_pages;
    QPointer<QWidget> standIn = p.firstSearchStandIn;
    p.firstSearchStandIn = nullptr;
    if (!standIn)
        return;
    Vesk::UI::Core::TabWidget* tabs = p.searchTabWidget;
    const int at = tabs->indexOf(standIn);
    if (at >= 0) {
        const bool shown = tabs->currentIndex() == at;
        auto* firstSearch = new Vesk::UI::Search::SearchTabWidget(Vesk::UI::Core::tabPageParent(tabs));
        firstSearch->setObjectName(QStringLiteral("tab_3"));
        firstSearch->setProperty("initTab", QStringLiteral("search"));
        tabs->insertTab(at, firstSearch, QString());
        if (shown)
            tabs->setCurrentIndex(at);
        tabs->removeTab(at + 1);
    }
    standIn->deleteLater();
}

MainWindow::MainWindow(const QString& windowId, const QString& page1ResourceFilePath, QWidget* parent)
    : SuperMainWindow(windowId, parent), ui(new Ui::MainWindow), m_pages(std::make_unique<Pages>())
{
    // A restored book tab shows its text as the window shows: the engine's
    // process for its page starts now and readies itself while the window
    // is built (the page's load waits for the event loop).
    Vesk::UI::Core::prepareTextViewPage(this);
    // Before anything imports: see initPhraseIndices.
    Vesk::Library::holdPhraseIndexImports();
    // The first start imports the sample book on the imports' thread while
    // the window is built.
    const bool sampleBookImporting = installSampleBook();
    // Before the pages: the search tab asks for the book search's settings.
    Vesk::UI::Search::DocumentSearchSettings::registerSearchSettingsFactoryMethod();
    ui->setupUi(this);
    buildPages();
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
    storePage()->registerObject(QStringLiteral("myQt"), m_bridge);
    // The store's page would start a web engine process of its own and its
    // connection check while the book's view starts: it waits for either
    // its own showing or the start being over.
    QTabWidget* mainTabs = framedMainWindow()->getMainWindow()->getTabWidget();
    connect(mainTabs, &QTabWidget::currentChanged, this, [this, mainTabs](int index) {
        if (mainTabs->widget(index) == m_pages->page_4)
            loadStorePageOnce();
    });
    // The first search tab is made as its page is shown, and otherwise once
    // the book shown at the start has its first text drawn, last (see
    // showEvent).
    connect(mainTabs, &QTabWidget::currentChanged, this, [this, mainTabs](int index) {
        QWidget* page = mainTabs->widget(index);
        if (page && page->isAncestorOf(m_pages->searchTabWidget))
            makeFirstSearch();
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
        makeLibrary();
    connect(mainTabs, &QTabWidget::currentChanged, this, [this, mainTabs](int index) {
        if (m_pages->libraryStandIn && mainTabs->widget(index) == m_pages->libraryStandIn)
            makeLibrary();
    });
    afterFirstText([this] { makeLibrary(); });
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
    PageHolder first;
    for (const PhraseIndicesWidget::PageCategories& page : PhraseIndicesWidget::pagesOf(0)) {
        const QByteArray title = page.title.toUtf8();
        const PageHolder added = addPageWhenShown(
            "PhraseIndices", [title] { return vesk::tr(title.constData()); },
            [this, page] {
                m_pages->takePhraseIndices();
                return new PhraseIndicesWidget(page.categories, 0, page.title, framedMainWindow());
            });
        if (!first)
            first = added;
    }
    if (!first)
        return;
    // The menu's entry leads to the first of the pages.
    connect(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::showPhraseIndices, this,
            [this, first] { showPage(first); });
}

void MainWindow::initSubjectTrees()
{
    // A page of its own while the installation has the subject trees.
    if (!Vesk::UI::SubjectTree::SubjectTreeService::getInstance().getTreeRoot())
        return;
    const auto title = [] { return vesk::tr("Subject Trees"); };
    addPageWhenShown("SubjectTree", title, [this, title] {
        auto* page = new Vesk::UI::SubjectTree::SubjectTreeWidget(this);
        page->setWindowTitle(title());
        return page;
    });
}

MainWindow::PageHolder MainWindow::addPageWhenShown(const char* name, std::function<QString()> title,
                                                    std::function<QWidget*()> make)
{
    auto* standIn = new PendingPage(name, title);
    auto holder = std::make_shared<QPointer<QWidget>>(standIn);
    framedMainWindow()->addPage(standIn);
    QTabWidget* tabs = framedMainWindow()->getMainWindow()->getTabWidget();
    connect(tabs, &QTabWidget::currentChanged, standIn,
            [this, tabs, standIn, make, holder, title](int index) {
                if (tabs->widget(index) != standIn)
                    return;
                QWidget* page = make();
                keepTitleTranslated(page, title);
                *holder = page;
                // The page takes the stand-in's place while the stand-in is the page
                // shown; to the tabs' listeners the page shown stays the same one.
                const QSignalBlocker quiet(tabs);
                framedMainWindow()->insertPage(index, page);
                tabs->setCurrentIndex(index);
                framedMainWindow()->removePage(index + 1);
                standIn->hide();
                standIn->deleteLater();
            });
    return holder;
}

bool MainWindow::showPage(const PageHolder& page)
{
    const int index = page && *page ? framedMainWindow()->indexOf(*page) : -1;
    if (index < 0)
        return false;
    framedMainWindow()->setCurrentIndex(index);
    return true;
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
    const PageHolder page = addPageWhenShown(
        "SubjectForm", [] { return QCoreApplication::translate("SubjectForm", "Subjects"); },
        [this, bookTitle] {
            auto* page = new Vesk::UI::Subject::SubjectWidget(framedMainWindow());
            page->setFuncBookIdToTitle(bookTitle);
            return page;
        });
    // The text menus' "Search In Subjects" shows the page searching the
    // words; the page is built then if it is not yet.
    Vesk::UI::Core::TextContextMenu::ShowSubjectSearchMenu = true;
    connect(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::searchTextInSubject, this,
            [this, page](const QString& text) {
                if (!showPage(page))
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
    const PageHolder page = addPageWhenShown(
        "Bibliography", [] { return vesk::tr("Bibliography"); },
        [this] { return new BibliographyWidget(framedMainWindow()); });
    // Shown, the page is the real one.
    auto show = [this, page]() -> BibliographyWidget* {
        return showPage(page) ? qobject_cast<BibliographyWidget*>(page->data()) : nullptr;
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
    storePage()->deregisterObject(QStringLiteral("myQt"), m_bridge);
    delete ui;
}

Vesk::UI::Core::TabWidget* MainWindow::getDocumentTabWidget()
{
    return m_pages->documentTabWidget;
}

Vesk::UI::Core::TabWidget* MainWindow::getSearchTabWidget()
{
    makeFirstSearch();
    return m_pages->searchTabWidget;
}

QWidget* MainWindow::getLibraryWidget()
{
    makeLibrary();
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
    if (first)
        afterFirstText([this] { makeFirstSearch(); });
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
    // The query's values are encoded, so that neither the person id nor the
    // page's return address can add to or end the query.
    const StoreAddress& store = storeAddress();
    QUrl url(store.base, QUrl::TolerantMode);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("version"), QString::number(store.version));
    query.addQueryItem(QStringLiteral("iveskid"),
                       QString::fromLatin1(QUrl::toPercentEncoding(Vesk::Settings::iVeskPersonId())));
    query.addQueryItem(QStringLiteral("returnurl"),
                       QString::fromLatin1(QUrl::toPercentEncoding(m_returnAddress)));
    url.setQuery(query);
    return url;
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
    const QString seriesId = seriesIdJson.value(QStringLiteral("BookId")).toString();
    if (!Vesk::Library::LibraryService::getInstance()->getSeries(seriesId)) {
        // The library learns of the book from its description, which may
        // arrive after its volumes are queued.
        namespace Content = Vesk::Service::Content;
        const QNetworkRequest request =
            Content::Request::subjectsByBookList({seriesId}, QDateTime(QDate(2015, 1, 1), QTime(0, 0)));
        if (QNetworkReply* reply = Vesk::Service::send(request, true))
            Vesk::Service::IReplyHandler::handle(reply, [](QNetworkReply* finished) {
                if (finished->error() != QNetworkReply::NoError)
                    return;
                const QMap<QString, QString> subjects =
                    Content::Reply::BookSubjects(finished->readAll()).data().getSeriesSubjects();
                if (!subjects.isEmpty())
                    emit Vesk::ApplicationController::instance()->importBookInfoXmls({}, subjects, {}, {});
            });
    }
    const int count = seriesIdJson.value(QStringLiteral("VolumeCount")).toInt();
    if (count <= 0)
        return;
    const QString title = seriesIdJson.value(QStringLiteral("Title")).toString();
    Vesk::Library::IDownloadQueue* queue = Vesk::Library::IDownloadQueue::instance();
    int number = 0;
    for (const QJsonValue& element : seriesIdJson.value(QStringLiteral("VolumeList")).toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject volume = element.toObject();
        const QString volumeId = volume.value(QStringLiteral("VolumeId")).toString();
        const int format = volume.value(QStringLiteral("VolumeDocFormat")).toInt();
        ++number;
        // The number is appended, not substituted: a title of the store
        // that holds "%1" stays as it is.
        const QString volumeTitle =
            count > 1 ? title + QStringLiteral(" - ") + QString::number(number) : title;
        // The manager refuses an id that could not name a file.
        queue->addItem(volumeTitle, docFormatToDownloadItemType(format), volumeId, QStringLiteral("1.0"),
                       std::nullopt);
    }
    queue->exec();
}

void MainWindow::preview(const QJsonObject& seriesIdJson)
{
    emit Vesk::ApplicationController::instance()->openSeries(
        {seriesIdJson.value(QStringLiteral("BookId")).toString()});
}

void MainWindow::purchase(const QJsonObject&)
{
    emit Vesk::ApplicationController::instance()->libraryDataUpdated();
}

void MainWindow::wishListUpdate() {}

void MainWindow::socialNetwork(const QString& network, const QString& address)
{
    QString pattern;
    if (network == QLatin1String("telegram"))
        pattern = Vesk::ServiceConfig::host(QStringLiteral("telegram")) + QStringLiteral("/share/url?url=%1");
    else if (network == QLatin1String("linkedin"))
        pattern = Vesk::ServiceConfig::host(QStringLiteral("linkedin")) +
                  QStringLiteral("/shareArticle?mini=true&url=%1");
    else
        return;
    // The shared address is one value of the query.
    Vesk::Os::Desktop::instance()->openExternal(
        QUrl(pattern.arg(QString::fromLatin1(QUrl::toPercentEncoding(address)))));
}

void MainWindow::openUrl(const QString& address)
{
    // Only web and mail addresses: the page cannot have other kinds of
    // address (files, programs' own schemes) opened on the user's machine.
    Vesk::Os::Desktop::instance()->openExternal(QUrl(address));
}

QString MainWindow::myBookList()
{
    QJsonArray ids;
    for (const QString& id : Vesk::Library::LibraryService::getInstance()->getDownloadedSeries())
        ids.append(id);
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Indented));
}

// --- the sample book and the log-out

namespace {

bool hasSampleBook()
{
    auto* library = Vesk::Library::LibraryService::getInstance();
    return library->getSeries(kSampleSeriesId) &&
           library->getNumberOfDownloadedVolumesBySeriesId(kSampleSeriesId) >= 1;
}

} // namespace

bool MainWindow::installSampleBook()
{
    auto* library = Vesk::Library::LibraryService::getInstance();
    const QString volumeId = QStringLiteral("%1_001").arg(kSampleSeriesId);
    if (library->isDocumentDownloaded(volumeId))
        return false;
    const QString resource = QStringLiteral(":/ReaderApp/%1.mbk").arg(volumeId);
    if (!QFileInfo::exists(resource))
        return false;
    const QString fileName = Vesk::Settings::getDownloadFullFileName(Vesk::DownloadItemType::Book, volumeId);
    if (fileName.isEmpty())
        return false;
    // The notes' and page marks' files are otherwise made, on the main
    // thread, by the book's tab before its first text: made first on the
    // imports' thread, which the tab waits for (openSampleBook), they are
    // found. Every thread has a connection of its own to them. The shipped
    // subject database is copied there too, mostly before the window asks.
    Vesk::Library::ImportQueue::shared().add([] {
        Vesk::SubjectSettings::getSubjectIndicesDB();
        try {
            Vesk::Research::NoteManager::getInstance()->database();
            Vesk::Library::LibraryService::getInstance()->getPageMarks(QString());
        } catch (const std::exception& e) {
            // The tab tries again as it opens.
            qWarning("The notes or page marks cannot be opened yet: %s", e.what());
        }
    });
    // Copied on the imports' thread, before the import that the report
    // below queues there: the window is built meanwhile. A copy that fails
    // leaves no package (neither a part nor an older one), and the import
    // finds no book then.
    Vesk::Library::ImportQueue::shared().add([resource, fileName] {
        QFile source(resource);
        QFile file(fileName);
        const bool opened = source.open(QIODevice::ReadOnly) &&
                            QDir().mkpath(QFileInfo(fileName).absolutePath()) &&
                            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (opened && file.write(source.readAll()) == source.size())
            return;
        qWarning("The sample book cannot be copied to %s: %s", qPrintable(fileName),
                 qPrintable(file.errorString()));
        file.close();
        QFile::remove(fileName);
    });
    emit Vesk::ApplicationController::instance()->downloadCompleted(Vesk::DownloadItemType::Book, volumeId,
                                                                    QFileInfo(fileName).absoluteFilePath());
    return true;
}

void MainWindow::openSampleBook()
{
    // Done while the window was built, as it mostly is: the tab opens now,
    // as a tab the last run left open does, so its view takes the page
    // started ahead and the window is first drawn with it.
    if (Vesk::Library::LibraryService::waitForDownloadImports(kSampleBookImportWaitMs) && hasSampleBook()) {
        addNewDocumentById(kSampleSeriesId);
        return;
    }
    using Vesk::ApplicationController;
    auto* controller = ApplicationController::instance();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(controller, &ApplicationController::libraryDataUpdated, this, [this, connection] {
        if (!hasSampleBook())
            return;
        QObject::disconnect(*connection);
        addNewDocumentById(kSampleSeriesId);
    });
    // The book's tab opens once the import is done, after the event loop
    // has run: the page started for it waits that long rather than being
    // let go and started again then.
    Vesk::UI::Core::holdPreparedTextViewPage(kSampleBookPageHoldMs);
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
