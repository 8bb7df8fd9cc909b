/*
 * Supplies the phrase-index table in two layers. IndexModel turns category, language and books
 * into a query and holds the resulting rows with their address counts; IndexProxyModel sits on top
 * and narrows those rows by surah and search text in memory. Callers go through
 * IndexProxyModel::filter, which reloads from the database only when the query part of the filter
 * has changed and otherwise just filters again.
 */
#include "document/odb/PhraseIndex/PhraseIndexModel.h"

#include "document/odb/PhraseIndex/PhraseIndexFactory.h"

#include "core/i18n/Translation.h"
#include "core/text/TextPreProcess.h"

namespace Vesk::Document::ODB::PhraseIndex {

using Vesk::Db::col;

namespace {

// A verse's title ends in its reference, which the import wrote in the
// digits of the language it ran in: it is shown in the interface's.
QString shownTitle(const Index& index)
{
    if (!dynamic_cast<const AyahIndex*>(&index))
        return index.getTitle();
    return Vesk::Utility::TextPreProcess::localizeDigit(index.getTitle(), QLocale());
}

} // namespace

IndexModel::IndexModel(QObject* parent) : QAbstractTableModel(parent) {}

QModelIndex IndexModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks against rowCount and columnCount, so a valid parent, which has no rows, gets
    // an invalid index here.
    if (!hasIndex(row, column, parent) || row >= m_rows.size())
        return {};
    return createIndex(row, column);
}

QModelIndex IndexModel::parent(const QModelIndex&) const
{
    return {};
}

int IndexModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the root has rows, and a cell has no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int IndexModel::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant IndexModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index kept from before a reload that left fewer rows.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const IndexFilter& row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return shownTitle(*row.index);
        if (column == 1)
            return row.count;
        break;
    case Qt::ToolTipRole:
        // The markup makes Qt treat the tooltip as rich text, which wraps long titles instead of
        // showing them on one wide line.
        if (column == 0)
            return QStringLiteral("<div>") + shownTitle(*row.index) + QStringLiteral("</div>");
        break;
    case Qt::TextAlignmentRole:
        if (column == 0)
            return int(Qt::AlignLeft);
        if (column == 1)
            return int(Qt::AlignHCenter);
        break;
    // Raw values rather than shown text: as a number, a count of 9 sorts before 10, where as text
    // it would come after.
    case SortRole:
        if (column == 0)
            return row.index->getSortData();
        if (column == 1)
            return row.count;
        break;
    default:
        break;
    }
    return {};
}

QVariant IndexModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return section == 0 ? vesk::tr("Title") : vesk::tr("Results");
}

void IndexModel::setFilterQuery(const PI::FilterFields& fields)
{
    // Without a category nothing matches.
    m_query = col(QStringLiteral("Index"), QStringLiteral("categoryId")) ==
              (fields.category ? fields.category->getId() : -1);
    // Language narrows the query only for categories that use it; for the others the chosen
    // language is ignored.
    if (fields.category && fields.category->hasLanguage())
        m_query = m_query && col(QStringLiteral("Index"), QStringLiteral("language")) == int(fields.language);
    if (fields.isSetBooks()) {
        QVariantList ids;
        for (const QString& id : *fields.books)
            ids.append(id);
        // The condition falls on the addresses, so it both picks the indices and limits the count
        // in the second column to the chosen books.
        m_query = m_query && col(QStringLiteral("Address"), QStringLiteral("bookId")).in(ids);
    }
}

void IndexModel::loadRows(const PI::FilterFields& fields)
{
    // Each begin needs its end, also when the query throws, or attached views and the proxy stay
    // in the middle of a reset. On failure the rows are emptied, so that those of the former
    // filter are not shown under the new one.
    beginResetModel();
    try {
        setFilterQuery(fields);
        auto tm = Factory::instance()->getTransaction();
        QVector<IndexFilter> rows = queryIndexFilter(tm.database(), m_query);
        m_rows.swap(rows);
    } catch (...) {
        m_rows.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

std::shared_ptr<Index> IndexModel::indexAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).index : nullptr;
}

// The source model is a child of the proxy, so Qt deletes it along with the proxy.
IndexProxyModel::IndexProxyModel(QObject* parent) : PI::IIndexModel(parent), m_model(new IndexModel(this))
{
    setSourceModel(m_model);
}

void IndexProxyModel::filter(const PI::FilterFields& fields)
{
    // True when the loaded rows still fit the new filter. Changing only the text or the surah
    // keeps it true, and so does another language in a category without languages. A missing
    // category on either side forces a reload.
    const bool sameQuery = m_fields.category && fields.category &&
                           m_fields.category->getId() == fields.category->getId() &&
                           m_fields.books == fields.books &&
                           (!m_fields.category->hasLanguage() || m_fields.language == fields.language);
    m_normalizedText = fields.text;
    Utility::TextPreProcess::normalizeWordRef(m_normalizedText, Utility::WordNormalizationSettings(0x0200));
    if (sameQuery) {
        if (m_fields != fields) {
            m_fields = fields;
            invalidateFilter();
        }
        return;
    }
    // Stored before loading, because the model reset makes the proxy call filterAcceptsRow, which
    // reads these fields and the normalised text.
    m_fields = fields;
    m_model->loadRows(fields);
}

std::shared_ptr<PI::IIndex> IndexProxyModel::getPhraseIndex(const QModelIndex& index) const
{
    // Sorting and filtering move rows, so the proxy's row number must be mapped before it is used
    // on the source: row 0 here may be row 7 there.
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? m_model->indexAt(source.row()) : nullptr;
}

bool IndexProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto index = m_model->indexAt(sourceRow);
    if (!index)
        return false;
    // With a surah chosen, indices that are not verses are dropped too.
    if (m_fields.isSetSurahNumber()) {
        const auto ayah = std::dynamic_pointer_cast<AyahIndex>(index);
        if (!ayah || ayah->getSurahNumber() != m_fields.surahNumber)
            return false;
    }
    // Tests the text as typed. If it is not empty but normalises to nothing, each row reaching
    // this point passes, since every string contains the empty one.
    if (!m_fields.text.isEmpty())
        return index->getNormalizedTitle().contains(m_normalizedText, Qt::CaseSensitive);
    return true;
}

} // namespace Vesk::Document::ODB::PhraseIndex
