// The PDF viewer in a module of its own: the reader does not load it until a
// PDF book needs it, and then opens the book and makes the viewer's window
// through it.
#include "apps/reader/BookStore.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/settings/Settings.h"
#include "document/pdf/DocumentFactory.h"
#include "tests/support/TestSupport.h"
#include "tools/pdffixtures/PdfFixtures.h"
#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace Vesk;

namespace {
bool mapped(const QByteArray& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}
} // namespace

class PdfViewerModuleTest : public QObject
{
    Q_OBJECT
private slots:
    void loadedByTheFirstPdfBook()
    {
        Settings::setApplicationDirPath(Testing::buildRoot());
        Reader::bindBookStore();
        // The book is named by its file rather than by the library's id.
        Document::PDF::DocumentFactory::instance()->setIdToDocumentMapFunc([](const QString& file) { return file; });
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
    }
};

VESK_TEST_MAIN(PdfViewerModuleTest)
#include "tst_pdfviewermodule.moc"
