/*
 * Turns a SubjectData value held in memory into a finished database file, and supplies a small
 * hand-written value to feed it. The writer works in two passes: it first gathers from the tag
 * lists which subjects, tags and keywords belong together, then inserts rows whose count columns
 * come from those sets and lists. Rows go in as keywords, tags, then subjects, because each step
 * needs the ids that the step before it handed out. Tags and keywords are matched by text, so one
 * that is used but not listed ends the whole write.
 */
#include "tools/subjectbuilder/SubjectBuilder.h"

#include "platform/db/Database.h"
#include "platform/db/SchemaCatalog.h"
#include "platform/db/SqlCipher.h"
#include "platform/db/Transaction.h"
#include "Vesk/UI/Subject/Search/Mapping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace Vesk::Tools {

// The work sits in one try block, so an exception raised anywhere in it, from a missing key to an
// unlisted tag, ends in the handler that removes the file and returns false. A file already at
// path is deleted first, so a failed call does not bring it back.
bool writeSubjectDatabase(const QString& path, const SubjectData& data, bool plain, QString* error)
{
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        Db::Database::Options options;
        // With plain set, the key stays at its default. Otherwise an empty key stops the write
        // before the database is opened, so a missing key cannot end in an unencrypted file.
        if (!plain) {
            options.key = Db::KeyProvider::key();
            if (options.key.isEmpty())
                throw Db::Exception("no database key is configured (VESK_DB_KEY_FILE)");
        }
        auto db = Db::Database::open(path, Db::Database::ReadWrite | Db::Database::Create, options);
        // One transaction spans the tables and the rows; the commit comes only after the last
        // insert.
        TransactionManager manager(db->begin());
        // Keyword, Tag, keyword_tag, Subject and tag_subject, filled below, have to come from this
        // schema; the statements after it add the four other tables.
        Db::SchemaCatalog::createSchema(*db, UI::Subject::Search::subjectSchemaName(), true);
        // The tables the subject page reads with SQL of its own.
        db->execute(QStringLiteral("CREATE TABLE \"book\" (\"id\" TEXT, \"title\" TEXT)"));
        db->execute(QStringLiteral(
            "CREATE TABLE \"Keyword_Subject\" (\"Keyword_Id\" INTEGER, \"Subject_Id\" INTEGER)"));
        db->execute(QStringLiteral("CREATE TABLE \"Related_keyword\" (\"Keyword_id1\" INTEGER, "
                                   "\"Keyword_id2\" INTEGER, \"TypeId\" INTEGER)"));
        db->execute(QStringLiteral(
            "CREATE TABLE \"derived_keyword\" (\"Keyword_id1\" INTEGER, \"Keyword_id2\" INTEGER)"));

        // Who holds what, for the stored counts.
        QHash<QString, QSet<QString>> subjectsOfTag;
        // Sets, not lists: a keyword that reaches a subject through two of its tags counts once
        // and gets one Keyword_Subject row.
        QHash<QString, QSet<QString>> keywordsOfSubject;
        QHash<QString, QSet<QString>> tagsOfKeyword;
        QHash<QString, QSet<QString>> subjectsOfKeyword;
        // insert() replaces, so of two tags with the same text the later one's keywords are kept
        // here.
        QHash<QString, QStringList> keywordsOfTag;
        for (const auto& tag : data.tags)
            keywordsOfTag.insert(tag.tag, tag.keywords);
        for (const auto& tag : data.tags)
            for (const QString& keyword : tag.keywords)
                tagsOfKeyword[keyword].insert(tag.tag);
        for (int i = 0; i < data.subjects.size(); ++i) {
            // The index as text stands for the subject; the same index is its id in the inserts
            // below. A tag missing from data.tags yields an empty list here and is reported only
            // when the subject's rows are written.
            const QString key = QString::number(i);
            for (const QString& tag : data.subjects.at(i).tags) {
                subjectsOfTag[tag].insert(key);
                for (const QString& keyword : keywordsOfTag.value(tag)) {
                    keywordsOfSubject[key].insert(keyword);
                    subjectsOfKeyword[keyword].insert(key);
                }
            }
        }

        QHash<QString, int> keywordIds;
        for (const auto& k : data.keywords) {
            // A null type is bound as NULL, while an empty but non-null one is bound as text.
            db->execute(QStringLiteral("INSERT INTO \"Keyword\" (\"keyword\", \"type\", \"tag_Count\", "
                                       "\"subject_Count\") VALUES (?, ?, ?, ?)"),
                        {k.keyword, k.type.isNull() ? QVariant() : QVariant(k.type),
                         tagsOfKeyword.value(k.keyword).size(), subjectsOfKeyword.value(k.keyword).size()});
            // The id has to be read straight after its insert, before another insert changes it.
            keywordIds.insert(k.keyword, int(db->connection().lastInsertId()));
        }
        QHash<QString, int> tagIds;
        for (const auto& t : data.tags) {
            // keyword_Count is the length of the list while subject_Count is the size of a set, so
            // a tag should name a keyword once.
            db->execute(QStringLiteral("INSERT INTO \"Tag\" (\"tag\", \"keyword_Count\", \"subject_Count\") "
                                       "VALUES (?, ?, ?)"),
                        {t.tag, t.keywords.size(), subjectsOfTag.value(t.tag).size()});
            const int id = int(db->connection().lastInsertId());
            tagIds.insert(t.tag, id);
            for (const QString& keyword : t.keywords) {
                if (!keywordIds.contains(keyword))
                    throw Db::Exception(("the tag's keyword is not listed: " + keyword).toStdString());
                db->execute(
                    QStringLiteral("INSERT INTO \"keyword_tag\" (\"tag_id\", \"keyword_id\") VALUES (?, ?)"),
                    {id, keywordIds.value(keyword)});
            }
        }
        for (int i = 0; i < data.subjects.size(); ++i) {
            const auto& s = data.subjects.at(i);
            db->execute(QStringLiteral(
                            "INSERT INTO \"Subject\" (\"id\", \"subject\", \"tag_Count\", \"keyword_count\", "
                            "\"book_id\", \"volume\", \"section\", \"start_page\", \"start_offset\", "
                            "\"LenText\", \"text\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {i, s.subject, s.tags.size(), keywordsOfSubject.value(QString::number(i)).size(),
                         s.bookId, s.volume, s.section, s.page, s.offset, s.length, s.text});
            for (const QString& tag : s.tags) {
                if (!tagIds.contains(tag))
                    throw Db::Exception(("the subject's tag is not listed: " + tag).toStdString());
                db->execute(
                    QStringLiteral("INSERT INTO \"tag_subject\" (\"subject_id\", \"tag_id\") VALUES (?, ?)"),
                    {i, tagIds.value(tag)});
            }
            // These keywords came from the tag lists, which the loop over data.tags has checked
            // against keywordIds, so value() finds an id. A set has no fixed order, so the order
            // of these rows may vary between runs.
            for (const QString& keyword : keywordsOfSubject.value(QString::number(i)))
                db->execute(
                    QStringLiteral(
                        "INSERT INTO \"Keyword_Subject\" (\"Keyword_Id\", \"Subject_Id\") VALUES (?, ?)"),
                    {keywordIds.value(keyword), i});
        }
        for (const auto& b : data.books)
            db->execute(QStringLiteral("INSERT INTO \"book\" (\"id\", \"title\") VALUES (?, ?)"),
                        {b.id, b.title});
        manager.commitIfOwner();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        // db and manager belong to the try block and are already destroyed here, before the
        // half-written file is removed.
        QFile::remove(path);
        return false;
    }
}

// Three local helpers convert the UTF-8 literals and append in call order. That order sets the
// subjects' ids, 0 to 7, so a new subject belongs at the end if the present ids are to stay.
SubjectData sampleSubjects()
{
    SubjectData data;
    const auto keyword = [&](const char* text, const char* type) {
        data.keywords.append({QString::fromUtf8(text), QString::fromUtf8(type)});
    };
    keyword("خواندن", "اصلی");
    keyword("مطالعه", "فرعی");
    keyword("کتاب", "اصلی");
    keyword("نوشته", "فرعی");
    keyword("کتابخانه", "اصلی");
    keyword("فهرست", "فرعی");
    keyword("یادداشت", "اصلی");
    keyword("حاشیه‌نویسی", "فرعی");
    keyword("رایانه", "فرعی");
    keyword("زبانه", "فرعی");
    keyword("شعر", "اصلی");
    keyword("بیت", "فرعی");

    const auto tag = [&](const char* text, std::initializer_list<const char*> keywords) {
        SubjectData::Tag t{QString::fromUtf8(text), {}};
        for (const char* k : keywords)
            t.keywords.append(QString::fromUtf8(k));
        data.tags.append(t);
    };
    // A keyword named here must match one listed above character for character, zero-width
    // non-joiners included, or writeSubjectDatabase() refuses the data.
    tag("خواندن و مطالعه", {"خواندن", "مطالعه"});
    tag("کتاب", {"کتاب", "نوشته"});
    tag("کتابخانه", {"کتابخانه", "فهرست"});
    // The first tag's first keyword returns here, so its tag_Count is 2. Its subject_Count is 3:
    // subjects 0 and 4 through the first tag, subject 5 through this one.
    tag("یادداشت‌برداری", {"یادداشت", "حاشیه‌نویسی", "خواندن"});
    tag("کار با برنامه", {"رایانه", "زبانه"});
    tag("شعر", {"شعر", "بیت"});

    // A subject's place is where its text starts on its section's page,
    // counted as the book counts (no spaces or joiners), to the end of that
    // paragraph.
    const auto subject = [&](const char* title, int section, int offset, int length, const char* text,
                             std::initializer_list<const char*> tags) {
        SubjectData::Subject s;
        s.subject = QString::fromUtf8(title);
        s.bookId = QStringLiteral("00001");
        s.volume = 1;
        s.section = section;
        s.page = section;
        s.offset = offset;
        s.length = length;
        s.text = QString::fromUtf8(text);
        for (const char* t : tags)
            s.tags.append(QString::fromUtf8(t));
        data.subjects.append(s);
    };
    subject("چرا می‌خوانیم", 2, 205, 157,
            "ما می‌خوانیم تا بدانیم، اما تنها برای دانستن "
            "نمی‌خوانیم",
            {"خواندن و مطالعه", "کتاب"});
    // Offset 93 plus length 112 gives 205, where the subject above starts: the two passages
    // adjoin, though the list has them in reverse. The text is shorter than the passage, so length
    // cannot be taken from it.
    subject("کتاب، گفت‌وگویی از مرز زمان", 2, 93, 112, "کتاب دنبالهٔ همان آرزوی کهن است",
            {"کتاب"});
    subject("کتابخانه، نقشهٔ دانسته‌ها", 3, 26, 186,
            "کتابخانه تنها جای نگه‌داری کتاب نیست", {"کتابخانه"});
    subject("کتابخانهٔ شخصی", 3, 364, 163,
            "کتابخانهٔ شخصی هر کس آینهٔ دل‌بستگی‌های اوست",
            {"کتابخانه", "کتاب"});
    subject("آرام خواندن", 4, 19, 162,
            "خواندن شتاب‌زده مانند گذشتن از باغی در تاریکی است",
            {"خواندن و مطالعه"});
    subject("یادداشت برداشتن", 4, 181, 112, "یادداشت برداشتن یار خواننده است", {"یادداشت‌برداری"});
    subject("خواندن در این برنامه", 5, 26, 129,
            "این کتاب را در زبانه‌ای جداگانه گشوده‌اید",
            {"کار با برنامه"});
    subject("شعر پایانی", 6, 69, 123, "ورق می‌زنم دفتری کهنه را", {"شعر"});

    // The id has to equal the bookId that the subject helper sets.
    data.books.append({QStringLiteral("00001"), QString::fromUtf8("در ستایش خواندن")});
    return data;
}

} // namespace Vesk::Tools
