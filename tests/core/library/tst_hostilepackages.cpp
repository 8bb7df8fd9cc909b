// Packages and book databases made to hurt: each is refused with a message
// that says what is wrong, and the library's database and folders stay as
// they were to the byte.

#include "cipher/AbstractFactoryCrypto.h"
#include "core/library/LibraryService.h"
#include "core/library/PackageImporter.h"
#include "core/settings/Settings.h"
#include "document/odb/DocumentFactory.h"
#include "PackageFixture.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>

using Vesk::Settings;
using Vesk::Library::BookPackage;
using Vesk::Library::ImportResult;
using Vesk::Library::LibraryService;
using Vesk::Library::PackageDescription;
using Vesk::Library::PackageImporter;
using Vesk::Library::UnpackLimits;

namespace {

// A volume with every kind of reference the store follows: two stories,
// nested sections, page layouts, breaks and a two-level table of contents.
const char* const goodBook = R"(info id=00001_001 series=00001 : کتاب
story 1 MainText
story 2 Footnote
section 1 Volume 1 : جلد
section 2 Chapter 2 parent=1 : فصل
section 3 SubChapter 3 parent=2 : زیر فصل
item 1 story=1 section=1 : آغاز
item 2 story=1 section=3 : متن
item 3 story=2 section=2 : پانوشت
pagelayout 1 1
page 1 layout=1
page 2 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
toc 1 level=1 item=1 : آغاز
toc 2 level=2 parent=1 item=2 : فصل
)";

// An unopenable file reads as an empty array, the same as an empty file, so callers notice a
// missing one only because their next check fails.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the whole log anew on each call. Nothing here clears it, so it still holds the lines of
// earlier imports, and a check should look for text specific to its own case.
QString importLog()
{
    return QString::fromUtf8(readFile(Settings::getUserDataPath() + QStringLiteral("import.log")));
}

// Chooses the limits and the way in: Defaults imports through LibraryService, as the program does,
// while the other values call PackageImporter directly because only that call takes an
// UnpackLimits. The test table carries the value as an int.
enum Limits
{
    Defaults,
    NoFreeSpace,    // the disk has too little room from the start
    DiskFillsUp,    // another program fills the disk while the package unpacks
    SmallDatabases, // a database limit below the book's size
};

// The slots share one library and depend on their order. initTestCase installs a volume, the
// refusal rows compare the library with itself before and after, and the kill test runs this
// executable again as a child, marked by VESK_TEST_CHILD, that works on the parent's files.
class HostilePackagesTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    // Members are constructed in the order they are declared, so the key is made after QCA is
    // initialised and destroyed before QCA goes. Keep it below m_qca.
    Fixture::TestKey m_key;
    QTemporaryDir m_dir;
    // Numbers databases and packages alike and is raised before each use, so no file name comes
    // back: the first bookPackage(database()) writes db1.db and then p2.mbk.
    int m_count = 0;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The good book's database with `more` statements after it, changed by
    // `change` (run on the database) when given.
    QByteArray database(const QString& more = QString(), const QStringList& change = QStringList())
    {
        const QString file = path(QStringLiteral("db%1.db").arg(++m_count));
        // The base text ends with a newline, so `more` begins on a line of its own. Each added
        // statement needs its own newline when another follows.
        Vesk::Tools::buildBook(QString::fromUtf8(goodBook) + more, file);
        if (!change.isEmpty()) {
            // The handle lives in this block only, so it is released before the file is read back
            // below and the bytes returned include every change.
            auto db = Vesk::Db::Database::open(file, Vesk::Db::Database::ReadWrite);
            for (const QString& sql : change)
                db->execute(sql);
        }
        return readFile(file);
    }

    // A package signed with the library's key holding `entries`, listed as
    // they are, its bytes then changed by `patch`.
    QString package(const QVector<Fixture::Entry>& entries,
                    const std::function<void(QByteArray&)>& patch = nullptr)
    {
        const QString file = path(QStringLiteral("p%1.mbk").arg(++m_count));
        // The description is built and signed from the entries before `patch` runs. A patched
        // package therefore still carries the list made for the original contents, and the row
        // tests the altered archive and not a bad signature.
        const QByteArray comment =
            PackageDescription::build(Fixture::documentXml(), Fixture::listOf(entries), m_key.signer());
        // QVERIFY leaves its function with a plain return, which a function returning QString
        // cannot have, so it sits in a void lambda. A failure is recorded, but package() goes on
        // and still returns the name.
        [&] { QVERIFY(Fixture::makeZip(file, comment, entries)); }();
        if (patch) {
            QByteArray bytes = readFile(file);
            patch(bytes);
            Vesk::Testing::writeTestFile(file, bytes);
        }
        return file;
    }

    // The member names fit the base book, whose id is 00001_001 in series 00001. The cover is
    // seven bytes of text, no real picture, and soundBooksPass shows that the importer accepts it.
    QString bookPackage(const QByteArray& database, const std::function<void(QByteArray&)>& patch = nullptr)
    {
        return package({{QStringLiteral("00001_001.db"), database}, {QStringLiteral("00001.jpg"), "a cover"}},
                       patch);
    }

    // Each kind changes a single field and leaves the others at their defaults, so a refusal can
    // be put down to that one limit.
    static UnpackLimits limits(int kind)
    {
        UnpackLimits limits;
        if (kind == NoFreeSpace) {
            // Reports 100 MiB (100 shifted left by 20 is 104,857,600 bytes) on every call, so the
            // import has to stop for want of room although the book itself is small.
            limits.freeSpace = [](const QString&) { return qint64(100) << 20; };
        } else if (kind == DiskFillsUp) {
            // The counter is on the heap because a std::function may be copied: all copies must
            // count together, or a copy could give the generous first answer again.
            auto calls = std::make_shared<int>(0);
            limits.freeSpace = [calls](const QString&) {
                // The first question is answered with 1 TiB and each later one with 0. The row
                // passes only if the importer asks again after its first check.
                return ++*calls == 1 ? qint64(1) << 40 : qint64(0);
            };
        } else if (kind == SmallDatabases) {
            limits.maxDatabaseSize = 4096;
        }
        return limits;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!m_key.isNull());
        QVERIFY(LoadQCAInstance());
        // The book store's table layout is registered when its library loads.
        QVERIFY(Vesk::Document::ODB::DocumentFactory::instance());
        // Makes packages signed by m_key acceptable to this process. It has to come before the
        // first import, and the child replaces it just below.
        Settings::setPackagePublicKey(m_key.publicKeyDer());
        // The child returns before the import below: it shares the parent's library, which must
        // stay as the parent left it, and its own m_key would not match the public key it has just
        // been given.
        if (qEnvironmentVariableIsSet("VESK_TEST_CHILD")) {
            // The parent's key, so that its package opens here.
            Settings::setPackagePublicKey(readFile(Vesk::Testing::testHome() + QStringLiteral("/key.der")));
            return;
        }
        // The volume every refused package would have replaced.
        const ImportResult first = LibraryService::getInstance()->importPackage(bookPackage(database()));
        // Stops here when the good book is refused. Otherwise the rows could pass because every
        // package is refused, whatever is wrong with it.
        QVERIFY2(first.ok, qPrintable(first.message + QLatin1String(" / ") + first.detail));
    }

    // All packages are built here, before the first row runs, and a row carries only the path. The
    // limits are cast to int because a value must have exactly its column's type; Qt Test turns
    // the message literals into QString by itself.
    void refusedAndNothingChanges_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("limits");
        QTest::addColumn<QString>("message");
        if (qEnvironmentVariableIsSet("VESK_TEST_CHILD"))
            return;
        // One copy of the good database serves many rows. The patches work on the finished zip, so
        // these bytes are never changed.
        const QByteArray good = database();
        const QString db = QStringLiteral("00001_001.db"), cover = QStringLiteral("00001.jpg");

        // Sizes and free space.
        QTest::newRow("cover declared 3 GiB") << bookPackage(good, [&](QByteArray& zip) {
            // 0xC0000000 is 3,221,225,472, or 3 GiB. It fits an unsigned 32-bit size but would be
            // negative in a signed one, so a size check done in int would let it through.
            Fixture::declareSize(zip, cover, 0xC0000000u, false);
        }) << int(Defaults) << "is too large";
        // 2,000,000,000 still fits a signed 32-bit number, whose largest value is 2,147,483,647,
        // so here the size limit itself must refuse it and not an overflow.
        QTest::newRow("database declared 2 GB")
            << bookPackage(good, [&](QByteArray& zip) { Fixture::declareSize(zip, db, 2000000000u, false); })
            << int(Defaults) << "is too large";
        QTest::newRow("database over the limit")
            << bookPackage(good) << int(SmallDatabases) << "is too large";
        // 4 << 20 is 4,194,304 zero bytes. Deflate shrinks such a run about a thousandfold, to
        // some 4 KB, so the ratio of the sizes gives it away while the unpacked size alone is
        // modest.
        QTest::newRow("cover of one repeated byte")
            << package({{db, good}, {cover, QByteArray(4 << 20, '\0')}}) << int(Defaults)
            << "packed more tightly";
        // Only the declared size is wrong here and in the next row, once too small and once 1000
        // bytes too large. Both must end in the CRC message, so a short or a long read is never
        // taken for the whole file.
        QTest::newRow("declared smaller than it is")
            << bookPackage(good, [&](QByteArray& zip) { Fixture::declareSize(zip, db, 1000); })
            << int(Defaults) << "is damaged (wrong CRC)";
        QTest::newRow("declared larger than it is") << bookPackage(good, [&](QByteArray& zip) {
            Fixture::declareSize(zip, db, quint32(good.size() + 1000));
        }) << int(Defaults) << "is damaged (wrong CRC)";
        QTest::newRow("no free space") << bookPackage(good) << int(NoFreeSpace) << "free disk space";
        QTest::newRow("disk fills up") << bookPackage(good) << int(DiskFillsUp) << "free disk space";

        // Members that are no plain files, or not named as one.
        QTest::newRow("cover is a link")
            << bookPackage(good, [&](QByteArray& zip) { Fixture::declareUnixMode(zip, cover, 0120777); })
            << int(Defaults) << "as a link or a special file";
        // Unpacked as named, the member would land one folder above its target. The same name is
        // in the signed list, so a valid signature does not excuse it.
        QTest::newRow("path in a member name") << package({{db, good}, {QStringLiteral("../00001.jpg"), "x"}})
                                               << int(Defaults) << "no valid description";
        QTest::newRow("member twice")
            << package({{db, good}, {cover, "x"}, {cover, "x"}}) << int(Defaults) << "no valid description";

        // Files that are no database.
        QTest::newRow("empty database")
            << bookPackage(QByteArray()) << int(Defaults) << "holds no book database";
        {
            const QString file = path(QStringLiteral("keyed.db"));
            Vesk::Db::Database::Options keyed;
            keyed.key = QByteArray(32, 'k');
            // The handle is a temporary that ends with this statement, so it is released before
            // the file is read for the row. The key is not put in the package.
            Vesk::Db::Database::open(file, Vesk::Db::Database::ReadWrite | Vesk::Db::Database::Create, keyed)
                ->execute(
                    QStringLiteral("CREATE TABLE Story (id INTEGER PRIMARY KEY, type TEXT, name TEXT)"));
            QTest::newRow("encrypted database")
                << bookPackage(readFile(file)) << int(Defaults) << "holds no book database";
        }
        // The header is still there, so this passes for a database at first sight. That is why the
        // message differs from the one for an empty file.
        QTest::newRow("truncated to half")
            << bookPackage(good.left(good.size() / 2)) << int(Defaults) << "is damaged";
        {
            // SQLite's file header is 100 bytes long. Keeping it and filling up to the old length
            // with noise gives a file that only its pages betray; the fixed seed makes the noise
            // the same on every run.
            QByteArray noise = good.left(100);
            QRandomGenerator random(7);
            while (noise.size() < good.size())
                noise.append(char(random.bounded(256)));
            QTest::newRow("random bytes after the header")
                << bookPackage(noise) << int(Defaults) << "is damaged";
        }

        {
            // Section 2's record says its title is longer than the record:
            // its pages are sound, and it fails only when the row is read.
            QByteArray record = good;
            // The length 6 is given because the pattern contains a zero byte, at which a plain C
            // string would end. "Chapter" is a literal of its own because its C would otherwise be
            // read as part of the hex escape.
            const int at = record.indexOf(QByteArray("\x06\x00\x1b\x09\x19\x01", 6) + "Chapter");
            // Guards the assignment below: if the builder ever writes this record differently, the
            // search gives -1 and the test stops here instead of changing some other byte.
            QVERIFY(at > 0);
            // In SQLite's record format an odd type code n from 13 up means text of (n - 13) / 2
            // bytes. The old 0x19 is 25, the six UTF-8 bytes of the title; 0x7f is 127 and claims
            // 57 bytes, more than the record has.
            record[at + 4] = char(0x7f);
            QTest::newRow("record longer than its cell")
                << bookPackage(record) << int(Defaults) << "is damaged";
        }

        // The journal mode is kept in the database header, so it outlasts the connection that set
        // it and travels with the file into the package.
        QTest::newRow("database in write-ahead-log mode")
            << bookPackage(database({}, {QStringLiteral("PRAGMA journal_mode = WAL")})) << int(Defaults)
            << "is damaged";

        // Databases the store cannot read through.
        QTest::newRow("missing table")
            << bookPackage(database({}, {QStringLiteral("DROP TABLE tableofContent")})) << int(Defaults)
            << "lacks parts";
        // The table is made again with one column, so looking for table names finds nothing wrong;
        // the columns have to be checked too.
        QTest::newRow("missing column")
            << bookPackage(database({}, {QStringLiteral("DROP TABLE PageLayout"),
                                         QStringLiteral("CREATE TABLE PageLayout (Id integer)")}))
            << int(Defaults) << "lacks parts";
        // This row and the five after it each break a single reference. The other ids on the line
        // exist, as item 1 does here, so a row fails if its own check is dropped.
        QTest::newRow("dangling page break")
            << bookPackage(database(QStringLiteral("break page=9 item=1 offset=0\n"))) << int(Defaults)
            << "refers to parts";
        QTest::newRow("break in a missing item")
            << bookPackage(database(QStringLiteral("break page=1 item=99 offset=3\n"))) << int(Defaults)
            << "refers to parts";
        QTest::newRow("item of a missing story")
            << bookPackage(database(QStringLiteral("item 9 story=7 section=1 : x\n"))) << int(Defaults)
            << "refers to parts";
        QTest::newRow("item of a missing section")
            << bookPackage(database(QStringLiteral("item 9 story=1 section=7 : x\n"))) << int(Defaults)
            << "refers to parts";
        QTest::newRow("contents entry of a missing item")
            << bookPackage(database(QStringLiteral("toc 3 level=1 item=99 : x\n"))) << int(Defaults)
            << "refers to parts";
        QTest::newRow("page of a missing layout")
            << bookPackage(database(QStringLiteral("page 3 layout=5\n"))) << int(Defaults)
            << "refers to parts";
        // Differs from the valid MainText only in the case of one letter, so the type names must
        // be compared exactly.
        QTest::newRow("unknown story type") << bookPackage(database(QStringLiteral("story 3 Maintext\n")))
                                            << int(Defaults) << "kinds of text";
        QTest::newRow("unknown section type")
            << bookPackage(database(QStringLiteral("section 9 Chapitre 9\n"))) << int(Defaults)
            << "kinds of text";
        // 8 has parent 9 and 9 has parent 8, so climbing from either never reaches a section
        // without a parent. The next row is the shortest loop, an entry that is its own parent, in
        // the contents table.
        QTest::newRow("sections in a loop")
            << bookPackage(
                   database(QStringLiteral("section 8 Chapter 8 parent=9\nsection 9 Chapter 9 parent=8\n")))
            << int(Defaults) << "nested in a loop";
        QTest::newRow("contents entry its own parent")
            << bookPackage(database(QStringLiteral("toc 5 level=1 parent=5 : x\n"))) << int(Defaults)
            << "nested in a loop";
        {
            QString deep;
            // Makes sections 10 to 309, 300 in all. The first hangs from section 1 and each later
            // one from the one before, so there is no loop and every parent exists: only the depth
            // is left to refuse.
            for (int i = 10; i < 310; ++i)
                deep += QStringLiteral("section %1 Chapter %1 parent=%2\n").arg(i).arg(i == 10 ? 1 : i - 1);
            QTest::newRow("sections 300 deep")
                << bookPackage(database(deep)) << int(Defaults) << "too deeply";
        }

        // Stored code.
        QTest::newRow("trigger") << bookPackage(database(
                                        {}, {QStringLiteral("CREATE TRIGGER t AFTER INSERT ON Story BEGIN "
                                                            "DELETE FROM DocItem; END")}))
                                 << int(Defaults) << "stored commands";
        // This view only selects from an existing table. It is refused all the same, so what
        // counts is that a view is there and not what it does.
        QTest::newRow("view") << bookPackage(
                                     database({}, {QStringLiteral("CREATE VIEW v AS SELECT * FROM Page")}))
                              << int(Defaults) << "stored commands";
        QTest::newRow("table replaced by a view that never ends")
            << bookPackage(
                   database({}, {QStringLiteral("DROP TABLE Page"),
                                 QStringLiteral("CREATE VIEW Page AS WITH RECURSIVE n(Id) AS (SELECT 1 "
                                                "UNION ALL SELECT Id + 1 FROM n) SELECT Id, NULL AS "
                                                "SerialNo, NULL AS Number, NULL AS PageLayoutId FROM n")}))
            << int(Defaults) << "stored commands";
        // An expression in an index is evaluated whenever SQLite maintains or checks the index,
        // and so is the WHERE condition in the next row. Plain indexes on columns stay allowed, as
        // the good book has some.
        QTest::newRow("index on an expression")
            << bookPackage(database({}, {QStringLiteral("CREATE INDEX e ON Story (length(name))")}))
            << int(Defaults) << "stored commands";
        QTest::newRow("index with a condition")
            << bookPackage(database({}, {QStringLiteral("CREATE INDEX c ON Story (name) WHERE type = 'x'")}))
            << int(Defaults) << "stored commands";
        // Two indexes of one table that hold each other's entries: every page
        // is sound, and only the full integrity check sees it.
        QTest::newRow("indexes that do not match their table")
            << bookPackage(database(
                   {}, {QStringLiteral("PRAGMA writable_schema = ON"),
                        QStringLiteral(
                            "UPDATE sqlite_master SET rootpage = CASE name WHEN 'DocItem_StoryId' THEN "
                            "(SELECT rootpage FROM sqlite_master WHERE name = 'DocItem_SectionId') ELSE "
                            "(SELECT rootpage FROM sqlite_master WHERE name = 'DocItem_StoryId') END "
                            "WHERE name IN ('DocItem_StoryId', 'DocItem_SectionId')")}))
            << int(Defaults) << "is damaged";
        // A virtual table is run by a module's code instead of being read from pages of its own,
        // so it falls under the same refusal as triggers and views.
        QTest::newRow("virtual table")
            << bookPackage(database({}, {QStringLiteral("CREATE VIRTUAL TABLE words USING fts3(a)")}))
            << int(Defaults) << "stored commands";
    }

    void refusedAndNothingChanges()
    {
        QFETCH(QString, file);
        QFETCH(int, limits);
        QFETCH(QString, message);
        // Taken anew for each row. The two checks below make sure that it really holds the library
        // file and the installed book, since two empty snapshots would also compare equal.
        const QMap<QString, QByteArray> before = Fixture::snapshot();
        QVERIFY(before.contains(QStringLiteral("library.db")));
        QVERIFY(before.contains(QStringLiteral("Books/00001_001.db")));

        ImportResult result;
        if (limits == Defaults) {
            result = LibraryService::getInstance()->importPackage(file);
        } else {
            // The callback stands for the library's recording step and would accept the book, so
            // the refusal can come only from the importer. `this->` is needed because the fetched
            // variable hides the function of the same name.
            result = PackageImporter::import(
                file, [](const BookPackage&, const QString&, QString*) { return true; },
                this->limits(limits));
        }
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(message), qPrintable(result.message));
        // The user reads what is wrong; SQLite's words and statements go
        // to the log only.
        for (const char* technical : {"SELECT", "sqlite", "SQLite", "malformed", "(in:", "not persistent"})
            QVERIFY2(!result.message.contains(QLatin1String(technical)), qPrintable(result.message));
        // The detail is looked for only when the import went through the library; the direct calls
        // above bypass it. An empty detail has nothing to log.
        if (limits == Defaults && !result.detail.isEmpty())
            QVERIFY2(importLog().contains(result.detail), qPrintable(result.detail));
        QCOMPARE(Fixture::snapshot(), before);
        // Even a refused package must leave no folder behind in the staging root, so a leftover
        // fails the row that caused it.
        QVERIFY(QDir(PackageImporter::stagingRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }

    // What the checks let in, the store reads: the good book, nested
    // sections and all, and one made in the store's own table layout.
    void soundBooksPass()
    {
        // Both books have the id of the volume already installed, so this also shows that a sound
        // package may replace a book.
        for (const QByteArray& book : {database(), database(QStringLiteral("layout mapping\n"))}) {
            const ImportResult result = LibraryService::getInstance()->importPackage(bookPackage(book));
            QVERIFY2(result.ok, qPrintable(result.message + QLatin1String(" / ") + result.detail));
        }
    }

    // Run in a child process: the import is killed once its files are in
    // place, before the library records the book.
    void childKilledWhileRecording()
    {
        if (!qEnvironmentVariableIsSet("VESK_TEST_CHILD"))
            QSKIP("runs in the child of killedImportIsUndone");
        // The callback runs after the files are moved into place and before anything is recorded.
        // SIGKILL cannot be caught, so no destructor or cleanup code runs and the disk stays as a
        // crash would leave it.
        PackageImporter::import(Vesk::Testing::testHome() + QStringLiteral("/kill.mbk"),
                                [](const BookPackage&, const QString&, QString*) -> bool {
                                    ::raise(SIGKILL);
                                    // Never reached; it is there because the lambda has to return
                                    // a bool.
                                    return false;
                                });
        // Reached when the importer refuses the package and so never calls the callback. The child
        // then ends in the ordinary way, and the parent's check of the result fails.
        QFAIL("the import outlived its kill");
    }

    void killedImportIsUndone()
    {
        if (qEnvironmentVariableIsSet("VESK_TEST_CHILD"))
            QSKIP("the parent's part");
        const QString home = Vesk::Testing::testHome();
        // Has to be written before the child starts, because the child's initTestCase reads it to
        // accept the package below.
        QVERIFY(Vesk::Testing::writeTestFile(home + QStringLiteral("/key.der"), m_key.publicKeyDer()));
        // The package differs from the installed volume in its database and cover and adds p1.jpg,
        // so undoing it means both bringing old files back and removing a new one.
        QVERIFY(QFile::copy(
            package({{QStringLiteral("00001_001.db"), database(QStringLiteral("extra marker : new\n"))},
                     {QStringLiteral("00001.jpg"), "a new cover"},
                     {QStringLiteral("p1.jpg"), "a picture"}}),
            home + QStringLiteral("/kill.mbk")));
        const QMap<QString, QByteArray> before = Fixture::snapshot();

        QString output;
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("childKilledWhileRecording")}, &output), -3);
        // The new files are in place, unrecorded, and the old ones aside.
        QVERIFY(Fixture::snapshot() != before);
        // The one folder left is what the killed import could not clear away; the checks after the
        // restart expect it to be gone.
        QCOMPARE(QDir(PackageImporter::stagingRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

        // Earlier versions left their staging folders in the books folder.
        QVERIFY(QDir().mkpath(Settings::getBooksPath() + QStringLiteral(".import-abc123")));
        QVERIFY(QDir().mkpath(Settings::getBooksPath() + QStringLiteral(".replaced-def456")));
        QVERIFY(Vesk::Testing::writeTestFile(Settings::getBooksPath() + QStringLiteral(".replaced-def456/0"),
                                             "old"));

        // The next start of the library puts everything back, and says so
        // in the log only.
        LibraryService::setInstance(std::make_shared<LibraryService>());
        // A new service object stands for a restart of the program. Opening it must find the
        // interrupted import and undo it before the library is used.
        QVERIFY(LibraryService::getInstance()->open());
        QCOMPARE(Fixture::snapshot(), before);
        QVERIFY(QDir(PackageImporter::stagingRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        // The leftover folders begin with a dot, so QDir::Hidden is needed; without it the list
        // would be empty even if they were still there.
        QVERIFY(QDir(Settings::getBooksPath())
                    .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
        // The old volume had no such picture, so there is nothing to restore over it: the undo has
        // to delete it.
        QVERIFY(!QFileInfo::exists(Settings::getBookImagesFolder(QStringLiteral("00001")) +
                                   QStringLiteral("/p1.jpg")));
        const QString log = importLog();
        QVERIFY2(log.contains(QLatin1String("what it had moved was put back")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String(".replaced-def456")), qPrintable(log));
    }
};

} // namespace

VESK_TEST_APPLESS_MAIN(HostilePackagesTest)
#include "tst_hostilepackages.moc"
