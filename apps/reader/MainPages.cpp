#include "apps/reader/MainPages.h"

#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/MainWindowWidget/MainWindowWidget.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/WebEngine/WebEngineWidget.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"
#include "Vesk/UI/Search/SearchTabWidget.h"

#include "core/base/EventFilter.h"
#include "core/i18n/Translation.h"
#include "platform/os/qtfree/StartupTrace.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Stands in the main tabs for a page that is built when it is first shown
// (MainPages::addPageWhenShown): most starts never open it. It has the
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
    // A function rather than a text, because the wording has to be looked up again whenever the
    // language changes.
    std::function<QString()> m_title;
};

// The top margin is the only one a caller can set: the book tabs sit 11 pixels down, the search
// page's content 10.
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
    // The filter is a child of the page, so it cannot outlive the page pointer it captures. It
    // returns false to let the page handle the event as well.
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

void MainPages::build(Vesk::UI::Core::FramedMainWindow* framed)
{
    using Vesk::UI::Core::TabWidget;
    m_framed = framed;
    // The order of the addPage calls below is relied on elsewhere: MainWindow switches to the
    // library, "View" and "Search" by the fixed indices 1, 2 and 3. A page added between them
    // would send those switches to the wrong place.
    QWidget* stack = framed->pageParent();

    page_4 = namedWidget(stack, "page_4");
    keepTitleTranslated(page_4, [] { return QCoreApplication::translate("MainWindow", "Vesk Shop"); });
    // The store's view is made by makeStore.
    bareLayout(page_4, "verticalLayout_5");
    framed->addPage(page_4);
    Vesk::Os::startupMark("form-store");

    // The library itself is made by makeLibrary.
    libraryStandIn = new PendingPage("page", libraryTitle);
    framed->addPage(libraryStandIn);
    Vesk::Os::startupMark("form-library");

    QWidget* viewPage = namedWidget(stack, "page_2");
    keepTitleTranslated(viewPage, [] { return QCoreApplication::translate("MainWindow", "View"); });
    auto* viewPageLayout = bareLayout(viewPage, "verticalLayout_3");
    QWidget* viewHolder = namedWidget(viewPage, "viewWidget");
    viewHolder->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
    viewHolder->setProperty("veskBackground", 1);
    auto* viewLayout = bareLayout(viewHolder, "verticalLayout_7", 11);
    documentTabWidget = new TabWidget(viewHolder);
    documentTabWidget->setObjectName(QStringLiteral("documentTabWidget"));
    documentTabWidget->setElideMode(Qt::ElideRight);
    documentTabWidget->setTabsClosable(true);
    documentTabWidget->setMovable(true);
    documentTabWidget->setVisiblePlusButton(false);
    documentTabWidget->setRemainLastTab(false);
    // The book tabs' template page would be taken out again at once.
    documentTabWidget->setTemplateMetaObject(&Vesk::UI::Document::DocumentTabWidget::staticMetaObject);
    viewLayout->addWidget(documentTabWidget);
    viewPageLayout->addWidget(viewHolder);
    framed->addPage(viewPage);
    Vesk::Os::startupMark("form-view");

    QWidget* searchPage = namedWidget(stack, "page_3");
    keepTitleTranslated(searchPage, [] { return QCoreApplication::translate("MainWindow", "Search"); });
    searchPage->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
    auto* searchPageLayout = bareLayout(searchPage, "verticalLayout_4", 10);
    QWidget* searchHolder = namedWidget(searchPage, "widget");
    auto* searchLayout = bareLayout(searchHolder, "verticalLayout_10");
    searchTabWidget = new TabWidget(searchHolder);
    searchTabWidget->setObjectName(QStringLiteral("searchTabWidget"));
    searchTabWidget->setTabsClosable(true);
    searchTabWidget->setMovable(false);
    searchTabWidget->setVisiblePlusButton(true);
    searchTabWidget->setRemainLastTab(true);
    // The search tabs' template stays as their first tab, a new search. That
    // tab is made when the page is first reached (makeFirstSearch); till then
    // a bare tab holds its place, so that saved tabs and the current one come
    // back where they were.
    searchTabWidget->setTemplateMetaObject(&Vesk::UI::Search::SearchTabWidget::staticMetaObject,
                                           QStringLiteral("search"));
    firstSearchStandIn = namedWidget(Vesk::UI::Core::tabPageParent(searchTabWidget), "tab_3");
    searchTabWidget->insertTab(0, firstSearchStandIn, vesk::tr("new books search"));
    searchLayout->addWidget(searchTabWidget);
    searchPageLayout->addWidget(searchHolder);
    framed->addPage(searchPage);
    searchTabWidget->setCurrentIndex(0);
}

bool MainPages::makeStore()
{
    // The pointer doubles as the "already made" mark. The true returned once tells the caller that
    // the view is new and still needs its bridge object registered.
    if (veskShopWebEngineWidget)
        return false;
    veskShopWebEngineWidget = new Vesk::UI::WebEngineWidget(page_4);
    veskShopWebEngineWidget->setObjectName(QStringLiteral("veskShopWebEngineWidget"));
    veskShopWebEngineWidget->setCancelButtonVisibility(false);
    page_4->layout()->addWidget(veskShopWebEngineWidget);
    return true;
}

void MainPages::makeLibrary()
{
    QPointer<QWidget> standIn = libraryStandIn;
    libraryStandIn = nullptr;
    Vesk::UI::Core::FramedMainWindow* framed = m_framed;
    const int at = standIn ? framed->indexOf(standIn) : -1;
    if (at < 0)
        return;
    QWidget* libraryPage = namedWidget(framed->pageParent(), "page");
    keepTitleTranslated(libraryPage, libraryTitle);
    auto* libraryPageLayout = bareLayout(libraryPage, "verticalLayout_2");
    QWidget* libraryHolder = namedWidget(libraryPage, "libraryWidget");
    auto* libraryLayout = bareLayout(libraryHolder, "verticalLayout_6");
    veskWidgetsLibrary = new Vesk::UI::Library::LibraryWidget(libraryHolder);
    veskWidgetsLibrary->setObjectName(QStringLiteral("veskWidgetsLibrary"));
    libraryLayout->addWidget(veskWidgetsLibrary);
    libraryPageLayout->addWidget(libraryHolder);
    // In the stand-in's place; to the tabs' listeners the page shown stays
    // the same one.
    QTabWidget* tabs = framed->getMainWindow()->getTabWidget();
    const bool shown = tabs->currentIndex() == at;
    {
        // Without the block, the steps in between would reach the currentChanged listeners as page
        // switches. It ends with this scope, once the indices are settled.
        const QSignalBlocker quiet(tabs);
        framed->insertPage(at, libraryPage);
        if (shown)
            tabs->setCurrentIndex(at);
        framed->removePage(at + 1);
    }
    // Taking a page out of the tabs does not delete it, so it is hidden and deleted here. The
    // deletion waits for the event loop because this may run inside a currentChanged handler.
    standIn->hide();
    standIn->deleteLater();
}

void MainPages::makeFirstSearch()
{
    // Cleared first as in makeLibrary. That matters more here, as the tabs' signals are not
    // blocked during the exchange.
    QPointer<QWidget> standIn = firstSearchStandIn;
    firstSearchStandIn = nullptr;
    if (!standIn)
        return;
    Vesk::UI::Core::TabWidget* tabs = searchTabWidget;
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

MainPages::PageHolder MainPages::addPageWhenShown(const char* name, std::function<QString()> title,
                                                  std::function<QWidget*(QWidget* parent)> make)
{
    auto* standIn = new PendingPage(name, title);
    // Shared by the caller and the handler below, so the caller sees the exchange without being
    // told. The QPointer inside turns null if the widget is destroyed, which showPage reports as
    // false.
    auto holder = std::make_shared<QPointer<QWidget>>(standIn);
    Vesk::UI::Core::FramedMainWindow* framed = m_framed;
    framed->addPage(standIn);
    QTabWidget* tabs = framed->getMainWindow()->getTabWidget();
    QObject::connect(tabs, &QTabWidget::currentChanged, standIn,
            [framed, tabs, standIn, make, holder, title](int index) {
                // Compared by widget, not by a remembered index, since pages put in or taken out
                // elsewhere can move this one.
                if (tabs->widget(index) != standIn)
                    return;
                // The result is used without a check, so the function given must return a page,
                // never null.
                QWidget* page = make(framed->pageParent());
                keepTitleTranslated(page, title);
                *holder = page;
                // The page takes the stand-in's place while the stand-in is the page
                // shown; to the tabs' listeners the page shown stays the same one.
                const QSignalBlocker quiet(tabs);
                framed->insertPage(index, page);
                tabs->setCurrentIndex(index);
                framed->removePage(index + 1);
                standIn->hide();
                // Deleting at once would destroy the context object of the handler that is still
                // running.
                standIn->deleteLater();
            });
    return holder;
}

bool MainPages::showPage(const PageHolder& page)
{
    // An empty holder, a destroyed page and one no longer in the tabs all end up as -1.
    const int index = page && *page ? m_framed->indexOf(*page) : -1;
    if (index < 0)
        return false;
    // For a page not built yet, this switch sets off the handler from addPageWhenShown, which runs
    // before the call returns. On true the holder thus already points to the real page, and
    // callers cast it to its own type straight away.
    m_framed->setCurrentIndex(index);
    return true;
}
