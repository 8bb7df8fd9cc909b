#pragma once

#include "core/search/IIndexModel.h"
#include "Vesk/UI/Core/Global.h"

#include <QString>

#include <functional>
#include <memory>

namespace Vesk::Db {
class Database;
}

namespace Vesk::Search {
class HighlightedDocument;
}

namespace Vesk::UI::Subject::Search {

class SearchProxyModel;

namespace Private {
struct IndexModelPrivate;
}

// The subjects of the subject database as an index model: row r is the
// subject whose id is r, as a document with the fields Address, Volume,
// PageNumber, StartOffset, TextLength, Section, Text, Keyword, Tag, Subject
// and BookID. Nothing is written through it: a committed transaction
// rebuilds the attached full-text index from every subject, and every
// document that index reads back is replaced by the one built here from the
// database.
class VESK_EXPORT IndexModel : public Vesk::Search::IIndexModel
{
    Q_OBJECT
public:
    // Over a private in-memory database.
    explicit IndexModel(Vesk::Search::IIndexModel* fullTextIndexModel = nullptr, QObject* parent = nullptr);
    // Over the (encrypted) file at path; a file without the tables gets them.
    IndexModel(const QString& path, Vesk::Search::IIndexModel* fullTextIndexModel, QObject* parent = nullptr);
    ~IndexModel() override;

    Vesk::Search::Analyzer defaultAnalyzer() const override;
    void setDefaultAnalyzer(const Vesk::Search::Analyzer& analyzer) override;
    // The model is never written through the interface: these throw
    // std::runtime_error("Not supported!").
    int addDocument(const Vesk::Search::Document& document, const Vesk::Search::Analyzer* analyzer) override;
    void deleteDocument(const Vesk::Search::Document& document,
                        const Vesk::Search::Analyzer* analyzer) override;
    void deleteAll() override;
    void optimize() override;
    // False without an open database. The commit rebuilds the full-text
    // index; false when that failed, the old index then staying.
    bool startTransaction() override;
    bool rollbackTransaction() override;
    bool commitTransaction() override;

    // The number of subjects, read once; 0 without a database.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DocumentRole: the row's document (empty beyond the rows or when it
    // cannot be read); IdRole: the row.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Attaches the full-text index: its documents are completed from here.
    void setFullTextIndexModel(Vesk::Search::IIndexModel* model);
    Vesk::Search::IIndexModel* fullTextIndexModel() const;
    // Turns a book id into the title the Address field begins with.
    void setFuncBookIdToTitle(std::function<QString(QString)> function);
    // That title; empty without a function.
    QString bookTitle(const QString& bookId) const;

    // False when the database could not be opened; errorMessage() says why.
    bool isOpen() const;
    QString errorMessage() const;
    QString databasePath() const;

    // A file that stands while a rebuild of the full-text index runs, so
    // that one cut short is seen (rebuildPending) and redone.
    void setRebuildMarker(const QString& path);
    bool rebuildPending() const;

    // The document of a row, whose read hook is that of `model`; empty beyond
    // the rows. Throws when the database is not open or the subject is
    // missing.
    std::shared_ptr<Vesk::Search::HighlightedDocument>
    buildDocument(int row, const Vesk::Search::IIndexModel* model) const;

private:
    friend class SearchProxyModel;
    std::shared_ptr<Db::Database> getPrivateDatabase() const;
    void open();
    int subjectCount() const;
    void rebuildFullTextIndex();

    std::unique_ptr<Private::IndexModelPrivate> d;
};

} // namespace Vesk::UI::Subject::Search
