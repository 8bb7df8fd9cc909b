/*
 * Checks how notes are stored, tied to a range in a book, dated, versioned and removed, and what
 * the record of a book then reports. The helpers build a book file on demand, turn item numbers
 * and offsets into a range and store a note on it; the tests then read back through Note::getNote
 * or Model::Document, so that stored state is compared. They share one NoteManager and one
 * temporary folder, so each uses book ids of its own to keep the counts apart. initTestCase has to
 * run first, since it tells the document factory where the books lie.
 */
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/research/Note.h"
#include "core/research/NoteManager.h"
#include "document/odb/DocumentFactory.h"
#include "document/odb/Range.h"
#include "platform/db/Database.h"
#include "tests/document/odb/BookFixtures.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Vesk;
using namespace Vesk::Document;
using Vesk::Research::NoteManager;
using Vesk::Research::Model::Note;
namespace Model = Vesk::Research::Model;

namespace {

// Packs both ends of a range and its story type into one string, so a single comparison covers
// them all: item 1 offset 2 to item 3 offset 4 in the main text gives "1:2-3:4 1". A null range
// gives "none".
QString placeOf(const std::shared_ptr<IRange>& r)
{
    if (!r)
        return QStringLiteral("none");
    return QStringLiteral("%1:%2-%3:%4 %5")
        .arg(r->getStartItem()->getSerialNo())
        .arg(r->getStartOffset())
        .arg(r->getEndItem()->getSerialNo())
        .arg(r->getEndOffset())
        .arg(int(r->getStory()->getType()));
}

} // namespace

class TestNoteManager : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Builds the book file on the first call for an id; later calls find it on disk. The file name
    // has to match the mapping set in initTestCase, or the factory would look elsewhere.
    std::shared_ptr<IDocument> book(const QString& id)
    {
        const QString path = m_dir.filePath(id + QStringLiteral(".db"));
        if (!QFile::exists(path))
            Fixtures::build(m_dir.path(), id + QStringLiteral(".db"), Fixtures::notesBook(id));
        return IDocumentFactory::instance()->createReusableDocument(id);
    }

    // Looks up both ends by serial number within one story. Neither lookup is checked, so the
    // numbers must exist in the fixture book.
    static std::shared_ptr<IRange> rangeOf(const std::shared_ptr<IDocument>& doc, StoryType type, int s,
                                           int so, int e, int eo)
    {
        auto story = doc->getStory(type, QString());
        auto start = doc->getItemBySerialNo(story, s);
        auto end = doc->getItemBySerialNo(story, e);
        auto range = start->getRange();
        range->setRange(start, so, end, eo);
        return range;
    }

    // A null range is allowed and leaves the note tied to no book. The note returned has been
    // stored, so it has its id.
    static std::shared_ptr<Note> note(const std::shared_ptr<IRange>& range)
    {
        auto n = std::make_shared<Note>();
        if (range)
            n->setRange(range);
        n->persistOrUpdate();
        return n;
    }

    // Moves the stored creation time back by SQL, so a test need not wait. The object passed in is
    // not updated; read the note anew to see the older time.
    static void ageNote(const std::shared_ptr<Note>& n, int seconds)
    {
        auto tm = NoteManager::getInstance()->getTransaction();
        tm.database().execute(
            QStringLiteral("UPDATE \"Note\" SET \"createTime\" = \"createTime\" - ? WHERE \"id\" = ?"),
            {seconds, n->getId()});
        tm.commitIfOwner();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString dir = m_dir.path();
        auto factory = Vesk::Document::ODB::DocumentFactory::instance();
        factory->setIdToDocumentMapFunc(
            [dir](const QString& id) { return dir + QLatin1Char('/') + id + ".db"; });
        // The anchors in books are another test's concern.
        factory->setIdToResearchMapFunc([](const QString&) { return QString(); });
    }

    void notesOfBooks()
    {
        auto doc = book(QStringLiteral("00020_001"));
        // The record of a book comes into being with its first note.
        QVERIFY(!Model::Document::getInstance(QStringLiteral("00020_001")));
        QSignalSpy sync(NoteManager::getInstance(), &NoteManager::syncingRangeIndicesNeeded);
        QSignalSpy changed(NoteManager::getInstance(), &NoteManager::dbChanged);

        auto main = note(rangeOf(doc, StoryType::MainText, 1, 2, 3, 4));
        auto foot = note(rangeOf(doc, StoryType::Footnote, 5, 1, 5, 6));
        auto loose = note(nullptr);
        QVERIFY(main->getId() > 0);
        QVERIFY(foot->getId() > main->getId());
        QVERIFY(loose->getId() > foot->getId());
        QCOMPARE(sync.count(), 2); // the note tied to no book concerns no book
        QCOMPARE(sync.at(0).at(0).toString(), QStringLiteral("00020_001"));
        QCOMPARE(changed.count(), 3);

        auto record = Model::Document::getInstance(QStringLiteral("00020_001"));
        QVERIFY(record);
        QCOMPARE(record->getId(), QStringLiteral("00020_001"));
        QCOMPARE(record->getNotesCount(), 2);
        QVERIFY(record->getLastRemoveTime().isNull());
        const auto notes = record->getNotes();
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes.at(0)->getId(), main->getId());
        QCOMPARE(placeOf(notes.at(0)->getRange()), QStringLiteral("1:2-3:4 1"));
        QCOMPARE(placeOf(notes.at(1)->getRange()), QStringLiteral("5:1-5:6 4"));
        QCOMPARE(notes.at(1)->getDocumentId(), QStringLiteral("00020_001"));

        auto again = Note::getNote(loose->getId());
        QVERIFY(again);
        QVERIFY(!again->getRange());
        QVERIFY(again->getDocumentId().isEmpty());
        QVERIFY(!Note::getNote(loose->getId() + 1000));
    }

    void newNotesAreCountedToTheSecond()
    {
        auto doc = book(QStringLiteral("00021_001"));
        auto older = note(rangeOf(doc, StoryType::MainText, 1, 0, 1, 2));
        ageNote(older, 100);
        auto newer = note(rangeOf(doc, StoryType::MainText, 2, 0, 2, 2));
        const QDateTime made = Note::getNote(newer->getId())->getCreateTime();
        auto record = Model::Document::getInstance(QStringLiteral("00021_001"));

        // The given time itself counts as new, so a note made in that very second is included.
        QCOMPARE(record->getNewNotes(made).size(), 1);
        QCOMPARE(record->getNewNotes(made).first()->getId(), newer->getId());
        QCOMPARE(record->getNewNotes(made.addMSecs(999)).size(), 1); // kept to the second
        QCOMPARE(record->getNewNotes(made.addSecs(1)).size(), 0);
        // The older note's own time, not "made - 100": a second may tick
        // between the two notes being made.
        const QDateTime aged = Note::getNote(older->getId())->getCreateTime();
        QVERIFY(aged <= made.addSecs(-100));
        // Asked from the older note's second on, both notes count; one second later leaves the
        // newer one alone.
        QCOMPARE(record->getNewNotes(aged).size(), 2);
        QCOMPARE(record->getNewNotes(aged.addSecs(1)).size(), 1);
    }

    // A write over a note that changed since it was read is refused; so is
    // one over a note that is gone.
    void writesCheckTheVersion()
    {
        auto doc = book(QStringLiteral("00022_001"));
        const int id = note(rangeOf(doc, StoryType::MainText, 1, 0, 1, 2))->getId();
        // Two copies read at the same version. Storing a raises the version in the database, which
        // leaves b out of date for writing and for removing.
        auto a = Note::getNote(id);
        auto b = Note::getNote(id);
        a->persistOrUpdate();
        QVERIFY_EXCEPTION_THROWN(b->persistOrUpdate(), Db::ObjectChanged);
        QVERIFY_EXCEPTION_THROWN(b->remove(), Db::ObjectChanged);
        QVERIFY(Note::getNote(id));

        // Cut to whole seconds, because stored times are kept so: a removal at 10.7 is stored as
        // 10, which would lie before an uncut 10.6.
        const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        a->remove();
        QVERIFY(!Note::getNote(id));
        auto record = Model::Document::getInstance(QStringLiteral("00022_001"));
        QCOMPARE(record->getNotesCount(), 0);
        QVERIFY(record->getLastRemoveTime() >= before);
        // With the row gone the error is ObjectNotPersistent and no longer ObjectChanged, both for
        // the copy that removed it and for the stale one.
        QVERIFY_EXCEPTION_THROWN(a->remove(), Db::ObjectNotPersistent);
        QVERIFY_EXCEPTION_THROWN(b->persistOrUpdate(), Db::ObjectNotPersistent);
    }

    void rangesOfNotes()
    {
        auto doc = book(QStringLiteral("00023_001"));
        auto other = book(QStringLiteral("00024_001"));
        auto n = note(rangeOf(doc, StoryType::MainText, 1, 0, 2, 3));

        // A range without items is refused.
        QVERIFY(!n->setRange(std::make_shared<Vesk::Document::ODB::Range>()));
        QCOMPARE(placeOf(n->getRange()), QStringLiteral("1:0-2:3 1"));

        // Moving a stored note leaves a stale anchor in the first book: it
        // counts as a removal there.
        QSignalSpy sync(NoteManager::getInstance(), &NoteManager::syncingRangeIndicesNeeded);
        QVERIFY(n->setRange(rangeOf(other, StoryType::MainText, 3, 1, 3, 2)));
        n->persistOrUpdate();
        // The move concerns both books, the one left first and the one entered second.
        QCOMPARE(sync.count(), 2);
        QCOMPARE(sync.at(0).at(0).toString(), QStringLiteral("00023_001"));
        QCOMPARE(sync.at(1).at(0).toString(), QStringLiteral("00024_001"));
        QVERIFY(Model::Document::getInstance(QStringLiteral("00023_001"))->getLastRemoveTime().isValid());
        QCOMPARE(Model::Document::getInstance(QStringLiteral("00023_001"))->getNotesCount(), 0);
        QCOMPARE(Model::Document::getInstance(QStringLiteral("00024_001"))->getNotesCount(), 1);
        QCOMPARE(placeOf(Note::getNote(n->getId())->getRange()), QStringLiteral("3:1-3:2 1"));

        // A note whose book is gone has no range.
        other->close();
        // The test lets go of the book first, so that it holds no open document while the file is
        // deleted.
        other.reset();
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("00024_001.db"))));
        // The note itself is still found; only its range can no longer be made.
        QVERIFY(!Note::getNote(n->getId())->getRange());
    }
};

VESK_TEST_MAIN(TestNoteManager)
#include "tst_notemanager.moc"
