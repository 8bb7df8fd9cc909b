/*
 * Checks the path of a PDF book from the package writer through the library's import to the viewer
 * that opens it. Packages come from two makers: built() runs the real writer, while raw() zips
 * members as given, so that a case can hold contents at odds with its signed listing. One RSA key
 * made in initTestCase() signs them, except in the case of a foreign signature, and its public
 * half is what Settings holds for the import. The tests share one library and run in the order
 * they are declared; the refusals at the end need the volume 00003_001 that the first import
 * leaves behind.
 */
#include "cipher/AbstractFactoryCrypto.h"
#include "core/library/LibraryService.h"
#include "core/library/PackageImporter.h"
#include "core/settings/Settings.h"
#include "PackageFixture.h"
#include "pdfviewer/plugin/interface/Model.h"
#include "pdfviewer/widget/PdfBooks.h"
#include "pdfviewer/widget/PluginHandler.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookPackageWriter.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cctype>

using Vesk::Settings;
using Vesk::Library::ImportResult;
using Vesk::Library::LibraryService;
using Vesk::Library::PackageDescription;
namespace Doc = Vesk::Document;
namespace Pdf = Vesk::PdfFixtures;

namespace {

// Qt Test runs the private slots from top to bottom, and a slot ending in _data fills the rows for
// the slot of the same name. State carries over between tests, in the fixture files as well as in
// the library, so a new test should take a volume id that is not used here yet.
class PdfBookPackageTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    // Holds the source PDFs, keys and packages; the directory and its contents go when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    QString m_pem;
    QString m_pdf;
    // The same key as the one in the file at m_pem: raw() signs with it in memory, built() has the
    // writer read it from the file.
    QCA::PrivateKey m_key;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A PDF book package the builder writes for volume `id`.
    QString built(const QString& name, const QString& id, const QString& pem)
    {
        Vesk::Tools::BookMetadata metadata;
        metadata.id = id;
        // The series is the part of the id before the first underscore: "00003_001" gives "00003".
        metadata.series = id.section(QLatin1Char('_'), 0, 0);
        metadata.title = QStringLiteral("کتاب PDF");
        metadata.pageCount = 2;
        Vesk::Tools::writePdfBookPackage(m_pdf, metadata, QString(), path(name),
                                         Vesk::Tools::signerFromPemFile(pem));
        return path(name);
    }

    // A package exactly as given, its listing signed by the test key.
    QString raw(const QString& name, const QVector<Fixture::Entry>& entries,
                const QVector<Fixture::Entry>& listed)
    {
        // The signature covers the listing made from `listed`, not `entries`, so passing different
        // lists gives a package that is signed correctly yet carries a member its listing does not
        // name. The document is 00002_001 in each package made here, whatever the file is called.
        const QByteArray comment = PackageDescription::build(
            Fixture::documentXml(QStringLiteral("00002_001"), QStringLiteral("00002")),
            Fixture::listOf(listed), [key = m_key](const QByteArray& bytes) mutable {
                // signMessage() is not const, so the lambda keeps its own copy of the key and has
                // to be mutable.
                return key.signMessage(bytes, QCA::EMSA3_SHA1);
            });
        // QVERIFY returns without a value when it fails, which does not compile in a function
        // returning QString; the lambda gives it a void function to leave. After a failure raw()
        // still goes on and returns the path.
        [&] { QVERIFY(Fixture::makeZip(path(name), comment, entries)); }();
        return path(name);
    }

private slots:
    void initTestCase()
    {
        // QCA has to be ready before the key is generated below.
        QVERIFY(LoadQCAInstance());
        // As the reader does.
        Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        bindPdfBooks();
        m_pdf = path(QStringLiteral("book.pdf"));
        QVERIFY(Pdf::writeTextPdf(m_pdf, {QStringLiteral("page one"), QStringLiteral("page two")}));
        m_pem = path(QStringLiteral("key.pem"));
        m_key = QCA::KeyGenerator().createRSA(1024);
        QVERIFY(m_key.toPEMFile(m_pem));
        // The import checks signatures against this key, so it must be the public half of m_key. A
        // package signed by another key is then refused, as the "foreign signature" row expects.
        Settings::setPackagePublicKey(m_key.toPublicKey().toDER());
    }

    // The PDF lands where PDF books live, with its metadata inside, and the
    // volume is recorded as a PDF book.
    void importRecordsAPdfBook()
    {
        auto* library = LibraryService::getInstance();
        const ImportResult result = library->importPackage(
            built(QStringLiteral("00003_001.pbk"), QStringLiteral("00003_001"), m_pem));
        QVERIFY2(result.ok, qPrintable(result.message + QLatin1String(" / ") + result.detail));

        const QString file = Settings::getPdfDocumentFilePath(QStringLiteral("00003_001"));
        QCOMPARE(file, Settings::getUserDataPath() + QStringLiteral("PdfBooks/00003_001.pdf"));
        const QByteArray bytes = Pdf::readBytes(file);
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.contains("/KAVLOInfo (<document kavlo-id=\"00003_001\""));
        // The id must not also have a file at the path for database books: the import puts a PDF
        // book in one place.
        QVERIFY(!QFileInfo::exists(Settings::getDocumentFilePath(QStringLiteral("00003_001"))));

        const auto volume = library->getDocument(QStringLiteral("00003_001"));
        QVERIFY(volume);
        QCOMPARE(volume->format, int(Doc::DocumentFormat::Pbk));
        QCOMPARE(volume->filePath, file);
        QCOMPARE(volume->seriesId, QStringLiteral("00003"));
        QVERIFY(volume->isDownloaded(Doc::DocumentFormat::Pbk));
        // The metadata gave the series an id but no title, and the series is expected under the
        // book's own title.
        QCOMPARE(library->getSeries(QStringLiteral("00003"))->title, QStringLiteral("کتاب PDF"));
        // The full-text index takes PDF books too.
        QVERIFY(library->notIndexedDocuments().contains(QStringLiteral("00003_001")));
    }

    // The metadata's object takes a number no object of the PDF has, though
    // the trailer counts them short (as pdfunite writes them), and with
    // cross-references in streams; a trailer counting more objects than a
    // reader takes, or an encrypted PDF, is written anew by qpdf (encrypted
    // as it was): the packed book keeps every page and gives its metadata,
    // and qpdf finds nothing amiss. A cross-reference table that cannot be
    // read, or a PDF that opens only with a password, is refused, no
    // package written.
    void packedPdfKeepsEveryObject_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("refusal");
        // The owner password the packed book still takes; empty for none.
        QTest::addColumn<QString>("owner");
        const QByteArray pdf = Pdf::readBytes(m_pdf);
        // qpdf exits with 3 when it wrote its output but had warnings, which is good enough for
        // making a fixture. A qpdf that is not installed or takes over a minute makes this false,
        // and the QVERIFY around the call fails.
        const auto qpdf = [](const QStringList& arguments) {
            QProcess process;
            process.start(QStringLiteral("qpdf"), arguments);
            return process.waitForFinished(60000) && (process.exitCode() == 0 || process.exitCode() == 3);
        };

        // "/Size n" of the trailer made "/Size 3", the bytes keeping their places.
        QByteArray counted = pdf;
        // The last "/Size " is taken as the trailer's. The number starts 6 bytes on, the length of
        // "/Size ", and `end` stops just past its last digit.
        const int size = counted.lastIndexOf("/Size ");
        int end = size + 6;
        while (end < counted.size() && std::isdigit(uchar(counted.at(end))))
            ++end;
        // With a true count above 4, the 3 written below is sure to be too low; otherwise the row
        // would test nothing.
        QVERIFY(size > 0 && counted.mid(size + 6, end - size - 6).toInt() > 4);
        // Padding with spaces keeps the length: "/Size 12" becomes "/Size 3" and one space, 8
        // bytes both times.
        counted.replace(size, end - size, QByteArray("/Size 3").leftJustified(end - size, ' '));
        QVERIFY(Pdf::writeBytes(path(QStringLiteral("short.pdf")), counted));
        QTest::newRow("trailer counts short")
            << "00005_001" << path(QStringLiteral("short.pdf")) << QString() << QString();

        QVERIFY(qpdf({QStringLiteral("--object-streams=generate"), path(QStringLiteral("short.pdf")),
                      path(QStringLiteral("streams.pdf"))}));
        // Makes sure the fixture really holds object streams, so the row cannot pass on an
        // ordinary PDF.
        QVERIFY(Pdf::readBytes(path(QStringLiteral("streams.pdf"))).contains("/ObjStm"));
        QTest::newRow("objects in streams")
            << "00006_001" << path(QStringLiteral("streams.pdf")) << QString() << QString();

        QByteArray lost = pdf;
        // "startxref" is 9 letters and a line break follows, so 10 bytes on is the first digit of
        // the table's offset. Overwriting two digits sends the reader elsewhere: an offset of 612
        // would become 992.
        const int start = lost.lastIndexOf("startxref") + 10;
        lost.replace(start, 2, "99");
        QVERIFY(Pdf::writeBytes(path(QStringLiteral("lost.pdf")), lost));
        QTest::newRow("table not where it is said to be")
            << "00007_001" << path(QStringLiteral("lost.pdf")) << "cross-reference" << QString();

        // The table precedes the trailer: a longer count moves nothing it
        // points at. The next number would be the count itself, which
        // poppler refuses or which overflows; a count beyond 64 bits is
        // more than qpdf reads.
        const QList<QPair<const char*, QByteArray>> counts{
            {"2^31 - 2", "2147483646"}, {"2^31 - 1", "2147483647"},
            {"2^31", "2147483648"},     {"2^32", "4294967296"},
            {"2^40", "1099511627776"},  {"beyond 64 bits", "99999999999999999999"}};
        for (int i = 0; i < counts.size(); ++i) {
            QByteArray huge = pdf;
            // `size` and `end` were measured before `counted` was changed, when it was equal to
            // `pdf`, so they fit this fresh copy too.
            huge.replace(size, end - size, "/Size " + counts.at(i).second);
            const QString name = QStringLiteral("count%1.pdf").arg(i);
            QVERIFY(Pdf::writeBytes(path(name), huge));
            // The rows get the ids 00010_001 to 00015_001, apart from those of the other rows. A
            // refusal is expected for a count of more than 19 digits, which here is the last one
            // with 20; 2^40 has 13 and must still be packed.
            QTest::newRow(qPrintable(QStringLiteral("trailer counts ") + QLatin1String(counts.at(i).first)))
                << QStringLiteral("0001%1_001").arg(i) << path(name)
                << (counts.at(i).second.size() > 19 ? "numbered above 8388607" : "") << QString();
        }

        // No user password: anyone opens it, and the owner's stays.
        QVERIFY(Pdf::encrypt(m_pdf, path(QStringLiteral("aes256.pdf")), QString(), QStringLiteral("owner")));
        QTest::newRow("encrypted, AES-256")
            << "00020_001" << path(QStringLiteral("aes256.pdf")) << QString() << "owner";
        // Its key is made from the file's /ID.
        QVERIFY(qpdf({QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"), QStringLiteral("128"),
                      QStringLiteral("--use-aes=y"), QStringLiteral("--"), m_pdf,
                      path(QStringLiteral("aes128.pdf"))}));
        QTest::newRow("encrypted, AES-128")
            << "00021_001" << path(QStringLiteral("aes128.pdf")) << QString() << "owner";
        // The empty user password lets qpdf open the file without being given one, and it keeps
        // the encryption of its input, so the result is both encrypted and in object streams.
        QVERIFY(qpdf({QStringLiteral("--object-streams=generate"), path(QStringLiteral("aes128.pdf")),
                      path(QStringLiteral("aes128streams.pdf"))}));
        QTest::newRow("encrypted, objects in streams")
            << "00022_001" << path(QStringLiteral("aes128streams.pdf")) << QString() << "owner";
        QVERIFY(Pdf::encrypt(m_pdf, path(QStringLiteral("locked.pdf")), QStringLiteral("reader"),
                             QStringLiteral("owner")));
        QTest::newRow("user password")
            << "00023_001" << path(QStringLiteral("locked.pdf")) << "password" << QString();
    }

    void packedPdfKeepsEveryObject()
    {
        QFETCH(QString, id);
        QFETCH(QString, source);
        QFETCH(QString, refusal);
        QFETCH(QString, owner);
        Vesk::Tools::BookMetadata metadata;
        metadata.id = id;
        metadata.series = id.left(5);
        metadata.title = QStringLiteral("Kept");
        metadata.pageCount = 2;
        const QString package = path(id + QStringLiteral(".pbk"));
        QString error;
        // The writer reports a refusal by throwing. Keeping the text lets the code below judge
        // both cases: a refusal that must come, and an error that must not.
        try {
            Vesk::Tools::writePdfBookPackage(source, metadata, QString(), package,
                                             Vesk::Tools::signerFromPemFile(m_pem));
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (!refusal.isEmpty()) {
            // The message has to give the reason and also name the source file.
            QVERIFY2(error.contains(refusal) && error.contains(source), qPrintable(error));
            QVERIFY(!QFileInfo::exists(package));
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const ImportResult result = LibraryService::getInstance()->importPackage(package);
        QVERIFY2(result.ok, qPrintable(result.message + QLatin1String(" / ") + result.detail));
        const QString file = Settings::getPdfDocumentFilePath(id);

        QProcess qpdf;
        // Warnings may come on standard error; merging the channels puts them in what readAll()
        // returns.
        qpdf.setProcessChannelMode(QProcess::MergedChannels);
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        QVERIFY(qpdf.waitForFinished(60000));
        const QString said = QString::fromUtf8(qpdf.readAll());
        // Both are checked so that a file qpdf can read but complains about fails as well.
        QVERIFY2(qpdf.exitCode() == 0 && !said.contains(QLatin1String("WARNING")), qPrintable(said));
        if (!owner.isEmpty()) {
            // The PDF opens without a password, so opening it would prove little. Asking qpdf what
            // kind of password this is shows that the owner's survived the packing.
            qpdf.start(QStringLiteral("qpdf"),
                       {QStringLiteral("--show-encryption"), QStringLiteral("--password=") + owner, file});
            QVERIFY(qpdf.waitForFinished(60000));
            const QString shown = QString::fromUtf8(qpdf.readAll());
            QVERIFY2(shown.contains(QLatin1String("Supplied password is owner password")), qPrintable(shown));
        }

        const std::unique_ptr<Model::Document> document(PluginHandler::loadDocument(file));
        QVERIFY(document);
        QCOMPARE(document->numberOfPages(), 2);
        for (int page = 0; page < 2; ++page) {
            const std::unique_ptr<Model::Page> read(document->page(page));
            QVERIFY(read);
            // The null rectangle stands for the whole page, and simplified() removes line breaks
            // and spaces around the text. Comparing page by page also catches pages that were
            // swapped or lost their contents.
            QCOMPARE(read->text(QRectF()).simplified(),
                     page == 0 ? QStringLiteral("page one") : QStringLiteral("page two"));
        }
        QStandardItemModel properties;
        document->loadProperties(&properties);
        // The properties are rows of a name in column 0 and its value in column 1. match()
        // searches down column 0, and the row it finds leads to the value.
        const auto info =
            properties.match(properties.index(0, 0), Qt::DisplayRole, QStringLiteral("KAVLOInfo"));
        QVERIFY(!info.isEmpty());
        QVERIFY(properties.index(info.first().row(), 1)
                    .data()
                    .toString()
                    .contains(QStringLiteral("kavlo-id=\"%1\"").arg(id)));
    }

    // Each refusal leaves the library's files and records as they were.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        const QByteArray pdf = Pdf::readBytes(m_pdf);
        // The member name for the id that raw() writes into its document, so in the rows below the
        // name and the document agree.
        const QString good = QStringLiteral("00002_001.pdf");

        {
            const QString pem = path(QStringLiteral("other.pem"));
            QCA::KeyGenerator().createRSA(1024).toPEMFile(pem);
            QTest::newRow("foreign signature")
                << built(QStringLiteral("foreign.pbk"), QStringLiteral("00002_001"), pem) << "signature";
        }
        // The extra member is in the zip but not in the signed listing. Unpacked under its own
        // name, it would land one level above the PDF books folder.
        QTest::newRow("name leaving the folder")
            << raw(QStringLiteral("dots.pbk"), {{good, pdf}, {QStringLiteral("../00002_002.pdf"), pdf}},
                   {{good, pdf}})
            << "not allowed";
        {
            // The signature does not cover sizes: a member that unpacks to
            // other bytes than it declares is caught while it is written.
            QByteArray zip = Pdf::readBytes(raw(QStringLiteral("size.pbk"), {{good, pdf}}, {{good, pdf}}));
            // Declares half the real size. The signed listing stays as it was, so the signature
            // still holds and the refusal has to come from unpacking.
            Fixture::declareSize(zip, good, quint32(pdf.size() / 2));
            QVERIFY(Pdf::writeBytes(path(QStringLiteral("size.pbk")), zip));
            QTest::newRow("wrong size") << path(QStringLiteral("size.pbk")) << "wrong CRC";
        }
        // The same bytes are zipped and listed, so the listing matches and the contents are what
        // is refused.
        QTest::newRow("not a PDF") << raw(QStringLiteral("text.pbk"), {{good, "PK not a PDF"}},
                                          {{good, "PK not a PDF"}})
                                   << "holds no PDF book";
        {
            const QVector<Fixture::Entry> looping{{good, Pdf::loopingPdf()}};
            QTest::newRow("looping page tree")
                << raw(QStringLiteral("loop.pbk"), looping, looping) << "is damaged and cannot be read";
        }
        {
            const QVector<Fixture::Entry> both{{good, pdf},
                                               {QStringLiteral("00002_001.db"), "SQLite format 3"}};
            QTest::newRow("database and PDF")
                << raw(QStringLiteral("two.pbk"), both, both) << "both a book database and a PDF book";
        }
    }

    void refusalsChangeNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        auto* library = LibraryService::getInstance();
        const QMap<QString, QByteArray> before = Fixture::snapshot();
        // Needs the volume from importRecordsAPdfBook(), so this test fails when run alone. It
        // also shows that the snapshot sees PDF books; two empty snapshots would compare equal and
        // prove nothing.
        QVERIFY(before.contains(QStringLiteral("PdfBooks/00003_001.pdf")));
        const ImportResult result = library->importPackage(file);
        QVERIFY(!result.ok);
        // The reason may stand in either the message or the detail, depending on the refusal.
        QVERIFY2(result.message.contains(message) || result.detail.contains(message),
                 qPrintable(result.message + QLatin1String(" / ") + result.detail));
        QCOMPARE(Fixture::snapshot(), before);
        QVERIFY(!library->getDocument(QStringLiteral("00002_001")));
        // Where the "../" member of the "name leaving the folder" row would have been written.
        QVERIFY(!QFileInfo::exists(Settings::getPdfBooksPath() + QStringLiteral("../00002_002.pdf")));
    }
};

} // namespace

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included below,
// after the class.
VESK_TEST_MAIN(PdfBookPackageTest)
#include "tst_pdfbookpackage.moc"
