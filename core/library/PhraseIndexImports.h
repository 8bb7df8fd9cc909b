#pragma once

#include "platform/os/Export.h"

namespace Vesk::Library {

// While held, the phrase indices that imports and removals hand to the
// controller's thread wait there, in their order, instead of being taken in
// at once; releasing runs what waited. A program that starts on a book holds
// them while the book's first text is drawn: taking them in writes the
// phrase-index store. Both are called on the controller's thread; a second
// release does nothing.
VESK_EXPORT void holdPhraseIndexImports();
VESK_EXPORT void releasePhraseIndexImports();

} // namespace Vesk::Library
