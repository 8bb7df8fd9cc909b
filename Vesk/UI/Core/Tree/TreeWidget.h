#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"
#include "Vesk/UI/Core/Tree/TreeView.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QAbstractProxyModel;
class QAction;
class QLineEdit;
class QListView;
class QMenu;
class QMimeData;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QTreeView;

namespace Vesk::UI::Core {

class ScrollContainerWidget;
class TreeFilterDelegate;
class TreeNodeDelegate;
class TreeView;

// The tree panel: a tree model in a tree view under a filter bar. Typing
// in the filter line opens a flat list of the matching nodes above the
// tree; activating one of them selects the node in the tree and reports it
// as the tree view's own `activated`, so the owner handles chosen nodes in
// one place. Its tools menu (the tools button, Ctrl+K, or a right click on
// a node while the internal menu is on) opens and closes branches, switches
// to a single-level view and sends the current node's subtree on.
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
    void setInternalMenu(bool on);
    void setFilterWidgetsVisibility(bool visible);
    void multiColorTreeLevel(bool on);
    QLineEdit* filterLine() const { return m_filterLine; }
    QPushButton* toolsButton() const { return m_toolsButton; }
    // The tools menu; null until it is first opened with a tree model set.
    QMenu* toolsMenu() const { return m_toolsMenu; }
    TreeFilterDelegate* listDelegate() const { return m_listDelegate; }
    // The current node and its subtree, as indented HTML and as tab-indented
    // text; the caller owns the data.
    QMimeData* prepareData4MemoryAndWordDoc() const;

public slots:
    void onTextChanged(const QString& text);
    QModelIndex scrollTo(const QModelIndex& index);
    void onOpenSiblingsActionClicked();
    void onCloseSiblingsActionClicked();
    void onCurrentTocActionClicked();
    void onLevelActionClicked();
    void onToolClicked();
    void addRelatedWidget(QObject* widget, Vesk::UI::Core::WidgetRole role) override;
    QItemSelectionModel* selectionModel() const override;

protected:
    void changeEvent(QEvent* event) override;
    // Runs the tools menu at a global point; a test replaces it to see the
    // menu without a nested event loop.
    virtual void execMenu(QMenu* menu, const QPoint& globalPos);

private slots:
    void onFilterBtnClicked();
    void onCustomContextMenuRequested(const QPoint& pos);

private:
    void resizeFirstColumn();
    void makeToolsActionMenu();
    void toggleTocSiblings(bool expand);
    void expandAllChildren(const QModelIndex& index);
    void addNodes(const QModelIndex& index, int level, QList<QPair<QString, int>>& nodes) const;
    void setMenuTexts();
    // Also ends a running filter.
    void setDynamicObjectsText();

    QAbstractItemModel* m_treeModel = nullptr;
    QStringList m_headerLabels;
    QPointer<QSortFilterProxyModel> m_filterProxy;
    // The tree as a flat list, made when the owner gives no list of its own.
    QPointer<QAbstractProxyModel> m_ownList;
    TreeFilterDelegate* m_listDelegate = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QMenu* m_sendToMenu = nullptr;
    QAction* m_openSiblingsAction = nullptr;
    QAction* m_closeSiblingsAction = nullptr;
    QAction* m_currentNodeAction = nullptr;
    QAction* m_levelAction = nullptr;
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
    TreeView* m_treeView = nullptr;
};

} // namespace Vesk::UI::Core
