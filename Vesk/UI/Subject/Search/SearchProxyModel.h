#pragma once

#include "core/search/SuperSearchProxyModel.h"
#include "Vesk/UI/Core/Global.h"

#include <memory>

namespace Vesk::UI::Subject::Search {

class IndexModel;

namespace Private {
struct SearchProxyModelImpl;
}

// The results of a subject search. The text searched for is a whole SELECT
// statement, made by the subject page, whose first column gives subject
// ids; it runs read-only on the worker against the subject database. Rows
// are the distinct ids in the statement's order, each mapped to the source
// row of that id. In the documents, the values of the highlight settings'
// fields that occur in the statement are marked.
class VESK_EXPORT SearchProxyModel : public Vesk::Search::SuperSearchProxyModel
{
    Q_OBJECT
public:
    explicit SearchProxyModel(IndexModel* indexModel, QObject* parent = nullptr);
    ~SearchProxyModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DocumentRole: the marked document; SearchResultScoreRole: 1;
    // MultiValueColumnRole: the values of the column's field.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void setSourceModel(QAbstractItemModel* source) override;
    QModelIndex mapToSource(const QModelIndex& index) const override;
    QModelIndex mapFromSource(const QModelIndex& index) const override;
    std::unique_ptr<Vesk::Search::ISearchProxyModel> clone(QObject* parent = nullptr) const override;
    void reset() override;
    std::shared_ptr<Utility::IHighlighter> highlighter() const override;

    // Runs the statement of the current query; called by run().
    void searchModel(std::unique_ptr<Vesk::Search::IAuxiliaryData>& data);
    // The subject search offers no completion.
    void autoCompleteImpl() {}

protected:
    void run() override;

private:
    // The ids a reader on this thread sees: the worker its own, views those
    // published at the last reset.
    const QList<int>& hits() const;
    int rowOf(int id) const;

    std::shared_ptr<Private::SearchProxyModelImpl> d;
};

} // namespace Vesk::UI::Subject::Search
