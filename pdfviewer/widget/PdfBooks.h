#pragma once

#include "platform/os/Export.h"

#include <QString>

// Binds the viewer to PDF books: their documents open files through its
// plug-in handler and ask for passwords with its dialogs, and the pages
// that show PDF books make its window. Loading the library does the same;
// a program calls this so that the library it links is kept and loaded.
VESK_EXPORT void bindPdfBooks();

// Whether a PDF book opens and gives every page it counts (see
// PackageImporter::setPdfCheck, which bindPdfBooks binds it to).
VESK_EXPORT bool checkPdfBook(const QString& pdfPath, QString* detail);
