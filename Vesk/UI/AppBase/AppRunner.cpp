#include "Vesk/UI/AppBase/AppRunner.h"

#include "core/library/LibraryService.h"
#include "core/search/IAbstractFactory.h"
#include "platform/os/qtfree/StartupTrace.h"

#include <QDebug>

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

} // namespace AppBase
