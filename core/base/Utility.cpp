#include "core/base/Utility.h"

namespace Vesk::Utility {
bool g_inLogMode = false;
} // namespace Vesk::Utility
