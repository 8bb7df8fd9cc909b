#include "core/library/BookDatabaseCheck.h"

#include "core/document/StoryNames.h"
#include "core/i18n/Translation.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace Vesk::Library {

namespace {

using Fault = BookDatabaseCheck::Fault;

struct Failure
{
    Fault fault;
    QString detail;
};

[[noreturn]] void refuse(Fault fault, const QString& detail)
{
    throw Failure{fault, detail};
}

// The tables and columns the book store reads. Names are matched without
// regard to case, as SQLite matches them.
struct Table
{
    const char* name;
    std::initializer_list<const char*> columns;
};
const Table storeTables[] = {
    {"DocItem", {"id", "itemNo", "SectionId", "StoryId", "length", "context"}},
    {"Section", {"id", "type", "title", "sectionNumber", "ParentId"}},
    {"Story", {"id", "type", "name"}},
    {"ExtraData", {"key", "value"}},
    {"Page", {"id", "serialNo", "number", "PageLayoutId"}},
    {"PageBreak", {"PageId", "DocItemId", "StartOffset"}},
    {"PageLayout", {"id", "startPageNumber"}},
    {"tableofContent", {"title", "id", "levelNo", "ParentId", "DocItemId", "startOffset", "endOffset"}},
};

// The references the store follows when it loads a row: the referring
// table and column, and the table whose "id" it names.
struct Reference
{
    const char* table;
    const char* column;
    const char* target;
    const char* what;
};
const Reference storeReferences[] = {
    {"DocItem", "StoryId", "Story", "an item names a story"},
    {"DocItem", "SectionId", "Section", "an item names a section"},
    {"Section", "ParentId", "Section", "a section names a parent section"},
    {"PageBreak", "PageId", "Page", "a page break names a page"},
    {"PageBreak", "DocItemId", "DocItem", "a page break names an item"},
    {"Page", "PageLayoutId", "PageLayout", "a page names a page layout"},
    {"tableofContent", "ParentId", "tableofContent", "a contents entry names a parent entry"},
    {"tableofContent", "DocItemId", "DocItem", "a contents entry names an item"},
};

// The largest trees the nesting check walks in memory. Books have some
// thousands of sections and contents entries; a file with millions of them
// is built to exhaust the memory of whoever reads it.
constexpr qint64 maxTreeRows = 1000000;

// A schema of a book has some twenty tables and indexes; a file with
// thousands of them is made to keep whoever checks it busy.
constexpr qint64 maxSchemaObjects = 1000;

// A name from the file as an SQL identifier.
QString quoted(QString identifier)
{
    return QLatin1Char('"') + identifier.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Skips white space and SQL comments from `at`.
int skipBlank(const QString& sql, int at)
{
    while (at < sql.size()) {
        if (sql.at(at).isSpace()) {
            ++at;
        } else if (sql.midRef(at, 2) == QLatin1String("--")) {
            const int end = sql.indexOf(QLatin1Char('\n'), at);
            at = end < 0 ? sql.size() : end + 1;
        } else if (sql.midRef(at, 2) == QLatin1String("/*")) {
            const int end = sql.indexOf(QLatin1String("*/"), at + 2);
            at = end < 0 ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    return at;
}

// The statement's second keyword, as SQLite's tokenizer would read it:
// "TABLE" for a table, "VIRTUAL" for a virtual one.
QString secondKeyword(const QString& sql)
{
    int at = skipBlank(sql, 0);
    QStringList words;
    while (words.size() < 2 && at < sql.size()) {
        int end = at;
        while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
            ++end;
        if (end == at)
            break;
        words << sql.mid(at, end - at).toUpper();
        at = skipBlank(sql, end);
    }
    return words.value(1);
}

QString text(const QVariant& value)
{
    return value.isValid() ? value.toString() : QStringLiteral("NULL");
}

void checkSchema(Db::Database& db)
{
    // Views and triggers are stored code: a view named like a table the
    // store reads runs instead of it. Books hold neither.
    const auto code = db.select(
        QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('view', 'trigger') LIMIT 1"));
    if (!code.isEmpty())
        refuse(Fault::StoredCode, QStringLiteral("the database holds the %1 \"%2\"")
                                      .arg(text(code.first().value(0)), text(code.first().value(1))));
    // A virtual table runs the code of its module when it is read.
    const auto virtualTables = db.select(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage = 0 LIMIT 1"));
    if (!virtualTables.isEmpty())
        refuse(Fault::StoredCode, QStringLiteral("the database holds the virtual table \"%1\"")
                                      .arg(text(virtualTables.first().value(0))));

    // The integrity check computes every index entry again: an index on an
    // expression, or one with a condition, would run what the file says.
    const qint64 objects =
        db.select(QStringLiteral("SELECT count(*) FROM sqlite_master")).value(0).value(0).toLongLong();
    if (objects > maxSchemaObjects)
        refuse(
            Fault::Damaged,
            QStringLiteral("the schema holds %1 objects, more than %2").arg(objects).arg(maxSchemaObjects));
    for (const Db::Row& index :
         db.select(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index'"))) {
        const QString name = index.value(0).toString();
        for (const Db::Row& column : db.select(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoted(name))))
            if (column.value(1).toLongLong() == -2)
                refuse(Fault::StoredCode, QStringLiteral("the index \"%1\" is on an expression").arg(name));
        for (const Db::Row& other :
             db.select(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(index.value(1).toString()))))
            if (other.value(1).toString() == name && other.value(4).toLongLong() != 0)
                refuse(Fault::StoredCode, QStringLiteral("the index \"%1\" has a condition").arg(name));
    }

    for (const Table& table : storeTables) {
        const QString name = QString::fromLatin1(table.name);
        const auto rows = db.select(
            QStringLiteral("SELECT type, rootpage, sql FROM sqlite_master WHERE name = ? COLLATE NOCASE"),
            {name}, 2);
        if (rows.isEmpty())
            refuse(Fault::Incomplete, QStringLiteral("the table %1 is missing").arg(name));
        const auto& row = rows.first();
        if (row.value(0).toString() != QLatin1String("table") || row.value(1).toLongLong() <= 0 ||
            secondKeyword(row.value(2).toString()) != QLatin1String("TABLE"))
            refuse(Fault::StoredCode,
                   QStringLiteral("%1 is no plain table: %2").arg(name, row.value(2).toString().left(200)));
        QSet<QString> columns;
        for (const Db::Row& column : db.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name)))
            columns.insert(column.value(1).toString().toLower());
        for (const char* column : table.columns)
            if (!columns.contains(QString::fromLatin1(column).toLower()))
                refuse(Fault::Incomplete,
                       QStringLiteral("the table %1 has no column %2").arg(name, QLatin1String(column)));
    }
}

void checkIntegrity(Db::Database& db)
{
    // integrity_check, not quick_check: the store reads through indexes,
    // and only the full check finds an index that points at rows the table
    // does not hold.
    const auto rows = db.select(QStringLiteral("PRAGMA integrity_check(10)"));
    if (rows.size() == 1 && rows.first().value(0).toString() == QLatin1String("ok"))
        return;
    QStringList problems;
    for (const Db::Row& row : rows)
        problems << row.value(0).toString();
    refuse(Fault::Damaged,
           QStringLiteral("the integrity check found: %1").arg(problems.join(QStringLiteral("; "))));
}

// Every row of the store's tables decodes: the integrity check walks the
// pages, not the records in them, and a record whose header promises more
// than it holds fails only when its columns are read. One pass per table,
// in constant memory; length() reads a blob's size without its bytes.
void checkRows(Db::Database& db)
{
    for (const Table& table : storeTables) {
        QStringList lengths;
        for (const char* column : table.columns)
            lengths << QStringLiteral("max(length(\"%1\"))").arg(QLatin1String(column));
        db.select(QStringLiteral("SELECT count(*), %1 FROM \"%2\"")
                      .arg(lengths.join(QStringLiteral(", ")), QLatin1String(table.name)));
    }
}

// The store turns each stored type name into its kind, and fails on a
// name it does not know; names compare as text, exactly.
template <class E>
void checkKinds(Db::Database& db, const char* table, const EnumNameTable<E>& names, int count)
{
    QStringList marks;
    QVariantList known;
    for (int i = 0; i < count; ++i) {
        marks << QStringLiteral("?");
        known << names.name(E(i));
    }
    const auto rows = db.select(
        QStringLiteral(
            "SELECT \"type\" FROM \"%1\" WHERE \"type\" IS NOT NULL AND \"type\" NOT IN (%2) LIMIT 1")
            .arg(QLatin1String(table), marks.join(QLatin1Char(','))),
        known);
    if (!rows.isEmpty())
        refuse(Fault::UnknownKind, QStringLiteral("the %1 type \"%2\" is unknown")
                                       .arg(QLatin1String(table), text(rows.first().value(0))));
}

void checkReferences(Db::Database& db)
{
    for (const Reference& r : storeReferences) {
        // NOT IN builds a temporary index of the ids: no table is scanned
        // once per row, whatever indexes the file declares.
        const auto rows =
            db.select(QStringLiteral("SELECT \"%2\" FROM \"%1\" WHERE \"%2\" IS NOT NULL AND \"%2\" NOT IN "
                                     "(SELECT \"id\" FROM \"%3\" WHERE \"id\" IS NOT NULL) LIMIT 1")
                          .arg(QLatin1String(r.table), QLatin1String(r.column), QLatin1String(r.target)),
                      {}, 1);
        if (!rows.isEmpty())
            refuse(Fault::BrokenReference, QStringLiteral("%1 that is missing (%2.%3 = %4)")
                                               .arg(QLatin1String(r.what), QLatin1String(r.table),
                                                    QLatin1String(r.column), text(rows.first().value(0))));
    }
}

// A value as SQLite compares it: numbers by value, text and blobs apart.
QString keyOf(const QVariant& value)
{
    switch (int(value.type())) {
    case QMetaType::LongLong:
        return QStringLiteral("n") + QString::number(value.toLongLong());
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (d == qint64(d))
            return QStringLiteral("n") + QString::number(qint64(d));
        return QStringLiteral("r") + QString::number(d, 'g', 17);
    }
    case QMetaType::QByteArray:
        return QStringLiteral("b") + QString::fromLatin1(value.toByteArray().toHex());
    default:
        return QStringLiteral("t") + value.toString();
    }
}

// Parents lead up to a top-level row in at most maxNesting steps: the store
// loads a row with all its parents, and would otherwise never end.
void checkNesting(Db::Database& db, const char* table, const char* what)
{
    const QString name = QLatin1String(table);
    const qint64 count =
        db.select(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(name)).value(0).value(0).toLongLong();
    if (count > maxTreeRows)
        refuse(
            Fault::BadNesting,
            QStringLiteral("the table %1 has %2 rows, more than %3").arg(name).arg(count).arg(maxTreeRows));
    const auto twice = db.select(
        QStringLiteral("SELECT \"id\" FROM \"%1\" GROUP BY \"id\" HAVING count(*) > 1 LIMIT 1").arg(name));
    if (!twice.isEmpty())
        refuse(
            Fault::BrokenReference,
            QStringLiteral("two %1 have the id %2").arg(QLatin1String(what), text(twice.first().value(0))));

    QHash<QString, QString> parentOf; // rows without a parent are not in it
    QStringList ids;
    for (const Db::Row& row :
         db.select(QStringLiteral("SELECT \"id\", \"ParentId\" FROM \"%1\"").arg(name))) {
        const QString id = keyOf(row.value(0));
        ids << id;
        if (row.value(1).isValid())
            parentOf.insert(id, keyOf(row.value(1)));
    }
    QHash<QString, int> depth;
    for (const QString& start : qAsConst(ids)) {
        QStringList chain;
        QSet<QString> onChain;
        QString at = start;
        while (!depth.contains(at)) {
            if (onChain.contains(at))
                refuse(Fault::BadNesting,
                       QStringLiteral("the %1 %2 is its own ancestor").arg(QLatin1String(what), at.mid(1)));
            onChain.insert(at);
            chain << at;
            if (!parentOf.contains(at)) {
                depth.insert(at, 0);
                chain.removeLast();
                break;
            }
            at = parentOf.value(at);
        }
        int d = depth.value(at);
        for (int i = chain.size() - 1; i >= 0; --i) {
            if (++d > BookDatabaseCheck::maxNesting)
                refuse(Fault::BadNesting, QStringLiteral("the %1 %2 is nested more than %3 levels deep")
                                              .arg(QLatin1String(what), chain.at(i).mid(1))
                                              .arg(BookDatabaseCheck::maxNesting));
            depth.insert(chain.at(i), d);
        }
    }
}

} // namespace

BookDatabaseCheck::Result BookDatabaseCheck::check(const QString& path)
{
    Result result;
    {
        // SQLite takes an empty file for an empty database and an unknown
        // header for an encrypted one: neither is a book.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.fault = Fault::NotADatabase;
            result.detail = QStringLiteral("the file cannot be read: %1").arg(file.errorString());
            return result;
        }
        const QByteArray header = file.read(100);
        if (!header.startsWith(QByteArray("SQLite format 3", 16))) {
            result.fault = Fault::NotADatabase;
            result.detail = QStringLiteral("the file (%1 bytes) does not begin as an SQLite database does")
                                .arg(file.size());
            return result;
        }
        // Books keep a rollback journal. A database in write-ahead-log mode
        // is read together with the log beside it, and the library keeps no
        // such file: one left from an earlier book would be read as part of
        // this one.
        if (header.size() < 100 || header.at(18) != 1 || header.at(19) != 1) {
            result.fault = Fault::Damaged;
            result.detail =
                QStringLiteral("the database is not in rollback-journal mode (file format %1, %2)")
                    .arg(header.size() > 18 ? int(header.at(18)) : -1)
                    .arg(header.size() > 19 ? int(header.at(19)) : -1);
            return result;
        }
    }
    try {
        Db::Database::Options options;
        options.foreignKeys = false;
        options.busyMs = 0;
        auto db = Db::Database::open(path, Db::Database::ReadOnly, options);
        // Temporary indexes go to a file, not to memory, however large the book.
        db->execute(QStringLiteral("PRAGMA temp_store = FILE"));
        checkSchema(*db);
        checkIntegrity(*db);
        checkRows(*db);
        checkKinds(*db, "Story", Vesk::Document::storyNames(), int(Vesk::Document::StoryType::Footer) + 1);
        checkKinds(*db, "Section", Vesk::Document::sectionNames(),
                   int(Vesk::Document::SectionType::Endnote) + 1);
        checkReferences(*db);
        checkNesting(*db, "Section", "section");
        checkNesting(*db, "tableofContent", "contents entry");
    } catch (const Failure& failure) {
        result.fault = failure.fault;
        result.detail = failure.detail;
    } catch (const std::exception& e) {
        result.fault = Fault::Damaged;
        result.detail = QString::fromUtf8(e.what());
    }
    return result;
}

QString BookDatabaseCheck::message(Fault fault, const QString& packageName)
{
    switch (fault) {
    case Fault::None:
        return QString();
    case Fault::NotADatabase:
        return vesk::tr("The book package %1 holds no book database.").arg(packageName);
    case Fault::Damaged:
        return vesk::tr("The book database in the book package %1 is damaged.").arg(packageName);
    case Fault::Incomplete:
        return vesk::tr("The book database in the book package %1 lacks parts that every book has.")
            .arg(packageName);
    case Fault::StoredCode:
        return vesk::tr("The book database in the book package %1 holds stored commands, which books never "
                        "hold.")
            .arg(packageName);
    case Fault::BrokenReference:
        return vesk::tr("The book database in the book package %1 refers to parts of the book that it does "
                        "not hold.")
            .arg(packageName);
    case Fault::BadNesting:
        return vesk::tr("The sections or the table of contents of the book database in the book package %1 "
                        "are nested in a loop or too deeply.")
            .arg(packageName);
    case Fault::UnknownKind:
        return vesk::tr("The book database in the book package %1 uses kinds of text or sections that this "
                        "reader does not know.")
            .arg(packageName);
    }
    return QString();
}

} // namespace Vesk::Library
