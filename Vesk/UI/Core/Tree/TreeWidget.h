#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QAbstractProxyModel;
class QLineEdit;
class QListView;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QTreeView;

namespace Vesk::UI::Core {

class ScrollContainerWidget;
class TreeNodeDelegate;

// The tree panel: a tree model in a tree view under a filter bar. Typing
// in the filter line opens a flat list of the matching nodes above the
// tree; activating one of them selects the node in the tree and reports it
// as the tree view's own `activated`, so the owner handles chosen nodes in
// one place.
class VESK_EXPORT TreeWidget : public QWidget, public IRelation
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation)
    Q_PROPERTY(bool InternalMenu READ hasInternalMenu WRITE setInternalMenu)
public:
    explicit TreeWidget(QWidget* parent = nullptr);
    ~TreeWidget() override;

    // The tree model, the flat list of its nodes and, optionally, the
    // owner's filter. Without a filter the panel filters the list itself.
    void setModels(QAbstractItemModel* model, QAbstractProxyModel* listModel,
                   std::function<void(QString)> filterFunction);
    QTreeView* getTreeView() const { return m_treeView; }
    QListView* getListView() const { return m_listView; }
    QStringList getHeaderLabels() const { return m_headerLabels; }
    bool hasInternalMenu() const { return m_internalMenu; }
    void setInternalMenu(bool on) { m_internalMenu = on; }
    void setFilterWidgetsVisibility(bool visible);
    void multiColorTreeLevel(bool on);
    QLineEdit* filterLine() const { return m_filterLine; }

public slots:
    void onTextChanged(const QString& text);
    QModelIndex scrollTo(const QModelIndex& index);
    void addRelatedWidget(QObject* widget, Vesk::UI::Core::WidgetRole role) override;
    QItemSelectionModel* selectionModel() const override;

private slots:
    void onFilterBtnClicked();

private:
    void resizeFirstColumn();

    QAbstractItemModel* m_treeModel = nullptr;
    QStringList m_headerLabels;
    QPointer<QSortFilterProxyModel> m_filterProxy;
    // The tree as a flat list, made when the owner gives no list of its own.
    QPointer<QAbstractProxyModel> m_ownList;
    TreeNodeDelegate* m_nodeDelegate = nullptr;
    std::function<void(QString)> m_filterFunction;
    QAbstractProxyModel* m_listModel = nullptr;
    bool m_internalMenu = true;

    QWidget* m_filterBar = nullptr;
    QLineEdit* m_filterLine = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_toolsButton = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_listHolder = nullptr;
    QWidget* m_listPane = nullptr;
    QListView* m_listView = nullptr;
    QTreeView* m_treeView = nullptr;
};

} // namespace Vesk::UI::Core
