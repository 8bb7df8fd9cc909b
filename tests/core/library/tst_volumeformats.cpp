// A volume on disk both as a book database and as a PDF book: each format
// keeps its file and its record through imports, upgrades, removal and an
// import killed midway.

#include "cipher/AbstractFactoryCrypto.h"
#include "core/library/LibraryService.h"
#include "core/library/PackageImporter.h"
#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookBuilder.h"
#include "tools/bookbuilder/BookMetadata.h"
#include "tools/bookbuilder/BookPackageWriter.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QCryptographicHash>
#include <QtCrypto>
#include <QTemporaryDir>

#include <csignal>

using Vesk::Settings;
using Vesk::Library::BookPackage;
using Vesk::Library::ImportResult;
using Vesk::Library::LibraryService;
using Vesk::Library::PackageImporter;
namespace Doc = Vesk::Document;

namespace {

// Puts one volume on disk in two formats and checks, after each import, upgrade, removal or kill,
// which files remain and what the library records. package() builds and signs the input,
// imported() passes it to the current LibraryService, and reopened() replaces that service so that
// the answers come from the database and not from memory. initTestCase has to set the public key
// before any import. For the kill, the program runs itself again: VESK_TEST_CHILD tells the two
// processes apart, and the key and the package pass between them as files in the test home.
QByteArray digest(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array. Even an empty file has a digest of 20
    // bytes, so the two cases stay distinct.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// The result has the type of a volume's filesOnDisk, so the two compare directly and the order in
// which formats were imported does not matter.
QSet<int> formats(std::initializer_list<Doc::DocumentFormat> list)
{
    QSet<int> result;
    for (const auto f : list)
        result.insert(int(f));
    return result;
}

// Installs a new service in place of the current one. A pointer taken from getInstance() earlier
// may no longer be valid, so callers go on with the one returned here.
LibraryService* reopened()
{
    LibraryService::setInstance(std::make_shared<LibraryService>());
    return LibraryService::getInstance();
}

class VolumeFormatsTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    // Must stay below m_qca: members are built in the order they are declared, and QCA has to be
    // initialised before it can make a key. Each process makes its own key, which is why the child
    // needs the parent's public key from a file.
    QCA::PrivateKey m_key = QCA::KeyGenerator().createRSA(1024);
    QTemporaryDir m_dir;
    QString m_pdf;

    // Both formats of a series get the same volume id, 00911 giving 00911_001, and the same title.
    // Only the format differs, so the second import meets the record of the first.
    Vesk::Tools::BookMetadata metadata(const QString& series, const QString& format) const
    {
        Vesk::Tools::BookMetadata m;
        m.series = series;
        m.id = series + QStringLiteral("_001");
        m.serialNo = 1;
        m.serialCount = 1;
        m.title = QStringLiteral("کتاب دو صورت");
        m.format = format;
        return m;
    }

    // A signed package of the volume of `series`: its book database
    // ("mbk") or its PDF book ("pbk").
    QString package(const QString& series, const QString& kind, const QString& text = QStringLiteral("متن"))
    {
        const auto m = metadata(series, kind);
        // The two kinds get separate names, such as 00911_001.mbk and 00911_001.pbk, while a
        // second package of one kind goes to the path of the first.
        const QString path = m_dir.filePath(m.id + QLatin1Char('.') + kind);
        QCA::PrivateKey key = m_key;
        // Signing is not a const operation in QCA, so the lambda is mutable and works on a key of
        // its own.
        auto sign = [key](const QByteArray& bytes) mutable {
            return key.signMessage(bytes, QCA::EMSA3_SHA1);
        };
        // The PDF package is made from the file written by initTestCase; `text` plays no part in
        // it.
        if (kind == QLatin1String("pbk")) {
            Vesk::Tools::writePdfBookPackage(m_pdf, m, QString(), path, sign);
            return path;
        }
        const QString db = m_dir.filePath(m.id + QStringLiteral(".db"));
        // A volume can be packaged more than once with other text, so the database left by the
        // earlier call goes first and the book is built from nothing.
        QFile::remove(db);
        QString xml = QString::fromUtf8(Vesk::Tools::bookMetadataXml(m));
        // The book script is read by lines and the metadata has to fit on its first one; a line
        // break inside the XML would end that entry early.
        xml.replace(QLatin1Char('\n'), QString());
        // Both values go in through one call of arg(), so a percent sign and digit inside the XML
        // are not mistaken for the place of the text.
        Vesk::Tools::buildBook(
            QStringLiteral("extra info : %1\nstory 1 MainText\nsection 1 Chapter 1 : آغاز\n"
                           "item 1 story=1 section=1 : %2\n")
                .arg(xml, text),
            db);
        Vesk::Tools::writeBookPackage(db, QString(), {}, path, sign);
        return path;
    }

    // Logs the reason for a refusal, since the QVERIFY around the call would only report that it
    // was false.
    bool imported(const QString& file)
    {
        const ImportResult result = LibraryService::getInstance()->importPackage(file);
        if (!result.ok)
            qWarning("%s", qPrintable(result.message + QLatin1String(" / ") + result.detail));
        return result.ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LoadQCAInstance());
        QVERIFY(!m_key.isNull());
        Settings::setPackagePublicKey(m_key.toPublicKey().toDER());
        // The child stops here without a PDF of its own: it imports a package the parent has
        // already built, and needs only the key that package was signed for.
        if (qEnvironmentVariableIsSet("VESK_TEST_CHILD")) {
            // The parent's key, so that its package opens here.
            QFile key(Vesk::Testing::testHome() + QStringLiteral("/key.der"));
            QVERIFY(key.open(QIODevice::ReadOnly));
            Settings::setPackagePublicKey(key.readAll());
            return;
        }
        m_pdf = m_dir.filePath(QStringLiteral("book.pdf"));
        QVERIFY(
            Vesk::PdfFixtures::writeTextPdf(m_pdf, {QStringLiteral("page one"), QStringLiteral("page two")}));
    }

    // A library written before volumes had a record per file: each volume
    // on disk gets the record of the file its row names; the index and
    // the rest stay as they were.
    void upgradeFromVersion3()
    {
        // The service is let go before its file is removed, so that the old library is not still
        // in use while a new one is written at the same path.
        LibraryService::setInstance(nullptr);
        QFile::remove(LibraryService::databasePath());
        {
            // The inner block closes this connection before the service opens the same file.
            auto db = Vesk::Db::Database::open(LibraryService::databasePath(),
                                               Vesk::Db::Database::ReadWrite | Vesk::Db::Database::Create);
            // The statements run in this order: tables, then their rows, then the version. The
            // number 3 in user_version marks the file as an older library for the service to
            // upgrade.
            for (const char* sql :
                 {"CREATE TABLE \"Series\" (\"id\" TEXT NOT NULL PRIMARY KEY, \"title\" TEXT, \"shortTitle\" "
                  "TEXT, "
                  "\"language\" TEXT, \"serialCount\" INTEGER NOT NULL DEFAULT 0, \"edition\" TEXT, "
                  "\"coverPath\" TEXT, \"favorite\" INTEGER NOT NULL DEFAULT 0)",
                  "CREATE TABLE \"Document\" (\"id\" TEXT NOT NULL PRIMARY KEY, \"seriesId\" TEXT NOT NULL, "
                  "\"serialNo\" INTEGER NOT NULL DEFAULT 0, \"format\" INTEGER NOT NULL, \"filePath\" TEXT, "
                  "\"downloaded\" INTEGER NOT NULL DEFAULT 0, \"dataVersion\" INTEGER NOT NULL DEFAULT 0, "
                  "\"modifiedDate\" TEXT, \"pageCount\" INTEGER NOT NULL DEFAULT 0, \"info\" TEXT, "
                  "\"importedAt\" INTEGER, \"title\" TEXT)",
                  "CREATE TABLE \"SeriesValue\" (\"seriesId\" TEXT NOT NULL, \"field\" INTEGER NOT NULL, "
                  "\"no\" INTEGER NOT NULL, \"value\" TEXT NOT NULL, PRIMARY KEY (\"seriesId\", \"field\", "
                  "\"no\"))",
                  "CREATE TABLE \"Recent\" (\"seriesId\" TEXT NOT NULL PRIMARY KEY, \"openedAt\" INTEGER NOT "
                  "NULL)",
                  "CREATE TABLE \"IndexedDocument\" (\"documentId\" TEXT NOT NULL PRIMARY KEY, "
                  "\"importedAt\" INTEGER, \"failed\" INTEGER NOT NULL DEFAULT 0)",
                  "CREATE TABLE \"Domain\" (\"id\" INTEGER NOT NULL PRIMARY KEY, \"title\" TEXT NOT NULL "
                  "UNIQUE)",
                  "CREATE TABLE \"DomainBook\" (\"domainId\" INTEGER NOT NULL, \"seriesId\" TEXT NOT NULL, "
                  "PRIMARY KEY (\"domainId\", \"seriesId\"))",
                  "INSERT INTO \"Series\" (\"id\", \"title\", \"serialCount\") VALUES "
                  "('00901', 'text', 1), ('00902', 'pdf', 1), ('00903', 'wanted', 1)",
                  "INSERT INTO \"Document\" (\"id\", \"seriesId\", \"serialNo\", \"format\", \"filePath\", "
                  "\"downloaded\", \"importedAt\") VALUES "
                  "('00901_001', '00901', 1, 2, '/books/00901_001.db', 1, 100), "
                  "('00902_001', '00902', 1, 3, '/pdf/00902_001.pdf', 1, 200), "
                  "('00903_001', '00903', 1, 2, NULL, 0, 300)",
                  "INSERT INTO \"IndexedDocument\" VALUES ('00901_001', 100, 0)", "PRAGMA user_version = 3"})
                db->execute(QString::fromLatin1(sql));
        }
        auto* library = reopened();
        // One volume with a text, one with a PDF, and one that is known but was not downloaded.
        // The paths are bare strings in the rows and this test puts no files there, so the upgrade
        // has to go by the rows alone. The NULL path of 00903_001 is expected back as an empty
        // string.
        const struct
        {
            const char* id;
            QSet<int> onDisk;
            int format;
            const char* path;
        } cases[] = {{"00901_001", formats({Doc::DocumentFormat::Mbk}), 2, "/books/00901_001.db"},
                     {"00902_001", formats({Doc::DocumentFormat::Pbk}), 3, "/pdf/00902_001.pdf"},
                     {"00903_001", {}, 2, ""}};
        for (const auto& c : cases) {
            const auto volume = library->getDocument(QString::fromLatin1(c.id));
            QVERIFY2(volume, c.id);
            QCOMPARE(volume->filesOnDisk, c.onDisk);
            QCOMPARE(volume->format, c.format);
            QCOMPARE(volume->filePath, QString::fromLatin1(c.path));
            QCOMPARE(volume->downloaded, !c.onDisk.isEmpty());
        }
        // The index row of 00901_001 carries the same import time as the volume, 100, and still
        // counts after the upgrade.
        QVERIFY(library->isDocumentIndexed(QStringLiteral("00901_001")));
        // 00902_001 is on disk without an index row, so it is waiting. 00903_001 has no index row
        // either, but with nothing on disk it is not listed.
        QCOMPARE(library->notIndexedDocuments(), QStringList{QStringLiteral("00902_001")});
        // The service is released before the file is opened directly to read the version it left
        // behind.
        LibraryService::setInstance(nullptr);
        auto db = Vesk::Db::Database::open(LibraryService::databasePath(), Vesk::Db::Database::ReadWrite);
        QCOMPARE(db->select(QStringLiteral("PRAGMA user_version")).value(0).value(0).toInt(), 4);
        db.reset();
        QFile::remove(LibraryService::databasePath());
        // The made-up rows are gone with the file, and the tests that follow start from a new
        // library.
        reopened();
    }

    // The second format of a volume comes beside the first, whichever came
    // first: both files stay, the volume opens as text, and the index
    // reads the text once.
    void bothFormatsAreKept_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Each row has a series of its own, so nothing one order of imports leaves behind can
        // affect the other.
        QTest::newRow("text, then PDF") << "00911"
                                        << "mbk"
                                        << "pbk";
        QTest::newRow("PDF, then text") << "00912"
                                        << "pbk"
                                        << "mbk";
    }

    void bothFormatsAreKept()
    {
        QFETCH(QString, series);
        QFETCH(QString, first);
        QFETCH(QString, second);
        auto* library = LibraryService::getInstance();
        const QString id = series + QStringLiteral("_001");
        const QString text = Settings::getDocumentFilePath(id);
        const QString pdf = Settings::getPdfDocumentFilePath(id);

        QVERIFY(imported(package(series, first)));
        // Marked by hand, so that the check further down shows what the second import did to the
        // mark.
        library->setDocumentIndexed(id);
        QVERIFY(imported(package(series, second)));
        QVERIFY(QFileInfo::exists(text));
        QVERIFY(QFileInfo::exists(pdf));
        auto volume = library->getDocument(id);
        QVERIFY(volume);
        QCOMPARE(volume->filesOnDisk, formats({Doc::DocumentFormat::Mbk, Doc::DocumentFormat::Pbk}));
        QVERIFY(volume->isDownloaded(Doc::DocumentFormat::Mbk) &&
                volume->isDownloaded(Doc::DocumentFormat::Pbk));
        // The record points to the text in both orders; a PDF that arrives second does not take
        // over format or path.
        QCOMPARE(volume->format, int(Doc::DocumentFormat::Mbk));
        QCOMPARE(volume->filePath, text);
        // Without a format the count is of volumes, not files: two files of one volume still make
        // 1. With a format, each file counts under its own.
        QCOMPARE(library->getNumberOfDownloadedVolumesBySeriesId(series), 1);
        QCOMPARE(library->getNumberOfDownloadedVolumesBySeriesId(series, Doc::DocumentFormat::Mbk), 1);
        QCOMPARE(library->getNumberOfDownloadedVolumesBySeriesId(series, Doc::DocumentFormat::Pbk), 1);
        // A PDF that came after the text leaves the index as it was; a text
        // that came after the PDF is indexed anew.
        QCOMPARE(library->isDocumentIndexed(id), first == QLatin1String("mbk"));
        // Counting the id, instead of asking whether it is listed, also shows that a volume with
        // two files is not queued twice.
        QCOMPARE(library->notIndexedDocuments().count(id), first == QLatin1String("mbk") ? 0 : 1);

        // A new import of one format replaces that one only.
        const QByteArray pdfBefore = digest(pdf);
        // The text differs from the first import. The PDF's digest, taken just before, shows that
        // replacing the database leaves the other file untouched.
        QVERIFY(imported(package(series, QStringLiteral("mbk"), QStringLiteral("متن تازه"))));
        QCOMPARE(digest(pdf), pdfBefore);
        volume = library->getDocument(id);
        QCOMPARE(volume->filesOnDisk, formats({Doc::DocumentFormat::Mbk, Doc::DocumentFormat::Pbk}));
        QCOMPARE(volume->format, int(Doc::DocumentFormat::Mbk));

        // Removing the series removes both files and both records: a PDF
        // imported afterwards is the volume's only file.
        QString error;
        QVERIFY2(library->deleteBooks({series}, &error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(text));
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(!library->getDocument(id));
        QVERIFY(imported(package(series, QStringLiteral("pbk"))));
        // Read through a new service, so that a text record left in the database by the removal
        // would show up here. `library` is not used after this point.
        volume = reopened()->getDocument(id);
        QCOMPARE(volume->filesOnDisk, formats({Doc::DocumentFormat::Pbk}));
        QCOMPARE(volume->format, int(Doc::DocumentFormat::Pbk));
        QCOMPARE(volume->filePath, pdf);
    }

    // Run in a child process: the import is killed once its files are in
    // place, before the library records the book.
    void childKilledWhileRecording()
    {
        // In an ordinary run this slot must not go further, as the signal below would end the
        // whole test program.
        if (!qEnvironmentVariableIsSet("VESK_TEST_CHILD"))
            QSKIP("runs in the child of killedSecondImportKeepsTheFirst");
        // The callback stands where the library would record the book. SIGKILL cannot be caught,
        // so no destructor or cleanup of the import runs and the disk stays as it was at that
        // moment.
        PackageImporter::import(Vesk::Testing::testHome() + QStringLiteral("/kill.pkg"),
                                [](const BookPackage&, const QString&, QString*) -> bool {
                                    ::raise(SIGKILL);
                                    // Not reached after the signal; it is there because the
                                    // callback has to return a bool.
                                    return false;
                                });
        // Reached when the import ends without calling the callback, for instance because it
        // refused the package. The child then ends by itself instead of by the signal.
        QFAIL("the import outlived its kill");
    }

    // The next start undoes the killed import of the second format and
    // leaves the first format's file and record alone.
    void killedSecondImportKeepsTheFirst_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("PDF after text") << "00921"
                                        << "mbk"
                                        << "pbk";
        QTest::newRow("text after PDF") << "00922"
                                        << "pbk"
                                        << "mbk";
    }

    void killedSecondImportKeepsTheFirst()
    {
        // Keeps a child that is asked for more than its one slot from starting children of its
        // own.
        if (qEnvironmentVariableIsSet("VESK_TEST_CHILD"))
            QSKIP("the parent's part");
        QFETCH(QString, series);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QString id = series + QStringLiteral("_001");
        const auto fileOf = [&id](const QString& kind) {
            return kind == QLatin1String("pbk") ? Settings::getPdfDocumentFilePath(id)
                                                : Settings::getDocumentFilePath(id);
        };
        QVERIFY(imported(package(series, first)));
        const QByteArray kept = digest(fileOf(first));
        // An unreadable file has an empty digest, and two empty digests would compare equal at the
        // end, so the first one has to be real.
        QVERIFY(!kept.isEmpty());

        const QString home = Vesk::Testing::testHome();
        // The package is signed with the parent's key, while the child has made a different one at
        // its start.
        QVERIFY(Vesk::Testing::writeTestFile(home + QStringLiteral("/key.der"), m_key.toPublicKey().toDER()));
        // QFile::copy does not overwrite, so the package left by the previous row would make the
        // copy fail.
        QFile::remove(home + QStringLiteral("/kill.pkg"));
        QVERIFY(QFile::copy(package(series, second), home + QStringLiteral("/kill.pkg")));
        QString output;
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("childKilledWhileRecording")}, &output), -3);
        // Shows that the kill came after the second file was in place. Without this, the check
        // that the file is gone could pass with nothing to undo. The child's output is printed if
        // it fails.
        QVERIFY2(QFileInfo::exists(fileOf(second)), qPrintable(output));

        // The child worked on the same library in a process of its own, so the parent starts a new
        // service, and opening it is the next start that clears up.
        auto* library = reopened();
        QVERIFY(library->open());
        QVERIFY(!QFileInfo::exists(fileOf(second)));
        QCOMPARE(digest(fileOf(first)), kept);
        const auto volume = library->getDocument(id);
        QVERIFY(volume);
        // Only the format imported first may remain, so a PDF is expected here as the volume's
        // format when it came first, although text wins when both are on disk.
        const auto format =
            first == QLatin1String("pbk") ? Doc::DocumentFormat::Pbk : Doc::DocumentFormat::Mbk;
        QCOMPARE(volume->filesOnDisk, formats({format}));
        QCOMPARE(volume->format, int(format));
        QCOMPARE(volume->filePath, fileOf(first));
    }
};

} // namespace

VESK_TEST_MAIN(VolumeFormatsTest)
#include "tst_volumeformats.moc"
