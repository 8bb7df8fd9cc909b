/*
 * Shows one model as a table of details and as tiles, and keeps the view mode, selection, filter
 * text, zoom and sort menu in step. setModel gives the model straight to the tile view and through
 * m_detailsProxy to the details view, so indexes of the two selections are not interchangeable and
 * copySelection maps them when the view changes. Search text waits on a timer, then setFilterText
 * passes it to the views as a property and on to the search function. A sort chosen in the menu
 * goes to the details view, whose header signal brings the menu's ticks back in line. Header
 * resize modes are stored first and applied by the next setModel.
 */
#include "Vesk/UI/Core/List/ListWidget.h"

#include "core/i18n/Translation.h"
#include "core/models/ProxyModels.h"
#include "core/models/Roles.h"
#include "ui_ListWidget.h"
#include "Vesk/UI/Core/GridView/GridView.h"
#include "Vesk/UI/Core/IconView/IconView.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QWheelEvent>

namespace Vesk::UI::Core {

namespace {

// These names are the contract with the delegates, which find the values as dynamic properties on
// the view. A string changed here has to change in the delegate too, because a mismatched property
// name raises no error.
const char* const kFilterText = "Vesk_HighlightDelegate_FilterText";
const char* const kHighlightColumns = "Vesk_HighlightDelegate_HighlightColumns";
const char* const kZoomFactor = "Vesk_HighlightDelegate_ZoomFactor";

} // namespace

ListWidget::ListWidget(QWidget* parent) : QWidget(parent), m_form(new Ui::List)
{
    // Both selection models are created once, without a model, and live as long as the panel. A
    // pointer obtained from selectionModel() therefore stays the same when setModel swaps the data
    // underneath.
    m_detailsSelection = new QItemSelectionModel(nullptr, this);
    m_iconSelection = new QItemSelectionModel(nullptr, this);
    // Both selections feed the same signal, so it does not tell which view changed. Copying a
    // selection during a view switch can emit it as well.
    connect(m_detailsSelection, &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectionChanged(); });
    connect(m_iconSelection, &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectionChanged(); });
    m_detailsProxy = new IdentityProxyModel(this);
    m_detailsSelection->setModel(m_detailsProxy);

    m_form->setupUi(this);
    // The private setter is needed here: m_viewMode already starts as LargeIconView, so
    // setViewMode would return early and leave the buttons and the stacked page as the form has
    // them.
    setViewModePrivate(LargeIconView);

    GridView* details = m_form->detailsView;
    // The model goes in before the selection model, because a Qt view refuses a selection model
    // that works on a different model. The proxy stays in place for good, so setModel does not
    // need to repeat this pair for the details view.
    details->setModel(m_detailsProxy);
    details->setSelectionModel(m_detailsSelection);
    details->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // The flag stays set; setShowHeaderWidget(true) shows the bar.
    m_form->libHederBgWidget->hide();

    IconView* icons = m_form->iconView;
    icons->setSelectionMode(QAbstractItemView::ExtendedSelection);
    icons->setContextMenuPolicy(Qt::CustomContextMenu);
    icons->setMouseTracking(true);
    icons->setUniformItemSizes(true);
    icons->installEventFilter(this);
    connect(icons, &QAbstractItemView::doubleClicked, this, &ListWidget::onItemDblClicked);
    details->setUniformRowHeights(true);
    details->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(details, &QAbstractItemView::doubleClicked, this, &ListWidget::onItemDblClicked);
    connect(details, &QWidget::customContextMenuRequested, this, &ListWidget::onItemContextMenu);
    connect(icons, &QWidget::customContextMenuRequested, this, &ListWidget::onItemContextMenu);
    connect(details->header(), &QHeaderView::sortIndicatorChanged, this, &ListWidget::onSortIndicatorChanged);
    // The panel filters its own events too, so a key press that reaches it passes through
    // eventFilter before keyPressEvent.
    installEventFilter(this);
    ConnectSearchEdit(m_form->libSearchLineEdit);
    setDirection(Qt::RightToLeft);
    // With no model yet this just creates an empty menu, so that sortMenu() is not null from the
    // start.
    creatContextMenu({}, 0);
}

ListWidget::~ListWidget()
{
    // This frees just the holder of the widget pointers. The widgets themselves are children of
    // the panel and go with QWidget's destructor.
    delete m_form;
}

// Replaces the model in both views along with the function that receives search text. A null model
// is accepted: the reset connection is then left out and the sort menu stays empty. The model is
// kept as a plain pointer and is not deleted here.
void ListWidget::setModel(QAbstractItemModel* model, std::function<void(const QString&)> searchFunction)
{
    m_searchFunction = std::move(searchFunction);
    m_model = model;
    m_form->detailsView->setProperty(kFilterText, QString());
    m_form->iconView->setProperty(kFilterText, QString());

    // The order of these steps matters. QAbstractItemView::setModel gives the view a fresh
    // selection model of its own, so m_iconSelection has to be moved to the new model and then
    // installed again, or the view would stop reporting through it.
    m_form->iconView->setModel(model);
    m_detailsProxy->setSourceModel(model);
    m_iconSelection->setModel(model);
    m_form->iconView->setSelectionModel(m_iconSelection);

    // Only the current model's resets are reported.
    disconnect(m_modelReset);
    if (model)
        m_modelReset = connect(model, &QAbstractItemModel::modelReset, this, [this] {
            // The count covers top-level rows. It is sent on a reset and not by setModel itself,
            // so an owner that wants the first count has to read it from the model.
            emit changeItemInfo(m_model ? m_model->rowCount() : 0);
            m_form->iconView->verticalScrollBar()->setValue(0);
        });
    m_form->detailsView->expandAll();
    QHeaderView* header = m_form->detailsView->header();
    // The modes are applied after the model is in place because the header takes its sections from
    // it, and a resize mode needs an existing section. With 3 columns, a mode stored for column 5
    // is passed over but kept for a later model.
    for (auto it = m_headerResizeModes.constBegin(); it != m_headerResizeModes.constEnd(); ++it)
        if (it.key() >= 0 && it.key() < header->count())
            header->setSectionResizeMode(it.key(), it.value());
    // The header outlives the model, so without UniqueConnection a second setModel would make the
    // panel forward every indicator change twice. Qt can detect the duplicate because this
    // connects signal to signal and not to a lambda.
    connect(header, &QHeaderView::sortIndicatorChanged, this, &ListWidget::sortIndicatorChanged,
            Qt::UniqueConnection);
    creatContextMenu({}, 0);
}

void ListWidget::setShowHeaderWidget(bool show)
{
    m_showHeaderWidget = show;
    m_form->libHederBgWidget->setVisible(show);
}

QAbstractItemView* ListWidget::getView(ViewMode mode) const
{
    switch (mode) {
    case DetailsView:
        return m_form->detailsView;
    case LargeIconView:
        return m_form->iconView;
    }
    return nullptr;
}

QItemSelectionModel* ListWidget::selectionModel(ViewMode mode) const
{
    switch (mode) {
    case DetailsView:
        return m_detailsSelection;
    case LargeIconView:
        return m_iconSelection;
    }
    return nullptr;
}

QItemSelectionModel* ListWidget::activeSelectionModel() const
{
    return selectionModel(m_viewMode);
}

// Tiles have no header, so callers must expect null for LargeIconView.
QHeaderView* ListWidget::getHeaderView(ViewMode mode) const
{
    return mode == DetailsView ? m_form->detailsView->header() : nullptr;
}

void ListWidget::clearSelection()
{
    m_detailsSelection->clearSelection();
    m_iconSelection->clearSelection();
}

// Brings the buttons, zoom control and visible page in line with the mode, without copying the
// selection or emitting changedView. Calling it again with the current mode is harmless, and the
// button slots rely on that. The external widgets are guarded pointers, null until
// addRelatedWidget supplies them and again once their owner deletes them.
void ListWidget::setViewModePrivate(ViewMode mode)
{
    m_viewMode = mode;
    if (m_zoomWidget)
        m_zoomWidget->setVisible(mode == LargeIconView && !m_hideZoombar);
    m_form->DetailViewBtn->setChecked(mode == DetailsView);
    m_form->IconViewBtn->setChecked(mode == LargeIconView);
    if (m_detailButton)
        m_detailButton->setChecked(mode == DetailsView);
    if (m_iconButton)
        m_iconButton->setChecked(mode == LargeIconView);
    m_form->LibViewStackedWidget->setCurrentWidget(mode == LargeIconView ? m_form->webViewPage
                                                                         : m_form->detailsViewPage);
}

// The details selection holds the proxy's indexes and the tile selection
// the model's: a copied selection is mapped between them.
void ListWidget::copySelection(ViewMode to)
{
    // ClearAndSelect makes the target an exact copy, dropping whatever was selected there before.
    // The current index is not carried over.
    if (to == DetailsView)
        m_detailsSelection->select(m_detailsProxy->mapSelectionFromSource(m_iconSelection->selection()),
                                   QItemSelectionModel::ClearAndSelect);
    else if (to == LargeIconView)
        m_iconSelection->select(m_detailsProxy->mapSelectionToSource(m_detailsSelection->selection()),
                                QItemSelectionModel::ClearAndSelect);
}

void ListWidget::onDetailView(bool)
{
    if (m_viewMode == DetailsView) {
        setViewModePrivate(DetailsView); // a click on the checked button leaves it checked
        return;
    }
    // The mode changes before the selection is copied, so a listener of selectionChanged that asks
    // for activeSelectionModel() already gets the details selection. changedView comes last, when
    // both are settled.
    setViewModePrivate(DetailsView);
    copySelection(DetailsView);
    emit changedView(m_viewMode);
}

void ListWidget::onIconView(bool)
{
    if (m_viewMode == LargeIconView) {
        setViewModePrivate(LargeIconView);
        return;
    }
    setViewModePrivate(LargeIconView);
    copySelection(LargeIconView);
    emit changedView(m_viewMode);
}

// For use from code: the same mode twice does nothing and emits nothing. A real change takes the
// same steps in the same order as a button click.
void ListWidget::setViewMode(ViewMode mode)
{
    if (mode == m_viewMode)
        return;
    setViewModePrivate(mode);
    copySelection(mode);
    emit changedView(m_viewMode);
}

void ListWidget::setFilterText(const QString& filterText)
{
    m_filterText = filterText;
    m_selectedItems.clear();
    // The properties are set before the search function runs, so that rows repainted as a result
    // of the search are drawn with the new text. The search signal follows once the function has
    // returned.
    m_form->detailsView->setProperty(kFilterText, filterText);
    m_form->iconView->setProperty(kFilterText, filterText);
    if (m_searchFunction)
        m_searchFunction(filterText);
    emit search(filterText);
}

void ListWidget::setHighlightColumns(const QList<int>& columns)
{
    QVariantList list;
    for (int c : columns)
        list << c;
    m_form->detailsView->setProperty(kHighlightColumns, list);
    m_form->iconView->setProperty(kHighlightColumns, list);
}

// Serves both views, so the index belongs to the proxy when it comes from the details view and to
// the model when it comes from the tiles. A receiver has to check index.model() or map it before
// use.
void ListWidget::onItemDblClicked(QModelIndex index)
{
    emit itemDblClicked(index);
}

void ListWidget::onItemContextMenu(const QPoint& point)
{
    // The views give the point in their viewports; the signal's is this
    // widget's, so that a menu opened there stands at the cursor (and Qt
    // lets a right-to-left one flow leftwards from it).
    auto* view = qobject_cast<QAbstractScrollArea*>(sender());
    // For a viewport whose corner lies at (10, 60) in the panel, the point (5, 5) becomes (15,
    // 65). Without a view as sender, as in a direct call, the point is taken to be the panel's
    // already.
    emit requestItemContextMenu(view ? view->viewport()->mapTo(this, point) : point);
}

void ListWidget::onClearSelectItems()
{
    m_selectedItems.clear();
}

// Can be called for several search lines; each gets its own timer and they all end in
// setFilterText. A null edit is ignored.
void ListWidget::ConnectSearchEdit(QLineEdit* edit)
{
    if (!edit)
        return;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(300);
    connect(edit, &QLineEdit::textChanged, timer, [edit, timer](const QString& text) {
        edit->setClearButtonEnabled(!text.isEmpty());
        // Starting a running timer restarts it, so the search waits for a pause. Typing "a", "ab"
        // and "abc" 100 ms apart gives one search for "abc", 300 ms after the last key.
        timer->start(300);
    });
    // The line may belong to another container and be deleted while the timer is running, so the
    // timeout checks a guarded pointer. The text is read at that moment and not captured earlier.
    QPointer<QLineEdit> guarded(edit);
    connect(timer, &QTimer::timeout, this, [this, guarded] {
        if (guarded)
            setFilterText(guarded->text());
    });
}

void ListWidget::setDirection(Qt::LayoutDirection direction)
{
    // The views' containers draw their scroll bars: they take the views'
    // direction, so that a right-to-left list starts with its bar at the right.
    m_form->ScrollContainerWidget->setLayoutDirection(direction);
    m_form->ScrollContainerWidget_2->setLayoutDirection(direction);
    m_form->detailsView->setLayoutDirection(direction);
    m_form->iconView->setLayoutDirection(direction);
    if (QLineEdit* edit = m_form->libSearchLineEdit) {
        edit->setLayoutDirection(direction);
        MenuSettings::setMenuDirectionStylesheet(edit, direction, CheckSubMenu, false);
    }
    emit changeUIDirection(direction);
}

void ListWidget::setHideZoombar(bool hide)
{
    // Just stores the flag. Set it before addRelatedWidget and the zoom control is not connected
    // at all; set it afterwards and the control is hidden at the next change of mode.
    m_hideZoombar = hide;
}

void ListWidget::setVerticalScrollBarTracking(bool tracking)
{
    m_form->iconView->verticalScrollBar()->setTracking(tracking);
    m_form->detailsView->verticalScrollBar()->setTracking(tracking);
    m_form->ScrollContainerWidget_2->verticalScrollBar()->setTracking(tracking);
    m_form->ScrollContainerWidget->verticalScrollBar()->setTracking(tracking);
}

void ListWidget::setZoomFactor(double factor)
{
    IconView* icons = m_form->iconView;
    // The property is set first, so that the layout forced below already measures the tiles with
    // the new factor.
    icons->setProperty(kZoomFactor, factor);
    // A size change makes the view lay its tiles out again at the new size;
    // the surrounding layout gives the view its size back.
    icons->resize(icons->width() + 1, icons->height() + 1);
    icons->updateGeometry();
    icons->doItemsLayout();
}

// Takes a widget that lives outside the panel and connects it by role. An object of the wrong type
// is ignored, and ownership stays with the caller.
void ListWidget::addRelatedWidget(QObject* obj, WidgetRole role)
{
    switch (role) {
    case WidgetRole::Search:
        if (auto* edit = qobject_cast<QLineEdit*>(obj))
            ConnectSearchEdit(edit);
        break;
    case WidgetRole::DetailView:
        if (auto* button = qobject_cast<QPushButton*>(obj)) {
            m_detailButton = button;
            connect(button, &QPushButton::clicked, this, &ListWidget::onDetailView);
        }
        break;
    case WidgetRole::IconView:
        if (auto* button = qobject_cast<QPushButton*>(obj)) {
            m_iconButton = button;
            connect(button, &QPushButton::clicked, this, &ListWidget::onIconView);
        }
        break;
    case WidgetRole::ZoomSlider: {
        if (m_hideZoombar)
            break;
        m_zoomWidget = qobject_cast<ZoomWidget*>(obj);
        if (!m_zoomWidget)
            break;
        // This closes a loop: the tile view's zoom signals go to the zoom control, and the
        // control's valueChange comes back to setZoomFactor. The control thus holds the value, and
        // the view does not change its own factor here.
        connect(m_zoomWidget, &ZoomWidget::valueChange, this, [this](float value) { setZoomFactor(value); });
        connect(m_form->iconView, &IconView::zoomIn, m_zoomWidget, &ZoomWidget::onZoomIn);
        connect(m_form->iconView, &IconView::zoomOut, m_zoomWidget, &ZoomWidget::onZoomOut);
        break;
    }
    default:
        break;
    }
}

bool ListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form->iconView && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A vertical wheel turn with Ctrl alone stops here, so that nothing scrolls while zooming.
        // A delta of x 30, y 120 is consumed; x 120, y 30 goes on, and so does Ctrl together with
        // Shift, because the modifiers must match exactly.
        if (wheel->modifiers() == Qt::ControlModifier &&
            qAbs(wheel->angleDelta().y()) >= qAbs(wheel->angleDelta().x())) {
            event->accept();
            return true;
        }
    }
    // The filter sits on the panel and on the tile view, so a Delete from the details view is seen
    // when it travels up to the panel unhandled. The key is consumed whether or not the signal is
    // sent.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (m_form->detailsView->hasFocus() || m_form->iconView->hasFocus())
            emit deleteItems();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ListWidget::keyPressEvent(QKeyEvent* event)
{
    // The focused child gets the key first, so this serves Ctrl+A when no child has taken it. The
    // base call then lets the event go on to the parent.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_A) {
        if (m_viewMode == LargeIconView)
            m_form->iconView->selectAll();
        else
            m_form->detailsView->selectAll();
    }
    QWidget::keyPressEvent(event);
}

void ListWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_form->retranslateUi(this);
        if (m_form->detailsView->locale() != QLocale())
            m_form->detailsView->setLocale(QLocale());
        QScrollBar* bar = m_form->detailsView->horizontalScrollBar();
        bar->style()->unpolish(bar);
        bar->ensurePolished();
        // The sort menu is built in code and is not part of the form, so retranslateUi does not
        // reach its texts.
        setDynamicText();
    }
    QWidget::changeEvent(event);
}

// --- sorting and columns

void ListWidget::creatContextMenu(QList<int> columns, int sortColumnIndex)
{
    if (!m_sortMenu)
        m_sortMenu = new QMenu(this);
    // clear() deletes the menu's own actions; their group goes too.
    m_sortMenu->clear();
    qDeleteAll(m_sortMenu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
    // clear() has just deleted this action. The pointer must be reset at once, because the sort
    // further down can reach onSortIndicatorChanged before a new action exists.
    m_ascendingAction = nullptr;
    if (!m_model)
        return;
    auto* group = new QActionGroup(m_sortMenu);
    group->setExclusive(true);
    int checked = sortColumnIndex;
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(m_model);
    // An empty list means every column of the model, with sortColumnIndex ticked and no sorting
    // done.
    if (columns.isEmpty()) {
        for (int c = 0; c < m_model->columnCount(); ++c)
            columns << c;
    } else {
        // An explicit list also sorts the view, and a column the header has already reported wins
        // over the argument. With m_sortColumn 3 and sortColumnIndex 0 the view is sorted by 3;
        // with m_sortColumn still -1 it is sorted by 0.
        checked = m_sortColumn >= 0 ? m_sortColumn : sortColumnIndex;
        m_form->detailsView->sortByColumn(checked, Qt::AscendingOrder);
        if (proxy)
            proxy->setSortRole(SortRole);
    }
    for (int column : qAsConst(columns)) {
        if (m_form->detailsView->isColumnHidden(column))
            continue;
        auto* action = new QAction(m_sortMenu);
        action->setCheckable(true);
        // The column number travels with the action, because hidden columns are left out and an
        // action's position in the menu does not give its column.
        action->setData(column);
        action->setText(m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        action->setChecked(column == checked);
        m_sortMenu->addAction(action);
        group->addAction(action);
        connect(action, &QAction::triggered, this, &ListWidget::onSortActionTriggerd);
    }
    // This action stays out of the exclusive group; inside it, ticking the direction would untick
    // the chosen column.
    m_ascendingAction = new QAction(m_sortMenu);
    m_ascendingAction->setCheckable(true);
    m_ascendingAction->setChecked(true);
    m_ascendingAction->setText(vesk::tr("Ascending Order"));
    connect(m_ascendingAction, &QAction::triggered, this, [this](bool on) {
        // Turning the direction round keeps the column the proxy is sorted by. A model that is not
        // a QSortFilterProxyModel is left alone.
        if (auto* p = qobject_cast<QSortFilterProxyModel*>(m_model))
            m_form->detailsView->sortByColumn(p->sortColumn(), on ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    m_sortMenu->addSeparator();
    m_sortMenu->addAction(m_ascendingAction);
}

void ListWidget::setSortColumnIndex(int column, int)
{
    m_form->detailsView->sortByColumn(column, Qt::AscendingOrder);
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(m_model))
        proxy->setSortRole(SortRole);
}

void ListWidget::onSortActionTriggerd(bool)
{
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(m_model);
    auto* action = qobject_cast<QAction*>(sender());
    if (!proxy || !action)
        return;
    // A new column keeps the current direction: from column 1 descending, choosing column 3 gives
    // column 3 descending. The action is found through sender(), so this slot works when triggered
    // by a signal and does nothing in a direct call.
    m_form->detailsView->sortByColumn(action->data().toInt(), proxy->sortOrder());
}

void ListWidget::onSortIndicatorChanged(int logicalIndex, Qt::SortOrder order)
{
    m_sortColumn = logicalIndex;
    if (!m_sortMenu)
        return;
    // Separators and the direction action carry no column, and their empty data would read as 0
    // and match column 0, so they are skipped. setChecked does not emit triggered, so updating the
    // ticks does not start another sort.
    for (QAction* action : m_sortMenu->actions())
        if (action != m_ascendingAction && !action->isSeparator())
            action->setChecked(action->data().toInt() == logicalIndex);
    if (m_ascendingAction)
        m_ascendingAction->setChecked(order == Qt::AscendingOrder);
}

void ListWidget::onSortBy()
{
    m_selectedItems.clear();
    // The point is the left end of the header bar's lower edge, in global coordinates, unlike the
    // point of requestItemContextMenu, which is the panel's.
    emit requestSortByMenu(mapToGlobal(QPoint(0, m_form->libHederBgWidget->height())));
}

void ListWidget::setDynamicText()
{
    if (m_model && m_sortMenu) {
        for (int column = 0; column < m_model->columnCount(); ++column) {
            // Actions are matched by their stored column: with column 1 hidden, the second action
            // belongs to column 2. The texts are replaced in place, so the ticks and connections
            // survive a change of language.
            for (QAction* action : m_sortMenu->actions()) {
                if (action != m_ascendingAction && !action->isSeparator() &&
                    action->data().toInt() == column) {
                    action->setText(m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
                    break;
                }
            }
        }
    }
    if (m_ascendingAction)
        m_ascendingAction->setText(vesk::tr("Ascending Order"));
}

// Merges into the stored modes: a column named again gets the new mode and the others keep theirs.
// Nothing reaches the header until setModel runs, so call this before it.
void ListWidget::setHeaderDetailViewSizeMode(const QMap<int, QHeaderView::ResizeMode>& modes)
{
    for (auto it = modes.constBegin(); it != modes.constEnd(); ++it)
        m_headerResizeModes.insert(it.key(), it.value());
}

void ListWidget::setHeaderDetailViewSizeMode(int idx, QHeaderView::ResizeMode resizeMode)
{
    m_headerResizeModes.insert(idx, resizeMode);
}

void ListWidget::setColumnHidden(int column, bool hide)
{
    // The range is checked against the model, so hiding has no effect before setModel. The sort
    // menu drops or regains the column when creatContextMenu next runs.
    if (!m_model || column < 0 || column >= m_model->columnCount())
        return;
    m_form->detailsView->setColumnHidden(column, hide);
}

void ListWidget::setDetailViewDataFunction(std::function<QVariant(const QModelIndex&, int)> function)
{
    // The function is set on the proxy, which the tile view does not read, so tiles go on showing
    // the model's own data.
    m_detailsProxy->setDataFunction(std::move(function));
}

void ListWidget::setDetailViewHeaderDataFunction(std::function<QVariant(int, Qt::Orientation, int)> function)
{
    m_detailsProxy->setHeaderDataFunction(std::move(function));
}

void ListWidget::setDetailViewColumnCount(int count)
{
    m_detailsProxy->setColumnCount(count);
}

void ListWidget::setDetailViewColumnsFilter(QList<int> columns)
{
    m_detailsProxy->setDetailViewColumnsFilter(columns);
}

// Writes nothing, and the reading operator takes nothing, so the stream position stays right for
// whatever follows. A field added to one needs its counterpart in the other.
QDataStream& operator<<(QDataStream& stream, const ListWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, ListWidget&)
{
    return stream;
}

} // namespace Vesk::UI::Core
