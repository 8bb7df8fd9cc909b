#pragma once

#include <functional>

namespace Vesk::UI::ExitGuard {

// Keeps exit() from tearing the program down from under itself while it
// runs. When the display's connection breaks (the X server went away with
// the desktop session), Qt's platform plug-in or Xlib calls exit() on the
// thread that noticed, the GUI thread or another, while windows and threads
// still run: static objects would be destroyed under them. Nor may anything
// touch the dead display after that: the GL libraries crash on it.
//
// While armed, the first notice hands the end to `endOnGuiThread`, called
// on the GUI thread, which writes what it can without the display and
// returns; the process then ends. Another thread that noticed waits for it.
// Once the display is gone the process ends within bounds, also when the
// GUI thread cannot get to its end (it waits for a thread held here). Any
// other exit() while armed ends the process at once with its status,
// destroying nothing.
//
// Arm once the application object exists, and disarm, on the GUI thread.
// The guard's message handler hands messages on to the one it replaced: a
// handler installed after it is taken away before it is disarmed.
void arm(std::function<void()> endOnGuiThread);
void disarm();

// How long the process may take to end once the display is gone, and how
// long a thread that noticed waits for the GUI thread to begin the end.
constexpr int kEndBoundMs = 10000;
constexpr int kBeginBoundMs = 3000;

} // namespace Vesk::UI::ExitGuard
