/*
 * Turns the builder's line-based text into a book database in two passes. The first pass parses
 * the source, folds layout, info, creator and meta statements into local state, counts the pages
 * and queues every other line. Then the old file is removed, the tables are created and the
 * metadata row is written, which needs the final page count. The second pass inserts the queued
 * lines in source order, except that sounds are gathered into one value stored at the end. All
 * writes share one transaction that is committed last, and a bad line leaves by exception.
 */
#include "tools/bookbuilder/BookBuilder.h"
#include "tools/bookbuilder/BookMetadata.h"

#include "core/xml/MarkupText.h"
#include "platform/db/Database.h"
#include "platform/db/SchemaCatalog.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace Vesk::Tools {

namespace {

// No foreign keys are declared, so rows may refer to ids that do not exist. Some inserts below
// spell the column names in another case ("itemNo" for ItemNo), so they rely on the database
// matching names without regard to case.
const char* const kShippedTables[] = {
    "CREATE TABLE DocItem (Length integer, Id integer NOT NULL PRIMARY KEY, SectionId integer, StoryId "
    "integer, "
    "ItemNo integer, Context blob)",
    "CREATE INDEX DocItem_SectionId ON DocItem (SectionId)",
    "CREATE INDEX DocItem_StoryId ON DocItem (StoryId)",
    "CREATE INDEX DocItem_ItemNo ON DocItem (ItemNo)",
    "CREATE TABLE Section (Id integer NOT NULL PRIMARY KEY, Type varchar(140), ParentId integer, Title "
    "varchar(140), SectionNumber integer)",
    "CREATE INDEX Section_ParentId ON Section (ParentId)",
    "CREATE TABLE Story (Id integer NOT NULL PRIMARY KEY, Type varchar(140), Name varchar(140))",
    "CREATE TABLE ExtraData (Key varchar(140) NOT NULL PRIMARY KEY, Value blob)",
    "CREATE TABLE Page (Id integer NOT NULL PRIMARY KEY, PageLayoutId integer, SerialNo integer, Number "
    "varchar(140))",
    "CREATE INDEX Page_SerialNo ON Page (SerialNo)",
    "CREATE TABLE PageBreak (PageId integer, DocItemId integer, StartOffset integer)",
    "CREATE INDEX PageBreak_PageId ON PageBreak (PageId)",
    "CREATE INDEX PageBreak_DocItemId ON PageBreak (DocItemId)",
    "CREATE TABLE PageLayout (Id integer, StartPageNumber integer)",
    "CREATE TABLE TableOfContent (Id integer NOT NULL PRIMARY KEY, DocItemId integer, Title varchar(140), "
    "ParentId integer, LevelNo integer, StartOffset integer, EndOffset integer)",
    "CREATE INDEX TableOfContent_DocItemId ON TableOfContent (DocItemId)",
    "CREATE INDEX TableOfContent_ParentId ON TableOfContent (ParentId)",
    "CREATE INDEX TableOfContent_LevelNo ON TableOfContent (LevelNo)",
};

// One parsed statement. hasText tells a line without " :" from one whose text is empty: "toc 1
// level=1" has no text at all, while "toc 1 level=1 :" has an empty one, and some statements store
// the two differently.
struct Line
{
    int number = 0;
    QString keyword;
    QStringList words;            // positional words after the keyword
    QHash<QString, QString> keys; // key=value words
    bool hasText = false;
    QString text; // after " : "
};

// The message is filled in after the number, so a "%1" inside quoted source text is not taken for
// a placeholder.
[[noreturn]] void fail(int line, const QString& message)
{
    throw std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(message).toStdString());
}

// "section 5 Chapter 1 parent=2 : Intro" gives the keyword "section", the words 5, Chapter and 1,
// the key parent with value 2 and the text "Intro". Nothing is rejected here; each statement
// checks its own words and keys later.
Line parseLine(const QString& raw, int number)
{
    Line line;
    line.number = number;
    QString head = raw;
    // The first blank followed by a colon ends the head, so later ones stay in the text. A colon
    // with no blank before it, as in "name=a:b", does not split the line.
    const int colon = raw.indexOf(QLatin1String(" :"));
    if (colon >= 0) {
        head = raw.left(colon);
        line.hasText = true;
        line.text = raw.mid(colon + 2);
        // Just one blank is dropped, so further leading blanks count as part of the text.
        if (line.text.startsWith(QLatin1Char(' ')))
            line.text.remove(0, 1);
    }
    const QStringList words = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A line with nothing before " :" gets an empty keyword, which the second pass refuses as an
    // unknown statement.
    line.keyword = words.value(0);
    for (int i = 1; i < words.size(); ++i) {
        const int eq = words.at(i).indexOf(QLatin1Char('='));
        // A word starting with "=" stays positional. The split is at the first "=", so "a=b=c"
        // gives key a the value "b=c", and a repeated key keeps its last value. Values cannot hold
        // blanks, since the words were cut at them.
        if (eq > 0)
            line.keys.insert(words.at(i).left(eq), words.at(i).mid(eq + 1));
        else
            line.words << words.at(i);
    }
    return line;
}

// Accepts decimal text that fits an int; an empty value such as "id=" or a number above 2147483647
// ends the build with the line's number.
int toInt(const Line& line, const QString& text, const char* what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        fail(line.number, QStringLiteral("%1 is not a number: %2").arg(QLatin1String(what), text));
    return value;
}

// A key's value as an integer; NULL when absent or "null".
QVariant intKey(const Line& line, const char* key, bool required = false)
{
    const QString name = QString::fromLatin1(key);
    // "required" asks for the key to be written, not for a value: "section=null" passes and stores
    // NULL, while leaving section= out fails.
    if (!line.keys.contains(name)) {
        if (required)
            fail(line.number, QStringLiteral("%1= is missing").arg(name));
        return QVariant();
    }
    const QString value = line.keys.value(name);
    if (value == QLatin1String("null"))
        return QVariant();
    return toInt(line, value, key);
}

// The index counts words after the keyword and skips key=value words, so in "item story=1 7
// section=2" the item id 7 has index 0. Unlike intKey, it does not accept "null".
QVariant positional(const Line& line, int index, const char* what)
{
    if (index >= line.words.size())
        fail(line.number, QStringLiteral("%1 is missing").arg(QLatin1String(what)));
    return toInt(line, line.words.at(index), what);
}

// "sound start=<ms> end=<ms> item=<id> offset=<n> enditem=<id> endoffset=<n> : <file>"
QJsonObject soundObject(const Line& line)
{
    if (!line.hasText || line.text.isEmpty())
        fail(line.number, QStringLiteral("sound needs its file after \" : \""));
    const int item = intKey(line, "item", true).toInt();
    // A NULL from intKey turns into 0 here, so a missing offset means the start of the item.
    // Without enditem the recording ends in the item it starts in: "start=0 end=1500 item=7
    // endoffset=42" gives offset 0, endItem 7 and endOffset 42.
    return QJsonObject{{QStringLiteral("file"), line.text},
                       {QStringLiteral("start"), intKey(line, "start", true).toInt()},
                       {QStringLiteral("end"), intKey(line, "end", true).toInt()},
                       {QStringLiteral("item"), item},
                       {QStringLiteral("offset"), intKey(line, "offset").toInt()},
                       {QStringLiteral("endItem"), line.keys.contains(QStringLiteral("enditem"))
                                                       ? intKey(line, "enditem").toInt()
                                                       : item},
                       {QStringLiteral("endOffset"), intKey(line, "endoffset", true).toInt()}};
}

// Filled over several lines in whatever order they come: creator and meta lines may stand before
// or after the info line, because infoXml joins the two halves only after the first pass.
struct Info
{
    bool present = false;
    QString id, series, language, modified, title;
    BookMetadata more; // what "creator" and "meta" add
};

// "creator <id> [main] [en=<English role>] [century=<text>] : <name> [| <role>]"
void addCreator(const Line& line, Info* info)
{
    if (line.words.isEmpty() || !line.hasText)
        fail(line.number, QStringLiteral("creator needs an id and a name"));
    BookCreator c;
    c.id = line.words.first();
    c.main = line.words.contains(QStringLiteral("main"));
    c.englishRole = line.keys.value(QStringLiteral("en"));
    c.century = line.keys.value(QStringLiteral("century"));
    // The name ends at the first " | " and everything after it is the role, so "A | B | C" gives
    // the name "A" and the role "B | C".
    c.name = line.text.section(QStringLiteral(" | "), 0, 0).trimmed();
    c.role = line.text.section(QStringLiteral(" | "), 1).trimmed();
    if (c.name.isEmpty())
        fail(line.number, QStringLiteral("creator needs a name"));
    info->more.creators << c;
}

// "meta <publisher|publish-year|publish-place|edition|subject|description> : <text>"
void addMeta(const Line& line, Info* info)
{
    // Subjects add up; for the other keys the last line wins. A line without text sets an empty
    // value, which the XML leaves out, except for a subject, which becomes an empty element.
    const QString key = line.words.value(0);
    BookMetadata& m = info->more;
    if (key == QLatin1String("publisher"))
        m.publisher = line.text;
    else if (key == QLatin1String("publish-year"))
        m.publishYear = line.text;
    else if (key == QLatin1String("publish-place"))
        m.publishPlace = line.text;
    else if (key == QLatin1String("edition"))
        m.edition = line.text;
    else if (key == QLatin1String("subject"))
        m.subjects << line.text;
    else if (key == QLatin1String("description"))
        m.description = line.text;
    else
        fail(line.number, QStringLiteral("unknown metadata: %1").arg(key));
}

// The fields of the info line are laid over what creator and meta lines gathered. Format, serial
// number and serial count keep the defaults of BookMetadata, as no statement sets them.
QByteArray infoXml(const Info& info, int pageCount)
{
    BookMetadata m = info.more;
    m.id = info.id;
    m.series = info.series;
    m.title = info.title;
    m.languages = QStringList{info.language};
    m.modified = info.modified;
    m.pageCount = pageCount;
    QByteArray out = bookMetadataXml(m);
    // Stored with CR LF line ends, as books ship it.
    out.replace("\n", "\r\n");
    return out;
}

} // namespace

void buildBook(const QString& source, const QString& dbPath)
{
    QList<Line> lines;
    // Used only after the first pass, so a layout line works anywhere in the source and the last
    // one decides.
    bool mapping = false;
    Info info;
    int pageCount = 0;
    const QStringList rawLines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < rawLines.size(); ++i) {
        QString raw = rawLines.at(i);
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // Skipped lines still advance i, so reported numbers match the source. A "#" starts a
        // comment only as the first non-blank character; further on it belongs to the statement.
        if (raw.trimmed().isEmpty() || raw.trimmed().startsWith(QLatin1Char('#')))
            continue;
        Line line = parseLine(raw, i + 1);
        if (line.keyword == QLatin1String("layout")) {
            const QString kind = line.words.value(0);
            if (kind != QLatin1String("shipped") && kind != QLatin1String("mapping"))
                fail(line.number, QStringLiteral("unknown layout: %1").arg(kind));
            mapping = kind == QLatin1String("mapping");
            continue;
        }
        if (line.keyword == QLatin1String("info")) {
            info.present = true;
            info.id = line.keys.value(QStringLiteral("id"));
            // The id must be set before this line, since the default series is its part before the
            // first "_": "00001_001" gives "00001", and an id without "_" is taken whole.
            info.series = line.keys.value(QStringLiteral("series"), info.id.section(QLatin1Char('_'), 0, 0));
            info.language = line.keys.value(QStringLiteral("language"), QStringLiteral("fa"));
            info.modified = line.keys.value(QStringLiteral("modified"), QStringLiteral("2017/06/18"));
            info.title = line.text;
            continue;
        }
        if (line.keyword == QLatin1String("creator")) {
            addCreator(line, &info);
            continue;
        }
        if (line.keyword == QLatin1String("meta")) {
            addMeta(line, &info);
            continue;
        }
        // Pages are counted here but also stay queued, because the metadata row needs the total
        // before the first page is inserted.
        if (line.keyword == QLatin1String("page"))
            ++pageCount;
        // Unknown keywords are queued too and refused in the second pass.
        lines << line;
    }

    // Errors of the first pass have been thrown by now, with an existing database untouched.
    // Errors from here on come after the old file is gone. The result is not checked, since having
    // no old file is normal.
    QFile::remove(dbPath);
    auto db = Db::Database::open(dbPath, Db::Database::ReadWrite | Db::Database::Create);
    // A throw in the second pass skips commitIfOwner at the end of the function.
    TransactionManager tm(db->begin());
    if (mapping) {
        // The mapped layout comes from the schema catalog, so whoever calls this with "layout
        // mapping" must have the "document" schema registered beforehand.
        if (!Db::SchemaCatalog::exists(QStringLiteral("document")))
            throw std::runtime_error("the book database schema is not registered");
        Db::SchemaCatalog::createSchema(*db, QStringLiteral("document"), false);
    } else {
        for (const char* sql : kShippedTables)
            db->execute(QString::fromLatin1(sql));
    }
    // Without an info line no such row is written and the creator and meta lines have no effect;
    // writeBookPackage cannot name its members from such a database.
    if (info.present)
        db->execute(QStringLiteral("INSERT INTO \"ExtraData\" (\"key\", \"value\") VALUES (?, ?)"),
                    {QStringLiteral("info"), infoXml(info, pageCount)});

    // What a contents entry stores for an offset that is missing or given as "null": 0 in the
    // mapped layout, NULL in the shipped one.
    const QVariant zeroOrNull = mapping ? QVariant(0) : QVariant();
    QJsonArray sounds;
    for (const Line& line : qAsConst(lines)) {
        const QString& k = line.keyword;
        if (k == QLatin1String("extra")) {
            if (line.words.isEmpty())
                fail(line.number, QStringLiteral("extra needs a key"));
            // The key is the table's primary key in the shipped layout, so "extra info" next to an
            // info line, or a key given twice, is refused by the database.
            db->execute(QStringLiteral("INSERT INTO \"ExtraData\" (\"key\", \"value\") VALUES (?, ?)"),
                        {line.words.first(), line.text.toUtf8()});
        } else if (k == QLatin1String("story")) {
            if (line.words.size() < 2)
                fail(line.number, QStringLiteral("story needs an id and a type"));
            // A story without a name stores an empty string, not NULL; the section below passes a
            // null string so that its missing title becomes NULL.
            db->execute(QStringLiteral("INSERT INTO \"Story\" (\"id\", \"type\", \"name\") VALUES (?, ?, ?)"),
                        {positional(line, 0, "story id"), line.words.at(1),
                         line.hasText ? line.text : QString(QLatin1String(""))});
        } else if (k == QLatin1String("section")) {
            if (line.words.size() < 3)
                fail(line.number, QStringLiteral("section needs an id, a type and a number"));
            db->execute(
                QStringLiteral("INSERT INTO \"Section\" (\"id\", \"type\", \"title\", \"sectionNumber\", "
                               "\"ParentId\") VALUES (?, ?, ?, ?, ?)"),
                {positional(line, 0, "section id"), line.words.at(1), line.hasText ? line.text : QString(),
                 positional(line, 2, "section number"), intKey(line, "parent")});
        } else if (k == QLatin1String("item")) {
            if (!line.hasText)
                fail(line.number, QStringLiteral("item needs its markup after \" : \""));
            const QVariant id = positional(line, 0, "item id");
            const Xml::MarkupText markup(line.text);
            // A length given in the source wins over the counted one and also lets malformed
            // markup through, with "length=null" storing NULL. Only when the length has to be
            // counted must the markup be well formed.
            QVariant length = markup.length();
            if (line.keys.contains(QStringLiteral("length")))
                length = intKey(line, "length");
            else if (!markup.isWellFormed())
                fail(line.number,
                     QStringLiteral("item markup is not well formed: %1").arg(markup.errorString()));
            // The item number is bound as text, exactly as written. Its default comes from the
            // parsed id, so "item 007" gets the id 7 and the number "7".
            const QString no = line.keys.value(QStringLiteral("no"), id.toString());
            db->execute(
                QStringLiteral("INSERT INTO \"DocItem\" (\"context\", \"id\", \"itemNo\", \"SectionId\", "
                               "\"StoryId\", \"length\") VALUES (?, ?, ?, ?, ?, ?)"),
                {line.text.toUtf8(), id, no, intKey(line, "section", true), intKey(line, "story", true),
                 length});
        } else if (k == QLatin1String("pagelayout")) {
            db->execute(
                QStringLiteral("INSERT INTO \"PageLayout\" (\"id\", \"startPageNumber\") VALUES (?, ?)"),
                {positional(line, 0, "layout id"), positional(line, 1, "start page number")});
        } else if (k == QLatin1String("page")) {
            const QVariant id = positional(line, 0, "page id");
            // "page 12" stores serial 12 and number "12"; "page 12 serial=3 number=xii" stores 3
            // and "xii". Writing "null" for either gives NULL, which is different from leaving it
            // out.
            QVariant serial = line.keys.contains(QStringLiteral("serial")) ? intKey(line, "serial") : id;
            QVariant number = id.toString();
            if (line.keys.contains(QStringLiteral("number"))) {
                const QString n = line.keys.value(QStringLiteral("number"));
                number = n == QLatin1String("null") ? QVariant() : QVariant(n);
            }
            db->execute(
                QStringLiteral("INSERT INTO \"Page\" (\"id\", \"serialNo\", \"number\", \"PageLayoutId\") "
                               "VALUES (?, ?, ?, ?)"),
                {id, serial, number, intKey(line, "layout")});
        } else if (k == QLatin1String("break")) {
            db->execute(
                QStringLiteral("INSERT INTO \"PageBreak\" (\"PageId\", \"DocItemId\", \"StartOffset\") "
                               "VALUES (?, ?, ?)"),
                {intKey(line, "page", true), intKey(line, "item", true), intKey(line, "offset", true)});
        } else if (k == QLatin1String("toc")) {
            // Read ahead of the insert because an invalid value has to be swapped for zeroOrNull.
            const QVariant start = intKey(line, "start");
            const QVariant end = intKey(line, "end");
            db->execute(
                QStringLiteral("INSERT INTO \"tableofContent\" (\"title\", \"id\", \"levelNo\", "
                               "\"ParentId\", \"DocItemId\", \"startOffset\", \"endOffset\") VALUES (?, ?, "
                               "?, ?, ?, ?, ?)"),
                {line.hasText ? line.text : QString(), positional(line, 0, "toc id"),
                 intKey(line, "level", true), intKey(line, "parent"), intKey(line, "item"),
                 start.isValid() ? start : zeroOrNull, end.isValid() ? end : zeroOrNull});
        } else if (k == QLatin1String("sound")) {
            // Source order becomes the order of the array, so sounds must be listed in the order
            // of the book.
            sounds.append(soundObject(line));
        } else {
            fail(line.number, QStringLiteral("unknown statement: %1").arg(k));
        }
    }
    // A source without sounds gets no "sounds" row, rather than an empty array.
    if (!sounds.isEmpty())
        db->execute(QStringLiteral("INSERT INTO \"ExtraData\" (\"key\", \"value\") VALUES (?, ?)"),
                    {QStringLiteral("sounds"), QJsonDocument(sounds).toJson(QJsonDocument::Compact)});
    // Has to stay behind the sounds insert, the last write of the transaction.
    tm.commitIfOwner();
}

void buildBookFile(const QString& sourcePath, const QString& dbPath)
{
    QFile f(sourcePath);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + sourcePath.toStdString());
    // The source is read in full before buildBook starts, so an unreadable source leaves an
    // existing database alone.
    buildBook(QString::fromUtf8(f.readAll()), dbPath);
}

} // namespace Vesk::Tools
