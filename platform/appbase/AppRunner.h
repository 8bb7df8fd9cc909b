#pragma once

#include "Vesk/UI/Core/AppRunner/AppRunner.h"

namespace AppBase {

// The start-up object of a program built on the main-window library: the
// shell's start-up object, with the library's own set-up run first.
class VESK_EXPORT AppRunner : public Vesk::UI::AppRunner
{
public:
    // With `bootstrap` the program's back-ends are prepared before the
    // user interface comes up (see bootstrap()).
    AppRunner(int argc, wchar_t** argv, const QString& applicationName, bool bootstrap);
    ~AppRunner() override;

    // Binds the book-database back-end to the library's book files, and lets
    // the library import every download reported as completed.
    static void bootstrap();
};

} // namespace AppBase
