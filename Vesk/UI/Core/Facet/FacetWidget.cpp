/*
 * A list of checkable items with a title, a filter line, a table header and, in a layout supplied
 * from outside, a label for each selected item. The model holds the selection: the header's check
 * widget and clicks on labels write to it, and its change signals then bring the labels, the
 * overall check state and the filter line up to date. A proxy between model and view filters and
 * sorts, so view indexes are mapped before they leave. Typing starts a timer, after which the
 * normalised text goes to the proxy or to a filter function that replaces it.
 */
#include "Vesk/UI/Core/Facet/FacetWidget.h"

#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "core/i18n/Translation.h"
#include "Vesk/UI/Core/Facet/FacetItemDelegate.h"
#include "Vesk/UI/Core/Facet/FacetSortFilterProxyModel.h"
#include "Vesk/UI/Core/Facet/FilterItem.h"
#include "Vesk/UI/Core/Facet/HeaderView.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"
#include "Vesk/UI/Core/Selection/SelectionWidget.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScroller>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

namespace {

// Role 1264 at the root: the selected items with their texts and counts.
using SelectedItems = QMap<QString, FacetItemData>;

} // namespace

// A parent that is a FacetContainerWidget also becomes the container. With another parent the
// container is null, and "Remove All" works without muting anyone.
FacetWidget::FacetWidget(QWidget* parent) : FacetWidget(parent, qobject_cast<FacetContainerWidget*>(parent))
{}

FacetWidget::FacetWidget(QWidget* parent, FacetContainerWidget* container)
    : QWidget(parent), m_container(container)
{
    // Qt finds meta-types by these strings, so a changed name breaks each lookup by the old one.
    qRegisterMetaType<CheckItemActions>("CheckItemActions");
    qRegisterMetaType<SelectedItems>("Vesk::argument_type<void (QMap<QString, Vesk::FacetItemData>)>::type");
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Facet"));
    resize(348, 203);
    setWindowTitle(QStringLiteral("FacetList"));

    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("bookBgWidget"));
    outer->addWidget(background);
    auto* column = new QVBoxLayout(background);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_header = new QWidget(background);
    m_header->setObjectName(QStringLiteral("widget"));
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setSpacing(6);
    headerLayout->setContentsMargins(9, 3, 9, 3);
    m_title = new QLabel(QStringLiteral("FacetTilte"), m_header);
    m_title->setObjectName(QStringLiteral("lblFacetName"));
    m_title->setProperty("veskStyleSheetType", QStringLiteral("facetsHeaderTitle"));
    headerLayout->addWidget(m_title, 0, Qt::AlignLeading);
    m_filterLine = new QLineEdit(m_header);
    m_filterLine->setObjectName(QStringLiteral("filterLineEdit"));
    m_filterLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_filterLine->setProperty("veskStyleSheetType", QStringLiteral("BookContextSearchEdit"));
    headerLayout->addWidget(m_filterLine);
    column->addWidget(m_header);

    auto* listBackground = new QWidget(background);
    listBackground->setObjectName(QStringLiteral("fastBgWidget"));
    listBackground->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    auto* listLayout = new QHBoxLayout(listBackground);
    listLayout->setSpacing(0);
    listLayout->setContentsMargins(9, 3, 9, 3);
    auto* scroll = new ScrollContainerWidget(listBackground);
    scroll->setObjectName(QStringLiteral("ScrollContainerWidget"));
    m_view = new QTableView(scroll);
    m_view->setObjectName(QStringLiteral("facetListView"));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    m_view->verticalHeader()->hide();
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // As high as its rows where there is room; it scrolls where there is not.
    m_view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QScroller::grabGesture(m_view->viewport(), QScroller::TouchGesture);
    listLayout->addWidget(scroll);
    column->addWidget(listBackground);

    // Stays the view's model for good: setModel only exchanges its source, so the view keeps its
    // selection model.
    m_proxy = new FacetSortFilterProxyModel(this);
    // Made in the view it heads: moving a widget restyles all in it, and the
    // menu of its check widget carries a copy of the application's style
    // sheet that is parsed anew at every restyle. Set before the model, so
    // that the view's own header, dropped here, is never bound to it.
    m_view->setHorizontalHeader(new HeaderView(this, m_view));
    m_view->horizontalHeader()->hide();
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(new FacetItemDelegate(this));
    m_view->horizontalHeader()->setStretchLastSection(true);
    // The columns share the header's width, which follows the view's: a
    // scroll bar coming or going changes it while the list keeps its size.
    m_view->horizontalHeader()->installEventFilter(this);
    connect(m_view, &QTableView::customContextMenuRequested, this, &FacetWidget::onItemContextMenu);

    // Each change of the text restarts this single-shot timer, so the filter runs once typing
    // pauses: changes at 0, 200 and 350 ms filter once, at 750 ms.
    m_filterTimer = new QTimer(this);
    m_filterTimer->setSingleShot(true);
    m_filterTimer->setInterval(400);
    connect(m_filterTimer, &QTimer::timeout, this, &FacetWidget::onFacetEditeChangeByDelay);
    connect(m_filterLine, &QLineEdit::textChanged, this, &FacetWidget::onFacetEditeChange);
    setFilterLineDirection();
    setLineEditClearButtonStyle(m_filterLine);
}

FacetWidget::~FacetWidget()
{
    // The labels sit in a layout from outside and would otherwise outlive the list they belong to.
    removeAllFilterLabels();
}

void FacetWidget::setModel(QAbstractItemModel* model)
{
    // Setting the same model again must not connect its signals a second time.
    if (model == m_model)
        return;
    // Drops all connections from the old model to this widget, so its later changes no longer
    // touch labels or filter line.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_proxy->setSourceModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::dataChanged, this, &FacetWidget::onDataChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &FacetWidget::onModelReset);
        connect(model, &QAbstractItemModel::rowsInserted, this, &FacetWidget::onRowsInserted);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &FacetWidget::onRowsRemoved);
    }
    resizeColumnWidth();
    checkFilterBoxVisibility();
}

QString FacetWidget::getFacetId() const
{
    // The facet's id is the display text at the model's root, the invalid index; without a model
    // it is empty.
    return m_model ? m_model->data(QModelIndex(), Qt::DisplayRole).toString() : QString();
}

QModelIndex FacetWidget::mapToSource(const QModelIndex& index) const
{
    return m_proxy->mapToSource(index);
}

QItemSelectionModel* FacetWidget::selectionModel() const
{
    // Its indexes belong to the proxy; pass them through mapToSource before using them with the
    // source model.
    return m_view->selectionModel();
}

// The header's check widget arrives here through its container.
void FacetWidget::addRelatedWidget(QObject* widget, WidgetRole)
{
    auto* selection = qobject_cast<SelectionWidget*>(widget);
    if (!selection)
        return;
    // The actions come in and the check state goes out to the same widget. Unique connections let
    // a widget be announced twice without an action running twice, which for an inversion would
    // cancel itself out.
    connect(selection, &SelectionWidget::selectAll, this, &FacetWidget::onSelectAll, Qt::UniqueConnection);
    connect(selection, &SelectionWidget::deselectAll, this, &FacetWidget::onDeselectAll, Qt::UniqueConnection);
    connect(selection, &SelectionWidget::invertSelections, this, &FacetWidget::onInvertSelections,
            Qt::UniqueConnection);
    connect(this, &FacetWidget::checkState, selection, &SelectionWidget::setCheckState, Qt::UniqueConnection);
}

void FacetWidget::setFacetTitle(const QString& title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    m_header->layout()->setSpacing(title.isEmpty() ? 0 : 6);
}

QString FacetWidget::getFacetTitle() const
{
    return m_title->text();
}

void FacetWidget::setHideFilertBox(bool hide)
{
    m_filterHidden = hide;
    if (!hide)
        styleFilterLine();
    m_filterLine->setVisible(!hide);
    // With neither title nor filter line the header strip would be empty, so it is shown and
    // hidden together with the line.
    if (m_title->text().isEmpty()) {
        m_title->hide();
        m_header->setVisible(!hide);
    }
}

void FacetWidget::setHorizontalHeaderVisibility(bool visible)
{
    m_view->horizontalHeader()->setVisible(visible);
    // The view makes room for its header as it lays its items out, which a
    // hidden view leaves until it is shown: by then its holders would have
    // measured it without the header.
    m_view->doItemsLayout();
    resizeColumnWidth();
}

void FacetWidget::setFilterColumns(const QList<int>& columns)
{
    m_proxy->setFilterColumns(columns);
}

void FacetWidget::setAllwayseFilterEnable(bool on)
{
    m_proxy->setAllwayseFilterEnable(on);
}

void FacetWidget::setSortRole(int role, int column, Qt::SortOrder order)
{
    // Set first, because setSortingEnabled(true) sorts at once by the header's current indicator.
    m_view->horizontalHeader()->setSortIndicator(column, order);
    m_proxy->setSortRole(role);
    // Before the view sorts: a change of it sorts a sorted list again.
    m_proxy->setSortLocaleAware(true);
    m_view->setSortingEnabled(true);
    m_proxy->sort(column, order);
}

void FacetWidget::setSectionResizeFactor(const QList<float>& factors)
{
    m_sectionResizeFactors = factors;
    resizeColumnWidth();
}

void FacetWidget::checkFilterBoxVisibility()
{
    // m_filterRange is the smallest row count that shows the line: with 10, nine rows hide it and
    // ten show it, while zero or less keeps it hidden. The source model's rows are counted, so
    // text that narrows the list through the proxy cannot hide the line being typed in.
    const bool show = m_filterRange > 0 && m_model && m_model->rowCount() >= m_filterRange;
    setHideFilertBox(!show);
    // Text left in a hidden line would go on filtering with no way for the user to clear it. A
    // real change emits textChanged, and the timer then lifts the filter.
    if (!show)
        m_filterLine->setText(QString());
}

void FacetWidget::onFacetEditeChange(const QString& filterText)
{
    m_filterLine->setClearButtonEnabled(!filterText.trimmed().isEmpty());
    m_filterTimer->start();
}

void FacetWidget::onFacetEditeChangeByDelay()
{
    const QString text = FacetSortFilterProxyModel::normalized(m_filterLine->text());
    // Different input can normalise to the same text, such as a blank added at the end, and then
    // needs no new filtering.
    if (text == m_lastFilterText)
        return;
    m_lastFilterText = text;
    // A filter function takes over the filtering entirely; the proxy's own pattern is left
    // untouched.
    if (m_filterFunction)
        m_filterFunction(text, getFacetId());
    else
        m_proxy->setFilterFixedString(text);
}

void FacetWidget::onDataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>& roles)
{
    resizeColumnWidth();
    // By Qt's convention an empty role list means that anything may have changed, so it counts as
    // a change of the check state too.
    if (roles.isEmpty() || roles.contains(Qt::CheckStateRole)) {
        updateFilterLabels();
        updateAllCheckItemState();
    }
    checkFilterBoxVisibility();
}

void FacetWidget::onModelReset()
{
    resizeColumnWidth();
    updateFilterLabels();
    checkFilterBoxVisibility();
    emit checkState(Qt::Unchecked);
}

void FacetWidget::onRowsInserted()
{
    checkFilterBoxVisibility();
}

void FacetWidget::onRowsRemoved()
{
    checkFilterBoxVisibility();
}

void FacetWidget::onSelectAll()
{
    setCheckItemData(CheckItemActions::CheckAll);
}

void FacetWidget::onDeselectAll()
{
    setCheckItemData(CheckItemActions::UncheckAll);
}

void FacetWidget::onInvertSelections()
{
    setCheckItemData(CheckItemActions::InvertCheck);
}

void FacetWidget::setCheckItemData(int action)
{
    // The role names serve as a capability test: a model that does not list the role is not
    // written to. The write goes to the root, and the variant's type tells a list of ids from an
    // action.
    if (m_model && m_model->roleNames().contains(FacetSelectedItemRole)) {
        // An action says nothing about the proxy's filter, so differing row counts turn "check
        // all" into a list: with 3 of 10 rows visible, three ids are sent. Unchecking and
        // inverting are passed on as actions even while a filter is set.
        if (action == CheckItemActions::CheckAll && m_proxy->rowCount() != m_model->rowCount()) {
            // Only what the filter lets through is checked, by id: shown
            // texts may be translated or carry counts.
            QStringList visible;
            for (int row = 0; row < m_proxy->rowCount(); ++row) {
                const QModelIndex index = m_proxy->index(row, 0);
                const QVariant id = index.data(IdRole);
                // An item without an id is named by its shown text.
                visible << (id.isValid() ? id.toString() : index.data(Qt::DisplayRole).toString());
            }
            m_model->setData(QModelIndex(), visible, FacetSelectedItemRole);
        } else {
            m_model->setData(QModelIndex(), QVariant::fromValue(CheckItemActions(action)), FacetSelectedItemRole);
        }
    }
    updateAllCheckItemState();
}

void FacetWidget::updateAllCheckItemState()
{
    const QStringList selected =
        m_model ? m_model->data(QModelIndex(), FacetSelectedItemRole).toStringList() : QStringList();
    if (!selected.isEmpty()) {
        emit selectedItemsChanged(getFacetId(), true);
        // Decided by number against the filtered rows: with 10 rows shown, 10 selected items give
        // Checked and 3 give PartiallyChecked.
        emit checkState(selected.size() == m_proxy->rowCount() ? Qt::Checked : Qt::PartiallyChecked);
    } else {
        emit checkState(Qt::Unchecked);
        emit selectedItemsChanged(getFacetId(), false);
    }
}

void FacetWidget::resizeColumnWidth()
{
    QHeaderView* header = m_view->horizontalHeader();
    // No columns exist while there is no model, and section 0 must exist before it is asked for
    // its resize mode.
    if (!header || header->count() == 0)
        return;
    // The first pass only switches section 0 to Stretch and returns. Later passes find the mode
    // set and go on to the factors if the header is shown and has two or more columns.
    if ((m_stretchFirstColumn || header->count() == 1) && header->sectionResizeMode(0) != QHeaderView::Stretch) {
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        return;
    }
    if (header->isHidden() || header->count() < 2)
        return;
    const int count = header->count();
    const float fallback = 1.0f / float(count);
    int remainder = header->width();
    for (int section = 0; section < count; ++section) {
        // A missing factor means an equal share, and so does a factor of zero or less. With a
        // header of 400 and factors 0.5, 0.25 and 0.125, the sections get 200, 100 and 50, and the
        // remaining 50 is added to the first.
        const float factor = section < m_sectionResizeFactors.size() ? m_sectionResizeFactors.at(section) : fallback;
        float width = float(header->width()) * factor;
        if (width <= 0)
            width = float(header->width()) * fallback;
        header->resizeSection(section, int(width));
        remainder = int(float(remainder) - width);
    }
    if (remainder > 0)
        header->resizeSection(0, header->sectionSize(0) + remainder);
}

void FacetWidget::setDynamicObjectsText()
{
    setFilterLineDirection();
    // A line without its sheet is left alone: styleFilterLine reads the locale's direction when it
    // is first needed.
    if (m_filterLineStyled)
        m_filterLine->setStyleSheet(lineEditStyleSheet(QLocale().textDirection()));
}

// The line's sheet is a copy of the application's, parsed at each polish:
// most lists are too short to show the line, so it gets the sheet when it
// is first shown.
void FacetWidget::styleFilterLine()
{
    if (m_filterLineStyled)
        return;
    m_filterLineStyled = true;
    m_filterLine->setStyleSheet(lineEditStyleSheet(QLocale().textDirection()));
}

void FacetWidget::setFilterLineDirection()
{
    const Qt::LayoutDirection direction = QLocale().textDirection();
    // Without AlignAbsolute Qt mirrors left and right in a right-to-left widget, so AlignRight
    // would put the text on the left once the direction below is set.
    m_filterLine->setAlignment(Qt::AlignAbsolute |
                               (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    m_filterLine->setLayoutDirection(direction);
}

bool FacetWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_view->horizontalHeader())
        resizeColumnWidth();
    // The event is only observed and goes on to the header as usual.
    return QWidget::eventFilter(watched, event);
}

void FacetWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown before any length was known.
    if (!m_filterLine->isHidden())
        styleFilterLine();
    // Sizes computed before the first show may rest on a provisional header width, so they are
    // computed again.
    resizeColumnWidth();
}

void FacetWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setDynamicObjectsText();
    QWidget::changeEvent(event);
}

// Neither stream operator touches the stream, so a widget takes up no bytes in it. Both must
// change together, or reading falls out of step with writing.
QDataStream& operator<<(QDataStream& stream, const FacetWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, FacetWidget&)
{
    return stream;
}

void FacetWidget::setSortEmptyFacetItemAtEnd(bool atEnd)
{
    m_proxy->setSortEmptyFacetItemAtEnd(atEnd);
}

void FacetWidget::setHeaderSelectionWidgetVisibility(bool visible)
{
    m_headerSelectionVisible = visible;
    if (auto* header = qobject_cast<HeaderView*>(m_view->horizontalHeader()))
        header->setSelectionWidgetVisible(visible);
}

void FacetWidget::setFilterLayout(QLayout* layout)
{
    if (m_filterLayout)
        disconnect(m_filterLayout, &QObject::destroyed, this, &FacetWidget::onLayoutDestroyed);
    // The layout is borrowed and may be destroyed first; the connection to its destroyed signal
    // clears the pointer, on which each label method depends.
    m_filterLayout = layout;
    if (layout)
        connect(layout, &QObject::destroyed, this, &FacetWidget::onLayoutDestroyed);
    // Labels of other lists sharing the layout stay in view.
    if (layout && layout->count() == 0)
        showLabelRow(false);
}

void FacetWidget::onLayoutDestroyed(QObject* layout)
{
    // The layout is already being destroyed when it arrives here, so its address is compared and
    // nothing is called on it.
    if (layout == m_filterLayout || !m_filterLayout)
        m_filterLayout = nullptr;
}

void FacetWidget::setFilterFunction(FilterFunction function)
{
    m_filterFunction = std::move(function);
}

void FacetWidget::setSelectedItems(const QStringList& itemIds)
{
    // Replaces the selection in the model only. The labels follow when the model reports the
    // change.
    if (m_model)
        m_model->setData(QModelIndex(), itemIds, FacetSelectedItemRole);
}

void FacetWidget::setSelectionMode(QAbstractItemView::SelectionMode mode)
{
    m_view->setSelectionMode(mode);
}

QAbstractItemView::SelectionMode FacetWidget::selectionMode() const
{
    return m_view->selectionMode();
}

void FacetWidget::setFacetViewItemDelegate(QAbstractItemDelegate* delegate)
{
    // Null keeps the present delegate. The view does not take ownership of the new one, so the
    // caller must keep it alive while it is in use.
    if (!delegate)
        return;
    // Makes the view receive mouse moves without a pressed button, which a delegate needs to react
    // to hovering.
    m_view->setMouseTracking(true);
    m_view->setItemDelegate(delegate);
}

void FacetWidget::setResetItemVisibility(bool visible)
{
    // This setting and the two pairs below live in FacetModel. With another model or none, the
    // setters do nothing and the getters answer false; a newly set model has its own values.
    if (auto* facet = qobject_cast<FacetModel*>(m_model.data()))
        facet->setResetItemVisibility(visible);
}

bool FacetWidget::resetItemVisibility() const
{
    auto* facet = qobject_cast<FacetModel*>(m_model.data());
    return facet && facet->resetItemVisibility();
}

void FacetWidget::setEmptyItemVisibility(bool visible)
{
    if (auto* facet = qobject_cast<FacetModel*>(m_model.data()))
        facet->setEmptyItemVisibility(visible);
}

bool FacetWidget::emptyItemVisibility() const
{
    auto* facet = qobject_cast<FacetModel*>(m_model.data());
    return facet && facet->emptyItemVisibility();
}

void FacetWidget::setAutoDeleteRemovedFacetItems(bool autoDelete)
{
    if (auto* facet = qobject_cast<FacetModel*>(m_model.data()))
        facet->setAutoDeleteRemovedFacetItems(autoDelete);
}

bool FacetWidget::autoDeleteRemovedFacetItems() const
{
    auto* facet = qobject_cast<FacetModel*>(m_model.data());
    return facet && facet->autoDeleteRemovedFacetItems();
}

void FacetWidget::onItemContextMenu(const QPoint& pos)
{
    // The signal carries an index of the source model. A click beside the rows gives an invalid
    // index and is still reported, so receivers must check it.
    const QModelIndex index = m_proxy->mapToSource(m_view->indexAt(pos));
    emit facetContextMenuRequested(getFacetId(), index, m_view->viewport()->mapToGlobal(pos));
}

// The row of labels: the nearest scroll area around the filter layout.
void FacetWidget::showLabelRow(bool show)
{
    if (!m_filterLayout)
        return;
    QWidget* widget = m_filterLayout->parentWidget();
    // Tries the layout's parent widget and up to three ancestors. In a plain scroll area the steps
    // are the content widget, the viewport and then the area itself. If none is a scroll area,
    // nothing changes.
    for (int i = 0; i < 4 && widget; ++i, widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            area->setVisible(show);
            return;
        }
    }
}

bool FacetWidget::lastItemIsRemoveAll() const
{
    const int count = m_filterLayout ? m_filterLayout->count() : 0;
    // The button is recognised by its class and place alone: a QPushButton at the end of the
    // layout counts as "Remove All".
    return count > 0 && qobject_cast<QPushButton*>(m_filterLayout->itemAt(count - 1)->widget());
}

void FacetWidget::dropRemoveAllButton()
{
    if (!lastItemIsRemoveAll())
        return;
    // takeAt hands over the layout item, which is deleted here, but not the widget in it. The
    // button goes through deleteLater because this can run inside its own clicked signal, when
    // "Remove All" clears the labels one by one.
    QLayoutItem* item = m_filterLayout->takeAt(m_filterLayout->count() - 1);
    item->widget()->hide();
    item->widget()->deleteLater();
    delete item;
}

void FacetWidget::updateFilterLabels()
{
    if (!m_filterLayout) {
        m_labels.clear();
        return;
    }
    const SelectedItems selected =
        m_model ? m_model->data(QModelIndex(), FacetItemsRole).value<SelectedItems>() : SelectedItems();
    // A copy of the keys, because removeFilterLabel takes entries out of m_labels while the loop
    // runs.
    const QStringList shown = m_labels.keys();
    for (const QString& id : shown)
        if (!selected.contains(id))
            removeFilterLabel(id);
    auto* facet = qobject_cast<FacetModel*>(m_model.data());
    for (auto it = selected.cbegin(); it != selected.cend(); ++it) {
        // An item that already has a label keeps it and only gets the new count, so existing
        // labels hold their place.
        if (QWidget* existing = m_labels.value(it.key())) {
            if (auto* label = qobject_cast<FilterItem*>(existing))
                label->setCount(it.value().count);
            continue;
        }
        // The button must stay last, so it is taken off before a label is added and a new one is
        // put behind it. Labels A, B and the button become A, B, C and a new button.
        dropRemoveAllButton();
        QString text = it.value().text;
        // While a FacetModel still has the item, its raw text goes through the model's display
        // processing. Otherwise the text stored with the selection is used, so an item that has
        // left the rows keeps a readable label.
        if (facet && facet->index(it.key()).isValid())
            text = facet->displayRoleProcess(facet->index(it.key()).data(RawTextRole).toString());
        auto* label = new FilterItem(text, it.key(), it.value().count);
        m_filterLayout->addWidget(label);
        showLabelRow(m_filterLayout->count() > 0);
        m_labels.insert(it.key(), label);
        connect(label, &FilterItem::clicked, this, &FacetWidget::onFilterLabelClicked);
        createRemoveAllFacetItem();
    }
}

void FacetWidget::removeFilterLabel(const QString& itemId)
{
    // Removing a label may also remove the button: from A, B and the button, taking B leaves two
    // entries, so the button goes and A stands alone.
    if (!m_filterLayout)
        return;
    QPointer<QWidget> label = m_labels.take(itemId);
    if (label) {
        m_filterLayout->removeWidget(label);
        if (auto* item = qobject_cast<FilterItem*>(label.data()))
            item->setItemId(QString());
        label->hide();
        // Deferred because the label's own click may have led here, and its signal is then still
        // being delivered.
        label->deleteLater();
    }
    if (m_filterLayout->count() == 0)
        showLabelRow(false);
    // "Remove All" never stands with fewer than two labels.
    if (m_filterLayout->count() >= 1 && m_filterLayout->count() <= 2)
        dropRemoveAllButton();
}

void FacetWidget::removeAllFilterLabels()
{
    if (m_filterLayout) {
        // Takes out only this list's labels, as the layout may hold those of other lists. The
        // selection in the model stays as it is.
        for (const QPointer<QWidget>& label : qAsConst(m_labels)) {
            if (!label)
                continue;
            m_filterLayout->removeWidget(label);
            if (auto* item = qobject_cast<FilterItem*>(label.data()))
                item->setItemId(QString());
            label->hide();
            label->deleteLater();
        }
        if (m_filterLayout->count() == 0)
            showLabelRow(false);
    }
    m_labels.clear();
}

void FacetWidget::createRemoveAllFacetItem()
{
    // Two entries are the least that justify the button, and a button already at the end is not
    // doubled.
    if (!m_filterLayout || m_filterLayout->count() < 2 || lastItemIsRemoveAll())
        return;
    auto* button = new QPushButton(vesk::tr("Remove All"));
    button->setProperty("veskStyleSheetType", QStringLiteral("veskRemoveAllPushButton"));
    m_filterLayout->addWidget(button);
    showLabelRow(true);
    connect(button, &QPushButton::clicked, this, &FacetWidget::onRemoveAllItemClicked);
}

void FacetWidget::onRemoveAllItemClicked()
{
    FacetContainerWidget* container = m_container;
    // Mutes the container while the labels go one after another, so that it need not react to each
    // of them.
    if (container)
        container->setBatchChanges(true);
    // Each click removes its label through the model's change; the count
    // bounds the loop should a model not report it.
    const int bound = m_filterLayout ? m_filterLayout->count() : 0;
    // The layout shrinks with each click, so its count is read anew and the first entry is taken
    // each time. With A, B and the button, clicking A removes A and then the button; B is now
    // alone, so muting ends before its click and the container takes notice of that last change.
    for (int i = 0; i < bound && m_filterLayout && m_filterLayout->count() > 0; ++i) {
        auto* label = qobject_cast<FilterItem*>(m_filterLayout->itemAt(0)->widget());
        // Stops at an entry that is not a label, such as the button itself.
        if (!label || label->itemId() == QLatin1String("RemoveAll"))
            break;
        if (container && m_filterLayout->count() == 1)
            container->setBatchChanges(false);
        // Emitting the label's signal reaches the widget that made the label. In a shared layout
        // that may be another list, whose model has to be changed instead of this one's.
        emit label->clicked(false);
    }
    // The container never stays muted.
    if (container)
        container->setBatchChanges(false);
}

void FacetWidget::onFilterLabelClicked()
{
    // sender() is only set while a signal is being delivered, so this slot does nothing when
    // called directly.
    auto* label = qobject_cast<FilterItem*>(sender());
    if (!label || !m_model)
        return;
    const QString id = label->itemId();
    // Searches the source model, not the proxy, so an item hidden by the filter can be unchecked
    // too. An id found in no row changes nothing.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (index.data(IdRole).toString() == id) {
            // `false` converts to 0, the value of Qt::Unchecked. The label is not touched here:
            // the model's dataChanged leads to updateFilterLabels, which removes it.
            m_model->setData(index, false, Qt::CheckStateRole);
            return;
        }
    }
}

} // namespace Vesk::UI::Core
