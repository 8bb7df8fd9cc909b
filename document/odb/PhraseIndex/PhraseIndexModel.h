#pragma once

#include "document/odb/PhraseIndex/PhraseIndexEntities.h"

#include <QAbstractTableModel>

namespace Vesk::Document::ODB::PhraseIndex {

// The indices of one category that have addresses in the chosen books,
// with how many: columns "Title" and "Results".
class VESK_EXPORT IndexModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The sort value of a row (title, or the verse's place in the Quran).
    static constexpr int SortRole = Qt::UserRole + 1043;

    explicit IndexModel(QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    virtual void setFilterQuery(const PI::FilterFields& fields);
    // Reads the rows of the filter's category, language and books.
    void loadRows(const PI::FilterFields& fields);
    std::shared_ptr<Index> indexAt(int row) const;

private:
    QVector<IndexFilter> m_rows;
    Vesk::Db::Query m_query;
};

// The index table as the pages see it: category, language and books are
// asked of the database, surah and search text are applied here.
class VESK_EXPORT IndexProxyModel : public PI::IIndexModel
{
    Q_OBJECT
public:
    explicit IndexProxyModel(QObject* parent = nullptr);

    void filter(const PI::FilterFields& fields) override;
    std::shared_ptr<PI::IIndex> getPhraseIndex(const QModelIndex& index) const override;
    IndexModel* indexModel() const { return m_model; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    PI::FilterFields m_fields;
    IndexModel* m_model;
    // The search text as the titles are normalised.
    QString m_normalizedText;
};

} // namespace Vesk::Document::ODB::PhraseIndex
