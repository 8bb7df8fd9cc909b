#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QMap>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace Vesk::UI::Library {

// Decides which series of the library model are shown: those of the
// current collection (their ids), matching the chosen facet values (every
// field with a choice must match one of its values) and, when asked, only
// those with a downloaded volume.
class VESK_EXPORT FilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit FilterProxyModel(QObject* parent = nullptr);

    void setFacetFilter(const QMap<QString, QStringList>& selection);
    QMap<QString, QStringList> facetFilter() const { return m_facets; }
    void setHideIncompleteBooks(bool hide);
    bool hideIncompleteBooks() const { return m_hideIncomplete; }
    // With `reset` false the ids change silently and count from the next
    // filtering on.
    void setSeriesIds(const QStringList& ids, bool reset);
    QStringList seriesIds() const { return m_ids; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QMap<QString, QStringList> m_facets;
    QStringList m_ids;
    // The same ids for lookups: every row is tested on each reset.
    QSet<QString> m_idSet;
    bool m_hideIncomplete = false;
};

} // namespace Vesk::UI::Library
