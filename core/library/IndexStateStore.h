#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Vesk::Db {
class Database;
}

namespace Vesk::Library {

// Which volumes of the library's database are in the full-text index, and
// as which import (table "IndexedDocument"): a volume imported again since
// it was indexed is to be indexed again. Only book databases and PDF books
// on disk are indexed. It holds no state but its database, which must have
// the library's schema (prepareLibrarySchema); any thread.
class VESK_EXPORT IndexStateStore
{
public:
    explicit IndexStateStore(std::shared_ptr<Db::Database> db);

    // Volumes not in the index as they are now; oldest import first.
    QStringList notIndexed() const;
    // Volumes recorded as indexed that the index no longer takes.
    QStringList stale() const;
    // The volume's text, as it was last imported, is in the index.
    bool isIndexed(const QString& documentId) const;
    // Some volume is recorded as readable in the index.
    bool hasIndexed() const;
    // Records a volume as indexed as it is now (or as unreadable, `failed`).
    void setIndexed(const QString& documentId, bool failed);
    // Records a volume as kept out of the index by a module of the program
    // that could not be loaded (the PDF viewer): not tried again in this
    // run, but once more at the next start (retryModuleMissing).
    void setModuleMissing(const QString& documentId);
    // Forgets the volumes a missing module kept out, so they are indexed
    // again; the program does this once per start.
    void retryModuleMissing();
    // Forgets that a volume is indexed; a null id forgets every volume.
    void setNotIndexed(const QString& documentId);

private:
    std::shared_ptr<Db::Database> m_db;
};

} // namespace Vesk::Library
