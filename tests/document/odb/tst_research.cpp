#include "BookFixtures.h"

#include "core/document/IDocItem.h"
#include "core/document/IStory.h"
#include "core/document/VBKParser.h"
#include "core/research/Note.h"
#include "core/research/NoteManager.h"
#include "core/settings/Settings.h"
#include "document/odb/Document.h"
#include "document/odb/DocumentFactory.h"
#include "document/odb/Range.h"
#include "document/odb/Research.h"
#include "document/odb/ResearchDBLoader.h"
#include "platform/db/Database.h"
#include "platform/db/SchemaCatalog.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

#include <thread>

using namespace Vesk;
using namespace Vesk::Document;
using ODB::Research;
using Vesk::Research::NoteManager;
using Vesk::Research::Model::Note;

namespace {

using DocumentPtr = std::shared_ptr<const ODB::Document>;

const auto Type2 = IResearch::Type(2);
const auto Type4 = IResearch::Type(4);

QString researchFile(const QString& id)
{
    return Settings::getUserDataPath() + QStringLiteral("research/") + id +
           QStringLiteral("/v1_2017-06-18.db");
}

// "type:data:item:offset-item:offset" of every anchor of a research file, in id order.
QStringList anchorsIn(const QString& path)
{
    auto db = Db::Database::open(path, Db::Database::ReadOnly);
    QStringList anchors;
    for (const Db::Row& row : db->select(QStringLiteral(
             "SELECT \"type\", \"data\", \"startItemSerialNo\", \"startOffsetInItem\", \"endItemSerialNo\", "
             "\"endOffsetInItem\" FROM \"Research\" ORDER BY \"id\"")))
        anchors << QStringLiteral("%1:%2:%3:%4-%5:%6")
                       .arg(row.value(0).toInt())
                       .arg(row.value(1).toString())
                       .arg(row.value(2).toInt())
                       .arg(row.value(3).toInt())
                       .arg(row.value(4).toInt())
                       .arg(row.value(5).toInt());
    return anchors;
}

void execute(const QString& path, const QString& sql, const QVariantList& values = {})
{
    auto db = Db::Database::open(path, Db::Database::ReadWrite | Db::Database::Create);
    db->execute(sql, values);
}

QString placeOf(const std::shared_ptr<IRange>& r)
{
    if (!r || r->isNull())
        return QStringLiteral("none");
    return QStringLiteral("%1:%2-%3:%4")
        .arg(r->getStartItem()->getSerialNo())
        .arg(r->getStartOffset())
        .arg(r->getEndItem()->getSerialNo())
        .arg(r->getEndOffset());
}

QString addressOf(const Address& a)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(a.getDocumentId(), a.getSectionTitle(), a.getPageNumber())
        .arg(a.getOffset());
}

QString idOf(const std::shared_ptr<IResearch>& r)
{
    return r ? r->getId() : QStringLiteral("none");
}

QStringList idsOf(const QVector<std::shared_ptr<IResearch>>& researches)
{
    QStringList ids;
    for (const auto& r : researches)
        ids << r->getId();
    return ids;
}

} // namespace

class TestResearch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    DocumentPtr book(const QString& id)
    {
        if (!QFile::exists(m_dir.filePath(id + QStringLiteral(".db"))))
            Fixtures::build(m_dir.path(), id + QStringLiteral(".db"), Fixtures::notesBook(id));
        return std::dynamic_pointer_cast<const ODB::Document>(
            IDocumentFactory::instance()->createReusableDocument(id));
    }

    // Closes a book and lets it go, as at the end of a run: the next
    // request makes a new document with a new research loader.
    static void release(DocumentPtr& doc)
    {
        auto writable = std::const_pointer_cast<ODB::Document>(doc);
        doc.reset();
        writable->close();
        QVERIFY(writable.use_count() == 1);
        writable.reset();
    }

    static std::shared_ptr<ODB::Range> rangeOf(const DocumentPtr& doc, int s, int so, int e, int eo,
                                               StoryType type = StoryType::MainText)
    {
        auto story = doc->getStory(type, QString());
        auto start = std::dynamic_pointer_cast<const ODB::DocItem>(doc->getItemBySerialNo(story, s));
        auto end = std::dynamic_pointer_cast<const ODB::DocItem>(doc->getItemBySerialNo(story, e));
        return std::make_shared<ODB::Range>(start, so, end, eo);
    }

    static std::shared_ptr<Note> addNote(const std::shared_ptr<IRange>& range, bool announce = true)
    {
        QSignalBlocker quiet(announce ? nullptr : NoteManager::getInstance());
        auto note = std::make_shared<Note>();
        note->setRange(range);
        note->persistOrUpdate();
        return note;
    }

    static void ageNote(const std::shared_ptr<Note>& note, int seconds)
    {
        auto tm = NoteManager::getInstance()->getTransaction();
        tm.database().execute(
            QStringLiteral("UPDATE \"Note\" SET \"createTime\" = \"createTime\" - ? WHERE \"id\" = ?"),
            {seconds, note->getId()});
        tm.commitIfOwner();
    }

    static QString noteAnchor(const std::shared_ptr<Note>& note, const QString& place)
    {
        return QStringLiteral("1:%1:%2").arg(note->getId()).arg(place);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString dir = m_dir.path();
        auto factory = ODB::DocumentFactory::instance();
        factory->setIdToDocumentMapFunc(
            [dir](const QString& id) { return dir + QLatin1Char('/') + id + ".db"; });
        // Books whose id starts with 9 have research switched off.
        factory->setIdToResearchMapFunc([](const QString& id) {
            return id.startsWith(QLatin1Char('9')) ? QString() : Settings::getResearchDocumentFilePath(id, 1);
        });
    }

    void schemaEntries()
    {
        QCOMPARE(Db::SchemaCatalog::entries(QStringLiteral("research")),
                 (QStringList{"Research", "ResearchDBInfo"}));
    }

    void pathFromMetadata_data()
    {
        QTest::addColumn<QString>("pathTemplate");
        QTest::addColumn<QString>("path");
        QTest::newRow("both") << "/r/v{DocumentDataVersion}_{DocumentModifiedDate}.db"
                              << "/r/v3_2019-05-07.db";
        QTest::newRow("twice") << "/r/{DocumentDataVersion}/{DocumentDataVersion}.db"
                               << "/r/3/3.db";
        QTest::newRow("case kept") << "/r/{documentdataversion}.db"
                                   << "/r/{documentdataversion}.db";
        QTest::newRow("none") << "/r/notes.db"
                              << "/r/notes.db";
    }

    void pathFromMetadata()
    {
        QFETCH(QString, pathTemplate);
        QFETCH(QString, path);
        auto info = std::make_shared<Metadata::DocumentInfo>();
        info->id = QStringLiteral("00001_001");
        info->dataVersion = 3;
        info->modifiedDate = QDate(2019, 5, 7);
        ODB::ResearchDBLoader loader(pathTemplate, info);
        QCOMPARE(loader.getPath(), path);
        QVERIFY(!QFile::exists(path));
    }

    // Reading a book without notes, research queries included, leaves no
    // research file; a book with research switched off has none either.
    void booksWithoutNotes()
    {
        auto doc = book(QStringLiteral("00030_001"));
        QCOMPARE(doc->getPageCount(), 3);
        auto range = rangeOf(doc, 1, 0, 2, 3);
        QVERIFY(!doc->hoppedToHavingResearch());
        QVERIFY(!doc->hasResearch({}));
        QVERIFY(!doc->getResearch(QStringLiteral("1")));
        QVERIFY(!doc->getFirstResearch({}));
        QVERIFY(!doc->getEndResearch({}));
        QVERIFY(range->getResearches({}).isEmpty());
        QVERIFY(!range->getNextResearch({}));
        QVERIFY(!range->getPreviousResearch({}));
        QVERIFY(!QFile::exists(researchFile(QStringLiteral("00030_001"))));

        auto off = book(QStringLiteral("90030_001"));
        QVERIFY(!off->hasResearchEnabled());
        auto offRange = rangeOf(off, 1, 0, 1, 3);
        addNote(offRange);
        QVERIFY(!off->hoppedToHavingResearch());
        QVERIFY(!offRange->createResearch(IResearch::Note, QStringLiteral("x")));
        QVERIFY_EXCEPTION_THROWN(off->getResearchTransaction(), Db::Exception);
        QVERIFY(!QDir(Settings::getUserDataPath() + QStringLiteral("research/90030_001")).exists());
    }

    // The first research call on a book with notes makes the file, its
    // tables, its one info row and an anchor for every note with a range.
    void firstUseMakesTheFile()
    {
        const QString id = QStringLiteral("00031_001");
        auto doc = book(id);
        auto main = addNote(rangeOf(doc, 1, 2, 2, 5));
        auto foot = addNote(rangeOf(doc, 5, 1, 5, 4, StoryType::Footnote));
        addNote(rangeOf(book(QStringLiteral("00032_001")), 1, 0, 1, 1));
        release(doc);
        QVERIFY(QFile::remove(researchFile(id)));

        doc = book(id);
        QVERIFY(doc->hoppedToHavingResearch());
        QVERIFY(!QFile::exists(researchFile(id)));
        const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        auto first = doc->getFirstResearch(IResearch::Note);
        QVERIFY(QFile::exists(researchFile(id)));
        QCOMPARE(anchorsIn(researchFile(id)),
                 QStringList({noteAnchor(main, "1:2-2:5"), noteAnchor(foot, "5:1-5:4")}));
        {
            auto db = Db::Database::open(researchFile(id), Db::Database::ReadOnly);
            const auto rows = db->select(QStringLiteral("SELECT \"syncLastTime\" FROM \"ResearchDBInfo\""));
            QCOMPARE(rows.size(), 1);
            QVERIFY(QDateTime::fromSecsSinceEpoch(rows.first().value(0).toLongLong()) >= before);
        }

        // What an anchor keeps and gives back.
        QVERIFY(first);
        QCOMPARE(first->getData(), QString::number(main->getId()));
        QCOMPARE(first->getType(), IResearch::Note);
        QCOMPARE(first->getDocument(), std::static_pointer_cast<const IDocument>(doc));
        QCOMPARE(placeOf(first->getRange()), QStringLiteral("1:2-2:5"));
        QCOMPARE(addressOf(first->getStartAddress()), QStringLiteral("00031_001|بخش یکم|1|2"));
        QCOMPARE(addressOf(first->getEndAddress()), QStringLiteral("00031_001|بخش یکم|2|2"));
        auto note = doc->getEndResearch(IResearch::Note);
        QCOMPARE(note->getData(), QString::number(foot->getId()));
        QCOMPARE(placeOf(note->getRange()), QStringLiteral("5:1-5:4"));
        QCOMPARE(addressOf(note->getStartAddress()), QStringLiteral("00031_001|بخش یکم|1|1"));
        QCOMPARE(addressOf(note->getEndAddress()), QStringLiteral("00031_001|بخش یکم|1|4"));
        QCOMPARE(idOf(doc->getResearch(first->getId())), first->getId());
    }

    // Addresses are counted in the unit stored in books, from the start of
    // the page's text in the place's own story.
    void addresses_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("address");
        QTest::newRow("book start") << 1 << 0 << "بخش یکم|1|0";
        QTest::newRow("across an item") << 2 << 1 << "بخش یکم|1|11";
        QTest::newRow("page inside an item") << 2 << 5 << "بخش یکم|2|2";
        QTest::newRow("after markup") << 2 << 8 << "بخش یکم|2|5";
        QTest::newRow("other section") << 4 << 2 << "بخش دوم|3|9";
        QTest::newRow("footnote") << 5 << 4 << "بخش یکم|1|4";
        QTest::newRow("footnote, later page") << 6 << 2 << "بخش دوم|3|2";
    }

    void addresses()
    {
        QFETCH(int, item);
        QFETCH(int, offset);
        QFETCH(QString, address);
        auto doc = book(QStringLiteral("00030_001"));
        const StoryType type = item >= 5 ? StoryType::Footnote : StoryType::MainText;
        auto range = rangeOf(doc, item, offset, item, offset, type);
        QCOMPARE(addressOf(Address(range->getStartBoundary())), QStringLiteral("00030_001|") + address);
    }

    // The note manager's requests bring the anchors up to date: only new
    // notes after an addition, everything after a removal, nothing for
    // another book, every open book for a null id.
    void notesKeptInStep()
    {
        const QString id = QStringLiteral("00033_001");
        const QString file = researchFile(id);
        auto doc = book(id);
        auto other = book(QStringLiteral("00034_001"));
        auto* manager = NoteManager::getInstance();

        auto a = addNote(rangeOf(doc, 1, 0, 1, 4));
        QCOMPARE(anchorsIn(file), QStringList({noteAnchor(a, "1:0-1:4")}));

        auto b = addNote(rangeOf(doc, 2, 0, 2, 4), false);
        QCOMPARE(anchorsIn(file).size(), 1);
        emit manager->syncingRangeIndicesNeeded(QStringLiteral("00034_001"));
        QCOMPARE(anchorsIn(file).size(), 1);
        emit manager->syncingRangeIndicesNeeded(id);
        QCOMPARE(anchorsIn(file), QStringList({noteAnchor(a, "1:0-1:4"), noteAnchor(b, "2:0-2:4")}));
        // Asked again at once, nothing is anchored twice.
        emit manager->syncingRangeIndicesNeeded(id);
        QCOMPARE(anchorsIn(file).size(), 2);

        auto c = addNote(rangeOf(doc, 3, 0, 3, 2), false);
        auto d = addNote(rangeOf(other, 1, 0, 1, 2), false);
        emit manager->syncingRangeIndicesNeeded(QString());
        QCOMPARE(anchorsIn(file).size(), 3);
        QCOMPARE(anchorsIn(researchFile(QStringLiteral("00034_001"))),
                 QStringList({noteAnchor(d, "1:0-1:2")}));

        // Only notes made since the last synchronisation are looked at...
        ageNote(a, 100);
        execute(file, QStringLiteral("DELETE FROM \"Research\" WHERE \"data\" = ?"),
                {QString::number(a->getId())});
        emit manager->syncingRangeIndicesNeeded(id);
        QCOMPARE(anchorsIn(file), QStringList({noteAnchor(b, "2:0-2:4"), noteAnchor(c, "3:0-3:2")}));
        // ...unless there was none: a null time reads back null.
        execute(file, QStringLiteral("UPDATE \"ResearchDBInfo\" SET \"syncLastTime\" = NULL"));
        emit manager->syncingRangeIndicesNeeded(id);
        QCOMPARE(anchorsIn(file).size(), 3);

        // A removal rebuilds the note anchors; other kinds stay.
        auto kept = rangeOf(doc, 4, 0, 4, 1)->createResearch(Type2, QStringLiteral("kept"));
        QVERIFY(kept);
        b->remove();
        QCOMPARE(anchorsIn(file), QStringList({QStringLiteral("2:kept:4:0-4:1"), noteAnchor(a, "1:0-1:4"),
                                               noteAnchor(c, "3:0-3:2")}));
    }

    // A colour-tagged note is drawn in its colour; other notes as before.
    void colourTaggedNotesShowTheirColour()
    {
        auto doc = book(QStringLiteral("00045_001"));
        auto tagged = addNote(rangeOf(doc, 1, 0, 1, 2));
        tagged->setColor(QColor(10, 20, 30));
        tagged->persistOrUpdate();
        addNote(rangeOf(doc, 1, 4, 1, 6));
        VBKParser parser;
        const QString html = parser.parse(QVariant::fromValue(std::shared_ptr<const IRange>(
                                              doc->getItemBySerialNo(doc->getMainStory(), 1)->getRange())),
                                          nullptr, {});
        QCOMPARE(html.count(QStringLiteral("class=\"vesk-note\"")), 2);
        QCOMPARE(html.count(QStringLiteral("style=\"background-color: rgba(10, 20, 30, 0.55)\"")), 1);
    }

    // Without a notes record, the note anchors go and the others stay.
    void noRecordNoNoteAnchors()
    {
        const QString id = QStringLiteral("00035_001");
        auto doc = book(id);
        auto range = rangeOf(doc, 1, 0, 1, 2);
        QVERIFY(!doc->hoppedToHavingResearch());
        QVERIFY(range->createResearch(IResearch::Note, QStringLiteral("7")));
        QVERIFY(range->createResearch(Type2, QStringLiteral("other")));
        QVERIFY(doc->hoppedToHavingResearch()); // the file is open now
        QCOMPARE(anchorsIn(researchFile(id)).size(), 2);
        emit NoteManager::getInstance()->syncingRangeIndicesNeeded(id);
        QCOMPARE(anchorsIn(researchFile(id)), QStringList({QStringLiteral("2:other:1:0-1:2")}));
    }

    void queriesAndSteps()
    {
        auto doc = book(QStringLiteral("00036_001"));
        auto make = [&](IResearch::Type type, int s, int so, int e, int eo) {
            auto r = rangeOf(doc, s, so, e, eo)->createResearch(type, QStringLiteral("r"));
            return r ? r->getId() : QString();
        };
        const QString r1 = make(IResearch::Note, 1, 0, 1, 4);
        const QString r2 = make(Type2, 1, 4, 2, 2);
        const QString r3 = make(Type4, 1, 4, 1, 6);
        const QString r4 = make(IResearch::Note, 2, 2, 2, 8);
        const QString r5 = make(IResearch::Note, 3, 0, 3, 3);
        const QString r6 = make(IResearch::Note, 1, 10, 2, 0);

        // Documents: any type, some types, first and last by start.
        QVERIFY(doc->hasResearch({}));
        QVERIFY(doc->hasResearch(Type4));
        QVERIFY(!doc->hasResearch(IResearch::Type(8)));
        QCOMPARE(idOf(doc->getFirstResearch({})), r1);
        QCOMPARE(idOf(doc->getEndResearch({})), r5);
        QCOMPARE(idOf(doc->getFirstResearch(Type2 | Type4)), r2);
        QCOMPARE(idOf(doc->getEndResearch(Type2 | Type4)), r3);
        QCOMPARE(idOf(doc->getResearch(r4)), r4);
        QCOMPARE(idOf(doc->getResearch(QStringLiteral("x"))), QStringLiteral("none"));

        // Researches: by start, twins by id, filtered by type.
        auto second = doc->getResearch(r2);
        QCOMPARE(idOf(second->getNext({})), r3);
        QCOMPARE(idOf(second->getNext(Type2)), QStringLiteral("none"));
        QCOMPARE(idOf(second->getPrevious({})), r1);
        auto third = doc->getResearch(r3);
        QCOMPARE(idOf(third->getPrevious({})), r2);
        QCOMPARE(idOf(third->getNext({})), r6);
        QCOMPARE(idOf(third->getNext(IResearch::Note | Type2)), r6);
        QCOMPARE(idOf(doc->getResearch(r1)->getNext(Type4)), r3);

        // Ranges: a research that ends at the start overlaps; one that
        // starts at the end only when the end closes its item.
        QCOMPARE(idsOf(rangeOf(doc, 1, 4, 2, 2)->getResearches({})), QStringList({r1, r2, r3, r6}));
        QCOMPARE(idsOf(rangeOf(doc, 1, 6, 1, 10)->getResearches({})), QStringList({r2, r3, r6}));
        QCOMPARE(idsOf(rangeOf(doc, 1, 6, 1, 9)->getResearches({})), QStringList({r2, r3}));
        QCOMPARE(idsOf(rangeOf(doc, 1, 4, 2, 2)->getResearches(IResearch::Note)), QStringList({r1, r6}));
        QCOMPARE(idOf(rangeOf(doc, 1, 4, 1, 4)->getNextResearch({})), r6);
        QCOMPARE(idOf(rangeOf(doc, 1, 4, 1, 4)->getNextResearch(Type4)), QStringLiteral("none"));
        QCOMPARE(idOf(rangeOf(doc, 1, 2, 1, 2)->getNextResearch({})), r2);
        QCOMPARE(idOf(rangeOf(doc, 1, 2, 1, 2)->getNextResearch(Type4)), r3);
        QCOMPARE(idOf(rangeOf(doc, 1, 4, 1, 4)->getPreviousResearch({})), r1);
        QCOMPARE(idOf(rangeOf(doc, 1, 5, 1, 5)->getPreviousResearch({})), r3);
        QCOMPARE(idOf(rangeOf(doc, 1, 0, 1, 0)->getPreviousResearch({})), QStringLiteral("none"));
        QVERIFY(std::make_shared<ODB::Range>()->getResearches({}).isEmpty());
        QVERIFY(!std::make_shared<ODB::Range>()->createResearch(IResearch::Note, QStringLiteral("x")));

        // Removing one.
        doc->getResearch(r3)->remove();
        QCOMPARE(idOf(doc->getResearch(r3)), QStringLiteral("none"));
        QCOMPARE(idOf(second->getNext({})), r6);
    }

    // A research file that is not a database or is damaged is kept aside as
    // it was, and the book's notes go on in a new file; a busy one is
    // reported and left alone.
    void damagedOrBusyFilesAreKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a database") << "notadb";
        QTest::newRow("damaged table") << "corrupt";
        QTest::newRow("busy") << "busy";
    }

    void damagedOrBusyFilesAreKept()
    {
        QFETCH(QString, kind);
        const QString id = QStringLiteral("0004%1_001").arg(kind == "notadb" ? 1 : kind == "corrupt" ? 2 : 3);
        const QString file = researchFile(id);
        auto doc = book(id);
        auto range = rangeOf(doc, 1, 0, 1, 2);
        auto note = addNote(range);
        QVERIFY(range->createResearch(Type2, QStringLiteral("kept")));
        range.reset();
        release(doc);
        QCOMPARE(anchorsIn(file).size(), 2);

        std::shared_ptr<Db::Database> locker;
        if (kind == QLatin1String("notadb")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        } else if (kind == QLatin1String("corrupt")) {
            int root = 0;
            int pageSize = 0;
            {
                auto db = Db::Database::open(file, Db::Database::ReadOnly);
                root =
                    db->select(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Research'"))
                        .value(0)
                        .value(0)
                        .toInt();
                pageSize = db->select(QStringLiteral("PRAGMA page_size")).value(0).value(0).toInt();
            }
            QVERIFY(root > 1);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(qint64(root - 1) * pageSize);
            f.write(QByteArray(pageSize, '\xff'));
        } else {
            locker = Db::Database::open(file, Db::Database::ReadWrite);
            locker->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        }
        const QByteArray before = Fixtures::fileHash(file);

        doc = book(id);
        QVERIFY(doc->hoppedToHavingResearch());
        if (locker) {
            QVERIFY_EXCEPTION_THROWN(doc->hasResearch({}), Db::DatabaseException);
            QCOMPARE(Fixtures::fileHash(file), before);
            locker->execute(QStringLiteral("ROLLBACK"));
            QVERIFY(doc->hasResearch(Type2));
            QCOMPARE(anchorsIn(file).size(), 2);
            return;
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
        // The notes of the notes manager are anchored anew in the new file.
        QVERIFY(doc->hasResearch(IResearch::Note));
        QVERIFY(!doc->hasResearch(Type2));
        const QStringList kept =
            QDir(QFileInfo(file).path())
                .entryList({QFileInfo(file).fileName() + QStringLiteral(".unreadable-*")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(Fixtures::fileHash(QFileInfo(file).dir().filePath(kept.first())), before);
    }

    // Tables of another shape are kept aside with their file, and the notes
    // anchored anew in a new one.
    void tablesOfAnotherShape()
    {
        const QString id = QStringLiteral("00044_001");
        const QString file = researchFile(id);
        auto doc = book(id);
        auto note = addNote(rangeOf(doc, 1, 1, 1, 3));
        release(doc);
        QFile::remove(file);
        execute(file,
                QStringLiteral("CREATE TABLE \"Research\" (\"id\" INTEGER PRIMARY KEY, \"what\" TEXT)"));
        execute(file, QStringLiteral("INSERT INTO \"Research\" VALUES (1, 'old')"));

        doc = book(id);
        QVERIFY(doc->hasResearch(IResearch::Note));
        QCOMPARE(anchorsIn(file), QStringList({noteAnchor(note, "1:1-1:3")}));
    }

    // A book first opened on a worker thread still hears the note manager.
    void bookOpenedOnAWorker()
    {
        const QString id = QStringLiteral("00046_001");
        book(id); // built here, opened on the worker
        int pages = 0;
        std::thread worker([&] {
            auto doc = IDocumentFactory::instance()->createReusableDocument(id);
            pages = doc->getPageCount();
        });
        worker.join();
        QCOMPARE(pages, 3);
        auto doc = book(id);
        auto note = addNote(rangeOf(doc, 2, 0, 2, 1));
        QCOMPARE(anchorsIn(researchFile(id)), QStringList({noteAnchor(note, "2:0-2:1")}));
    }
};

VESK_TEST_MAIN(TestResearch)
#include "tst_research.moc"
