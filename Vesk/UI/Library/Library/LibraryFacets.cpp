#include "Vesk/UI/Library/Library/LibraryFacets.h"

#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/library/FieldName.h"
#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "core/settings/AppConfig.h"
#include "ui_LibraryWidget.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/FlowLayout/FlowLayout.h"
#include "Vesk/UI/Library/FilterProxyModel/FilterProxyModel.h"

#include <QScopeGuard>
#include <QTimer>

namespace Vesk::UI::Library {

using Vesk::Library::FieldName;
using Vesk::Library::toString;

namespace {
// A page out of sight makes its facet lists on its own this long after they
// were asked for, once its window is shown, so that the first look at it
// finds them made; at start, as soon as the book shown has its first text
// drawn, if that is sooner.
constexpr int kIdleFacetDelayMs = 2000;
} // namespace

LibraryFacets::LibraryFacets(LibraryWidget& page) : QObject(&page), m_page(page)
{
    m_idleUpdate = new QTimer(this);
    m_idleUpdate->setSingleShot(true);
    m_idleUpdate->setInterval(kIdleFacetDelayMs);
    connect(m_idleUpdate, &QTimer::timeout, this, &LibraryFacets::runPendingWhileHidden);

    // Chosen facet values are shown in rows above the list.
    Core::FacetContainerWidget* facets = page.m_form->facetContainer;
    new FlowLayout(page.m_form->layout_widget, 2, 2, 2, nullptr);
    facets->addRelatedWidget(page.m_form->layout_widget, Core::WidgetRole::Layout);
    facets->setResetItemVisibility(false);
    facets->setEmptyItemVisibility(false);
    facets->setSortRole(FacetCountRole, 0, Qt::DescendingOrder, {});
    facets->setSortRole(SortRole, 0, Qt::AscendingOrder, {toString(FieldName::Century)});
    connect(facets, &Core::FacetContainerWidget::selectedItemsChanged, this, &LibraryFacets::onChange);
}

void LibraryFacets::reset()
{
    m_changedField.clear();
    m_resetSelections = true;
}

void LibraryFacets::updateAll()
{
    QStringList names{toString(FieldName::Authors), toString(FieldName::Language)};
    AppConfig* config = AppConfig::instance();
    if (config->hasConfig(Feature::SubjectFacet))
        names << toString(FieldName::Subject);
    if (config->hasConfig(Feature::CenturyFacet))
        names << toString(FieldName::Century);
    if (config->hasConfig(Feature::AuthorReligion))
        names << toString(FieldName::AuthorReligion);
    emit m_page.updateFacets(names);
}

void LibraryFacets::request(const QStringList& fieldNames)
{
    // A page out of sight in its window (a tab not chosen) counts when it
    // comes into sight: at start the reader shows a book, not the library.
    if (m_page.parentWidget() && !m_page.isVisible()) {
        m_pendingFields = fieldNames;
        m_pending = true;
        m_idleUpdate->start();
        return;
    }
    count(fieldNames);
}

void LibraryFacets::runPending()
{
    if (!m_pending)
        return;
    m_pending = false;
    count(m_pendingFields);
}

void LibraryFacets::runPendingWhileHidden()
{
    if (!m_pending || m_page.isVisible())
        return;
    // Still starting: the window's first paint comes first.
    if (!m_page.window()->isVisible()) {
        m_idleUpdate->start();
        return;
    }
    runPending();
}

void LibraryFacets::count(const QStringList& fieldNames)
{
    if (m_counting)
        return;
    m_counting = true;
    const auto done = qScopeGuard([this] { m_counting = false; });

    // Models of fields no longer asked for stay the page's children.
    FacetModel::updateFacetModels(&m_page, m_models, fieldNames);
    // The facet the user changed last keeps its items and counts, so that
    // further values can still be checked there.
    const QVector<FacetModel*> refresh =
        FacetModel::fromAbstractItemModel(FacetModel::removeFacetModels(m_models, m_changedField));
    // Cleared selections narrow nothing any more; counted over what then shows.
    if (m_resetSelections && !m_page.m_filterProxy->facetFilter().isEmpty())
        m_page.m_filterProxy->setFacetFilter({});
    const int rows = m_page.m_filterProxy->rowCount();
    QMap<QString, FacetModel*> byName;
    for (FacetModel* model : refresh) {
        byName.insert(model->data(QModelIndex(), Qt::DisplayRole).toString(), model);
        model->beginResetModel();
        if (m_resetSelections)
            model->resetSelectedItems();
        model->resetItems();
        model->setAllFacetItemsCount(rows);
    }
    m_changedField.clear();

    static const QString languageField = toString(FieldName::Language);
    static const QString centuryField = toString(FieldName::Century);
    // The rows are counted in one pass without giving way to other events:
    // a reset of the proxy in the middle would leave rows that no longer
    // exist (the reset queues a refresh of its own instead). Items come in
    // the order their values first show. All fields are counted in one
    // walk over the rows.
    QVector<FacetModel*> counted;
    QVector<FilterProxyModel::CountedField> fields;
    for (const QString& name : fieldNames) {
        if (FacetModel* model = byName.value(name)) {
            counted << model;
            fields.append({name, name == languageField});
        }
    }
    const QVector<QVector<FilterProxyModel::ValueCount>> counts = m_page.m_filterProxy->countValues(fields);
    for (int f = 0; f < counted.size(); ++f) {
        FacetModel* model = counted.at(f);
        const QString& name = fields.at(f).field;
        const bool language = fields.at(f).joined;
        for (const FilterProxyModel::ValueCount& value : counts.at(f)) {
            if (language) {
                // The item's text is its first row's language column.
                const QString text =
                    m_page.m_filterProxy->index(value.firstRow, int(FieldName::Language)).data().toString();
                model->addItem(text, value.value, value.count);
                continue;
            }
            const QModelIndex added = model->addItem(value.value, QString(), value.count);
            if (name == centuryField && added.isValid())
                model->setData(added, value.value.toInt(nullptr, 10), SortRole);
        }
    }
    if (FacetModel* religion = byName.value(toString(FieldName::AuthorReligion)))
        religion->setEmptyFacetItem(QStringLiteral("others"));
    if (FacetModel* century = byName.value(centuryField))
        century->setTranslationContext(QStringLiteral("century_facet"));
    for (FacetModel* model : qAsConst(byName))
        model->endResetModel();

    Core::FacetContainerWidget* container = m_page.m_form->facetContainer;
    container->setFacetModels(m_models);
    AppConfig* config = AppConfig::instance();
    const auto fixHeight = [&](FieldName field, int item, int fallback) {
        const int size = config->getItemSize(item);
        if (size != 0 || fallback != 0)
            container->setFacetWidgetFixHeight(toString(field), size != 0 ? size : fallback);
    };
    // The edition's first size is meant for the authors' list, the one
    // list of creators the page has.
    fixHeight(FieldName::Authors, 0, 0);
    fixHeight(FieldName::Language, 1, 130);
    if (config->hasConfig(Feature::SubjectFacet))
        fixHeight(FieldName::Subject, 2, 130);
    if (config->hasConfig(Feature::CenturyFacet))
        fixHeight(FieldName::Century, 3, 130);
    if (config->hasConfig(Feature::AuthorReligion))
        fixHeight(FieldName::AuthorReligion, 4, 130);
    if (const int treeHeight = config->getItemSize(5))
        m_page.m_form->collectionTree->setMaximumHeight(treeHeight);
}

void LibraryFacets::onChange(const QString& facetId, const QMap<QString, QStringList>& selection,
                             bool freezed)
{
    m_changedField = freezed ? facetId : QString();
    m_resetSelections = false;
    // The proxy's reset rebuilds the facets (through updateFacets) and the
    // list's selection.
    m_page.m_filterProxy->setFacetFilter(selection);
    AnalyticsUtil::instance()->trackLibraryFacet(facetId);
}

} // namespace Vesk::UI::Library
