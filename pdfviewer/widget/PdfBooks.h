#pragma once

#include "platform/os/Export.h"

// Binds the viewer to PDF books: their documents open files through its
// plug-in handler and ask for passwords with its dialogs, and the pages
// that show PDF books make its window. Loading the library does the same;
// a program calls this so that the library it links is kept and loaded.
VESK_EXPORT void bindPdfBooks();
