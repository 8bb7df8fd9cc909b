/*
 * Tells the database layer how rows of the page and contents tables become objects or view rows.
 * Traits serve stored objects, with one statement to list them and one to find a single one;
 * ViewTraits serve read-only rows, with the statement in sql() and its ending in tail(). Code that
 * queries one of these types has to include this header first, because a specialization must be
 * declared before its first use.
 */
#pragma once

// The mapping of the pages and contents tables of a book database.

#include "document/odb/Page.h"
#include "document/odb/PageViews.h"
#include "document/odb/Toc.h"
#include "platform/db/Object.h"

namespace Vesk::Db {

template <> struct VESK_EXPORT Traits<Document::ODB::Page>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Document::ODB::Page> fromRow(Database& db, const Row& row);
};

template <> struct VESK_EXPORT Traits<Document::ODB::PageBreak>
{
    static QString querySql();
    static QString findSql() { return QString(); } // breaks have no id
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Document::ODB::PageBreak> fromRow(Database& db, const Row& row);
};

template <> struct VESK_EXPORT Traits<Document::ODB::PageLayout>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Document::ODB::PageLayout> fromRow(Database& db, const Row& row);
};

template <> struct VESK_EXPORT ViewTraits<Document::ODB::PageCount>
{
    static QString sql();
    static QString tail() { return QString(); }
    static Document::ODB::PageCount fromRow(Database&, const Row& row) { return {row.value(0).toInt()}; }
};

template <> struct VESK_EXPORT ViewTraits<Document::ODB::PageSection>
{
    static QString sql();
    static QString tail() { return QString(); }
    static Document::ODB::PageSection fromRow(Database&, const Row& row) { return {row.value(0).toInt()}; }
};

template <> struct VESK_EXPORT ViewTraits<Document::ODB::PageStory>
{
    static QString sql();
    static QString tail() { return QString(); }
    static Document::ODB::PageStory fromRow(Database&, const Row& row)
    {
        // The braces fill the members in order, so the columns in sql() must keep the order of the
        // struct's members.
        return {row.value(0).toInt(), row.value(1).toInt()};
    }
};

template <> struct VESK_EXPORT ViewTraits<Document::ODB::StoryPageBreakRow>
{
    static QString sql();
    static QString tail();
    static Document::ODB::StoryPageBreakRow fromRow(Database&, const Row& row)
    {
        // Page id, item id and start offset, in the order in which sql() selects them.
        return {row.value(0).toInt(), row.value(1).toInt(), row.value(2).toInt()};
    }
};

template <> struct VESK_EXPORT ViewTraits<Document::ODB::DocItemWithPageBreak>
{
    static QString sql();
    static QString tail();
    // Defined in the source file, since it needs the table of story names to read the type.
    static Document::ODB::DocItemWithPageBreak fromRow(Database&, const Row& row);
};

} // namespace Vesk::Db
