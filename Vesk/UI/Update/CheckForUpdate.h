#pragma once

#include "platform/os/Export.h"

#include <QWindow>

// For hosts without Qt of their own: runs an update check with the dialog
// over the host's window. `startup` selects the quiet check an application
// makes by itself; `locale` is used by the first call of the process only.
extern "C" VESK_EXPORT bool CheckForUpdate(WId window, const wchar_t* applicationName,
                                           const wchar_t* applicationFile, bool startup, const char* locale);
