/*
 * Keeps one FacetWidget per facet id and brings that set up to date whenever setFacetModels
 * delivers models: lists whose id is missing are deleted, known ones take the newer model, and new
 * ones go through createFacet. Choices such as visibility, sort and headers are remembered in
 * members, so a list made later gets what earlier calls asked for. Selections are not stored here;
 * they live in the models, read and written at the root index under FacetSelectedItemRole. A
 * list's selection signal passes through onSelectedItemsChanged, which stays silent while
 * m_batchChanges is set, so a change to several lists is announced once.
 */
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include <QSet>

#include "core/i18n/Translation.h"
#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/Facet/FacetWidget.h"
#include "Vesk/UI/Core/FlowLayout/FlowLayout.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScroller>
#include <QSet>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

namespace {

// The facet id doubles as the source text of its title. The temporary byte array behind
// constData() lives until the full expression ends, so the pointer is valid during the call;
// stored in a variable first, it would dangle.
QString facetTitle(const QString& facetId)
{
    return vesk::tr(facetId.toUtf8().constData(), nullptr, -1);
}

} // namespace

// Stacks two parts without a gap: a strip for the labels of selected items, and below it the area
// where createFacet puts the lists. There are no lists until setFacetModels is called.
FacetContainerWidget::FacetContainerWidget(QWidget* parent) : QWidget(parent)
{
    // Queued connections look argument types up by name, so the containers used in this class's
    // signal and slot are registered under the spelling Qt normalizes them to, without a space
    // after the comma.
    qRegisterMetaType<QVector<QAbstractItemModel*>>("QVector<QAbstractItemModel*>");
    qRegisterMetaType<QMap<QString, QStringList>>("QMap<QString,QStringList>");
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FacetContainer"));
    resize(370, 306);
    setWindowTitle(QStringLiteral("FacetContainerWidget"));
    setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    auto* root = new QVBoxLayout(this);
    root->setObjectName(QStringLiteral("verticalLayout"));
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("widget"));
    // An explicit direction keeps the strip from inheriting its parent's; the scroll area inside
    // it is given its own direction below.
    top->setLayoutDirection(Qt::LeftToRight);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setObjectName(QStringLiteral("horizontalLayout"));
    topLayout->setSpacing(0);
    topLayout->setContentsMargins(9, 0, 9, 0);
    auto* scroll = new ScrollContainerWidget(top);
    scroll->setObjectName(QStringLiteral("ScrollContainerWidget"));
    m_filterArea = new QScrollArea(scroll);
    m_filterArea->setObjectName(QStringLiteral("facetItemsScrollArea"));
    m_filterArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_filterArea->setMinimumSize(0, 68);
    m_filterArea->setFrameShape(QFrame::NoFrame);
    m_filterArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The contents widget then follows the viewport's size instead of keeping the geometry set
    // below.
    m_filterArea->setWidgetResizable(true);
    m_filterArea->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    // The chosen items' labels flow from the side the interface reads from.
    followInterfaceDirection(m_filterArea);
    // Made without a parent because setWidget() below takes ownership. Its layout is installed
    // before that call, as QScrollArea needs it in order to show and size the contents.
    auto* contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    contents->setGeometry(0, 0, 352, 68);
    contents->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    contents->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    contentsLayout->setSpacing(0);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_filterBackground = new QWidget(contents);
    m_filterBackground->setObjectName(QStringLiteral("bgWidget"));
    contentsLayout->addWidget(m_filterBackground);
    m_filterArea->setWidget(contents);
    topLayout->addWidget(scroll);
    root->addWidget(top);

    auto* facetBackground = new QWidget(this);
    facetBackground->setObjectName(QStringLiteral("fasetBgWidget"));
    facetBackground->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    auto* facetBackgroundLayout = new QVBoxLayout(facetBackground);
    facetBackgroundLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    facetBackgroundLayout->setSpacing(0);
    facetBackgroundLayout->setContentsMargins(0, 0, 0, 0);
    auto* facetArea = new QWidget(facetBackground);
    facetArea->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    facetArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_facetLayout = new QVBoxLayout(facetArea);
    m_facetLayout->setObjectName(QStringLiteral("verticalLayout_6"));
    m_facetLayout->setSpacing(0);
    m_facetLayout->setContentsMargins(0, 0, 0, 0);
    // The lists stand one under the other, each as high as its items; the
    // room left over stays below the last rather than between them.
    m_facetLayout->addStretch();
    facetBackgroundLayout->addWidget(facetArea);
    root->addWidget(facetBackground);

    QScroller::grabGesture(m_filterArea->viewport(), QScroller::TouchGesture);
    m_filterLayout = new FlowLayout(m_filterBackground, 2, 2, 2, m_filterArea);
    // No labels yet.
    m_filterArea->hide();
}

// Left to ~QWidget, the children would be deleted after this class's members are gone, and the
// label strip, added first, would go before the lists that still refer to it.
FacetContainerWidget::~FacetContainerWidget()
{
    // The lists go first: their labels stand in the filter area.
    const QList<FacetWidget*> facets = m_facets.values();
    // Emptied before the deletes, so that code reached while a list is being destroyed, such as
    // selectedItems(), finds no dangling pointer in the map.
    m_facets.clear();
    qDeleteAll(facets);
}

// A facet model describes itself at the invalid root index: its display text there is the facet
// id. A null model gives an empty id.
QString FacetContainerWidget::facetIdOf(const QAbstractItemModel* model)
{
    return model ? model->data(QModelIndex(), Qt::DisplayRole).toString() : QString();
}

// Compares the id each list reports, not the map's key, in a linear search. Returns null when no
// list matches, which callers have to check.
FacetWidget* FacetContainerWidget::facetById(const QString& facetId) const
{
    for (FacetWidget* facet : m_facets)
        if (facet->getFacetId() == facetId)
            return facet;
    return nullptr;
}

// Matches models to lists by id. With lists A and B present, models for B and C delete A, give B
// its new model in place and add C below it. An empty vector removes all lists.
void FacetContainerWidget::setFacetModels(const QVector<QAbstractItemModel*>& models)
{
    removeUnusedFacetWidgets(models);
    QSet<QString> given;
    for (QAbstractItemModel* model : models) {
        const QString id = facetIdOf(model);
        // The first model of an id in one call is the one shown.
        if (given.contains(id))
            continue;
        given.insert(id);
        FacetWidget* existing = m_facets.value(id);
        if (!existing) {
            // A model the list already shows is not set again, so handing over the same models
            // twice leaves the list as it is.
            createFacet(id, model);
        } else if (model && existing->model() != model) {
            // Each search brings new models under the same ids: the list
            // keeps its place and shows the newest counts, not the first
            // search's.
            setFacetModelSettings(model);
            // The two visibility flags are kept in the model, so a replacement knows nothing of
            // earlier choices and gets them again from the container's members.
            existing->setModel(model);
            if (auto* facetModel = qobject_cast<FacetModel*>(model)) {
                facetModel->setResetItemVisibility(m_resetItemVisibility);
                facetModel->setEmptyItemVisibility(m_emptyItemVisibility);
            }
        }
    }
    // Runs after the lists have their new models; earlier, the count widget would be handed a
    // model from the previous round.
    setCountWidgetModel();
    // Applied again because lists may just have been created or given another model. The setter
    // assigns the member to itself here, which QList allows.
    if (!m_sectionResizeFactors.isEmpty())
        setSectionResizeFactor(m_sectionResizeFactors);
}

// Deletes the lists whose id none of the models carries. A removed facet drops out of
// selectedItems(), but no signal is emitted here to say so.
void FacetContainerWidget::removeUnusedFacetWidgets(const QVector<QAbstractItemModel*>& models)
{
    QStringList ids;
    for (QAbstractItemModel* model : models)
        ids << facetIdOf(model);
    // keys() returns a copy, so taking entries out of the map inside the loop does not disturb the
    // iteration.
    const QStringList present = m_facets.keys();
    for (const QString& id : present) {
        if (ids.contains(id))
            continue;
        FacetWidget* facet = m_facets.take(id);
        m_facetLayout->removeWidget(facet);
        delete facet;
    }
}

// Sets a new list up completely before connecting its signals and entering it in the map, so that
// nothing it emits during setup is announced as a change by the user. The caller makes sure the id
// has no list yet, since insert() would replace the old pointer without deleting the widget.
void FacetContainerWidget::createFacet(const QString& facetId, QAbstractItemModel* model)
{
    auto* facet = new FacetWidget(m_facetLayout->parentWidget(), this);
    facet->setObjectName(QStringLiteral("FacetWidget") + facetId);
    facet->setFacetTitle(facetTitle(facetId));
    facet->setFilterRange(m_filterRange);
    facet->setHideFilertBox(true);
    facet->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model is configured before the list receives it, so the list first reads it with the
    // right display settings.
    setFacetModelSettings(model);
    facet->setModel(model);
    if (auto* facetModel = qobject_cast<FacetModel*>(model)) {
        facetModel->setResetItemVisibility(m_resetItemVisibility);
        facetModel->setEmptyItemVisibility(m_emptyItemVisibility);
    }
    if (m_delegate)
        facet->setFacetViewItemDelegate(m_delegate);
    facet->setHorizontalHeaderVisibility(m_visibleHeaders.contains(facetId));
    facet->setHeaderSelectionWidgetVisibility(m_headerSelectionVisible);
    facet->setMinimumHeight(130);
    // A sort set for this id wins over the default one. Role -1 means that neither was set, and
    // the list is then left with its own order.
    const FacetSortSetting sort = m_sortById.value(facetId, m_defaultSort);
    if (sort.role != -1)
        facet->setSortRole(sort.role, sort.column, Qt::SortOrder(sort.order));
    setNotAutoDeleteRemovedFacetItems4FacetWidget(facet);
    updateFacetsVisibility(facet);
    updateFacetFilterItemsVisibility(facet);
    // The stretch is the layout's last item and has to stay last. With two lists the count is 3,
    // so the new one goes in at index 2, after both lists and before the stretch.
    m_facetLayout->insertWidget(m_facetLayout->count() - 1, facet);
    // Direct, so that onSelectedItemsChanged runs inside the emitting call. A delayed one could
    // arrive after m_batchChanges has been cleared and announce the same batch again.
    connect(facet, &FacetWidget::selectedItemsChanged, this, &FacetContainerWidget::onSelectedItemsChanged,
            Qt::DirectConnection);
    connect(facet, &FacetWidget::facetContextMenuRequested, this, &FacetContainerWidget::facetContextMenuRequested,
            Qt::DirectConnection);
    m_facets.insert(facetId, facet);
}

// Collects the selection of each list that has a model, hidden lists included. A facet with
// nothing selected still has an entry, with an empty list, so a receiver can tell it from a facet
// that is not there.
FacetContainerWidget::SelectedItems FacetContainerWidget::selectedItems() const
{
    SelectedItems items;
    for (FacetWidget* facet : m_facets) {
        QAbstractItemModel* model = facet->model();
        if (!model)
            continue;
        items.insert(facetIdOf(model), model->data(QModelIndex(), FacetSelectedItemRole).toStringList());
    }
    return items;
}

// Replaces the selections of all lists: a facet missing from `items` gets an empty list and is
// cleared. With A=[1] and B=[2], passing {A:[3]} leads to A=[3] and B=[]. The single signal
// carries an empty facet id, as no one facet caused it.
void FacetContainerWidget::resetSelectedItems(const SelectedItems& items)
{
    m_batchChanges = true;
    for (FacetWidget* facet : m_facets)
        if (QAbstractItemModel* model = facet->model())
            model->setData(QModelIndex(), items.value(facetIdOf(model)), FacetSelectedItemRole);
    emit selectedItemsChanged(QString(), selectedItems(), false);
    m_batchChanges = false;
}

// Changes just the facets named in `items`. With A=[1] and B=[2], passing {A:[3]} leads to A=[3]
// and B=[2], where resetSelectedItems would have cleared B. Ids without a list are skipped.
void FacetContainerWidget::setSelectedItems(const SelectedItems& items, const QString& facetId)
{
    m_batchChanges = true;
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        if (FacetWidget* facet = m_facets.value(it.key()))
            if (QAbstractItemModel* model = facet->model())
                model->setData(QModelIndex(), it.value(), FacetSelectedItemRole);
    // Sent while the flag is still set, so a receiver that changes a selection in response does
    // not set off a further announcement.
    emit selectedItemsChanged(facetId, selectedItems(), true);
    m_batchChanges = false;
}

void FacetContainerWidget::onSelectedItemsChanged(const QString& facetId, bool freezed)
{
    if (!m_batchChanges)
        emit selectedItemsChanged(facetId, selectedItems(), freezed);
}

void FacetContainerWidget::setResetItemVisibility(bool visible)
{
    m_resetItemVisibility = visible;
    for (FacetWidget* facet : m_facets)
        facet->setResetItemVisibility(visible);
}

void FacetContainerWidget::setEmptyItemVisibility(bool visible)
{
    m_emptyItemVisibility = visible;
    for (FacetWidget* facet : m_facets)
        facet->setEmptyItemVisibility(visible);
}

void FacetContainerWidget::setNotAutoDeleteRemovedFacetItems(const QStringList& ids)
{
    m_notAutoDelete = ids;
    for (FacetWidget* facet : m_facets)
        setNotAutoDeleteRemovedFacetItems4FacetWidget(facet);
}

// The list of ids names the exceptions, hence the negation: an id found in it turns automatic
// deletion off for that list.
void FacetContainerWidget::setNotAutoDeleteRemovedFacetItems4FacetWidget(FacetWidget* facet)
{
    facet->setAutoDeleteRemovedFacetItems(!m_notAutoDelete.contains(facet->getFacetId()));
}

void FacetContainerWidget::setDefaultFacetVisibility(bool visible)
{
    m_defaultVisibility = visible;
    updateFacetsVisibility();
}

// The latest call wins: an id shown here is taken off the hidden list. After
// setInvisibleFacets({A, B}), setVisibleFacets({B}) leaves A hidden and B shown. Ids need no list
// yet, since createFacet consults the same members.
void FacetContainerWidget::setVisibleFacets(const QStringList& ids)
{
    m_visibleFacets = ids;
    for (const QString& id : ids)
        m_invisibleFacets.removeAll(id);
    updateFacetsVisibility();
}

void FacetContainerWidget::setInvisibleFacets(const QStringList& ids)
{
    m_invisibleFacets = ids;
    for (const QString& id : ids)
        m_visibleFacets.removeAll(id);
    updateFacetsVisibility();
}

// Answers from the settings alone and not from isVisible(), which is false for each list as long
// as the container itself is not on screen.
bool FacetContainerWidget::getFacetsVisibility(FacetWidget* facet) const
{
    const QString id = facet->getFacetId();
    if (m_visibleFacets.contains(id))
        return true;
    if (m_invisibleFacets.contains(id))
        return false;
    return m_defaultVisibility;
}

void FacetContainerWidget::updateFacetsVisibility(FacetWidget* facet)
{
    if (facet) {
        facet->setVisible(getFacetsVisibility(facet));
        return;
    }
    for (FacetWidget* each : m_facets)
        each->setVisible(getFacetsVisibility(each));
}

void FacetContainerWidget::setDefaultFacetFilterItemsVisibility(bool visible)
{
    m_defaultFilterItems = visible;
    updateFacetFilterItemsVisibility();
}

void FacetContainerWidget::setVisibleFacetsFilterItems(const QStringList& ids)
{
    m_visibleFilterItems = ids;
    for (const QString& id : ids)
        m_invisibleFilterItems.removeAll(id);
    updateFacetFilterItemsVisibility();
}

void FacetContainerWidget::setInvisibleFacetsFilterItems(const QStringList& ids)
{
    m_invisibleFilterItems = ids;
    for (const QString& id : ids)
        m_visibleFilterItems.removeAll(id);
    updateFacetFilterItemsVisibility();
}

// Decides per list whether its labels are shown: an explicit choice by id comes before the
// default. A list that is to show none is given a null layout. Without an argument all present
// lists are updated.
void FacetContainerWidget::updateFacetFilterItemsVisibility(FacetWidget* facet)
{
    auto apply = [this](FacetWidget* each) {
        const QString id = each->getFacetId();
        bool show = m_defaultFilterItems;
        if (m_visibleFilterItems.contains(id))
            show = true;
        else if (m_invisibleFilterItems.contains(id))
            show = false;
        each->setFilterLayout(show ? m_filterLayout.data() : nullptr);
    };
    if (facet) {
        apply(facet);
        return;
    }
    for (FacetWidget* each : m_facets)
        apply(each);
}

void FacetContainerWidget::setFilterRange(int range)
{
    m_filterRange = range;
    for (FacetWidget* facet : m_facets)
        facet->setFilterRange(range);
}

// The function goes to the lists present at the call and is not remembered, so it has to be set
// once the lists exist.
void FacetContainerWidget::setFilterFunction(std::function<void(const QString&, const QString&)> function)
{
    for (FacetWidget* facet : m_facets)
        facet->setFilterFunction(function);
}

void FacetContainerWidget::setFacetSettings(const QMap<QString, FacetSettings>& settings,
                                            const FacetSettings& defaultSettings)
{
    m_settingsById = settings;
    m_defaultSettings = defaultSettings;
    for (FacetWidget* facet : m_facets)
        setFacetModelSettings(facet->model());
}

FacetContainerWidget::FacetSettings FacetContainerWidget::getFacetSettings(const QString& facetId) const
{
    return m_settingsById.value(facetId, m_defaultSettings);
}

// Does nothing for null or for a model that is not a FacetModel. The display function, empty item
// and translation context are passed on only when given, so that a setting left out does not
// overwrite what the model has.
void FacetContainerWidget::setFacetModelSettings(QAbstractItemModel* model)
{
    auto* facetModel = qobject_cast<FacetModel*>(model);
    if (!facetModel)
        return;
    const FacetSettings settings = getFacetSettings(facetIdOf(model));
    facetModel->setNormalizeDisplayRole(settings.normalizeDisplayRole);
    if (settings.displayRoleFunction)
        facetModel->setDisplayRoleFunction(settings.displayRoleFunction);
    if (!settings.emptyFacetItem.isNull())
        facetModel->setEmptyFacetItem(settings.emptyFacetItem);
    if (!settings.translationContext.isNull())
        facetModel->setTranslationContext(settings.translationContext);
}

void FacetContainerWidget::setVisibileHorizontalHeaders(const QStringList& ids)
{
    m_visibleHeaders = ids;
    for (FacetWidget* facet : m_facets)
        facet->setHorizontalHeaderVisibility(ids.contains(facet->getFacetId()));
}

// Null only makes the container forget the delegate: lists made later get none from it, while
// present ones keep theirs.
void FacetContainerWidget::setDefaultFacetsViewItemDelegate(QAbstractItemDelegate* delegate)
{
    m_delegate = delegate;
    if (!delegate)
        return;
    for (FacetWidget* facet : m_facets)
        facet->setFacetViewItemDelegate(delegate);
}

// With ids, the sort is remembered for each of them, even before its list exists. Without ids it
// becomes the default and skips facets that have their own: after a sort for {A}, a default sort
// changes B but not A.
void FacetContainerWidget::setSortRole(int role, int column, Qt::SortOrder order, const QStringList& ids)
{
    const FacetSortSetting sort{role, column, int(order)};
    if (!ids.isEmpty()) {
        for (const QString& id : ids) {
            m_sortById.insert(id, sort);
            if (FacetWidget* facet = m_facets.value(id))
                facet->setSortRole(role, column, order);
        }
        return;
    }
    m_defaultSort = sort;
    for (auto it = m_facets.cbegin(); it != m_facets.cend(); ++it)
        if (!m_sortById.contains(it.key()))
            it.value()->setSortRole(role, column, order);
}

// Equal minimum and maximum fix the height, replacing the minimum from createFacet. An id without
// a list is ignored and not remembered.
void FacetContainerWidget::setFacetWidgetFixHeight(const QString& facetId, int height)
{
    if (FacetWidget* facet = facetById(facetId)) {
        facet->setMinimumHeight(height);
        facet->setMaximumHeight(height);
    }
}

QItemSelectionModel* FacetContainerWidget::selectionModel(const QString& facetId) const
{
    FacetWidget* facet = m_facets.value(facetId);
    return facet ? facet->selectionModel() : nullptr;
}

QModelIndex FacetContainerWidget::mapToSource(const QString& facetId, const QModelIndex& index) const
{
    FacetWidget* facet = m_facets.value(facetId);
    return facet ? facet->mapToSource(index) : QModelIndex();
}

void FacetContainerWidget::setHeaderSelectionWidgetVisibility(bool visible)
{
    m_headerSelectionVisible = visible;
    for (FacetWidget* facet : m_facets)
        facet->setHeaderSelectionWidgetVisibility(visible);
}

void FacetContainerWidget::setStretchFirstColumn(bool stretch)
{
    for (FacetWidget* facet : m_facets)
        facet->setStretchFirstColumn(stretch);
}

void FacetContainerWidget::setSectionResizeFactor(const QList<float>& factors)
{
    m_sectionResizeFactors = factors;
    for (FacetWidget* facet : m_facets)
        facet->setSectionResizeFactor(factors);
}

// Picks the list whose model the count widget counts: the one named by its "viewName" property,
// else the sole list, else the sole list set to be visible. With three lists of which two are
// visible there is no clear choice, and the widget keeps the model it has.
void FacetContainerWidget::setCountWidgetModel()
{
    if (!m_countWidget)
        return;
    const QString viewName = m_countWidget->property("viewName").toString();
    if (!viewName.isEmpty()) {
        if (FacetWidget* facet = facetById(viewName))
            m_countWidget->setModel(facet->model());
        // A named view settles the matter even when its list does not exist; another facet's count
        // is not shown in its place.
        return;
    }
    if (m_facets.size() == 1) {
        m_countWidget->setModel(m_facets.first()->model());
        return;
    }
    FacetWidget* shown = nullptr;
    int count = 0;
    for (FacetWidget* facet : m_facets) {
        if (getFacetsVisibility(facet)) {
            shown = facet;
            ++count;
        }
    }
    if (count == 1)
        m_countWidget->setModel(shown->model());
}

// With the Layout role, labels move to the given widget's layout and the built-in strip is hidden.
// Lists receive the new layout when updateFacetFilterItemsVisibility next runs for them. With the
// None role, a CountWidget is remembered, and setFacetModels gives it a model.
void FacetContainerWidget::addRelatedWidget(QObject* object, WidgetRole role)
{
    if (role == WidgetRole::Layout) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            return;
        m_filterLayout = widget->layout();
        m_filterBackground->hide();
        m_filterArea->hide();
    } else if (role == WidgetRole::None) {
        if (auto* counter = qobject_cast<CountWidget*>(object))
            m_countWidget = counter;
    }
}

// Titles are translated once, when a list is made, so a change of language has to look them up
// again. The map's key serves as source text, since the title shown is already translated.
void FacetContainerWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        for (auto it = m_facets.cbegin(); it != m_facets.cend(); ++it)
            it.value()->setFacetTitle(facetTitle(it.key()));
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
