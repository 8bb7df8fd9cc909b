#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include <QAbstractItemView>
#include <QDataStream>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class FacetSortFilterProxyModel;
class QAbstractItemModel;
class QItemSelectionModel;
class QAbstractItemDelegate;
class QLabel;
#include <QLayout>
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace Vesk::UI::Core {

class FacetContainerWidget;

// One facet list: the items of one model with their check marks, under a
// title and a filter line that appears once the list is long enough. The
// list's checked items travel through the model's root index under
// FacetSelectedItemRole.
class VESK_EXPORT FacetWidget : public QWidget, public IRelation
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation)
    Q_PROPERTY(QString FacetTitle READ getFacetTitle WRITE setFacetTitle)
    Q_PROPERTY(int FilterRange READ getFilterRange WRITE setFilterRange)
    Q_PROPERTY(bool HideFilertBox READ isHideFilertBox WRITE setHideFilertBox)
    Q_PROPERTY(bool HeaderSelectionWidgetVisibility READ isHeaderSelectionWidgetVisibile WRITE
                   setHeaderSelectionWidgetVisibility)
public:
    using FilterFunction = std::function<void(const QString& filterText, const QString& facetId)>;

    explicit FacetWidget(QWidget* parent = nullptr);
    // Made straight in `parent` (the container's column of lists) for
    // `container`: moving a made list restyles all in it.
    FacetWidget(QWidget* parent, FacetContainerWidget* container);
    ~FacetWidget() override;

    virtual void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return m_model; }
    QString getFacetId() const;
    // A view index as an index of the model given to setModel.
    QModelIndex mapToSource(const QModelIndex& index) const;
    QTableView* view() const { return m_view; }
    FacetSortFilterProxyModel* proxy() const { return m_proxy; }
    QLineEdit* filterLineEdit() const { return m_filterLine; }

    void setFacetTitle(const QString& title);
    QString getFacetTitle() const;
    void setHideFilertBox(bool hide);
    bool isHideFilertBox() const { return m_filterHidden; }
    void setFilterRange(int range) { m_filterRange = range; }
    int getFilterRange() const { return m_filterRange; }
    void setHorizontalHeaderVisibility(bool visible);
    void setFilterColumns(const QList<int>& columns);
    void setAllwayseFilterEnable(bool on);
    void setSortRole(int role, int column, Qt::SortOrder order);
    void setStretchFirstColumn(bool on) { m_stretchFirstColumn = on; }
    void setSectionResizeFactor(const QList<float>& factors);
    void setSortEmptyFacetItemAtEnd(bool atEnd);
    void setHeaderSelectionWidgetVisibility(bool visible);
    bool isHeaderSelectionWidgetVisibile() const { return m_headerSelectionVisible; }
    // Where the labels of the selected items go; null: nowhere. Not owned.
    void setFilterLayout(QLayout* layout);
    QLayout* filterLayout() const { return m_filterLayout; }
    // With a function set, the filter text goes to it instead of the list.
    void setFilterFunction(FilterFunction function);
    void setSelectedItems(const QStringList& itemIds);
    void setSelectionMode(QAbstractItemView::SelectionMode mode);
    QAbstractItemView::SelectionMode selectionMode() const;
    // Not owned.
    void setFacetViewItemDelegate(QAbstractItemDelegate* delegate);
    void setResetItemVisibility(bool visible);
    bool resetItemVisibility() const;
    void setEmptyItemVisibility(bool visible);
    bool emptyItemVisibility() const;
    void setAutoDeleteRemovedFacetItems(bool autoDelete);
    bool autoDeleteRemovedFacetItems() const;
    // The labels shown for selected items, by item id.
    QMap<QString, QPointer<QWidget>> filterLabels() const { return m_labels; }

    void addRelatedWidget(QObject* widget, WidgetRole role) override;
    QItemSelectionModel* selectionModel() const override;

signals:
    void selectedItemsChanged(const QString& FacetId, bool freezed);
    void checkState(Qt::CheckState state);
    void facetContextMenuRequested(const QString& FacetId, const QModelIndex& index, const QPoint& pos);

public slots:
    void onFacetEditeChange(const QString& filterText);
    void onFacetEditeChangeByDelay();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void onModelReset();
    void onRowsInserted();
    void onRowsRemoved();
    void onSelectAll();
    void onDeselectAll();
    void onInvertSelections();
    void onLayoutDestroyed(QObject* layout);
    void onItemContextMenu(const QPoint& pos);
    void onRemoveAllItemClicked();
    void onFilterLabelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void checkFilterBoxVisibility();
    void resizeColumnWidth();
    void setCheckItemData(int action);
    void updateAllCheckItemState();
    void setDynamicObjectsText();
    void setFilterLineDirection();
    void styleFilterLine();
    void updateFilterLabels();
    void removeFilterLabel(const QString& itemId);
    void removeAllFilterLabels();
    void createRemoveAllFacetItem();
    void showLabelRow(bool show);
    bool lastItemIsRemoveAll() const;
    void dropRemoveAllButton();

    int m_filterRange = 0;
    FacetContainerWidget* m_container;
    QPointer<QAbstractItemModel> m_model;
    FacetSortFilterProxyModel* m_proxy;
    QWidget* m_header;
    QLabel* m_title;
    QLineEdit* m_filterLine;
    QTableView* m_view;
    QTimer* m_filterTimer;
    QString m_lastFilterText;
    bool m_filterHidden = false;
    bool m_filterLineStyled = false;
    bool m_stretchFirstColumn = false;
    QList<float> m_sectionResizeFactors;
    bool m_headerSelectionVisible = true;
    QPointer<QLayout> m_filterLayout;
    QMap<QString, QPointer<QWidget>> m_labels;
    FilterFunction m_filterFunction;
};

// A facet list keeps no state of its own.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const FacetWidget& widget);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, FacetWidget& widget);

} // namespace Vesk::UI::Core
