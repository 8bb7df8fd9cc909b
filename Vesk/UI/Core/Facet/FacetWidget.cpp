#include "Vesk/UI/Core/Facet/FacetWidget.h"

#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "Vesk/UI/Core/Facet/FacetSortFilterProxyModel.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"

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

FacetWidget::FacetWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Facet"));
    resize(348, 203);
    setWindowTitle(QStringLiteral("FacetList"));
    setLayoutDirection(Qt::RightToLeft);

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
    m_title->setLayoutDirection(Qt::LeftToRight);
    m_title->setProperty("veskStyleSheetType", QStringLiteral("facetsHeaderTitle"));
    headerLayout->addWidget(m_title, 0, Qt::AlignRight);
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
    m_view->setLayoutDirection(Qt::RightToLeft);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    m_view->verticalHeader()->hide();
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(m_view->viewport(), QScroller::TouchGesture);
    listLayout->addWidget(scroll);
    column->addWidget(listBackground);

    m_proxy = new FacetSortFilterProxyModel(this);
    m_view->setModel(m_proxy);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->hide();

    m_filterTimer = new QTimer(this);
    m_filterTimer->setSingleShot(true);
    m_filterTimer->setInterval(400);
    connect(m_filterTimer, &QTimer::timeout, this, &FacetWidget::onFacetEditeChangeByDelay);
    connect(m_filterLine, &QLineEdit::textChanged, this, &FacetWidget::onFacetEditeChange);
    setDynamicObjectsText();
    setLineEditClearButtonStyle(m_filterLine);
}

FacetWidget::~FacetWidget() = default;

void FacetWidget::setModel(QAbstractItemModel* model)
{
    if (model == m_model)
        return;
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
    return m_model ? m_model->data(QModelIndex(), Qt::DisplayRole).toString() : QString();
}

QModelIndex FacetWidget::mapToSource(const QModelIndex& index) const
{
    return m_proxy->mapToSource(index);
}

QItemSelectionModel* FacetWidget::selectionModel() const
{
    return m_view->selectionModel();
}

// The facet list carries its own filter line and check commands, so it binds
// no outside control; a counter announced beside it binds itself to the list.
void FacetWidget::addRelatedWidget(QObject*, WidgetRole) {}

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
    m_filterLine->setVisible(!hide);
    if (m_title->text().isEmpty()) {
        m_title->hide();
        m_header->setVisible(!hide);
    }
}

void FacetWidget::setHorizontalHeaderVisibility(bool visible)
{
    m_view->horizontalHeader()->setVisible(visible);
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
    m_view->horizontalHeader()->setSortIndicator(column, order);
    m_proxy->setSortRole(role);
    m_view->setSortingEnabled(true);
    m_proxy->setSortLocaleAware(true);
    m_proxy->sort(column, order);
}

void FacetWidget::setSectionResizeFactor(const QList<float>& factors)
{
    m_sectionResizeFactors = factors;
    resizeColumnWidth();
}

void FacetWidget::checkFilterBoxVisibility()
{
    const bool show = m_filterRange > 0 && m_model && m_model->rowCount() >= m_filterRange;
    setHideFilertBox(!show);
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
    if (text == m_lastFilterText)
        return;
    m_lastFilterText = text;
    m_proxy->setFilterFixedString(text);
}

void FacetWidget::onDataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>& roles)
{
    resizeColumnWidth();
    if (roles.isEmpty() || roles.contains(Qt::CheckStateRole))
        updateAllCheckItemState();
    checkFilterBoxVisibility();
}

void FacetWidget::onModelReset()
{
    resizeColumnWidth();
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
    if (m_model && m_model->roleNames().contains(FacetSelectedItemRole)) {
        if (action == CheckItemActions::CheckAll && m_proxy->rowCount() != m_model->rowCount()) {
            // Only what the filter lets through is checked.
            QStringList visible;
            for (int row = 0; row < m_proxy->rowCount(); ++row)
                visible << m_proxy->index(row, 0).data(Qt::DisplayRole).toString();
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
        emit checkState(selected.size() == m_proxy->rowCount() ? Qt::Checked : Qt::PartiallyChecked);
    } else {
        emit checkState(Qt::Unchecked);
        emit selectedItemsChanged(getFacetId(), false);
    }
}

void FacetWidget::resizeColumnWidth()
{
    QHeaderView* header = m_view->horizontalHeader();
    if (!header || header->count() == 0)
        return;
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
    const Qt::LayoutDirection direction = QLocale().textDirection();
    m_filterLine->setAlignment(Qt::AlignAbsolute |
                               (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    m_filterLine->setLayoutDirection(direction);
    m_filterLine->setStyleSheet(lineEditStyleSheet(direction));
}

void FacetWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeColumnWidth();
}

void FacetWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resizeColumnWidth();
}

void FacetWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setDynamicObjectsText();
    QWidget::changeEvent(event);
}

QDataStream& operator<<(QDataStream& stream, const FacetWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, FacetWidget&)
{
    return stream;
}

} // namespace Vesk::UI::Core
