#pragma once

#include "platform/os/Export.h"

// Plain functions for programs that know nothing of the document interfaces:
// one page of a book database, or its whole main text, as HTML.
//
// Strings are UTF-16 (char16_t), zero-terminated: wchar_t is 32 bits here,
// and the length handed back counts UTF-16 code units. The argument vector
// is the caller's own, as main() received it.
extern "C" {

// Renders the page numbered `page` of the top-level section titled
// `section` of the book database at `document`; an empty page renders the
// whole main text. On success `*out` is a new buffer of `*length` units and
// a terminating zero, freed with deleteStringBuf. Any failure (no document,
// no such book, section or page, an unreadable book) gives length 0 and
// leaves `*out` as it was. The first call makes the process's application
// object from argc and argv when it has none.
VESK_EXPORT void getDocumentPageHtml(int argc, char** argv, const char16_t* document, const char16_t* section,
                                     const char16_t* page, char16_t** out, int* length);

// Frees a buffer of getDocumentPageHtml and sets the pointer to null.
VESK_EXPORT void deleteStringBuf(char16_t** buffer);
}
