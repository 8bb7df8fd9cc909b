// The user's own databases under random damage: whatever was done to the
// file (random bytes, truncation, flipped bytes, someone else's key), each
// owner opens it without an exception reaching the caller; a file that could
// not be used is kept aside as it was, and the next opening is clean.
#include "core/library/DownloadDatabase.h"
#include "core/library/LibraryService.h"
#include "core/research/NoteManager.h"
#include "platform/db/Database.h"
#include "platform/db/UserDatabase.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <functional>

using namespace Vesk;

namespace {

// The seed is printed, so that a failing case can be run again.
QRandomGenerator g_random;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray mutate(const QByteArray& good, int kind)
{
    QByteArray bad = good;
    switch (kind) {
    case 0: // random bytes of a random length
        bad.resize(int(g_random.bounded(1, 3 * good.size())));
        for (char& c : bad)
            c = char(g_random.bounded(256));
        break;
    case 1: // cut short
        bad.truncate(int(g_random.bounded(good.size())));
        break;
    case 2: // a few bytes changed anywhere, the header included
        for (int i = 0, n = int(g_random.bounded(1, 20)); i < n; ++i)
            bad[int(g_random.bounded(good.size()))] = char(g_random.bounded(256));
        break;
    default: // one page overwritten
    {
        const int page = 4096;
        const int at = int(g_random.bounded(qMax(1, good.size() / page))) * page;
        for (int i = at; i < qMin(bad.size(), at + page); ++i)
            bad[i] = char(g_random.bounded(256));
    }
    }
    return bad;
}

// Someone else's key: the file is a database we cannot read.
QByteArray encrypted(const QString& scratch)
{
    QFile::remove(scratch);
    Db::Database::Options keyed;
    keyed.key = QCryptographicHash::hash("not ours", QCryptographicHash::Sha256);
    Db::Database::open(scratch, Db::Database::ReadWrite | Db::Database::Create, keyed)
        ->execute(QStringLiteral("CREATE TABLE T (x)"));
    return readAll(scratch);
}

} // namespace

class TestUserFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        g_random.seed(seed);
        Db::UserDatabase::setReportHandler(
            [this](const Db::SetAside& aside) { m_keptAside << aside.keptAs; });
    }

    void randomDamage_data()
    {
        QTest::addColumn<QString>("owner");
        for (const char* owner : {"library", "notes", "downloads", "pagemarks"})
            QTest::newRow(owner) << QString::fromLatin1(owner);
    }
    void randomDamage()
    {
        QFETCH(QString, owner);
        const QString folder = Testing::testHome() + QStringLiteral("/") + owner;
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/user.db");

        // Opens the file as its owner does at start, and reads from it.
        std::function<void()> open;
        if (owner == "library") {
            open = [] {
                Library::LibraryService::setInstance(std::make_shared<Library::LibraryService>());
                QVERIFY(Library::LibraryService::getInstance()->open());
                Library::LibraryService::getInstance()->readLibrary();
            };
            // The service keeps its file in the user's data folder.
            QFile::remove(Library::LibraryService::databasePath());
        } else if (owner == "notes") {
            open = [path] {
                auto manager = std::make_shared<Research::NoteManager>(path);
                manager->database()->select(QStringLiteral("SELECT count(*) FROM \"Note\""));
            };
        } else if (owner == "pagemarks") {
            open = [path] { Library::PageMarkStore(path).marks(QStringLiteral("00001_001")); };
        } else {
            open = [path] {
                UI::DownloadDatabase list(path);
                QVERIFY(list.openDb());
                TransactionManager unit = list.getTransaction();
                list.all();
            };
        }
        const QString file = owner == "library" ? Library::LibraryService::databasePath() : path;

        // A file with some content, the starting point of every damage.
        open();
        {
            auto db = Db::Database::open(file, Db::Database::ReadWrite);
            db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filler (x TEXT)"));
            for (int i = 0; i < 200; ++i)
                db->execute(QStringLiteral("INSERT INTO Filler VALUES (?)"), {QString(100, QChar('f'))});
        }
        const QByteArray good = readAll(file);
        QVERIFY(good.size() > 8192);

        for (int round = 0; round < 80; ++round) {
            const QByteArray bad =
                round == 0 ? encrypted(folder + QStringLiteral("/scratch.db")) : mutate(good, round % 4);
            writeAll(file, bad);
            m_keptAside.clear();
            try {
                open();
            } catch (const std::exception& e) {
                QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(e.what()))));
            }
            if (QTest::currentTestFailed())
                return;
            // What could not be used is kept as it was; the next opening is clean.
            for (const QString& kept : qAsConst(m_keptAside)) {
                QCOMPARE(readAll(kept), bad);
                QFile::remove(kept);
            }
            m_keptAside.clear();
            open();
            QVERIFY2(m_keptAside.isEmpty(), qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    // Damage that keeps the tables and renames a column passes SQLite's
    // own check; the library's first read of it failed.
    void lostColumn()
    {
        const auto openLibrary = [] {
            Library::LibraryService::setInstance(std::make_shared<Library::LibraryService>());
            QVERIFY(Library::LibraryService::getInstance()->open());
            Library::LibraryService::getInstance()->readLibrary();
        };
        const QString file = Library::LibraryService::databasePath();
        QFile::remove(file);
        openLibrary();
        Library::LibraryService::setInstance(nullptr);

        QByteArray bytes = readAll(file);
        const QByteArray name = "\"downloaded\" INTEGER";
        QVERIFY(bytes.contains(name));
        bytes.replace(name, "\"downloadeX\" INTEGER");
        keptAsideWhenOpened(file, bytes, openLibrary);
        Library::LibraryService::setInstance(nullptr);
    }

    // A header naming a schema format SQLite does not know: SQLite calls it
    // a plain error, not damage, and it reached the caller.
    void unknownSchemaFormat()
    {
        const QString path = Testing::testHome() + QStringLiteral("/format/user.db");
        const auto open = notesOpener(path);
        QByteArray bytes = readAll(path);
        QVERIFY(bytes.size() > 100);
        bytes[47] = char(9); // the schema format number's low byte
        keptAsideWhenOpened(path, bytes, open);
    }

    // A schema row whose overflow pointer names a page past the largest a
    // file may have: SQLite reports "database or disk is full" when the
    // opening check reads it, which is damage, not a full disk.
    void schemaPastTheLastPage()
    {
        const QString path = Testing::testHome() + QStringLiteral("/pastend/user.db");
        const auto open = notesOpener(path);
        // A table whose statement is too long for one page: its schema row
        // ends on the first page with the number of the page holding the rest.
        Db::Database::open(path, Db::Database::ReadWrite)
            ->execute(
                QStringLiteral("CREATE TABLE Long (x TEXT DEFAULT '%1')").arg(QString(6000, QChar('~'))));
        QByteArray bytes = readAll(path);
        const int pageSize = (uchar(bytes.at(16)) << 8) | uchar(bytes.at(17));
        const int pointer = bytes.left(pageSize).lastIndexOf("~~~~~~~~") + 8;
        QVERIFY(pointer > 8 && pointer + 4 <= pageSize);
        const int next = qFromBigEndian<qint32>(bytes.constData() + pointer);
        QVERIFY2(next > 1 && next <= bytes.size() / pageSize, qPrintable(QString::number(next)));
        qToBigEndian<qint32>(0x50000000, bytes.data() + pointer);
        keptAsideWhenOpened(path, bytes, open);
    }

private:
    // A fresh notes file at `path`, made as the research notes make it, and
    // how they open it.
    static std::function<void()> notesOpener(const QString& path)
    {
        QDir(QFileInfo(path).path()).removeRecursively();
        QDir().mkpath(QFileInfo(path).path());
        const auto open = [path] {
            auto manager = std::make_shared<Research::NoteManager>(path);
            manager->database()->select(QStringLiteral("SELECT count(*) FROM \"Note\""));
        };
        open();
        return open;
    }

    // Writes the damaged bytes to the file and opens it: no exception
    // reaches the caller, and the file is kept aside as it was written.
    void keptAsideWhenOpened(const QString& file, const QByteArray& bytes, const std::function<void()>& open)
    {
        writeAll(file, bytes);
        m_keptAside.clear();
        try {
            open();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(m_keptAside.size(), 1);
        QCOMPARE(readAll(m_keptAside.first()), bytes);
        QFile::remove(m_keptAside.first());
    }

    QStringList m_keptAside;
};

VESK_TEST_MAIN(TestUserFiles)
#include "tst_userfiles.moc"
