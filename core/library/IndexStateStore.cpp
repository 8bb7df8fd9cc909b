#include "core/library/IndexStateStore.h"

#include "core/document/Types.h"
#include "platform/db/Database.h"

namespace Vesk::Library {

namespace {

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
    return ids(m_db->select(
        QStringLiteral(
            "SELECT d.\"id\" FROM (%1) d LEFT JOIN \"IndexedDocument\" i ON i.\"documentId\" = d.\"id\" "
            "WHERE i.\"documentId\" IS NULL OR i.\"importedAt\" IS NOT d.\"importedAt\" "
            "ORDER BY d.\"importedAt\", d.\"id\"")
            .arg(indexableDocuments)));
}

QStringList IndexStateStore::stale() const
{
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
                                   "WHERE d.\"id\" = ? AND i.\"failed\" = 0")
                        .arg(indexableDocuments),
                    {documentId}, 1)
                .isEmpty();
}

bool IndexStateStore::hasIndexed() const
{
    return !m_db->select(QStringLiteral("SELECT 1 FROM \"IndexedDocument\" WHERE \"failed\" = 0"), {}, 1)
                .isEmpty();
}

void IndexStateStore::setIndexed(const QString& documentId, bool failed)
{
    m_db->execute(
        QStringLiteral("INSERT OR REPLACE INTO \"IndexedDocument\" (\"documentId\", \"importedAt\", "
                       "\"failed\") SELECT ?, \"importedAt\", ? FROM \"Document\" WHERE \"id\" = ?"),
        {documentId, failed ? 1 : 0, documentId});
}

void IndexStateStore::setNotIndexed(const QString& documentId)
{
    if (documentId.isNull())
        m_db->execute(QStringLiteral("DELETE FROM \"IndexedDocument\""));
    else
        m_db->execute(QStringLiteral("DELETE FROM \"IndexedDocument\" WHERE \"documentId\" = ?"),
                      {documentId});
}

} // namespace Vesk::Library
