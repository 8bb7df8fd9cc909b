#pragma once

#include "platform/os/Export.h"

#include <QString>

#include <functional>

namespace Vesk::Utility {

// Reduces one word to its stem.
using StemFunction = std::function<QString(const QString&)>;

// A Persian stemmer from the stemmer module <root>/Bin/Vesk/
// libVesk.Search.PersianStemmer.so, which is loaded once and never unloaded;
// `verbs` adds its verb list, `cache` remembers every word it has stemmed.
// Copies of the function share one stemmer, which with the cache on must not
// be called from two threads at once. Empty when the module or its function
// is missing.
VESK_EXPORT StemFunction createPersianStemmer(bool verbs = false, bool cache = false);

} // namespace Vesk::Utility
