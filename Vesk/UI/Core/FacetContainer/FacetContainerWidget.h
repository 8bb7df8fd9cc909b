/*
 * Declares the container that shows a list per facet and reports their selections together. Its
 * setters fall into two kinds: most of those for visibility, labels, sort and headers store their
 * value and apply it to the present lists, so they work before or after setFacetModels, while a
 * few act on present lists alone. Where ids are given, a choice for an id overrides the default.
 * The models hold the selections, and the batch flag turns changes to several of them into one
 * signal.
 */
#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"
#include "Vesk/UI/Core/SearchSettings/SearchSettings.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QItemSelectionModel;
class QLayout;
class QScrollArea;
class QVBoxLayout;

namespace Vesk::UI::Core {

class CountWidget;
class FacetWidget;

// The sort of one facet: an item-data role (-1: no sort), a column and an
// order.
struct VESK_EXPORT FacetSortSetting
{
    int role = -1;
    int column = 0;
    // Holds a Qt::SortOrder as int; 0 is ascending, 1 descending.
    int order = 0;
};

// A column of facet lists, one per facet model, above which the lists put
// the labels of their selected items. Which lists show, show labels, sort
// and how their models are set up is decided by facet id (what a model
// answers at its root). Every change of a selection is announced with the
// selections of all facets.
class VESK_EXPORT FacetContainerWidget : public QWidget, public IRelation
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation)
    Q_PROPERTY(bool HeaderSelectionWidgetVisibility READ isHeaderSelectionWidgetVisibile WRITE
                   setHeaderSelectionWidgetVisibility)
    Q_PROPERTY(bool resetItemVisibility READ resetItemVisibility WRITE setResetItemVisibility)
    Q_PROPERTY(bool emptyItemVisibility READ emptyItemVisibility WRITE setEmptyItemVisibility)
    Q_PROPERTY(QStringList notAutoDeleteRemovedFacetItems READ notAutoDeleteRemovedFacetItems WRITE
                   setNotAutoDeleteRemovedFacetItems)
    Q_PROPERTY(bool defaultFacetVisibility READ defaultFacetVisibility WRITE setDefaultFacetVisibility)
    Q_PROPERTY(QStringList visibleFactes READ visibleFacets WRITE setVisibleFacets)
    Q_PROPERTY(QStringList invisibleFacets READ invisibleFacets WRITE setInvisibleFacets)
    Q_PROPERTY(bool defaultFacetFilterItemsVisibility READ defaultFacetFilterItemsVisibility WRITE
                   setDefaultFacetFilterItemsVisibility)
    Q_PROPERTY(QStringList visibleFacetsFilterItems READ visibleFacetsFilterItems WRITE setVisibleFacetsFilterItems)
    Q_PROPERTY(QStringList invisibleFacetsFilterItems READ invisibleFacetsFilterItems WRITE
                   setInvisibleFacetsFilterItems)
    Q_PROPERTY(int defaultFilterRange READ filterRange WRITE setFilterRange)
public:
    using FacetSettings = Vesk::UI::Search::QuerySettings::Facet::FacetSettings;
    using SelectedItems = QMap<QString, QStringList>;

    explicit FacetContainerWidget(QWidget* parent = nullptr);
    ~FacetContainerWidget() override;

    SelectedItems selectedItems() const;
    // Sets all facets, clearing those not in `items`; setSelectedItems below leaves those
    // untouched.
    void resetSelectedItems(const SelectedItems& items);
    void setSelectedItems(const SelectedItems& items, const QString& facetId);
    // While true, changes reported by the lists are not passed on. resetSelectedItems and
    // setSelectedItems set the flag themselves and leave it false when they return.
    void setBatchChanges(bool batch) { m_batchChanges = batch; }
    bool batchChanges() const { return m_batchChanges; }

    void setResetItemVisibility(bool visible);
    bool resetItemVisibility() const { return m_resetItemVisibility; }
    void setEmptyItemVisibility(bool visible);
    bool emptyItemVisibility() const { return m_emptyItemVisibility; }
    void setNotAutoDeleteRemovedFacetItems(const QStringList& ids);
    QStringList notAutoDeleteRemovedFacetItems() const { return m_notAutoDelete; }
    // Needs a list, not null; it applies the remembered ids to that one list.
    void setNotAutoDeleteRemovedFacetItems4FacetWidget(FacetWidget* facet);

    void setDefaultFacetVisibility(bool visible);
    bool defaultFacetVisibility() const { return m_defaultVisibility; }
    void setVisibleFacets(const QStringList& ids);
    QStringList visibleFacets() const { return m_visibleFacets; }
    void setInvisibleFacets(const QStringList& ids);
    QStringList invisibleFacets() const { return m_invisibleFacets; }
    // Tells what the settings say for the list, whether or not it is on screen. `facet` must not
    // be null.
    bool getFacetsVisibility(FacetWidget* facet) const;

    void setDefaultFacetFilterItemsVisibility(bool visible);
    bool defaultFacetFilterItemsVisibility() const { return m_defaultFilterItems; }
    void setVisibleFacetsFilterItems(const QStringList& ids);
    QStringList visibleFacetsFilterItems() const { return m_visibleFilterItems; }
    void setInvisibleFacetsFilterItems(const QStringList& ids);
    QStringList invisibleFacetsFilterItems() const { return m_invisibleFilterItems; }

    // Stores the layout without passing it on; lists receive it when their label visibility is
    // next applied, for example on creation. The container does not take ownership.
    void setFilterLayout(QLayout* layout) { m_filterLayout = layout; }
    QLayout* filterLayout() const { return m_filterLayout; }
    void setFilterRange(int range);
    int filterRange() const { return m_filterRange; }
    void setFilterFunction(std::function<void(const QString&, const QString&)> function);
    void setFacetSettings(const QMap<QString, FacetSettings>& settings, const FacetSettings& defaultSettings);
    void setVisibileHorizontalHeaders(const QStringList& ids);
    void setDefaultFacetsViewItemDelegate(QAbstractItemDelegate* delegate);
    // An empty `ids` sets the default sort; otherwise the sort holds for those ids alone.
    void setSortRole(int role, int column, Qt::SortOrder order, const QStringList& ids);
    void setFacetWidgetFixHeight(const QString& facetId, int height);
    // Null for an id without a list; mapToSource answers an invalid index in that case.
    QItemSelectionModel* selectionModel(const QString& facetId) const;
    QModelIndex mapToSource(const QString& facetId, const QModelIndex& index) const;
    void setHeaderSelectionWidgetVisibility(bool visible);
    bool isHeaderSelectionWidgetVisibile() const { return m_headerSelectionVisible; }
    // Acts on the present lists and is not remembered for later ones.
    void setStretchFirstColumn(bool stretch);
    void setSectionResizeFactor(const QList<float>& factors);

    void addRelatedWidget(QObject* object, WidgetRole role) override;

    // The facet lists by facet id.
    QMap<QString, FacetWidget*> facetWidgets() const { return m_facets; }

signals:
    // `items` holds the selections of all facets that have a model, not just the changed one.
    // `facetId` is empty after resetSelectedItems. `freezed` is false from there, true from
    // setSelectedItems, and otherwise what the list itself sent.
    void selectedItemsChanged(const QString& facetId, const QMap<QString, QStringList>& items, bool freezed);
    void facetContextMenuRequested(const QString& facetId, const QModelIndex& index, const QPoint& pos);

public slots:
    void setFacetModels(const QVector<QAbstractItemModel*>& models);
    void onSelectedItemsChanged(const QString& facetId, bool freezed);

protected:
    void changeEvent(QEvent* event) override;
    // Null stands for all lists in this method and the next.
    void updateFacetsVisibility(FacetWidget* facet = nullptr);
    void updateFacetFilterItemsVisibility(FacetWidget* facet = nullptr);
    void createFacet(const QString& facetId, QAbstractItemModel* model);
    void removeUnusedFacetWidgets(const QVector<QAbstractItemModel*>& models);
    void setCountWidgetModel();
    FacetSettings getFacetSettings(const QString& facetId) const;
    void setFacetModelSettings(QAbstractItemModel* model);

private:
    static QString facetIdOf(const QAbstractItemModel* model);
    FacetWidget* facetById(const QString& facetId) const;

    // Iterates in the order of the ids, which need not be the order on screen; that one follows
    // creation. Entries are removed before their widget is deleted.
    QMap<QString, FacetWidget*> m_facets;
    bool m_resetItemVisibility = true;
    bool m_emptyItemVisibility = true;
    QStringList m_notAutoDelete;
    bool m_defaultVisibility = true;
    // An id is in at most one of this list and the next, because each setter removes its ids from
    // the other. The two lists for filter items keep the same rule.
    QStringList m_visibleFacets;
    QStringList m_invisibleFacets;
    bool m_defaultFilterItems = true;
    QStringList m_visibleFilterItems;
    QStringList m_invisibleFilterItems;
    int m_filterRange = 10;
    // Starts as the built-in flow layout but may belong to another widget, so the pointer turns
    // null when that layout is destroyed.
    QPointer<QLayout> m_filterLayout;
    bool m_batchChanges = false;
    // Not owned; if it is destroyed elsewhere, later lists are simply made without it.
    QPointer<QAbstractItemDelegate> m_delegate;
    QPointer<CountWidget> m_countWidget;
    QMap<QString, FacetSettings> m_settingsById;
    FacetSettings m_defaultSettings;
    QStringList m_visibleHeaders;
    bool m_headerSelectionVisible = true;
    // Facets with a sort of their own, which a change of m_defaultSort passes over.
    QMap<QString, FacetSortSetting> m_sortById;
    FacetSortSetting m_defaultSort;
    // Empty means no factors were set, and setFacetModels then applies none.
    QList<float> m_sectionResizeFactors;

    // These three are made in the constructor and owned through Qt's parent chain, so they are not
    // deleted by hand. m_facetLayout ends with a stretch that has to stay its last item.
    QWidget* m_filterBackground;
    QScrollArea* m_filterArea;
    QVBoxLayout* m_facetLayout;
};

} // namespace Vesk::UI::Core
