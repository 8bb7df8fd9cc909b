#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QList>
#include <QSortFilterProxyModel>

// The facet list's own filter and sort over its model. A filter text is a
// wildcard pattern in which blanks stand for "anything between"; a checked
// row stays visible whatever the text unless always-filter is on.
class VESK_EXPORT FacetSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit FacetSortFilterProxyModel(QObject* parent = nullptr);

    void setFilterColumns(const QList<int>& columns) { m_filterColumns = columns; }
    QList<int> filterColumns() const { return m_filterColumns; }
    void setAllwayseFilterEnable(bool on);
    bool allwayseFilterEnabled() const { return m_alwaysFilter; }
    // Items of a facet model without a value (an empty id) sort last.
    void setSortEmptyFacetItemAtEnd(bool atEnd) { m_emptyAtEnd = atEnd; }

    // The text as the facet list matches it: trimmed and normalised.
    static QString normalized(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QList<int> m_filterColumns;
    bool m_alwaysFilter = false;
    bool m_emptyAtEnd = true;
};
