// The PDF viewer in a module of its own: the reader does not load it until a
// PDF book needs it, and then opens the book and makes the viewer's window
// through it. An installation without it says so wherever a PDF book is
// asked for, and its books are indexed once it is back.
#include "apps/reader/BookStore.h"
#include "cipher/AbstractFactoryCrypto.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/library/Indexer.h"
#include "core/library/LibraryService.h"
#include "core/settings/Settings.h"
#include "document/pdf/DocumentFactory.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookPackageWriter.h"
#include "tools/pdffixtures/PdfFixtures.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include <QFile>
#include <QtCrypto>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace Vesk;
using Library::LibraryService;

namespace {

// The part before the underscore, "00071", is the series: tabs are opened by it, while packages
// and the index go by the whole name. The child runs import no book of this name; they find the
// one missingViewer() put into the library.
const QString kVolume = QStringLiteral("00071_001");
// Compared whole with both the box's text and the import's message, so the invisible characters
// count too: the isolates U+2066 and U+2069 around the file name, and the no-break space in the
// menu entry's name.
const QString kMessage =
    QStringLiteral("The PDF viewer is missing: the file \u2066libFolvo_Widget.so\u2069 is not in "
                   "the installation. Repair the installation "
                   "from the menu entry \"Vesk\u00A0Reader\" to put it back.");

// Looks for the name in this process's own memory map, where a shared library is listed once it is
// loaded. Part of a file name is enough. A map that cannot be opened counts as "not loaded".
bool mapped(const QByteArray& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Files under /proc report a size of 0, so the map is read to its end instead of by its size.
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// The result becomes the child's exit code. missingViewer() expects 0 and otherwise shows the
// child's output, so the reason is printed.
int fail(const char* why)
{
    std::printf("FAILED: %s\n", why);
    return 1;
}

// As a start of the reader has it: the search indexer runs once asked.
void indexAsAtStart()
{
    Library::Indexer::startSearchIndexing();
    // qWait() keeps the event loop turning while the indexer runs, so events queued for this
    // thread are still delivered.
    while (Library::Indexer::searchIndexerInstance()->isRunning())
        QTest::qWait(20);
}

// Counts occurrences in the whole import log, which keeps the lines of earlier passes; a log that
// cannot be opened gives 0.
int indexLines(const QString& text)
{
    QFile log(Settings::getUserDataPath() + QStringLiteral("import.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).count(text) : 0;
}

// On an installation without the viewer: the book waits for it rather than
// being taken for damaged, its tab and a new import say what is missing.
int withoutViewer(const QString& keyFile, const QString& package)
{
    Reader::bindBookStore();
    Reader::bindSearchEngine();
    auto* library = LibraryService::getInstance();
    const QString waits = QStringLiteral("The volume %1 cannot be indexed until a repair").arg(kVolume);
    indexAsAtStart();
    if (library->isDocumentIndexed(kVolume) || indexLines(waits) != 1)
        return fail("the book was not kept for the viewer");
    // Not indexed, yet not listed as waiting either: the book is set aside for the rest of this
    // run.
    if (!library->notIndexedDocuments().isEmpty())
        return fail("the book is still waiting in this run");
    indexAsAtStart();
    // The log still holds the first pass's line, so 1 means that the second pass added none;
    // another try would make it 2.
    if (indexLines(waits) != 1)
        return fail("the book was tried again in the same run");

    QStringList said;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&said] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* box = dynamic_cast<UI::Core::MessageBox*>(w); box && box->isVisible()) {
                // Visible boxes only, and the text is taken before accept() hides the box; a later
                // tick passes it by.
                said << box->text();
                box->accept();
            }
    });
    // Started before the tab is tried, so that a box which holds up initTab() in an event loop of
    // its own is answered as well.
    answer.start(20);
    UI::Document::DocumentWidget page;
    if (page.initTab(kVolume.left(5)))
        return fail("a tab was opened on a book that cannot be shown");
    if (!QTest::qWaitFor([&said] { return !said.isEmpty(); }, 5000) || said.first() != kMessage)
        return fail("the tab does not say what is missing");

    QFile key(keyFile);
    if (!key.open(QIODevice::ReadOnly))
        return fail("no key");
    // The package is signed with the parent's key. Without its public half here, the import could
    // fail over the signature and never come to the missing viewer.
    Settings::setPackagePublicKey(key.readAll());
    const auto imported = library->importPackage(package);
    if (imported.ok || imported.message != kMessage) {
        std::printf("said: %s\n", qUtf8Printable(imported.message));
        return fail("the import blames the book");
    }
    return 0;
}

// With the viewer back, the next start indexes the book.
int withViewer()
{
    // A process of its own, so nothing set aside in the run without the viewer is remembered here.
    Reader::bindBookStore();
    Reader::bindSearchEngine();
    indexAsAtStart();
    return LibraryService::getInstance()->isDocumentIndexed(kVolume) ? 0 : fail("the book was not indexed");
}

} // namespace

// Qt Test runs the slots in the order they are declared. loadedByTheFirstPdfBook() has to stay
// first: it needs a process into which no PDF book has loaded the viewer yet.
class PdfViewerModuleTest : public QObject
{
    Q_OBJECT
    ::QCA::Initializer m_qca;

private slots:
    void loadedByTheFirstPdfBook()
    {
        Settings::setApplicationDirPath(Testing::buildRoot());
        Reader::bindBookStore();
        // The book is named by its file rather than by the library's id.
        Document::PDF::DocumentFactory::instance()->setIdToDocumentMapFunc([](const QString& file) { return file; });
        // Linking the viewer to this program would map it at the start and fail here.
        QVERIFY(!mapped("libFolvo_Widget"));
        QVERIFY(!mapped("libsynctex"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.pdf"));
        QVERIFY(PdfFixtures::writeTextPdf(path, {QStringLiteral("one"), QStringLiteral("two")}));
        const auto book = Document::IDocumentFactory::registeredFactory(Document::DocumentFormat::Pbk)
                              ->createDocument(path, Document::DocumentFormat::Pbk);
        QVERIFY(book->open());
        QVERIFY(mapped("libFolvo_Widget"));
        QCOMPARE(book->getPageCount(), 2);
        book->close();

        const std::unique_ptr<PDFWindowBase> window(PDFWindowBase::make());
        QVERIFY(window);
        QCOMPARE(window->currentPage(), 0);
        // Back to the library's lookup, by which missingViewer() and later cases find a book's
        // file from its id.
        Document::PDF::DocumentFactory::instance()->setIdToDocumentMapFunc(&Settings::getPdfDocumentFilePath);
    }

    // A book of the library while the installation lacks the viewer, then
    // once a repair has put it back.
    void missingViewer()
    {
        QVERIFY(LoadQCAInstance());
        QTemporaryDir dir;
        ::QCA::PrivateKey key = ::QCA::KeyGenerator().createRSA(1024);
        Settings::setPackagePublicKey(key.toPublicKey().toDER());
        const QString keyFile = dir.filePath(QStringLiteral("key.der"));
        // The child cannot see this process's settings, so the public key goes to it as a file.
        QVERIFY(Testing::writeTestFile(keyFile, key.toPublicKey().toDER()));
        const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
        QVERIFY(PdfFixtures::writeTextPdf(pdf, {QStringLiteral("نخستین برگ"), QStringLiteral("برگ دوم")}));
        // Builds a signed package for any volume id: "00072_001" gives the series "00072" and the
        // file "00072_001.pbk". Both volumes share one PDF, whose two pages match pageCount.
        const auto package = [&](const QString& id) {
            Tools::BookMetadata metadata;
            metadata.id = id;
            metadata.series = id.left(5);
            metadata.title = QStringLiteral("کتاب PDF");
            metadata.pageCount = 2;
            const QString file = dir.filePath(id + QStringLiteral(".pbk"));
            Tools::writePdfBookPackage(
                pdf, metadata, QString(), file,
                [key](const QByteArray& bytes) mutable { return key.signMessage(bytes, ::QCA::EMSA3_SHA1); });
            return file;
        };
        QVERIFY(LibraryService::getInstance()->importPackage(package(kVolume)).ok);

        QTemporaryDir installation;
        QVERIFY(Testing::makeInstallation(installation.path(), {QStringLiteral("libFolvo_Widget.so")}));
        QString output;
        // The child gets a second volume, since kVolume is in the library already and its import
        // would not be a new one.
        QVERIFY2(Testing::runSelfOn(
                     installation.path(),
                     {QStringLiteral("--without-viewer"), keyFile, package(QStringLiteral("00072_001"))},
                     &output, 120000) == 0,
                 qPrintable(output));
        QVERIFY(!LibraryService::getInstance()->isDocumentIndexed(kVolume));
        // Run from the test's own installation, which has the viewer, on the same library.
        QVERIFY2(Testing::runSelf({QStringLiteral("--with-viewer")}, &output, 120000) == 0,
                 qPrintable(output));
        QVERIFY(LibraryService::getInstance()->isDocumentIndexed(kVolume));
    }
};

// One program in three roles: with no mode it is the test, and with a mode it is one of the
// children that missingViewer() starts.
int main(int argc, char** argv)
{
    // Comes before anything touches the settings or the library, in the children too.
    Testing::isolateUserFolders();
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--without-viewer") {
        ::QCA::Initializer qca;
        return LoadQCAInstance()
                   ? withoutViewer(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]))
                   : fail("no cipher");
    }
    // No cipher is loaded for this role, as it imports no package.
    if (argc == 2 && QByteArray(argv[1]) == "--with-viewer")
        return withViewer();
    PdfViewerModuleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pdfviewermodule.moc"
