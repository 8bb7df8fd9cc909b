/*
 * Runs the text of the current query as an SQL statement and shows the subjects whose ids it
 * returns as the rows of a proxy model. The worker's run() calls searchModel(), which collects the
 * ids into a pending list; the next model reset copies that list into the one views read. Both
 * pairs of containers are guarded by resultsMutex(), and hits() and rowOf() choose between them by
 * the calling thread. Row mapping goes through the ids, since a source row is a subject id, and
 * data() fetches the document from the source model and adds highlighting.
 */
#include "Vesk/UI/Subject/Search/SearchProxyModel.h"

#include "core/search/Document.h"
#include "core/search/IFilter.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "Vesk/UI/Subject/Search/IndexModel.h"

#include <QMap>
#include <QMutexLocker>
#include <QThread>

#include <sqlcipher/sqlite3.h>

#include <stdexcept>

namespace Vesk::UI::Subject::Search {

using Vesk::Search::Document;
using Vesk::Search::HighlightedDocument;

namespace Private {

struct SearchProxyModelImpl
{
    IndexModel* sourceModel = nullptr;
    std::shared_ptr<Db::Database> database;
    // What the worker found, handed to views at the next model reset.
    QList<int> pendingHits;
    // The inverse of the list above, from id to position: ids 7, 3, 9 give 7 to 0, 3 to 1 and 9 to
    // 2. Both are replaced together under one lock, or the mapping in the two directions would
    // disagree.
    QMap<int, int> pendingRows;
    // What views see.
    QList<int> hits;
    QMap<int, int> rows;
};

} // namespace Private

namespace {

// The statement is made by the subject page; whatever it holds, it may only
// read. SQLite says whether a prepared statement writes.
void requireReadOnly(Db::Connection& connection, const QByteArray& sql)
{
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(connection.handle(), sql.constData(), sql.size(), &statement, &tail);
    if (rc != SQLITE_OK) {
        // Copied before the finalize call, since SQLite may overwrite the message buffer on a
        // later call.
        const std::string message = sqlite3_errmsg(connection.handle());
        sqlite3_finalize(statement);
        throw Db::DatabaseException(rc, message);
    }
    // Empty text or a mere comment prepares without an error but yields a null statement, which is
    // refused here too.
    const bool readOnly = statement && sqlite3_stmt_readonly(statement);
    sqlite3_finalize(statement);
    // SQLite compiles only the first statement and points tail at what follows. "SELECT 1;" leaves
    // nothing and passes, while "SELECT 1; SELECT 2" leaves the second statement and is refused.
    const bool single = !tail || QByteArray(tail).trimmed().isEmpty() || QByteArray(tail).trimmed() == ";";
    if (!readOnly || !single)
        throw std::runtime_error("a subject search may only read");
}

} // namespace

SearchProxyModel::SearchProxyModel(IndexModel* indexModel, QObject* parent)
    : SuperSearchProxyModel(parent), d(std::make_shared<Private::SearchProxyModelImpl>())
{
    // The worker's ids become the views' ids at the reset the base makes on
    // this thread when a search ends.
    connect(
        this, &QAbstractItemModel::modelAboutToBeReset, this,
        [this] {
            QMutexLocker lock(&resultsMutex());
            d->hits = d->pendingHits;
            d->rows = d->pendingRows;
        },
        Qt::DirectConnection);
    d->sourceModel = indexModel;
    setSourceModel(indexModel);
}

SearchProxyModel::~SearchProxyModel()
{
    // The worker uses d and this class's overrides, which are gone once the base destructor runs,
    // so it has to be stopped here.
    terminate();
}

// Returns a reference into shared state: the caller must hold resultsMutex() for as long as it
// uses the list.
const QList<int>& SearchProxyModel::hits() const
{
    return QThread::currentThread() == thread() ? d->hits : d->pendingHits;
}

int SearchProxyModel::rowOf(int id) const
{
    const QMap<int, int>& rows = QThread::currentThread() == thread() ? d->rows : d->pendingRows;
    return rows.value(id, -1);
}

int SearchProxyModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    QMutexLocker lock(&resultsMutex());
    return hits().size();
}

void SearchProxyModel::setSourceModel(QAbstractItemModel* source)
{
    quit();
    beginResetModel();
    d->sourceModel = qobject_cast<IndexModel*>(source);
    {
        QMutexLocker lock(&resultsMutex());
        // The copy on modelAboutToBeReset has already happened at this point, so clearing the
        // pending pair alone would leave the old ids visible to views.
        d->pendingHits.clear();
        d->pendingRows.clear();
        d->hits.clear();
        d->rows.clear();
    }
    SuperSearchProxyModel::setSourceModel(source);
    endResetModel();
}

void SearchProxyModel::reset()
{
    quit();
    {
        // Cleared before beginResetModel(), whose slot then copies the empty pair to the views'
        // side. The inner scope releases the mutex that the slot needs.
        QMutexLocker lock(&resultsMutex());
        d->pendingHits.clear();
        d->pendingRows.clear();
    }
    beginResetModel();
    clearCurrentQuery();
    endResetModel();
}

QModelIndex SearchProxyModel::mapToSource(const QModelIndex& index) const
{
    if (!index.isValid() || !sourceModel())
        return QModelIndex();
    int id = -1;
    {
        QMutexLocker lock(&resultsMutex());
        const QList<int>& ids = hits();
        if (index.row() >= ids.size())
            return QModelIndex();
        id = ids.at(index.row());
    }
    // The id serves directly as the source row. The lock is released before the source model is
    // called.
    return sourceModel()->index(id, index.column());
}

QModelIndex SearchProxyModel::mapFromSource(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    int row = -1;
    {
        QMutexLocker lock(&resultsMutex());
        row = rowOf(index.row());
    }
    // A subject that is not among the hits has position -1 and maps to an invalid index.
    return row < 0 ? QModelIndex() : this->index(row, index.column());
}

QVariant SearchProxyModel::data(const QModelIndex& index, int role) const
{
    const bool valid = index.isValid() && index.row() >= 0 && index.column() >= 0 && index.model();
    // The statement gives no ranking, so each valid row scores the same.
    if (role == SearchResultScoreRole)
        return valid ? QVariant(1) : QVariant();
    if (role == MultiValueColumnRole) {
        if (!valid || index.row() >= rowCount() || index.column() >= columnCount())
            return QVariant();
        const QString field = headerData(index.column(), Qt::Horizontal, IdRole).toString();
        if (field.isEmpty())
            return QVariant();
        // Calls this method again with DocumentRole, so the values come from the same document
        // that views get.
        const auto document = data(index, DocumentRole).value<std::shared_ptr<Document>>();
        if (!document)
            return QVariant();
        return document->getFieldValues(field);
    }
    if (role != DocumentRole)
        return SuperSearchProxyModel::data(index, role);
    if (!valid)
        return QVariant();

    std::shared_ptr<HighlightedDocument> document;
    if (d->sourceModel) {
        const QModelIndex source = mapToSource(index);
        if (source.isValid())
            document = std::dynamic_pointer_cast<HighlightedDocument>(
                d->sourceModel->data(source, DocumentRole).value<std::shared_ptr<Document>>());
    }
    if (document) {
        const std::shared_ptr<Vesk::Search::SearchQuery> query = currentQuery();
        const auto& settings = searchSettings().highlightSettings;
        if (query && settings) {
            const QString statement = query->query().text();
            for (const QString& field : settings->highlightFields) {
                for (const QString& value : document->getFieldValues(field)) {
                    // The whole field value is looked up, case-sensitively, in the SQL text. With
                    // the tags "[" and "]", the value "prayer" becomes "[prayer]" if the statement
                    // contains prayer; a value it does not contain is added unchanged.
                    document->addFieldHighlightedValue(
                        field,
                        statement.contains(value) ? settings->preTag + value + settings->postTag : value);
                }
            }
        }
    }
    return QVariant::fromValue(std::shared_ptr<Document>(document));
}

std::unique_ptr<Vesk::Search::ISearchProxyModel> SearchProxyModel::clone(QObject* parent) const
{
    // The clone shares the source model but gets its own private state, so it starts without hits.
    return std::make_unique<SearchProxyModel>(d->sourceModel, parent);
}

std::shared_ptr<Utility::IHighlighter> SearchProxyModel::highlighter() const
{
    // Null, as data() does the highlighting itself.
    return {};
}

void SearchProxyModel::run()
{
    // The subject search completes nothing: a completion request ends at
    // once, without running its text as a statement.
    if (isAutoCompleteRun()) {
        emit autoCompleteFinished(0);
        return;
    }
    {
        // Held over both the search and the facets, so that another holder of searchMutex() cannot
        // come between them; the signal below is sent after its release.
        QMutexLocker running(&searchMutex());
        auxiliaryData().reset();
        searchModel(auxiliaryData());
        makeFacets(auxiliaryData());
    }
    emit facetResultsFinished(facetResults());
}

void SearchProxyModel::searchModel(std::unique_ptr<Vesk::Search::IAuxiliaryData>&)
{
    IndexModel* source = d->sourceModel;
    if (!source)
        return;
    QList<int> hits;
    QMap<int, int> rows;
    try {
        {
            QMutexLocker lock(&resultsMutex());
            d->pendingHits.clear();
            d->pendingRows.clear();
        }
        // Fetched at the first search and kept for later ones. If there is none, the source's
        // error text takes the same path as a failed statement.
        if (!d->database)
            d->database = source->getPrivateDatabase();
        if (!d->database)
            throw std::runtime_error(source->errorMessage().toStdString());
        const std::shared_ptr<Vesk::Search::SearchQuery> query = currentQuery();
        const QByteArray statement = query ? query->query().text().toUtf8() : QByteArray();
        Db::Database& db = *d->database;
        TransactionManager manager(db.begin());
        // Checked on the same connection that then runs the statement, and before it runs.
        requireReadOnly(db.connection(), statement);
        const QVector<Db::Row> result = db.select(QString::fromUtf8(statement));
        for (const Db::Row& row : result) {
            const int id = row.value(0).toInt();
            // The rows are already fetched, so an interruption only shortens this loop; the ids
            // gathered so far are still published as the result.
            if (isInterruptionRequested())
                break;
            // A join can return a subject more than once, and only its first place counts: 7, 3,
            // 7, 9 gives the hits 7, 3, 9.
            if (rows.contains(id))
                continue;
            // Must come before the append, while the size still equals the position the id is
            // about to get.
            rows.insert(id, hits.size());
            hits.append(id);
        }
        {
            QMutexLocker lock(&resultsMutex());
            d->pendingHits = hits;
            d->pendingRows = rows;
        }
        emit searchFinished(hits.size());
        emit searchResultsFinished(Vesk::Search::ResultsReady);
    } catch (const std::exception& error) {
        {
            QMutexLocker lock(&resultsMutex());
            // When the statement was refused or failed, both are still empty, so the next reset
            // shows no rows.
            d->pendingHits = hits;
            d->pendingRows = rows;
        }
        setLastError(Vesk::Search::Error, QString::fromUtf8(error.what()));
        // The error code takes the place of the hit count, so receivers have to tell the two
        // apart.
        emit searchFinished(Vesk::Search::Error);
        emit searchResultsFinished(Vesk::Search::NoResultList);
    }
}

} // namespace Vesk::UI::Subject::Search
