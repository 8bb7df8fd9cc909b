/*
 * Decides which source rows are shown and counts field values over those rows. The collection's
 * ids and the completeness are judged once per row and kept in m_rows; the facet choice becomes
 * m_tests, which compare numbered values from m_fieldValues. countValues reads the same numbered
 * values, so filtering and counting share one reading of the items. Both tables fill lazily from
 * const methods without a lock, so calls belong on one thread. dropRows empties them when the
 * source, the ids or the completeness setting change.
 */
#include "Vesk/UI/Library/FilterProxyModel/FilterProxyModel.h"

#include "core/library/FieldName.h"
#include "core/models/IAbstractItem.h"
#include "core/models/Roles.h"

namespace Vesk::UI::Library {

using Vesk::Library::FieldName;
using Vesk::Library::toString;

namespace {

std::shared_ptr<IAbstractItem> itemOf(const QAbstractItemModel* model, int row, const QModelIndex& parent)
{
    // Null when the index is invalid or its data holds no item, since value() then gives an empty
    // pointer.
    return model->index(row, 0, parent).data(SeriesItemRole).value<std::shared_ptr<IAbstractItem>>();
}

} // namespace

FilterProxyModel::FilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void FilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : qAsConst(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    dropRows();
    // Connected before the base class connects to the model. Qt calls slots in the order of their
    // connection, so stale rows are dropped before the base class filters again.
    if (model)
        m_sourceConnections = watchSourceRows(
            model, this, [this] { dropRows(); }, [this](int first, int last) { dropRows(first, last); });
    QSortFilterProxyModel::setSourceModel(model);
}

void FilterProxyModel::setFacetFilter(const QMap<QString, QStringList>& selection)
{
    beginResetModel();
    if (m_facets != selection)
        m_facets = selection;
    static const QString language = toString(FieldName::Language);
    // Only the tests are rebuilt. The cached rows and numbered values do not depend on the choice,
    // and keeping them is what makes a facet change cheap.
    m_tests.clear();
    for (auto it = m_facets.constBegin(); it != m_facets.constEnd(); ++it) {
        // A field with nothing chosen narrows nothing.
        if (it.value().isEmpty())
            continue;
        m_tests.push_back({it.key(), it.key() == language, QSet<QString>(it.value().begin(), it.value().end())});
    }
    endResetModel();
}

void FilterProxyModel::setHideIncompleteBooks(bool hide)
{
    beginResetModel();
    m_hideIncomplete = hide;
    // Row::passes includes the completeness, so the kept rows would still answer for the old
    // setting.
    dropRows();
    endResetModel();
}

void FilterProxyModel::setSeriesIds(const QStringList& ids, bool reset)
{
    if (reset)
        beginResetModel();
    // A cheap test for the same list: shared storage means equal ids, and the caches stay. An
    // equal list with storage of its own is treated as new, which costs a fresh reading but gives
    // the same rows.
    if (!m_ids.isSharedWith(ids)) {
        m_ids = ids;
        m_idSet = QSet<QString>(ids.begin(), ids.end());
        dropRows();
    }
    if (reset)
        endResetModel();
}

void FilterProxyModel::dropRows() const
{
    m_rows.clear();
    m_fieldValues.clear();
    // The tests point into m_fieldValues, which has just been emptied, and `chosen` is indexed by
    // value numbers that now start again from 0. Both must go together with the table.
    for (const FacetTest& test : m_tests) {
        test.known = nullptr;
        test.chosen.clear();
    }
}

void FilterProxyModel::dropRows(int first, int last) const
{
    // The ends are clipped to what is cached: with 6 rows kept, a change of rows 4 to 9 resets 4
    // and 5. Value numbers stay as they are, so the pointers and `chosen` flags of the tests
    // remain valid; the rows only have to be numbered again.
    const int end = qMin(last + 1, int(m_rows.size()));
    for (int row = qMax(0, first); row < end; ++row)
        m_rows[size_t(row)] = Row();
    for (FieldValues& field : m_fieldValues) {
        const int fieldEnd = qMin(last + 1, int(field.first.size()));
        for (int row = qMax(0, first); row < fieldEnd; ++row)
            field.first[size_t(row)] = -1;
    }
}

bool FilterProxyModel::passesCollection(const IAbstractItem& item) const
{
    if (!m_idSet.contains(item.getId()))
        return false;
    if (!m_hideIncomplete)
        return true;
    // No value counts as nothing downloaded.
    bool ok = false;
    const int downloaded =
        item.getFieldValues(toString(FieldName::NumberOfDownloadedVolumes)).value(0).toInt(&ok, 10);
    // An empty text, a text that is no number and "0" all fail; "3" passes.
    return ok && downloaded != 0;
}

// Reads a source row on first use and keeps the result. The caller must pass an existing top-level
// row. The reference points into m_rows, so it must not be held across a drop or a change in the
// number of rows.
const FilterProxyModel::Row& FilterProxyModel::row(int sourceRow) const
{
    // Any change in the number of rows drops them, so a row within them
    // needs no count of the source's rows.
    if (size_t(sourceRow) >= m_rows.size())
        m_rows.resize(size_t(sourceModel()->rowCount()));
    Row& row = m_rows[size_t(sourceRow)];
    if (!row.made) {
        row.item = itemOf(sourceModel(), sourceRow, QModelIndex());
        // A row without an item does not pass, but still counts as made, so it is not asked for
        // again.
        row.passes = row.item && passesCollection(*row.item);
        row.made = true;
    }
    return row;
}

const IAbstractItem* FilterProxyModel::item(int row) const
{
    const QModelIndex source = mapToSource(index(row, 0));
    // The library's rows have no children: only top-level rows are read.
    if (!source.isValid() || source.parent().isValid())
        return nullptr;
    // The kept rows are checked first to spare a call to the source's rowCount. The pointer
    // returned is owned by the cached row.
    if (size_t(source.row()) < m_rows.size() || source.row() < sourceModel()->rowCount())
        return this->row(source.row()).item.get();
    return nullptr;
}

FilterProxyModel::FieldValues& FilterProxyModel::fieldValues(const QString& field, bool joined) const
{
    // The comma keeps the two numberings of one field apart: joined, "en" and "fa" are the single
    // value "en,fa"; otherwise they are two. The tests keep the address of the entry, so entries
    // must stay in place while others are added.
    FieldValues& known = m_fieldValues[joined ? field + QLatin1Char(',') : field];
    const size_t sourceRows = size_t(sourceModel()->rowCount());
    // True on first use and after the number of rows changed. All rows are then marked unread,
    // while the values already numbered keep their numbers.
    if (known.first.size() != sourceRows) {
        known.first.assign(sourceRows, -1);
        known.count.assign(sourceRows, 0);
    }
    return known;
}

// Numbers are appended to one flat list, and each row remembers its start and length. If the first
// row read has the values A and B and the next has B, `numbered` is 0, 1, 1: the first row starts
// at 0 with two, the next at 2 with one. The pointer returned holds only until another row is
// numbered, as the list may then move.
const int* FilterProxyModel::valueNumbers(FieldValues& known, const QString& field, bool joined, int sourceRow,
                                          int* count) const
{
    const size_t at = size_t(sourceRow);
    if (known.first[at] < 0) {
        // Set even when there is no item, so that such a row counts as read, with no values.
        known.first[at] = int(known.numbered.size());
        known.count[at] = 0;
        if (const IAbstractItem* item = row(sourceRow).item.get()) {
            const QStringList values = item->getFieldValues(field);
            const auto number = [&known](const QString& value) {
                auto it = known.numbers.constFind(value);
                if (it == known.numbers.constEnd()) {
                    // The next number is the size of `values` before the append, so a number is
                    // also the position of its value there.
                    it = known.numbers.insert(value, known.values.size());
                    known.values << value;
                }
                known.numbered.push_back(it.value());
            };
            if (joined) {
                // An item without values gives one empty value here, while the branch below gives
                // none.
                number(values.size() == 1 ? values.first() : values.join(QLatin1Char(',')));
                known.count[at] = 1;
            } else {
                for (const QString& value : values)
                    number(value);
                known.count[at] = values.size();
            }
        }
    }
    *count = known.count[at];
    return known.numbered.data() + known.first[at];
}

QVector<FilterProxyModel::ValueCount> FilterProxyModel::countValues(const QString& field, bool joined) const
{
    return countValues(QVector<CountedField>{{field, joined}}).value(0);
}

QVector<QVector<FilterProxyModel::ValueCount>> FilterProxyModel::countValues(const QVector<CountedField>& fields) const
{
    QVector<QVector<ValueCount>> counts(fields.size());
    if (!sourceModel() || fields.isEmpty())
        return counts;
    // Found before the walk: no field is added to the table during it.
    struct Counting
    {
        FieldValues* known = nullptr;
        // Where each value number stands in the field's counts, -1 before
        // it shows.
        std::vector<int> slot;
    };
    std::vector<Counting> counting(size_t(fields.size()));
    for (int f = 0; f < fields.size(); ++f)
        counting[size_t(f)].known = &fieldValues(fields.at(f).field, fields.at(f).joined);
    const int sourceRows = int(counting.front().known->first.size());
    const int rows = rowCount();
    // Rows found as siblings of the first: no look-up of their parent each.
    const QModelIndex first = index(0, 0);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex source = mapToSource(first.sibling(row, 0));
        if (!source.isValid() || source.parent().isValid() || source.row() >= sourceRows)
            continue;
        for (int f = 0; f < fields.size(); ++f) {
            Counting& field = counting[size_t(f)];
            FieldValues& known = *field.known;
            int count = 0;
            const int* numbers =
                valueNumbers(known, fields.at(f).field, fields.at(f).joined, source.row(), &count);
            if (field.slot.size() < size_t(known.values.size()))
                field.slot.resize(size_t(known.values.size()), -1);
            QVector<ValueCount>& fieldCounts = counts[f];
            for (int i = 0; i < count; ++i) {
                // `slot` leads from a value number to its place in the result. The numbers 4, 4, 1
                // in a row make two entries: 4 at place 0 with a count of 2, then 1 at place 1
                // with a count of 1.
                int& at = field.slot[size_t(numbers[i])];
                if (at < 0) {
                    at = fieldCounts.size();
                    fieldCounts.append({known.values.at(numbers[i]), 0, row});
                }
                ++fieldCounts[at].count;
            }
        }
    }
    return counts;
}

bool FilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // No ids means an empty collection, so nothing is shown.
    if (m_ids.isEmpty())
        return false;
    if (!sourceParent.isValid() && sourceRow >= 0 &&
        (size_t(sourceRow) < m_rows.size() || sourceRow < sourceModel()->rowCount())) {
        if (!row(sourceRow).passes)
            return false;
        for (const FacetTest& test : m_tests) {
            if (!test.known)
                test.known = &fieldValues(test.field, test.joined);
            FieldValues& known = *test.known;
            int count = 0;
            const int* numbers = valueNumbers(known, test.field, test.joined, sourceRow, &count);
            // Looks up only the numbers added since the last row tested: with 3 flags and 5
            // values, just 3 and 4. Each distinct value is thus hashed once per test, and later
            // rows compare numbers alone.
            for (int number = int(test.chosen.size()); number < known.values.size(); ++number)
                test.chosen.push_back(test.values.contains(known.values.at(number)) ? 1 : 0);
            bool found = false;
            for (int i = 0; i < count && !found; ++i)
                found = test.chosen[size_t(numbers[i])] != 0;
            // One matching value is enough within a field, but every field with a choice must
            // match. A row without values fails.
            if (!found)
                return false;
        }
        return true;
    }
    // Rows below another row, or beyond the source's count, have no place in the caches and are
    // read directly, by the same rules.
    const std::shared_ptr<IAbstractItem> item = itemOf(sourceModel(), sourceRow, sourceParent);
    if (!item || !passesCollection(*item))
        return false;
    for (const FacetTest& test : m_tests) {
        const QStringList values = item->getFieldValues(test.field);
        // A series in several languages matches only the entry that names
        // all of them, joined the same way.
        if (test.joined) {
            if (!test.values.contains(values.size() == 1 ? values.first() : values.join(QLatin1Char(','))))
                return false;
            continue;
        }
        bool found = false;
        for (const QString& value : values)
            if ((found = test.values.contains(value)))
                break;
        if (!found)
            return false;
    }
    return true;
}

} // namespace Vesk::UI::Library
