// PDF books open their files through this viewer's plug-in handler, and ask
// for passwords with its dialogs; both are bound when the viewer is loaded.

#include "pdfviewer/widget/PdfBooks.h"

#include "core/i18n/Translation.h"
#include "document/pdf/Document.h"
#include "pdfviewer/widget/PDFWindow.h"
#include "pdfviewer/widget/PluginHandler.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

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

} // namespace

void bindPdfBooks()
{
    Vesk::Document::PDF::Document::setLoader(&PluginHandler::loadDocument);
    Vesk::Document::PDF::Document::setPasswordPrompt(&askPassword);
    PDFWindowBase::setMaker([] { return new PDFWindow; });
}

namespace {

const bool bound = [] {
    bindPdfBooks();
    return true;
}();

// The plug-in's documents go before the application object, after which
// the plug-in may be unloaded.
const bool released = [] {
    qAddPostRoutine(&Vesk::Document::PDF::Document::releaseAll);
    return true;
}();

} // namespace
