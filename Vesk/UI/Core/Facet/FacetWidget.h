#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include <QDataStream>
#include <QList>
#include <QPointer>
#include <QWidget>

class FacetSortFilterProxyModel;
class QAbstractItemModel;
class QItemSelectionModel;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace Vesk::UI::Core {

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
public:
    explicit FacetWidget(QWidget* parent = nullptr);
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

    void addRelatedWidget(QObject* widget, WidgetRole role) override;
    QItemSelectionModel* selectionModel() const override;

signals:
    void selectedItemsChanged(const QString& FacetId, bool freezed);
    void checkState(Qt::CheckState state);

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void checkFilterBoxVisibility();
    void resizeColumnWidth();
    void setCheckItemData(int action);
    void updateAllCheckItemState();
    void setDynamicObjectsText();

    int m_filterRange = 0;
    QPointer<QAbstractItemModel> m_model;
    FacetSortFilterProxyModel* m_proxy;
    QWidget* m_header;
    QLabel* m_title;
    QLineEdit* m_filterLine;
    QTableView* m_view;
    QTimer* m_filterTimer;
    QString m_lastFilterText;
    bool m_filterHidden = false;
    bool m_stretchFirstColumn = false;
    QList<float> m_sectionResizeFactors;
};

// A facet list keeps no state of its own.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const FacetWidget& widget);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, FacetWidget& widget);

} // namespace Vesk::UI::Core
