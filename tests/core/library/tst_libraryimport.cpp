#include "cipher/AbstractFactoryCrypto.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/library/LibraryService.h"
#include "core/settings/Settings.h"
#include "document/odb/Document.h"
#include "document/odb/DocumentFactory.h"
#include "PackageFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookBuilder.h"
#include "tools/bookbuilder/BookPackageWriter.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using Vesk::Settings;
using Vesk::Library::LibraryService;
namespace Doc = Vesk::Document;

namespace {

const char* const bookSource = R"(# a small volume
info id=%1_001 series=%1 modified=2019/05/07 : کتاب نمونه
story 1 MainText
section 1 Volume 1 : جلد یکم
item 1 story=1 section=1 : %2
item 2 story=1 section=1 : بند دوم
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
)";

// The text of the first item of a volume, opened as the reader opens it.
QString firstItemText(const QString& documentId)
{
    try {
        const auto book = Doc::IDocumentFactory::instance()->createReusableDocument(documentId);
        if (!book)
            return QStringLiteral("(not found)");
        const auto item = book->getItemById(QStringLiteral("1"));
        return item ? item->getContext() : QStringLiteral("(no item)");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

class LibraryImportTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    Fixture::TestKey m_key;
    QTemporaryDir m_dir;
    QString m_package;
    QString m_pem;

    QString file(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

    // The signed package of volume 1 of `series`, its first item `text`.
    QString package(const QString& series, const QString& text)
    {
        const QString name = series + QStringLiteral("_001-") + QString::number(qHash(text));
        const QString db = m_dir.filePath(name + QStringLiteral(".db"));
        QFile::remove(db);
        Vesk::Tools::buildBook(QString::fromUtf8(bookSource).arg(series, text), db);
        const QString path = m_dir.filePath(name + QStringLiteral(".mbk"));
        Vesk::Tools::writeBookPackage(db, file(QStringLiteral("cover.jpg"), "a cover"),
                                      {file(QStringLiteral("p1.jpg"), "a picture")}, path,
                                      Vesk::Tools::signerFromPemFile(m_pem));
        return path;
    }

    static bool imported(const QString& package)
    {
        const auto result = LibraryService::getInstance()->importPackage(package);
        if (!result.ok)
            qWarning("%s", qPrintable(result.message + QLatin1String(" / ") + result.detail));
        return result.ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LoadQCAInstance());
        Settings::setPackagePublicKey(m_key.publicKeyDer());
        Doc::ODB::DocumentFactory::instance()->setIdToDocumentMapFunc(
            [](const QString& id) { return Settings::getDocumentFilePath(id); });

        // The builder writes the book and its package; its signer reads a
        // PEM key as the command line does.
        m_pem = m_dir.filePath(QStringLiteral("key.pem"));
        QCA::PrivateKey key = QCA::KeyGenerator().createRSA(1024);
        QVERIFY(key.toPEMFile(m_pem));
        Settings::setPackagePublicKey(key.toPublicKey().toDER());
        m_package = package(QStringLiteral("00001"), QStringLiteral("متن <b>نمونه</b>"));
    }

    void importRecordsTheBook()
    {
        QSignalSpy updated(Vesk::ApplicationController::instance(),
                           &Vesk::ApplicationController::libraryDataUpdated);
        auto* library = LibraryService::getInstance();
        library->import({m_package});
        QCOMPARE(updated.count(), 1);

        const auto series = library->getSeries(QStringLiteral("00001"));
        QVERIFY(series);
        QCOMPARE(series->title, QStringLiteral("کتاب نمونه"));
        QCOMPARE(series->language, QStringLiteral("fa"));
        QCOMPARE(series->serialCount, 1);
        QVERIFY(QFileInfo::exists(series->coverPath));
        QCOMPARE(series->coverPath, Settings::getBookCoverImage(QStringLiteral("00001"), false));

        const auto volume = library->getDocument(QStringLiteral("00001_001"));
        QVERIFY(volume);
        QCOMPARE(volume->seriesId, QStringLiteral("00001"));
        QCOMPARE(volume->format, int(Doc::DocumentFormat::Mbk));
        QCOMPARE(volume->filePath, Settings::getDocumentFilePath(QStringLiteral("00001_001")));
        QCOMPARE(volume->modifiedDate, QDate(2019, 5, 7));
        QVERIFY(volume->downloaded);
        QCOMPARE(library->getDocumentsBySeries(QStringLiteral("00001")).size(), 1);
        QCOMPARE(library->getDownloadedSeries(), QStringList{QStringLiteral("00001")});
        QCOMPARE(library->getNumberOfDownloadedVolumesBySeriesId(QStringLiteral("00001")), 1);
        QVERIFY(library->isDocumentDownloaded(QStringLiteral("00001_001")));
        QVERIFY(!library->isDocumentDownloaded(QStringLiteral("00002_001")));
        QVERIFY(!library->getSeries(QStringLiteral("00002")));
    }

    // The imported volume opens through the document factory, answers the
    // metadata getters and finds its pictures.
    void theImportedBookOpens()
    {
        const auto document = Doc::IDocumentFactory::instance()->createDocument(QStringLiteral("00001_001"),
                                                                                Doc::DocumentFormat::Mbk);
        QVERIFY(document);
        QCOMPARE(document->getId(), QStringLiteral("00001_001"));
        QCOMPARE(document->getTitle(Doc::TitleType::Main), QStringLiteral("کتاب نمونه"));
        QCOMPARE(document->getSeriesInfo()->getId(), QStringLiteral("00001"));
        QCOMPARE(document->getModifiedDate(), QDate(2019, 5, 7));
        QCOMPARE(document->getFormat(), Doc::DocumentFormat::Mbk);
        QCOMPARE(document->getPageCount(), 1);

        const QUrl picture = document->getImage(QStringLiteral("p1"));
        QVERIFY(picture.isLocalFile());
        QFile image(picture.toLocalFile());
        QVERIFY(image.open(QIODevice::ReadOnly));
        QCOMPARE(image.readAll(), QByteArray("a picture"));
        for (const char* outside : {"../00001/p1", "../../Books/00001_001", "a/b", ""})
            QVERIFY2(document->getImage(QString::fromUtf8(outside)).isEmpty(), outside);
    }

    void aRefusedPackageLeavesTheLibraryAsItWas()
    {
        // The package of another key.
        QVector<Fixture::Entry> entries{
            {QStringLiteral("00001_001.db"), QByteArray("SQLite format 3\0x", 17)}};
        const QByteArray comment = Vesk::Library::PackageDescription::build(
            Fixture::documentXml(), Fixture::listOf(entries), m_key.signer());
        QVERIFY(Fixture::makeZip(m_dir.filePath(QStringLiteral("foreign.mbk")), comment, entries));

        auto* library = LibraryService::getInstance();
        const auto before = library->getDocument(QStringLiteral("00001_001"));
        QSignalSpy updated(Vesk::ApplicationController::instance(),
                           &Vesk::ApplicationController::libraryDataUpdated);
        const auto result = library->importPackage(m_dir.filePath(QStringLiteral("foreign.mbk")));
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QStringLiteral("signature")), qPrintable(result.message));
        library->import({m_dir.filePath(QStringLiteral("foreign.mbk"))});
        QCOMPARE(updated.count(), 0);
        const auto after = library->getDocument(QStringLiteral("00001_001"));
        QCOMPARE(after->info, before->info);
        QCOMPARE(library->getDocumentsBySeries(QStringLiteral("00001")).size(), 1);

        QFile log(Settings::getUserDataPath() + QStringLiteral("import.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray lines = log.readAll();
        QVERIFY(lines.contains("Imported"));
        QVERIFY(lines.contains("Refused"));
    }

    // A volume removed from the library and imported again in the same run
    // opens from its new file, however it was held before; the other
    // volume, left in place, reads on.
    void aRemovedBookImportedAgainOpens_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("before");
        QTest::newRow("never opened") << "00011"
                                      << "none";
        QTest::newRow("opened, let go") << "00012"
                                        << "released";
        QTest::newRow("opened, closed") << "00013"
                                        << "closed";
        QTest::newRow("opened, still held") << "00014"
                                            << "held";
        QTest::newRow("opened on a thread") << "00015"
                                            << "thread";
    }
    void aRemovedBookImportedAgainOpens()
    {
        QFETCH(QString, series);
        QFETCH(QString, before);
        auto* library = LibraryService::getInstance();
        const QString id = series + QStringLiteral("_001");
        QVERIFY(imported(package(series, QStringLiteral("نخست"))));
        QVERIFY(imported(package(QStringLiteral("00002"), QStringLiteral("کتاب دیگر"))));
        QCOMPARE(firstItemText(QStringLiteral("00002_001")), QStringLiteral("کتاب دیگر"));

        std::shared_ptr<Doc::IDocument> held;
        std::weak_ptr<Doc::IDocument> former;
        if (before != QLatin1String("none")) {
            held = Doc::IDocumentFactory::instance()->createReusableDocument(id);
            QVERIFY(held);
            if (before == QLatin1String("thread")) {
                QString read;
                std::unique_ptr<QThread> thread(
                    QThread::create([&] { read = held->getItemById(QStringLiteral("1"))->getContext(); }));
                thread->start();
                thread->wait();
                QCOMPARE(read, QStringLiteral("نخست"));
            }
            QCOMPARE(held->getItemById(QStringLiteral("1"))->getContext(), QStringLiteral("نخست"));
            former = held;
            if (before == QLatin1String("closed"))
                held->close();
            if (before != QLatin1String("held"))
                held.reset();
        }

        QString error;
        QVERIFY2(library->deleteBooks({series}, &error), qPrintable(error));
        // Nothing but a holder of its own keeps the document of the removed file.
        QCOMPARE(former.expired(), !held);
        QVERIFY(!Doc::IDocumentFactory::instance()->createReusableDocument(id));
        QVERIFY(imported(package(series, QStringLiteral("دوم"))));
        QCOMPARE(firstItemText(id), QStringLiteral("دوم"));
        QCOMPARE(firstItemText(QStringLiteral("00002_001")), QStringLiteral("کتاب دیگر"));
        if (held) {
            // Its holder still reads the file it was opened on; closing it
            // leaves the new file's document where it is.
            QCOMPARE(held->getItemById(QStringLiteral("1"))->getContext(), QStringLiteral("نخست"));
            const auto current = Doc::IDocumentFactory::instance()->createReusableDocument(id);
            held->close();
            held.reset();
            QCOMPARE(Doc::IDocumentFactory::instance()->createReusableDocument(id), current);
            QCOMPARE(firstItemText(id), QStringLiteral("دوم"));
        }

        // Imported over itself, the volume is read from its newest file.
        QVERIFY(imported(package(series, QStringLiteral("سوم"))));
        QCOMPARE(firstItemText(id), QStringLiteral("سوم"));
        QVERIFY2(library->deleteBooks({series, QStringLiteral("00002")}, &error), qPrintable(error));
    }

    // A removed volume takes its research databases, which only place in
    // the book the notes the notes' own database keeps, and their folder
    // with them; a file of anything else keeps the folder.
    void aRemovedBookLeavesNoResearchFolder_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<bool>("research");
        QTest::addColumn<QString>("other");
        QTest::newRow("opened only") << "00031" << false << QString();
        QTest::newRow("with its research database") << "00032" << true << QString();
        QTest::newRow("with another file") << "00033" << true << "mine.txt";
    }
    void aRemovedBookLeavesNoResearchFolder()
    {
        QFETCH(QString, series);
        QFETCH(bool, research);
        QFETCH(QString, other);
        auto* library = LibraryService::getInstance();
        const QString id = series + QStringLiteral("_001");
        QVERIFY(imported(package(series, QStringLiteral("نخست"))));
        const QString folder = Settings::getResearchFolder(id);
        {
            const auto book = std::dynamic_pointer_cast<Doc::ODB::Document>(
                Doc::IDocumentFactory::instance()->createReusableDocument(id));
            QVERIFY(book);
            QVERIFY(QFileInfo(folder).isDir());
            if (research)
                book->getResearchTransaction().commitIfOwner();
            book->close();
        }
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files).size(), research ? 1 : 0);
        if (!other.isEmpty())
            QVERIFY(Vesk::Testing::writeTestFile(folder + other, "the user's"));

        QString error;
        QVERIFY2(library->deleteBooks({series}, &error), qPrintable(error));
        QCOMPARE(QFileInfo::exists(folder), !other.isEmpty());
        if (!other.isEmpty())
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{other});
    }
};

} // namespace

VESK_TEST_MAIN(LibraryImportTest)
#include "tst_libraryimport.moc"
