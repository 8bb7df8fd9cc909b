// PDF books open their files through this viewer's plug-in handler, and ask
// for passwords with its dialogs.

#include "pdfviewer/widget/PdfBooks.h"

#include "core/i18n/Translation.h"
#include "core/library/PackageImporter.h"
#include "document/pdf/Document.h"
#include "pdfviewer/widget/PDFWindow.h"
#include "pdfviewer/widget/PluginHandler.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <memory>

namespace {

bool askPassword(const QString& baseName, QString* password)
{
    QMessageBox box(QMessageBox::Critical, vesk::tr("Error"), vesk::tr("Password is incorrect!"),
                    QMessageBox::Ok);
    box.exec();
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, vesk::tr("Unlock %1").arg(baseName),
                                               vesk::tr("Password:"), QLineEdit::Password, QString(), &ok);
    if (!ok)
        return false;
    *password = text;
    return true;
}

PDFWindowBase* makeWindow()
{
    return new PDFWindow;
}

} // namespace

bool checkPdfBook(const QString& pdfPath, QString* detail)
{
    const std::unique_ptr<Model::Document> document(PluginHandler::loadDocument(pdfPath));
    if (!document) {
        *detail = QStringLiteral("the PDF reader cannot open it");
        return false;
    }
    // A book behind a password is read with it when it is opened; until
    // then its pages cannot be counted.
    if (document->isLocked() && document->unlock(QString()))
        return true;
    const int count = document->numberOfPages();
    if (count < 1) {
        *detail = QStringLiteral("it has no pages");
        return false;
    }
    for (int index = 0; index < count; ++index) {
        if (!std::unique_ptr<Model::Page>(document->page(index))) {
            *detail = QStringLiteral("page %1 of the %2 it counts cannot be read").arg(index + 1).arg(count);
            return false;
        }
    }
    return true;
}

const PdfBooksEntry* VeskPdfBooks()
{
    static const PdfBooksEntry entry{&PluginHandler::loadDocument, &askPassword, &makeWindow, &checkPdfBook};
    return &entry;
}

void bindPdfBooks()
{
    const PdfBooksEntry* entry = VeskPdfBooks();
    Vesk::Document::PDF::Document::setLoader(entry->loadDocument);
    Vesk::Document::PDF::Document::setPasswordPrompt(entry->askPassword);
    PDFWindowBase::setMaker(entry->makeWindow);
    Vesk::Library::PackageImporter::setPdfCheck(entry->checkBook);
}

namespace {

// The plug-in's documents go before the application object, after which
// the plug-in may be unloaded.
const bool released = [] {
    qAddPostRoutine(&Vesk::Document::PDF::Document::releaseAll);
    return true;
}();

} // namespace
