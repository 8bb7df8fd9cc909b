#pragma once

#include "core/search/ISearchProxyModel.h"
#include "core/search/Types.h"
#include "platform/os/Export.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QRecursiveMutex>
#include <QWaitCondition>

#include <atomic>
#include <climits>
#include <memory>

class QThread;

namespace Vesk {
class FacetModel;
}

namespace Vesk::Search {

class IIndexModel;

// What every search model shares: the worker, the current query and
// settings, the facets, the completions and the last error. An engine
// implements run() (the QRunnable body) and the item model; search() and
// autoComplete() start run() on a thread of the model's own.
//
// run() executes on the worker and must hold searchMutex() for a whole
// search or completion. An engine's destructor calls terminate() first, so
// that no run() outlives the object it runs on. Whatever it throws is caught: the last error becomes
// Error and the finishing signals are sent with failure codes, so nothing
// leaves the thread. Result rows that the worker appends while views read
// them must be guarded by resultsMutex() on both sides; the base tells views
// of new rows by a model reset on the GUI thread when the worker reports
// the end of its rows, and on progress when the row count has changed.
class VESK_EXPORT SuperSearchProxyModel : public ISearchProxyModel
{
    Q_OBJECT
public:
    // The rows lazyHighlight() prepares: one batch of a lazily fetching view.
    static constexpr int kLazyHighlightRows = 20;

    explicit SuperSearchProxyModel(QObject* parent = nullptr);
    // Stops a running search and waits for it.
    ~SuperSearchProxyModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The display-role function's answer when one is set, else the source's.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QVector<QAbstractItemModel*> facetResults() const override;
    QAbstractItemModel* externalFacetModel(const QString& facetId) const override;
    void addExternalFacetModel(QAbstractItemModel* model) override;
    void removeExternalFacetModel(const QString& facetId) override;
    QStringList autoCompleteResults() const override;
    QString errorMessage() const override;
    int lastError() const override;
    QString escape(const QString& text) const override;
    bool search(const QString& text, const SearchSettings& settings) override;
    bool search(const SearchQuery& query, const SearchSettings& settings) override;
    bool autoComplete(const QString& text) override;
    bool autoComplete(const Query& query) override;
    // One new facet model per facet name of the settings, filled by the
    // settings' facet function; the frozen facet keeps its model, and a
    // search that narrows the last one keeps the selections.
    void makeFacets(std::unique_ptr<IAuxiliaryData>& data) override;
    // The text with the source index's default analyzer.
    std::unique_ptr<SearchQuery> toSearchQuery(const QString& text) const override;

    bool isRunning() const;
    // Asks the worker to stop; run() looks at isInterruptionRequested().
    void requestInterruption();
    bool isInterruptionRequested() const;
    // Asks the worker to stop and waits for it.
    void quit();
    bool wait(unsigned long milliseconds = ULONG_MAX);
    // As quit(): a worker is never killed, since it may hold locks.
    void terminate();

protected:
    QMutex& searchMutex() { return m_searchMutex; }
    QRecursiveMutex& resultsMutex() const { return m_resultsMutex; }
    // The query of the last search or completion; may be empty.
    std::shared_ptr<SearchQuery> currentQuery() const;
    void clearCurrentQuery();
    // The settings of the last search, with highlight settings of its own.
    const SearchSettings& searchSettings() const { return m_settings; }
    bool isAutoCompleteRun() const { return m_autoComplete; }
    std::unique_ptr<IAuxiliaryData>& auxiliaryData() { return m_auxiliaryData; }
    void setLastError(int code, const QString& message = QString());
    enum class QueryFault
    {
        Unreadable,  // not in the query syntax
        TooManyWords // a range, similar-word term or wildcard that matches too many
    };
    // An Error whose message names the part of the query at fault.
    void setQueryFault(QueryFault fault, const QString& part);
    void autoCompleteResults_push_all(const QStringList& words);
    // Prepares the first rows (their documents, read and marked) on the
    // worker after a search, so that a view shows them at once. Stops when
    // an interruption is asked for.
    void lazyHighlight();
    // The source as an index model, when it is one.
    IIndexModel* indexModel() const;

private slots:
    void publishProgress();
    void publishRows();

private:
    bool start(std::unique_ptr<SearchQuery> query, const SearchSettings* settings, bool autoComplete);
    void runGuarded();
    // The worker's body: runs each run asked for, and ends when asked to or
    // when it has long had nothing to do.
    void serve();
    void retireFacetModels(QVector<QAbstractItemModel*> models);

    mutable QMutex m_stateMutex;
    QMutex m_searchMutex;
    mutable QRecursiveMutex m_resultsMutex;
    // The worker stays between runs: starting and ending a thread costs
    // more than a short search does.
    std::unique_ptr<QThread> m_worker;
    mutable QMutex m_workMutex;
    QWaitCondition m_workChanged;
    // Runs asked for and runs done; a run is on while they differ.
    quint64 m_runsAsked = 0;
    quint64 m_runsDone = 0;
    // The worker ends, or has been asked to.
    bool m_workerEnding = false;
    std::atomic_bool m_interrupt{false};
    std::atomic_bool m_autoComplete{false};
    // The row count views were last told of.
    int m_publishedRows = -1;
    // Ends of searches emitted whose rows are not published yet: a step of
    // progress handled after its search ended leaves the rows to the end.
    std::atomic_int m_unpublishedEnds{0};
    std::shared_ptr<SearchQuery> m_query;
    SearchSettings m_settings;
    std::unique_ptr<IAuxiliaryData> m_auxiliaryData;
    int m_lastError = NoError;
    QString m_errorMessage;
    QStringList m_completions;
    QVector<QAbstractItemModel*> m_facetModels;
    QVector<QAbstractItemModel*> m_retiredFacetModels;
    QVector<QPointer<QAbstractItemModel>> m_externalFacetModels;
    // Taken on the GUI thread when a search starts; one of m_facetModels,
    // which the worker may read but never deletes.
    QAbstractItemModel* m_frozenFacetModel = nullptr;
    QHash<QString, QStringList> m_keptSelections;
};

} // namespace Vesk::Search
