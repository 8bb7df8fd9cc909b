#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Model {
class Document;
}
class PDFWindowBase;

// Binds the viewer to PDF books: their documents open files through its
// plug-in handler and ask for passwords with its dialogs, the pages that
// show PDF books make its window, and imports check PDF books with it.
VESK_EXPORT void bindPdfBooks();

// Whether a PDF book opens and gives every page it counts (see
// PackageImporter::setPdfCheck, which bindPdfBooks binds it to).
VESK_EXPORT bool checkPdfBook(const QString& pdfPath, QString* detail);

// What bindPdfBooks binds, for a program that loads the viewer as a module
// when a PDF book first needs it and binds its own calls into these.
struct PdfBooksEntry
{
    Model::Document* (*loadDocument)(const QString& filePath);
    bool (*askPassword)(const QString& baseName, QString* password);
    PDFWindowBase* (*makeWindow)();
    bool (*checkBook)(const QString& pdfPath, QString* detail);
};

// The module's export, found by this name.
extern "C" VESK_EXPORT const PdfBooksEntry* VeskPdfBooks();
