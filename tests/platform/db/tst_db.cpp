/*
 * Tests the SQLite layer from single values up to whole user files: binding, query building,
 * connections per thread, nested transactions, schema creation, encryption, and the recovery of
 * damaged files. All slots work in one temporary folder and mostly use their own file names. The
 * encryption tests steer the key through environment variables, which hold for the whole process,
 * so their order matters. The last tests cover UserDatabase, which opens a file, runs the owner's
 * check on it, and moves a file it cannot use aside with a report to a handler.
 */
#include "core/base/EnumNameTable.h"
#include "platform/db/Database.h"
#include "platform/db/Object.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaCatalog.h"
#include "platform/db/SqlCipher.h"
#include "platform/db/Transaction.h"
#include "platform/db/UserDatabase.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <QTemporaryDir>
#include <QThread>

using namespace Vesk;
using namespace Vesk::Db;

class TestDb : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The name must be new to the folder, which all slots share: CREATE TABLE fails if T is
    // already there.
    std::shared_ptr<Database> makeTable(const QString& name)
    {
        auto db = Database::open(path(name), Database::ReadWrite | Database::Create);
        db->execute(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, t TEXT, b BLOB)"));
        return db;
    }

private slots:
    void missingFileIsAClearError()
    {
        try {
            // Without the Create flag a file that is not there is an error, and the text checked
            // below is SQLite's own.
            Database::open(path("missing.db"), Database::ReadOnly);
            QFAIL("no error");
        } catch (const DatabaseException& e) {
            QVERIFY(QString::fromStdString(e.what()).contains(QLatin1String("unable to open database file")));
        }
    }

    void valuesAreBoundAndReadBack()
    {
        auto db = makeTable(QStringLiteral("values.db"));
        const QString hostile = QStringLiteral("x'); DROP TABLE T; --");
        // A null QString and a null QByteArray are bound as NULL, whereas the empty but not null
        // string in the next row is stored as ''.
        db->execute(QStringLiteral("INSERT INTO T (id, t, b) VALUES (?, ?, ?)"),
                    {1, QString(), QByteArray()});
        // The length is given because the bytes start with a zero, at which a plain C string would
        // end.
        db->execute(QStringLiteral("INSERT INTO T (id, t, b) VALUES (?, ?, ?)"),
                    {2, QString(QLatin1String("")), QByteArray("\0x", 2)});
        db->execute(QStringLiteral("INSERT INTO T (id, t, b) VALUES (?, ?, ?)"), {3, hostile, QByteArray()});
        db->execute(QStringLiteral("INSERT INTO T (id, t) VALUES (?, ?)"), {4, QStringLiteral("کتاب")});
        // The column has TEXT affinity, so SQLite turns the bound integer 17 into text.
        db->execute(QStringLiteral("INSERT INTO T (id, t) VALUES (?, ?)"), {5, 17});

        const auto rows = db->select(QStringLiteral("SELECT id, t, b FROM T ORDER BY id"));
        QCOMPARE(rows.size(), 5);
        QVERIFY(rows[0][1].toString().isNull()); // NULL reads as a null string
        QVERIFY(rows[0][2].toByteArray().isNull());
        QCOMPARE(rows[0][2].toInt(), 0);          // and as 0
        QVERIFY(!rows[1][1].toString().isNull()); // '' is not NULL
        QCOMPARE(rows[1][2].toByteArray(), QByteArray("\0x", 2));
        QCOMPARE(rows[2][1].toString(), hostile); // text stays data
        QCOMPARE(rows[3][1].toString(), QStringLiteral("کتاب"));
        QCOMPARE(rows[4][1].toString(), QStringLiteral("17")); // an integer read as text

        // A condition carries its values beside the text.
        const Query q = col(QStringLiteral("T"), QStringLiteral("t")) == hostile;
        QCOMPARE(q.text(), QStringLiteral("\"T\".\"t\"=?"));
        QCOMPARE(db->select(q.statement(QStringLiteral("SELECT id FROM T"), QStringLiteral(" ")), q.values())
                     .size(),
                 1);
    }

    void conditionsTakeWhereUnlessTheyBringAClause()
    {
        // A bare condition gets a WHERE in front, with the given separator before it. One that
        // brings its own clause, such as ORDER BY, is appended as it is, and an empty one leaves
        // just the tail.
        const Query where = col(QStringLiteral("T"), QStringLiteral("id")) > 1;
        QCOMPARE(where.statement(QStringLiteral("SELECT x FROM T"), QStringLiteral("\n")),
                 QStringLiteral("SELECT x FROM T\nWHERE \"T\".\"id\">?"));
        const Query order = Query("ORDER BY") + col(QStringLiteral("T"), QStringLiteral("id"));
        QCOMPARE(order.statement(QStringLiteral("SELECT x FROM T"), QStringLiteral(" ")),
                 QStringLiteral("SELECT x FROM T ORDER BY \"T\".\"id\""));
        QCOMPARE(Query().statement(QStringLiteral("SELECT x FROM T"), QStringLiteral(" "),
                                   QStringLiteral("LIMIT 1")),
                 QStringLiteral("SELECT x FROM T LIMIT 1"));
        // An empty list has nothing to match, so the condition becomes one that is false for every
        // row.
        QCOMPARE(col(QStringLiteral("T"), QStringLiteral("id")).in({}).text(), QStringLiteral("1=0"));
    }

    void eachThreadHasItsOwnConnection()
    {
        auto db = makeTable(QStringLiteral("threads.db"));
        Connection* mine = &db->connection();
        // Asking twice on the same thread must give the same connection; the other thread below
        // has to get a different one.
        QCOMPARE(&db->connection(), mine);
        Connection* theirs = nullptr;
        // Starts at -1 so that a query that never ran cannot pass for the expected count of 0.
        int rowsSeen = -1;
        QThread* thread = QThread::create([&] {
            theirs = &db->connection();
            rowsSeen = db->select(QStringLiteral("SELECT count(*) FROM T")).first().value(0).toInt();
        });
        thread->start();
        // The lambda writes to local variables by reference, so they may be read only after the
        // thread has ended.
        thread->wait();
        delete thread;
        QVERIFY(theirs && theirs != mine);
        QCOMPARE(rowsSeen, 0);
    }

    void transactionsNestAndRollBack()
    {
        auto db = makeTable(QStringLiteral("tx.db"));
        {
            // The outer manager owns the transaction. The inner one joins it, so its
            // commitIfOwner() commits nothing, and rows 1 and 2 both vanish when the outer one
            // ends without a commit.
            TransactionManager outer(db->begin());
            db->execute(QStringLiteral("INSERT INTO T (id) VALUES (1)"));
            {
                // A second transaction on the same connection joins the first.
                TransactionManager inner(db->begin());
                QVERIFY(!inner.transaction().finalized());
                db->execute(QStringLiteral("INSERT INTO T (id) VALUES (2)"));
                inner.commitIfOwner();
            }
            // Still open although the inner manager has called commitIfOwner() and gone out of
            // scope.
            QVERIFY(db->connection().inTransaction());
            QVERIFY(Transaction::hasCurrent());
        } // the owner ends without commit: rolled back
        QVERIFY(!Transaction::hasCurrent());
        QCOMPARE(db->select(QStringLiteral("SELECT count(*) FROM T")).first().value(0).toInt(), 0);
        {
            TransactionManager tm(db->begin());
            db->execute(QStringLiteral("INSERT INTO T (id) VALUES (3)"));
            tm.commitIfOwner();
        }
        // Row 3 is the only one: it was committed by its owner, while the two before it were
        // rolled back.
        QCOMPARE(db->select(QStringLiteral("SELECT count(*) FROM T")).first().value(0).toInt(), 1);

        // A manager that does not own its transaction leaves it open.
        Transaction t(db->begin());
        {
            // With false the manager takes no ownership, so its end neither commits nor rolls
            // back, and t has to be ended by hand.
            TransactionManager tm(t, false);
        }
        QVERIFY(!t.finalized());
        t.rollback();
        QVERIFY(t.finalized());
    }

    void readOnlyDatabasesRefuseWrites()
    {
        // The returned handle is dropped at once; what the test needs is the file with its empty
        // table.
        makeTable(QStringLiteral("ro.db"));
        auto db = Database::open(path("ro.db"), Database::ReadOnly);
        QVERIFY_EXCEPTION_THROWN(db->execute(QStringLiteral("INSERT INTO T (id) VALUES (1)")),
                                 DatabaseException);
        QCOMPARE(db->select(QStringLiteral("SELECT count(*) FROM T")).first().value(0).toInt(), 0);
    }

    void schemaCatalogRunsDropsInReverseThenCreates()
    {
        QStringList log;
        // Builds a callback that logs each call and returns whether it wants another pass.
        // Dropping asks for a second pass after the first and does its DROP there, while creating
        // is done in pass 1 and asks for no more.
        auto entry = [&log](const QString& name) {
            return [&log, name](Database& db, unsigned short pass, bool drop) {
                log << QStringLiteral("%1%2%3")
                           .arg(drop ? QLatin1String("drop") : QLatin1String("create"), name)
                           .arg(pass);
                if (!drop && pass == 1)
                    db.execute(QStringLiteral("CREATE TABLE %1 (x)").arg(name));
                if (drop && pass == 2)
                    db.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
                return drop && pass == 1;
            };
        };
        // Entries go into a static catalogue and not into a database, so they outlive this test.
        // The schema name of its own keeps them apart from others.
        SchemaCatalog::add(QStringLiteral("testschema"), QStringLiteral("A"), entry(QStringLiteral("A")));
        SchemaCatalog::add(QStringLiteral("testschema"), QStringLiteral("B"), entry(QStringLiteral("B")));
        QCOMPARE(SchemaCatalog::entries(QStringLiteral("testschema")), (QStringList{"A", "B"}));
        auto db = Database::open(path("schema.db"), Database::ReadWrite | Database::Create);
        SchemaCatalog::createSchema(*db, QStringLiteral("testschema"));
        // A was added first, so it is dropped last and created first. Both entries finish drop
        // pass 1 before pass 2 starts, which lets one entry prepare for the removal of another.
        QCOMPARE(log, (QStringList{"dropB1", "dropA1", "dropB2", "dropA2", "createA1", "createB1"}));
        QCOMPARE(db->select(QStringLiteral("SELECT count(*) FROM sqlite_master")).first().value(0).toInt(),
                 2);
        // A schema name without entries is an error and does not quietly give an empty schema.
        QVERIFY_EXCEPTION_THROWN(SchemaCatalog::createSchema(*db, QStringLiteral("nothing")), Exception);
    }

    void enumNamesAreExact()
    {
        enum class Colour
        {
            Red,
            Green
        };
        // The table is given qualified names but works with the part after the scope: Green
        // converts, Colour::Green does not. Case counts, and an empty string matches nothing.
        const EnumNameTable<Colour> table{{Colour::Red, "Colour::Red"}, {Colour::Green, "Colour::Green"}};
        QCOMPARE(table.value(QStringLiteral("Green")), Colour::Green);
        QCOMPARE(table.name(Colour::Red), QStringLiteral("Red"));
        for (const char* bad : {"green", "Colour::Green", ""}) {
            try {
                table.value(QByteArray(bad));
                QFAIL(bad);
            } catch (const std::runtime_error& e) {
                QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("the conversion failed"));
            }
        }
    }

    void encryptedDatabasesNeedTheRightKey()
    {
        // A key made for this run only.
        qputenv("VESK_TEST_DB_KEY", QUuid::createUuid().toByteArray());
        const QByteArray key = KeyProvider::key();
        // The variable's text has 38 characters, so the key is derived from it and not simply
        // copied.
        QCOMPARE(key.size(), 32);
        const QString file = path("keyed.db");
        {
            // The block closes the database before the file is examined and opened again.
            Database::Options options;
            options.key = key;
            auto db = Database::open(file, Database::ReadWrite | Database::Create, options);
            db->execute(QStringLiteral("CREATE TABLE T (x TEXT)"));
            db->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {QStringLiteral("secret")});
        }
        QVERIFY(isDbEncrypted(file));
        // This file comes from valuesAreBoundAndReadBack, which runs earlier, and was written
        // without a key.
        QVERIFY(!isDbEncrypted(path("values.db")));

        Database::Options right;
        right.key = key;
        auto reopened = Database::open(file, Database::ReadOnly, right);
        QCOMPARE(reopened->select(QStringLiteral("SELECT x FROM T")).first().value(0).toString(),
                 QStringLiteral("secret"));
        Database::Options wrong;
        // A SHA-256 hash has 32 bytes like the right key, so it is refused for its value and not
        // for its length.
        wrong.key = QCryptographicHash::hash("another", QCryptographicHash::Sha256);
        try {
            Database::open(file, Database::ReadOnly, wrong);
            QFAIL("a wrong key was accepted");
        } catch (const DatabaseException& e) {
            QVERIFY(QString::fromLatin1(e.what()).startsWith(QLatin1String("not a database or wrong key")));
        }
        // Without a key the file is not readable either.
        auto plain = Database::open(file, Database::ReadOnly);
        QVERIFY_EXCEPTION_THROWN(plain->select(QStringLiteral("SELECT x FROM T")), DatabaseException);

        // Qt's driver runs on the same SQLite, under both names.
        QVERIFY(sqlCipherAvailable());
        QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("SQLITECIPHER")));
        QSqlDatabase qdb;
        // This function is not handed a key; it finds the one from the environment, as the change
        // of the variable further down shows.
        openSqlCipherDatabase(qdb, QStringLiteral("keyed"), file, false);
        QSqlQuery q(qdb);
        QVERIFY(q.exec(QStringLiteral("SELECT x FROM T")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("secret"));
        // Query and handle must both let go of the connection before removeDatabase(), or Qt warns
        // that it is still in use.
        q = QSqlQuery();
        qdb.close();
        qdb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("keyed"));

        qputenv("VESK_TEST_DB_KEY", "not the key");
        QVERIFY_EXCEPTION_THROWN(openSqlCipherDatabase(qdb, QStringLiteral("wrong"), file, false),
                                 DatabaseException);
        // A failed open must not leave its connection name registered, or the next attempt under
        // that name would clash with it.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("wrong")));
        QVERIFY_EXCEPTION_THROWN(
            openSqlCipherDatabase(qdb, QStringLiteral("missing"), path("none.db"), false), DatabaseException);
        // A missing file is an error here too, and asking for it must not create one.
        QVERIFY(!QFileInfo::exists(path("none.db")));
        qunsetenv("VESK_TEST_DB_KEY");
    }

    // A plain file is encrypted in place and keeps its rows; one that is no
    // database, or without a key, stays as it was.
    // The key file: the one the installation carries in its data folder
    // (the build tree is laid out as one), unless VESK_DB_KEY_FILE names
    // another or, empty, none.
    void keyFileComesWithTheInstallation()
    {
        const QByteArray named = qgetenv("VESK_DB_KEY_FILE");
        const QString installed = Vesk::Testing::buildRoot() + QStringLiteral("/Data/vesk-db.key");
        // Compared as QFileInfo, so that two spellings of the same path count as equal.
        QCOMPARE(QFileInfo(KeyProvider::installedKeyFile()), QFileInfo(installed));
        // Three states are told apart: an unset variable means the installed key file, an empty
        // one no file at all, and a path is returned as given.
        qunsetenv("VESK_DB_KEY_FILE");
        QCOMPARE(KeyProvider::keyFile(), KeyProvider::installedKeyFile());
        qputenv("VESK_DB_KEY_FILE", QByteArray(""));
        QCOMPARE(KeyProvider::keyFile(), QString());
        qputenv("VESK_DB_KEY_FILE", "/elsewhere/key");
        QCOMPARE(KeyProvider::keyFile(), QStringLiteral("/elsewhere/key"));
        qputenv("VESK_DB_KEY_FILE", named);
    }

    void plainDatabasesAreEncryptedInPlace()
    {
        qputenv("VESK_TEST_DB_KEY", QUuid::createUuid().toByteArray());
        const QString file = path("plain.db");
        {
            // Opened without options and therefore written as a plain file, even though a key is
            // set in the environment.
            auto db = Database::open(file, Database::ReadWrite | Database::Create);
            db->execute(QStringLiteral("CREATE TABLE T (x TEXT)"));
            db->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {QStringLiteral("kept")});
        }
        QVERIFY(!isDbEncrypted(file));
        QVERIFY(encryptDB(file));
        QVERIFY(isDbEncrypted(file));
        // No working copy may remain beside the database once the encryption has succeeded.
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".encrypting")));
        // A file that is already encrypted counts as success, so callers may repeat the call; the
        // row is read afterwards to show that it survived both.
        QVERIFY(encryptDB(file));
        {
            // The block ends the query and the handle, so that removeDatabase() after it finds the
            // connection unused.
            QSqlDatabase qdb;
            openSqlCipherDatabase(qdb, QStringLiteral("encrypted"), file, false);
            QSqlQuery q(qdb);
            QVERIFY(q.exec(QStringLiteral("SELECT x FROM T")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("kept"));
            q = QSqlQuery();
            qdb.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("encrypted"));

        const QString junk = path("junk.db");
        const QByteArray bytes("SQLite format 3\0this is no database at all, only text", 56);
        {
            QFile f(junk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // The junk begins with SQLite's own header text, so a look at the start of the file is not
        // enough to tell that it is no database. The call must fail and leave the bytes alone.
        QVERIFY(!encryptDB(junk));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        // A missing file is a failure and is not created by the attempt.
        QVERIFY(!encryptDB(path("absent.db")));
        QVERIFY(!QFileInfo::exists(path("absent.db")));

        const QString second = path("plain2.db");
        Database::open(second, Database::ReadWrite | Database::Create)->execute(QStringLiteral("CREATE TABLE T (x)"));
        // With neither source of a key left, encryptDB() must fail and keep the file plain. Both
        // settings stay like this for the slots that follow.
        qunsetenv("VESK_TEST_DB_KEY");
        qputenv("VESK_DB_KEY_FILE", QByteArray("")); // names no key
        QVERIFY(!encryptDB(second));
        QVERIFY(!isDbEncrypted(second));
    }

    // A user's file that cannot be used is kept aside byte for byte and a
    // fresh one takes its place; one that is only busy is never moved.
    void damagedUserFilesAreKeptAside_data()
    {
        QTest::addColumn<QString>("damage");
        for (const char* d :
             {"random bytes", "truncated", "header only", "pages overwritten", "other tables", "encrypted"})
            QTest::newRow(d) << QString::fromLatin1(d);
    }
    void damagedUserFilesAreKeptAside()
    {
        QFETCH(QString, damage);
        // Each row gets its own file, for example user-random-bytes.db, as the folder is shared by
        // all rows.
        const QString file = path("user-" + QString(damage).replace(' ', '-') + ".db");
        // The owner's check: its table, made when missing.
        const UserDatabase::Check check = [](Database& db) {
            db.execute(
                QStringLiteral("CREATE TABLE IF NOT EXISTS Notes (id INTEGER PRIMARY KEY, text TEXT)"));
            return hasTables(db, {QStringLiteral("Notes")}) && !hasTables(db, {QStringLiteral("Strange")});
        };
        {
            auto db = UserDatabase::open(file, "Your notes", check);
            // Puts the 400 inserts into one commit. With 200 characters in each, the rows take
            // some 80,000 bytes, so the file has many pages and the damage below hits real data.
            TransactionManager unit(db->begin());
            for (int i = 0; i < 400; ++i)
                db->execute(QStringLiteral("INSERT INTO Notes (text) VALUES (?)"),
                            {QString(200, QChar('n'))});
            unit.commitIfOwner();
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray good = f.readAll();
        QByteArray bad;
        if (damage == "random bytes") {
            for (int i = 0; i < 8192; ++i)
                bad.append(char(QRandomGenerator::global()->bounded(256)));
        } else if (damage == "truncated") {
            bad = good.left(good.size() / 2);
        } else if (damage == "header only") {
            // The header of an SQLite file is exactly 100 bytes long, so this leaves a valid start
            // with no content.
            bad = good.left(100);
        } else if (damage == "pages overwritten") {
            bad = good;
            // Changes every seventh byte from 4096 on; the header before that stays good, so the
            // damage shows only when the later part is read.
            for (int i = 4096; i < bad.size(); i += 7)
                bad[i] = char(0xA5);
        } else if (damage == "encrypted") {
            // The plain file is removed first, so that the one made in its place is encrypted from
            // its first byte, under a key that this program does not have.
            f.close();
            QFile::remove(file);
            Database::Options keyed;
            keyed.key = QCryptographicHash::hash("someone else's", QCryptographicHash::Sha256);
            Database::open(file, Database::ReadWrite | Database::Create, keyed)
                ->execute(QStringLiteral("CREATE TABLE Notes (id INTEGER PRIMARY KEY)"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            bad = f.readAll();
        } else if (damage == "other tables") {
            f.close();
            // The file stays valid, and Notes keeps its rows; the extra table alone makes the
            // check refuse it.
            Database::open(file, Database::ReadWrite)->execute(QStringLiteral("CREATE TABLE Strange (x)"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            bad = f.readAll();
        }
        // Cutting the open file to nothing also moves the position back to 0, so the damaged bytes
        // start at the beginning.
        f.resize(0);
        f.write(bad);
        f.close();

        QList<SetAside> reports;
        UserDatabase::setReportHandler([&reports](const SetAside& a) { reports << a; });
        auto db = UserDatabase::open(file, "Your notes", check);
        // The handler is kept beyond this call and refers to a local list, so it has to be taken
        // off before that list is gone.
        UserDatabase::setReportHandler({});
        // None of the 400 rows shows: the caller gets a new file in which the check has just made
        // an empty table.
        QCOMPARE(db->select(QStringLiteral("SELECT count(*) FROM Notes")).value(0).value(0).toInt(), 0);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].path, file);
        QCOMPARE(reports[0].what, QStringLiteral("Your notes"));
        QFile kept(reports[0].keptAs);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // For the recovery of data the kept file must equal the damaged one exactly, whatever was
        // tried on it while opening.
        QCOMPARE(kept.readAll(), bad);
    }

    // A new user file gets its whole schema in one commit, as every start
    // after it finds it; a check that fails half way leaves no table behind.
    void newUserFilesAreMadeInOneCommit()
    {
        const QString file = path("user-new.db");
        // The check fails just before statement 2, when A and B have already been created. Both
        // must be undone, which takes one transaction around the whole check.
        int failAfter = 2;
        const UserDatabase::Check check = [&failAfter](Database& db) {
            const QStringList statements{
                QStringLiteral("CREATE TABLE IF NOT EXISTS A (id INTEGER PRIMARY KEY, name TEXT)"),
                QStringLiteral(
                    "CREATE TABLE IF NOT EXISTS B (id INTEGER PRIMARY KEY, a INTEGER REFERENCES A(id))"),
                QStringLiteral("CREATE INDEX IF NOT EXISTS B_a_i ON B (a)"),
                QStringLiteral("CREATE TABLE IF NOT EXISTS C (id INTEGER PRIMARY KEY)")};
            for (int i = 0; i < statements.size(); ++i) {
                if (i == failAfter)
                    db.execute(QStringLiteral("INSERT INTO Missing VALUES (1)"));
                db.execute(statements.at(i));
            }
            return hasTables(db, {QStringLiteral("A"), QStringLiteral("B")});
        };
        // Reads the four bytes at offset 24 of the SQLite header, the change counter, which goes
        // up with each commit that changes the file when no write-ahead log is used. It gives the
        // number of commits without opening a connection.
        const auto changeCounter = [&file] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) && f.seek(24) ? f.read(4).toHex() : QByteArray();
        };
        QList<SetAside> reports;
        UserDatabase::setReportHandler([&reports](const SetAside& a) { reports << a; });
        QVERIFY_EXCEPTION_THROWN(UserDatabase::open(file, "Your notes", check), DatabaseException);
        // The failed check leaves a file that can be opened, but with an empty schema.
        QCOMPARE(Database::open(file, Database::ReadOnly)
                     ->select(QStringLiteral("SELECT count(*) FROM sqlite_master"))
                     .value(0)
                     .value(0)
                     .toInt(),
                 0);

        // No index equals -1, so now all four statements run.
        failAfter = -1;
        auto db = UserDatabase::open(file, "Your notes", check);
        UserDatabase::setReportHandler({});
        // Neither attempt may have set the file aside: an error in the owner's own statements is
        // no damage to the file.
        QVERIFY(reports.isEmpty());
        // A counter of 1 means that three tables and an index were written in a single commit.
        QCOMPARE(changeCounter(), QByteArray("00000001"));
        QVERIFY(hasTables(*db, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        // The counter is a fair measure only with a rollback journal, which the mode "delete"
        // confirms. The value 2 for synchronous is FULL.
        QCOMPARE(db->select(QStringLiteral("PRAGMA journal_mode")).value(0).value(0).toString(),
                 QStringLiteral("delete"));
        QCOMPARE(db->select(QStringLiteral("PRAGMA synchronous")).value(0).value(0).toInt(), 2);
        // Opening it again writes nothing.
        db.reset();
        // All statements say IF NOT EXISTS and find everything in place, so the counter stays at
        // 1.
        UserDatabase::open(file, "Your notes", check);
        QCOMPARE(changeCounter(), QByteArray("00000001"));
    }

    void busyUserFilesStayWhereTheyAre()
    {
        const QString file = path("user-busy.db");
        const UserDatabase::Check check = [](Database& db) {
            db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Notes (id INTEGER PRIMARY KEY)"));
            return true;
        };
        UserDatabase::open(file, "Your notes", check);
        // Another connection holds the write lock.
        auto other = Database::open(file, Database::ReadWrite);
        // Outside write-ahead mode an exclusive transaction keeps other connections from reading
        // as well as from writing.
        other->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        Database::Options quick;
        // Shortens the wait for the lock to 50 milliseconds, so the refusal comes soon.
        quick.busyMs = 50;
        QList<SetAside> reports;
        UserDatabase::setReportHandler([&reports](const SetAside& a) { reports << a; });
        // A locked file may be perfectly good, so the caller gets the error, and the file is
        // neither moved nor replaced.
        QVERIFY_EXCEPTION_THROWN(UserDatabase::open(file, "Your notes", check, quick), DatabaseException);
        UserDatabase::setReportHandler({});
        other->execute(QStringLiteral("ROLLBACK"));
        QVERIFY(reports.isEmpty());
        // The pattern would also find a copy kept aside under a longer name or a journal left
        // over; the database has to be the sole match.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList({"user-busy.db*"}), QStringList{"user-busy.db"});
    }

    // Reports made before the program can show them wait for its handler.
    void reportsWaitForTheirHandler()
    {
        const QString file = path("user-early.db");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A page full of the letter x is no database, so opening the file sets it aside while no
        // handler is there to be told.
        f.write(QByteArray(4096, 'x'));
        f.close();
        UserDatabase::setReportHandler({});
        UserDatabase::open(file, "Your library", [](Database&) { return true; });
        QStringList seen;
        // The waiting report is handed over during this call, as the handler is taken off again
        // before the list is checked.
        UserDatabase::setReportHandler([&seen](const SetAside& a) { seen << a.what; });
        UserDatabase::setReportHandler({});
        QCOMPARE(seen, QStringList{"Your library"});
    }
};

VESK_TEST_MAIN(TestDb)
#include "tst_db.moc"
