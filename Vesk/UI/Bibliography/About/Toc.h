#pragma once

#include "core/dbtree/ODBTreeNode.h"
#include "core/document/ITocNode.h"
#include "platform/os/Export.h"

namespace Vesk::Document {
class IDocument;
}

namespace Vesk::UI::Bibliography {

// The languages an about database carries, one pair of tables each.
enum class AboutLanguage
{
    Fa = 0,
    Ar = 1,
    En = 2
};

// An entry of an about text's table of contents. Entries point at the
// Content row where their text begins: the item of that id in the document
// made of the Content rows.
class VESK_EXPORT Toc : public Vesk::Document::ITocNode
{
public:
    ~Toc() override;
    // The Content row id the entry leads to: ContentId in the Persian table,
    // ContentId - 1 in the Arabic and English ones, as the files are made.
    virtual int getContentKey() const = 0;

    // The root holds the document; the other entries find it through their
    // parents. Held weakly: the document holds the root in turn.
    void setDocument(const std::shared_ptr<const Vesk::Document::IDocument>& document);
    std::shared_ptr<const Vesk::Document::IDocument> getDocument() const;

    // Empty without a document or for a row the document lacks.
    std::shared_ptr<Vesk::Document::IDocItem> getDocItem() const override;
    std::shared_ptr<Vesk::Document::IRange> getReferenceRange() const override;

private:
    std::weak_ptr<const Vesk::Document::IDocument> document;
};

// One row of TocFa, TocAr or TocEn.
template <AboutLanguage L> class TocEntry : public ODBTreeNode<TocEntry<L>, Toc>
{
public:
    static QString table()
    {
        switch (L) {
        case AboutLanguage::Ar:
            return QStringLiteral("TocAr");
        case AboutLanguage::En:
            return QStringLiteral("TocEn");
        default:
            return QStringLiteral("TocFa");
        }
    }
    QString tableName() const override { return table(); }
    QString parentFiledName() const override { return QStringLiteral("ParentId"); }
    int getContentKey() const override { return L == AboutLanguage::Fa ? contentId : contentId - 1; }
    int getContentId() const { return contentId; }

    // For the mapper: a node from a row of the Toc statements.
    static std::shared_ptr<TocEntry> fromRow(Db::Database& db, const Db::Row& row);

private:
    TocEntry() = default;
    int contentId = 0;
};

using Toc_fa = TocEntry<AboutLanguage::Fa>;
using Toc_ar = TocEntry<AboutLanguage::Ar>;
using Toc_en = TocEntry<AboutLanguage::En>;

} // namespace Vesk::UI::Bibliography

namespace Vesk::Db {

template <UI::Bibliography::AboutLanguage L> struct Traits<UI::Bibliography::TocEntry<L>>
{
    using Entry = UI::Bibliography::TocEntry<L>;
    static QString columns()
    {
        const QString t = QLatin1Char('"') + Entry::table() + QLatin1Char('"');
        return QStringLiteral(
                   "SELECT %1.\"title\", %1.\"id\", %1.\"Level\", %1.\"ParentId\", %1.\"ContentId\" FROM %1")
            .arg(t);
    }
    static QString querySql()
    {
        const QString t = QLatin1Char('"') + Entry::table() + QLatin1Char('"');
        return columns() +
               QStringLiteral(" LEFT JOIN %1 AS \"ParentId\" ON \"ParentId\".\"id\"=%1.\"ParentId\"").arg(t);
    }
    static QString findSql()
    {
        return columns() + QStringLiteral(" WHERE \"%1\".\"id\"=?").arg(Entry::table());
    }
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Entry> fromRow(Database& db, const Row& row) { return Entry::fromRow(db, row); }
};

} // namespace Vesk::Db

namespace Vesk::UI::Bibliography {

template <AboutLanguage L>
std::shared_ptr<TocEntry<L>> TocEntry<L>::fromRow(Db::Database& db, const Db::Row& row)
{
    std::shared_ptr<TocEntry> node(new TocEntry);
    node->title = row.value(0).toString();
    node->id = row.value(1).toInt();
    node->levelNo = row.value(2).toInt();
    node->contentId = row.value(4).toInt();
    TocEntry::linkParent(db, node, row.value(3), 256,
                         "the table of contents of an about database forms a cycle");
    TocEntry::loaded(node);
    node->init(Db::CallbackEvent::PostLoad, db);
    return node;
}

} // namespace Vesk::UI::Bibliography
