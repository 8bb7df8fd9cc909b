// The whole-catalogue run of a sync and its pieces: the list file, the
// narrowing, the export, and a catalogue with a broken page.
#include "core/controller/ApplicationController.h"
#include "core/library/LibraryService.h"
#include "core/library/StoreSync.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/WebDouble.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

using Vesk::Library::StoreSync;
using Vesk::Service::Content::Data::Book;

namespace {

// Drives StoreSync from its single steps up to a full run. Hand-made Book records go straight
// through narrow, buildModel and writeCatalogue, while catalogueRun serves JSON pages from a
// WebDouble and waits for the model to arrive by signal. The two builders at the top feed these
// halves, book() with records and page() with page bodies, and both give a book one volume, so
// books and exported lines can be counted against each other.
Book book(const QString& id, bool free, int price, bool subscribed)
{
    Book b;
    b.id = id;
    b.title = "Title " + id;
    b.free = free;
    b.price = price;
    b.inSubscription = subscribed;
    Vesk::Service::Content::Data::Document v;
    v.id = id + "_001";
    v.format = 2;
    b.volumes << v;
    return b;
}

// Keeps the order of the books, so a comparison with the result also checks that narrowing does
// not reorder the catalogue.
QStringList ids(const QVector<Book>& books)
{
    QStringList list;
    for (const Book& b : books)
        list << b.id;
    return list;
}

QByteArray page(const QStringList& seriesIds)
{
    QJsonArray books;
    for (const QString& id : seriesIds)
        books << QJsonObject{{"id", id},
                             {"title", "T " + id},
                             {"volumes", QJsonArray{QJsonObject{
                                             {"id", id + "_001"}, {"format", 2}, {"dataVersion", 1}, {"size", 10}}}}};
    return QJsonDocument(QJsonObject{{"books", books}}).toJson(QJsonDocument::Compact);
}

} // namespace

// Qt Test runs the slots in the order they are declared, on one object, so a file that one test
// leaves in m_dir is still there for the next.
class StoreSyncTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void narrowing_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("all") << "" << QStringList{"00012", "00345", "00400", "123456"};
        QTest::newRow("star") << " * " << QStringList{"00012", "00345", "00400", "123456"};
        // Either sign of a free book is enough: 00012 has the flag although its price is 5, and
        // 00345 lacks the flag but costs 0.
        QTest::newRow("free, any case") << "*FREE" << QStringList{"00012", "00345"};
        // Free books stay in this set as well. 00400 joins them by its subscription, and 123456,
        // priced 9 with neither flag, drops out.
        QTest::newRow("subscribed") << "*subscribed" << QStringList{"00012", "00345", "00400"};
        // A mark rather than a path: narrowing() puts the name of the file it has just written in
        // its place.
        QTest::newRow("list file") << "list" << QStringList{"00012", "00345", "123456"};
        // A list that cannot be read keeps no book at all, rather than falling back to the whole
        // catalogue.
        QTest::newRow("missing file") << "/nonexistent/list" << QStringList();
    }
    void narrowing()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, kept);
        // Numbers padded to five digits, blanks trimmed, a line that is no
        // number adds nothing, six digits stay as they are.
        QFile list(m_dir.filePath("list"));
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Text));
        list.write("12\n  345  \nabc\n123456\n");
        list.close();
        if (filter == "list")
            filter = list.fileName();
        const QVector<Book> all{book("00012", true, 5, false), book("00345", false, 0, false),
                                book("00400", false, 9, true), book("123456", false, 9, false)};
        QCOMPARE(ids(StoreSync::narrow(all, filter)), kept);
    }

    // The sizes the list offers, in the interface's language: its digits
    // and decimal separator, and the unit's name.
    void sizesInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("sizes");
        QTest::newRow("fa") << "fa" << QStringList{"۱٫۵ مگابایت", "۲ کیلوبایت", "۵۱۲ بایت", "۱٫۲۵ گیگابایت"};
        QTest::newRow("ar") << "ar" << QStringList{"١٫٥ ميغابايت", "٢ كيلوبايت", "٥١٢ بايت", "١٫٢٥ غيغابايت"};
        QTest::newRow("en") << "en" << QStringList{"1.5 MB", "2 KB", "512 B", "1.25 GB"};
    }
    void sizesInTheLanguage()
    {
        QFETCH(QString, language);
        QTranslator translator;
        QVERIFY(translator.load(Vesk::Testing::buildRoot() + "/Translations/Vesk_" + language + ".qm"));
        QCoreApplication::installTranslator(&translator);
        // Copies the default locale while it is still the old one, for the guard below to put
        // back.
        const QLocale before;
        QLocale::setDefault(QLocale(language));
        // Declared after the translator, so it runs first on leaving and the application never
        // holds a translator that is already destroyed. It also covers a return from a failed
        // check.
        const auto restore = qScopeGuard([&] {
            QCoreApplication::removeTranslator(&translator);
            QLocale::setDefault(before);
        });
        QVector<Book> records;
        // Units step by 1024: 1536 KiB make 1.5 MB and 1280 MiB make 1.25 GB, while 512 stays
        // below the first step and is shown in bytes.
        for (const qint64 bytes :
             {qint64(1536) * 1024, qint64(2048), qint64(512), qint64(1280) * 1024 * 1024}) {
            Book b = book(QString::number(10000 + records.size()), true, 0, false);
            b.volumes.first().bytes = bytes;
            records << b;
        }
        const auto model = StoreSync::buildModel(records, Vesk::Library::SyncSnapshot(), nullptr);
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 1).data().toString().mid(1); // after its direction mark
        QTEST(shown, "sizes");
    }

    // One line per volume under the header; quotes are doubled so that
    // every line keeps its fields.
    void catalogueFile()
    {
        Book b = book("00012", true, 0, false);
        b.title = "Say \"hello\", twice";
        // The same book with a second volume, so its title has to be repeated on a line of its
        // own.
        b.volumes << b.volumes.first();
        b.volumes[1].id = "00012_002";
        const QString path = m_dir.filePath("allbooks.csv");
        QVERIFY(StoreSync::writeCatalogue(path, {b, book("00013", false, 3, false)}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // The header, two volumes of 00012 and one of 00013.
        QCOMPARE(lines.size(), 4);
        // A plain split counts the columns here only because no header name holds a comma; the
        // title in the next line does hold one.
        QCOMPARE(lines.first().split(',').size(), 22);
        QVERIFY(lines.at(1).startsWith("\"00012\",\"Say \"\"hello\"\", twice\",\"\",\"1\",\"2\",\"free\""));
        QVERIFY(lines.at(2).contains("\"00012_002\""));
        QVERIFY(lines.at(3).contains("\"not-free\",\"no-subscription\",\"3\""));
    }

    // The catalogue run over pages of the double: whole, it is exported and
    // handed over; with one page broken, nothing is.
    void catalogueRun()
    {
        Vesk::Testing::WebDouble web;
        web.useAsServiceBase();
        // Attached before the first run so that no signal is missed; its count goes on across both
        // runs.
        QSignalSpy handed(Vesk::ApplicationController::instance(),
                          &Vesk::ApplicationController::importBookInfoModel);
        const auto run = [&](QStringList* refusals) {
            const auto snapshot = Vesk::Library::SyncSnapshot::take(false, QString());
            QObject* context = Vesk::newThreadContext();
            QVERIFY(context);
            // No callback reports the end of a run, so the destruction of its context is taken as
            // the end, whether the run succeeded or was refused.
            bool ended = false;
            connect(context, &QObject::destroyed, this, [&ended] { ended = true; });
            StoreSync::startCatalogue(
                context, snapshot, QString(), m_dir.filePath("allbooks.csv"),
                [refusals](const QString& reason) { *refusals << reason; }, 2);
            QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
        };
        web.setBookList("booklist/1", page({"00100", "00101"}));
        web.setBookList("booklist/1001", page({"00102"}));
        QStringList refusals;
        run(&refusals);
        QVERIFY(refusals.isEmpty());
        // The signal may still be on its way when the context is gone, hence a wait instead of a
        // plain comparison.
        QTRY_COMPARE(handed.count(), 1);
        const auto model = handed.first().first().value<std::shared_ptr<QAbstractItemModel>>();
        QCOMPARE(model->rowCount(), 3);
        QFile file(m_dir.filePath("allbooks.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The header and three volumes, each line closed by its newline.
        QCOMPARE(file.readAll().count('\n'), 4);
        file.close();
        // With the first export gone, a file found after the second run could only have been
        // written by that run.
        QVERIFY(file.remove());

        // Only the second page is replaced; the first is still whole, so its two good books must
        // not be exported on their own.
        web.setBookList("booklist/1001", "{\"books\":[{\"id\":\"../x\"}]}");
        run(&refusals);
        QCOMPARE(refusals.size(), 1);
        QVERIFY(refusals.first().startsWith("page 2"));
        // Leaves time for a late signal, which would raise the count above the one from the first
        // run.
        QTest::qWait(100);
        QCOMPARE(handed.count(), 1);
        QVERIFY(!file.exists());
    }
};

VESK_TEST_MAIN(StoreSyncTest)
#include "tst_storesync.moc"
