#pragma once

#include "core/models/Roles.h"
#include "core/search/Query.h"
#include "core/search/SearchSettings.h"
#include "platform/os/Export.h"

#include <QAbstractProxyModel>
#include <QRunnable>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace Vesk::Utility {
class IHighlighter;
}

namespace Vesk::Search {

class IAuxiliaryData;

// The results of a search over an index model (its source): one row per
// hit, whose document comes under DocumentRole. A search or a completion
// runs off the GUI thread; what it finds is reported by the signals, which
// reach receivers on the GUI thread queued.
class VESK_EXPORT ISearchProxyModel : public QAbstractProxyModel, public QRunnable
{
    Q_OBJECT
public:
    enum Roles
    {
        DocumentRole = Vesk::DocumentRole,
        IdRole = Vesk::IdRole,
        SearchResultScoreRole = Vesk::ScoreRole,
        MultiValueColumnRole = Vesk::MultiValueRole
    };

    // What a view shows for a row in the display role, in place of the
    // source's display text; runs on the model's thread.
    using DisplayRoleFunction = std::function<QVariant(const QModelIndex& index)>;

    explicit ISearchProxyModel(QObject* parent = nullptr);
    ~ISearchProxyModel() override;

    void setDisplayRoleFunction(DisplayRoleFunction function) { m_displayRoleFunction = std::move(function); }
    const DisplayRoleFunction& displayRoleFunction() const { return m_displayRoleFunction; }

    // A new model of the same engine over the same index.
    virtual std::unique_ptr<ISearchProxyModel> clone(QObject* parent = nullptr) const = 0;
    // Forgets the last search.
    virtual void reset() = 0;
    // Marks the hits of the last search; empty before the first.
    virtual std::shared_ptr<Utility::IHighlighter> highlighter() const = 0;
    // The facet models of the last search, then the external ones.
    virtual QVector<QAbstractItemModel*> facetResults() const = 0;
    virtual QAbstractItemModel* externalFacetModel(const QString& facetId) const = 0;
    virtual void addExternalFacetModel(QAbstractItemModel* model) = 0;
    virtual void removeExternalFacetModel(const QString& facetId) = 0;
    virtual QStringList autoCompleteResults() const = 0;
    virtual QString errorMessage() const = 0;
    // An ErrorCode; 0 after a search that went well.
    virtual int lastError() const = 0;
    // The text with the query syntax's characters made literal.
    virtual QString escape(const QString& text) const = 0;
    // Starts a search; false (and lastError() Busy) while one runs.
    virtual bool search(const QString& text, const SearchSettings& settings) = 0;
    virtual bool search(const SearchQuery& query, const SearchSettings& settings) = 0;
    // Starts a completion of the words the query expands to.
    virtual bool autoComplete(const QString& text) = 0;
    virtual bool autoComplete(const Query& query) = 0;
    // Fills the facets of the search just made; runs on the worker.
    virtual void makeFacets(std::unique_ptr<IAuxiliaryData>& data) = 0;
    // Every row's IdRole, in row order, as the facets count them (0 for a
    // row without a number); an engine hands them out in one go.
    virtual QVector<int> hitIds() const;
    virtual std::unique_ptr<SearchQuery> toSearchQuery(const QString& text) const = 0;

signals:
    // The number of hits, or a negative ErrorCode.
    void searchFinished(int count);
    void searchResultsProgress(int row, int count);
    // 0 when the result rows are made; -1 when making them failed, -2 when
    // no rows were made.
    void searchResultsFinished(int errorCode);
    void autoCompleteFinished(int errorCode);
    void facetResultsFinished(QVector<QAbstractItemModel*> models);

private:
    DisplayRoleFunction m_displayRoleFunction;
};

} // namespace Vesk::Search
