#include "Vesk/UI/AppBase/AppRunner.h"

#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/search/IAbstractFactory.h"
#include "platform/os/qtfree/StartupTrace.h"

#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include <QAbstractButton>
#include <QDebug>
#include <QGuiApplication>

namespace AppBase {

AppRunner::AppRunner(int argc, wchar_t** argv, const QString& applicationName, bool bootstrapFirst)
    : Vesk::UI::AppRunner(argc, argv, applicationName)
{
    // Without writable folders run() only tells the user; the library is
    // not touched.
    if (bootstrapFirst && userFoldersWritable())
        bootstrap();
}

AppRunner::~AppRunner() = default;

void AppRunner::bootstrap()
{
    Vesk::Library::LibraryService::importCompletedDownloads();
    Vesk::Library::LibraryService::importSyncedBooks();
    installSearch();
    Vesk::Os::startupMark("bootstrap");
}

bool AppRunner::installSearch()
{
    if (Vesk::Search::IAbstractFactory::instance())
        return true;
    qWarning("No search engine is installed: full-text search is unavailable.");
    return false;
}

bool AppRunner::prepare()
{
    for (;;) {
        bool inUse = false;
        // Other failures are no lock: the start goes on and meets them as before.
        if (Vesk::Library::LibraryService::getInstance()->open(&inUse) || !inUse)
            return true;
        closeSplash();
        const auto answer = Vesk::UI::Core::MessageBox::warning(
            nullptr, QGuiApplication::applicationDisplayName(),
            vesk::tr("Your library is in use by another program, so it cannot be opened now.\n"
                     "Close that program or wait until it is done, then try again. "
                     "Nothing in your library has been changed."),
            QMessageBox::Retry | QMessageBox::Close, QMessageBox::Retry, [](Vesk::UI::Core::MessageBox& box) {
                box.button(QMessageBox::Close)->setText(vesk::tr("Exit"));
            });
        // Closed any other way (a stop signal, the window's close button): quit.
        if (answer != QMessageBox::Retry)
            return false;
    }
}

} // namespace AppBase
