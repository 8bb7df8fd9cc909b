/*
 * Runs a find on a worker thread and shows its hits as rows. run() scans the paragraphs when the
 * index wraps a list model and otherwise looks the words up in the index's database; both ways
 * append small Result records under the results mutex. publish() then raises a count which
 * rowCount() takes over at the start of the next model reset, so a view's row count changes at
 * resets alone. data() turns a record into a highlighted document on the first request. Worker and
 * views share the records, the highlighter, the hooks and the find text, so these are touched
 * under that mutex.
 */
#include "search/find/FindProxyModel.h"

#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IFilter.h"
#include "core/text/TextFinder.h"
#include "search/find/FindQuery.h"
#include "search/find/Highlighter.h"
#include "search/find/IndexModel.h"

#include <QDebug>
#include <QMutexLocker>
#include <QVector>

#include <functional>
#include <stdexcept>

namespace Vesk::Search::Find {

const QString FindProxyModel::FIELD_TEXT = QStringLiteral("text");
const QString FindProxyModel::HIGHLIGHT_FIELD_MATCH_INDEX = QStringLiteral("match_index");
const QString FindProxyModel::HIGHLIGHT_FIELD_MATCH_OFFSET = QStringLiteral("match_offset");
const QString FindProxyModel::HIGHLIGHT_FIELD_MATCH_LENGTH = QStringLiteral("match_length");

namespace Private {

struct SearchProxyModelImpl
{
    struct Result
    {
        // The index row, which in a search of the database is the document.
        int sourceRow = 0;
        // Null until data() makes or reads it.
        std::shared_ptr<HighlightedDocument> document;
        // Set once the hooks and the highlighter have had their turn, also when no document could
        // be read, so a row is prepared at most once.
        bool prepared = false;
        // The rank within its document of a database hit; -1 otherwise.
        qint16 matchIndex = -1;
        // A paragraph's match: its rank in the paragraph and its place in
        // the text; the row's document is made from them when first asked
        // for. A find of a common word has tens of thousands of matches,
        // and a document each would cost the search more than the finding.
        int rank = -1;
        int offset = 0;
        int length = 0;
    };

    IndexModel* indexModel = nullptr;
    // Atomic because the worker reads it for every database hit while another thread may set it.
    std::atomic_bool lazyLoadDocument{true};
    // Guarded by the base's results mutex.
    QVector<std::shared_ptr<Result>> results;
    std::shared_ptr<Highlighter> highlighter;
    std::function<void(HighlightedDocument&)> beforeHighlight;
    std::function<bool(HighlightedDocument&, const QStringList&)> afterHighlight;
    // What a paragraph search of the run looked for, and the fields its
    // rows keep (all when empty).
    QString findText;
    QStringList fields;

    // Forgets one run. The index and the lazy flag stay, as they belong to the proxy and not to a
    // search. The caller holds the results mutex.
    void clear()
    {
        results.clear();
        highlighter.reset();
        beforeHighlight = nullptr;
        afterHighlight = nullptr;
        findText.clear();
        fields.clear();
    }
};

} // namespace Private

namespace {

[[noreturn]] void interrupted()
{
    // Leaves the search loops from any depth; the handler in run() turns it into the error
    // signals.
    throw std::runtime_error("Interrupt Requested by User.");
}

// The row document of a paragraph's match: the paragraph's fields (those
// named, when any are), the words around the match as its "text", and the
// match's rank and place. The finder finds the paragraph's matches again up
// to this one, for the words around it.
std::shared_ptr<HighlightedDocument> paragraphHit(const QString& text, const Document* paragraph,
                                                  const QStringList& fields, const QString& findText,
                                                  int rank, int offset, int length)
{
    auto hit = std::make_shared<HighlightedDocument>();
    if (paragraph) {
        for (const QString& field : paragraph->getFieldNames()) {
            // An empty list of names means that every field is copied.
            if (fields.isEmpty() || fields.contains(field))
                hit->setFieldValues(field, paragraph->getFieldValues(field));
        }
    }
    QString sample;
    Utility::TextFinder finder(findText);
    finder.reset(text);
    // The same finder over the same text meets the matches in the same order, so counting from 0
    // leads back to the recorded one: rank 2 is the third successful next(). Should the paragraph
    // have fewer matches by now, the sample stays empty.
    for (int k = 0; finder.next(); ++k) {
        if (k == rank) {
            // Must be asked while the finder still stands on this match.
            sample = finder.getResultSurroundingSampleWords(6, 2);
            break;
        }
    }
    // Set after the copying above, so that the sample takes the place of the whole paragraph under
    // the same field name.
    hit->setFieldValue(FindProxyModel::FIELD_TEXT, sample);
    hit->setFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_INDEX, QString::number(rank));
    hit->setFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_OFFSET, QString::number(offset));
    hit->setFieldValue(FindProxyModel::HIGHLIGHT_FIELD_MATCH_LENGTH, QString::number(length));
    return hit;
}

} // namespace

FindProxyModel::FindProxyModel(IndexModel* indexModel, QObject* parent)
    : SuperSearchProxyModel(parent), d(std::make_shared<Private::SearchProxyModelImpl>())
{
    // Views learn of rows only at a reset: the count they see changes there.
    connect(
        this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_rows = m_publishedRows; },
        Qt::DirectConnection);
    // The connection above has to exist before this first reset, since it is what carries the
    // published count into m_rows.
    beginResetModel();
    d->indexModel = indexModel;
    SuperSearchProxyModel::setSourceModel(indexModel);
    endResetModel();
}

FindProxyModel::~FindProxyModel()
{
    // The worker runs this class's run() and uses its members, so it has to end here, before they
    // are destroyed.
    terminate();
}

void FindProxyModel::setLazyLoadDocument(bool lazy)
{
    // May change during a search; the hits still to come follow the new value.
    d->lazyLoadDocument = lazy;
}

void FindProxyModel::clearResults()
{
    QMutexLocker lock(&resultsMutex());
    d->clear();
}

void FindProxyModel::publish()
{
    QMutexLocker lock(&resultsMutex());
    // Counts what is stored now. Records appended later stay hidden until the next call and the
    // reset after it.
    m_publishedRows = d->results.size();
}

int FindProxyModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a row has no children. The top level gives the count taken at the last
    // reset, not the size of the results, which the worker changes without telling the views.
    return parent.isValid() ? 0 : m_rows;
}

QVariant FindProxyModel::data(const QModelIndex& index, int role) const
{
    if (role == SearchResultScoreRole)
        return index.isValid() ? QVariant(1) : QVariant();
    if (role != DocumentRole)
        return SuperSearchProxyModel::data(index, role);

    QMutexLocker lock(&resultsMutex());
    // A new run empties the results before the views have seen a reset, so a row that is valid by
    // the view's count can lie past the end here.
    if (!index.isValid() || index.row() >= d->results.size())
        return QVariant();
    // Copying the pointer keeps the record alive while the lock is released below, even if a new
    // run clears the list.
    const std::shared_ptr<Private::SearchProxyModelImpl::Result> result = d->results.at(index.row());
    // A rank of 0 or more marks a paragraph's match; a database hit keeps -1 and is read further
    // down.
    if (!result->prepared && !result->document && result->rank >= 0) {
        // Made without the lock: the worker adds rows meanwhile.
        const QString findText = d->findText;
        // Both strings are copied under the lock, as a new run may clear them once it is released.
        const QStringList fields = d->fields;
        lock.unlock();
        QString text;
        std::shared_ptr<Document> paragraph;
        if (IndexModel* source = d->indexModel) {
            const QModelIndex at = source->index(result->sourceRow, 0);
            text = at.data(Qt::DisplayRole).toString();
            paragraph = source->data(at, DocumentRole).value<std::shared_ptr<Document>>();
        }
        auto hit = paragraphHit(text, paragraph.get(), fields, findText, result->rank, result->offset,
                                result->length);
        lock.relock();
        // Another thread may have made the document while the lock was free. The first one stays,
        // so that all callers share a single document for the row.
        if (!result->document)
            result->document = std::move(hit);
    }
    if (!result->prepared) {
        if (!result->document) {
            const auto read =
                SuperSearchProxyModel::data(index, DocumentRole).value<std::shared_ptr<Document>>();
            // Gives null when the document read is of another class; the row then has none, but
            // still counts as prepared.
            result->document = std::dynamic_pointer_cast<HighlightedDocument>(read);
            if (result->document)
                result->document->setFieldValue(HIGHLIGHT_FIELD_MATCH_INDEX,
                                                QString::number(result->matchIndex));
        }
        // The order matters: the read hook may change the fields before they are marked, and the
        // last hook sees the marked result. All of it runs with the results lock held, so two
        // threads cannot prepare one row twice, and the worker waits with its next record
        // meanwhile.
        if (HighlightedDocument* document = result->document.get()) {
            if (d->beforeHighlight)
                d->beforeHighlight(*document);
            if (d->highlighter)
                d->highlighter->highlightDocument(*document);
            if (d->afterHighlight) {
                const auto& settings = searchSettings().highlightSettings;
                d->afterHighlight(*document, settings ? settings->highlightFields : QStringList());
            }
        }
        result->prepared = true;
    }
    // Wrapped as a pointer to the base class, because a QVariant is read back by its exact type
    // and the readers of DocumentRole ask for that one.
    return QVariant::fromValue(std::shared_ptr<Document>(result->document));
}

void FindProxyModel::setSourceModel(QAbstractItemModel* source)
{
    // The worker reads the index it was given.
    quit();
    // Views read the count at the reset's start.
    m_publishedRows = 0;
    // With the count already at 0, the views see an empty model from here on, so no row is asked
    // for while the records go and the index changes.
    beginResetModel();
    clearResults();
    // Null when the source is not a find index; a run then has nothing to search.
    d->indexModel = qobject_cast<IndexModel*>(source);
    SuperSearchProxyModel::setSourceModel(source);
    endResetModel();
}

QModelIndex FindProxyModel::mapToSource(const QModelIndex& index) const
{
    if (!index.isValid() || !sourceModel())
        return QModelIndex();
    QMutexLocker lock(&resultsMutex());
    if (index.row() >= d->results.size())
        return QModelIndex();
    // Several rows can lead to one source row: three matches in paragraph 4 are three rows that
    // all map to row 4. That is why there is no single way back in mapFromSource.
    return sourceModel()->index(d->results.at(index.row())->sourceRow, index.column());
}

QModelIndex FindProxyModel::mapFromSource(const QModelIndex& index) const
{
    if (index.isValid())
        qDebug() << "FindProxyModel::mapFromSource is not implemented!";
    return QModelIndex();
}

QModelIndex FindProxyModel::buddy(const QModelIndex& index) const
{
    return index;
}

std::unique_ptr<ISearchProxyModel> FindProxyModel::clone(QObject* parent) const
{
    // The new proxy shares the index alone; the query, the settings and the results are not handed
    // on.
    return std::make_unique<FindProxyModel>(d->indexModel, parent);
}

void FindProxyModel::reset()
{
    // Views read the count at the reset's start.
    m_publishedRows = 0;
    beginResetModel();
    // A paragraph scan checks the query before each paragraph and stops when it is gone.
    clearCurrentQuery();
    clearResults();
    endResetModel();
}

std::shared_ptr<Utility::IHighlighter> FindProxyModel::highlighter() const
{
    // The shared pointer returned keeps the highlighter alive after a new run has dropped it here.
    // Null until a run has prepared one.
    QMutexLocker lock(&resultsMutex());
    return d->highlighter;
}

void FindProxyModel::run()
{
    // Held for the whole run, so two searches cannot fill the results at the same time.
    QMutexLocker running(&searchMutex());
    if (isAutoCompleteRun())
        return;
    auxiliaryData().reset();
    m_publishedRows = 0;
    try {
        // A missing index also takes the second way, where searchDb returns at once.
        if (d->indexModel && d->indexModel->sourceModel())
            searchModel(auxiliaryData());
        else
            searchDb(auxiliaryData());
    } catch (const std::exception& error) {
        // An exception must not leave the worker's entry function. A requested interruption
        // arrives here too, as the exception of interrupted().
        setLastError(Error, QString::fromUtf8(error.what()));
        emit searchFinished(Error);
        emit searchResultsFinished(NoResultList);
    }
}

void FindProxyModel::prepareHighlighting(const SearchQuery& query)
{
    // Built before the lock is taken, so views wait for the assignment and not for the
    // construction. Call this after clearResults(), which would drop the highlighter and the hooks
    // again.
    auto highlighter =
        std::make_shared<Highlighter>(query.query().text(), query.query().analyzer(), &searchSettings());
    QMutexLocker lock(&resultsMutex());
    d->highlighter = std::move(highlighter);
    if (const auto& settings = searchSettings().highlightSettings) {
        d->beforeHighlight = settings->documentReadFunction;
        d->afterHighlight = settings->documentFunction;
    }
}

void FindProxyModel::searchDb(std::unique_ptr<IAuxiliaryData>&)
{
    clearResults();
    const std::shared_ptr<SearchQuery> query = currentQuery();
    IndexModel* index = d->indexModel;
    if (!query || !index)
        return;
    QStringList words = Utility::TextFinder::tokenizeText(query->query().text());
    // A text of blanks alone yields no word to look up and is reported as an error, not as a
    // search without hits.
    if (words.join(QLatin1Char(' ')).trimmed().isEmpty()) {
        emit searchFinished(Error);
        emit searchResultsFinished(ResultsFailed);
        return;
    }
    // A plain SearchQuery has no whole-word flag; parts of words then count as hits.
    const auto* findQuery = dynamic_cast<const FindQuery*>(query.get());
    const bool wholeWords = findQuery && findQuery->wholeWords();
    // The last argument asks for no content, as a row's document is read when it is needed.
    QList<int> hits = index->findWordDocument(words, wholeWords, false);
    const int n = hits.size();
    emit searchFinished(n);

    prepareHighlighting(*query);

    int reported = -1;
    int previousId = -1;
    int matchIndex = 0;
    for (int i = 0; i < n; ++i) {
        if (isInterruptionRequested())
            interrupted();
        const int id = hits.at(i);
        // Hits of one document stand next to each other for this count to work: ids 3, 3, 7 get
        // the ranks 0, 1, 0.
        matchIndex = i > 0 && id == previousId ? matchIndex + 1 : 0;
        previousId = id;
        auto result = std::make_shared<Private::SearchProxyModelImpl::Result>();
        result->sourceRow = id;
        // Capped at 32767, the largest value the 16-bit field holds.
        result->matchIndex = qint16(qMin(matchIndex, 0x7fff));
        {
            QMutexLocker lock(&resultsMutex());
            d->results.append(result);
        }
        // Fills the index's content cache while the search runs.
        if (!d->lazyLoadDocument)
            index->data(index->index(id, 0), DocumentRole);
        // Reports about once per hundredth of the hits. With 1000 hits and a last report at 0, i =
        // 9 gives 900 / 1000 = 0 and i = 10 gives 1. Up to 100 hits, each one is reported. Without
        // hits the loop is not entered, so n is not 0 here.
        if ((i - reported) * 100 / n > 0 || i == 0 || i == n - 1) {
            reported = i;
            // Before the signal, because the reset that follows the signal takes over the count.
            publish();
            emit searchResultsProgress(i, n);
        }
    }
    publish();
    emit searchResultsFinished(ResultsReady);
    words.clear();
    hits.clear();
    emit searchResultsFinished(ResultsReady);
}

void FindProxyModel::searchModel(std::unique_ptr<IAuxiliaryData>&)
{
    IndexModel* index = d->indexModel;
    if (!index)
        return;
    clearResults();
    const std::shared_ptr<SearchQuery> query = currentQuery();
    if (!query)
        return;
    Utility::TextFinder finder(query->query().text());
    if (!finder.isValid()) {
        emit searchFinished(Error);
        emit searchResultsFinished(ResultsFailed);
        return;
    }
    // The number of matches is not known before the scan, so 0 is announced now and the real
    // number at the end.
    emit searchFinished(0);
    prepareHighlighting(*query);
    {
        // Set after clearResults(), which empties both, and before the first row is published,
        // since data() needs them to make a row's document.
        QMutexLocker lock(&resultsMutex());
        d->findText = query->query().text();
        d->fields = searchSettings().fieldNames;
    }

    int matches = 0;
    int reported = -1;
    const int rows = index->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (isInterruptionRequested())
            interrupted();
        if (!currentQuery())
            return;
        // The text alone is read for every paragraph; the rest of a
        // paragraph's document when a view asks for one of its rows.
        finder.reset(index->index(row, 0).data(Qt::DisplayRole).toString());
        // Ranks start again in every paragraph, as paragraphHit counts them within one text.
        int rank = 0;
        while (finder.next()) {
            if (isInterruptionRequested())
                interrupted();
            ++matches;
            auto result = std::make_shared<Private::SearchProxyModelImpl::Result>();
            result->sourceRow = row;
            result->rank = rank++;
            result->offset = finder.offset();
            result->length = finder.length();
            {
                QMutexLocker lock(&resultsMutex());
                d->results.append(result);
            }
            // The first hit is shown at once, then one step per hundredth.
            if ((row - reported) * 100 / rows > 0 || row == 0 || row == rows - 1 || matches == 1) {
                // With 500 paragraphs and a last report at row 10, row 14 gives 400 / 500 = 0 and
                // row 15 gives 1. A paragraph without a match does not get here, however far the
                // scan has come.
                reported = row;
                publish();
                // The total is still unknown, hence -1.
                emit searchResultsProgress(matches, -1);
            }
        }
    }
    // Matches found since the last report are not published yet.
    publish();
    emit searchFinished(matches);
    emit searchResultsFinished(ResultsReady);
}

} // namespace Vesk::Search::Find
