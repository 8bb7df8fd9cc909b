#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPoint;

namespace Vesk::UI::Library {

class LibraryWidget;

// The library page's book menu: open, bibliography, sort, the user's
// collections to add the books selected to, taking them out of the
// collection shown, deleting them, importing book files and downloading
// what is not on disk. A read-only page shows none.
class BookMenu : public QObject
{
public:
    explicit BookMenu(LibraryWidget& page);

    bool isMade() const { return !m_menu.isNull(); }
    // Builds the menu for the page's model; the sort entries follow its
    // columns.
    void make();
    void show(const QPoint& point);
    void applyTexts();
    // Styles the menu and its sort submenu for the direction when next shown.
    void setDirection(Qt::LayoutDirection direction);

    // Shows the bibliography of the one series selected.
    void showBibliography();

private:
    void fillCollections();
    void deleteSelectedBooks();

    LibraryWidget& m_page;
    QPointer<QMenu> m_menu;
    QAction* m_sortAction = nullptr;
    QAction* m_bibliographyAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_importAction = nullptr;
    QPointer<QMenu> m_collectionsMenu;
};

} // namespace Vesk::UI::Library
