#pragma once

#include "platform/os/Export.h"

namespace Reader {

// Binds the book store to the library's book files: a document id names the
// book file the library keeps for it. Done once, before the library or any
// view asks for a document.
VESK_EXPORT void bindBookStore();

} // namespace Reader
