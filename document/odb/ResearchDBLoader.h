#pragma once

#include "core/document/Metadata.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/os/Export.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace Vesk::Research::Model {
class Note;
}

namespace Vesk::Document::ODB {

// The research database of one book: finds the file, makes it and its
// tables on first use, and keeps the anchors of the book's notes in step
// with the note manager. Owned by the book's document.
//
// Its one transaction is shared by nested calls on one thread; it is not
// meant to be used from two threads at once.
class VESK_EXPORT ResearchDBLoader : public QObject
{
    Q_OBJECT

public:
    // `pathTemplate` may hold "{DocumentDataVersion}" and
    // "{DocumentModifiedDate}", replaced from the book's metadata. No file
    // is touched here.
    ResearchDBLoader(const QString& pathTemplate, std::shared_ptr<Metadata::IDocumentInfo> documentInfo);
    ~ResearchDBLoader() override;

    // A transaction for research work: a new one, owned by the caller, when
    // none is running; else a share of the running one. Opens (and makes)
    // the database first; Db::Exception when it cannot be made.
    TransactionManager getTransaction();
    // The same, but empty when the database cannot be made.
    std::optional<TransactionManager> tryGetTransaction();
    // Whether the book has, or may have, research anchors; never makes the file.
    bool hoppedToHavingResearch() const;

    const QString& getPath() const { return path; }
    bool isDatabaseOpen() const { return database != nullptr; }

private:
    std::shared_ptr<Db::Database> getDB();
    // Whether the tables are there in the shape we read them in. Errors
    // other than a statement that does not fit the tables are passed on.
    bool schemaFits(Db::Database& db);
    bool createSchema(Db::Database& db);
    void syncNoteRangeIndices();
    void insertNoteRangeIndices(const QList<std::shared_ptr<Vesk::Research::Model::Note>>& notes);
    void clearNoteRangeIndices();
    void onSyncingRangeIndicesNeeded(const QString& documentId);

    std::shared_ptr<Metadata::IDocumentInfo> documentInfo;
    QString path;
    std::shared_ptr<Db::Database> database;
    Db::Transaction transaction;
};

} // namespace Vesk::Document::ODB
