#pragma once

#include "platform/os/Export.h"

#include "core/search/IIndexModel.h"

#include <QStringList>

class QSqlDatabase;

namespace Vesk::Search {
class Query;
}

namespace Vesk::Search::LucenePlusPlus {

class IndexModelPrivate;

// One full-text index, in a folder or in memory. Every change happens in a
// transaction, the life of one Lucene++ writer; a commit that added
// documents rebuilds the folder's vocabulary of words.
class VESK_EXPORT IndexModel : public IIndexModel
{
    Q_OBJECT
public:
    // An index in memory.
    explicit IndexModel(const Analyzer& analyzer = Analyzer(), QObject* parent = nullptr);
    // An index in the folder at path; nothing is touched until it is read
    // or written.
    explicit IndexModel(const QString& path, const Analyzer& analyzer = Analyzer(), QObject* parent = nullptr);
    ~IndexModel() override;

    Analyzer defaultAnalyzer() const override;
    void setDefaultAnalyzer(const Analyzer& analyzer) override;
    int addDocument(const Document& document, const Analyzer* analyzer) override;
    void deleteDocument(const Document& document, const Analyzer* analyzer) override;
    std::pair<QModelIndex, QModelIndex> getChangedData() const override;
    QMap<IndexPropertyName, QString> getIndexProperties() const override;
    void setIndexProperties(const QMap<IndexPropertyName, QString>& properties) override;
    void reload() override;
    bool isDamaged() const override;
    void deleteAll() override;
    void optimize() override;
    bool startTransaction() override;
    bool rollbackTransaction() override;
    bool commitTransaction() override;

    // The number of documents. Rows are document numbers, which leave gaps
    // for deleted documents until the index is optimised: a document may
    // have a number at or above this count.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Valid for the number of a document the index holds, below the
    // reader's maxDoc; invalid for a deleted one.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // From the field's terms, for a field indexed whole (not analysed).
    std::shared_ptr<const FieldColumn> fieldColumn(const QString& field) const override;

    // Rolls back an open transaction; then takes the analyzer when given.
    void reset(const Analyzer* analyzer);

    IndexModelPrivate* d_func() const { return d; }

    // The completion model of the vocabulary for the query; owned by the caller.
    QAbstractItemModel* createWordsListModel(const Query& query);

private:
    IndexModelPrivate* d;
};

} // namespace Vesk::Search::LucenePlusPlus
