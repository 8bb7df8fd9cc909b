#pragma once

#include "platform/os/Export.h"

#include <functional>

// The one export of an application module, which the launcher loads from its
// folder "Bin" and calls on its main thread. It runs the whole application
// and returns the launcher's exit code.
//
// argc, argv: the program's arguments as UTF-32 text, argv[0] the program,
// argv[argc] null; they live until the process ends.
// closeSplash: true fills the splash's bar, false ends the splash; valid for
// the whole call, to be called on this thread only. It crosses the module
// boundary by value, so the launcher and the module share one compiler and
// one C++ library.
extern "C" VESK_EXPORT int AppMain(int argc, wchar_t** argv, std::function<void(bool)> closeSplash);
