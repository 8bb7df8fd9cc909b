#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QDataStream>
#include <QHeaderView>
#include <QItemSelection>
#include <QModelIndex>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class Library;
}

namespace Vesk {
class AbstractItemFilterProxyModel;
namespace Library {
struct Document;
} // namespace Library
} // namespace Vesk

namespace Vesk::UI::Library {

class BookDownloads;
class BookMenu;
class BookOverview;
class DomainDialog;
class FilterProxyModel;
class LibraryCollections;
class LibraryFacets;
class LibrarySync;

// The library page: the user's series of books in a details view and a tile
// view, with a filter line, the book context menu, downloads of series not
// on disk and opening of series in book tabs.
class VESK_EXPORT LibraryWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(ViewType viewType READ viewType DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool showHeaderWidget READ showHeaderWidget WRITE setShowHeaderWidget
                   DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool showCollectionWidget READ showCollectionWidget WRITE setShowCollectionWidget
                   DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool showOverViewWidget READ showOverViewWidget WRITE setShowOverViewWidget
                   DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool readOnlyLibrary MEMBER m_readOnly DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool showSyncBooks READ showSyncBooks WRITE setShowSyncBooks
                   DESIGNABLE true SCRIPTABLE true STORED true)
public:
    enum ViewType
    {
        DetailsView = 0,
        LargeIconView = 1
    };
    Q_ENUM(ViewType)

    // With `designer` true (Qt Designer) the page takes no models of the
    // library service.
    explicit LibraryWidget(QWidget* parent = nullptr, bool designer = false);
    ~LibraryWidget() override;

    ViewType viewType() const { return m_viewType; }
    bool showHeaderWidget() const { return m_showHeader; }
    void setShowHeaderWidget(bool show);
    bool showCollectionWidget() const { return m_showCollections; }
    void setShowCollectionWidget(bool show);
    bool showOverViewWidget() const { return m_showOverview; }
    void setShowOverViewWidget(bool show);
    bool readOnlyLibrary() const { return m_readOnly; }
    void setReadOnlyLibrary(bool readOnly);
    bool showSyncBooks() const { return m_showSyncBooks; }
    void setShowSyncBooks(bool show);

    // Shows a library model (the library service's, one row per series).
    void setModel(QAbstractItemModel* model);
    void updateFacetWidgets();
    QStringList getSelectedBooks() const { return m_selectedBooks; }
    // The ids of the series selected in the view shown, each once.
    QStringList getSelectedBooksOnline() const;
    void setDirection(Qt::LayoutDirection direction);
    // A sync with the store is under way.
    bool isSyncRunning() const;
    void setVisible(bool visible) override;

    // Asks whether to download a book (or, with no title, several).
    static bool confirmDownloadBook(QWidget* parent, const QString& title);
    // Asks, then queues every volume of the series for download.
    static void addSeriesToDownloadManager(QWidget* parent, const QStringList& seriesIds, bool confirm);
    // Queues volumes (each format of each) and shows the download manager.
    static void addToDownloadManager(const QVector<std::shared_ptr<Vesk::Library::Document>>& volumes);

    // The filter line's text as the text filter's pattern.
    static QRegExp filterPattern(const QString& text);

signals:
    void changed();
    void changeUserCollection(const QModelIndex& index);
    void changeStaticCollection(int kind);
    void changeItemInfo();
    void deleteBooks();
    void bookDblClicked(const QModelIndex& index);
    void openBooks(const QStringList& seriesIds);
    void overViewClicked();
    void requestBookContextMenu(const QPoint& point);
    void requestCollectionListContextMenu(const QPoint& point);
    void requestSortByMenu(const QPoint& point);
    void changeUIDirection(Qt::LayoutDirection direction);
    void selectionChanged();
    void updateFacets(const QStringList& fieldNames);

public slots:
    void onAddDomain(std::shared_ptr<Vesk::UI::Library::DomainDialog> domainForm);
    void onAddDomain();
    void onDeleteDomain();
    void onRemoveFromCurrentDomain();
    void onDomainContextMenuRequest(const QPoint& pos);
    void onTreeDomainItemActivated(const QModelIndex& index);
    void onShowDomains();
    void onBookDblClicked(QModelIndex index);
    void onUpdateRelatedBooks(QStringList ids);
    void onOverViewClicked();
    void onBookContextMenu(const QPoint& point);
    void onCollectionListContextMenu(const QPoint& point);
    void setHeaderDetailViewSizeMode(const QMap<int, QHeaderView::ResizeMode>& modes);
    void setHeaderDetailViewSizeMode(int idx, QHeaderView::ResizeMode resizeMode);
    void onClearSelectBooks();
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onShowBibliographyTriggered(bool);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void onCollectionCurrentItemClicked(const QModelIndex& index);
    void silentSync();
    void onSync();
    void onHideIncompleteBooks(bool hide);
    void libraryServiceUpdated();
    void onUpdateFacetWidgets(const QStringList& fieldNames);
    void resetSelection();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page's work by concern; each is handed the page.
    friend class BookDownloads;
    friend class BookMenu;
    friend class BookOverview;
    friend class LibraryCollections;
    friend class LibraryFacets;
    friend class LibrarySync;

    void setDynamicObjectsText();
    void applyTexts();
    // Once start-up is over, what the tiles' first paint would do first.
    void prepareTilesWhileHidden();
    // Whether the page offers to import book files: an edition that imports
    // books, a page that may change the library, and a window that serves
    // the command.
    bool importOffered() const;

    Ui::Library* m_form;
    QStringList m_selectedBooks;
    QMap<int, QHeaderView::ResizeMode> m_headerResizeModes;
    ViewType m_viewType = DetailsView;
    bool m_showOverview = true;
    bool m_showCollections = true;
    bool m_showHeader = true;
    bool m_readOnly = false;
    bool m_showSyncBooks = true;
    FilterProxyModel* m_filterProxy;
    AbstractItemFilterProxyModel* m_textFilter;
    QPushButton* m_importButton = nullptr;
    // Says that the filter leaves no book of a library that has some.
    QLabel* m_noMatchLabel = nullptr;
    void updateNoMatchLabel();
    Qt::LayoutDirection m_direction = Qt::RightToLeft;

    // Children of the page, made before anything may call on them.
    BookOverview* m_overview = nullptr;
    LibrarySync* m_sync = nullptr;
    LibraryFacets* m_facets = nullptr;
    LibraryCollections* m_collections = nullptr;
    BookDownloads* m_downloads = nullptr;
    BookMenu* m_menu = nullptr;
};

// The page keeps no state of its own.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const LibraryWidget& page);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, LibraryWidget& page);

} // namespace Vesk::UI::Library
