#pragma once

#include "platform/os/Paths.h"

#include <QString>

// What a setup program says, in the language it speaks, when it finds no
// private folder for the locks that keep two setups from running at once:
// which folder, and what is wrong with it.
QString lockProblemText(const Vesk::Os::RuntimeProblem& problem);
// Shows it in a box and waits until the user closes it.
void showLockProblem(const Vesk::Os::RuntimeProblem& problem);
