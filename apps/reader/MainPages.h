#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace Vesk::UI {
class WebEngineWidget;
namespace Core {
class FramedMainWindow;
class TabWidget;
} // namespace Core
namespace Library {
class LibraryWidget;
}
} // namespace Vesk::UI

// The reader's main window's pages in its main tabs. The form's four pages,
// of which the window keeps what it uses later. The pages are built where
// they end up, in the main tabs' page stack, and so is the search tabs'
// first tab: a tree built elsewhere and moved in has the style sheets go
// over all of it again. The library, the search tabs' first tab, the pages
// of tools and the store's view are made when they are first needed.
class MainPages
{
public:
    // Builds the store page, the library's stand-in, "View" and "Search" in
    // the framed window.
    void build(Vesk::UI::Core::FramedMainWindow* framed);
    // Makes the store's view in its page; false when it was made before.
    bool makeStore();
    // Makes the library's page in its stand-in's place, if it is not made
    // yet.
    void makeLibrary();
    // Makes the search tabs' first tab, a new search, if it is not made yet.
    void makeFirstSearch();
    // A page in the main tabs that is built when it is first shown, by
    // `make` under the parent given: the tabs' page stack, where it stays
    // (moved in, it would have the style sheets go over all of it again).
    // The result points to the page's stand-in until then, to the page
    // after.
    using PageHolder = std::shared_ptr<QPointer<QWidget>>;
    PageHolder addPageWhenShown(const char* name, std::function<QString()> title,
                                std::function<QWidget*(QWidget* parent)> make);
    // Shows a page added by addPageWhenShown, building it if need be; false
    // when it is gone.
    bool showPage(const PageHolder& page);

    QWidget* page_4 = nullptr;
    // The library's page until it is made.
    QWidget* libraryStandIn = nullptr;
    // The store's view until makeStore, null.
    Vesk::UI::WebEngineWidget* veskShopWebEngineWidget = nullptr;
    Vesk::UI::Library::LibraryWidget* veskWidgetsLibrary = nullptr;
    Vesk::UI::Core::TabWidget* documentTabWidget = nullptr;
    Vesk::UI::Core::TabWidget* searchTabWidget = nullptr;
    // The search tabs' first tab until it is made.
    QWidget* firstSearchStandIn = nullptr;
    // Takes the phrase indices held since the window's start into their
    // store; once.
    std::function<void()> takePhraseIndices;

private:
    Vesk::UI::Core::FramedMainWindow* m_framed = nullptr;
};
