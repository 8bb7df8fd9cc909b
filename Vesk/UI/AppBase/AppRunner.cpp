#include "Vesk/UI/AppBase/AppRunner.h"

#include "core/library/LibraryService.h"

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
}

} // namespace AppBase
