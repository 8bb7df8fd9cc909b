#include "Vesk/UI/Library/FilterProxyModel/FilterProxyModel.h"

#include "core/library/FieldName.h"
#include "core/models/IAbstractItem.h"
#include "core/models/Roles.h"

namespace Vesk::UI::Library {

using Vesk::Library::FieldName;
using Vesk::Library::toString;

FilterProxyModel::FilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void FilterProxyModel::setFacetFilter(const QMap<QString, QStringList>& selection)
{
    beginResetModel();
    if (m_facets != selection)
        m_facets = selection;
    endResetModel();
}

void FilterProxyModel::setHideIncompleteBooks(bool hide)
{
    beginResetModel();
    m_hideIncomplete = hide;
    endResetModel();
}

void FilterProxyModel::setSeriesIds(const QStringList& ids, bool reset)
{
    if (reset)
        beginResetModel();
    if (!m_ids.isSharedWith(ids)) {
        m_ids = ids;
        m_idSet = QSet<QString>(ids.begin(), ids.end());
    }
    if (reset)
        endResetModel();
}

bool FilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_ids.isEmpty())
        return false;
    const auto item = sourceModel()
                          ->index(sourceRow, 0, sourceParent)
                          .data(SeriesItemRole)
                          .value<std::shared_ptr<IAbstractItem>>();
    if (!item)
        return false;
    if (!m_idSet.contains(item->getId()))
        return false;
    if (!m_facets.isEmpty()) {
        static const QString language = toString(FieldName::Language);
        for (auto it = m_facets.constBegin(); it != m_facets.constEnd(); ++it) {
            const QStringList values = item->getFieldValues(it.key());
            // A series in several languages matches only the entry that
            // names all of them, joined the same way.
            const QSet<QString> rowValues = it.key() == language
                                                ? QSet<QString>{values.join(QLatin1Char(','))}
                                                : QSet<QString>(values.begin(), values.end());
            const QSet<QString> selected(it.value().begin(), it.value().end());
            if (!selected.isEmpty() && !rowValues.intersects(selected))
                return false;
        }
    }
    if (m_hideIncomplete) {
        // No value counts as nothing downloaded.
        bool ok = false;
        const int downloaded =
            item->getFieldValues(toString(FieldName::NumberOfDownloadedVolumes)).value(0).toInt(&ok, 10);
        if (!ok || downloaded == 0)
            return false;
    }
    return true;
}

} // namespace Vesk::UI::Library
