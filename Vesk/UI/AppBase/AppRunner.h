#pragma once

#include "Vesk/UI/Core/AppRunner/AppRunner.h"

namespace AppBase {

// The start-up object of a program built on the main-window library: the
// shell's start-up object, with the library's own set-up run first.
class VESK_EXPORT AppRunner : public Vesk::UI::AppRunner
{
public:
    // With `bootstrap` the library is brought up to date before the user
    // interface comes up (see bootstrap()). The program binds its back-ends
    // (the book store) before it makes the runner.
    AppRunner(int argc, wchar_t** argv, const QString& applicationName, bool bootstrap);
    ~AppRunner() override;

    // Lets the library import every download reported as completed, then
    // installs search (installSearch()).
    static void bootstrap();
    // Installs the search engine and then the kinds of search settings that
    // use it. No engine is built into the program yet, so unless one was
    // installed before, the factory slot stays empty and a warning says
    // that full-text search is unavailable. Returns whether an engine is
    // installed.
    static bool installSearch();

protected:
    // Opens the library before the window comes up. While another program
    // (a backup, a database tool) holds its lock past the wait, the user is
    // told and may try again or quit; nothing of the library is touched.
    bool prepare() override;
};

} // namespace AppBase
