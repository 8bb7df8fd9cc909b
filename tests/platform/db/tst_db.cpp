#include "core/base/EnumNameTable.h"
#include "platform/db/Database.h"
#include "platform/db/Object.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaCatalog.h"
#include "platform/db/SqlCipher.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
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
        db->execute(QStringLiteral("INSERT INTO T (id, t, b) VALUES (?, ?, ?)"),
                    {1, QString(), QByteArray()});
        db->execute(QStringLiteral("INSERT INTO T (id, t, b) VALUES (?, ?, ?)"),
                    {2, QString(QLatin1String("")), QByteArray("\0x", 2)});
        db->execute(QStringLiteral("INSERT INTO T (id, t, b) VALUES (?, ?, ?)"), {3, hostile, QByteArray()});
        db->execute(QStringLiteral("INSERT INTO T (id, t) VALUES (?, ?)"), {4, QStringLiteral("کتاب")});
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
        const Query where = col(QStringLiteral("T"), QStringLiteral("id")) > 1;
        QCOMPARE(where.statement(QStringLiteral("SELECT x FROM T"), QStringLiteral("\n")),
                 QStringLiteral("SELECT x FROM T\nWHERE \"T\".\"id\">?"));
        const Query order = Query("ORDER BY") + col(QStringLiteral("T"), QStringLiteral("id"));
        QCOMPARE(order.statement(QStringLiteral("SELECT x FROM T"), QStringLiteral(" ")),
                 QStringLiteral("SELECT x FROM T ORDER BY \"T\".\"id\""));
        QCOMPARE(Query().statement(QStringLiteral("SELECT x FROM T"), QStringLiteral(" "),
                                   QStringLiteral("LIMIT 1")),
                 QStringLiteral("SELECT x FROM T LIMIT 1"));
        QCOMPARE(col(QStringLiteral("T"), QStringLiteral("id")).in({}).text(), QStringLiteral("1=0"));
    }

    void eachThreadHasItsOwnConnection()
    {
        auto db = makeTable(QStringLiteral("threads.db"));
        Connection* mine = &db->connection();
        QCOMPARE(&db->connection(), mine);
        Connection* theirs = nullptr;
        int rowsSeen = -1;
        QThread* thread = QThread::create([&] {
            theirs = &db->connection();
            rowsSeen = db->select(QStringLiteral("SELECT count(*) FROM T")).first().value(0).toInt();
        });
        thread->start();
        thread->wait();
        delete thread;
        QVERIFY(theirs && theirs != mine);
        QCOMPARE(rowsSeen, 0);
    }

    void transactionsNestAndRollBack()
    {
        auto db = makeTable(QStringLiteral("tx.db"));
        {
            TransactionManager outer(db->begin());
            db->execute(QStringLiteral("INSERT INTO T (id) VALUES (1)"));
            {
                // A second transaction on the same connection joins the first.
                TransactionManager inner(db->begin());
                QVERIFY(!inner.transaction().finalized());
                db->execute(QStringLiteral("INSERT INTO T (id) VALUES (2)"));
                inner.commitIfOwner();
            }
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
        QCOMPARE(db->select(QStringLiteral("SELECT count(*) FROM T")).first().value(0).toInt(), 1);

        // A manager that does not own its transaction leaves it open.
        Transaction t(db->begin());
        {
            TransactionManager tm(t, false);
        }
        QVERIFY(!t.finalized());
        t.rollback();
        QVERIFY(t.finalized());
    }

    void readOnlyDatabasesRefuseWrites()
    {
        makeTable(QStringLiteral("ro.db"));
        auto db = Database::open(path("ro.db"), Database::ReadOnly);
        QVERIFY_EXCEPTION_THROWN(db->execute(QStringLiteral("INSERT INTO T (id) VALUES (1)")),
                                 DatabaseException);
        QCOMPARE(db->select(QStringLiteral("SELECT count(*) FROM T")).first().value(0).toInt(), 0);
    }

    void schemaCatalogRunsDropsInReverseThenCreates()
    {
        QStringList log;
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
        SchemaCatalog::add(QStringLiteral("testschema"), QStringLiteral("A"), entry(QStringLiteral("A")));
        SchemaCatalog::add(QStringLiteral("testschema"), QStringLiteral("B"), entry(QStringLiteral("B")));
        QCOMPARE(SchemaCatalog::entries(QStringLiteral("testschema")), (QStringList{"A", "B"}));
        auto db = Database::open(path("schema.db"), Database::ReadWrite | Database::Create);
        SchemaCatalog::createSchema(*db, QStringLiteral("testschema"));
        QCOMPARE(log, (QStringList{"dropB1", "dropA1", "dropB2", "dropA2", "createA1", "createB1"}));
        QCOMPARE(db->select(QStringLiteral("SELECT count(*) FROM sqlite_master")).first().value(0).toInt(),
                 2);
        QVERIFY_EXCEPTION_THROWN(SchemaCatalog::createSchema(*db, QStringLiteral("nothing")), Exception);
    }

    void enumNamesAreExact()
    {
        enum class Colour
        {
            Red,
            Green
        };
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
        QCOMPARE(key.size(), 32);
        const QString file = path("keyed.db");
        {
            Database::Options options;
            options.key = key;
            auto db = Database::open(file, Database::ReadWrite | Database::Create, options);
            db->execute(QStringLiteral("CREATE TABLE T (x TEXT)"));
            db->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {QStringLiteral("secret")});
        }
        QVERIFY(isDbEncrypted(file));
        QVERIFY(!isDbEncrypted(path("values.db")));

        Database::Options right;
        right.key = key;
        auto reopened = Database::open(file, Database::ReadOnly, right);
        QCOMPARE(reopened->select(QStringLiteral("SELECT x FROM T")).first().value(0).toString(),
                 QStringLiteral("secret"));
        Database::Options wrong;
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
        openSqlCipherDatabase(qdb, QStringLiteral("keyed"), file, false);
        QSqlQuery q(qdb);
        QVERIFY(q.exec(QStringLiteral("SELECT x FROM T")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("secret"));
        q = QSqlQuery();
        qdb.close();
        qdb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("keyed"));

        qputenv("VESK_TEST_DB_KEY", "not the key");
        QVERIFY_EXCEPTION_THROWN(openSqlCipherDatabase(qdb, QStringLiteral("wrong"), file, false),
                                 DatabaseException);
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("wrong")));
        QVERIFY_EXCEPTION_THROWN(
            openSqlCipherDatabase(qdb, QStringLiteral("missing"), path("none.db"), false), DatabaseException);
        QVERIFY(!QFileInfo::exists(path("none.db")));
        qunsetenv("VESK_TEST_DB_KEY");
    }
};

VESK_TEST_MAIN(TestDb)
#include "tst_db.moc"
