#include "core/search/SuperSearchProxyModel.h"

#include "core/i18n/Translation.h"
#include "core/models/FacetModel.h"
#include "core/search/IFilter.h"
#include "core/search/IIndexModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QThread>

#include <exception>

namespace Vesk::Search {

ISearchProxyModel::ISearchProxyModel(QObject* parent) : QAbstractProxyModel(parent)
{
    // The model owns itself; no thread pool may delete it.
    setAutoDelete(false);
}

ISearchProxyModel::~ISearchProxyModel() = default;

QVector<int> ISearchProxyModel::hitIds() const
{
    QVector<int> ids;
    for (int row = 0; row < rowCount(); ++row)
        ids << data(index(row, 0), IdRole).toInt();
    return ids;
}

namespace {

QString facetIdOf(const QAbstractItemModel* model)
{
    return model ? model->data(QModelIndex(), Qt::DisplayRole).toString() : QString();
}

} // namespace

SuperSearchProxyModel::SuperSearchProxyModel(QObject* parent) : ISearchProxyModel(parent)
{
    qRegisterMetaType<QVector<QAbstractItemModel*>>("QVector<QAbstractItemModel*>");
    // Views hear of the rows the worker made by a reset on this model's
    // thread: at the end, and on progress when the count has changed. An
    // end is counted where it is emitted, before its reset is queued.
    connect(
        this, &ISearchProxyModel::searchResultsFinished, this, [this] { ++m_unpublishedEnds; },
        Qt::DirectConnection);
    connect(this, &ISearchProxyModel::searchResultsProgress, this, &SuperSearchProxyModel::publishProgress,
            Qt::QueuedConnection);
    connect(
        this, &ISearchProxyModel::searchResultsFinished, this,
        [this] {
            --m_unpublishedEnds;
            publishRows();
        },
        Qt::QueuedConnection);
}

SuperSearchProxyModel::~SuperSearchProxyModel()
{
    terminate();
    if (m_worker) {
        {
            QMutexLocker lock(&m_workMutex);
            m_workerEnding = true;
            m_workChanged.wakeAll();
        }
        m_worker->wait();
    }
    qDeleteAll(m_facetModels);
    qDeleteAll(m_retiredFacetModels);
}

QModelIndex SuperSearchProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex SuperSearchProxyModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int SuperSearchProxyModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return sourceModel() ? sourceModel()->columnCount() : 1;
}

QVariant SuperSearchProxyModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && displayRoleFunction())
        return displayRoleFunction()(index);
    return ISearchProxyModel::data(index, role);
}

QVector<QAbstractItemModel*> SuperSearchProxyModel::facetResults() const
{
    QMutexLocker lock(&m_stateMutex);
    QVector<QAbstractItemModel*> models = m_facetModels;
    for (const auto& external : m_externalFacetModels) {
        if (external)
            models.append(external);
    }
    return models;
}

QAbstractItemModel* SuperSearchProxyModel::externalFacetModel(const QString& facetId) const
{
    QMutexLocker lock(&m_stateMutex);
    for (const auto& external : m_externalFacetModels) {
        if (external && facetIdOf(external) == facetId)
            return external;
    }
    return nullptr;
}

void SuperSearchProxyModel::addExternalFacetModel(QAbstractItemModel* model)
{
    if (!model)
        return;
    QMutexLocker lock(&m_stateMutex);
    for (const auto& external : qAsConst(m_externalFacetModels)) {
        if (external == model)
            return;
    }
    m_externalFacetModels.append(model);
}

void SuperSearchProxyModel::removeExternalFacetModel(const QString& facetId)
{
    QMutexLocker lock(&m_stateMutex);
    m_externalFacetModels.erase(std::remove_if(m_externalFacetModels.begin(), m_externalFacetModels.end(),
                                               [&](const QPointer<QAbstractItemModel>& external) {
                                                   return !external || facetIdOf(external) == facetId;
                                               }),
                                m_externalFacetModels.end());
}

QStringList SuperSearchProxyModel::autoCompleteResults() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_completions;
}

QString SuperSearchProxyModel::errorMessage() const
{
    QMutexLocker lock(&m_stateMutex);
    if (!m_errorMessage.isEmpty())
        return m_errorMessage;
    switch (m_lastError) {
    case NoError:
        return QString();
    case Busy:
        return vesk::tr("A search is already running.");
    case NoCompletion:
    case NoIndex:
        return vesk::tr("The search index cannot be read.");
    default:
        return vesk::tr("The search failed.");
    }
}

int SuperSearchProxyModel::lastError() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_lastError;
}

QString SuperSearchProxyModel::escape(const QString& text) const
{
    static const QString special = QStringLiteral("\\+-!():^[]\"{}~*?|&/");
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (QChar c : text) {
        if (special.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

std::unique_ptr<SearchQuery> SuperSearchProxyModel::toSearchQuery(const QString& text) const
{
    const IIndexModel* model = indexModel();
    return std::make_unique<SearchQuery>(Query(text, model ? model->defaultAnalyzer() : Analyzer()));
}

IIndexModel* SuperSearchProxyModel::indexModel() const
{
    return qobject_cast<IIndexModel*>(sourceModel());
}

bool SuperSearchProxyModel::search(const QString& text, const SearchSettings& settings)
{
    return start(toSearchQuery(text), &settings, false);
}

bool SuperSearchProxyModel::search(const SearchQuery& query, const SearchSettings& settings)
{
    return start(query.clone(), &settings, false);
}

bool SuperSearchProxyModel::autoComplete(const QString& text)
{
    return start(toSearchQuery(text), nullptr, true);
}

bool SuperSearchProxyModel::autoComplete(const Query& query)
{
    return start(std::make_unique<SearchQuery>(query), nullptr, true);
}

bool SuperSearchProxyModel::start(std::unique_ptr<SearchQuery> query, const SearchSettings* settings,
                                  bool autoComplete)
{
    if (isRunning()) {
        setLastError(Busy);
        return false;
    }
    {
        QMutexLocker lock(&m_stateMutex);
        m_lastError = NoError;
        m_errorMessage.clear();
        m_query = std::move(query);
        if (autoComplete)
            m_completions.clear();
    }
    if (settings) {
        m_settings = *settings;
        // The worker marks with settings of its own: the caller's record
        // shares its highlight settings with the page, which changes them.
        if (settings->highlightSettings)
            m_settings.highlightSettings =
                std::shared_ptr<HighlightSettings>(settings->highlightSettings->clone());
        // What the facets keep from the last search is read here, on the
        // thread the facet models live on.
        m_frozenFacetModel = nullptr;
        m_keptSelections.clear();
        QMutexLocker lock(&m_stateMutex);
        for (QAbstractItemModel* model : qAsConst(m_facetModels)) {
            const QString id = facetIdOf(model);
            if (!m_settings.frozenFacetId.isEmpty() && id == m_settings.frozenFacetId)
                m_frozenFacetModel = model;
            else if (!m_settings.newSearch)
                m_keptSelections.insert(id, model->data(QModelIndex(), FacetSelectedItemRole).toStringList());
        }
    }
    m_autoComplete = autoComplete;
    m_interrupt = false;
    QMutexLocker lock(&m_workMutex);
    ++m_runsAsked;
    if (m_worker && !m_workerEnding) {
        m_workChanged.wakeAll();
        return true;
    }
    // No worker, or one that ends for want of work: a new one.
    lock.unlock();
    if (m_worker)
        m_worker->wait();
    lock.relock();
    m_workerEnding = false;
    m_worker.reset(QThread::create([this] { serve(); }));
    m_worker->start();
    return true;
}

void SuperSearchProxyModel::serve()
{
    // Long enough to keep it through a session of searches, short enough
    // not to keep a thread for a model that is done with.
    constexpr int kIdleMsecs = 60000;
    QMutexLocker lock(&m_workMutex);
    for (;;) {
        while (m_runsDone == m_runsAsked && !m_workerEnding) {
            if (!m_workChanged.wait(&m_workMutex, kIdleMsecs) && m_runsDone == m_runsAsked)
                m_workerEnding = true;
        }
        if (m_runsDone == m_runsAsked)
            return;
        lock.unlock();
        runGuarded();
        // What the run left to be deleted later goes now, as it went when
        // each run's thread ended.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        lock.relock();
        ++m_runsDone;
        m_workChanged.wakeAll();
    }
}

void SuperSearchProxyModel::runGuarded()
{
    try {
        run();
        return;
    } catch (const std::exception& error) {
        setLastError(Error, QString::fromUtf8(error.what()));
    } catch (...) {
        setLastError(Error);
    }
    if (m_autoComplete) {
        emit autoCompleteFinished(Error);
    } else {
        emit searchFinished(Error);
        emit searchResultsFinished(NoResultList);
        // The page waits for the facets to end a search.
        emit facetResultsFinished(facetResults());
    }
}

void SuperSearchProxyModel::publishProgress()
{
    // Rows that came in so far; a view that keeps the count it has (the
    // old one, while an engine fills its rows at once) would only be
    // built again for nothing, on every step of the progress. Steps heard
    // after the search ended would build it once more than its end does.
    if (m_unpublishedEnds > 0 || rowCount() == m_publishedRows)
        return;
    publishRows();
}

void SuperSearchProxyModel::publishRows()
{
    m_publishedRows = rowCount();
    beginResetModel();
    endResetModel();
}

bool SuperSearchProxyModel::isRunning() const
{
    QMutexLocker lock(&m_workMutex);
    return m_runsDone != m_runsAsked;
}

void SuperSearchProxyModel::requestInterruption()
{
    m_interrupt = true;
}

bool SuperSearchProxyModel::isInterruptionRequested() const
{
    return m_interrupt;
}

void SuperSearchProxyModel::quit()
{
    requestInterruption();
    wait();
}

bool SuperSearchProxyModel::wait(unsigned long milliseconds)
{
    // A run that waits for itself would wait for ever; a thread's wait on
    // itself fails at once.
    if (m_worker && QThread::currentThread() == m_worker.get())
        return false;
    const QDeadlineTimer deadline = milliseconds == ULONG_MAX ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                              : QDeadlineTimer(qint64(milliseconds));
    QMutexLocker lock(&m_workMutex);
    while (m_runsDone != m_runsAsked) {
        if (!m_workChanged.wait(&m_workMutex, deadline))
            return m_runsDone == m_runsAsked;
    }
    return true;
}

void SuperSearchProxyModel::terminate()
{
    quit();
}

std::shared_ptr<SearchQuery> SuperSearchProxyModel::currentQuery() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_query;
}

void SuperSearchProxyModel::clearCurrentQuery()
{
    QMutexLocker lock(&m_stateMutex);
    m_query.reset();
}

void SuperSearchProxyModel::setLastError(int code, const QString& message)
{
    QMutexLocker lock(&m_stateMutex);
    m_lastError = code;
    m_errorMessage = message;
}

void SuperSearchProxyModel::setQueryFault(QueryFault fault, const QString& part)
{
    const QString shown = part.size() > 60 ? part.left(60) + QChar(0x2026) : part;
    setLastError(Error,
                 fault == QueryFault::Unreadable
                     ? vesk::tr("This part of the query cannot be searched: %1").arg(shown)
                     : vesk::tr("This part of the query stands for too many words to search: %1").arg(shown));
}

void SuperSearchProxyModel::autoCompleteResults_push_all(const QStringList& words)
{
    QMutexLocker lock(&m_stateMutex);
    m_completions = words;
}

void SuperSearchProxyModel::lazyHighlight()
{
    const int rows = qMin(rowCount(), kLazyHighlightRows);
    for (int row = 0; row < rows && !isInterruptionRequested(); ++row) {
        QMutexLocker lock(&m_resultsMutex);
        data(index(row, 0), DocumentRole);
    }
}

void SuperSearchProxyModel::makeFacets(std::unique_ptr<IAuxiliaryData>& data)
{
    QThread* home = thread();
    QVector<FacetModel*> made;
    QVector<FacetModel*> models;
    for (const QString& name : qAsConst(m_settings.facets)) {
        if (m_frozenFacetModel && name == m_settings.frozenFacetId)
            continue;
        auto* model = new FacetModel(name);
        model->setSelectedItems(m_keptSelections.value(name));
        made.append(model);
        models.append(model);
    }
    QVector<FacetModel*> filled = models;
    if (m_settings.facetFunction && !models.isEmpty())
        filled = m_settings.facetFunction(models, data, this);

    // The published models, in the order of the facet names.
    QVector<QAbstractItemModel*> published;
    for (const QString& name : qAsConst(m_settings.facets)) {
        if (m_frozenFacetModel && name == m_settings.frozenFacetId) {
            published.append(m_frozenFacetModel);
            continue;
        }
        for (FacetModel* model : qAsConst(filled)) {
            if (model && model->fieldName() == name) {
                published.append(model);
                break;
            }
        }
    }
    for (FacetModel* model : qAsConst(made)) {
        if (!published.contains(model))
            delete model;
        else if (model->thread() == QThread::currentThread())
            model->moveToThread(home);
    }
    QVector<QAbstractItemModel*> retired;
    {
        QMutexLocker lock(&m_stateMutex);
        for (QAbstractItemModel* old : qAsConst(m_facetModels)) {
            if (!published.contains(old))
                retired.append(old);
        }
        m_facetModels = published;
    }
    retireFacetModels(retired);
}

void SuperSearchProxyModel::retireFacetModels(QVector<QAbstractItemModel*> models)
{
    // A view may still show the models of the last search until it is given
    // the new ones, so they go one search later.
    QVector<QAbstractItemModel*> gone;
    {
        QMutexLocker lock(&m_stateMutex);
        gone = m_retiredFacetModels;
        m_retiredFacetModels = models;
    }
    for (QAbstractItemModel* model : qAsConst(gone))
        model->deleteLater();
}

} // namespace Vesk::Search
