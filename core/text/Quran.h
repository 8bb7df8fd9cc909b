#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk {

// The name of a surah by its number (1 to 114) in Arabic script; empty for
// any other number. `arabic` is kept for callers that ask for the name as
// written in the Quran, the only form there is.
VESK_EXPORT QString getQuranSurahName(int number, bool arabic = true);

namespace Utility {

// Hands a verse to the Quran tool through the controller.
VESK_EXPORT void SendToQuran(int surah, int verse);

} // namespace Utility

} // namespace Vesk
