/*
 * Serves the rows of SQL statements as checkable lists, and narrows or completes such lists for
 * the views. The check marks live in a list of first-column texts beside the query result: setData
 * changes that list, data derives a row's check state from it, and dataChanged tells the views to
 * read again. Of the two proxies, one cuts off the last column and the other lets through the rows
 * whose text a second query found. Rows arrive in blocks, so a caller that wants an action to
 * cover a whole list has to run fetchAllRows between setStatement and the action.
 */
#include "Vesk/UI/Subject/Subject/CheckableModel.h"

#include "core/i18n/Translation.h"
#include "core/models/FacetModel.h"
#include "core/models/ITreeNode.h"
#include "core/models/Roles.h"
#include "Vesk/UI/Subject/Subject/SubjectQueries.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace Vesk::UI::Subject {

CheckableModel::CheckableModel(const QString& facetId, QObject* parent)
    : QSqlQueryModel(parent), m_facetId(facetId)
{}

CheckableModel::~CheckableModel() = default;

// Leaves the check list as it is, so a text checked before shows as checked again once a new row
// carries it.
void CheckableModel::setStatement(const SqlStatement& statement, const QSqlDatabase& database)
{
    QSqlQuery query(database);
    statement.exec(query);
    setQuery(query);
}

// Reads through the base class, past this class's own data(), so the check list is compared with
// the plain database text. A NULL gives an empty string.
QString CheckableModel::textOf(int row) const
{
    return QSqlQueryModel::data(index(row, 0), Qt::DisplayRole).toString();
}

// Spans column 0 from the first to the last fetched row. Only marks have changed, so the views
// need no reset and keep their scroll position and selection.
void CheckableModel::emitChecksChanged()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

void CheckableModel::uncheckAll()
{
    // With nothing checked no signal goes out, so listeners are not set off for nothing.
    if (m_checkedItems.isEmpty())
        return;
    m_checkedItems.clear();
    emitChecksChanged();
}

QVariant CheckableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        if (role == Qt::DisplayRole)
            return m_facetId;
        if (role == FacetSelectedItemRole)
            return m_checkedItems;
        if (role == FacetItemsRole) {
            // Keyed by text, so the map comes out sorted and a text that is listed twice gives one
            // entry.
            QMap<QString, FacetItemData> items;
            for (const QString& text : m_checkedItems)
                items.insert(text, FacetItemData(text, -1));
            return QVariant::fromValue(items);
        }
        return QSqlQueryModel::data(index, role);
    }
    if (role == Qt::TextAlignmentRole && index.column() > 0)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    if (role == Qt::CheckStateRole && index.column() == 0)
        return m_checkedItems.contains(textOf(index.row())) ? Qt::Checked : Qt::Unchecked;
    if (role == IdRole)
        return QSqlQueryModel::data(index, Qt::DisplayRole).toString();
    return QSqlQueryModel::data(index, role);
}

bool CheckableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An invalid index has column -1, so a write to the root cannot enter this branch.
    if (index.column() == 0 && role == Qt::CheckStateRole) {
        const QString text = QSqlQueryModel::data(index, Qt::DisplayRole).toString();
        // Checking appends without looking for the text first, while unchecking removes every
        // copy, so one uncheck is enough however often the text was added.
        if (value.toBool())
            m_checkedItems.append(text);
        else
            m_checkedItems.removeAll(text);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (!index.isValid() && role == FacetSelectedItemRole) {
        // The exact type is tested first so that an action is not taken for a list. A single
        // string converts to a list of one and replaces all marks.
        if (value.userType() != qMetaTypeId<CheckItemActions>() && value.canConvert<QStringList>()) {
            m_checkedItems = value.toStringList();
            emitChecksChanged();
        } else if (value.canConvert<CheckItemActions>() ||
                   value.userType() == qMetaTypeId<CheckItemActions>()) {
            const int action = value.userType() == qMetaTypeId<CheckItemActions>()
                                   ? int(value.value<CheckItemActions>())
                                   : value.toInt();
            if (action == CheckAll) {
                m_checkedItems.clear();
                // rowCount() counts the rows fetched so far; marks on texts outside them went with
                // the clear() above.
                for (int row = 0; row < rowCount(); ++row)
                    m_checkedItems.append(textOf(row));
                emitChecksChanged();
            } else if (action == UncheckAll) {
                uncheckAll();
            } else if (action == InvertCheck) {
                // With rows a, b, c and the marks b, x the result is a, c: b is left out because
                // it was checked, and x is lost because no row carries it.
                const QSet<QString> was(m_checkedItems.begin(), m_checkedItems.end());
                m_checkedItems.clear();
                for (int row = 0; row < rowCount(); ++row) {
                    const QString text = textOf(row);
                    if (!was.contains(text))
                        m_checkedItems.append(text);
                }
                emitChecksChanged();
            }
        }
    }
    return QSqlQueryModel::setData(index, value, role);
}

// The column names of the lists, shown as headers.
[[maybe_unused]] const char* const columnNames[] = {
    QT_TRANSLATE_NOOP("vesk", "keyword"), QT_TRANSLATE_NOOP("vesk", "tag"),
    QT_TRANSLATE_NOOP("vesk", "subject"), QT_TRANSLATE_NOOP("vesk", "tagCount"),
    QT_TRANSLATE_NOOP("vesk", "subCount")};

QVariant CheckableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The SQL column name, for example the alias tagCount, is the key of the translation. The
    // UTF-8 bytes are a temporary that lives until the whole expression ends, so the pointer holds
    // during the call.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return vesk::tr(
            QSqlQueryModel::headerData(section, orientation, role).toString().toUtf8().constData());
    return QSqlQueryModel::headerData(section, orientation, role);
}

Qt::ItemFlags CheckableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QSqlQueryModel::flags(index);
    if (index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QHash<int, QByteArray> CheckableModel::roleNames() const
{
    QHash<int, QByteArray> names = QSqlQueryModel::roleNames();
    const auto own = Vesk::roleNames({IdRole, FacetSelectedItemRole, FacetItemsRole});
    for (auto it = own.begin(); it != own.end(); ++it)
        names.insert(it.key(), it.value());
    return names;
}

KeywordFacetProxyModel::KeywordFacetProxyModel(QObject* parent) : QIdentityProxyModel(parent) {}

KeywordFacetProxyModel::~KeywordFacetProxyModel() = default;

int KeywordFacetProxyModel::columnCount(const QModelIndex& parent) const
{
    if (!sourceModel())
        return 0;
    // A source of four columns reports three; qMax keeps a source without columns at 0 instead of
    // -1.
    return qMax(0, sourceModel()->columnCount(mapToSource(parent)) - 1);
}

KeywordFacetSortFilterProxyModel::KeywordFacetSortFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{}

KeywordFacetSortFilterProxyModel::~KeywordFacetSortFilterProxyModel() = default;

void KeywordFacetSortFilterProxyModel::loadKeywordList(bool related, const QModelIndex& keyword,
                                                       const QSqlDatabase& database)
{
    const QString text =
        related
            ? QStringLiteral("SELECT keyword, tag_count AS tagCount, subject_count AS subCount  FROM keyword "
                             "JOIN Related_keyword ON keyword.Id = Related_keyword.Keyword_id2  WHERE "
                             "Related_keyword.Keyword_id1 = ? AND TypeId = 3 ORDER BY keyword ")
            : QStringLiteral("SELECT keyword, tag_count AS tagCount, subject_count AS subCount  FROM keyword "
                             "JOIN derived_keyword ON keyword.Id = derived_keyword.Keyword_id2  WHERE "
                             "derived_keyword.Keyword_id1 = ? ORDER BY keyword ");
    // A missing source, an invalid index or a statement that fails leaves this empty, and the
    // filter then accepts no row.
    QStringList found;
    if (sourceModel() && keyword.isValid()) {
        const QVariant id = sourceModel()->index(keyword.row(), 3).data(Qt::DisplayRole);
        QSqlQuery query(database);
        if (id.isValid() && query.prepare(text)) {
            query.addBindValue(id);
            if (query.exec()) {
                while (query.next())
                    found << query.value(0).toString();
            }
        }
    }
    // The list is swapped inside a reset, so that no view holds on to rows let through by the old
    // one.
    beginResetModel();
    m_keywords = found;
    endResetModel();
}

bool KeywordFacetSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    return m_keywords.contains(
        sourceModel()->index(sourceRow, 0, sourceParent).data(Qt::DisplayRole).toString());
}

void fetchAllRows(QAbstractItemModel* model)
{
    if (!model)
        return;
    int fetched = 0;
    while (model->canFetchMore(QModelIndex())) {
        model->fetchMore(QModelIndex());
        // Counts 250 for a call whatever it fetched, so 5000 is reached at every twentieth call.
        fetched += 250;
        // Long lists keep the window alive.
        if (fetched % 5000 == 0)
            QCoreApplication::processEvents();
    }
    if (fetched > 0)
        emit model->dataChanged(QModelIndex(), QModelIndex(), {});
}

} // namespace Vesk::UI::Subject
