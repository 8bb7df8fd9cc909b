/*
 * Filters and sorts the rows of a facet list. A row passes when the normalised text of one of its
 * filter columns matches an expression built from the filter pattern; rows are ordered by their
 * sort role values, then by row number. Cells are normalised here but the pattern is not, so
 * callers pass it through normalized() first, as FacetWidget does.
 */
#include "Vesk/UI/Core/Facet/FacetSortFilterProxyModel.h"

#include "Vesk/UI/Core/Filter/WordsFilter.h"
#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "core/text/TextPreProcess.h"

#include <QRegExp>

FacetSortFilterProxyModel::FacetSortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void FacetSortFilterProxyModel::setAllwayseFilterEnable(bool on)
{
    m_alwaysFilter = on;
    // Rows already tested were judged under the old flag, so they are tested again.
    invalidateFilter();
}

QString FacetSortFilterProxyModel::normalized(const QString& text)
{
    return Vesk::Utility::TextPreProcess::normalizeWord(text.trimmed(),
                                                        Vesk::Utility::WordNormalizationSettings(0x0200));
}

bool FacetSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QString pattern = filterRegExp().pattern();
    if (pattern.isEmpty())
        return true;
    const QRegExp expression = Vesk::UI::Core::wordsFilter(pattern);
    // Without configured columns only column 0 is searched; with several, one match is enough.
    const QList<int> columns = m_filterColumns.isEmpty() ? QList<int>{0} : m_filterColumns;
    for (const int column : columns) {
        const QModelIndex cell = sourceModel()->index(sourceRow, column, sourceParent);
        if (!m_alwaysFilter && cell.data(Qt::CheckStateRole) == QVariant(int(Qt::Checked)))
            return true;
        if (expression.indexIn(normalized(cell.data(Qt::DisplayRole).toString())) >= 0)
            return true;
    }
    return false;
}

namespace {

// Whether a variant's text is empty, read without a copy when it is text.
bool isEmptyText(const QVariant& value)
{
    return value.userType() == QMetaType::QString ? static_cast<const QString*>(value.constData())->isEmpty()
                                                  : value.toString().isEmpty();
}

} // namespace

bool FacetSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (m_emptyAtEnd && qobject_cast<const Vesk::FacetModel*>(left.model())) {
        // The item without a value ends the list in either order.
        const bool ascending = sortOrder() == Qt::AscendingOrder;
        // For a descending sort the base class calls lessThan with the arguments swapped, so the
        // empty item must count as the smallest there and as the largest in ascending order.
        if (isEmptyText(left.data(Vesk::IdRole)))
            return !ascending;
        if (isEmptyText(right.data(Vesk::IdRole)))
            return ascending;
    }
    const QVariant l = left.data(sortRole());
    const QVariant r = right.data(sortRole());
    const int type = l.userType();
    if (type != r.userType())
        return QSortFilterProxyModel::lessThan(left, right);
    if (type == QMetaType::Int) {
        // Counts and centuries: compared as whole numbers, as doubles would.
        const int a = *static_cast<const int*>(l.constData());
        const int b = *static_cast<const int*>(r.constData());
        // Equal values fall through to the row comparison at the end. Two counts of 5 in rows 1
        // and 4 compare as 1 < 4 when ascending; when descending the call arrives as (4, 1) and 4
        // > 1 is true, so row 1 still comes first.
        if (a != b)
            return a < b;
    } else if (type == QMetaType::QString) {
        const QString& a = *static_cast<const QString*>(l.constData());
        const QString& b = *static_cast<const QString*>(r.constData());
        // The locale-aware comparison takes no account of the case sensitivity setting.
        const int order = isSortLocaleAware() ? QString::localeAwareCompare(a, b)
                                              : QString::compare(a, b, sortCaseSensitivity());
        if (order != 0)
            return order < 0;
    } else if (l.canConvert<double>() && r.canConvert<double>()) {
        const double a = l.toDouble(), b = r.toDouble();
        if (a != b)
            return a < b;
    } else {
        return QSortFilterProxyModel::lessThan(left, right);
    }
    // Equal keys keep the model's order in either direction.
    return sortOrder() == Qt::AscendingOrder ? left.row() < right.row() : left.row() > right.row();
}
