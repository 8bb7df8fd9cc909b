#include "update/PatchArchive.h"

#include "platform/os/Module.h"

#include <QtGlobal>

#include <mutex>

namespace Vesk::Update {

namespace {

using Extract = int (*)(const char*, const QString&, qint64, const PatchArchiveLimits&);

// The unpacking module beside this library, loaded on the first patch. While
// it cannot be had, each patch says so to the calling thread's module watch.
Extract moduleExtract()
{
    static std::once_flag loaded;
    static Extract extract = nullptr;
    static const QString path = Os::Module::pathBeside(reinterpret_cast<const void*>(&extractPatchArchive),
                                                       QStringLiteral("Vesk.Update.Archive"));
    std::call_once(loaded, [] {
        const Os::Module* module = Os::Module::load(path);
        extract = module ? reinterpret_cast<Extract>(module->require("VeskExtractPatchArchive")) : nullptr;
    });
    if (!extract)
        Os::Module::unavailable(path);
    return extract;
}

} // namespace

int extractPatchArchive(const char* data, const QString& outputFolder, qint64 length,
                        const PatchArchiveLimits& limits)
{
    const Extract extract = moduleExtract();
    return extract ? extract(data, outputFolder, length, limits) : PatchArchiveFailure;
}

} // namespace Vesk::Update
