/*
 * Keeps one row per volume that an indexing run has dealt with, holding the import time it saw and
 * how the attempt ended. What is still to be indexed is not stored but worked out, by comparing
 * these rows with the documents on disk. Recording an outcome therefore takes a volume off the
 * list, and deleting its row puts it back.
 */
#include "core/library/IndexStateStore.h"

#include "core/document/Types.h"
#include "platform/db/Database.h"

namespace Vesk::Library {

namespace {

// The "failed" column: read, unreadable, or kept out by a module that could
// not be loaded.
constexpr int kRead = 0;
constexpr int kUnreadable = 1;
constexpr int kModuleMissing = 2;

// Volumes the full-text index takes: book databases and PDF books on disk.
const QString indexableDocuments =
    QStringLiteral(
        "SELECT \"id\", \"importedAt\" FROM \"Document\" WHERE \"downloaded\" = 1 AND \"format\" IN (%1, %2)")
        .arg(int(Vesk::Document::DocumentFormat::Mbk))
        .arg(int(Vesk::Document::DocumentFormat::Pbk));

QStringList ids(const QVector<Db::Row>& rows)
{
    QStringList result;
    for (const Db::Row& row : rows)
        result << row.value(0).toString();
    return result;
}

} // namespace

IndexStateStore::IndexStateStore(std::shared_ptr<Db::Database> db) : m_db(std::move(db)) {}

QStringList IndexStateStore::notIndexed() const
{
    // Lists a volume without a row or with another import time: indexed as imported at 100 and
    // imported again at 200, it is due. IS NOT also compares NULL times, where <> would drop the
    // row. The "failed" column is not looked at, so an unreadable volume is not retried until it
    // is imported again or its row is deleted.
    return ids(m_db->select(
        QStringLiteral(
            "SELECT d.\"id\" FROM (%1) d LEFT JOIN \"IndexedDocument\" i ON i.\"documentId\" = d.\"id\" "
            "WHERE i.\"documentId\" IS NULL OR i.\"importedAt\" IS NOT d.\"importedAt\" "
            "ORDER BY d.\"importedAt\", d.\"id\"")
            .arg(indexableDocuments)));
}

QStringList IndexStateStore::stale() const
{
    // Catches rows whose document is gone, is no longer downloaded or has changed to another
    // format.
    return ids(m_db->select(
        QStringLiteral("SELECT \"documentId\" FROM \"IndexedDocument\" WHERE \"documentId\" NOT IN "
                       "(SELECT \"id\" FROM (%1))")
            .arg(indexableDocuments)));
}

bool IndexStateStore::isIndexed(const QString& documentId) const
{
    return !m_db->select(
                    QStringLiteral("SELECT 1 FROM (%1) d JOIN \"IndexedDocument\" i ON i.\"documentId\" = "
                                   "d.\"id\" AND i.\"importedAt\" IS d.\"importedAt\" "
                                   "WHERE d.\"id\" = ? AND i.\"failed\" = ?")
                        .arg(indexableDocuments),
                    {documentId, kRead}, 1)
                .isEmpty();
}

bool IndexStateStore::hasIndexed() const
{
    // Unlike isIndexed, this ignores the documents, so rows of removed volumes or older imports
    // count as well. The indexer uses it to notice that an empty index once had content.
    return !m_db->select(QStringLiteral("SELECT 1 FROM \"IndexedDocument\" WHERE \"failed\" = ?"), {kRead}, 1)
                .isEmpty();
}

namespace {

void record(Db::Database& db, const QString& documentId, int state)
{
    // The import time is copied from the document itself; when the document no longer exists, the
    // SELECT yields nothing and no row is written.
    db.execute(QStringLiteral("INSERT OR REPLACE INTO \"IndexedDocument\" (\"documentId\", \"importedAt\", "
                              "\"failed\") SELECT ?, \"importedAt\", ? FROM \"Document\" WHERE \"id\" = ?"),
               {documentId, state, documentId});
}

} // namespace

void IndexStateStore::setIndexed(const QString& documentId, bool failed)
{
    record(*m_db, documentId, failed ? kUnreadable : kRead);
}

void IndexStateStore::setModuleMissing(const QString& documentId)
{
    record(*m_db, documentId, kModuleMissing);
}

void IndexStateStore::retryModuleMissing()
{
    m_db->execute(QStringLiteral("DELETE FROM \"IndexedDocument\" WHERE \"failed\" = ?"), {kModuleMissing});
}

void IndexStateStore::setNotIndexed(const QString& documentId)
{
    // Only a null id clears the table. An empty string that is not null takes the other branch and
    // is matched as an ordinary id.
    if (documentId.isNull())
        m_db->execute(QStringLiteral("DELETE FROM \"IndexedDocument\""));
    else
        m_db->execute(QStringLiteral("DELETE FROM \"IndexedDocument\" WHERE \"documentId\" = ?"),
                      {documentId});
}

} // namespace Vesk::Library
