/*
 * Drives the side panel's three stacked pages: contents at index 0, page marks at 1 and notes at
 * 2. The owner passes the models in, and the panel keeps plain pointers to them and hands them to
 * the views of the form. Activating a contents entry or a page mark goes through rangeOf, which
 * turns the index into a document range for documentScrollToRange; a note reports just its row.
 * The page-mark menu is built when first asked for and removes rows directly from the model behind
 * the mark view.
 */
#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"

#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"

#include "core/document/IDocItem.h"
#include "core/document/IRange.h"
#include "core/document/ITocNode.h"
#include "core/i18n/Translation.h"
#include "core/models/Roles.h"
#include "Vesk/UI/Core/ResearchListDelegate/ResearchListDelegate.h"

#include "ui_TOCWidget.h"

#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QTreeView>

namespace Vesk::UI::Core {

namespace Doc = Vesk::Document;

TOCWidget::TOCWidget(QWidget* parent) : QWidget(parent)
{
    // A function-local static, so the types are registered once, by the first panel constructed.
    // The names are spelled out in full because Qt looks types up by the text in the signal's
    // signature, where the alias Doc is unknown.
    static StaticInvoker registration([] {
        qRegisterMetaType<std::shared_ptr<Doc::IDocItem>>("std::shared_ptr<Vesk::Document::IDocItem>");
        qRegisterMetaType<QVector<std::shared_ptr<const Doc::IRange>>>(
            "QVector<std::shared_ptr<const Vesk::Document::IRange>>");
        qRegisterMetaType<std::shared_ptr<Vesk::ITreeNode>>("std::shared_ptr<Vesk::ITreeNode>");
        qRegisterMetaType<std::shared_ptr<Doc::IRange>>("std::shared_ptr<Vesk::Document::IRange>");
    });
    Q_UNUSED(registration);

    ui = new Ui::TOC;
    ui->setupUi(this);

    QTreeView* marks = ui->PageMarkTreeWidget->getTreeView();
    connect(marks, &QTreeView::activated, this, &TOCWidget::onPageMarkTreeWidgetActivated);
    marks->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(marks, &QTreeView::customContextMenuRequested, this, &TOCWidget::onPageMarkWidgetContextMenu);

    QTreeView* contents = ui->treeWidget->getTreeView();
    // Slots run in the order of connection, so documentScrollToRange goes out before
    // treeActivated.
    connect(contents, &QTreeView::activated, this, &TOCWidget::onTreeActivated);
    connect(contents, &QTreeView::activated, this, &TOCWidget::treeActivated);

    connect(ui->btnSyncTree, &QPushButton::clicked, this, &TOCWidget::syncTreeBtn);

    ui->PageMarkBtn->hide();
    ui->TableOfContentBtn->hide();
    // Until a page-mark model arrives the panel shows the plain index label in place of the button
    // bar.
    initPageMark(false);

    connect(
        ui->researchListView, &QListView::activated, this,
        [this](const QModelIndex& index) { emit researchItemActivated(index.row()); }, Qt::DirectConnection);
}

TOCWidget::~TOCWidget()
{
    // This frees just the struct of pointers; the widgets it points to are children of this panel
    // and go with it.
    delete ui;
}

QTreeView* TOCWidget::treeView() const
{
    return ui->treeWidget->getTreeView();
}

QTreeView* TOCWidget::pageMarkView() const
{
    return ui->PageMarkTreeWidget->getTreeView();
}

void TOCWidget::onChangeTocNode(QAbstractItemModel* model, QAbstractProxyModel* proxy,
                                std::function<void(QString)> filter)
{
    // The model stays the owner's. Here the pointer serves as the answer of tocModel and as the
    // test in onTreeActivated whether there is anything to look up.
    m_tocModel = model;
    ui->treeWidget->setModels(model, proxy, filter);
}

void TOCWidget::setVisibleTocBar(bool visible)
{
    tocBarVisible = visible;
    ui->TocBar->setVisible(visible);
}

void TOCWidget::multiColorTreeLevel(bool on) const
{
    ui->treeWidget->multiColorTreeLevel(on);
}

// The model's role names, not its class, decide how the index is read: a list of ranges first,
// then a tree node, then a document item. The first role the model declares settles the matter,
// even when its data is empty. Roles are asked of index.model(), so an index of a proxy is read
// through that proxy. Null means that the entry leads nowhere, and the callers then emit nothing.
std::shared_ptr<Doc::IRange> TOCWidget::rangeOf(const QModelIndex& index, bool readItems) const
{
    const QAbstractItemModel* model = index.model();
    if (!model)
        return nullptr;
    const auto roles = model->roleNames();
    if (roles.contains(IRangeRole)) {
        const auto ranges = index.data(IRangeRole).value<QVector<std::shared_ptr<const Doc::IRange>>>();
        // An entry with several ranges stands for its first one. The model gives ranges to const
        // objects while the signal carries a non-const one, hence the cast.
        return ranges.isEmpty() ? nullptr : std::const_pointer_cast<Doc::IRange>(ranges.first());
    }
    if (roles.contains(TreeNodeRole)) {
        const auto node = index.data(TreeNodeRole).value<std::shared_ptr<Vesk::ITreeNode>>();
        // A tree may hold nodes of other kinds; those have no reference range and give null.
        if (const auto toc = std::dynamic_pointer_cast<Doc::ITocNode>(node))
            return toc->getReferenceRange();
        return nullptr;
    }
    // The contents tree alone asks for this last way; page marks pass false.
    if (readItems && roles.contains(DocItemRole)) {
        if (const auto item = index.data(DocItemRole).value<std::shared_ptr<Doc::IDocItem>>())
            return item->getRange();
    }
    return nullptr;
}

void TOCWidget::onTreeActivated(QModelIndex index)
{
    if (!m_tocModel)
        return;
    if (const auto range = rangeOf(index, true))
        emit documentScrollToRange(range);
}

void TOCWidget::onPageMarkTreeWidgetActivated(QModelIndex index)
{
    if (!m_pageMarkModel)
        return;
    if (const auto range = rangeOf(index, false))
        emit documentScrollToRange(range);
}

// Called from outside to select the entry for the current place; the index has to belong to the
// model the tree view shows, not to a source model behind a proxy. An invalid index leaves the
// selection as it was.
void TOCWidget::onSyncTree(QModelIndex index)
{
    if (!index.isValid())
        return;
    QTreeView* tree = ui->treeWidget->getTreeView();
    tree->scrollTo(index, QAbstractItemView::EnsureVisible);
    tree->setCurrentIndex(index);
}

void TOCWidget::on_TableOfContentBtn_clicked(bool state)
{
    // A click on the button of the page already shown would uncheck it, so it is checked again and
    // nothing else changes. From another page the button was unchecked, state is true, and the
    // other two buttons get false. The slot is connected by its name in setupUi, so renaming it
    // breaks the button.
    if (ui->stackedWidget->currentIndex() == 0) {
        ui->TableOfContentBtn->setChecked(true);
        return;
    }
    ui->TableOfContentBtn->setChecked(state);
    ui->PageMarkBtn->setChecked(!state);
    ui->NotesBtn->setChecked(!state);
    ui->stackedWidget->setCurrentIndex(0);
    ui->btnSyncTree->show();
}

void TOCWidget::on_PageMarkBtn_clicked(bool state)
{
    if (ui->stackedWidget->currentIndex() == 1) {
        ui->PageMarkBtn->setChecked(true);
        return;
    }
    ui->TableOfContentBtn->setChecked(!state);
    ui->PageMarkBtn->setChecked(state);
    ui->NotesBtn->setChecked(!state);
    ui->stackedWidget->setCurrentIndex(1);
    // Syncing concerns the contents tree, so its button is hidden on the other two pages.
    ui->btnSyncTree->hide();
}

void TOCWidget::on_NotesBtn_clicked(bool state)
{
    if (ui->stackedWidget->currentIndex() == 2) {
        ui->NotesBtn->setChecked(true);
        return;
    }
    ui->TableOfContentBtn->setChecked(!state);
    ui->PageMarkBtn->setChecked(!state);
    ui->NotesBtn->setChecked(state);
    ui->stackedWidget->setCurrentIndex(2);
    ui->btnSyncTree->hide();
}

void TOCWidget::initPageMark(bool showBar)
{
    // With the bar already on the screen the reader's page is kept. isVisible also needs every
    // parent to be shown, so a call while the panel is hidden does go on and returns to the
    // contents page.
    if (ui->widget_2->isVisible())
        return;
    ui->widget_2->setVisible(showBar);
    ui->lblIndex->setVisible(!showBar);
    ui->TableOfContentBtn->setChecked(showBar);
    ui->PageMarkBtn->setChecked(!showBar);
    ui->stackedWidget->setCurrentIndex(0);
}

void TOCWidget::onChangePageMarkModel(QAbstractItemModel* pageMark)
{
    // A null model takes both buttons away; the marks have neither a proxy nor a filter.
    ui->PageMarkBtn->setVisible(pageMark != nullptr);
    ui->TableOfContentBtn->setVisible(pageMark != nullptr);
    m_pageMarkModel = pageMark;
    ui->PageMarkTreeWidget->setModels(pageMark, nullptr, {});
    initPageMark(true);
}

void TOCWidget::onChangeResearchModel(QAbstractListModel* research)
{
    m_researchModel = research;
    // One delegate serves every notes model the panel is given.
    auto* delegate = findChild<Vesk::ResearchListDelegate*>(QString(), Qt::FindDirectChildrenOnly);
    // The view does not take ownership of a delegate, so it is made a child of the panel, which is
    // also how the next call finds it.
    if (!delegate)
        delegate = new Vesk::ResearchListDelegate(this);
    ui->researchListView->setModel(research);
    ui->researchListView->setItemDelegate(delegate);
    ui->researchListView->setAttribute(Qt::WA_MouseTracking);
}

void TOCWidget::makePageMarkMenu()
{
    // Built on the first right click and kept. The texts, direction and style are set by
    // setDynamicObjectsText, which a language change calls too.
    if (pageMarkMenu)
        return;
    pageMarkMenu = new QMenu(this);
    removeAction = new QAction(vesk::tr("Remove"), pageMarkMenu);
    connect(removeAction, &QAction::triggered, this, &TOCWidget::onDeletePageMarkTriggered);
    removeAllAction = new QAction(vesk::tr("Remove All"), pageMarkMenu);
    connect(removeAllAction, &QAction::triggered, this, &TOCWidget::removeAllPageMarks);
    pageMarkMenu->addAction(removeAction);
    pageMarkMenu->addAction(removeAllAction);
    setDynamicObjectsText();
}

void TOCWidget::onPageMarkWidgetContextMenu(QPoint pos)
{
    makePageMarkMenu();
    // exec returns when the menu is closed, so the removing slots run inside this call.
    pageMarkMenu->exec(pageMarkView()->mapToGlobal(pos));
}

void TOCWidget::onDeletePageMarkTriggered(bool)
{
    QTreeView* view = pageMarkView();
    QItemSelectionModel* selection = view->selectionModel();
    if (!selection)
        return;
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid())
        return;
    // Works on the current entry, not on the place clicked. For the single mark of the group at
    // row 2, row becomes 2 and parent the group's own parent, so the whole group goes and no empty
    // one is left behind.
    int row = current.row();
    QModelIndex parent = current.parent();
    QAbstractItemModel* model = view->model();
    // The last mark of a group takes its group with it.
    if (parent.isValid() && model->rowCount(parent) == 1) {
        row = parent.row();
        parent = parent.parent();
    }
    model->removeRow(row, parent);
}

void TOCWidget::removeAllPageMarks()
{
    QTreeView* view = pageMarkView();
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const QModelIndex root = view->rootIndex();
    // Counted below the view's root index, so top-level groups are removed together with their
    // marks.
    const int rows = model->rowCount(root);
    if (rows > 0)
        model->removeRows(0, rows, root);
}

void TOCWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The form's own texts come from retranslateUi; the menu is not part of the form and needs
        // the second call.
        ui->retranslateUi(this);
        setDynamicObjectsText();
    }
    QWidget::changeEvent(event);
}

void TOCWidget::setDynamicObjectsText()
{
    // The language can change before the menu was ever opened, when all three pointers are still
    // null.
    if (removeAction)
        removeAction->setText(vesk::tr("Remove"));
    if (removeAllAction)
        removeAllAction->setText(vesk::tr("Remove All"));
    if (pageMarkMenu) {
        const Qt::LayoutDirection direction = QLocale().textDirection();
        pageMarkMenu->setLayoutDirection(direction);
        MenuSettings::setMenuDirectionStylesheet(pageMarkMenu, direction, MenuType(3), true);
    }
}

} // namespace Vesk::UI::Core
