#pragma once

#include "core/document/PhraseIndex.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <memory>

namespace Vesk::Document::ODB::PhraseIndex {

namespace PI = Vesk::Document::PhraseIndex;

// The phrase-index database of the user's library, served as the core's
// phrase-index store of type 0. One transaction serves the whole process:
// the first operation begins it, nested operations join it, and only the
// operation that began it commits. Used from one thread at a time.
class VESK_EXPORT Factory : public PI::IFactory
{
    Q_OBJECT
public:
    static std::shared_ptr<Factory> instance();
    ~Factory() override;

    QVector<std::shared_ptr<PI::ICategory>> getCategories() const override;
    std::unique_ptr<PI::IIndexModel> createIndexModel() const override;
    void importBook(const QString& folder, const Metadata::IDocumentInfo& info) const override;
    // Imports with the book id and volume given directly.
    void importVolume(const QString& folder, const QString& bookId, int volume) const;
    void removeBooks(const QStringList& bookIds) const override;
    bool dataExists() const override;

    Vesk::TransactionManager getTransaction() const;
    std::shared_ptr<Vesk::Db::Database> getDB() const;
    // Forgets the open database (after the user's data is reset, tests):
    // the next use opens the file again, creating it when missing.
    void closeDB();

private:
    Factory();
    QString getMainDBPath() const;
    bool openDB() const;

    mutable std::shared_ptr<Vesk::Db::Database> m_db;
    mutable Vesk::Db::Transaction m_transaction;
};

// Installs the store as the core's phrase-index factory of type 0.
VESK_EXPORT void installFactory();

} // namespace Vesk::Document::ODB::PhraseIndex
