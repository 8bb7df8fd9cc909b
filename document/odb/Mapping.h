#pragma once

// How the persistent classes of the store map onto the tables of a book
// database. The statements are written out as the mapping has always run
// them; table and column names match the shipped books without regard to case.

#include "document/odb/DocItem.h"
#include "document/odb/ExtraData.h"
#include "document/odb/Section.h"
#include "document/odb/Story.h"
#include "platform/db/Object.h"

namespace Vesk::Db {

template <> struct VESK_EXPORT Traits<Document::ODB::Story>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Document::ODB::Story> fromRow(Database& db, const Row& row);
};

template <> struct VESK_EXPORT Traits<Document::ODB::Section>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral("\n"); }
    static std::shared_ptr<Document::ODB::Section> fromRow(Database& db, const Row& row);
};

template <> struct VESK_EXPORT Traits<Document::ODB::DocItem>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral("\n"); }
    static std::shared_ptr<Document::ODB::DocItem> fromRow(Database& db, const Row& row);
};

template <> struct VESK_EXPORT Traits<Document::ODB::ExtraData>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Document::ODB::ExtraData> fromRow(Database& db, const Row& row);
};

template <> struct VESK_EXPORT ViewTraits<Document::ODB::DocItemContext>
{
    static QString sql() { return QStringLiteral("SELECT \"DocItem\".\"context\" FROM \"DocItem\""); }
    static QString tail() { return QString(); }
    static Document::ODB::DocItemContext fromRow(Database&, const Row& row)
    {
        return {row.value(0).toByteArray()};
    }
};

} // namespace Vesk::Db

namespace Vesk::Document::ODB {

// Shorthands for the columns of conditions.
inline Db::Column col(const char* table, const char* column)
{
    return Db::Column(QString::fromLatin1(table), QString::fromLatin1(column));
}

} // namespace Vesk::Document::ODB
