#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include <QDataStream>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QLineEdit;
class QMenu;
class QPushButton;

namespace Ui {
class List;
}

namespace Vesk {
class IdentityProxyModel;
}

namespace Vesk::UI::Core {

class IconView;
class GridView;
class ZoomWidget;

// One model in two views: a details view (rows with columns, through the
// panel's own proxy) and a tile view (the model itself), each with its own
// selection. Typing in a search line reaches the owner's search function
// after a pause. The owner installs the delegates; the panel hands them the
// filter text, the highlight columns and the zoom factor as properties of
// the views. A surrounding container may give it a search line, view
// buttons and a zoom control by role.
class VESK_EXPORT ListWidget : public QWidget, public IRelation
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation)
    Q_PROPERTY(ViewMode viewMode READ viewMode WRITE setViewMode DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool showHeaderWidget READ showHeaderWidget WRITE setShowHeaderWidget
                   DESIGNABLE true SCRIPTABLE true STORED true)
public:
    enum ViewMode
    {
        DetailsView = 0,
        LargeIconView = 1
    };
    Q_ENUM(ViewMode)

    static const int SOURCE_MODEL_COLUMN_COUNT = -1;

    explicit ListWidget(QWidget* parent = nullptr);
    ~ListWidget() override;

    void setModel(QAbstractItemModel* model, std::function<void(const QString&)> searchFunction);
    QAbstractItemModel* model() const { return m_model; }

    ViewMode viewMode() const { return m_viewMode; }
    ViewMode activeViewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);
    bool showHeaderWidget() const { return m_showHeaderWidget; }
    void setShowHeaderWidget(bool show);

    QAbstractItemView* getView(ViewMode mode) const;
    QItemSelectionModel* selectionModel(ViewMode mode) const;
    QItemSelectionModel* activeSelectionModel() const;
    using IRelation::selectionModel;
    void clearSelection();
    QString filterText() const { return m_filterText; }
    void ConnectSearchEdit(QLineEdit* edit);
    void setDirection(Qt::LayoutDirection direction);
    void setHideZoombar(bool hide);
    void setVerticalScrollBarTracking(bool tracking);
    QStringList getSelectedItems() const { return m_selectedItems; }

    // --- sorting and columns
    QMenu* sortMenu() const { return m_sortMenu; }
    void creatContextMenu(QList<int> columns, int sortColumnIndex);
    void setSortColumnIndex(int column, int);
    void setDynamicText();
    void setColumnHidden(int column, bool hide);
    QHeaderView* getHeaderView(ViewMode mode) const;
    void setDetailViewDataFunction(std::function<QVariant(const QModelIndex&, int)> function);
    void setDetailViewHeaderDataFunction(std::function<QVariant(int, Qt::Orientation, int)> function);
    void setDetailViewColumnCount(int count);
    void setDetailViewColumnsFilter(QList<int> columns);

    void addRelatedWidget(QObject* obj, WidgetRole role) override;

signals:
    void changedView(Vesk::UI::Core::ListWidget::ViewMode mode);
    void search(const QString& text);
    void changeItemInfo(int count);
    void deleteItems();
    void itemDblClicked(QModelIndex index);
    void openItems(const QStringList& ids);
    // A menu is asked for at a point of this widget.
    void requestItemContextMenu(const QPoint& point);
    void requestSortByMenu(const QPoint& point);
    void changeUIDirection(Qt::LayoutDirection direction);
    void sortIndicatorChanged(int logicalIndex, Qt::SortOrder order);
    void selectionChanged();

public slots:
    void onDetailView(bool);
    void onIconView(bool);
    void setFilterText(const QString& filterText);
    void setHighlightColumns(const QList<int>& columns);
    void onItemDblClicked(QModelIndex index);
    void onItemContextMenu(const QPoint& point);
    void onSortBy();
    void onSortIndicatorChanged(int logicalIndex, Qt::SortOrder order);
    void setHeaderDetailViewSizeMode(const QMap<int, QHeaderView::ResizeMode>& modes);
    void setHeaderDetailViewSizeMode(int idx, QHeaderView::ResizeMode resizeMode);
    void onClearSelectItems();
    void onSortActionTriggerd(bool);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setViewModePrivate(ViewMode mode);
    void copySelection(ViewMode to);
    void setZoomFactor(double factor);

    Ui::List* m_form;
    QAbstractItemModel* m_model = nullptr;
    QPointer<ZoomWidget> m_zoomWidget;
    QStringList m_selectedItems;
    QMap<int, QHeaderView::ResizeMode> m_headerResizeModes;
    ViewMode m_viewMode = LargeIconView;
    QPointer<QPushButton> m_detailButton;
    QPointer<QPushButton> m_iconButton;
    bool m_showHeaderWidget = true;
    QMenu* m_sortMenu = nullptr;
    QAction* m_ascendingAction = nullptr;
    IdentityProxyModel* m_detailsProxy;
    QItemSelectionModel* m_iconSelection;
    QItemSelectionModel* m_detailsSelection;
    std::function<void(const QString&)> m_searchFunction;
    QString m_filterText;
    bool m_hideZoombar = false;
    int m_sortColumn = -1;
    QMetaObject::Connection m_modelReset;
};

// The panel keeps no state of its own.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const ListWidget& list);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, ListWidget& list);

} // namespace Vesk::UI::Core
