/*
 * Checks how a DownloadDatabase opens, keeps, replaces and queries its list of downloads, using
 * real SQLite files in a temporary folder. Tests take a new path from freshPath, so no list file
 * is shared between them. Several first write the file directly through Db::Database and then let
 * openDb decide whether to keep it, complete it or set it aside. openDb has to succeed before
 * getTransaction, and records are read and written while the TransactionManager it returns is
 * alive.
 */
#include "core/library/DownloadDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Exceptions.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

using Vesk::DownloadItemType;
using Vesk::TransactionManager;
using Vesk::UI::DownloadDatabase;
using Vesk::UI::DownloadItem;
namespace Db = Vesk::Db;

namespace {

// The column order matters, because writeEarlierList inserts its seven values by position without
// naming the columns.
const char* const kTable =
    "CREATE TABLE \"DownloadItem\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"title\" TEXT NULL, "
    "\"downloadLink\" TEXT NULL, \"fileName\" TEXT NULL, \"itemType\" INTEGER NOT NULL, \"itemId\" TEXT "
    "NULL, "
    "\"state\" INTEGER NOT NULL)";

// A file that cannot be opened gives the same empty array as an empty file, so a comparison means
// something only when the expected content is not empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A list written by an earlier run: one record in each state.
void writeEarlierList(const QString& path)
{
    auto db = Db::Database::open(path, Db::Database::ReadWrite | Db::Database::Create);
    db->execute(QString::fromLatin1(kTable));
    // NULL for the id lets AUTOINCREMENT number the rows, so in the new table state 0 gets id 1
    // and state 5 gets id 6. State 2 is stored without a title to cover a NULL column.
    for (int state = 0; state <= 5; ++state)
        db->execute(QStringLiteral("INSERT INTO \"DownloadItem\" VALUES (NULL, ?, ?, ?, 1, ?, ?)"),
                    {state == 2 ? QVariant() : QVariant(QStringLiteral("book %1").arg(state)),
                     QStringLiteral("https://api.example.org/api/content/mbk/B%1?ver=1.0").arg(state),
                     QStringLiteral("/tmp/B%1.mbk").arg(state), QStringLiteral("B%1").arg(state), state});
}

QStringList tables(const QString& path)
{
    // Opened read-only, so that looking at the schema cannot change the file under test.
    auto db = Db::Database::open(path, Db::Database::ReadOnly);
    QStringList names;
    // Sorting by name gives a fixed order to compare with: capitals come before small letters, so
    // DownloadItem and its index precede sqlite_sequence, the table SQLite adds for AUTOINCREMENT.
    for (const Db::Row& row : db->select(QStringLiteral("SELECT name FROM sqlite_master ORDER BY name")))
        names << row.value(0).toString();
    return names;
}

} // namespace

class DownloadDatabaseTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Raised before use, so the first path is in case1. Each data row of a test takes a number of
    // its own as well.
    int m_n = 0;

    // Only names the path. A test that writes the file itself must make the folder first, while
    // firstUseMakesTheList leaves that to openDb.
    QString freshPath() { return m_dir.filePath(QStringLiteral("case%1/downloads.db").arg(++m_n)); }

private slots:
    // The first use makes the folder, the file, the table and its index.
    void firstUseMakesTheList()
    {
        const QString path = freshPath();
        DownloadDatabase list(path);
        QVERIFY(!list.isOpenDb());
        QVERIFY(list.openDb());
        QVERIFY(list.isOpenDb());
        // Opening a list that is already open succeeds again, so callers need not ask isOpenDb
        // first.
        QVERIFY(list.openDb());
        QCOMPARE(tables(path),
                 QStringList({QStringLiteral("DownloadItem"), QStringLiteral("DownloadItem_itemId_i"),
                              QStringLiteral("sqlite_sequence")}));
        TransactionManager unit = list.getTransaction();
        QVERIFY(list.all().isEmpty());
        QVERIFY(list.setAsidePath().isEmpty());
    }

    // A list of the right shape keeps every record, the final ones too.
    void anEarlierListIsKept()
    {
        const QString path = freshPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeEarlierList(path);
        DownloadDatabase list(path);
        QVERIFY(list.openDb());
        TransactionManager unit = list.getTransaction();
        const QVector<DownloadItem> items = list.all();
        QCOMPARE(items.size(), 6);
        // The records come back in the order they were inserted, which is why the index can stand
        // for the state.
        for (int state = 0; state <= 5; ++state) {
            const DownloadItem& item = items.at(state);
            QCOMPARE(int(item.state()), state);
            QCOMPARE(item.itemType(), DownloadItemType::Book);
            QCOMPARE(item.itemId(), QStringLiteral("B%1").arg(state));
            QCOMPARE(item.downloadLink(),
                     QUrl(QStringLiteral("https://api.example.org/api/content/mbk/B%1?ver=1.0").arg(state)));
        }
        // The NULL title must come back as a null string, not merely an empty one.
        QVERIFY(items.at(2).title().isNull());
        QVERIFY(list.setAsidePath().isEmpty());
    }

    // A file without the table gets one; what else it holds stays.
    void aMissingTableIsMade()
    {
        const QString path = freshPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // This leaves a valid database that merely lacks the list's table, which is no reason to
        // set the file aside.
        Db::Database::open(path, Db::Database::ReadWrite | Db::Database::Create)
            ->execute(QStringLiteral("CREATE TABLE Other (x)"));
        DownloadDatabase list(path);
        QVERIFY(list.openDb());
        QVERIFY(tables(path).contains(QStringLiteral("Other")));
        QVERIFY(tables(path).contains(QStringLiteral("DownloadItem")));
        QVERIFY(list.setAsidePath().isEmpty());
    }

    // A list that cannot be read is kept aside, byte for byte, and a new
    // one is started.
    void anUnreadableListIsKeptAside_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("not a database") << 0;
        QTest::newRow("damaged database") << 1;
        QTest::newRow("table of another shape") << 2;
    }
    void anUnreadableListIsKeptAside()
    {
        QFETCH(int, kind);
        const QString path = freshPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (kind == 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is as long as a small database but does not start with the SQLite header,
            // so it is refused as a whole.
            file.write(QByteArray(4096, 'x'));
        } else if (kind == 1) {
            writeEarlierList(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // With pages of 4096 bytes this is the start of the second page. The header and schema
            // in the first page stay intact, so the damage shows only when the table itself is
            // read.
            file.seek(4096);
            file.write(QByteArray(200, '\x5a')); // the table's first page is garbage
        } else {
            // The table has the expected name but lacks most of the columns, so a check for the
            // name alone would accept it.
            Db::Database::open(path, Db::Database::ReadWrite | Db::Database::Create)
                ->execute(QStringLiteral("CREATE TABLE \"DownloadItem\" (\"id\" INTEGER, \"name\" TEXT)"));
        }
        // Read after the blocks above have closed their QFile, which flushes the written bytes,
        // and before openDb moves anything.
        const QByteArray before = contentOf(path);

        // Has to be announced before openDb logs the warning. QtTest also fails the test if the
        // message never comes, so the warning itself is required.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
        DownloadDatabase list(path);
        QVERIFY(list.openDb());
        QVERIFY(!list.setAsidePath().isEmpty());
        QCOMPARE(contentOf(list.setAsidePath()), before);
        TransactionManager unit = list.getTransaction();
        QVERIFY(list.all().isEmpty());
    }

    // A list another program holds locked is reported and left alone.
    void aBusyListDropsNothing()
    {
        const QString path = freshPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeEarlierList(path);
        auto holder = Db::Database::open(path, Db::Database::ReadWrite);
        // The exclusive lock keeps other connections from reading the file, so openDb meets a
        // sound list that it cannot look into.
        holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));

        DownloadDatabase list(path, 100);
        bool thrown = false;
        try {
            list.openDb();
        } catch (const Db::DatabaseException&) {
            thrown = true;
        }
        // A lock is reported by an exception, not by setting the file aside as for an unreadable
        // list, and the object must stay closed.
        QVERIFY(thrown);
        QVERIFY(!list.isOpenDb());
        holder->execute(QStringLiteral("ROLLBACK"));

        // The same object is used again once the lock is gone, so the failed attempt must not
        // leave it in a state that blocks a later one.
        QVERIFY(list.openDb());
        QVERIFY(list.setAsidePath().isEmpty());
        TransactionManager unit = list.getTransaction();
        QCOMPARE(list.all().size(), 6);
    }

    void recordsAndQueries()
    {
        DownloadDatabase list(freshPath());
        QVERIFY(list.openDb());
        TransactionManager unit = list.getTransaction();
        QVERIFY(unit.isOwner());

        DownloadItem first(QStringLiteral("کتاب"), QUrl(QStringLiteral("https://h/x?a=1")),
                           QStringLiteral("/f/1"), DownloadItemType::Book, QStringLiteral("B1"));
        // An item has id 0 until persist stores it and writes the new id back into the object
        // passed in.
        QCOMPARE(first.id(), 0);
        QCOMPARE(first.state(), DownloadItem::Downloading);
        list.persist(first);
        QVERIFY(first.id() > 0);
        DownloadItem pdf(QString(), QUrl(QStringLiteral("https://h/y")), QStringLiteral("/f/2"),
                         DownloadItemType::PDFBook, QStringLiteral("B1"));
        list.persist(pdf);
        DownloadItem empty(QLatin1String(""), QUrl(), QStringLiteral("/f/3"), DownloadItemType::Book,
                           QStringLiteral("B3"));
        list.persist(empty);

        QCOMPARE(list.load(first.id()).title(), QStringLiteral("کتاب"));
        // A missing title and an empty one are different values and must stay so after being
        // stored and loaded.
        QVERIFY(list.load(pdf.id()).title().isNull());
        QVERIFY(!list.load(empty.id()).title().isNull());
        QVERIFY(list.load(empty.id()).title().isEmpty());

        // The open record of a content: the type counts, final states do not.
        QCOMPARE(list.findOpen(QStringLiteral("B1"), DownloadItemType::Book)->id(), first.id());
        QCOMPARE(list.findOpen(QStringLiteral("B1"), DownloadItemType::PDFBook)->id(), pdf.id());
        // The PDF record with the same item id stays open throughout, so finding nothing here also
        // shows that it is not returned for a Book.
        for (DownloadItem::State state : {DownloadItem::Completed, DownloadItem::Canceled}) {
            first.setState(state);
            list.update(first);
            QVERIFY(!list.findOpen(QStringLiteral("B1"), DownloadItemType::Book));
        }
        // This leaves first in the last of the open states, which must be neither Queued nor
        // Failed for the counts below to hold.
        for (DownloadItem::State state : DownloadItem::openStates()) {
            first.setState(state);
            list.update(first);
            QVERIFY(list.findOpen(QStringLiteral("B1"), DownloadItemType::Book));
        }

        pdf.setState(DownloadItem::Queued);
        list.update(pdf);
        empty.setState(DownloadItem::Queued);
        list.update(empty);
        QCOMPARE(list.countInState(DownloadItem::Queued).count, 2);
        QCOMPARE(list.countInState(DownloadItem::Failed).count, 0);
        const QVector<DownloadItem> queued = list.inState(DownloadItem::Queued);
        QCOMPARE(queued.size(), 2);
        QCOMPARE(queued.at(0).id(), pdf.id()); // oldest first

        // An empty set of states becomes a condition that is false for every row, so it selects
        // nothing and is still valid SQL.
        QCOMPARE(Db::Query(DownloadDatabase::stateIn({})).text(), QStringLiteral("1=0"));
        // The values are bound in the order of the given list, here that of openStates.
        QCOMPARE(DownloadDatabase::stateIn(DownloadItem::openStates()).values(), QVariantList({0, 3, 2, 1}));
        QCOMPARE(
            DownloadItem::activableStates(),
            QList<DownloadItem::State>({DownloadItem::Queued, DownloadItem::Failed, DownloadItem::Paused}));
        // Paused is missing here: a paused download may be started, but not by the queue on its
        // own.
        QCOMPARE(DownloadItem::autoActivableStates(),
                 QList<DownloadItem::State>({DownloadItem::Queued, DownloadItem::Failed}));

        // Never persisted, so there is no row to update. Likewise 9999 lies far beyond the three
        // ids given out above.
        DownloadItem gone;
        QVERIFY_EXCEPTION_THROWN(list.update(gone), Db::ObjectNotPersistent);
        QVERIFY_EXCEPTION_THROWN(list.load(9999), Db::ObjectNotPersistent);
        unit.commitIfOwner();
    }

    // A unit of work that begins inside another joins it; an owner that
    // ends without committing takes its changes back.
    void unitsOfWork()
    {
        DownloadDatabase list(freshPath());
        QVERIFY(list.openDb());
        {
            TransactionManager outer = list.getTransaction();
            TransactionManager inner = list.getTransaction();
            QVERIFY(outer.isOwner());
            QVERIFY(!inner.isOwner());
            DownloadItem item(QStringLiteral("kept"), QUrl(), QStringLiteral("/f"), DownloadItemType::Book,
                              QStringLiteral("K"));
            list.persist(item);
            // The inner unit does not own the transaction, so keeping the item depends on the
            // commit of the outer one that follows.
            inner.commitIfOwner();
            outer.commitIfOwner();
        }
        {
            // This unit leaves its block without commitIfOwner, so the insert is rolled back.
            TransactionManager unit = list.getTransaction();
            DownloadItem item(QStringLiteral("dropped"), QUrl(), QStringLiteral("/f"), DownloadItemType::Book,
                              QStringLiteral("D"));
            list.persist(item);
        }
        TransactionManager unit = list.getTransaction();
        // Owning again shows that the rolled back unit has left no transaction open on the list.
        QCOMPARE(unit.isOwner(), true);
        const QVector<DownloadItem> items = list.all();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().title(), QStringLiteral("kept"));
    }
};

VESK_TEST_MAIN(DownloadDatabaseTest)
#include "tst_downloaddatabase.moc"
