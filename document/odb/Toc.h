#pragma once

#include "core/dbtree/ODBTreeNode.h"
#include "core/document/ITocNode.h"
#include "document/odb/DocItem.h"
#include "platform/os/Export.h"

namespace Vesk::Document::ODB {

class Toc;

// An entry of a book's table of contents (table tableofContent).
class VESK_EXPORT Toc : public ODBTreeNode<Toc, ITocNode>
{
public:
    QString tableName() const override { return QStringLiteral("tableofContent"); }
    QString parentFiledName() const override { return QStringLiteral("ParentId"); }

    // Role 0: the title with localised digits; role 3: the same, broken
    // into lines every twenty spaces; role 1268: the normalised title.
    QVariant data(int column, int role) const override;
    std::shared_ptr<IRange> getReferenceRange() const override;
    std::shared_ptr<IDocItem> getDocItem() const override;

    int getStartOffset() const { return startOffset; }
    int getEndOffset() const { return endOffset; }

protected:
    TransactionManager getTransaction() const override;

private:
    friend struct Db::Traits<Toc>;
    mutable Db::LazyPtr<DocItem> item;
    int startOffset = 0;
    int endOffset = 0;
};

} // namespace Vesk::Document::ODB

namespace Vesk::Db {

// Declared with the class, so that every user of the tree template sees it.
template <> struct VESK_EXPORT Traits<Document::ODB::Toc>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Document::ODB::Toc> fromRow(Database& db, const Row& row);
};

} // namespace Vesk::Db
