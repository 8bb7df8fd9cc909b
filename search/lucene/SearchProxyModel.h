#pragma once

#include "core/search/SuperSearchProxyModel.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Search::LucenePlusPlus {

class IndexModel;
class SearchProxyModelImpl;

// The hits of a search of an IndexModel, best first (or in the query's
// sort). The search runs on the base's worker; each row's document is read
// from the index when it is first asked for, and kept.
class VESK_EXPORT SearchProxyModel : public SuperSearchProxyModel
{
    Q_OBJECT
public:
    explicit SearchProxyModel(IndexModel* indexModel, QObject* parent = nullptr);
    ~SearchProxyModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVector<int> hitIds() const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void setSourceModel(QAbstractItemModel* model) override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

    std::unique_ptr<ISearchProxyModel> clone(QObject* parent = nullptr) const override;
    void reset() override;
    std::shared_ptr<Utility::IHighlighter> highlighter() const override;
    QString escape(const QString& text) const override;

    // Off: every hit's document is read during the search.
    void setLazyLoadDocument(bool lazy);

protected:
    void run() override;
    void searchImpl(std::unique_ptr<IAuxiliaryData>& data);
    void autoCompleteImpl();

private:
    std::shared_ptr<SearchProxyModelImpl> m_impl;
    // While a search refills the rows, views keep seeing the old count.
    std::atomic_int m_frozenRowCount{-1};
    double m_maxScore = 0;
};

} // namespace Vesk::Search::LucenePlusPlus
