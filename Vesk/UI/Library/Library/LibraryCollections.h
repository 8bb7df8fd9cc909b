#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QEvent;
class QMenu;
class QModelIndex;
class QPoint;

namespace Vesk::Library {
class Domain;
}

namespace Vesk::UI::Library {

class DomainDialog;
class LibraryWidget;

// The library page's collections: the tree and the menu of them, the one
// shown with its title (renamed where it is the user's), making, removing
// and renaming the user's own, and books added to or taken out of them.
class LibraryCollections : public QObject
{
public:
    LibraryCollections(LibraryWidget& page, bool designer);
    ~LibraryCollections() override;

    // The collection shown; null before the page has a model.
    const std::shared_ptr<Vesk::Library::Domain>& current() const { return m_current; }
    // Shows the collection's books; with `reset` the views hear of it even
    // when the ids are the same.
    void show(std::shared_ptr<Vesk::Library::Domain> domain, bool reset);
    // Shows the collection of a tree entry (not a node).
    void showEntry(const QModelIndex& index);
    // After the library changed: the collection shown read again, or all
    // books where it went away.
    void reload();
    // A book's favourite mark changed: the favourites follow.
    void favoritesChanged();

    // Asks for a new collection (with the books selected on the page
    // chosen beforehand) and shows it.
    void add(std::shared_ptr<DomainDialog> dialog, bool withSelection = false);
    void removeCurrent();
    // Takes the books selected out of the user's collection shown.
    void removeSelectedBooks();
    // Adds the books selected to a collection of the user's.
    void addSelectedBooks(const std::shared_ptr<Vesk::Library::Domain>& domain);
    void showTreeMenu(const QPoint& pos);
    void showMenu();

    // An event of the title line while the user may rename the collection
    // shown there; true when it was the renaming's (the page does nothing
    // more with it).
    bool titleEvent(QEvent* event);

private:
    void chooseFromMenu(QAction* action);

    LibraryWidget& m_page;
    std::shared_ptr<Vesk::Library::Domain> m_current;
    int m_currentId = -1;
    bool m_titleEditing = false;
    QPointer<QMenu> m_menu;
};

} // namespace Vesk::UI::Library
