#pragma once

#include "core/search/IIndexModel.h"
#include "platform/os/Export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QAbstractListModel;

namespace Vesk::Search::Find {

class FindProxyModel;

namespace Private {
struct IndexModelImpl;
class IndicesDatabase;
} // namespace Private

// The find engine's index, in one of two forms fixed at construction:
//
// - over a list model whose rows are the paragraphs of a text: it stores
//   nothing and answers every row from that model, whose display text is a
//   row's "text" field (and, when the model names role 1291, its "page");
// - a word-and-position index in an SQLite database, in memory or in a file,
//   to which documents are added and in which words and phrases are looked
//   up.
//
// Words are cut by TextFinder::tokenizeText; the analyzer is kept for the
// callers but plays no part. The database form reads on any thread (see
// IndicesDatabase); documents are added on the thread that made the model,
// and never while a search runs over it.
class VESK_EXPORT IndexModel : public Vesk::Search::IIndexModel
{
    Q_OBJECT
public:
    // The database form, in memory.
    explicit IndexModel(const Analyzer& analyzer = Analyzer(AnalyzerType()), QObject* parent = nullptr);
    // The database form, at a path.
    explicit IndexModel(const QString& path, const Analyzer& analyzer = Analyzer(AnalyzerType()),
                        QObject* parent = nullptr);
    // The list-model form; the source is not owned.
    explicit IndexModel(QAbstractListModel* source, const Analyzer& analyzer = Analyzer(AnalyzerType()),
                        QObject* parent = nullptr);
    ~IndexModel() override;

    // Stores the document's indexed fields as words and its stored fields as
    // its content; 0 when it was stored, -1 when it was not. Throws
    // std::runtime_error in the list-model form.
    int addDocument(const Document& document, const Analyzer* analyzer) override;
    // Not supported: throws std::runtime_error.
    void deleteDocument(const Document& document, const Analyzer* analyzer) override;
    void deleteAll() override;
    void optimize() override;
    // A bulk load runs inside one transaction and one model reset. Throw
    // std::runtime_error in the list-model form.
    bool startTransaction() override;
    bool rollbackTransaction() override;
    bool commitTransaction() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DocumentRole: the row's document (HighlightedDocument, id = row);
    // IdRole: the row.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The wrapped model; null in the database form.
    QAbstractListModel* sourceModel() const;
    // The path of the database; empty in the list-model form.
    QString IndicesPath() const;
    bool isIndicesInRAM() const;
    // Drops an open transaction; with an analyzer, makes it the default one.
    void reset(const Analyzer* analyzer = nullptr);

private:
    friend class FindProxyModel;

    QList<int> findWordDocument(const QStringList& words, bool wholeWords, bool withContent) const;
    Private::IndicesDatabase* database() const;

    std::unique_ptr<Private::IndexModelImpl> d;
};

} // namespace Vesk::Search::Find
