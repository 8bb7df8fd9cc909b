/*
 * Ties a tree view to a flat list of its nodes that a text filter narrows, and runs a menu of
 * actions on the tree. The constructor builds the widgets and connections; the filter and the menu
 * do nothing until setModels has supplied the models. That call picks one of two filter paths, a
 * proxy made here or a function of the owner's, and onTextChanged and scrollTo follow the same
 * choice. Indexes from the list are mapped back to the tree model before the tree moves to them.
 */
#include "Vesk/UI/Core/Tree/TreeWidget.h"

#include "Vesk/UI/Core/Filter/WordsFilter.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/MenuWidget/TextContextMenu.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"
#include "Vesk/UI/Core/Tree/TreeFilterDelegate.h"
#include "Vesk/UI/Core/Tree/TreeNodeDelegate.h"
#include "Vesk/UI/Core/Utility/Utility.h"

#include "core/i18n/Translation.h"
#include "core/models/Roles.h"
#include "core/models/SuperTree.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

namespace {
// Caps the height of the list's holder while the list itself is hidden; onTextChanged lifts the
// cap when there is text to filter by.
constexpr int kClosedListHeight = 48;
constexpr int kTreeIndentation = 20;

template <class W> W* make(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

void setStyleType(QWidget* w, const char* type)
{
    w->setProperty("veskStyleSheetType", QString::fromLatin1(type));
}
} // namespace

TreeWidget::TreeWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TreeWidget"));
    resize(357, 546);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = make<QWidget>(this, "BgWidget");
    setStyleType(background, "veskBackgroundColor");
    outer->addWidget(background);
    auto* column = new QVBoxLayout(background);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_filterBar = make<QWidget>(background, "widget_2");
    // As high as the box the theme draws (its border comes on top of its
    // content's height), so that the box is not cut at the bottom.
    m_filterBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* bar = new QHBoxLayout(m_filterBar);
    bar->setSpacing(4);
    bar->setContentsMargins(9, 5, 9, 0);
    auto* lineHolder = make<QWidget>(m_filterBar, "widget_4");
    auto* lineLayout = new QHBoxLayout(lineHolder);
    lineLayout->setSpacing(0);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    m_filterLine = make<QLineEdit>(lineHolder, "FilterLineEdit");
    m_filterLine->setMinimumSize(0, 20);
    m_filterLine->setContextMenuPolicy(Qt::CustomContextMenu);
    setStyleType(m_filterLine, "BookContextSearchEdit");
    m_searchButton = make<QPushButton>(lineHolder, "searchBtn");
    m_searchButton->setFixedSize(21, 20);
    setStyleType(m_searchButton, "SearchSimilarBtn");
    lineLayout->addWidget(m_filterLine);
    lineLayout->addWidget(m_searchButton);
    m_toolsButton = make<QPushButton>(m_filterBar, "btnTools");
    m_toolsButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_toolsButton->setMinimumSize(21, 20);
    m_toolsButton->setToolTip(vesk::tr("Index Tool (Ctrl+K)"));
    bar->addWidget(lineHolder);
    bar->addWidget(m_toolsButton);
    column->addWidget(m_filterBar);

    m_splitter = make<QSplitter>(background, "splitter");
    m_splitter->setOrientation(Qt::Vertical);
    m_splitter->setHandleWidth(0);
    m_splitter->setChildrenCollapsible(false);
    column->addWidget(m_splitter);

    m_listHolder = make<QWidget>(m_splitter, "widget_tree_search");
    m_listHolder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* holderLayout = new QVBoxLayout(m_listHolder);
    holderLayout->setSpacing(0);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_listPane = make<QWidget>(m_listHolder, "ListBgWidget");
    m_listPane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    holderLayout->addWidget(m_listPane);
    auto* paneLayout = new QVBoxLayout(m_listPane);
    paneLayout->setSpacing(0);
    paneLayout->setContentsMargins(9, 0, 9, 0);
    auto* listScroller = make<ScrollContainerWidget>(m_listPane, "ScrollContainerWidget_2");
    m_listView = make<QListView>(listScroller, "listView");
    m_listView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_listView->setFrameShape(QFrame::NoFrame);
    m_listView->setTextElideMode(Qt::ElideMiddle);
    setStyleType(m_listView, "veskBackgroundColor");
    paneLayout->addWidget(listScroller);
    auto* lineHolder2 = make<QWidget>(m_listPane, "widget_3");
    auto* lineLayout2 = new QVBoxLayout(lineHolder2);
    lineLayout2->setSpacing(0);
    lineLayout2->setContentsMargins(0, -1, 0, 0);
    auto* line = make<QFrame>(lineHolder2, "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    setStyleType(line, "veskHorizontalLine");
    lineLayout2->addWidget(line);
    paneLayout->addWidget(lineHolder2);

    auto* treePane = make<QWidget>(m_splitter, "TreeBgWidget");
    treePane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* grid = new QGridLayout(treePane);
    grid->setSpacing(0);
    grid->setContentsMargins(9, 0, 9, 6);
    auto* treeScroller = make<ScrollContainerWidget>(treePane, "ScrollContainerWidget");
    m_treeView = make<TreeView>(treeScroller, "treeView");
    m_treeView->setFrameShape(QFrame::NoFrame);
    m_treeView->setDragDropMode(QAbstractItemView::DropOnly);
    m_treeView->setTextElideMode(Qt::ElideNone);
    setStyleType(m_treeView, "veskTreeView");
    // TreeView takes this value as its column floor at the first resize with a one-column model,
    // so it has to be set before then.
    m_treeView->header()->setMinimumSectionSize(200);
    m_treeView->header()->setStretchLastSection(false);
    grid->addWidget(treeScroller, 0, 0);

    grabScrollerGesture(m_treeView);
    grabScrollerGesture(m_listView);
    m_listDelegate = new TreeFilterDelegate(this, this);
    m_listView->setItemDelegate(m_listDelegate);
    m_treeView->header()->hide();
    m_listPane->hide();
    m_listHolder->setMaximumHeight(kClosedListHeight);
    // Runs once the widgets it touches exist but before textChanged is connected, so clearing the
    // filter line starts nothing. There is no menu or model yet, and the methods it calls check
    // for both.
    setDynamicObjectsText();

    connect(m_filterLine, &QLineEdit::textChanged, this, &TreeWidget::onTextChanged);
    connect(m_toolsButton, &QPushButton::clicked, this, &TreeWidget::onToolClicked);
    // An index of the list means nothing to the tree's listeners, so they get the tree node behind
    // it; an index without a node is dropped.
    connect(m_listView, &QListView::activated, this, [this](const QModelIndex& index) {
        const QModelIndex node = scrollTo(index);
        if (node.isValid())
            emit m_treeView->activated(node);
    });
    setLineEditClearButtonStyle(m_filterLine);

    m_nodeDelegate = new TreeNodeDelegate(this);
    m_treeView->setNodeDelegate(m_nodeDelegate);
    // Fitted once the expansion is laid out: fitting inside the signal lays
    // the tree out early and leaves the node drawn closed.
    connect(
        m_treeView, &QTreeView::expanded, this, [this] { resizeFirstColumn(); }, Qt::QueuedConnection);
    m_treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    setInternalMenu(true);

    // With askOnly set, the handler answers that it takes IndexTool but does not open the menu;
    // for other shortcuts it answers false.
    ShortcutManager::getInstance()->addWidget(this, [this](Vesk::Shortcut shortcut, bool askOnly) {
        if (shortcut != Vesk::Shortcut::IndexTool)
            return false;
        if (!askOnly)
            onToolClicked();
        return true;
    });
}

TreeWidget::~TreeWidget() = default;

void TreeWidget::resizeFirstColumn()
{
    if (m_treeView->model())
        m_treeView->resizeColumnToContents(0);
}

// Can be called again to swap models. With a filter function the list view shows listModel as it
// is and the owner narrows it; otherwise a proxy made here sits between the two. The models passed
// in are not deleted here, so the owner keeps them alive while the panel uses them.
void TreeWidget::setModels(QAbstractItemModel* model, QAbstractProxyModel* listModel,
                           std::function<void(QString)> filterFunction)
{
    m_treeModel = model;
    m_treeView->setModel(model);
    m_treeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Precision 0 measures only the rows in view, so that a large tree is not measured in full at
    // each fit.
    m_treeView->header()->setResizeContentsPrecision(0);

    delete m_filterProxy;
    m_filterProxy = nullptr;
    QAbstractProxyModel* previousList = m_ownList;
    m_ownList = nullptr;
    // Without a list of the owner's the panel filters the tree's own
    // entries, listed flat.
    if (!filterFunction && !listModel && model)
        listModel = m_ownList = new Vesk::TreeToListProxyModel(model, this);
    // Just one of m_filterFunction and m_filterProxy is set after this choice; scrollTo goes by
    // that to know how many mappings lie between the list and the tree.
    if (filterFunction) {
        m_listView->setModel(listModel);
        m_filterFunction = std::move(filterFunction);
        m_listModel = listModel;
    } else {
        m_filterFunction = {};
        m_listModel = nullptr;
        m_filterProxy = new QSortFilterProxyModel(this);
        // A list that names NormalisedRole among its roles is matched on that role's text, any
        // other on the text it displays.
        const bool normalised = listModel && listModel->roleNames().contains(NormalisedRole);
        m_filterProxy->setFilterRole(normalised ? int(NormalisedRole) : int(Qt::DisplayRole));
        m_filterProxy->setSourceModel(listModel);
        m_listView->setModel(m_filterProxy);
    }
    // Without a list, as when the tree model is null too or a filter function comes alone, there
    // is nothing to search.
    if (!listModel) {
        m_filterBar->hide();
        m_listPane->hide();
    } else {
        m_filterBar->show();
    }
    delete previousList;
    if (QItemSelectionModel* selection = m_treeView->selectionModel())
        connect(
            selection, &QItemSelectionModel::currentChanged, this, [this] { resizeFirstColumn(); },
            Qt::UniqueConnection);
}

// Spaces at the ends do not count for the filter, so spaces alone close the list as empty text
// does; the list delegate still gets the text untrimmed. Closing hides the list but leaves the
// last filter set until new text replaces it.
void TreeWidget::onTextChanged(const QString& text)
{
    if (!m_filterProxy && !m_filterFunction)
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_listPane->hide();
        m_listHolder->setMaximumHeight(kClosedListHeight);
        return;
    }
    if (m_filterProxy) {
        m_filterProxy->setFilterRegExp(Vesk::UI::Core::wordsFilter(trimmed));
    } else {
        m_filterFunction(trimmed);
    }
    m_listDelegate->setFilterText(text);
    m_listPane->show();
    m_listHolder->setMaximumHeight(16777215);
}

// Makes the node behind an index of the list view's model current in the tree and returns it, or
// an invalid index if there is none. The panel's own proxy needs two mappings: row 0 of the
// matches may be row 7 of the flat list, which stands for one tree node. With the owner's filter
// the list view shows listModel itself, so one mapping is enough.
QModelIndex TreeWidget::scrollTo(const QModelIndex& index)
{
    QModelIndex node;
    if (m_filterProxy) {
        auto* source = qobject_cast<QAbstractProxyModel*>(m_filterProxy->sourceModel());
        if (!source)
            return {};
        node = source->mapToSource(m_filterProxy->mapToSource(index));
    } else if (m_filterFunction && m_listModel) {
        node = m_listModel->mapToSource(index);
    } else {
        return {};
    }
    if (node.isValid()) {
        m_treeView->scrollTo(node, QAbstractItemView::EnsureVisible);
        m_treeView->setCurrentIndex(node);
    }
    return node;
}

void TreeWidget::onFilterBtnClicked()
{
    if (!m_filterLine->text().trimmed().isEmpty())
        m_filterLine->setText(QString());
}

// A later setModels shows or hides the bar again by whether there is a list, so a caller who wants
// it hidden calls this afterwards.
void TreeWidget::setFilterWidgetsVisibility(bool visible)
{
    m_listHolder->setVisible(visible);
    m_filterBar->setVisible(visible);
}

void TreeWidget::multiColorTreeLevel(bool on)
{
    m_nodeDelegate->setMultiColor(on);
}

// Governs the right click only; the tools button and the shortcut open the menu either way. The
// unique connection keeps a repeated call with true from opening the menu twice for one click.
void TreeWidget::setInternalMenu(bool on)
{
    m_internalMenu = on;
    if (on)
        connect(m_treeView, &QWidget::customContextMenuRequested, this,
                &TreeWidget::onCustomContextMenuRequested, Qt::UniqueConnection);
    else
        disconnect(m_treeView, &QWidget::customContextMenuRequested, this,
                   &TreeWidget::onCustomContextMenuRequested);
}

// Built once, at the first use with a tree model, and kept for later models too, since its
// handlers read the tree's state when they run.
void TreeWidget::makeToolsActionMenu()
{
    if (m_toolsMenu || !m_treeModel)
        return;
    m_toolsMenu = new QMenu(this);
    m_openSiblingsAction = new QAction(m_toolsMenu);
    m_closeSiblingsAction = new QAction(m_toolsMenu);
    m_currentNodeAction = new QAction(m_toolsMenu);
    m_levelAction = new QAction(m_toolsMenu);
    m_toolsMenu->addActions(
        {m_openSiblingsAction, m_closeSiblingsAction, m_currentNodeAction, m_levelAction});
    auto* sendTo = new TextContextMenu(m_toolsMenu, [this] { return prepareData4MemoryAndWordDoc(); });
    m_sendToMenu = sendTo->getSendToMenu();
    m_toolsMenu->addMenu(m_sendToMenu);
    connect(m_openSiblingsAction, &QAction::triggered, this, &TreeWidget::onOpenSiblingsActionClicked);
    connect(m_closeSiblingsAction, &QAction::triggered, this, &TreeWidget::onCloseSiblingsActionClicked);
    connect(m_currentNodeAction, &QAction::triggered, this, &TreeWidget::onCurrentTocActionClicked);
    connect(m_levelAction, &QAction::triggered, this, &TreeWidget::onLevelActionClicked);
    setMenuTexts();
}

void TreeWidget::execMenu(QMenu* menu, const QPoint& globalPos)
{
    menu->exec(globalPos);
}

void TreeWidget::onToolClicked()
{
    makeToolsActionMenu();
    if (m_toolsMenu)
        execMenu(m_toolsMenu, m_toolsButton->mapToGlobal(QPoint(0, m_toolsButton->height())));
}

// The position is in the viewport's coordinates, which indexAt and the mapping to the screen both
// need. A click on the empty area below the nodes opens no menu.
void TreeWidget::onCustomContextMenuRequested(const QPoint& pos)
{
    if (!m_treeView->indexAt(pos).isValid())
        return;
    makeToolsActionMenu();
    if (m_toolsMenu)
        execMenu(m_toolsMenu, m_treeView->viewport()->mapToGlobal(pos));
}

// Opens or closes each node under the current node's parent, the current one included; deeper
// nodes keep their own state. For a top-level node, or with no current node, the parent is invalid
// and stands for the root, so the top level changes.
void TreeWidget::toggleTocSiblings(bool expand)
{
    if (!m_treeModel)
        return;
    const QModelIndex parent = m_treeView->currentIndex().parent();
    for (int row = 0; row < m_treeModel->rowCount(parent); ++row)
        m_treeView->setExpanded(m_treeModel->index(row, 0, parent), expand);
}

void TreeWidget::onOpenSiblingsActionClicked()
{
    toggleTocSiblings(true);
}

void TreeWidget::onCloseSiblingsActionClicked()
{
    toggleTocSiblings(false);
}

// Closing collapses the current node alone, while opening expands its whole subtree. An open node
// with closed children is therefore closed by the first call, and the second opens everything
// below it.
void TreeWidget::onCurrentTocActionClicked()
{
    if (!m_treeModel)
        return;
    const QModelIndex current = m_treeView->currentIndex();
    if (!current.isValid())
        return;
    if (m_treeView->isExpanded(current))
        m_treeView->collapse(current);
    else
        expandAllChildren(current);
}

// Walks the subtree depth first. The column is fitted after the walk, through the queued
// connection on expanded. Callers check m_treeModel first.
void TreeWidget::expandAllChildren(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_treeView->expand(index);
    for (int row = 0; row < m_treeModel->rowCount(index); ++row)
        expandAllChildren(m_treeModel->index(row, 0, index));
}

// The action names the view that the next click brings: after the step from 20 to 0 it reads "Tree
// View". Before the menu is built there is no action to rename; setMenuTexts later picks the text
// from the indentation.
void TreeWidget::onLevelActionClicked()
{
    if (!m_treeModel)
        return;
    const bool toSingleLevel = m_treeView->indentation() != 0;
    m_treeView->setIndentation(toSingleLevel ? 0 : kTreeIndentation);
    if (m_levelAction)
        m_levelAction->setText(toSingleLevel ? vesk::tr("Tree View") : vesk::tr("Single Level View"));
    resizeFirstColumn();
}

// Appends the node, then its children one level deeper, in tree order: a node at 0, its child at
// 1, that child's child at 2. An invalid index stands for the root and gives an entry without a
// title, followed by the top-level nodes at level 1.
void TreeWidget::addNodes(const QModelIndex& index, int level, QList<QPair<QString, int>>& nodes) const
{
    nodes.append({index.data().toString(), level});
    for (int row = 0; row < m_treeModel->rowCount(index); ++row)
        addNodes(m_treeModel->index(row, 0, index), level + 1, nodes);
}

QMimeData* TreeWidget::prepareData4MemoryAndWordDoc() const
{
    auto* data = new QMimeData;
    if (!m_treeModel)
        return data;
    QList<QPair<QString, int>> nodes;
    addNodes(m_treeView->currentIndex(), 0, nodes);
    QString html;
    QString text;
    // A node at level 2 is set in by eight non-breaking spaces in the HTML and by two tabs in the
    // plain text, where its title stands unescaped.
    for (const auto& node : nodes) {
        // Titles come from book data: escaped so that they stay text.
        html += QStringLiteral("<div>") + QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;").repeated(node.second) +
                node.first.toHtmlEscaped() + QStringLiteral("</div>");
        text += QString(node.second, QLatin1Char('\t')) + node.first + QStringLiteral("\r\n");
    }
    data->setHtml(html);
    data->setText(text);
    return data;
}

// Also runs when no menu has been built yet, hence the checks; the four actions are made together,
// so testing one covers them all.
void TreeWidget::setMenuTexts()
{
    if (m_toolsMenu)
        MenuSettings::setMenuDirectionStylesheet(m_toolsMenu, QLocale().textDirection(), CheckMenu, true);
    if (m_openSiblingsAction) {
        m_openSiblingsAction->setText(vesk::tr("Open Siblings"));
        m_closeSiblingsAction->setText(vesk::tr("Close Siblings"));
        m_currentNodeAction->setText(vesk::tr("Open(Close) Current Toc"));
        m_levelAction->setText(m_treeView->indentation() == 0 ? vesk::tr("Tree View")
                                                              : vesk::tr("Single Level View"));
    }
}

// Clearing a line that holds text emits textChanged, and onTextChanged then hides the list, so a
// language switch closes an open filter.
void TreeWidget::setDynamicObjectsText()
{
    setMenuTexts();
    resizeFirstColumn();
    m_filterLine->clear();
}

void TreeWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_toolsButton->setToolTip(vesk::tr("Index Tool (Ctrl+K)"));
        setDynamicObjectsText();
    }
    QWidget::changeEvent(event);
}

void TreeWidget::addRelatedWidget(QObject*, WidgetRole) {}

// The tree's selection, not the list's. A different tree model brings a new selection model, so
// callers fetch it again after setModels.
QItemSelectionModel* TreeWidget::selectionModel() const
{
    return m_treeView->selectionModel();
}

} // namespace Vesk::UI::Core
