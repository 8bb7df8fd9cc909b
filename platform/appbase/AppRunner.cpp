#include "platform/appbase/AppRunner.h"

#include "document/odb/DocumentFactory.h"
#include "platform/core/library/LibraryService.h"
#include "platform/core/settings/Settings.h"

namespace AppBase {

AppRunner::AppRunner(int argc, wchar_t** argv, const QString& applicationName, bool bootstrapFirst)
    : Vesk::UI::AppRunner(argc, argv, applicationName)
{
    if (bootstrapFirst)
        bootstrap();
}

AppRunner::~AppRunner() = default;

void AppRunner::bootstrap()
{
    // The back-end registers itself for its format as it is loaded (it is
    // linked here); its documents are the library's book files by id.
    Vesk::Document::ODB::DocumentFactory::instance()->setIdToDocumentMapFunc(
        &Vesk::Settings::getDocumentFilePath);
    Vesk::Library::LibraryService::importCompletedDownloads();
}

} // namespace AppBase
