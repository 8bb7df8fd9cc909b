#pragma once

#include "Vesk/UI/Core/Global.h"
#include "core/models/ProxyModels.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

namespace Vesk::UI::Library {

// Decides which series of the library model are shown: those of the
// current collection (their ids), matching the chosen facet values (every
// field with a choice must match one of its values) and, when asked, only
// those with a downloaded volume.
class VESK_EXPORT FilterProxyModel : public QSortFilterProxyModel, public IItemRows
{
    Q_OBJECT
public:
    explicit FilterProxyModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;
    void setFacetFilter(const QMap<QString, QStringList>& selection);
    QMap<QString, QStringList> facetFilter() const { return m_facets; }
    void setHideIncompleteBooks(bool hide);
    bool hideIncompleteBooks() const { return m_hideIncomplete; }
    // With `reset` false the ids change silently and count from the next
    // filtering on.
    void setSeriesIds(const QStringList& ids, bool reset);
    QStringList seriesIds() const { return m_ids; }
    // The series of a shown row, as the source's SeriesItemRole gives it,
    // while the source's rows stay as they are.
    const IAbstractItem* item(int row) const;
    const IAbstractItem* itemAtRow(int row) const override { return item(row); }

    // A value of a field among the shown rows: how many rows show it and
    // the first of them.
    struct ValueCount
    {
        QString value;
        int count = 0;
        int firstRow = -1;
    };
    // The values of a field over the shown rows, in the order they first
    // show; a row counts a value as often as it has it. With `joined` a
    // row's values count as one value, joined by commas.
    QVector<ValueCount> countValues(const QString& field, bool joined) const;
    // A field to count and whether its values count joined.
    struct CountedField
    {
        QString field;
        bool joined = false;
    };
    // Several fields in one walk over the shown rows: each row is mapped to
    // its source once for all of them. One list per field, in their order.
    QVector<QVector<ValueCount>> countValues(const QVector<CountedField>& fields) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    struct FieldValues;
    // One field with a choice: a row passes when one of its values (for
    // the language, all of them joined) is among the chosen.
    struct FacetTest
    {
        QString field;
        bool joined = false;
        QSet<QString> values;
        // The field's numbered values, found once, and by value number
        // whether it is chosen, for the numbers known so far: a row is then
        // tested without reading or hashing its values again.
        mutable FieldValues* known = nullptr;
        mutable std::vector<char> chosen;
    };
    // By top-level source row, read once and dropped whenever the source
    // changes: every row is tested again on each change of the facets.
    struct Row
    {
        std::shared_ptr<IAbstractItem> item;
        // Whether the collection's ids and the completeness let it through.
        bool passes = false;
        bool made = false;
    };
    // A field's values by source row, each distinct value numbered, so
    // that counting again only adds numbers.
    struct FieldValues
    {
        QVector<QString> values;
        QHash<QString, int> numbers;
        // By source row: where its numbers start in `numbers`, -1 when not
        // read yet, and how many it has.
        std::vector<int> first;
        std::vector<int> count;
        std::vector<int> numbered;
    };
    const Row& row(int sourceRow) const;
    FieldValues& fieldValues(const QString& field, bool joined) const;
    // The value numbers of a top-level source row, numbered on first read;
    // `count` is how many it has.
    const int* valueNumbers(FieldValues& known, const QString& field, bool joined, int sourceRow,
                            int* count) const;
    bool passesCollection(const IAbstractItem& item) const;
    void dropRows() const;
    void dropRows(int first, int last) const;

    QMap<QString, QStringList> m_facets;
    std::vector<FacetTest> m_tests;
    QStringList m_ids;
    // The same ids for lookups.
    QSet<QString> m_idSet;
    bool m_hideIncomplete = false;
    mutable std::vector<Row> m_rows;
    // By field, and with a comma after its name when joined.
    mutable QHash<QString, FieldValues> m_fieldValues;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace Vesk::UI::Library
