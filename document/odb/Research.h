#pragma once

#include "core/document/IResearch.h"
#include "platform/db/Object.h"
#include "platform/os/Export.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace Vesk::Document::ODB {

class Document;
class Range;

// The anchor of one research item (above all a note) in a book, kept in the
// book's research database (table Research). The range is kept twice: by
// item and offset, to rebuild it in the book, and as display addresses.
class VESK_EXPORT Research : public IResearch, public BaseDaoEnabled
{
public:
    static const int SCHEMA_VERSION = 1;

    // An anchor over a range of a book database; stored by Db::persist.
    Research(Type type, const QString& data, const Range& range);
    Research(const Research&) = default;
    Research(Research&&) = default;
    Research& operator=(const Research&) = default;
    Research& operator=(Research&&) = default;
    ~Research() override;

    QString getId() const override;
    Type getType() const override { return type; }
    QString getData() const override { return data; }
    Address getStartAddress() const override;
    Address getEndAddress() const override;
    std::shared_ptr<IRange> getRange() const override;
    std::shared_ptr<const IDocument> getDocument() const override;
    std::shared_ptr<IResearch> getNext(Types types) const override;
    std::shared_ptr<IResearch> getPrevious(Types types) const override;
    void remove() override;

    void setDocument(std::shared_ptr<const Document> document);

    int getStartItemSerialNo() const { return startItemSerialNo; }
    int getEndItemSerialNo() const { return endItemSerialNo; }
    int getStartOffsetInItem() const { return startOffsetInItem; }
    int getEndOffsetInItem() const { return endOffsetInItem; }

private:
    Research() = default;
    friend struct Db::Traits<Research>;
    std::shared_ptr<IResearch> neighbour(Types types, bool forward) const;

    int id = 0;
    Type type = Note;
    QString data;
    QString startSectionTitle;
    QString endSectionTitle;
    QString startPageNumber;
    QString endPageNumber;
    int startOffsetInPage = 0;
    int endOffsetInPage = 0;
    int startItemSerialNo = 0;
    int endItemSerialNo = 0;
    int startOffsetInItem = 0;
    int endOffsetInItem = 0;
    std::shared_ptr<const Document> document;
};

// When the note anchors of a research database were last brought up to date
// (table ResearchDBInfo, one row).
class VESK_EXPORT ResearchDBInfo : public BaseDaoEnabled
{
public:
    ResearchDBInfo() = default;

    // Stamps the time and writes the row to the database it came from.
    void setSyncLastTime(const QDateTime& time = QDateTime::currentDateTime());
    QDateTime getSyncLastTime() const { return syncLastTime; }
    int getId() const { return id; }

    // The first row of the table, or empty.
    static std::shared_ptr<ResearchDBInfo> getInstance(Db::Database& db);

private:
    friend struct Db::Traits<ResearchDBInfo>;
    int id = 0;
    QDateTime syncLastTime;
};

// The condition of research queries on types: the single-bit values of the
// set, lowest first, as an IN list; no condition for an empty set.
VESK_EXPORT Db::Query researchTypeFilter(IResearch::Types types);

} // namespace Vesk::Document::ODB

namespace Vesk::Db {

template <> struct VESK_EXPORT Traits<Document::ODB::Research>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Document::ODB::Research> fromRow(Database& db, const Row& row);
    static QString insertSql();
    static QVariantList insertValues(const Document::ODB::Research& r);
    static void setId(Document::ODB::Research& r, qint64 id) { r.id = int(id); }
    static QString updateSql();
    static QVariantList updateValues(const Document::ODB::Research& r);
    static QString eraseSql();
    static QString eraseQuerySql();
    static QVariant idOf(const Document::ODB::Research& r) { return r.id; }

private:
    // Every column but the id, in table order.
    static QVariantList columnValues(const Document::ODB::Research& r);
};

template <> struct VESK_EXPORT Traits<Document::ODB::ResearchDBInfo>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<Document::ODB::ResearchDBInfo> fromRow(Database& db, const Row& row);
    static QString insertSql();
    static QVariantList insertValues(const Document::ODB::ResearchDBInfo& r);
    static void setId(Document::ODB::ResearchDBInfo& r, qint64 id) { r.id = int(id); }
    static QString updateSql();
    static QVariantList updateValues(const Document::ODB::ResearchDBInfo& r);
    static QString eraseSql();
    static QString eraseQuerySql();
    static QVariant idOf(const Document::ODB::ResearchDBInfo& r) { return r.id; }
};

} // namespace Vesk::Db
