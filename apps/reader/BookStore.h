#pragma once

#include "platform/os/Export.h"

namespace Reader {

// Binds the book stores to the library's book files: a document id names the
// book database or the PDF book the library keeps for it, and PDF books are
// shown in the PDF viewer. Done once, before the library or any view asks
// for a document.
VESK_EXPORT void bindBookStore();

// Installs the full-text engine as the library's search factory and
// registers the subject search settings. Done once, before the library
// indexes books or a search page asks for settings.
VESK_EXPORT void bindSearchEngine();

// Whether there is no phrase-index database yet. Asked before the store is
// first opened (which makes it).
VESK_EXPORT bool phraseIndexStoreMissing();
// Imports the phrase indices the installation has for the books already in
// the library, for a store that was missing (the library adds those of books
// imported later). A source that cannot be read leaves the store as it is.
VESK_EXPORT void importLibraryPhraseIndices();

} // namespace Reader
