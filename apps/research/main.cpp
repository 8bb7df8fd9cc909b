// The research notes program: the reader's notes by notebook, tag, book, day
// and colour, searched through the full-text engine. One instance runs; a
// second start brings the running window to the front.
#include "core/base/SingleInstance.h"
#include "core/research/NoteManager.h"
#include "core/settings/Settings.h"
#include "Vesk/UI/Core/AppRunner/AppRunner.h"
#include "Vesk/UI/Research/VeskNote/VeskNote.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    // The id under which the reader addresses the running program.
    Vesk::Settings::setAppId(QStringLiteral("VeskResearch"));
    if (!Vesk::singleInstance(QStringLiteral("Vesk_Research")))
        return 0;
    try {
        Vesk::UI::AppRunner runner(argc, argv, QStringLiteral("Vesk_Research"));
        runner.setApplicationName(QStringLiteral("Vesk_Research"));
        // The notes are the reader's: one store, whichever program writes.
        auto notes =
            std::make_shared<Vesk::Research::NoteManager>(Vesk::Research::NoteManager::readerNotesPath());
        Vesk::Research::NoteManager::setInstance(notes);
        notes->watchOtherPrograms(1000);
        runner.setMainWindowFactory([]() -> QWidget* { return new Vesk::UI::Research::VeskNote(); }, true);
        // The theme file lies one folder above the program's, in Bin.
        runner.setThemeFileName(QStringLiteral("Bin/Vesk.UI.Theme.bin"));
        return runner.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The research program stopped on an error: %s\n", e.what());
    }
    return 1;
}
